// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.hpp"

// Sharing on a desktop: the text goes to the clipboard (through SDL when its video subsystem is
// up, otherwise to an in-memory clipboard) and a short notice is raised for the UI to show.
// Every share is also recorded for tests. Main thread only.
namespace Platform::Device {

struct ShareRecord {
    std::string subject;
    std::string message;
    // What went to the clipboard: the subject, a blank line and the message (only the message
    // when the subject is empty, only the subject when the message is).
    std::string clipboardText;
    // True when the system clipboard took it; false when only the in-memory one did.
    bool systemClipboard = false;
};

// Copies subject and message to the clipboard and raises Notice. When the system clipboard
// refuses the text, the notice says so instead and a warning is logged.
void Share(std::string_view subject, std::string_view message);

// The clipboard's text: the system one when SDL video is up, else the in-memory one.
std::string ClipboardText();

// Raised with the text to show on screen after a share, and when a link was not opened
// (Links.hpp).
Event<const std::string&>& Notice();
// The texts of the notice (the app may pass translated ones).
void SetShareNoticeTexts(std::string copied, std::string failed);
inline constexpr const char* DefaultCopiedNotice = "Copied to the clipboard";
inline constexpr const char* DefaultFailedNotice = "Could not copy to the clipboard";

const std::vector<ShareRecord>& Shared();
void ClearShared();

}  // namespace Platform::Device
