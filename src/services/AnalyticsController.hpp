#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Component.hpp"

namespace Tessaro {

// One parameter of an analytics event. Emitters pass texts or 32-bit integers; a flag is
// passed as "True"/"False" and an enumeration by its member name, already as text.
class AnalyticsParameter {
public:
    AnalyticsParameter(std::string key, std::string value);
    AnalyticsParameter(std::string key, const char* value);
    AnalyticsParameter(std::string key, int32_t value);

    const std::string& Key() const { return _key; }
    const std::variant<std::string, int32_t>& Value() const { return _value; }
    // The value's text form (decimal digits for a number).
    std::string Text() const;

private:
    std::string _key;
    std::variant<std::string, int32_t> _value;
};

// Records named events and the player's user properties. There is no analytics network here:
// every event goes to the log ("analytics: <name> key=value ...") and to an in-memory record
// that tests read. Lives on the app controller's object.
class AnalyticsController : public Platform::Component {
public:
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

    // Everything logged in this process since the last ClearRecorded (main thread only).
    static const std::vector<RecordedEvent>& Recorded();
    // The recorded events of one name, in order.
    static std::vector<RecordedEvent> RecordedNamed(std::string_view name);
    static void ClearRecorded();
    // The last values given to the user properties ("" when never set).
    static const std::string& UserStarsProperty();
    static const std::string& UserConsentAdsProperty();
};

}  // namespace Tessaro
