// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/device/DeviceFixture.hpp"
#include "platform/device/Links.hpp"
#include "platform/device/Share.hpp"
#include "platform/tasks/MainThreadQueue.hpp"

namespace DeviceTests {
namespace {

namespace Device = Platform::Device;
using Platform::Log::Capture;
using Argv = std::vector<std::string>;

// Checks which links Device::OpenUrl accepts, the exact argument list it hands to the launcher,
// and what is logged, said on screen or reported back when a link is not opened. The fixture
// installs a launcher that records each argument list in _launched and reports success, so most
// tests start no process. Tests that need a failing or a real launch put their own launcher over
// it, and the tests about processes go through SpawnDetached. Log lines are read through a Capture
// created before the call whose output it should hold.
class LinksTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The recorder holds a pointer to the fixture, so it must not be called once the test
        // object is gone.
        Device::SetLauncher([this](const Argv& argv) {
            _launched.push_back(argv);
            return true;
        });
    }
    std::vector<Argv> _launched;
};

TEST_F(LinksTest, WebAndMailLinksGoToTheOpenerAsOneArgument) {
    const struct {
        const char* url;
        const char* passed;
    } cases[] = {
        {"https://example.com/page?a=1&b=2#top", "https://example.com/page?a=1&b=2#top"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://Example.com/Path", "HTTPS://Example.com/Path"},
        {"http://user@example.com:8080/x", "http://user@example.com:8080/x"},
        {"mailto:support@example.com", "mailto:support@example.com"},
        {"mailto:support@example.com?subject=Hi&body=Hello%20there",
         "mailto:support@example.com?subject=Hi&body=Hello%20there"},
        // Characters a link may not hold are encoded as a browser would; the rest stays.
        {"mailto:support@example.com?subject=Hello world",
         "mailto:support@example.com?subject=Hello%20world"},
        {"http://example.com/a b\"c'd", "http://example.com/a%20b%22c'd"},
        {"http://example.com/;rm -rf ~;$(reboot)`id`|cat&&x>y",
         "http://example.com/;rm%20-rf%20~;$(reboot)%60id%60%7Ccat&&x%3Ey"},
        {"https://example.com/caf\xc3\xa9", "https://example.com/caf%C3%A9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so the size check below counts the launches of this link alone.
        _launched.clear();
        EXPECT_TRUE(Device::OpenUrl(c.url));
        // An ASSERT, because the next line reads element 0, which an empty list does not have.
        ASSERT_EQ(_launched.size(), 1u);
        // Comparing the whole list shows that a space or semicolon did not split the link: the
        // program name is followed by a single element.
        EXPECT_EQ(_launched[0], (Argv{"xdg-open", c.passed}));
    }
}

TEST_F(LinksTest, EveryOtherLinkIsRefusedAndLogged) {
    // Held as std::string because one entry has a zero byte inside. Its explicit length of 22
    // counts the 19 characters up to the last slash, the zero byte and "rm"; as a plain C string
    // it would end at the slash and test a different link.
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript:alert(document.cookie)",
        "data:text/html,<script>alert(1)</script>",
        "ftp://example.com/file",
        "ssh://example.com",
        "",
        "example.com",
        "/etc/passwd",
        "-http://example.com",
        " http://example.com",
        "http://",
        "http:/example.com",
        "https:example.com",
        "http:///path",
        "http://:80/",
        "http://user@/",
        "mailto:",
        "http://exa\nmple.com",
        "https://example.com/\r\nX-Header: y",
        "http://example.com/\ttab",
        std::string("http://example.com/\0rm", 22),
        "http://example.com/\x7f",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        // A new capture for each link keeps the count of one warning per link. The count is read
        // before ValidateUrl runs, so nothing that call might log can change it.
        Capture log;
        EXPECT_FALSE(Device::OpenUrl(url));
        EXPECT_EQ(log.Count(Platform::Log::Severity::Warning), 1u);
        EXPECT_TRUE(log.Contains("refused"));
        EXPECT_FALSE(Device::ValidateUrl(url).has_value());
    }
    // The list is not cleared in the loop, so one check at the end covers all the links above.
    EXPECT_TRUE(_launched.empty()) << "nothing refused may reach the opener";
}

TEST_F(LinksTest, ControlCharactersAreEscapedInTheLog) {
    Capture log;
    // The line feed is byte 10 and must appear in the log as the four characters \x0A. Left raw,
    // it would make the rest of the link look like a log line of its own.
    Device::OpenUrl("javascript:x\n[error] forged line");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message.find('\n'), std::string::npos);
    EXPECT_TRUE(log.Contains("\\x0A"));
}

TEST_F(LinksTest, AFailedLaunchIsReportedAsAFailure) {
    // Replaces the fixture's recorder. The link has an accepted form, so the false result has to
    // come from the launcher.
    Device::SetLauncher([](const Argv&) { return false; });
    Capture log;
    EXPECT_FALSE(Device::OpenUrl("https://example.com"));
    EXPECT_TRUE(log.Contains("could not start"));
}

// A real process receives the accepted link as exactly one argument, and no shell ever
// interprets it: the command substitutions inside it create no file.
TEST_F(LinksTest, ASpawnedOpenerGetsTheLinkVerbatimWithoutAShell) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ts_links_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "opener";
    const fs::path out = dir / "argv.txt";
    const fs::path marker = dir / "pwned";
    {
        // The inner scope closes the stream before the script is started: its text is then fully
        // written, and Linux refuses to execute a file that is still open for writing.
        std::ofstream file(script);
        // The first argument is the output path; shift drops it, so the count covers only what
        // follows. Writing to a .tmp file and renaming it at the end means that the wait below,
        // which looks for the final name, cannot find a half-written answer.
        file << "#!/bin/sh\n"
                "# Writes how many arguments it got, then each on a line.\n"
                "out=\"$1\"; shift\n"
                "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                "mv \"$out.tmp\" \"$out\"\n";
    }
    // The script is started directly as a program, so it needs the execute permission.
    fs::permissions(script, fs::perms::owner_all);

    const std::string url = "https://example.com/?q=$(touch " + marker.string() + ")&r=`touch " +
                            marker.string() + "`;touch " + marker.string() + " 'x\"y";
    // Swaps the program for the script but passes on the link as OpenUrl prepared it: element 0 is
    // the opener's name, element 1 the link.
    Device::SetLauncher([&](const Argv& argv) {
        return Device::SpawnDetached({script.string(), out.string(), argv.at(1)});
    });
    ASSERT_TRUE(Device::OpenUrl(url));

    // The program runs on its own; a minute without its answer stands for never.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Polls for the renamed file. If it never appears, the loop ends at the deadline, the stream
    // below reads nothing and the comparison fails on an empty text.
    while (!fs::exists(out) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out);
    std::stringstream written;
    written << in.rdbuf();
    // The "1" is the argument count, followed by the link on its own line. The expected link is
    // the validated text rather than url, because characters such as the space arrive encoded.
    EXPECT_EQ(written.str(), "1\n" + *Device::ValidateUrl(url) + "\n");
    EXPECT_FALSE(fs::exists(marker));
    std::error_code ignored;
    // With an error code the removal does not throw, so a failed cleanup cannot fail the test.
    fs::remove_all(dir, ignored);
}

TEST_F(LinksTest, AProgramThatCannotBeFoundIsNotStarted) {
    Capture log;
    EXPECT_FALSE(Device::SpawnDetached({"ts-no-such-program-anywhere", "https://example.com"}));
    // An empty list names no program at all and must also give false.
    EXPECT_FALSE(Device::SpawnDetached({}));
    EXPECT_TRUE(log.Contains("ts-no-such-program-anywhere"));
}

// What the player is told when a link is not opened: refused, not started, or handed to an
// opener that could not open it.
TEST_F(LinksTest, ALinkThatIsNotOpenedIsSaidOnScreen) {
    std::vector<std::string> said;
    // The handler refers to a local vector, so no notice may be raised through it after this test
    // returns.
    Device::Notice().Add([&said](const std::string& text) { said.push_back(text); });
    Device::SetLinkFailedNotices("WEB", "MAIL");
    Device::OpenUrl("javascript:alert(1)");
    Device::OpenUrl("https://example.com");  // the recording launcher takes it
    Device::SetLauncher([](const Argv&) { return false; });
    Device::OpenUrl("https://example.com");
    Device::OpenUrl("MailTo:someone@example.com");
    // Four links give three notices: the refused one counts as WEB, the launched one adds nothing,
    // and the two failed launches give WEB and MAIL. "MailTo:" shows that the letter case of the
    // scheme does not matter.
    EXPECT_EQ(said, (std::vector<std::string>{"WEB", "WEB", "MAIL"}));
}

// The verdict of a spawned program reaches the main thread through its work queue: whether it
// exited with status 0.
TEST_F(LinksTest, ASpawnedProgramsExitIsReportedOnTheMainThread) {
    // The wait below ends as soon as anything is pending, so work left by an earlier test would
    // end it too early.
    Platform::Tasks::MainThreadQueue::Clear();
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        std::vector<bool> verdicts;
        // The standard commands true and false do nothing but exit, with status 0 and a nonzero
        // status, so they give one verdict of each kind.
        ASSERT_TRUE(Device::SpawnDetached({succeeds ? "true" : "false"},
                                          [&verdicts](bool ok) { verdicts.push_back(ok); }));
        // The reaper posts once the program is gone: wait for it on the real clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Platform::Tasks::MainThreadQueue::PendingCount() == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The work is queued by now, but the callback must not have run until this thread drains
        // the queue.
        EXPECT_TRUE(verdicts.empty()) << "not on the reaper's thread";
        // Runs the callback here, while the verdicts vector it refers to is still in scope.
        Platform::Tasks::MainThreadQueue::RunPending();
        EXPECT_EQ(verdicts, std::vector<bool>{succeeds});
    }
}

}  // namespace
}  // namespace DeviceTests
