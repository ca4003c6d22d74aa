// SPDX-License-Identifier: MIT
#include "platform/core/Log.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/core/AppendFile.hpp"

namespace Platform::Log {
namespace {

// Sends each log message to stderr, to an optional file and to the live Capture objects, in that
// order. One State holds the file, the capture list, the console threshold and the mutex that
// guards them; the same mutex guards the lines inside each Capture. A Capture lists its own
// address when built and takes it out when destroyed, so Write reaches just those alive.
struct State {
    std::mutex mutex;
    std::vector<Capture*> captures;
    AppendFile file;
    // The file's last failure, reported once on the console until it works again.
    std::string failure;
    Severity threshold = Severity::Log;
};

// Built on the first call, which C++ makes thread-safe, so even static initializers of other files
// can log.
State& Shared() {
    static State state;
    return state;
}

}  // namespace

const char* ToString(Severity severity) {
    switch (severity) {
        case Severity::Log:
            return "log";
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            return "error";
    }
    return "log";
}

// "2027-01-03T09:30:00.125Z", the wall clock's time now in UTC.
std::string Timestamp() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    // tm_year counts from 1900 and tm_mon from 0, so January 2027 arrives as 127 and 0.
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(now.time_since_epoch().count() % 1000));
    return text;
}

void Write(Severity severity, std::string_view message) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (severity >= state.threshold) {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(severity), static_cast<int>(message.size()),
                     message.data());
    }
    if (state.file.IsOpen()) {
        std::string line = Timestamp() + " [" + ToString(severity) + "] ";
        line += message;
        line += '\n';
        std::string problem;
        if (!state.file.Append(line, problem)) {
            // A repeated failure is printed once: A, A, B prints A and B, and a success clears the
            // text so a later A prints again. It goes straight to stderr because calling Write
            // here would lock the held mutex again.
            if (state.failure != problem) {
                state.failure = problem;
                std::fprintf(stderr, "[warning] the log file cannot be written: %s\n",
                             problem.c_str());
            }
        } else {
            state.failure.clear();
        }
    }
    for (Capture* capture : state.captures) {
        capture->Add(severity, message);
    }
}

// The old file is closed before the new one is tried, so a failed open leaves no file in use.
bool SetFile(const std::string& path, std::string* problem) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.file.Close();
    state.failure.clear();
    if (path.empty()) {
        return true;
    }
    std::string reason;
    if (!state.file.Open(path, AppendFile::RotatedName(path), MaxFileBytes, reason)) {
        if (problem != nullptr) {
            *problem = reason;
        }
        return false;
    }
    return true;
}

void SetConsoleThreshold(Severity severity) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.threshold = severity;
}

Capture::Capture() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

Capture::~Capture() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

// Takes no lock because Write calls it with the shared mutex held, and one thread must not lock a
// std::mutex twice.
void Capture::Add(Severity severity, std::string_view message) {
    _lines.push_back(Line{severity, std::string(message)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads log.
std::vector<Line> Capture::Lines() const {
    std::lock_guard lock(Shared().mutex);
    return _lines;
}

bool Capture::Contains(std::string_view text) const {
    std::lock_guard lock(Shared().mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& line) {
        return line.message.find(text) != std::string::npos;
    });
}

size_t Capture::Count(Severity severity) const {
    std::lock_guard lock(Shared().mutex);
    return static_cast<size_t>(std::count_if(
        _lines.begin(), _lines.end(), [&](const Line& line) { return line.severity == severity; }));
}

void Capture::Clear() {
    std::lock_guard lock(Shared().mutex);
    _lines.clear();
}

}  // namespace Platform::Log
