// SPDX-License-Identifier: MIT
#include <stdexcept>
#include <vector>

#include "TwinstackVersion.hpp"
#include "WidgetFixture.hpp"
#include "common/Constants.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Layout.hpp"
#include "progress/Enumerations.hpp"
#include "progress/Settings.hpp"
#include "services/AudioManager.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/PhysicalDragThreshold.hpp"
#include "ui/UIBackgroundView.hpp"
#include "ui/UIDifficultyView.hpp"
#include "ui/UIPageView.hpp"
#include "ui/UIPaginator.hpp"
#include "ui/UISelectionItem.hpp"
#include "ui/UISfx.hpp"
#include "ui/UIStarsView.hpp"
#include "ui/UIVersionBuildLabel.hpp"

namespace WidgetTest {
namespace {

using namespace Tessaro::UI;
using Tessaro::BackgroundStyle;
using Tessaro::Difficulty;

TEST_F(WidgetTest, StarsLightTheFirstAmountAndIgnoreTooLargeAmounts) {
    auto* view = MakeObject("Stars").AddComponent<UIStarsView>();
    std::vector<Platform::UI::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The stars all have the same name, so only their order in the list decides which are lit
        // first.
        toggles.push_back(MakeObject("Star").AddComponent<Platform::UI::Toggle>());
    }
    view->SetToggles(toggles);
    struct Case {
        int32_t amount;
        std::vector<bool> lit;
    };
    // The order of the cases matters: 4 follows 2, so an ignored amount leaves two stars lit,
    // while clamping it to 3 would light them all. The later cases show that stars also go out
    // again.
    const Case cases[] = {
        {2, {true, true, false}},
        {4, {true, true, false}},  // more than three stars: nothing
                                   // changes
        {3, {true, true, true}},
        {0, {false, false, false}},
        {1, {true, false, false}},
    };
    for (const Case& c : cases) {
        view->SetAmount(c.amount);
        std::vector<bool> lit;
        for (auto* toggle : toggles) {
            lit.push_back(toggle->IsOn());
        }
        EXPECT_EQ(lit, c.lit) << "amount " << c.amount;
    }
}

TEST_F(WidgetTest, ThePaginatorHoldsExactlyTheDotsShown) {
    RectTransform& rect = MakeRect(Root(), {0, 0}, {10, 10}, "Paginator");
    // The layout's spacing counts towards the expected width, but only between dots that are
    // shown.
    auto* layout = rect.GetGameObject().AddComponent<Platform::UI::HorizontalLayout>();
    layout->SetSpacing(10);
    auto* paginator = rect.GetGameObject().AddComponent<UIPaginator>();
    std::vector<Platform::GameObject*> dots;
    for (int i = 0; i < 5; ++i) {
        dots.push_back(&MakeRect(rect, {0, 0}, {40, 30}, "Dot").GetGameObject());
    }
    paginator->SetDots(dots);
    // The template supplies the size of one dot, 40 x 30. That is why the height stays 30 even
    // when no dot is shown.
    paginator->SetDotTemplate(Platform::UI::AsRect(dots[0]->GetTransform()));
    struct Case {
        int32_t count;
        float width;
    };
    // The width is count × 40 + (count - 1) × 10, so three dots take 120 + 20 = 140. No dots give
    // 0, not the -10 of the formula. Going from 1 to 5 makes sure that hidden dots come back.
    for (const Case& c : {Case{3, 140}, Case{1, 40}, Case{5, 240}, Case{0, 0}}) {
        paginator->Init(c.count);
        ExpectNear(paginator->RectTransform().RectSize(), {c.width, 30}, std::to_string(c.count));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(dots[static_cast<size_t>(i)]->ActiveSelf(), i < c.count)
                << "dot " << i << " of " << c.count;
        }
    }
}

TEST_F(WidgetTest, APageFollowsTheOrientationAndHandsOutItsLevelItems) {
    RectTransform& rect = MakeRect(Root(), {0, 0}, {600, 600}, "Page");
    auto* grid = rect.GetGameObject().AddComponent<Platform::UI::GridLayout>();
    // With a fixed column count, the constraint count is the number of columns: two in portrait
    // and three in landscape, in the order SetConstraints takes them.
    grid->SetConstraint(Platform::UI::GridLayout::Constraint::FixedColumnCount);
    auto* page = rect.GetGameObject().AddComponent<UIPageView>();
    page->SetConstraints(2, 3);
    std::vector<Platform::GameObject*> items;
    for (int i = 0; i < Tessaro::Constants::UI::LevelsPerPage; ++i) {
        RectTransform& item = MakeRect(rect, {0, 0}, {100, 100}, "Level");
        // Each item carries its own position as its index, which lets the lookup of item 5 below
        // be checked by value.
        item.GetGameObject().AddComponent<UISelectionItem>()->SetIndex(i);
        items.push_back(&item.GetGameObject());
    }
    page->SetLevelViews(items);
    EXPECT_EQ(page->GridLayout(), grid);

    _manager->ChangeOrientation(Orientation::Portrait);
    // The page has to be told to follow: it is called after the manager has changed, as with the
    // other widgets.
    page->ChangeOrientation();
    EXPECT_EQ(grid->ConstraintCount(), 2);
    _manager->ChangeOrientation(Orientation::Landscape);
    page->ChangeOrientation();
    EXPECT_EQ(grid->ConstraintCount(), 3);

    EXPECT_EQ(page->GetLevelView(4), items[4]);
    // The template form returns the component on the item's object instead of the object itself.
    EXPECT_EQ(page->GetLevelView<UISelectionItem>(5)->Index(), 5);
    // The page has six items, so 6 is the first index past the end. Both this and a negative index
    // throw and do not return null.
    EXPECT_THROW(page->GetLevelView(6), std::out_of_range);
    EXPECT_THROW(page->GetLevelView(-1), std::out_of_range);
}

TEST_F(WidgetTest, ASelectionItemShowsItsCheckMarkOnlyWhileOn) {
    auto* item = MakeObject("Item").AddComponent<UISelectionItem>();
    Platform::GameObject& check = MakeObject("Check");
    item->SetCheckmark(&check);
    // Off is set first, so that SetOn(true) really has to switch the check mark's object on.
    item->SetOn(false);
    EXPECT_FALSE(check.ActiveSelf());
    item->SetOn(true);
    EXPECT_TRUE(check.ActiveSelf());
    item->SetIndex(7);
    EXPECT_EQ(item->Index(), 7);
}

TEST_F(WidgetTest, TheBackgroundFollowsTheSettingWhileItExists) {
    std::vector<std::shared_ptr<Platform::Render::Sprite>> sprites;
    for (int i = 0; i < 9; ++i) {
        // A sprite's place in the list is the number of its style. Pink is looked up as 2 and
        // Yellow as 8 below.
        sprites.push_back(MakeSprite(Tessaro::ToString(static_cast<BackgroundStyle>(i))));
    }
    Tessaro::Settings::SetBackgroundStyle(BackgroundStyle::Pink);
    // The count is taken before the view exists, so other subscribers do not disturb the
    // comparisons.
    const size_t handlers = Tessaro::Settings::OnBackgroundStyleChanged.Count();
    RectTransform& rect = MakeRect(Root(), {0, 0}, {100, 100}, "Background");
    auto* image = rect.GetGameObject().AddComponent<Platform::UI::Image>();
    auto* view = rect.GetGameObject().AddComponent<UIBackgroundView>();
    // The view can show a style only once it has sprites, so the current setting is applied here
    // without waiting for a change or a frame.
    view->SetSprites(sprites);
    EXPECT_EQ(image->GetSprite(), sprites[2]) << "the current setting at once";
    Tessaro::Settings::SetBackgroundStyle(BackgroundStyle::Yellow);
    EXPECT_EQ(image->GetSprite(), sprites[8]);

    // Exactly one subscription per view, even after the sprites were set and the style changed.
    EXPECT_EQ(Tessaro::Settings::OnBackgroundStyleChanged.Count(), handlers + 1);

    Platform::Destroy(&rect.GetGameObject());
    // The destruction is carried out during the step. Only then is the view's handler expected to
    // be gone.
    Step();
    EXPECT_EQ(Tessaro::Settings::OnBackgroundStyleChanged.Count(), handlers);
    // A handler left behind would be called here on a view that no longer exists.
    Tessaro::Settings::SetBackgroundStyle(BackgroundStyle::Red);  // reaches no destroyed view
}

TEST_F(WidgetTest, TheBackgroundAppliesTheSettingWhenItWakesConfigured) {
    std::vector<std::shared_ptr<Platform::Render::Sprite>> sprites;
    for (int i = 0; i < 9; ++i) {
        sprites.push_back(MakeSprite("Style"));
    }
    Tessaro::Settings::SetBackgroundStyle(BackgroundStyle::Blue);
    Platform::UI::Image* image = nullptr;
    // The lambda refers to this test's local variables, so the scene must not be loaded after the
    // test has ended.
    Platform::SceneManager::Register("Backdrop", [&] {
        Platform::GameObject* object = Platform::GameObject::Create("Background");
        image = object->AddComponent<Platform::UI::Image>();
        // The sprites are set while the scene is being built, so the view already has them when it
        // wakes. The test above adds its view to a running scene instead.
        object->AddComponent<UIBackgroundView>()->SetSprites(sprites);
    });
    Platform::SceneManager::LoadScene("Backdrop");
    Step(2);
    // The pointer stays null if the scene was never built, and the next line would then read
    // through it.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), sprites[3]);
}

// One background in memory at a time: each style's picture is decoded only when shown, at the
// screen's size, from the reduced copy on a low-end device; a missing one is named and the
// scene keeps its plain colour.
TEST_F(WidgetTest, BackgroundPicturesCostNothingUntilShownAndOneIsShownAtATime) {
    std::vector<std::shared_ptr<Platform::Render::Sprite>> sprites;
    for (int i = 0; i < 9; ++i) {
        sprites.push_back(LoadBackground(static_cast<BackgroundStyle>(i), 540, 960));
        ASSERT_NE(sprites.back(), nullptr);
        EXPECT_EQ(sprites.back()->texture->Width(), 960) << "covers 540 x 960, no more";
        // The size in units must not depend on how many pixels were decoded. The 960 pixels cover
        // 16 units here, which is 60 pixels per unit.
        EXPECT_NEAR(sprites.back()->WorldSize().x, 16.0f, 1e-3f) << "the whole picture's size";
    }
    Tessaro::Settings::SetBackgroundStyle(BackgroundStyle::Green);
    RectTransform& rect = MakeRect(Root(), {0, 0}, {100, 100}, "Background");
    rect.GetGameObject().AddComponent<Platform::UI::Image>();
    rect.GetGameObject().AddComponent<UIBackgroundView>()->SetSprites(sprites);
    Step();
    // Lists the styles whose textures hold uploaded bytes. Comparing the whole list catches a
    // second picture left in memory as well as a missing one.
    const auto uploaded = [&] {
        std::vector<int> shown;
        for (int i = 0; i < 9; ++i) {
            if (sprites[static_cast<size_t>(i)]->texture->UploadedBytes() > 0) {
                shown.push_back(i);
            }
        }
        return shown;
    };
    EXPECT_EQ(uploaded(), std::vector<int>{1});
    Tessaro::Settings::SetBackgroundStyle(BackgroundStyle::Violet);
    // The step is needed for the new picture to be uploaded and the earlier one to be released.
    Step();
    EXPECT_EQ(uploaded(), std::vector<int>{7}) << "the green one let go";

    std::string error;
    ASSERT_TRUE(Platform::Device::SelectProfile("lowend", error)) << error;
    const auto reduced = LoadBackground(BackgroundStyle::Red, 720, 1280);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->texture->Name(), "Backgrounds/Red_SD");
    // The request for 720 x 1280 is larger than the reduced picture, which is used at its own 800
    // pixels and not enlarged.
    EXPECT_EQ(reduced->texture->Width(), 800) << "the whole reduced picture";
    EXPECT_NEAR(reduced->WorldSize().x, 8.0f, 1e-3f);
    // The profile applies to the whole process, so it is set back before the rest of the test.
    ASSERT_TRUE(Platform::Device::SelectProfile("desktop", error)) << error;

    // The capture has to exist before the failing load, or the message would be missed.
    Platform::Log::Capture log;
    // Both the content root and the extra roots are taken away, so the picture cannot be found in
    // either.
    Platform::Resources::SetContentRoot("/nonexistent");
    Platform::Resources::SetExtraRoots({});
    EXPECT_EQ(LoadBackground(BackgroundStyle::Gray, 540, 960), nullptr);
    // The roots are restored before the log is checked. The check on the load is an EXPECT, so
    // this part runs even if it fails.
    Platform::Resources::SetContentRoot("");
    Platform::Resources::SetExtraRoots({TS_GENERATED_CONTENT_DIR});
    EXPECT_TRUE(log.Contains("Backgrounds/Gray"));
    EXPECT_TRUE(log.Contains("plain colour"));
}

TEST_F(WidgetTest, ASoundEffectPlaysOnEveryTapOfTheButton) {
    // Silent mode needs no sound output, while the played effects are still recorded and can be
    // read through Played().
    Platform::Audio::Init({.forceSilent = true});
    // Drops what was recorded earlier, since the list of effects is compared as a whole.
    Platform::Audio::ClearPlayed();
    Tessaro::RegisterAudioManagerTemplate();
    RectTransform& rect = MakeRect(Root(), {0, 0}, {200, 200}, "Button");
    rect.GetGameObject().AddComponent<Platform::UI::Image>();
    rect.GetGameObject().AddComponent<Platform::UI::Button>();
    // This button keeps the default effect name, which is "Button". The other one sets its own.
    rect.GetGameObject().AddComponent<UISfx>();
    RectTransform& other = MakeRect(Root(), {300, 0}, {200, 200}, "Other");
    other.GetGameObject().AddComponent<Platform::UI::Image>();
    auto* sfx = other.GetGameObject().AddComponent<UISfx>();
    sfx->SetSfxName("Match");
    other.GetGameObject().AddComponent<Platform::UI::Button>();  // found when the sfx starts
    // The second button was added after its effect component, so the two can be joined only when
    // the component starts, in this step.
    Step();

    // The first button covers x from 440 to 640 around the screen's centre at 540. The second is
    // 300 further right and covers 740 to 940, so each tap hits exactly one.
    _screen->Tap({540, 960});
    _screen->Tap({840, 960});
    _screen->Tap({540, 960});
    std::vector<std::string> effects;
    for (const auto& record : Platform::Audio::Played()) {
        // Other kinds of sound are left out, because only effects belong to the taps.
        if (record.kind == Platform::Audio::PlayKind::Effect) {
            effects.push_back(record.name);
        }
    }
    EXPECT_EQ(effects, (std::vector<std::string>{"Button", "Match", "Button"}));
    // The screen and the runner are released while audio is still initialised, and the shutdown
    // comes last.
    _screen.reset();
    _runner.reset();
    Platform::Audio::Shutdown();
}

TEST_F(WidgetTest, DifficultyBadgesShowTheIconAndTheLocalizedName) {
    RectTransform& rect = MakeRect(Root(), {0, 0}, {200, 50}, "Difficulty");
    auto* icon = MakeRect(rect, {0, 0}, {40, 40}, "Icon")
                     .GetGameObject()
                     .AddComponent<Platform::UI::Image>();
    RectTransform& text = MakeRect(rect, {0, 0}, {150, 50}, "Name");
    auto* label = text.GetGameObject().AddComponent<Platform::UI::Label>();
    auto* localized = text.GetGameObject().AddComponent<LocalizedLabel>();
    auto* view = rect.GetGameObject().AddComponent<UIDifficultyView>();
    std::vector<std::shared_ptr<Platform::Render::Sprite>> icons;
    // The icons are in the order of the difficulty's numbers, as the lookup by the cast value
    // below requires.
    for (const char* name : {"Easy", "Medium", "Hard", "Master"}) {
        icons.push_back(MakeSprite(name));
    }
    view->SetIcon(icon);
    view->SetLabel(localized);
    view->SetIcons(icons);
    // The language is fixed because the expected names are the English ones.
    Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
    struct Case {
        Difficulty difficulty;
        const char* term;
        const char* text;
    };
    // The term is "DIFFICULTY_" followed by the difficulty's number. The cases jump around so that
    // each one has to change the icon and the text.
    const Case cases[] = {
        {Difficulty::Hard, "DIFFICULTY_2", "Hard"},
        {Difficulty::Easy, "DIFFICULTY_0", "Easy"},
        {Difficulty::Master, "DIFFICULTY_3", "Master"},
    };
    for (const Case& c : cases) {
        view->SetValue(c.difficulty);
        EXPECT_EQ(localized->Term(), c.term);
        EXPECT_EQ(label->GetText(), c.text);
        EXPECT_EQ(icon->GetSprite(), icons[static_cast<size_t>(c.difficulty)]);
    }
    // There are four icons, 0 to 3, so 4 is the first value out of range. It has to be refused
    // before anything is changed, which is why the label still shows the last case's name.
    EXPECT_THROW(view->SetValue(static_cast<Difficulty>(4)), std::out_of_range);
    EXPECT_EQ(label->GetText(), "Master") << "nothing changed";
}

TEST_F(WidgetTest, TheVersionLabelShowsVersionAndBuild) {
    Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
    RectTransform& rect = MakeRect(Root(), {0, 0}, {400, 50}, "Version");
    auto* label = rect.GetGameObject().AddComponent<Platform::UI::Label>();
    // The localized label is already there when the version component is added, so the full text
    // is expected without a step.
    rect.GetGameObject().AddComponent<LocalizedLabel>()->SetTerm("VERSION_LABEL");
    rect.GetGameObject().AddComponent<UIVersionBuildLabel>();
    const std::string shown = std::string("Version ") + Tessaro::Release::Version + " (" +
                              std::to_string(Tessaro::Release::Build) + ")";
    EXPECT_EQ(label->GetText(), shown);

    // Added before its label, it fills the parameters when it starts.
    RectTransform& late = MakeRect(Root(), {0, 100}, {400, 50}, "LateVersion");
    auto* lateLabel = late.GetGameObject().AddComponent<Platform::UI::Label>();
    late.GetGameObject().AddComponent<UIVersionBuildLabel>();
    late.GetGameObject().AddComponent<LocalizedLabel>()->SetTerm("VERSION_LABEL");
    // Until the version component starts, its parameters are not filled in and the placeholders
    // remain visible in the text.
    EXPECT_EQ(lateLabel->GetText(), "Version {[VERSION]} ({[BUILD]})");
    Step();
    EXPECT_EQ(lateLabel->GetText(), shown);
}

TEST_F(WidgetTest, ALocalizedLabelFollowsTheLanguageAndKeepsItsTextWithoutATerm) {
    Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
    RectTransform& rect = MakeRect(Root(), {0, 0}, {400, 50}, "Text");
    auto* label = rect.GetGameObject().AddComponent<Platform::UI::Label>();
    // The text is set before the localized label is added. Without a term, that component must not
    // replace it.
    label->SetText("from the template");
    auto* localized = rect.GetGameObject().AddComponent<LocalizedLabel>();
    EXPECT_EQ(label->GetText(), "from the template");
    localized->SetTerm("DIFFICULTY_1");
    EXPECT_EQ(label->GetText(), "Medium");
    // Asserted because the two checks below say nothing about following the language if the switch
    // itself failed.
    ASSERT_TRUE(Platform::Localization::LocalizationManager::SetCurrentLanguage("de"));
    // Only the difference from English is checked here, so a reworded translation does not break
    // the test.
    EXPECT_NE(label->GetText(), "Medium");
    // The label was not touched after the switch, so it must have been updated by the language
    // change itself.
    EXPECT_EQ(label->GetText(), localized->Text());
}

class DragThresholdTest : public WidgetTest {
protected:
    // The host's DPI and the drag threshold are static, so without this they would carry over into
    // the tests that run next.
    void TearDown() override {
        Platform::Device::SetHostDpi(0.0f);
        Platform::UI::EventSystem::SetDragThresholdPixels(-1.0f);
        WidgetTest::TearDown();
    }
};

TEST_F(DragThresholdTest, ThePhysicalLengthBecomesWholePixels) {
    // Pixels are centimetres / 2.54 × dpi, with the fraction cut off: 0.5 cm at 160 dpi is 31.5
    // and gives 31, and 1 cm at 254 dpi is exactly 100. Zero and negative lengths both give 0.
    struct Case {
        float centimetres;
        float dpi;
        int pixels;
    };
    const Case cases[] = {
        {0.5f, 440.0f, 86},  // 86.6 truncated
        {0.5f, 160.0f, 31}, {1.0f, 254.0f, 100}, {0.0f, 440.0f, 0}, {-1.0f, 440.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhysicalDragThreshold::ThresholdPixels(c.centimetres, c.dpi), c.pixels)
            << c.centimetres << " cm at " << c.dpi << " dpi";
    }
}

TEST_F(DragThresholdTest, StartingSetsTheEventSystemsThresholdFromTheDisplay) {
    // The DPI has to be set before the component starts, because the threshold is worked out from
    // it at that moment.
    Platform::Device::SetHostDpi(440.0f);
    auto* threshold = MakeObject("EventSystem").AddComponent<PhysicalDragThreshold>();
    Step();
    // 86 pixels at 440 dpi match a length of 0.5 cm, which the component has before any other is
    // set.
    EXPECT_FLOAT_EQ(Platform::UI::EventSystem::DragThresholdPixels(), 86.0f);

    threshold->SetDragThresholdCM(1.0f);
    // Applies the new length: 1 / 2.54 × 440 = 173.2, cut to 173.
    threshold->SetDragThreshold();
    EXPECT_FLOAT_EQ(Platform::UI::EventSystem::DragThresholdPixels(), 173.0f);
    // A length of no pixels would make every touch a drag: the threshold stays.
    threshold->SetDragThresholdCM(0.0f);
    threshold->SetDragThreshold();
    // The length of 0 gives 0 pixels, which is not passed on, so the value from the 1 cm setting
    // remains.
    EXPECT_FLOAT_EQ(Platform::UI::EventSystem::DragThresholdPixels(), 173.0f);
}

}  // namespace
}  // namespace WidgetTest
