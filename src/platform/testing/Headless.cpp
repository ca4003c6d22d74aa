// SPDX-License-Identifier: MIT
#include "platform/testing/Headless.hpp"

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/runtime/Runtime.hpp"

namespace Platform::Testing {
namespace {

// Brings the runtime up inside a throwaway data directory, runs frames on request and takes
// everything down again. The constructor makes the directory first, because the runtime options
// carry its path, then initializes the runtime and fixes the clock. Stepping a set count and
// running until a condition holds both go through Runtime::StepFrame, so the two can be mixed
// freely. The destructor shuts down the runtime before it deletes the directory.
std::string MakeTemporaryDirectory() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    const std::string pattern =
        ((error ? std::filesystem::path("/tmp") : base) / "twinstack-headless-XXXXXX").string();
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable,
    // null-terminated copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary data directory from '" + pattern + "'");
    }
    return buffer.data();
}

// A failed removal is only logged, because this runs in a destructor and while another exception
// is being handled.
void RemoveDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error) {
        Log::Write(Log::Severity::Warning,
                   "cannot remove the temporary data directory '" + path + "': " + error.message());
    }
}

}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options) : _options(std::move(options)) {
    // Checked before the directory is made, so a refused runner leaves nothing on disk.
    if (Runtime::IsInitialized()) {
        throw std::logic_error("a headless runner needs the runtime to itself; one is running");
    }
    _dataDirectory = MakeTemporaryDirectory();
    RuntimeOptions runtime;
    runtime.dataDirectory = _dataDirectory;
    runtime.contentRoot = _options.contentRoot;
    runtime.logFileName = _options.logFileName;
    runtime.fixedTimeStep = _options.fixedTimeStep;
    runtime.randomSeed = _options.randomSeed;
    try {
        Runtime::Initialize(runtime);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the directory has to go here.
        RemoveDirectory(_dataDirectory);
        throw;
    }
    Clock::SetFixed(_options.now, _options.utcOffset);
}

HeadlessRunner::~HeadlessRunner() {
    // An exception leaving a destructor would end the program; catching it also lets the clock and
    // directory cleanup below run.
    try {
        Runtime::Shutdown();
    } catch (const std::exception& error) {
        Log::Write(Log::Severity::Error,
                   std::string("shutting the headless runtime down failed: ") + error.what());
    }
    Clock::UseSystem();
    RemoveDirectory(_dataDirectory);
}

void HeadlessRunner::Step(int frames) {
    if (frames < 0) {
        throw std::invalid_argument("a headless runner cannot step a negative number of frames");
    }
    for (int i = 0; i < frames; ++i) {
        Runtime::StepFrame();
    }
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, int maxFrames,
                              std::string_view description) {
    int ran = 0;
    for (;;) {
        // Tested once more than frames are run: with maxFrames 2 the order is test, step, test,
        // step, test. Zero or a negative limit still tests once and steps nothing.
        if (condition()) {
            return true;
        }
        if (ran >= maxFrames) {
            break;
        }
        Runtime::StepFrame();
        ++ran;
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on chained concatenation here.
    std::string message = "headless run: ";
    if (description.empty()) {
        message += "the condition";
    } else {
        message.append("'").append(description).append("'");
    }
    message.append(" did not hold within ").append(std::to_string(ran));
    message.append(" frames (at frame ").append(std::to_string(Frame())).append(")");
    Log::Write(Log::Severity::Warning, message);
    return false;
}

int64_t HeadlessRunner::Frame() const {
    return Time::FrameCount();
}

}  // namespace Platform::Testing
