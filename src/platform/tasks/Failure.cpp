// SPDX-License-Identifier: MIT
#include "platform/tasks/Failure.hpp"

#include "platform/core/Log.hpp"

namespace Platform::Tasks::Detail {

// Turns a caught exception into text by rethrowing it and catching it by type, then logs that text
// behind a caller's prefix; a null pointer is answered first, since it must not be rethrown.
std::string Describe(const std::exception_ptr& failure) {
    if (!failure) {
        return "no exception";
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogFailure(std::string_view prefix, const std::exception_ptr& failure) {
    std::string line(prefix);
    line += ": ";
    line += Describe(failure);
    Log::Write(Log::Severity::Error, line);
}

}  // namespace Platform::Tasks::Detail
