#include "services/AnalyticsController.hpp"

#include "platform/core/Log.hpp"

namespace Tessaro {

namespace {

struct Record {
    std::vector<AnalyticsController::RecordedEvent> events;
    std::string stars;
    std::string consentAds;
};

Record& TheRecord() {
    static Record record;
    return record;
}

}  // namespace

AnalyticsParameter::AnalyticsParameter(std::string key, std::string value)
    : _key(std::move(key)), _value(std::move(value)) {}

AnalyticsParameter::AnalyticsParameter(std::string key, const char* value)
    : _key(std::move(key)), _value(std::string(value)) {}

AnalyticsParameter::AnalyticsParameter(std::string key, int32_t value)
    : _key(std::move(key)), _value(value) {}

std::string AnalyticsParameter::Text() const {
    if (const auto* text = std::get_if<std::string>(&_value)) {
        return *text;
    }
    return std::to_string(std::get<int32_t>(_value));
}

std::string AnalyticsController::RecordedEvent::Parameter(std::string_view key) const {
    for (const auto& [k, v] : Parameters) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

void AnalyticsController::LogEvent(std::string_view name,
                                   const std::vector<AnalyticsParameter>& parameters) {
    RecordedEvent event{std::string(name), {}};
    std::string line = "analytics: " + event.Name;
    for (const AnalyticsParameter& parameter : parameters) {
        event.Parameters.emplace_back(parameter.Key(), parameter.Text());
        line += " " + parameter.Key() + "=" + parameter.Text();
    }
    Platform::Log::Write(Platform::Log::Severity::Log, line);
    TheRecord().events.push_back(std::move(event));
}

void AnalyticsController::UpdateUserStarsProperty(int32_t count) {
    TheRecord().stars = std::to_string(count);
    Platform::Log::Write(Platform::Log::Severity::Log,
                         "analytics: user property stars=" + TheRecord().stars);
}

void AnalyticsController::UpdateUserConsentAdsProperty(std::string_view status) {
    TheRecord().consentAds = std::string(status);
    Platform::Log::Write(Platform::Log::Severity::Log,
                         "analytics: user property consent_ads=" + TheRecord().consentAds);
}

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
