// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which renderer a window gets by default. On the machines measured, a hardware OpenGL driver
// draws a frame for a fraction of the CPU the software renderer needs and is worth the memory
// its libraries take; a software OpenGL (Mesa's llvmpipe, softpipe, swrast) costs some 80 MB of
// libraries and a dozen threads for frames no faster than SDL's own software renderer. So a
// window uses OpenGL only when the machine's driver is a hardware one.
//
// Finding out means creating an OpenGL context, which loads the very libraries we want to keep
// out. The question is answered in a child process instead: the first window of a machine opens
// with the software renderer and starts the probe in the background; the probe writes its answer
// to a small file in the data directory, which later starts read. The answer is kept with a
// fingerprint of the display (the video environment and the GPU device nodes), so a different
// display asks again.
//
// The probe is the program itself, started again with ProbeArgument: a program that wants probes
// calls RunIfAsked first thing in main(), which also marks it as able to run them. Programs that
// never call it (tests, tools) never start one.
namespace Platform::Render::RendererProbe {

inline constexpr std::string_view ProbeArgument = "--probe-renderer";

// In main(), before anything else: when the arguments ask for the probe, runs it and returns
// the exit status; otherwise returns none and remembers that this program can probe.
std::optional<int> RunIfAsked(int argc, char** argv);

struct Answer {
    // The OpenGL driver draws in hardware.
    bool hardware = false;
    // GL_RENDERER of the driver ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty when no context
    // could be made.
    std::string glRenderer;
};

// Whether this system lets the program start itself again for the probe. Not a phone's (an
// app there is no program of its own to start), nor one whose running program cannot be
// named (/proc/self/exe). Where it cannot, no probe is started: a phone's window takes the
// platform's own renderer, which draws on its GPU.
bool CanStartProcesses();

// The fingerprint of the display the answer belongs to.
std::string Fingerprint();
// The answer recorded for the current fingerprint, if any.
std::optional<Answer> Cached();
// Starts the probe in the background (once per process) when the program can probe and no
// answer is cached. Never blocks.
void StartInBackground();
// Collects a finished probe process (cheap; called while pumping events and when closing).
void Reap();

// True for the names software OpenGL drivers report as GL_RENDERER.
bool IsSoftwareGl(std::string_view glRenderer);

namespace Detail {
// Answers CanStartProcesses with this from now on (tests); none: the system's answer.
void SetCanStartProcesses(std::optional<bool> allowed);
// Whether a probe process is running now.
bool ProbeRunning();
// Where answers are kept (the data directory's "renderer.json").
std::string CacheFile();
// Writes an answer for a fingerprint (atomically); false when the file cannot be written.
bool Store(const std::string& file, const std::string& fingerprint, const Answer& answer);
std::optional<Answer> Load(const std::string& file, const std::string& fingerprint);
}  // namespace Detail

}  // namespace Platform::Render::RendererProbe
