#pragma once

#include <SDL.h>

#include <string>

// The connection of a window to its display server. When the X server goes away (a session that
// ends, a remote display that drops), Xlib's own handler prints its lines and calls exit() from
// inside whatever call found out: the static destructors then run under the frame loop's feet,
// and the program crashed, aborted or spun. Here the loss is only noted; the display's wait for
// events looks at it at least once a second, and the frame loop then ends the program as at any
// other quit (see Display).
namespace Platform::Render::DisplayConnection {

// Starts watching the connection of this window (X11 only; other drivers are left alone).
void Watch(SDL_Window* window);

// True once the connection has been lost.
bool Lost();

// The display's name (":0"), for the line that says what happened.
const std::string& Name();

// Forgets a loss (a new window in the same process).
void Reset();

}  // namespace Platform::Render::DisplayConnection
