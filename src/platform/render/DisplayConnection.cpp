#include "platform/render/DisplayConnection.hpp"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace Platform::Render::DisplayConnection {
namespace {

std::atomic<bool> g_lost{false};
std::string g_name;

using IOErrorHandler = int (*)(::Display*);
using IOErrorExitHandler = void (*)(::Display*, void*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
using SetIOErrorExitHandler = void (*)(::Display*, IOErrorExitHandler, void*);

// Xlib calls this for an I/O error on the connection (the server gone). With an exit handler of
// ours in place it returns, and Xlib's calls on the dead connection fail from then on. Nothing
// here may call into SDL or Xlib again: a call on the dead connection from inside its own error
// would end the process after all.
int OnIOError(::Display*) {
    g_lost.store(true);
    return 0;
}

void OnIOErrorExit(::Display*, void*) {
    g_lost.store(true);
}

// Without an exit handler (Xlib before 1.7) the process must end here, or Xlib ends it: the
// level in progress is kept as at any quit, and nothing is destroyed on the way out.
int OnIOErrorThenEnd(::Display*) {
    g_lost.store(true);
    Log::Write(Log::Severity::Error,
               "Display: the connection to the display " + g_name + " was lost; closing");
    try {
        Engine::SendApplicationPause(true);
    } catch (...) {
        // Leaving is all that is left.
    }
    ::_exit(1);
}

}  // namespace

void Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return;
    }
    // SDL loaded Xlib; its functions are found in that copy rather than linked.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    const auto setHandler =
        reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    const auto setExitHandler =
        reinterpret_cast<SetIOErrorExitHandler>(::dlsym(xlib, "XSetIOErrorExitHandler"));
    const auto displayString =
        reinterpret_cast<char* (*)(::Display*)>(::dlsym(xlib, "XDisplayString"));
    if (setHandler == nullptr) {
        ::dlclose(xlib);
        return;
    }
    const char* name = displayString != nullptr ? displayString(info.info.x11.display) : nullptr;
    g_name = name != nullptr ? name : "";
    if (setExitHandler != nullptr) {
        setExitHandler(info.info.x11.display, OnIOErrorExit, nullptr);
        setHandler(OnIOError);
    } else {
        setHandler(OnIOErrorThenEnd);
    }
    // The library stays loaded as long as SDL's copy does; this handle is not needed again.
    ::dlclose(xlib);
}

bool Lost() {
    return g_lost.load();
}

const std::string& Name() {
    return g_name;
}

void Reset() {
    g_lost.store(false);
}

}  // namespace Platform::Render::DisplayConnection
