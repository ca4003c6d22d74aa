// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Named constants shared across the game, grouped by what they serve. Texts are
// `const char*` so they pass where a std::string, a std::string_view or a format pattern is
// expected. Durations are seconds.
//
// Each group holds the values whose name and value are settled; a value that a feature needs
// and that is not listed yet is added here, with its name, by that feature.
namespace Tessaro {

struct Constants {
    // Screens, widgets and their timing.
    struct UI {
        // Slide of a screen opening or closing.
        static constexpr float ScreenMove = 0.35f;
        // Opacity of the dimmed backdrop behind an open screen.
        static constexpr float ScreenFade = 0.9f;
        // Fade of the backdrop (real time).
        static constexpr float FadeTime = 0.35f;
        // Cover and uncover of a scene change.
        static constexpr float ScreenLoad = 0.5f;
        // One step of the animated loading dots.
        static constexpr float DotsDuration = 0.15f;
        // Knob of a switch.
        static constexpr float SwitchTime = 0.25f;
        // Selector of a segmented control.
        static constexpr float SegmentTime = 0.25f;
        // One full turn of the preloader spinner.
        static constexpr float PreloaderDuration = 1.2f;
        // Steps of the win screen's celebration.
        static constexpr float WinDuration = 0.4f;
        // Scroll of the level and chapter lists.
        static constexpr float ScrollDuration = 0.15f;
        // Levels on one page of a level list.
        static constexpr int32_t LevelsPerPage = 6;
        // Height of the tab bar's shadow, in canvas units.
        static constexpr float TabBarShadowOffset = 22.0f;
        // The punch of the win caption.
        static constexpr float ShakeDuration = 0.2f;
        // The flight of a win star to its place.
        static constexpr float StarDuration = 0.6f;
        // Each further win star waits this much longer than the one before (times its index).
        static constexpr float StarStagger = 0.15f;
    };

    struct Animations {
        // The duration of an "instant" change: short enough to be invisible, yet every change
        // still runs through the tweens.
        static constexpr float MinimumDuration = 0.000002f;
        // Slide of the stash panel in and out.
        static constexpr float StashDuration = 0.25f;
        // How long a pair rests on the stash panel, seen, once it has landed there, before the
        // panel slides away with it.
        static constexpr float StashHold = 0.5f;
    };

    // Scene names.
    struct Scenes {
        static constexpr const char* Menu = "Menu";
        static constexpr const char* Tutorial = "Tutorial";
        static constexpr const char* Game = "Game";
    };

    // The player's progress: rules and the keys of the progress file.
    struct Player {
        static constexpr int32_t MaxStarsPerLevel = 3;
        // Stars of a won daily challenge.
        static constexpr int32_t DailyStarsRewardPerLevel = 1;
        // Chapter index of the classic collection.
        static constexpr int32_t ClassicIndex = -1;
        // Wins after which the ten-wins event is logged.
        static constexpr int32_t WinsToEventCount = 10;
        // Key of a chapter's record, filled with the chapter index.
        static constexpr const char* ChapterKey = "{0}_Chapter";
        static constexpr const char* ChapterIndex = "ChapterIndex";
        static constexpr const char* LevelIndex = "LevelIndex";
        static constexpr const char* SelectedDaily = "SelectedDaily";
        static constexpr const char* WinCount = "WinCount";
        // The record of the player's statistics (StatisticsData).
        static constexpr const char* Statistics = "Statistics";
        // Localization term of a tutorial step, filled with the step index.
        static constexpr const char* TutorialStep = "TUTORIAL_STEP_{0}";
        // Name of the progress file.
        static constexpr const char* PlayerData = "PlayerData";
        // Key of a month's daily results: the month as "yyyy-MM", filled with year and month.
        static constexpr const char* MonthKey = "{0:0000}-{1:00}";
    };

    // Keys of the player's settings in the preference store.
    struct Settings {
        static constexpr const char* FirstLoad = "FirstLoad";
        static constexpr const char* HasPromptedForPushRegistration =
            "HasPromptedForPushRegistration";
        static constexpr const char* HasSentTenWinsEvent = "HasSentTenWinsEvent";
        static constexpr const char* MusicOn = "MusicOn";
        static constexpr const char* SfxOn = "SoundOn";
        static constexpr const char* RotationMode = "RotationMode";
        static constexpr const char* HighlightFreeTiles = "HighlightFreeTiles";
        static constexpr const char* AutoFit = "AutoFit";
        static constexpr const char* Tileset = "Tileset";
        static constexpr const char* BackgroundStyle = "BackgroundStyle";
        static constexpr const char* ChaptersPosition = "ChaptersPosition";
        static constexpr const char* CurrentVersion = "CurrentVersion";
        static constexpr const char* ClassicSelectedPage = "ClassicSelectedPage";
        static constexpr const char* AnalyticsLog = "AnalyticsLog";
        static constexpr const char* MusicVolume = "MusicVolume";
        static constexpr const char* SfxVolume = "SoundVolume";
        static constexpr const char* ShowClock = "ShowClock";
        static constexpr const char* TextSize = "TextSize";
        static constexpr const char* HighContrast = "HighContrast";
        static constexpr const char* FullScreen = "FullScreen";
        // The app version assumed before any was recorded.
        static constexpr const char* DefaultVersion = "1.0";
        // Settings are read and written through Platform::Storage::Preferences, so no
        // save-file configuration is kept here.
    };

    // The preference key of the personalised-ads consent status.
    static constexpr const char* AdsStatusKey = "AdsStatus";
    // What the desktop's attribution tracker remembers: consent granted, prompt shown.
    static constexpr const char* AttributionConsentGrantedKey = "Attribution_ConsentGranted";
    static constexpr const char* AttributionPromptShownKey = "Attribution_PromptShown";
    // The rate prompt's statistics.
    struct Rate {
        static constexpr const char* Launches = "Rate_Launches";
        static constexpr const char* Events = "Rate_Events";
        static constexpr const char* InstallTime = "Rate_InstallTime";
        static constexpr const char* Shown = "Rate_Shown";
        static constexpr const char* Rated = "Rate_Rated";
        static constexpr const char* Declined = "Rate_Declined";
        static constexpr const char* PostponedUntil = "Rate_PostponedUntil";
    };

    // Content locations, each named after the folder it names.
    struct Resources {
        // Chapter descriptions.
        static constexpr const char* Infos = "Infos";
        // A chapter's level layouts: "{Path}/Levels/{index:00}".
        static constexpr const char* Levels = "Levels";
        // A chapter's level previews: "{Path}/Previews".
        static constexpr const char* Previews = "Previews";
        // Daily challenge layouts: "Daily/{year}_{month:00}_{day:00}".
        static constexpr const char* Daily = "Daily";
        static constexpr const char* Atlases = "Atlases";
        static constexpr const char* Skins = "Skins/";
        // A level layout: chapter path, the "Levels" folder, level index (two digits at least).
        static constexpr const char* LevelPath = "{0}/{1}/{2:00}";
        // A chapter's previews folder: chapter path and the "Previews" folder.
        static constexpr const char* PreviewsPath = "{0}/{1}";
        // A daily challenge layout: the "Daily" folder and the day's name.
        static constexpr const char* DailyPath = "{0}/{1}";
        // The name of a day's layout, filled with year, month and day.
        static constexpr const char* DailyName = "{0}_{1:00}_{2:00}";
    };

    // Localization terms and term formats.
    struct Localization {
        // Chapter title, filled with the chapter index (two digits at least).
        static constexpr const char* Chapter = "CHAPTER_{0:00}";
        // Title of the classic collection.
        static constexpr const char* LevelSelect = "LEVEL_SELECT_TITLE";
        // Month name, filled with the month number 1-12.
        static constexpr const char* Month = "DD_MONTH_{0}";
        // A day of a month ("December {0}", "{0}. Dezember"), filled with the month number
        // 1-12; its text takes the day of the month as {0}.
        static constexpr const char* MonthDay = "DD_MONTH_DAY_{0}";
        // The HUD's goal in a daily challenge and in the tutorial.
        static constexpr const char* DailyGoal = "DAILY_GOAL_LABEL";
        static constexpr const char* Tutorial = "TUTORIAL_LABEL";
        // Notes: a locked level with no video to open it, filled with the number of the level
        // before it; a level a video opened, filled with its number.
        static constexpr const char* LockedLevelText = "LOCKED_LEVEL_TEXT";
        static constexpr const char* UnlockedLevelText = "UNLOCKED_LEVEL_TEXT";
        // The continue question naming the saved level ({0}), and the names it uses: a level
        // ({0} the chapter's title, {1} the level's number) or a daily ({0} its day, {1} the
        // year).
        static constexpr const char* ContinueLevelDescription = "CONTINUE_LEVEL_DESCRIPTION";
        static constexpr const char* SavedLevelName = "SAVED_LEVEL_NAME";
        static constexpr const char* SavedDailyName = "SAVED_DAILY_NAME";
        // Name of a difficulty, filled with its numeric value.
        static constexpr const char* Difficulty = "DIFFICULTY_{0}";
        static constexpr const char* AppName = "APP_NAME";
        // Share messages of a win, filled with the app name, the share link and the time.
        static constexpr const char* ShareText = "SHARE_TEXT";
        static constexpr const char* ShareDailyText = "SHARE_DAILY_TEXT";
        static constexpr const char* RestartLabel = "RESTART_LABEL";
        static constexpr const char* RestartDescription = "RESTART_DESCRIPTION";
        static constexpr const char* NewGameLabel = "NEW_GAME_LABEL";
        static constexpr const char* ContinueLabel = "CONTINUE_LABEL";
        static constexpr const char* ContinueDescription = "CONTINUE_DESCRIPTION";
        // The settings' switch of the local event log, on and off.
        static constexpr const char* AnalyticsLogOn = "ANALYTICS_LOG_ON_LABEL";
        static constexpr const char* AnalyticsLogOff = "ANALYTICS_LOG_OFF_LABEL";
        // The invitation (filled with the app's name and the share link) and the support
        // mail's subject after the app's name.
        static constexpr const char* InviteText = "INVITE_TEXT";
        static constexpr const char* SupportText = "SUPPORT_TEXT";
        // The selection screen's titles.
        static constexpr const char* SelectLanguageTitle = "SELECT_LANGUAGE_TITLE";
        static constexpr const char* SelectBackgroundTitle = "SELECT_BACKGROUND_TITLE";
        static constexpr const char* SelectTilesetTitle = "SELECT_TILESET_TITLE";
    };

    struct Device {
        // Screens whose shorter side has at most this many pixels count as small.
        static constexpr int32_t MinHeight = 720;
        static constexpr int32_t TargetFps = 30;
    };

    // Capacities the tween engine is set up with.
    struct Tweening {
        static constexpr int32_t TweensCapacity = 2500;
        static constexpr int32_t SequencesCapacity = 780;
    };

    // Analytics event and user-property names. Each event's constant is its name without the
    // underscores.
    struct Analytics {
        static constexpr const char* GameStart = "Game_Start";
        static constexpr const char* DailyStart = "Daily_Start";
        static constexpr const char* GameRestart = "Game_Restart";
        static constexpr const char* DailyRestart = "Daily_Restart";
        static constexpr const char* GameReshuffle = "Game_Reshuffle";
        static constexpr const char* GameAutoReshuffle = "Game_Auto_Reshuffle";
        static constexpr const char* DailyAutoReshuffle = "Daily_Auto_Reshuffle";
        static constexpr const char* Win = "Win";
        static constexpr const char* GameWin = "Game_Win";
        static constexpr const char* DailyWin = "Daily_Win";
        static constexpr const char* Win10 = "Win10";
        static constexpr const char* LevelUnlocked = "Level_Unlocked";
        static constexpr const char* LevelUnlockedRewarded = "Level_Unlocked_Rewarded";
        static constexpr const char* ChapterCompleted = "Chapter_Completed";
        static constexpr const char* DailyCompleted = "Daily_Completed";
        static constexpr const char* TutorialCompleted = "Tutorial_Completed";
        static constexpr const char* TutorialSkipped = "Tutorial_Skipped";
        static constexpr const char* Rate = "Rate";
        static constexpr const char* ShareResult = "Share_Result";
        static constexpr const char* MoreGames = "More_Games";
        static constexpr const char* SetMusic = "Set_Music";
        static constexpr const char* SetSounds = "Set_Sounds";
        static constexpr const char* SetOrientation = "Set_Orientation";
        static constexpr const char* SetHighlight = "Set_Highlight";
        static constexpr const char* SetAutoFit = "Set_Auto_Fit";
        static constexpr const char* SetLanguage = "Set_Language";
        static constexpr const char* SetTileset = "Set_Tileset";
        static constexpr const char* SetBackground = "Set_Background";
        static constexpr const char* SetMusicVolume = "Set_Music_Volume";
        static constexpr const char* SetSoundsVolume = "Set_Sounds_Volume";
        static constexpr const char* SetClock = "Set_Clock";
        static constexpr const char* SetTextSize = "Set_Text_Size";
        static constexpr const char* SetHighContrast = "Set_High_Contrast";
        static constexpr const char* SetFullScreen = "Set_Full_Screen";
        static constexpr const char* InfoFacebook = "Info_Facebook";
        static constexpr const char* InfoTwitter = "Info_Twitter";
        static constexpr const char* InfoFriends = "Info_Friends";
        static constexpr const char* InfoSupport = "Info_Support";
        static constexpr const char* InfoPrivacy = "Info_Privacy";
        static constexpr const char* InfoTerms = "Info_Terms";

        static constexpr const char* UserStarsProperty = "stars";
        static constexpr const char* UserConsentAdsProperty = "consent_ads";
        // Parameter names ("Level", "Date", "Time"...) are added by the features that log them.
        // The level ("{chapter}_{level}") or, for a month of daily challenges, "yyyy-MM".
        static constexpr const char* LevelParameter = "Level";
        // A chapter index in decimal.
        static constexpr const char* ChapterParameter = "Chapter";
        static constexpr const char* DateParameter = "Date";
        static constexpr const char* TilesParameter = "Tiles";
        static constexpr const char* TimeParameter = "Time";
        static constexpr const char* ReshufflesParameter = "Reshuffles";
        static constexpr const char* HintsParameter = "Hints";
        static constexpr const char* UndoParameter = "Undo";
        static constexpr const char* StarsParameter = "Stars";
        static constexpr const char* ResultParameter = "Result";
        // A switch's new value ("True"/"False") and a chosen item's name.
        static constexpr const char* StateParameter = "State";
        static constexpr const char* NameParameter = "Name";
        // A volume slider's new value in percent ("0" ... "100").
        static constexpr const char* VolumeParameter = "Volume";
    };
};

}  // namespace Tessaro
