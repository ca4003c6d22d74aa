// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Component.hpp"

namespace Tessaro {

// The type a parameter value is converted to.
enum class ParameterType { Text, Integer };

// One parameter of an analytics event: a key and a value already converted to text or to a
// 32-bit integer. Emitters pass texts and integers as they are; other values name the type
// they are to take.
class AnalyticsParameter {
public:
    AnalyticsParameter(std::string key, std::string value);
    AnalyticsParameter(std::string key, const char* value);
    AnalyticsParameter(std::string key, int32_t value);
    // A flag as text: "True" or "False".
    AnalyticsParameter(std::string key, bool value);
    // A number converted to `type`: Text gives its shortest decimal form ("62.5", "4"); Integer
    // rounds it to the nearest integer, halves to the even neighbour (62.5 -> 62, 63.5 -> 64),
    // clamped to the 32-bit range (not a number -> 0).
    AnalyticsParameter(std::string key, double value, ParameterType type);

    const std::string& Key() const { return _key; }
    const std::variant<std::string, int32_t>& Value() const { return _value; }
    bool IsInteger() const { return std::holds_alternative<int32_t>(_value); }
    // The value's text form (decimal digits for a number): what the analytics service gets.
    std::string Text() const;

    // The rounding of the Integer conversion.
    static int32_t RoundHalfToEven(double value);

private:
    std::string _key;
    std::variant<std::string, int32_t> _value;
};

// Records named events and the player's two user properties ("stars", "consent_ads"). Nothing
// is ever sent over a network: every event goes to two local sinks,
//   - the event log "analytics.jsonl" in the data directory, one JSON object a line:
//       {"time":"2026-01-15T12:00:00.000Z","event":"Game_Win",
//        "parameters":{"Level":"0_4","Time":62}}
//     (a user property: {"time":...,"property":"stars","value":"12"}); it is kept under
//     MaxLogBytes with one older copy, "analytics.1.jsonl";
//   - the engine's log, one line "analytics: <name> key=value ...".
// The player can turn both off (Settings::IsAnalyticsLogOn, or --no-analytics for one run);
// then nothing is written anywhere. A log that cannot be written is reported once, and the
// game goes on. Tests read the latest events from a small in-memory record, which is kept
// whatever the setting. Lives on the app controller's object; main thread only.
class AnalyticsController : public Platform::Component {
public:
    static constexpr const char* LogFileName = "analytics.jsonl";
    static constexpr const char* RotatedLogFileName = "analytics.1.jsonl";
    static constexpr uintmax_t MaxLogBytes = 1024 * 1024;
    // Events the in-memory record keeps (the oldest go first).
    static constexpr size_t RecordCapacity = 512;

    struct RecordedEvent {
        std::string Name;
        // Parameters in the order given, values as text.
        std::vector<std::pair<std::string, std::string>> Parameters;

        // The value of a parameter, or "" when the event has none of that name.
        std::string Parameter(std::string_view key) const;
    };

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});
    void UpdateUserStarsProperty(int32_t count);
    // `status` is the member name of the consent status.
    void UpdateUserConsentAdsProperty(std::string_view status);

    // Whether events are written to the sinks now: the player's setting, unless this run was
    // told to keep no log.
    static bool IsLogging();
    static void SetDisabledForRun(bool disabled);

    // The latest events logged in this process since the last ClearRecorded, at most
    // RecordCapacity (main thread only).
    static const std::vector<RecordedEvent>& Recorded();
    // The recorded events of one name, in order.
    static std::vector<RecordedEvent> RecordedNamed(std::string_view name);
    static void ClearRecorded();
    // The last values given to the user properties ("" when never set).
    static const std::string& UserStarsProperty();
    static const std::string& UserConsentAdsProperty();
};

}  // namespace Tessaro
