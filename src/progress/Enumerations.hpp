// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// The small enumerations the settings and the screens share. Their values are fixed: they are
// stored in the preference store and index the screens' picture lists.
//
// ToString gives the member name (used in resource paths and analytics); a value that names no
// member gives its number. IsDefined tells whether a value names a member.
namespace Tessaro {

// What a selection screen lets the player choose.
enum class SelectionType : int32_t { Language = 0, Background = 1, Tileset = 2 };

// The screen orientation policy.
enum class RotationMode : int32_t { Auto = 0, Portrait = 1, Landscape = 2 };

// The background image; indexes the background pictures.
enum class BackgroundStyle : int32_t {
    Red = 0,
    Green = 1,
    Pink = 2,
    Blue = 3,
    Golden = 4,
    Orange = 5,
    Gray = 6,
    Violet = 7,
    Yellow = 8,
};

// The tile skin; its name picks the skin asset.
enum class Tileset : int32_t {
    Default = 0,
    Farm = 1,
    Flower = 2,
    Modern = 3,
    Poker = 4,
    Letters = 5,
};

// Which screen the menu scene opens.
enum class MenuType : int32_t { Start = 0, Chapters = 1, Levels = 2, Daily = 3 };

// Whether the game scene plays a chapter level or a daily challenge.
enum class GameType : int32_t { Standard = 0, Daily = 1 };

// The button chosen in a decision dialog; Close when it was dismissed.
enum class ActionType : int32_t { Close = 0, Left = 1, Right = 2 };

// A level's difficulty.
enum class Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, Master = 3 };

// How large the interface draws its texts (and how tall its rows grow to hold them).
enum class TextSize : int32_t { Normal = 0, Large = 1, Larger = 2 };

std::string ToString(SelectionType value);
std::string ToString(RotationMode value);
std::string ToString(BackgroundStyle value);
std::string ToString(Tileset value);
std::string ToString(MenuType value);
std::string ToString(GameType value);
std::string ToString(ActionType value);
std::string ToString(Difficulty value);
std::string ToString(TextSize value);

bool IsDefined(SelectionType value);
bool IsDefined(RotationMode value);
bool IsDefined(BackgroundStyle value);
bool IsDefined(Tileset value);
bool IsDefined(MenuType value);
bool IsDefined(GameType value);
bool IsDefined(ActionType value);
bool IsDefined(Difficulty value);
bool IsDefined(TextSize value);

}  // namespace Tessaro
