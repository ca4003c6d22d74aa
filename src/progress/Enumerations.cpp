// SPDX-License-Identifier: MIT
#include "progress/Enumerations.hpp"

#include <string_view>

namespace Tessaro {
namespace {

// The member name, or empty for a value that names no member. A switch without a default, so
// the compiler points out a member added without its name.
std::string_view NameOf(SelectionType value) {
    // Each case returns a string literal, which lasts as long as the program, so the view stays
    // valid after the call.
    switch (value) {
        case SelectionType::Language:
            return "Language";
        case SelectionType::Background:
            return "Background";
        case SelectionType::Tileset:
            return "Tileset";
    }
    // Reached for a number that no member has, such as 5 cast to this type; the empty view is what
    // Describe and IsDefined test for.
    return {};
}

// One overload per enumeration lets Describe and IsDefined pick the names by the argument's type
// alone; a new enumeration needs its own overload, or they do not compile for it.
std::string_view NameOf(RotationMode value) {
    switch (value) {
        case RotationMode::Auto:
            return "Auto";
        case RotationMode::Portrait:
            return "Portrait";
        case RotationMode::Landscape:
            return "Landscape";
    }
    return {};
}

std::string_view NameOf(BackgroundStyle value) {
    // The names are tied to the members and not to their positions, so a changed number does not
    // change the text.
    switch (value) {
        case BackgroundStyle::Red:
            return "Red";
        case BackgroundStyle::Green:
            return "Green";
        case BackgroundStyle::Pink:
            return "Pink";
        case BackgroundStyle::Blue:
            return "Blue";
        case BackgroundStyle::Golden:
            return "Golden";
        case BackgroundStyle::Orange:
            return "Orange";
        case BackgroundStyle::Gray:
            return "Gray";
        case BackgroundStyle::Violet:
            return "Violet";
        case BackgroundStyle::Yellow:
            return "Yellow";
    }
    return {};
}

std::string_view NameOf(Tileset value) {
    // The word returned here reaches the skin's asset name through ToString, so changing it also
    // changes which asset is asked for.
    switch (value) {
        case Tileset::Default:
            return "Default";
        case Tileset::Farm:
            return "Farm";
        case Tileset::Flower:
            return "Flower";
        case Tileset::Modern:
            return "Modern";
        case Tileset::Poker:
            return "Poker";
        case Tileset::Letters:
            return "Letters";
    }
    return {};
}

std::string_view NameOf(MenuType value) {
    switch (value) {
        case MenuType::Start:
            return "Start";
        case MenuType::Chapters:
            return "Chapters";
        case MenuType::Levels:
            return "Levels";
        case MenuType::Daily:
            return "Daily";
    }
    return {};
}

std::string_view NameOf(GameType value) {
    // MenuType has a Daily too, so the text alone does not tell which enumeration it came from.
    switch (value) {
        case GameType::Standard:
            return "Standard";
        case GameType::Daily:
            return "Daily";
    }
    return {};
}

std::string_view NameOf(ActionType value) {
    switch (value) {
        case ActionType::Close:
            return "Close";
        case ActionType::Left:
            return "Left";
        case ActionType::Right:
            return "Right";
    }
    return {};
}

std::string_view NameOf(Difficulty value) {
    // ReadChapterInfo accepts a Difficulty only when a name is found here, so a new member has to
    // be listed before a chapter description can use it.
    switch (value) {
        case Difficulty::Easy:
            return "Easy";
        case Difficulty::Medium:
            return "Medium";
        case Difficulty::Hard:
            return "Hard";
        case Difficulty::Master:
            return "Master";
    }
    return {};
}

std::string_view NameOf(TextSize value) {
    switch (value) {
        case TextSize::Normal:
            return "Normal";
        case TextSize::Large:
            return "Large";
        case TextSize::Larger:
            return "Larger";
    }
    return {};
}

// The NameOf overloads sit in an unnamed namespace, where argument-dependent lookup does not find
// them, so they must be declared above this template.
template <class E>
std::string Describe(E value) {
    const std::string_view name = NameOf(value);
    // Difficulty::Hard gives "Hard"; a value of 7 has no name and gives "7", so the text is never
    // empty.
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}

}  // namespace

// These plain overloads keep the template private to the source file and give callers one
// signature per enumeration.
std::string ToString(SelectionType value) {
    return Describe(value);
}
std::string ToString(RotationMode value) {
    return Describe(value);
}
std::string ToString(BackgroundStyle value) {
    return Describe(value);
}
std::string ToString(Tileset value) {
    return Describe(value);
}
std::string ToString(MenuType value) {
    return Describe(value);
}
std::string ToString(GameType value) {
    return Describe(value);
}
std::string ToString(ActionType value) {
    return Describe(value);
}
std::string ToString(Difficulty value) {
    return Describe(value);
}
std::string ToString(TextSize value) {
    return Describe(value);
}

// Relies on no member having an empty name: a case that returned "" would make its member count as
// undefined.
bool IsDefined(SelectionType value) {
    return !NameOf(value).empty();
}
bool IsDefined(RotationMode value) {
    return !NameOf(value).empty();
}
bool IsDefined(BackgroundStyle value) {
    return !NameOf(value).empty();
}
bool IsDefined(Tileset value) {
    return !NameOf(value).empty();
}
bool IsDefined(MenuType value) {
    return !NameOf(value).empty();
}
bool IsDefined(GameType value) {
    return !NameOf(value).empty();
}
bool IsDefined(ActionType value) {
    return !NameOf(value).empty();
}
bool IsDefined(Difficulty value) {
    return !NameOf(value).empty();
}
bool IsDefined(TextSize value) {
    return !NameOf(value).empty();
}

}  // namespace Tessaro
