// SPDX-License-Identifier: MIT
#include "common/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tessaro::Detail {

// Finds a type's short name in two steps: the mangled name is demangled, then one scan keeps what
// follows the last "::" found at bracket depth zero, or the entire name if there is none.
std::string WithoutQualifiers(std::string_view name) {
    // The last "::" outside template arguments and parentheses starts the short name.
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(name.substr(start));
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with
    // std::free, not delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || demangled == nullptr) {
        return WithoutQualifiers(type.name());
    }
    return WithoutQualifiers(demangled.get());
}

}  // namespace Tessaro::Detail
