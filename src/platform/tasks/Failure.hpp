// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>
#include <string_view>

// Shared by the pool, the tasks and the main-thread queue: how a caught failure is reported.
namespace Platform::Tasks::Detail {

// The what() text of the exception, or "unknown exception" for anything not derived from
// std::exception.
std::string Describe(const std::exception_ptr& failure);

// Writes one error line: "<prefix>: <what()>".
void LogFailure(std::string_view prefix, const std::exception_ptr& failure);

}  // namespace Platform::Tasks::Detail
