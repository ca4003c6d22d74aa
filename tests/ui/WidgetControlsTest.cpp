// SPDX-License-Identifier: MIT
#include <limits>
#include <vector>

#include "WidgetFixture.hpp"
#include "common/Constants.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "ui/UIButton.hpp"
#include "ui/UISegment.hpp"
#include "ui/UISlider.hpp"
#include "ui/UISwitch.hpp"

namespace WidgetTest {
namespace {

using Platform::Render::Color;
using Tessaro::UI::UIButton;
using Tessaro::UI::UISegment;
using Tessaro::UI::UISlider;
using Tessaro::UI::UISwitch;

// A switch 200 wide at the canvas centre whose knob slides between x = -50 (off) and +50 (on).
class SwitchTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform& rect = MakeRect(Root(), {0, 0}, {200, 100}, "Switch");
        _background = rect.GetGameObject().AddComponent<Platform::UI::Image>();
        rect.GetGameObject().AddComponent<Platform::UI::Button>();
        _switch = rect.GetGameObject().AddComponent<UISwitch>();
        // The knob starts at the off position and the off sprite set below matches it, so a test
        // begins with visuals that show off.
        _knob = &MakeRect(rect, {-50, 0}, {80, 80}, "Knob");
        _switch->SetBackground(_background);
        _switch->SetOnSprite(_on);
        _switch->SetOffSprite(_off);
        _switch->SetHandle(_knob);
        _switch->SetOnPosition({50, 0});
        _switch->SetOffPosition({-50, 0});
        _background->SetSprite(_off);
        // Announcements are kept in order, repeats included, so tests check how often the switch
        // spoke as well as what it said. Capturing this is sound because the fixture object is
        // destroyed only after TearDown has dropped the runner.
        _switch->OnValueChanged() += [this](bool value) {
            _events.push_back(value);
        };
    }

    // Member initialisers run before SetUp, which already needs both sprites. Tests compare the
    // shared pointers, so a check asks for this very sprite, not one that looks alike.
    std::shared_ptr<Platform::Render::Sprite> _on = MakeSprite("On");
    std::shared_ptr<Platform::Render::Sprite> _off = MakeSprite("Off");
    Platform::UI::Image* _background = nullptr;
    RectTransform* _knob = nullptr;
    UISwitch* _switch = nullptr;
    std::vector<bool> _events;
};

TEST_F(SwitchTest, SettingTheStateItAlreadyHasStillAnnouncesItAndSnapsTheVisuals) {
    // On by the template's state, but the visuals still show off.
    _switch->SetInitialState(true);
    // A switch that returned early on an unchanged state would leave the event list empty and the
    // knob at -50.
    _switch->SetOn(true, false);
    EXPECT_EQ(_events, std::vector<bool>{true});
    Step();  // one frame is far longer than MinimumDuration
    ExpectNear(_knob->AnchoredPosition(), {50, 0}, "knob at the on position");
    EXPECT_EQ(_background->GetSprite(), _on);
    EXPECT_FALSE(Platform::Tweening::Tweens::IsTweening(&_knob->GetGameObject()));
}

TEST_F(SwitchTest, AnAnimatedChangeSlidesTheKnobAndSwapsTheSpriteFourFifthsOfTheWay) {
    _switch->SetOn(true, true);
    EXPECT_EQ(_events, std::vector<bool>{true});
    // Nine frames, 0.15 s: the knob is under way, but the sprite swap is due only at 0.25 / 1.25 =
    // 0.2 s.
    StepSeconds(0.15f);
    EXPECT_GT(_knob->AnchoredPosition().x, -50.0f);
    EXPECT_LT(_knob->AnchoredPosition().x, 50.0f);
    EXPECT_EQ(_background->GetSprite(), _off) << "not yet at 0.2 s";
    StepSeconds(0.067f);  // 0.217 s: past 0.25 / 1.25, before the end
    EXPECT_EQ(_background->GetSprite(), _on);
    EXPECT_LT(_knob->AnchoredPosition().x, 50.0f);
    // Three more frames make 16, about 0.267 s, just past the end of the 0.25 s slide.
    StepSeconds(0.05f);
    ExpectNear(_knob->AnchoredPosition(), {50, 0}, "arrived");
}

TEST_F(SwitchTest, ATapFlipsTheStateAnimated) {
    // Puts the switch in a known off state, lets a frame pass and drops the announcement this
    // raised, so the list below holds only what the taps cause.
    _switch->SetOn(false, false);
    Step();
    _events.clear();
    _screen->Tap({540, 960});
    EXPECT_EQ(_events, std::vector<bool>{true});
    EXPECT_TRUE(_switch->IsOn());
    // 18 frames outlast the 0.25 s slide, so the second tap meets a knob at rest rather than one
    // in mid-slide.
    StepSeconds(0.3f);
    ExpectNear(_knob->AnchoredPosition(), {50, 0}, "on after the tap");
    _screen->Tap({540, 960});
    StepSeconds(0.3f);
    EXPECT_EQ(_events, (std::vector<bool>{true, false}));
    ExpectNear(_knob->AnchoredPosition(), {-50, 0}, "off after the second tap");
    EXPECT_EQ(_background->GetSprite(), _off);
}

// A slider 400 wide at the canvas centre (x 340 to 740 on the screen), its knob anchored at
// the track's left middle.
class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform& track = MakeRect(Root(), {0, 0}, {400, 60}, "Slider");
        track.GetGameObject().AddComponent<Platform::UI::Image>();
        RectTransform& fill = MakeRect(track, {0, 0}, {400, 60}, "Fill");
        // Replaces the point anchors from MakeRect with stretched ones. With a size delta of zero
        // the fill then takes the track's size, also when a test widens the track.
        fill.SetAnchors({0, 0}, {1, 1});
        fill.SetSizeDelta({0, 0});
        _fill = fill.GetGameObject().AddComponent<Platform::UI::Image>();
        _fill->SetType(Platform::UI::Image::Type::Filled);
        // The fill covers the whole track, so it is kept out of raycasts to leave presses to the
        // track's own image.
        _fill->SetRaycastTarget(false);
        // Anchored at the left middle, the knob's x is its distance from the left end: value times
        // track width, so 0.25 gives 0.25 * 400 = 100.
        _knob = &MakeRect(track, {0, 0}, {60, 60}, "Knob", {0.0f, 0.5f});
        _slider = track.GetGameObject().AddComponent<UISlider>();
        _slider->SetParts(_fill, _knob);
        _slider->SetValue(1.0f);
        // Two lists keep the two announcements apart: values passed through while the finger is
        // down, and the final value on letting go.
        _slider->OnValueChanging() += [this](float value) {
            _changing.push_back(value);
        };
        _slider->OnValueChanged() += [this](float value) {
            _changed.push_back(value);
        };
        Step();
    }

    UISlider* _slider = nullptr;
    Platform::UI::Image* _fill = nullptr;
    RectTransform* _knob = nullptr;
    std::vector<float> _changing;
    std::vector<float> _changed;
};

TEST_F(SliderTest, ATapPutsTheKnobThereAndLettingGoAnnouncesTheValue) {
    // x 440 lies 100 pixels into a track that starts at 340, and 100 / 400 = 0.25. The release on
    // the same spot must add a final value but no second changing one.
    _screen->Tap({440, 960});
    ASSERT_EQ(_changing.size(), 1u);
    EXPECT_NEAR(_changing[0], 0.25f, 1e-3f);
    ASSERT_EQ(_changed.size(), 1u);
    EXPECT_NEAR(_changed[0], 0.25f, 1e-3f);
    EXPECT_NEAR(_slider->Value(), 0.25f, 1e-3f);
    EXPECT_NEAR(_fill->FillAmount(), 0.25f, 1e-3f);
    ExpectNear(_knob->AnchoredPosition(), {100, 0}, "a quarter along the track", 0.5f);
}

TEST_F(SliderTest, ADragFollowsTheFingerWithinTheEndsAndStoresOnlyAtTheEnd) {
    // From the middle to past the left end.
    _screen->Drag({540, 960}, {200, 960}, 6);
    ASSERT_GE(_changing.size(), 3u);
    // The comparison is strict, so it also fails if the slider announces 0 again while the finger
    // moves on beyond the left end.
    for (size_t i = 1; i < _changing.size(); ++i) {
        EXPECT_LT(_changing[i], _changing[i - 1]) << "each step further left";
    }
    // The finger stops at x 200, which unclamped would be (200 - 340) / 400 = -0.35. Clamping has
    // to give exactly 0, hence no tolerance.
    EXPECT_EQ(_changing.back(), 0.0f);
    EXPECT_EQ(_changed, std::vector<float>{0.0f});
    ExpectNear(_knob->AnchoredPosition(), {0, 0}, "at the left end");

    // Past the right end.
    _changed.clear();
    // Starts on the track at 0.15 and ends 160 pixels beyond its right end at 740, so the value is
    // held at 1.
    _screen->Drag({400, 960}, {900, 960}, 4);
    EXPECT_EQ(_changed, std::vector<float>{1.0f});
    EXPECT_EQ(_fill->FillAmount(), 1.0f);
}

TEST_F(SliderTest, SettingTheValueShowsItWithoutAnnouncingAndAnInactiveSliderTakesNoPress) {
    _slider->SetValue(0.5f);
    ExpectNear(_knob->AnchoredPosition(), {200, 0}, "half way");
    // Values out of range go to the nearest end, while NaN becomes 0. Comparisons with NaN are
    // false, so a clamp built from them alone could let it through.
    _slider->SetValue(7.0f);
    EXPECT_EQ(_slider->Value(), 1.0f);
    _slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(_slider->Value(), 0.0f);
    EXPECT_TRUE(_changing.empty());
    EXPECT_TRUE(_changed.empty());

    _slider->SetInteractable(false);
    // On an active slider this tap would mean (640 - 340) / 400 = 0.75. The value stays at the 0
    // left by the NaN.
    _screen->Tap({640, 960});
    EXPECT_EQ(_slider->Value(), 0.0f);
    EXPECT_TRUE(_changed.empty());

    // A wider track (a new layout) keeps the knob at its share of the way.
    _slider->SetValue(0.5f);
    Platform::UI::AsRect(_slider->GetTransform())->SetSizeDelta({600, 60});
    // No new SetValue call follows the resize: the slider itself has to move the knob to 0.5 * 600
    // = 300 by the end of this frame.
    Step();
    ExpectNear(_knob->AnchoredPosition(), {300, 0}, "half way along the wider track");
}

TEST_F(SwitchTest, ASecondChangeDuringASlideEndsInTheSecondState) {
    _switch->SetOn(true, true);
    StepSeconds(0.1f);
    _switch->SetOn(false, true);
    // 24 frames outlast both slides, so if the first one were still alive, its end would show here
    // as a knob or sprite in the on state.
    StepSeconds(0.4f);
    ExpectNear(_knob->AnchoredPosition(), {-50, 0}, "off");
    EXPECT_EQ(_background->GetSprite(), _off);
}

// Three buttons of widths 100, 150 and 200 at x = -300, 0 and 300, with a selector 90 high.
class SegmentTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform& row = MakeRect(Root(), {0, 0}, {1000, 100}, "Segment");
        _segment = row.GetGameObject().AddComponent<UISegment>();
        // Placed under button 0, but 50 wide. At 1.2 times the button width the selector would be
        // 120, 180 or 240, so a width check passes only after a real resize.
        _selector = &MakeRect(row, {-300, 0}, {50, 90}, "Selector");
        const float widths[] = {100, 150, 200};
        const float xs[] = {-300, 0, 300};
        std::vector<UIButton*> elements;
        for (int i = 0; i < 3; ++i) {
            RectTransform& rect = MakeRect(row, {xs[i], 0}, {widths[i], 100}, "Element");
            rect.GetGameObject().AddComponent<Platform::UI::Image>();
            rect.GetGameObject().AddComponent<Platform::UI::Button>();
            RectTransform& text = MakeRect(rect, {0, 0}, {widths[i], 100}, "Text");
            auto* label = text.GetGameObject().AddComponent<Platform::UI::Label>();
            // The text covers its whole button, so it must not catch the taps meant for the
            // button.
            label->SetRaycastTarget(false);
            label->SetColor(Normal);
            // The text child already exists at this point. Nothing here hands it to the button,
            // though LabelColor reads it through Label().
            elements.push_back(rect.GetGameObject().AddComponent<UIButton>());
        }
        _segment->SetNormalColor(Normal);
        _segment->SetSelectedColor(Selected);
        _segment->SetElements(elements);
        _segment->SetSelector(_selector);
        _segment->OnValueChanged() += [this](int32_t index) {
            _events.push_back(index);
        };
    }

    Color LabelColor(int index) const {
        return _segment->Elements()[static_cast<size_t>(index)]->Label()->GetColor();
    }

    static constexpr Color Normal{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr Color Selected{1.0f, 0.0f, 0.0f, 1.0f};
    UISegment* _segment = nullptr;
    RectTransform* _selector = nullptr;
    std::vector<int32_t> _events;
};

TEST_F(SegmentTest, StartsWithoutASelectionAndIgnoresIndexesOutsideTheButtons) {
    EXPECT_EQ(_segment->SelectedIndex(), -1);
    // -1 stands for no selection, 3 is one past the last button. Asking for animation gives the
    // tween count below its meaning: a refused index must not start a slide.
    for (int32_t index : {-1, 3, 100}) {
        _segment->SetSelectedIndex(index, true);
    }
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(_segment->SelectedIndex(), -1);
    EXPECT_EQ(Platform::Tweening::Tweens::TotalPlaying(), 0);
}

TEST_F(SegmentTest, SelectingAButtonAnnouncesItAtOnceAndColoursItOnlyAfterTheSlide) {
    _segment->SetSelectedIndex(0, false);
    Step();
    EXPECT_EQ(LabelColor(0), Selected);

    _segment->SetSelectedIndex(2, true);
    EXPECT_EQ(_events, (std::vector<int32_t>{0, 2})) << "raised before the slide ran a frame";
    EXPECT_EQ(LabelColor(0), Normal) << "the previous button loses its colour at once";
    StepSeconds(0.15f);
    EXPECT_GT(_selector->AnchoredPosition().x, -300.0f);
    EXPECT_LT(_selector->AnchoredPosition().x, 300.0f);
    EXPECT_EQ(LabelColor(2), Normal) << "still sliding";
    // Seven more frames make 16, about 0.267 s, by which time the slide must be over and the
    // colour applied.
    StepSeconds(0.12f);
    ExpectNear(_selector->AnchoredPosition(), {300, 0}, "under button 2");
    EXPECT_NEAR(_selector->RectSize().x, 240.0f, 1e-3f) << "1.2 times button 2's width";
    EXPECT_NEAR(_selector->RectSize().y, 90.0f, 1e-3f) << "height unchanged";
    EXPECT_EQ(LabelColor(2), Selected);
    EXPECT_EQ(LabelColor(1), Normal);
}

TEST_F(SegmentTest, TappingTheSelectedButtonDoesNothing) {
    _segment->SetSelectedIndex(1, false);
    Step(2);
    _events.clear();
    _screen->Tap({540, 960});  // button 1 sits at the centre
    EXPECT_TRUE(_events.empty());
    // The count covers all tweens, so even a slide from the button to itself would be noticed.
    EXPECT_EQ(Platform::Tweening::Tweens::TotalPlaying(), 0);
    EXPECT_EQ(LabelColor(1), Selected);

    _screen->Tap({540 + 300, 960});  // a tap on button 2 selects it
    EXPECT_EQ(_events, std::vector<int32_t>{2});
    // Read without another frame: the index changes with the tap and does not wait for the slide.
    EXPECT_EQ(_segment->SelectedIndex(), 2);
}

TEST_F(SegmentTest, ChoosingAgainDuringASlideLeavesOnlyTheLastChoiceColoured) {
    _segment->SetSelectedIndex(0, false);
    Step();
    _segment->SetSelectedIndex(1, true);
    StepSeconds(0.1f);
    // Comes six frames into the slide to button 1. That slide's end must not colour button 1
    // later, which the 30 frames below leave ample time to reveal.
    _segment->SetSelectedIndex(2, true);
    StepSeconds(0.5f);
    EXPECT_EQ(LabelColor(0), Normal);
    EXPECT_EQ(LabelColor(1), Normal);
    EXPECT_EQ(LabelColor(2), Selected);
    ExpectNear(_selector->AnchoredPosition(), {300, 0}, "under button 2");
}

TEST_F(WidgetTest, ASegmentBuiltWithItsSceneSelectsOnTap) {
    // Built by a scene builder, the segment wakes before the buttons below it.
    UISegment* segment = nullptr;
    // The builder captures by reference, so segment is filled in when the scene is built, not when
    // it is registered.
    Platform::SceneManager::Register("Settings", [&] {
        Platform::GameObject* root = Platform::GameObject::Create("Canvas");
        root->UseTransform<RectTransform>();
        root->AddComponent<Platform::UI::Canvas>()->SetConstantScaleFactor(1.0f);
        RectTransform& row = MakeRect(root->GetTransform(), {0, 0}, {600, 100}, "Segment");
        segment = row.GetGameObject().AddComponent<UISegment>();
        std::vector<UIButton*> elements;
        // Two buttons 300 wide at -150 and 150 fill the 600 wide row exactly, meeting at the
        // canvas centre.
        for (float x : {-150.0f, 150.0f}) {
            RectTransform& rect = MakeRect(row, {x, 0}, {300, 100}, "Element");
            rect.GetGameObject().AddComponent<Platform::UI::Image>();
            rect.GetGameObject().AddComponent<Platform::UI::Button>();
            elements.push_back(rect.GetGameObject().AddComponent<UIButton>());
        }
        // Neither a selector nor colours are set, so selecting by tap has to work without them.
        segment->SetElements(elements);
    });
    Platform::SceneManager::LoadScene("Settings");
    Step(2);
    ASSERT_NE(segment, nullptr);
    std::vector<int32_t> events;
    // Attached only after the scene has started, so the list holds just the two taps: x 690 hits
    // button 1, x 390 button 0.
    segment->OnValueChanged() += [&events](int32_t index) {
        events.push_back(index);
    };
    _screen->Tap({540 + 150, 960});
    _screen->Tap({540 - 150, 960});
    EXPECT_EQ(events, (std::vector<int32_t>{1, 0}));
}

}  // namespace
}  // namespace WidgetTest
