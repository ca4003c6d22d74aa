// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.hpp"
#include "platform/render/Types.hpp"

// The keyboard's and the game controller's focus: which control (or which other area, such as
// a game's board) the player acts on without a pointer.
//
// Once per frame (the first enabled canvas's Update runs it, after the pointer's events) the
// focus reads Platform::Input's navigation:
//   Up, Down, Left, Right  the focus goes to the nearest control in that direction on the
//                          screen (NearestInDirection); while the area has the focus, the
//                          moves are the area's, and a move that finds nothing there leaves
//                          it for the nearest control that way;
//   Next, Previous         the next or previous control in reading order (Tab, Shift+Tab),
//                          the area first, round and round;
//   Submit                 the focused control is pressed as a tap on its middle would press
//                          it (Enter, Space, A), or the area is told.
// The controls it can rest on are those a tap on their middle reaches now, interactable: the
// top screen's, never one covered by another screen or masked out of its list. In a list the
// focus moving past the last cell in view scrolls the list by a cell and moves on in the next
// frame.
//
// The ring is drawn around what has the focus while the player uses the keyboard or a
// controller: a press of the pointer hides it, and the next navigation shows it again where it
// was (without moving it). A ring that does not move asks for no frames.
//
// Everything the focus can rest on has a spoken label (SpokenLabel: a control's own label, its
// text, or the words of its handler's name; the area's FocusLabel): what a screen reader would
// say of it. Main thread only.
namespace Platform::UI {

class Selectable;

enum class MoveDirection { Up, Down, Left, Right };

// Of the candidates (frame pixels, y down), the one the focus moves to from `from`: among
// those whose middles lie beyond its middle in that direction, the nearest of those within 45
// degrees of the direction, else the nearest in that half of the screen; -1 when none lies
// that way. Nearest by the gap between the edges along the direction plus twice the gap
// across it (none for those level with it), a tenth of the distance between the middles
// across it telling the rest apart. Ties go to the earlier candidate.
int NearestInDirection(const Render::RectF& from, const std::vector<Render::RectF>& candidates,
                       MoveDirection direction);

// Something besides the controls that can hold the focus: a game's board.
class FocusArea {
public:
    virtual ~FocusArea() = default;
    // Whether it takes the focus now (the board in play, nothing covering it).
    virtual bool FocusAvailable() const = 0;
    // Gives the focus a place in the area when it has none (the first free tile).
    virtual void FocusEnter() = 0;
    // A move while it has the focus; false when nothing lies that way.
    virtual bool FocusMove(MoveDirection direction) = 0;
    virtual void FocusSubmit() = 0;
    virtual std::string FocusLabel() const = 0;
    // Where the ring goes (frame pixels, y down); false when it has no place now.
    virtual bool FocusRect(Render::RectF& rect) const = 0;
};

class Focus {
public:
    // Reads this frame's navigation and acts on it (at most once per frame).
    static void Process();

    // The focused control (nullptr when none, or while the area has the focus).
    static Selectable* Current();
    static bool AreaFocused();
    // Whether the ring shows (the player navigates rather than points).
    static bool Visible();
    // Focuses a control (nullptr: none), showing the ring or not.
    static void Set(Selectable* control, bool visible);
    // What a screen reader would say of what has the focus ("" for nothing).
    static std::string SpokenLabel();
    // A control's spoken label.
    static std::string SpokenLabel(const Selectable& control);
    // Raised with the spoken label when the focus moves to something else or its label changes
    // through the player's navigation: the base of a screen reader's bridge.
    static Event<const std::string&>& OnSpoken();

    static void SetArea(FocusArea* area);
    static void RemoveArea(const FocusArea* area);

    // The steps of the navigation. Each returns whether the focus moved or something was
    // pressed.
    static bool Move(MoveDirection direction);
    static bool Step(bool backwards);
    static bool Submit();

    // The controls the focus can rest on now, in reading order (Tab's).
    static void Candidates(std::vector<Selectable*>& out);
    // A control's rectangle in frame pixels (y down), as its canvas draws it.
    static bool PixelRect(const Selectable& control, Render::RectF& rect);

    // The ring's colours: a band between two thin edges.
    static void SetRingColors(Render::Color band, Render::Color edge);
    // Draws the ring around what has the focus (the UI pass calls it last).
    static void DrawRing();

    // Forgets everything (tests, scene changes).
    static void Reset();
};

}  // namespace Platform::UI
