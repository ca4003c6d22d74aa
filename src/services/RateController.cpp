#include "services/RateController.hpp"

#include "common/Constants.hpp"
#include "services/AppController.hpp"

namespace Tessaro::MobileExtensions {
namespace {

void LogRate(const char* result) {
    AppController::AnalyticsController().LogEvent(
        Constants::Analytics::Rate, {{Constants::Analytics::ResultParameter, result}});
}

}  // namespace

RateController& RateController::Instance() {
    static RateController instance;
    return instance;
}

void RateController::HandleUserAttemptToRate() {
    LogRate("OK");
}

void RateController::HandleUserWantReminderToRate() {
    LogRate("Remind");
}

void RateController::HandleUserDeclinedToRate() {
    LogRate("Cancel");
}

void RateController::Reset() {
    *this = RateController();
}

}  // namespace Tessaro::MobileExtensions
