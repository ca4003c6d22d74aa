// SPDX-License-Identifier: MIT
#include "ads/LocalAdsSdk.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "common/TsDebug.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Templates.hpp"
#include "platform/core/Time.hpp"
#include "platform/tasks/Task.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::MobileExtensions {

namespace {

// One rewarded ad of the local SDK. Its handlers are set before it loads and never change, so
// the worker that reports the load reads them safely.
class LocalRewardedAd final : public IRewardedAd,
                              public std::enable_shared_from_this<LocalRewardedAd> {
public:
    LocalRewardedAd() = default;

    void SetHandlers(RewardedAdHandlers handlers) override { _handlers = std::move(handlers); }

    void LoadAd(const AdRequest& request) override {
        LocalAdsSdk& sdk = LocalAdsSdk::Instance();
        sdk.RecordRequest(request);
        // The fill is copied before the task starts, so a later SetFill or Reset does not change a
        // load already under way, and the worker never touches the SDK object.
        const LocalAdsSdk::Fill fill = sdk.GetFill();
        std::shared_ptr<LocalRewardedAd> self = shared_from_this();
        Platform::Tasks::Task::Run([self, fill] {
            switch (fill) {
                case LocalAdsSdk::Fill::Video:
                    // Set before the handler runs, so a handler that asks IsLoaded already gets
                    // true.
                    self->_loaded.store(true);
                    if (self->_handlers.loaded) {
                        self->_handlers.loaded(self.get());
                    }
                    break;
                case LocalAdsSdk::Fill::NoFill:
                    if (self->_handlers.failedToLoad) {
                        self->_handlers.failedToLoad(self.get(), "No fill");
                    }
                    break;
                case LocalAdsSdk::Fill::Fail:
                    if (self->_handlers.failedToLoad) {
                        self->_handlers.failedToLoad(self.get(), "Network error");
                    }
                    break;
            }
        });
    }

    bool IsLoaded() const override { return _loaded.load(); }

    // Returns false without raising any event, so the caller has to deal with a refused show
    // itself. When the view is missing, _loaded stays true and a later Show can try again.
    bool Show() override {
        if (!_loaded.load()) {
            return false;
        }
        Platform::GameObject* root =
            Platform::Templates::Instantiate(RewardedVideoView::TemplatePath);
        auto* view = root != nullptr ? root->GetComponent<RewardedVideoView>() : nullptr;
        if (view == nullptr) {
            if (root != nullptr) {
                Platform::Destroy(root);
            }
            TsDebug::LogError(std::string(RewardedVideoView::TemplatePath) +
                              ": no video view to show the ad on");
            return false;
        }
        // A scene change must not take the view down mid-video, because OnDestroy would then end
        // it without a reward.
        Platform::DontDestroyOnLoad(root);
        // An ad plays once.
        _loaded.store(false);
        std::shared_ptr<LocalRewardedAd> self = shared_from_this();
        Report([](LocalRewardedAd& ad) {
            if (ad._handlers.opening) {
                ad._handlers.opening(&ad);
            }
        });
        // The callback holds self, so the ad lives until the view has finished even if its owner
        // drops it.
        view->Play(LocalAdsSdk::Instance().VideoSeconds(), [self](bool watched) {
            self->Report([watched](LocalRewardedAd& ad) {
                // Reward and close go out in one task, so the reward always comes before the
                // close.
                if (watched && ad._handlers.userEarnedReward) {
                    ad._handlers.userEarnedReward(&ad, 1.0);
                }
                if (ad._handlers.closed) {
                    ad._handlers.closed(&ad);
                }
            });
        });
        return true;
    }

private:
    // Calls back from a worker thread, as a real SDK does.
    void Report(std::function<void(LocalRewardedAd&)> call) {
        std::shared_ptr<LocalRewardedAd> self = shared_from_this();
        Platform::Tasks::Task::Run([self, call = std::move(call)] { call(*self); });
    }

    RewardedAdHandlers _handlers;
    // Atomic because the load task writes it while other threads may read it.
    std::atomic<bool> _loaded{false};
};

}  // namespace

// ---- RewardedVideoView ----

void RewardedVideoView::Play(float seconds, std::function<void(bool)> finished) {
    // A negative length becomes 0, and such a video counts as watched at the first Update.
    _duration = std::max(seconds, 0.0f);
    _remaining = _duration;
    _finished = std::move(finished);
    _playing = true;
    UI::UIManager::HoldBackKey(true);
    if (Platform::UI::Button* close = _parts.close) {
        close->OnClick().Add(this, &RewardedVideoView::HandleCloseClicked);
    }
    if (Platform::GameObject* picture = _parts.picture) {
        _pulse = Platform::Tweening::Scale(*picture, 1.08f, 0.6f)
                     .SetEase(Platform::Tweening::Ease::InOutSine)
                     .SetLoops(-1, Platform::Tweening::LoopType::Yoyo)
                     .SetUpdate(true);
    }
    ShowRemaining();
}

void RewardedVideoView::Update() {
    if (!_playing) {
        return;
    }
    _remaining -= Platform::Time::UnscaledDeltaTime();
    if (_remaining <= 0.0f) {
        _remaining = 0.0f;
        ShowRemaining();
        Finish(true);
        return;
    }
    ShowRemaining();
}

void RewardedVideoView::ShowRemaining() {
    if (Platform::UI::Label* countdown = _parts.countdown) {
        // Rounded up, so 4.2 s left shows 5 and 0 appears only at the end.
        countdown->SetText(std::to_string(static_cast<int>(std::ceil(_remaining))));
    }
    if (Platform::UI::Image* progress = _parts.progress) {
        // With 2 s left of 5 the bar is at 0.6; a zero duration shows it full instead of dividing
        // by zero.
        progress->SetFillAmount(_duration > 0.0f ? 1.0f - _remaining / _duration : 1.0f);
    }
}

void RewardedVideoView::HandleCloseClicked() {
    if (_playing) {
        Finish(false);
    }
}

// Clearing _playing first keeps OnDestroy and a late click from finishing a second time. The
// callback is moved to a local so that it can still run once the view is being destroyed.
void RewardedVideoView::Finish(bool watched, bool destroy) {
    _playing = false;
    UI::UIManager::HoldBackKey(false);
    std::function<void(bool)> finished = std::move(_finished);
    _finished = nullptr;
    if (destroy) {
        Platform::Destroy(&GetGameObject());
    }
    if (finished) {
        finished(watched);
    }
}

void RewardedVideoView::OnDestroy() {
    _pulse.Kill();
    if (Platform::UI::Button* close = _parts.close) {
        close->OnClick().Remove(this, &RewardedVideoView::HandleCloseClicked);
    }
    // Destroyed while playing (the program ends): the ad closes without a reward.
    if (_playing) {
        // No Destroy here, since the object is already going away.
        Finish(false, false);
    }
}

// ---- LocalAdsSdk ----

LocalAdsSdk& LocalAdsSdk::Instance() {
    static LocalAdsSdk sdk;
    return sdk;
}

// Unlike the ad events, done runs on the caller's thread, before this returns.
void LocalAdsSdk::Initialize(std::function<void()> done) {
    _initialized = true;
    if (done) {
        done();
    }
}

// The ad must be owned by a shared_ptr, because loading and showing call shared_from_this.
std::shared_ptr<IRewardedAd> LocalAdsSdk::CreateRewardedAd(const std::string& /*unitId*/) {
    // Any unit id serves: the local SDK has one kind of video.
    return std::make_shared<LocalRewardedAd>();
}

void LocalAdsSdk::Reset() {
    *this = LocalAdsSdk();
}

}  // namespace Tessaro::MobileExtensions
