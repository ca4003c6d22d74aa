// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsSdk.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"

// The desktop's mobile-ads SDK: nothing goes over a network. A rewarded ad "loads" on a worker
// thread and reports from there, like a real SDK; it shows a full-window video of the game's
// own art ("Ads/RewardedVideo") with a visible countdown that closes itself at the end, and a
// close button that leaves earlier. Only a video watched to the end earns the reward. Loads can
// be made to find no fill or to fail (--ads none|fail, tests).
namespace Tessaro::MobileExtensions {

// The video on screen: counts down in real time and reports whether it was watched to the end.
class RewardedVideoView : public Platform::Component {
public:
    static constexpr const char* TemplatePath = "Ads/RewardedVideo";

    struct Parts {
        Platform::UI::Label* countdown = nullptr;
        Platform::UI::Image* progress = nullptr;
        Platform::UI::Button* close = nullptr;
        Platform::GameObject* picture = nullptr;
    };
    void SetParts(Parts parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // Starts the countdown; finished runs once, with true when the video ran to its end. The
    // view destroys itself after.
    void Play(float seconds, std::function<void(bool watched)> finished);
    // The close button: ends the video early.
    void HandleCloseClicked();
    float Remaining() const { return _remaining; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool watched, bool destroy = true);
    void ShowRemaining();

    Parts _parts;
    float _duration = 0.0f;
    float _remaining = 0.0f;
    bool _playing = false;
    std::function<void(bool)> _finished;
    Platform::Tweening::Tween _pulse;
};

class LocalAdsSdk final : public IAdsSdk {
public:
    enum class Fill { Video, NoFill, Fail };

    static LocalAdsSdk& Instance();

    void Initialize(std::function<void()> done) override;
    void InitializePartner() override { ++_partnerStarts; }
    void SetTestDeviceIds(std::vector<std::string> ids) override { _testDevices = std::move(ids); }
    void SetPartnerConsent(bool consents) override { _partnerConsent = consents; }
    std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& unitId) override;

    // What loads answer from now on (main thread).
    void SetFill(Fill fill) { _fill = fill; }
    Fill GetFill() const { return _fill; }
    // How long a video runs (seconds of real time).
    void SetVideoSeconds(float seconds) { _videoSeconds = seconds; }
    float VideoSeconds() const { return _videoSeconds; }

    // What it was told, for tests and for the look of it.
    bool IsInitialized() const { return _initialized; }
    int PartnerStarts() const { return _partnerStarts; }
    const std::vector<std::string>& TestDeviceIds() const { return _testDevices; }
    std::optional<bool> PartnerConsent() const { return _partnerConsent; }
    const std::vector<AdRequest>& Requests() const { return _requests; }
    void RecordRequest(const AdRequest& request) { _requests.push_back(request); }
    // Back to a video fill, 5 s, nothing recorded.
    void Reset();

    static constexpr float DefaultVideoSeconds = 5.0f;

private:
    Fill _fill = Fill::Video;
    float _videoSeconds = DefaultVideoSeconds;
    bool _initialized = false;
    int _partnerStarts = 0;
    std::vector<std::string> _testDevices;
    std::optional<bool> _partnerConsent;
    std::vector<AdRequest> _requests;
};

}  // namespace Tessaro::MobileExtensions
