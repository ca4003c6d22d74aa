// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/DeviceFixture.hpp"
#include "platform/device/Share.hpp"

namespace DeviceTests {
namespace {

namespace Device = Platform::Device;

// Checks what Device::Share leaves behind: a record of the share, a clipboard text and a notice
// for the player. The fixture collects the notices in _notices by adding a handler once the base
// set-up is done. Whether SDL's video subsystem is running decides if the record is marked as
// using the system clipboard; ClipboardText gives the text back either way.
class ShareTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Device::Notice().Add([this](const std::string& text) { _notices.push_back(text); });
    }
    std::vector<std::string> _notices;
};

TEST_F(ShareTest, WithoutVideoTheTextIsRecordedAndTheNoticeRaised) {
    // A precondition: with video already up, the share would take the other path, tested last.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Device::Share("Twinstack", "I cleared a level in 03:25! https://example.com/get");

    ASSERT_EQ(Device::Shared().size(), 1u);
    const Device::ShareRecord& record = Device::Shared()[0];
    EXPECT_EQ(record.subject, "Twinstack");
    EXPECT_EQ(record.message, "I cleared a level in 03:25! https://example.com/get");
    EXPECT_EQ(record.clipboardText,
              "Twinstack\n\nI cleared a level in 03:25! https://example.com/get");
    EXPECT_FALSE(record.systemClipboard);
    EXPECT_EQ(Device::ClipboardText(), record.clipboardText);
    EXPECT_EQ(_notices, std::vector<std::string>{"Copied to the clipboard"});
}

TEST_F(ShareTest, AnEmptySubjectOrMessageLeavesNoBlankLines) {
    Device::Share("", "only the message");
    EXPECT_EQ(Device::ClipboardText(), "only the message");
    Device::Share("only the subject", "");
    EXPECT_EQ(Device::ClipboardText(), "only the subject");
    EXPECT_EQ(_notices.size(), 2u);
}

TEST_F(ShareTest, TheNoticeTextCanBeTranslated) {
    Device::SetShareNoticeTexts("In die Zwischenablage kopiert", "Kopieren fehlgeschlagen");
    Device::Share("Twinstack", "Hallo");
    EXPECT_EQ(_notices, std::vector<std::string>{"In die Zwischenablage kopiert"});
}

TEST_F(ShareTest, WithVideoUpTheSystemClipboardTakesTheText) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Device::Share("Twinstack", "Daily challenge done");
    // Read while video is still up, because SDL's clipboard belongs to that subsystem.
    std::string clipboard = Device::ClipboardText();
    // Shut down before the checks, since a failing ASSERT leaves the test at once and would keep
    // video running for later tests.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    ASSERT_EQ(Device::Shared().size(), 1u);
    EXPECT_TRUE(Device::Shared()[0].systemClipboard);
    EXPECT_EQ(clipboard, "Twinstack\n\nDaily challenge done");
    EXPECT_EQ(_notices, std::vector<std::string>{"Copied to the clipboard"});
}

}  // namespace
}  // namespace DeviceTests
