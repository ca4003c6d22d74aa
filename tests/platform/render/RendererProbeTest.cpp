// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/RendererProbe.hpp"

namespace {

namespace fs = std::filesystem;
namespace Probe = Platform::Render::RendererProbe;

TEST(RendererProbeTest, SoftwareOpenGlDriversAreToldFromHardwareOnes) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // Two entries contain "LLVM 15.0.6", one software and one hardware, so the word LLVM alone
    // must not decide. The empty name counts as software.
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Mesa DRI swrast", true}, Case{"Software Rasterizer", true},
          Case{"Microsoft Basic Render Driver", true}, Case{"", true},  // no context could be made
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
          Case{"NVIDIA GeForce GTX 1660/PCIe/SSE2", false}, Case{"Mali-G78", false}}) {
        EXPECT_EQ(Probe::IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
    }
}

// The answer is kept with the display it belongs to; another display, or a damaged file, asks
// again.
TEST(RendererProbeTest, AnAnswerIsKeptForItsFingerprintOnly) {
    const fs::path file =
        fs::temp_directory_path() / ("ts_probe_" + std::to_string(getpid()) + "/renderer.json");
    fs::create_directories(file.parent_path());
    EXPECT_FALSE(Probe::Detail::Load(file.string(), "display A").has_value()) << "no file yet";
    ASSERT_TRUE(Probe::Detail::Store(file.string(), "display A", {true, "Mali-G78"}));
    const auto answer = Probe::Detail::Load(file.string(), "display A");
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->hardware);
    EXPECT_EQ(answer->glRenderer, "Mali-G78");
    EXPECT_FALSE(Probe::Detail::Load(file.string(), "display B").has_value());
    std::ofstream(file) << "{\"fingerprint\": \"display A\", \"hardware\": ";
    EXPECT_FALSE(Probe::Detail::Load(file.string(), "display A").has_value());
    // A FIFO in its place is not waited on.
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_FALSE(Probe::Detail::Load(file.string(), "display A").has_value());
    fs::remove_all(file.parent_path());
}

TEST(RendererProbeTest, TheFingerprintFollowsTheDisplay) {
    const char* before = std::getenv("DISPLAY");
    // The value is copied because a later setenv may invalidate the pointer from getenv.
    const std::string saved = before != nullptr ? before : "";
    setenv("DISPLAY", ":31", 1);
    const std::string first = Probe::Fingerprint();
    setenv("DISPLAY", ":32", 1);
    // Non-fatal checks are used from here on, so a failure still reaches the code that restores
    // DISPLAY.
    EXPECT_NE(Probe::Fingerprint(), first);
    EXPECT_NE(first.find("DISPLAY=:31"), std::string::npos);
    // A variable that was unset must be unset again, not left as an empty string; the null check
    // keeps the two cases apart.
    if (before != nullptr) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace

// Where the program cannot start itself again (a phone), no probe is started, even by a
// program that can probe and has no answer yet.
TEST(RendererProbeTest, NoProbeIsStartedWhereProcessesCannotBe) {
    EXPECT_TRUE(Probe::CanStartProcesses()) << "this desktop names its running program";
    char name[] = "twinstack";
    char* argv[] = {name, nullptr};
    EXPECT_FALSE(Probe::RunIfAsked(1, argv).has_value());  // marks the program able to probe
    Probe::Detail::SetCanStartProcesses(false);
    EXPECT_FALSE(Probe::CanStartProcesses());
    Probe::StartInBackground();
    EXPECT_FALSE(Probe::Detail::ProbeRunning());
    Probe::Detail::SetCanStartProcesses(std::nullopt);
}
