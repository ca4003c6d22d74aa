// SPDX-License-Identifier: MIT
#include "services/AnalyticsController.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/Constants.hpp"
#include "platform/core/AppendFile.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/Iso8601.hpp"
#include "progress/Settings.hpp"

namespace Tessaro {

namespace {

namespace fs = std::filesystem;

// Keeps named events and two user properties in process memory and, when logging is on, also
// writes them to the engine's log and to a JSON lines file. LogEvent turns the parameters to text
// for the record, builds one JSON object in which integers stay numbers, and hands it to
// AppendToLog; SetProperty does the same for a property. The record, the off switch for the run
// and the last reported log failure are function-local statics, shared by the whole process rather
// than held by a controller object.
struct Record {
    std::vector<AnalyticsController::RecordedEvent> events;
    std::string stars;
    std::string consentAds;
};

Record& TheRecord() {
    static Record record;
    return record;
}

bool& DisabledForRun() {
    static bool disabled = false;
    return disabled;
}

// The log file the last failure was reported for: a failure is reported once per file.
std::string& ReportedFailure() {
    static std::string path;
    return path;
}

void Remember(AnalyticsController::RecordedEvent event) {
    auto& events = TheRecord().events;
    // At 512 events the oldest 128 go, leaving 384, and the new one makes 385. The record never
    // exceeds RecordCapacity, but right after a trim it holds fewer.
    if (events.size() >= AnalyticsController::RecordCapacity) {
        // Drop the oldest quarter at once, so that the record is not shifted at every event.
        events.erase(events.begin(), events.begin() + AnalyticsController::RecordCapacity / 4);
    }
    events.push_back(std::move(event));
}

std::string Now() {
    return Platform::Storage::FormatDateTime(
        std::chrono::time_point_cast<std::chrono::milliseconds>(Platform::Clock::Now()));
}

// Appends one line to the event log, first moving a full log aside as its one older copy. The
// log is written only as itself: nothing in its place (or its copy's) is followed outside the
// data directory (see Platform::AppendFile).
void AppendToLog(const std::string& line) {
    const fs::path directory(Platform::Storage::DataDirectory());
    const fs::path path = directory / AnalyticsController::LogFileName;
    std::error_code error;
    // The error code keeps a file system failure from throwing. Its value is not looked at,
    // because Open and Append below decide whether the log works.
    fs::create_directories(directory, error);
    Platform::AppendFile file;
    std::string problem;
    if (!file.Open(path.string(), (directory / AnalyticsController::RotatedLogFileName).string(),
                   AnalyticsController::MaxLogBytes, problem) ||
        !file.Append(line + "\n", problem)) {
        if (ReportedFailure() != path.string()) {
            ReportedFailure() = path.string();
            Platform::Log::Write(Platform::Log::Severity::Warning,
                                 "analytics: the event log " + path.string() +
                                     " cannot be written (" + problem +
                                     "); events are not kept there");
        }
        return;
    }
    // A write that succeeds arms the warning again, so a later failure of the same file is
    // reported anew.
    if (ReportedFailure() == path.string()) {
        ReportedFailure().clear();
    }
}

}  // namespace

AnalyticsParameter::AnalyticsParameter(std::string key, std::string value)
    : _key(std::move(key)), _value(std::move(value)) {}

// Catches string literals: without this overload a const char* would convert to bool ahead of
// std::string, and the value would become "True".
AnalyticsParameter::AnalyticsParameter(std::string key, const char* value)
    : _key(std::move(key)), _value(std::string(value)) {}

AnalyticsParameter::AnalyticsParameter(std::string key, int32_t value)
    : _key(std::move(key)), _value(value) {}

AnalyticsParameter::AnalyticsParameter(std::string key, bool value)
    : _key(std::move(key)), _value(std::string(value ? "True" : "False")) {}

AnalyticsParameter::AnalyticsParameter(std::string key, double value, ParameterType type)
    : _key(std::move(key)) {
    if (type == ParameterType::Integer) {
        _value = RoundHalfToEven(value);
        return;
    }
    // The shortest form that reads back as the same double takes at most 24 characters, so the
    // buffer cannot run out. to_chars ignores the locale, so the decimal separator is a point
    // everywhere.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    _value = std::string(text, result.ptr);
}

// Works from the floor and the rest above it, so negative values take the same path: -2.5 gives -3
// and 0.5, and as -3 is odd the result is -2. An infinity leaves a rest that is not a number,
// fails both comparisons and is clamped below.
int32_t AnalyticsParameter::RoundHalfToEven(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double whole = std::floor(value);
    const double rest = value - whole;
    double rounded = whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        rounded = whole + 1.0;
    }
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // The limits are applied while the value is still a double, because casting one outside the
    // 32-bit range is undefined behaviour.
    if (rounded <= lowest) {
        return std::numeric_limits<int32_t>::min();
    }
    if (rounded >= highest) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(rounded);
}

std::string AnalyticsParameter::Text() const {
    if (const auto* text = std::get_if<std::string>(&_value)) {
        return *text;
    }
    return std::to_string(std::get<int32_t>(_value));
}

// The first match wins. With a repeated key the record keeps both pairs, while the JSON line keeps
// only the last value.
std::string AnalyticsController::RecordedEvent::Parameter(std::string_view key) const {
    for (const auto& [k, v] : Parameters) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

bool AnalyticsController::IsLogging() {
    return !DisabledForRun() && Settings::IsAnalyticsLogOn();
}

void AnalyticsController::SetDisabledForRun(bool disabled) {
    DisabledForRun() = disabled;
}

void AnalyticsController::LogEvent(std::string_view name,
                                   const std::vector<AnalyticsParameter>& parameters) {
    RecordedEvent event{std::string(name), {}};
    for (const AnalyticsParameter& parameter : parameters) {
        event.Parameters.emplace_back(parameter.Key(), parameter.Text());
    }
    if (IsLogging()) {
        std::string line = "analytics: " + event.Name;
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const AnalyticsParameter& parameter : parameters) {
            line += " " + parameter.Key() + "=" + parameter.Text();
            if (parameter.IsInteger()) {
                values[parameter.Key()] = std::get<int32_t>(parameter.Value());
            } else {
                values[parameter.Key()] = parameter.Text();
            }
        }
        Platform::Log::Write(Platform::Log::Severity::Log, line);
        nlohmann::ordered_json entry;
        entry["time"] = Now();
        entry["event"] = event.Name;
        entry["parameters"] = std::move(values);
        // Without an indent the object stays on one line, and line breaks inside strings are
        // escaped. The replace handler substitutes invalid UTF-8, where the default one would
        // throw.
        AppendToLog(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    Remember(std::move(event));
}

namespace {

// The slot is set before the logging test, so the property getters follow the newest value even
// with logging off. An unchanged value is logged again.
void SetProperty(std::string& slot, const char* property, std::string value) {
    slot = std::move(value);
    if (!AnalyticsController::IsLogging()) {
        return;
    }
    Platform::Log::Write(Platform::Log::Severity::Log,
                         std::string("analytics: user property ") + property + "=" + slot);
    nlohmann::ordered_json entry;
    entry["time"] = Now();
    entry["property"] = property;
    entry["value"] = slot;
    AppendToLog(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

void AnalyticsController::UpdateUserStarsProperty(int32_t count) {
    SetProperty(TheRecord().stars, Constants::Analytics::UserStarsProperty, std::to_string(count));
}

void AnalyticsController::UpdateUserConsentAdsProperty(std::string_view status) {
    SetProperty(TheRecord().consentAds, Constants::Analytics::UserConsentAdsProperty,
                std::string(status));
}

// Refers to the live vector: the next LogEvent may move or drop elements, so copy what has to
// outlast it, as RecordedNamed does.
const std::vector<AnalyticsController::RecordedEvent>& AnalyticsController::Recorded() {
    return TheRecord().events;
}

std::vector<AnalyticsController::RecordedEvent> AnalyticsController::RecordedNamed(
    std::string_view name) {
    std::vector<RecordedEvent> found;
    for (const RecordedEvent& event : TheRecord().events) {
        if (event.Name == name) {
            found.push_back(event);
        }
    }
    return found;
}

// Empties both user properties as well as the events; the off switch and the reported failure stay
// as they are.
void AnalyticsController::ClearRecorded() {
    TheRecord() = Record{};
}

const std::string& AnalyticsController::UserStarsProperty() {
    return TheRecord().stars;
}

const std::string& AnalyticsController::UserConsentAdsProperty() {
    return TheRecord().consentAds;
}

}  // namespace Tessaro
