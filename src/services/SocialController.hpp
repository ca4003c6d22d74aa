#pragma once

#include <string>
#include <string_view>

namespace Tessaro::MobileExtensions {

// Sharing of results: the share link of the project profile and a share dialog, which on a
// desktop copies the text to the clipboard (Platform::Device::Share). Process-wide, main thread
// only.
class SocialController {
public:
    static SocialController& Instance();

    // The profile's "_shareLink" ("" with a log line when the profile cannot be read).
    const std::string& ShareLink();
    void ShareDialog(std::string_view subject, std::string_view message);

private:
    bool _loaded = false;
    std::string _shareLink;
};

}  // namespace Tessaro::MobileExtensions
