// SPDX-License-Identifier: MIT
// The names of the screen methods the templates bind to controls. A control records the name
// of its handler so that a scripted session can press it by what it does ("press
// HandleNextButtonClicked"); C++ cannot name a member function from its pointer, so every
// method a template binds is listed here once. The app's tests build every scene and check
// that each of its controls has a name.

#include <cstring>
#include <string>
#include <typeindex>
#include <vector>

#include "app/ScreenTemplate.hpp"
#include "app/UiDemoScene.hpp"
#include "screens/game/UIAutoReshuffleScreen.hpp"
#include "screens/game/UIFailedScreen.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "screens/game/UIPauseScreen.hpp"
#include "screens/game/UIScoringScreen.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "screens/game/UIUnlockLevelScreen.hpp"
#include "screens/game/UIWinDailyScreen.hpp"
#include "screens/game/UIWinScreen.hpp"
#include "screens/menu/UICreditsScreen.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "screens/menu/UIExitScreen.hpp"
#include "screens/menu/UIInfoScreen.hpp"
#include "screens/menu/UIMenuLists.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "screens/menu/UISettingsScreen.hpp"
#include "screens/menu/UIStatisticsScreen.hpp"
#include "services/RateController.hpp"

namespace App::Detail {

namespace {

// One listed handler. Member function pointers of different classes have different types, so the
// pointer is kept as plain bytes beside its class, which lets one list hold them all.
struct Entry {
    std::type_index type;
    // The pointer's own memory, copied as it is. It is only ever compared and never turned back
    // into something that can be called.
    std::string bytes;
    // Points at the string literal the macro makes, which lives as long as the program, so nothing
    // here owns or frees it.
    const char* name;
};

// The list of handlers, searched from front to back. MakeTable fills it and the lookup then only
// reads it.
class Table {
public:
    // C is deduced from the pointer's type, not from the class written at the call. For a method
    // inherited from a base, &Derived::Method is a pointer to a member of the base, so the entry
    // goes in under the base. Only methods that take nothing, return void and are not const fit
    // the parameter.
    template <class C>
    void Add(void (C::*method)(), const char* name) {
        // The size is taken from this very pointer type, since how large a member function pointer
        // is depends on the compiler and can depend on the class.
        _entries.push_back({std::type_index(typeid(C)), Bytes(&method, sizeof method), name});
    }

    // Compares the class and then the bytes, and returns the first entry that matches, so a method
    // listed twice answers with its earlier line.
    const char* Find(std::type_index type, const void* method, size_t size) const {
        const std::string bytes = Bytes(method, size);
        for (const Entry& entry : _entries) {
            // The bytes alone would not do: a pointer to a virtual method may hold just a position
            // in the class's virtual table, so methods of two unrelated classes can have equal
            // bytes.
            if (entry.type == type && entry.bytes == bytes) {
                return entry.name;
            }
        }
        // A method that is not listed gives an empty string, never null, so the result can be used
        // as a C string without a check.
        return "";
    }

private:
    // Copies the memory into a string of exactly that size. Zero bytes inside count as content
    // when strings are compared, and two pointers of different sizes never match.
    static std::string Bytes(const void* method, size_t size) {
        std::string bytes(size, '\0');
        std::memcpy(bytes.data(), method, size);
        return bytes;
    }

    std::vector<Entry> _entries;
};

// Needs a local variable called table where it is used. The text kept is the method's name without
// its class, so HandleCrossButtonClicked of several dialogs shares one name and only the class
// tells the entries apart.
#define TS_HANDLER(Class, Method) table.Add(&Class::Method, #Method)

// A method that is renamed or removed stops its line here from compiling. A newly bound method
// that is left out compiles, and its lookup gives the empty name.
Table MakeTable() {
    using namespace Tessaro::UI;
    Table table;
    // Dialogs.
    TS_HANDLER(UIDecisionScreen, HandleLeftButtonClicked);
    TS_HANDLER(UIDecisionScreen, HandleRightButtonClicked);
    TS_HANDLER(UIDecisionScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIInfoScreen, HandleOkButtonClicked);
    TS_HANDLER(UIInfoScreen, HandleCrossButtonClicked);
    // The menu scene (the list items are bound as HandleItemClicked by their templates).
    TS_HANDLER(UIMenuScreen, HandleClassicButtonClicked);
    TS_HANDLER(UIMenuScreen, HandleArcadeButtonClicked);
    TS_HANDLER(UIMenuScreen, HandleDailyClicked);
    TS_HANDLER(UIMenuScreen, HandleSettingsClicked);
    TS_HANDLER(UIMenuScreen, HandleStatisticsClicked);
    TS_HANDLER(UIMenuScreen, HandleMoreGamesClicked);
    TS_HANDLER(UIMenuScreen, HandleQuit);
    TS_HANDLER(UIExitScreen, HandleExitButtonClicked);
    TS_HANDLER(UIExitScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIHowToPlayScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIChaptersScreen, HandleBackButtonClicked);
    TS_HANDLER(UILevelsScreen, HandleBackButtonClicked);
    TS_HANDLER(UILevelsScreen, HandleNextButtonClicked);
    TS_HANDLER(UILevelsScreen, HandlePreviousButtonClicked);
    // The calendar's two month arrows have no line here: they are bound to lambdas, and the
    // template that builds them passes their names itself.
    TS_HANDLER(UIDailyScreen, HandlePlayButtonClicked);
    TS_HANDLER(UIDailyScreen, HandleBackButtonClicked);
    TS_HANDLER(UIStatisticsScreen, HandleBackButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleLanguageClicked);
    TS_HANDLER(UISettingsScreen, HandleTilesetClicked);
    TS_HANDLER(UISettingsScreen, HandleBackgroundClicked);
    TS_HANDLER(UISettingsScreen, HandleTutorialClicked);
    TS_HANDLER(UISettingsScreen, HandleScoringClicked);
    TS_HANDLER(UISettingsScreen, HandleBackButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleLikeButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleFollowButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleInviteButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleSupportButtonClicked);
    TS_HANDLER(UISettingsScreen, HandlePrivacyPolicyButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleTermsOfUsageButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleConsentButtonClicked);
    TS_HANDLER(UISettingsScreen, HandleAnalyticsLogClicked);
    TS_HANDLER(UISettingsScreen, HandleCreditsClicked);
    TS_HANDLER(UICreditsScreen, HandleCrossButtonClicked);
    TS_HANDLER(UISelectionScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIRateScreen, HandleRateButtonClicked);
    TS_HANDLER(UIRateScreen, HandleLaterButtonClicked);
    TS_HANDLER(UIRateScreen, HandleNoButtonClicked);
    TS_HANDLER(UITutorialPromptScreen, HandleYesButtonClicked);
    TS_HANDLER(UITutorialPromptScreen, HandleNoButtonClicked);
    // The tutorial scene.
    TS_HANDLER(UITutorialStepScreen, HandleSkipButtonClicked);
    TS_HANDLER(UITutorialCompleteScreen, HandleNextButtonClicked);
    TS_HANDLER(UITutorialCompleteScreen, HandleMenuButtonClicked);
    // The game scene.
    TS_HANDLER(UIHudScreen, HandlePauseClicked);
    TS_HANDLER(UIHudScreen, HandleReshuffleClicked);
    TS_HANDLER(UIHudScreen, HandleHintClicked);
    TS_HANDLER(UIHudScreen, HandleUndoClicked);
    TS_HANDLER(UIPauseScreen, HandleResumeButtonClicked);
    TS_HANDLER(UIPauseScreen, HandleReplayButtonClicked);
    TS_HANDLER(UIPauseScreen, HandleTutorialButtonClicked);
    TS_HANDLER(UIPauseScreen, HandleMenuButtonClicked);
    TS_HANDLER(UIFailedScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIFailedScreen, HandleReshuffleButtonClicked);
    TS_HANDLER(UIFailedScreen, HandleMenuButtonClicked);
    TS_HANDLER(UIFailedScreen, HandleRestartButtonClicked);
    TS_HANDLER(UIFailedScreen, HandleResumeButtonClicked);
    TS_HANDLER(UIAutoReshuffleScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIAutoReshuffleScreen, HandleDoneButtonClicked);
    TS_HANDLER(UIUnlockLevelScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIUnlockLevelScreen, HandleWatchAdClicked);
    TS_HANDLER(UIScoringScreen, HandleCrossButtonClicked);
    TS_HANDLER(UIWinScreen, HandleDoneButtonClicked);
    TS_HANDLER(UIWinScreen, HandleMenuButtonClicked);
    TS_HANDLER(UIWinScreen, HandleNextButtonClicked);
    TS_HANDLER(UIWinScreen, HandleRestartButtonClicked);
    TS_HANDLER(UIWinScreen, HandleScoringButtonClicked);
    TS_HANDLER(UIWinScreen, HandleShareButtonClicked);
    TS_HANDLER(UIWinDailyScreen, HandleDoneButtonClicked);
    TS_HANDLER(UIWinDailyScreen, HandleMenuButtonClicked);
    TS_HANDLER(UIWinDailyScreen, HandleNextButtonClicked);
    TS_HANDLER(UIWinDailyScreen, HandleRestartButtonClicked);
    TS_HANDLER(UIWinDailyScreen, HandleShareButtonClicked);
    // The screens demo.
    TS_HANDLER(App::UiDemoPage, HandleAskButtonClicked);
    TS_HANDLER(App::UiDemoPage, HandleInfoButtonClicked);
    TS_HANDLER(App::UiDemoPage, HandleTurnButtonClicked);
    TS_HANDLER(App::UiDemoPage, HandleSceneButtonClicked);
    return table;
}

#undef TS_HANDLER

}  // namespace

// The type must be the class the pointer belongs to, method the address of the pointer variable
// (not the pointer's value) and size its sizeof. For a pointer to
// UILevelsScreen::HandleNextButtonClicked the answer is "HandleNextButtonClicked".
std::string LookUpHandlerName(std::type_index type, const void* method, size_t size) {
    // Built on the first call and kept for the rest of the run. The language makes this first
    // build happen once even when several threads call at the same time.
    static const Table table = MakeTable();
    return table.Find(type, method, size);
}

}  // namespace App::Detail
