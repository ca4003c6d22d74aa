// SPDX-License-Identifier: MIT
#include <limits>

#include "UiFixture.hpp"

namespace UiTest {
namespace {

using RenderTest::BlackPx;
using RenderTest::BluePx;
using RenderTest::GreenPx;
using RenderTest::RedPx;

// Goes to EXPECT_PRED2 as the predicate, so a failure prints both colours. The tolerance of 3
// absorbs blend rounding, such as half of 255 coming out as 127 or 128.
bool Close(const Rgba& actual, const Rgba& expected) {
    return ::RenderTest::Near(actual, expected, 3);
}

// In frame pixels, not canvas units: at scale factor 2 the canvas is 100 units wide but this stays
// 200.
constexpr int FrameSize = 200;

// Canvas y is up; frame rows go down.
Rgba AtCanvas(const Frame& frame, int x, int y) {
    // Row 199 is y 0 and row 0 is y 199; without the -1, y 0 would ask for row 200, one past the
    // end.
    return frame.At(x, FrameSize - 1 - y);
}

TEST_F(UiTest, AnImageFillsItsRectangleInFramePixels) {
    _canvas->SetConstantScaleFactor(2.0f);  // the canvas is 100 x 100 units
    MakeImage(Root(), 10, 20, 30, 15, {1, 0, 0, 1});
    auto frame = StepAndCapture();
    // Units (10..40, 20..35) are pixels (20..80, 40..70).
    EXPECT_PRED2(Close, AtCanvas(*frame, 20, 40), RedPx);
    // The far edges are exclusive: 79 and 69 are the last red column and row, and the probes at 80
    // and 70 below must already be black.
    EXPECT_PRED2(Close, AtCanvas(*frame, 79, 69), RedPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 19, 50), BlackPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 80, 50), BlackPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 50, 39), BlackPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 50, 70), BlackPx);
}

TEST_F(UiTest, HierarchyOrderGroupsAndInactiveObjectsDecideWhatIsDrawn) {
    Image* back = MakeImage(Root(), 0, 0, 100, 100, {1, 0, 0, 1});
    // A child draws over its parent, a later sibling over an earlier one.
    MakeImage(back->GetTransform(), 10, 10, 20, 20, {0, 1, 0, 1});
    Image* later = MakeImage(Root(), 50, 50, 100, 100, {0, 0, 1, 1});
    Image* hidden = MakeImage(Root(), 150, 0, 40, 40, {1, 1, 1, 1});
    hidden->GetGameObject().SetActive(false);
    auto frame = StepAndCapture();
    EXPECT_PRED2(Close, AtCanvas(*frame, 5, 5), RedPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 15, 15), GreenPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 60, 60), BluePx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 160, 10), BlackPx);

    // Groups multiply their opacity down the tree; at 0 nothing under them draws.
    CanvasGroup* outer = later->GetGameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    // Sits at 150..190 on the canvas, beyond its blue parent's end at 150, so only black lies
    // behind it at (160, 160). Green there is 255 * 0.5 * 0.5, about 64.
    Image* inner = MakeImage(later->GetTransform(), 100, 100, 40, 40, {0, 1, 0, 1});
    inner->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    frame = StepAndCapture();
    EXPECT_PRED2(Close, AtCanvas(*frame, 160, 160), (Rgba{0, 64, 0, 255}));
    // The red image is outside the group, so half-opaque blue blends over full red.
    EXPECT_PRED2(Close, AtCanvas(*frame, 60, 60), (Rgba{127, 0, 128, 255}));
    outer->SetAlpha(0);
    frame = StepAndCapture();
    EXPECT_PRED2(Close, AtCanvas(*frame, 60, 60), RedPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 160, 160), BlackPx);
}

TEST_F(UiTest, SpriteImagesTintFillAndTakeTheirNativeSize) {
    auto sprite = SolidSprite(40, 20, {255, 255, 255, 255}, 50.0f);
    RectTransform* rect = MakeBox(Root(), 10, 10, 1, 1);
    Image* image = rect->GetGameObject().AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor({0, 1, 0, 1});
    // Needs the sprite set first, and replaces the 1 x 1 size: 40 / 50 * 100 is 80 wide, 20 / 50 *
    // 100 is 40 high.
    image->SetNativeSize();
    // 50 sprite pixels per unit: twice the canvas size of a 100-per-unit sprite.
    EXPECT_FLOAT_EQ(rect->RectSize().x, 80);
    EXPECT_FLOAT_EQ(rect->RectSize().y, 40);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Render::Draw::FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    auto frame = StepAndCapture();
    // Half of the 80-wide image starting at x 10 fills 10..50, hence the probes at 48 and 52.
    EXPECT_PRED2(Close, AtCanvas(*frame, 12, 30), GreenPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 48, 30), GreenPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 52, 30), BlackPx);
}

TEST_F(UiTest, SlicedImagesKeepTheirBordersInCanvasUnits) {
    // A 30 x 30 sprite: a 10-pixel red frame around a green centre.
    SDL_Surface* surface = ::RenderTest::MakeSurface(30, 30, ::RenderTest::Red);
    ::RenderTest::FillArea(surface, {10, 10, 10, 10}, ::RenderTest::Green);
    auto sprite = Render::Sprite::FromTexture(Render::Texture::FromSurface(surface));
    sprite->border = {10, 10, 10, 10};
    _canvas->SetConstantScaleFactor(2.0f);
    Image* image = MakeImage(Root(), 0, 0, 50, 50, Render::Colors::White());
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    auto frame = StepAndCapture();
    // Borders of 10 sprite pixels are 10 canvas units, so 20 frame pixels, at any rect size.
    EXPECT_PRED2(Close, AtCanvas(*frame, 5, 50), RedPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 18, 50), RedPx);
    // At scale 2 the image is 100 pixels wide. Plain stretching would make each border a third of
    // that, about 33 pixels, and this probe would be red.
    EXPECT_PRED2(Close, AtCanvas(*frame, 22, 50), GreenPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 77, 50), GreenPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 82, 50), RedPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 50, 90), RedPx);
}

// A progress bar: any fraction shows from the bar's origin, a sprite with rounded ends keeps
// both ends however short the fraction, and a plain rectangle fills as a sprite does.
TEST_F(UiTest, AFilledBarShowsItsFractionFromItsOrigin) {
    // A 40 x 10 sprite: a red left end, a green middle and a blue right end of 10 pixels.
    SDL_Surface* surface = ::RenderTest::MakeSurface(40, 10, ::RenderTest::Green);
    ::RenderTest::FillArea(surface, {0, 0, 10, 10}, ::RenderTest::Red);
    ::RenderTest::FillArea(surface, {30, 0, 10, 10}, ::RenderTest::Blue);
    auto sprite = Render::Sprite::FromTexture(Render::Texture::FromSurface(surface));
    sprite->border = {10, 0, 10, 0};
    Image* bar = MakeImage(Root(), 0, 100, 160, 10, Render::Colors::White());
    bar->SetSprite(sprite);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Render::Draw::FillMethod::Horizontal);
    Image* plain = MakeImage(Root(), 0, 50, 160, 10, {1, 0, 0, 1});
    plain->SetType(Image::Type::Filled);
    plain->SetFillMethod(Render::Draw::FillMethod::Horizontal);
    struct Case {
        float amount;
        int barEnd;  // the first black pixel after the bar
        int plainEnd;
    };
    for (const Case c : {Case{0.5f, 80, 80}, Case{1.0f / 31.0f, 20, 5}, Case{0.25f, 40, 40}}) {
        SCOPED_TRACE(c.amount);
        bar->SetFillAmount(c.amount);
        plain->SetFillAmount(c.amount);
        auto frame = StepAndCapture();
        EXPECT_PRED2(Close, AtCanvas(*frame, 1, 105), RedPx) << "the left end at the left edge";
        EXPECT_PRED2(Close, AtCanvas(*frame, c.barEnd - 2, 105), BluePx) << "the right end";
        EXPECT_PRED2(Close, AtCanvas(*frame, c.barEnd + 1, 105), BlackPx);
        EXPECT_PRED2(Close, AtCanvas(*frame, 1, 55), RedPx);
        EXPECT_PRED2(Close, AtCanvas(*frame, c.plainEnd - 1, 55), RedPx);
        EXPECT_PRED2(Close, AtCanvas(*frame, c.plainEnd + 1, 55), BlackPx);
    }
    bar->SetFillAmount(0.0f);
    plain->SetFillAmount(0.0f);
    auto frame = StepAndCapture();
    EXPECT_PRED2(Close, AtCanvas(*frame, 1, 105), BlackPx) << "nothing at 0";
    EXPECT_PRED2(Close, AtCanvas(*frame, 1, 55), BlackPx);
}

TEST_F(UiTest, AMaskClipsItsChildren) {
    RectTransform* viewport = MakeBox(Root(), 50, 50, 50, 50, "Viewport");
    viewport->GetGameObject().AddComponent<RectMask>();
    // Spans 25..125 on the canvas while the mask spans 50..100, so the two black probes lie inside
    // the image but outside the mask.
    MakeImage(*viewport, -25, -25, 100, 100, {1, 0, 0, 1});
    auto frame = StepAndCapture();
    EXPECT_PRED2(Close, AtCanvas(*frame, 75, 75), RedPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 40, 75), BlackPx);
    EXPECT_PRED2(Close, AtCanvas(*frame, 75, 110), BlackPx);
}

class UiTextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _font = ::RenderTest::FindFont();
        if (_font.empty()) {
            // Skipping in SetUp keeps the test body from running, so _font is never empty there.
            GTEST_SKIP() << "no TrueType font found (set TS_TEST_FONT)";
        }
    }
    std::string _font;
};

TEST_F(UiTextTest, AnUnchangedLabelIsRenderedOnceAndDrawnInItsRectangle) {
    RectTransform* rect = MakeBox(Root(), 20, 120, 160, 60);
    Label* label = rect->GetGameObject().AddComponent<Label>();
    label->SetFont(_font);
    label->SetFontSize(30);
    label->SetText("HHHH");
    label->SetColor({0, 1, 0, 1});
    label->SetAlignment(Render::TextAlign::Center);
    auto frame = StepAndCapture();
    const uint64_t renders = Render::Text::RenderCount();
    int green = 0;
    int outside = 0;
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = 0; x < FrameSize; ++x) {
            const Rgba c = AtCanvas(*frame, x, y);
            const bool lit = c.g > 100;
            const bool inRect = x >= 20 && x < 180 && y >= 120 && y < 180;
            green += lit && inRect ? 1 : 0;
            outside += lit && !inRect ? 1 : 0;
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_EQ(outside, 0);

    // Frames, colour and opacity changes reuse the render; new text renders once.
    for (int i = 0; i < 5; ++i) {
        // Opacity runs from 0.2 to 1.0, so the label really changes on every pass, while the text
        // set below is the same again.
        label->SetColor({1, 0, 0, 0.2f * static_cast<float>(i + 1)});
        label->SetText("HHHH");
        Engine::Step(1.0f / 60.0f);
    }
    EXPECT_EQ(Render::Text::RenderCount(), renders);
    label->SetText("HHH");
    Engine::StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(Render::Text::RenderCount(), renders + 1);
    label->SetWrap(false);
    const Vector2 size = label->PreferredSize();
    EXPECT_GT(size.x, 10);
    EXPECT_LT(size.x, 160);
}

// A text that would run over its rectangle is drawn smaller: a line no wider than it, a wrapped
// paragraph no taller (its last line's blank leading aside); a group of labels (a row of
// buttons) is drawn at the smallest size any shown member fits at.
TEST_F(UiTextTest, TextsShrinkToFitTheirRectanglesAndAGroupSharesOneSize) {
    const auto label = [this](float x, float y, float w, float h, const char* text, bool wrap) {
        Label* made = MakeBox(Root(), x, y, w, h)->GetGameObject().AddComponent<Label>();
        made->SetFont(_font);
        made->SetFontSize(30);
        made->SetWrap(wrap);
        made->SetText(text);
        made->SetShrinkToFit(true);
        return made;
    };
    const auto inside = [](const Label& text) {
        const Render::RectF box = *text.TextPixels();
        const Render::RectF rect = *text.PixelRect();
        const float leading = Label::Leading(text.Font(), static_cast<int>(text.DrawnFontSize()));
        return box.x >= rect.x - 0.5f && box.Right() <= rect.Right() + 0.5f &&
               box.y >= rect.y - leading - 0.5f && box.Bottom() <= rect.Bottom() + leading + 0.5f;
    };
    Label* line = label(0, 0, 100, 40, "HHHHHHHHHHHH", false);
    Label* roomy = label(0, 50, 190, 40, "HH", false);
    Label* paragraph =
        label(0, 100, 160, 60, "Many short words wrap onto more lines than the box holds", true);
    Engine::Step(1.0f / 60.0f);
    EXPECT_LT(line->DrawnFontSize(), 30.0f);
    EXPECT_TRUE(inside(*line));
    EXPECT_FLOAT_EQ(roomy->DrawnFontSize(), 30.0f) << "a text that fits keeps its size";
    EXPECT_LT(paragraph->DrawnFontSize(), 30.0f);
    EXPECT_TRUE(inside(*paragraph));
    paragraph->SetShrinkToFit(false);
    EXPECT_FALSE(inside(*paragraph)) << "without shrinking it would run over";

    auto group = std::make_shared<TextSizeGroup>();
    line->SetSizeGroup(group);
    roomy->SetSizeGroup(group);
    EXPECT_FLOAT_EQ(roomy->DrawnFontSize(), line->DrawnFontSize());
    EXPECT_LT(roomy->DrawnFontSize(), 30.0f);
    // A member that is not shown makes no other smaller.
    line->GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(roomy->DrawnFontSize(), 30.0f);
    line->GetGameObject().SetActive(true);
    Destroy(&line->GetGameObject());
    Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(roomy->DrawnFontSize(), 30.0f);
    EXPECT_EQ(group->Count(), 1u);
}

// The player's text size scales every label's text; where the larger text does not fit its
// rectangle it shrinks back, never smaller than its own size would have fitted.
TEST_F(UiTextTest, TheTextScaleEnlargesEveryTextAsFarAsItsRectangleHolds) {
    const auto label = [this](float y, float w, const char* text) {
        Label* made = MakeBox(Root(), 0, y, w, 60)->GetGameObject().AddComponent<Label>();
        made->SetFont(_font);
        made->SetFontSize(30);
        made->SetWrap(false);
        made->SetText(text);
        made->SetShrinkToFit(true);
        return made;
    };
    Label* roomy = label(0, 190, "HH");
    Label* tight = label(70, 190, "HHHHHHHHH");
    Engine::Step(1.0f / 60.0f);
    const float tightAtOne = tight->DrawnFontSize();
    const float roomyWidthAtOne = roomy->DrawnSize().x;
    ASSERT_FLOAT_EQ(roomy->DrawnFontSize(), 30.0f);

    Label::SetTextScale(1.3f);
    Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(roomy->DrawnFontSize(), 39.0f);
    EXPECT_GT(roomy->DrawnSize().x, roomyWidthAtOne * 1.2f);
    EXPECT_GE(tight->DrawnFontSize(), tightAtOne);
    EXPECT_LE(tight->TextPixels()->w, tight->PixelRect()->w + 0.5f);

    for (const float nonsense : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Label::SetTextScale(nonsense);
        EXPECT_EQ(Label::TextScale(), 1.0f);
    }
    Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(roomy->DrawnFontSize(), 30.0f);
}

}  // namespace
}  // namespace UiTest
