#include <cstdlib>
#include <new>

#include "UiFixture.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Pager.hpp"

// Counts heap allocations on this thread while asked to, to show that a steady UI (images,
// labels, buttons, groups, layouts, a pager, a held pointer) costs nothing from the heap frame
// after frame.
namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace UiTest {
namespace {

TEST_F(UiTest, ASteadyUiAllocatesNothingPerFrame) {
    const std::string font = ::RenderTest::FindFont();
    RectTransform* row = MakeBox(Root(), 0, 0, 200, 60, "Row");
    row->GetGameObject().AddComponent<HorizontalLayout>()->SetSpacing(4);
    row->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button* button = MakeButton(*row, 0, 0, 16, 40, clicks);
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
    Input::InjectPointerDown({20, 20});
    Engine::StepFrames(5, 1.0f / 60.0f);

    counting = true;
    allocations = 0;
    Engine::StepFrames(30, 1.0f / 60.0f);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace UiTest
