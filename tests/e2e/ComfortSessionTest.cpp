// SPDX-License-Identifier: MIT
// The comfort settings played through scripts, as a player would: each option changed on the
// settings screen is stored at once and logged, holds across a restart, and shows in play (the
// clock hidden, the blocked tiles darkened).

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Session.hpp"
#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "screens/menu/UISettingsScreen.hpp"
#include "services/AnalyticsController.hpp"
#include "visual/TileView.hpp"

namespace {

using SessionTest::Session;
using Tessaro::AnalyticsController;
using Tessaro::Settings;

// The value the event was last logged with, "" when it was not logged.
std::string Logged(const char* event, const char* parameter) {
    const auto recorded = AnalyticsController::RecordedNamed(event);
    return recorded.empty() ? std::string() : recorded.back().Parameter(parameter);
}

const Tessaro::UI::UISettingsScreen::Parts& SettingsControls() {
    const auto screens = Platform::FindObjectsOfType<Tessaro::UI::UISettingsScreen>();
    EXPECT_EQ(screens.size(), 1u);
    static const Tessaro::UI::UISettingsScreen::Parts none;
    return screens.empty() ? none : screens.front()->GetParts();
}

// Every comfort option turned from its default; a volume slider tapped in its middle is at
// half.
constexpr const char* ChangeEveryOption = R"(
    wait-scene Menu
    press HandleSettingsClicked
    wait-screen UISettingsScreen
    scroll-to HandleMusicVolumeChanged
    press HandleMusicVolumeChanged
    press HandleSfxVolumeChanged
    scroll-to HandleClockValueChanged
    press HandleClockValueChanged
    scroll-to HandleHighContrastValueChanged
    press HandleHighContrastValueChanged
    scroll-to HandleTextSizeValueChanged 2
    press HandleTextSizeValueChanged 2
    scroll-to HandleFullScreenValueChanged
    press HandleFullScreenValueChanged
    wait 0.5
)";

using ComfortSession = Session;

TEST_F(ComfortSession, EachOptionIsStoredAtOnceLoggedAndHoldsAcrossARestart) {
    Start();
    ASSERT_TRUE(Run(ChangeEveryOption)) << Errors();
    EXPECT_NEAR(Settings::MusicVolume(), 0.5f, 0.02f);
    EXPECT_NEAR(Settings::SfxVolume(), 0.5f, 0.02f);
    EXPECT_FALSE(Settings::IsClockShown());
    EXPECT_TRUE(Settings::IsHighContrastOn());
    EXPECT_EQ(Settings::TextSize(), Tessaro::TextSize::Larger);
    EXPECT_TRUE(Settings::IsFullScreenOn());
    EXPECT_FLOAT_EQ(Platform::UI::Label::TextScale(), Settings::TextScale(Settings::TextSize()));

    // Logged as the other settings are: a switch's state, the segment's name, a volume in
    // percent, once per gesture.
    EXPECT_EQ(Logged("Set_Clock", "State"), "False");
    EXPECT_EQ(Logged("Set_High_Contrast", "State"), "True");
    EXPECT_EQ(Logged("Set_Text_Size", "Name"), "Larger");
    EXPECT_EQ(Logged("Set_Full_Screen", "State"), "True");
    EXPECT_EQ(AnalyticsController::RecordedNamed("Set_Music_Volume").size(), 1u);
    const int music = std::stoi(Logged("Set_Music_Volume", "Volume"));
    EXPECT_NEAR(music, 50, 2);
    const int effects = std::stoi(Logged("Set_Sounds_Volume", "Volume"));
    EXPECT_NEAR(effects, 50, 2);

    // On disk at once, before the game ends.
    std::ifstream file(DataDirectory() / "Preferences.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json stored = nlohmann::json::parse(file);
    EXPECT_EQ(stored.value("ShowClock", true), false);
    EXPECT_EQ(stored.value("HighContrast", false), true);
    EXPECT_EQ(stored.value("TextSize", 0), 2);
    EXPECT_EQ(stored.value("FullScreen", false), true);
    EXPECT_NEAR(stored.value("MusicVolume", 1.0f), 0.5f, 0.02f);
    EXPECT_NEAR(stored.value("SoundVolume", 1.0f), 0.5f, 0.02f);

    // The next start draws the larger texts from the first frame and the settings show what
    // was chosen.
    Start();
    EXPECT_FLOAT_EQ(Platform::UI::Label::TextScale(),
                    Settings::TextScale(Tessaro::TextSize::Larger));
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
    )")) << Errors();
    const auto& controls = SettingsControls();
    ASSERT_NE(controls.clockSwitch, nullptr);
    EXPECT_FALSE(controls.clockSwitch->IsOn());
    EXPECT_TRUE(controls.highContrastSwitch->IsOn());
    EXPECT_TRUE(controls.fullScreenSwitch->IsOn());
    EXPECT_EQ(controls.textSizeSegment->SelectedIndex(), 2);
    EXPECT_NEAR(controls.musicVolumeSlider->Value(), 0.5f, 0.02f);
    EXPECT_NEAR(controls.sfxVolumeSlider->Value(), 0.5f, 0.02f);
    // Nothing was logged for showing the stored values.
    EXPECT_TRUE(AnalyticsController::RecordedNamed("Set_Full_Screen").empty());

    // F11 turns full screen over while the settings are open: the switch follows, and the
    // change is logged once, by the key.
    ASSERT_TRUE(Run("key F11\nwait 0.5\n")) << Errors();
    EXPECT_FALSE(Settings::IsFullScreenOn());
    EXPECT_FALSE(controls.fullScreenSwitch->IsOn());
    EXPECT_EQ(AnalyticsController::RecordedNamed("Set_Full_Screen").size(), 1u);
    EXPECT_EQ(Logged("Set_Full_Screen", "State"), "False");

    // Back to the normal size: the texts follow at once, and the rows shrink back with them.
    const auto rowHeight = [&controls] {
        const Platform::Transform* row = controls.clockSwitch->GetTransform().Parent();
        return Platform::UI::AsRect(*row)->RectSize().y;
    };
    const float larger = rowHeight();
    ASSERT_TRUE(Run(R"(
        scroll-to HandleTextSizeValueChanged 0
        press HandleTextSizeValueChanged 0
        wait 0.2
    )")) << Errors();
    EXPECT_FLOAT_EQ(Platform::UI::Label::TextScale(), 1.0f);
    EXPECT_NEAR(larger / rowHeight(), Settings::TextScale(Tessaro::TextSize::Larger), 0.01f);
    EXPECT_EQ(Logged("Set_Text_Size", "Name"), "Normal");
}

TEST_F(ComfortSession, AHiddenClockAndHighContrastTilesShowInPlay) {
    Start();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        scroll-to HandleClockValueChanged
        press HandleClockValueChanged
        scroll-to HandleHighContrastValueChanged
        press HandleHighContrastValueChanged
        press HandleBackButtonClicked
        wait-screen UIMenuScreen
    )")) << Errors();
    // A board of layers, so that some tiles are blocked.
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(9, 0), error)) << error;
    Platform::SceneManager::LoadScene("Game");
    ASSERT_TRUE(Run("wait-scene Game\nwait-playing\nwait 1\n")) << Errors();
    const auto huds = Platform::FindObjectsOfType<Tessaro::UI::UIHudScreen>();
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_FALSE(huds.front()->ClockShown());
    ASSERT_NE(huds.front()->GetParts().clock, nullptr);
    EXPECT_FALSE(huds.front()->GetParts().clock->ActiveInHierarchy());

    // The blocked tiles are drawn in the dark high-contrast grey, the free ones untouched.
    const Platform::Render::Color dark{0.3f, 0.3f, 0.33f, 1.0f};
    int darkened = 0;
    int bright = 0;
    for (const auto* tile : Platform::FindObjectsOfType<Visualization::TileView>(false)) {
        const Platform::Render::Color color = tile->TileColor();
        if (std::abs(color.r - dark.r) < 0.01f && std::abs(color.b - dark.b) < 0.01f) {
            ++darkened;
        } else if (color.r > 0.99f && color.g > 0.99f && color.b > 0.99f) {
            ++bright;
        }
    }
    EXPECT_GT(darkened, 0);
    EXPECT_GT(bright, 0);

    // The hidden clock still counts the level's time (the stars depend on it).
    const float before = Core::GameController::Instance()->Timer();
    ASSERT_TRUE(Run("wait 2\n")) << Errors();
    EXPECT_GE(Core::GameController::Instance()->Timer(), before + 1.5f);
    EXPECT_FALSE(huds.front()->GetParts().clock->ActiveInHierarchy());
}

}  // namespace
