// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/core/Log.hpp"

// The game's logging front: three severities on top of the engine log.
namespace Tessaro {

struct TsDebug {
    static void Log(std::string_view message) {
        Platform::Log::Write(Platform::Log::Severity::Log, message);
    }
    static void LogWarning(std::string_view message) {
        Platform::Log::Write(Platform::Log::Severity::Warning, message);
    }
    static void LogError(std::string_view message) {
        Platform::Log::Write(Platform::Log::Severity::Error, message);
    }
};

}  // namespace Tessaro
