#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the front door's screenshots for the phone and the tablet profile, in portrait and in
# landscape, and for desktop windows of 400 x 300, 800 x 450 and 1400 x 400: the splash, the
# consent dialog of a first start, the menu with its preloader, the
# menu, the exit question, the settings, the language, tileset and background choosers, the
# consent dialog opened from the settings, the rules page, the tutorial offer, every tutorial
# step, the completion screen, the first level with the keyboard's focus on a tile and on the
# pause dialog's first button, the continue question, the rate prompt at the third win, and
# then the lists: a chapter's level page with a starred, an open and locked levels, the chapter
# list, the classic collection, the daily calendar of this month and of the month before, the
# statistics, today's daily challenge, its board zoomed in and the continue question naming it,
# a locked level opened with the rewarded video (the offer, the video half-way, the level
# opening), once today's challenge is won the calendar with its streak and the statistics again,
# then the settings at the largest text size (their top and their pages) and a board in high
# contrast (39 PNG files per device and orientation or window). Each of them plays one scripted
# session from a first start (twinstack --script), in a data folder of its own. The game speaks
# the system's language at a first start, so the pictures of another language come from its
# locale:
#
#   tools/screenshots/menu_shots.sh [OUT_DIR] [BUILD_DIR]
#   LC_ALL=de_DE.UTF-8 tools/screenshots/menu_shots.sh build/screenshots/menu-de
#
# OUT_DIR defaults to build/screenshots/menu, BUILD_DIR to build/dev (the `dev` preset). The
# files are named DEVICE-ORIENTATION-NN-what.png (desktop-WxH-NN-what.png for the windows).
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/screenshots/menu}
build=${2:-$root/build/dev}
game=$build/src/app/twinstack

if [ ! -x "$game" ]; then
    echo "menu_shots.sh: no $game; build first (cmake --build --preset dev)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Each screen: a device and an orientation, or a desktop window of a size (small and odd ones,
# where the dialogs scale down to fit).
for screen in phone-portrait phone-landscape tablet-portrait tablet-landscape \
    desktop-400x300 desktop-800x450 desktop-1400x400; do
    device=${screen%%-*}
    shape=${screen#*-}
    case $shape in
        portrait | landscape) options="--device $device --orientation $shape" ;;
        *) options="--device $device --window $shape" ;;
    esac
    shot="$out/$screen"
    script="$work/$screen.txt"
    cat >"$script" <<EOF
# The first start: the splash, then the menu while start-up runs, then the menu itself.
expect-scene Splash
screenshot $shot-01-splash.png
# A first start asks for advertising consent (the profile's tracker requires it).
wait 1.5
screenshot $shot-01b-consent.png
press HandleAdsClicked
press HandleAgreeClicked
wait-scene Menu
screenshot $shot-02-preloader.png
wait 1.5
screenshot $shot-03-menu.png
press HandleQuit
wait-screen UIExitScreen
screenshot $shot-04-exit.png
press HandleCrossButtonClicked
wait-screen UIMenuScreen
press HandleSettingsClicked
wait-screen UISettingsScreen
screenshot $shot-04b-settings.png
press HandleLanguageClicked
wait-screen UISelectionScreen
screenshot $shot-04c-languages.png
press HandleCrossButtonClicked
wait-screen UISettingsScreen
scroll-to HandleTilesetClicked
press HandleTilesetClicked
wait-screen UISelectionScreen
screenshot $shot-04d-tilesets.png
press HandleCrossButtonClicked
wait-screen UISettingsScreen
scroll-to HandleBackgroundClicked
press HandleBackgroundClicked
wait-screen UISelectionScreen
screenshot $shot-04e-backgrounds.png
press HandleCrossButtonClicked
wait-screen UISettingsScreen
scroll-to HandleConsentButtonClicked
press HandleConsentButtonClicked
wait 1.5
screenshot $shot-04f-consent-again.png
press HandleAgreeClicked
wait 1
scroll-to HandleTutorialClicked
press HandleTutorialClicked
wait-screen UIHowToPlayScreen
screenshot $shot-05-rules.png
press HandleCrossButtonClicked
press HandleBackButtonClicked
wait-screen UIMenuScreen
# The first play button offers the tutorial.
press HandleArcadeButtonClicked
wait-screen UITutorialPromptScreen
screenshot $shot-06-tutorial-offer.png
press HandleYesButtonClicked
wait-scene Tutorial
wait-playing
wait 0.5
screenshot $shot-07-step-1.png
autoplay 1
wait 1
screenshot $shot-08-step-2.png
autoplay 1
wait 1
screenshot $shot-09-step-3.png
autoplay 1
wait 1
screenshot $shot-10-step-4.png
autoplay
wait-screen UITutorialCompleteScreen
screenshot $shot-11-tutorial-complete.png
# The first real level, left unfinished: the menu asks about it.
press HandleNextButtonClicked
wait-scene Game
wait-playing
wait 1
screenshot $shot-12-first-level.png
# The keyboard's focus on a tile, then on the pause dialog's first button.
key Right
screenshot $shot-12b-focus-on-a-tile.png
key Escape
wait-screen UIPauseScreen
expect-focus Resume
screenshot $shot-12c-focus-on-a-button.png
press HandleMenuButtonClicked
wait-scene Menu
wait-screen UILevelsScreen
key Escape
wait-screen UIChaptersScreen
key Escape
wait-screen UIMenuScreen
press HandleClassicButtonClicked
wait-screen UIDecisionScreen
screenshot $shot-13-continue-question.png
# Three wins: the rate prompt asks after the third; then the last level's page, starred.
press HandleRightButtonClicked
wait-scene Game
wait-playing
autoplay
wait-screen UIScoringScreen
press HandleCrossButtonClicked
wait-screen UIWinScreen
press HandleNextButtonClicked
wait-playing
autoplay
wait-screen UIWinScreen
wait 2
press HandleNextButtonClicked
wait-playing
autoplay
wait-screen UIRateScreen
wait 1
screenshot $shot-14-rate-prompt.png
press HandleLaterButtonClicked
wait-screen UIWinScreen
press HandleMenuButtonClicked
wait-scene Menu
wait-screen UILevelsScreen
wait 0.5
screenshot $shot-15-level-page.png
key Escape
wait-screen UIChaptersScreen
wait 0.5
screenshot $shot-16-chapters.png
key Escape
wait-screen UIMenuScreen
press HandleClassicButtonClicked
wait-screen UILevelsScreen
wait 0.5
screenshot $shot-17-classic.png
key Escape
wait-screen UIMenuScreen
press HandleDailyClicked
wait-screen UIDailyScreen
wait 0.5
screenshot $shot-18-calendar.png
press HandlePreviousMonthClicked
wait 0.8
screenshot $shot-19-calendar-past-month.png
# The statistics of those wins.
key Escape
wait-screen UIMenuScreen
press HandleStatisticsClicked
wait-screen UIStatisticsScreen
wait 0.5
screenshot $shot-19b-statistics.png
key Escape
wait-screen UIMenuScreen
press HandleDailyClicked
wait-screen UIDailyScreen
# Today's daily challenge: its top bar names the day once.
press HandleNextMonthClicked
wait 0.8
press HandlePlayButtonClicked
wait-scene Game
wait-playing
wait 1.5
screenshot $shot-20-daily.png
# The daily's board zoomed in (Ctrl + plus, four steps of a quarter: about 2.4 times the fit),
# then back to the fit.
key Ctrl+=
key Ctrl+=
key Ctrl+=
key Ctrl+=
wait 0.5
screenshot $shot-20c-zoomed.png
key Ctrl+0
wait 0.5
key Escape
wait-screen UIPauseScreen
press HandleMenuButtonClicked
wait-scene Menu
wait-screen UIDailyScreen
key Escape
wait-screen UIMenuScreen
# The daily left unfinished: the continue question names its day. Then a locked level opened
# with the rewarded video: the offer, the video half-way, the level opening once the video has
# gone.
press HandleArcadeButtonClicked
wait-screen UIDecisionScreen
screenshot $shot-20b-continue-daily.png
press HandleLeftButtonClicked
wait-screen UIChaptersScreen
press HandleItemClicked_0
wait-screen UILevelsScreen
wait 1
press HandleItemClicked_5
wait-screen UIUnlockLevelScreen
screenshot $shot-21-unlock-offer.png
press HandleWatchAdClicked
wait 2.5
screenshot $shot-22-video.png
wait 2.8
screenshot $shot-23-level-opening.png
# Today's challenge won: its streak on the calendar and in the statistics.
wait-screen UILevelsScreen
key Escape
wait-screen UIChaptersScreen
key Escape
wait-screen UIMenuScreen
press HandleDailyClicked
wait-screen UIDailyScreen
wait 0.5
press HandlePlayButtonClicked
wait-scene Game
wait-playing
autoplay
wait-screen UIWinDailyScreen
press HandleMenuButtonClicked
wait-scene Menu
wait-screen UIDailyScreen
wait 0.5
screenshot $shot-24-calendar-streak.png
key Escape
wait-screen UIMenuScreen
press HandleStatisticsClicked
wait-screen UIStatisticsScreen
wait 0.5
screenshot $shot-25-statistics-streak.png
key Escape
wait-screen UIMenuScreen
# The comfort settings: the largest text size, at the top of the settings and scrolled to the
# pages; then high-contrast tiles on a board of the
# classic collection.
press HandleSettingsClicked
wait-screen UISettingsScreen
scroll-to HandleTextSizeValueChanged 2
press HandleTextSizeValueChanged 2
wait 3
scroll-to HandleMusicVolumeChanged
screenshot $shot-26-larger-text.png
scroll-to HandleCreditsClicked
screenshot $shot-27-larger-text-pages.png
scroll-to HandleHighContrastValueChanged
press HandleHighContrastValueChanged
scroll-to HandleTextSizeValueChanged 0
press HandleTextSizeValueChanged 0
press HandleBackButtonClicked
wait-screen UIMenuScreen
press HandleClassicButtonClicked
wait-screen UILevelsScreen
press HandleItemClicked_1
wait-scene Game
wait-playing
wait 1.5
screenshot $shot-28-high-contrast.png
EOF
    mkdir -p "$work/data-$screen"
    # shellcheck disable=SC2086 # the options are words
    "$game" --headless $options --seed 1 --data-dir "$work/data-$screen" \
        --script "$script" >/dev/null
    echo "$shot-*.png"
done
