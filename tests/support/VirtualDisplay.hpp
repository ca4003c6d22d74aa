// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <string>

namespace TestSupport {

// A private X server for tests that need a real window: Xvfb on a display number it picks
// itself, started on first use and stopped when the test program ends (or dies). DISPLAY is
// pointed at it while it runs.
//
//   const auto& x = TestSupport::VirtualDisplay::Shared();
//   if (!x.Available()) GTEST_SKIP() << x.Problem();
class VirtualDisplay {
public:
    static VirtualDisplay& Shared();

    bool Available() const { return _pid > 0; }
    // Why there is none ("Xvfb is not installed..."), for the skip message.
    const std::string& Problem() const { return _problem; }
    // ":N"
    const std::string& Name() const { return _name; }

    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

private:
    VirtualDisplay();

    pid_t _pid = -1;
    std::string _name;
    std::string _problem;
};

}  // namespace TestSupport
