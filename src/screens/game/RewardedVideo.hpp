// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>

namespace Tessaro::UI {

// What the in-game screens and the level list ask of rewarded video: whether one is being
// shown or is ready to be shown, a request to load one, and showing it. The ads service
// registers itself here; until it does, the stand-in answers that no video is in progress and
// none is available, and requests and shows do nothing. Main thread only.
class IRewardedVideo {
public:
    virtual ~IRewardedVideo() = default;
    virtual bool IsRewardedVideoInProgress() const = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void RequestRewardBasedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    // Set by the offering screen when the player chose to watch, cleared when the video closed.
    virtual void SetIsRewardedVideoInProgress(bool /*value*/) {}
    // What the offering screen wants to hear: the reward (its amount) and the close. Assigned,
    // so the last offer wins; each runs on the main thread.
    virtual void SetRewardVideoCallbacks(std::function<void(int)> /*rewarded*/,
                                         std::function<void()> /*closed*/) {}
};

class RewardedVideo {
public:
    // The registered service, or the stand-in.
    static IRewardedVideo& Current() { return _current != nullptr ? *_current : NoVideo(); }
    // nullptr goes back to the stand-in. The service clears itself before it goes away.
    static void Set(IRewardedVideo* service) { _current = service; }

    static bool IsRewardedVideoInProgress() { return Current().IsRewardedVideoInProgress(); }
    static bool IsRewardedVideoAvailable() { return Current().IsRewardedVideoAvailable(); }
    static void RequestRewardBasedVideo() { Current().RequestRewardBasedVideo(); }
    static void ShowRewardedVideo() { Current().ShowRewardedVideo(); }
    static void SetIsRewardedVideoInProgress(bool value) {
        Current().SetIsRewardedVideoInProgress(value);
    }
    static void SetRewardVideoCallbacks(std::function<void(int)> rewarded,
                                        std::function<void()> closed) {
        Current().SetRewardVideoCallbacks(std::move(rewarded), std::move(closed));
    }

private:
    class None final : public IRewardedVideo {
    public:
        bool IsRewardedVideoInProgress() const override { return false; }
        bool IsRewardedVideoAvailable() const override { return false; }
        void RequestRewardBasedVideo() override {}
        void ShowRewardedVideo() override {}
    };
    static IRewardedVideo& NoVideo() {
        static None none;
        return none;
    }
    static inline IRewardedVideo* _current = nullptr;
};

}  // namespace Tessaro::UI
