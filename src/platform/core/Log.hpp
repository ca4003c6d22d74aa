// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The engine's one log. Every line goes to stderr (and, once set, to a log file); tests can
// capture what was written while a Capture is alive. Safe to call from any thread.
namespace Platform::Log {

enum class Severity { Log, Warning, Error };

const char* ToString(Severity severity);

void Write(Severity severity, std::string_view message);

// Also append every line to this file (empty path: stop). The file is opened for append.
void SetFile(const std::string& path);

// Lines below this severity are not printed to stderr (they are still captured and filed).
void SetConsoleThreshold(Severity severity);

struct Line {
    Severity severity;
    std::string message;
};

// Records every line written while it is alive. Captures nest; each sees all lines.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> Lines() const;
    // True when some captured line contains the text.
    bool Contains(std::string_view text) const;
    size_t Count(Severity severity) const;
    void Clear();

private:
    friend void Write(Severity, std::string_view);
    void Add(Severity severity, std::string_view message);
    std::vector<Line> _lines;
};

}  // namespace Platform::Log
