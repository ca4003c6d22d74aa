// SPDX-License-Identifier: MIT
#pragma once

#include "services/RateController.hpp"

// The templates of the app services' own views, each a persistent object with a canvas of its
// own over every scene: the consent dialog, the rewarded video of the desktop's ads stand-in,
// and the notice a share leaves on screen.
namespace App {

class SceneUi;

// "Singletons/ConsentDialog": a dimmer over everything and a panel with the title, the
// description, the personalised-ads row with its switch, the details with their link chips,
// and the agree button. The panel starts scaled to nothing.
void RegisterConsentDialogTemplate();

// "Ads/RewardedVideo": the desktop ads stand-in's video, over the whole window: the game's
// logo pulsing on a background picture, a caption, the seconds left, a progress bar and a close
// button.
void RegisterRewardedVideoTemplate();

// "Singletons/Notice": the line a share leaves near the bottom of the window.
void RegisterNoticeTemplate();

// Shows the share's notice (translated) on screen after every share, and the note that a
// link could not be opened.
void ShowShareNotices();

// Tells the player once a run, with a notice on screen (translated), when progress could not be
// written (a full disk): the first failed write of a save file in a frame shows it, logged.
void ShowProgressNotices();
inline constexpr float ProgressNoticeSeconds = 6.0f;

// The rate prompt of the game scene: a dialog with a title, a line and its three answers.
Tessaro::UI::UIRateScreen& AddRateScreen(const SceneUi& ui);

// Canvas orders of the overlays: under the scene fade, over every scene's screens.
inline constexpr int ConsentSortingOrder = 32000;
inline constexpr int VideoSortingOrder = 32100;
inline constexpr int NoticeSortingOrder = 32200;

}  // namespace App
