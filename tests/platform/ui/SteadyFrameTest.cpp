// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <new>

#include "UiFixture.hpp"
#include "allocation/CountingAllocator.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Pager.hpp"

namespace UiTest {
namespace {

// Builds an interface with a layout row of buttons in a faded group and a masked pager, lets it
// settle, then expects 30 further frames to make no counted allocation.
TEST_F(UiTest, ASteadyUiAllocatesNothingPerFrame) {
    const std::string font = ::RenderTest::FindFont();
    RectTransform* row = MakeBox(Root(), 0, 0, 200, 60, "Row");
    row->GetGameObject().AddComponent<HorizontalLayout>()->SetSpacing(4);
    row->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button* button = MakeButton(*row, 0, 0, 16, 40, clicks);
        // Labels join in only where a font was found; without one the count still covers the rest.
        if (!font.empty()) {
            Label* label = MakeBox(button->GetTransform(), 0, 0, 16, 40)
                               ->GetGameObject()
                               .AddComponent<Label>();
            label->SetFont(font);
            label->SetFontSize(12);
            label->SetText(std::to_string(i));
        }
    }
    RectTransform* pagerRect = MakeBox(Root(), 0, 100, 200, 100, "Pager");
    pagerRect->GetGameObject().AddComponent<RectMask>();
    pagerRect->GetGameObject().AddComponent<Pager>();
    for (int i = 0; i < 3; ++i) {
        MakeImage(*pagerRect, 0, 0, 10, 10, {0, 0, 1, 1});
    }
    // The press is held and not released, so the counted frames include a pointer that is down,
    // and no click may result.
    Input::InjectPointerDown({20, 20});
    // These frames come before counting starts, so that first-time work such as layout is not
    // counted.
    Engine::StepFrames(5, 1.0f / 60.0f);

    TestSupport::Allocations::Start();
    Engine::StepFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(TestSupport::Allocations::Stop(), 0);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace UiTest
