// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The engine's one log. Every line goes to stderr (and, once set, to a log file); tests can
// capture what was written while a Capture is alive. Safe to call from any thread.
//
// In the file each line carries the time (UTC, to the millisecond) and its severity:
// "2027-01-03T09:30:00.125Z [warning] ...". The file is kept under MaxFileBytes with one older
// copy ("twinstack.log" -> "twinstack.1.log"), and it is written only as itself (see
// Platform::AppendFile: no link in its place is followed).
namespace Platform::Log {

// The size the log file may reach before it becomes the older copy.
inline constexpr uintmax_t MaxFileBytes = 1024 * 1024;

enum class Severity { Log, Warning, Error };

const char* ToString(Severity severity);

void Write(Severity severity, std::string_view message);

// Also append every line to this file (empty path: stop); false, with the reason, when it
// cannot be opened (the lines then go to the console only).
bool SetFile(const std::string& path, std::string* problem = nullptr);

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
