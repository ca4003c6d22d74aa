// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>

// The name of a type as the game shows it in logs and uses for objects it creates: the class
// name without its namespaces ("AudioManager" for Tessaro::AudioManager). A class may state
// its name itself with
//     static constexpr const char* TypeName = "AudioManager";
// which is then used as it is; otherwise the compiler's name of the type is demangled and its
// namespaces are dropped (template arguments are kept as the compiler spells them).
namespace Tessaro {

template <class T>
concept DeclaresTypeName = requires {
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

namespace Detail {
// The demangled name of the type without the namespaces or enclosing classes of its outermost
// name: "Visualization::TileView" -> "TileView", "A::Box<B::C>" -> "Box<B::C>".
std::string ShortTypeName(const std::type_info& type);
std::string WithoutQualifiers(std::string_view name);
}  // namespace Detail

template <class T>
const std::string& TypeName() {
    static const std::string name = [] {
        if constexpr (DeclaresTypeName<T>) {
            return std::string(std::string_view(T::TypeName));
        } else {
            return Detail::ShortTypeName(typeid(T));
        }
    }();
    return name;
}

}  // namespace Tessaro
