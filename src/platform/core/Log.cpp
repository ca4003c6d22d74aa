// SPDX-License-Identifier: MIT
#include "platform/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace Platform::Log {
namespace {

struct State {
    std::mutex mutex;
    std::vector<Capture*> captures;
    std::ofstream file;
    Severity threshold = Severity::Log;
};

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

void Write(Severity severity, std::string_view message) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (severity >= state.threshold) {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(severity), static_cast<int>(message.size()),
                     message.data());
    }
    if (state.file.is_open()) {
        state.file << '[' << ToString(severity) << "] " << message << '\n';
        state.file.flush();
    }
    for (Capture* capture : state.captures) {
        capture->Add(severity, message);
    }
}

void SetFile(const std::string& path) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) {
        state.file.close();
    }
    if (!path.empty()) {
        state.file.open(path, std::ios::app);
    }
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

void Capture::Add(Severity severity, std::string_view message) {
    _lines.push_back(Line{severity, std::string(message)});
}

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
