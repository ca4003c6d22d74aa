// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TweenFixture.hpp"
#include "allocation/CountingAllocator.hpp"

using namespace Platform::Tweening;

// Keeps 301 endless tweens of several kinds running and checks that 300 frames of updates make no
// counted allocation. The containers and tweens are built first, and a warm-up then carries each
// tween past its start and first loop, so only steady running falls between starting and stopping
// the count. Getters and setters capture the containers by reference and an index by value, so the
// containers keep their size once the tweens exist.
TEST_F(TweenTest, RunningTweensDoNotAllocateFrameAfterFrame) {
    Tweens::SetCapacity(400, 100);
    std::vector<float> floats(125);
    std::vector<Vec3> vectors(100);
    std::vector<float> angles(50);
    std::vector<Vec3> scales(25, Vec3{1, 1, 1});
    std::string label;
    int calls = 0;
    for (size_t i = 0; i < floats.size(); ++i) {
        Tweens::To([&, i] { return floats[i]; }, [&, i](float v) { floats[i] = v; }, 1.0f, 0.7f)
            .SetLoops(-1, LoopType::Yoyo)
            .OnUpdate([&] { ++calls; });
    }
    for (size_t i = 0; i < vectors.size(); ++i) {
        Tweens::To([&, i] { return vectors[i]; }, [&, i](Vec3 v) { vectors[i] = v; }, Vec3{1, 2, 3},
                   0.9f)
            .SetLoops(-1, LoopType::Incremental)
            .SetUpdate(UpdateType::Late, true);
    }
    for (size_t i = 0; i < angles.size(); ++i) {
        Tweens::Rotate([&, i] { return angles[i]; }, [&, i](float v) { angles[i] = v; }, -360.0f,
                       1.2f, RotateMode::Beyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
    }
    for (size_t i = 0; i < scales.size(); ++i) {
        Sequence s = Tweens::CreateSequence();
        s.Append(Tweens::Punch([&, i] { return scales[i]; }, [&, i](Vec3 v) { scales[i] = v; },
                               Vec3{0.2f, 0.2f, 0.2f}, 0.2f, 1, 1.0f))
            .AppendCallback([&] { ++calls; })
            .AppendInterval(0.3f)
            .SetLoops(-1);
    }
    Sequence dots = Tweens::CreateSequence();
    for (const char* text : {"", ".", "..", "..."}) {
        dots.Append(Tweens::Text([&] { return label; }, [&](const std::string& s) { label = s; },
                                 text, 0.15f));
    }
    dots.AppendInterval(0.15f).SetLoops(-1);
    // The loops make 125 + 100 + 50 + 25 = 300 entries and the label's sequence is one more.
    // Tweens nested in a sequence are not counted.
    ASSERT_GE(Tweens::TotalActive(), 300);

    Frames(60, 1.0f / 30.0f);  // every tween has started and looped at least once
    // The warm-up lasted 2 s, longer than the longest loop here (1.2 s), so allocations made on
    // first use fall before this point.
    TestSupport::Allocations::Start();
    Frames(300, 1.0f / 30.0f);
    EXPECT_EQ(TestSupport::Allocations::Stop(), 0);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(Tweens::TotalActive(), 301);
}
