// SPDX-License-Identifier: MIT
#include "platform/input/Controllers.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/Log.hpp"

namespace Platform::Input::Controllers {
namespace {

// Keeps a list of open SDL game controllers in step with the device events it is given, and can
// plug in a virtual controller. HandleDeviceEvent feeds the list: OpenDevice adds an entry,
// CloseInstance removes it, and Count and Name read it. AttachVirtual creates the device and holds
// its joystick, but the device joins the list like a real one, when its added event is handled.
// Start must succeed before device events or AttachVirtual have an effect; Stop undoes both.
struct Open {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};

struct State {
    bool started = false;
    // In the order they were opened. Name's index counts along this list, so closing one moves the
    // later ones down: when 1 of 0, 1 and 2 goes, 2 becomes 1.
    std::vector<Open> open;
    // The virtual controller: its joystick, held open to set its buttons, and its instance.
    SDL_Joystick* virtualJoystick = nullptr;
    SDL_JoystickID virtualInstance = -1;
};

State& S() {
    static State state;
    return state;
}

std::string NameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name != nullptr && *name != '\0' ? name : "a game controller";
}

void OpenDevice(int deviceIndex) {
    State& s = S();
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The instance id stays with a controller while it is connected, unlike its device index, so
    // it shows whether this device is open already. A second entry would be left behind, because
    // CloseInstance removes one at a time.
    if (std::any_of(s.open.begin(), s.open.end(),
                    [instance](const Open& open) { return open.instance == instance; })) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Write(
            Log::Severity::Warning,
            std::string("Input: a game controller cannot be opened (") + SDL_GetError() + ")");
        return;
    }
    s.open.push_back({controller, instance});
    Log::Write(Log::Severity::Log, "Input: " + NameOf(controller) + " connected");
}

void CloseInstance(SDL_JoystickID instance) {
    State& s = S();
    const auto found = std::find_if(s.open.begin(), s.open.end(), [instance](const Open& open) {
        return open.instance == instance;
    });
    if (found == s.open.end()) {
        return;
    }
    // The name is read from the open controller, so this has to come before the close.
    Log::Write(Log::Severity::Log, "Input: " + NameOf(found->controller) + " disconnected");
    SDL_GameControllerClose(found->controller);
    s.open.erase(found);
}

// The device index the virtual controller has now (others plugged in or out move it), or -1.
int VirtualDeviceIndex() {
    const State& s = S();
    if (s.virtualJoystick == nullptr) {
        return -1;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == s.virtualInstance) {
            return i;
        }
    }
    return -1;
}

}  // namespace

bool Start() {
    State& s = S();
    // SDL counts the starts of a subsystem. A second call must not add one, since Stop quits only
    // once.
    if (s.started) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Write(Log::Severity::Warning,
                   std::string("Input: no game controllers (") + SDL_GetError() + ")");
        return false;
    }
    s.started = true;
    // Controllers plugged in before the start are announced by SDL as added, like later ones;
    // they are opened when those events are read.
    return true;
}

void Stop() {
    State& s = S();
    if (!s.started) {
        return;
    }
    // Done while the subsystem still runs. The loop below then closes the handles directly,
    // because HandleDeviceEvent ignores removal events once started is false.
    DetachVirtual();
    for (const Open& open : s.open) {
        SDL_GameControllerClose(open.controller);
    }
    s.open.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.started = false;
}

bool IsStarted() {
    return S().started;
}

int Count() {
    return static_cast<int>(S().open.size());
}

std::string Name(int index) {
    const State& s = S();
    if (index < 0 || index >= Count()) {
        return {};
    }
    return NameOf(s.open[static_cast<size_t>(index)].controller);
}

void HandleDeviceEvent(const SDL_Event& event) {
    if (!S().started) {
        return;
    }
    // SDL gives `which` two meanings: a device index when a controller is added, an instance id
    // when one is removed. The two helpers take them accordingly.
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        OpenDevice(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        CloseInstance(event.cdevice.which);
    }
}

bool AttachVirtual(std::string& error) {
    State& s = S();
    if (!s.started) {
        error = "the game-controller subsystem is not running";
        return false;
    }
    if (s.virtualJoystick != nullptr) {
        error = "a virtual controller is plugged in already";
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One axis and one button for each game-controller one, as SetVirtualAxis and SetVirtualButton
    // pass the enum's value on as the joystick's own index.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        error = std::string("SDL refuses a virtual controller (") + SDL_GetError() + ")";
        return false;
    }
    s.virtualJoystick = SDL_JoystickOpen(index);
    if (s.virtualJoystick == nullptr) {
        error = std::string("the virtual controller cannot be opened (") + SDL_GetError() + ")";
        // Otherwise the device would stay plugged in with no handle by which DetachVirtual could
        // find it. virtualJoystick is still null, so a later call may try again.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    s.virtualInstance = SDL_JoystickInstanceID(s.virtualJoystick);
    return true;
}

bool DetachVirtual() {
    State& s = S();
    // Looked up before the fields are cleared: VirtualDeviceIndex gives -1 once virtualJoystick is
    // null, and the device would then not be detached.
    const int index = VirtualDeviceIndex();
    if (s.virtualJoystick == nullptr) {
        return false;
    }
    SDL_JoystickClose(s.virtualJoystick);
    s.virtualJoystick = nullptr;
    s.virtualInstance = -1;
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
    return true;
}

bool VirtualAttached() {
    return S().virtualJoystick != nullptr;
}

bool SetVirtualButton(SDL_GameControllerButton button, bool down) {
    State& s = S();
    return s.virtualJoystick != nullptr &&
           SDL_JoystickSetVirtualButton(s.virtualJoystick, button,
                                        down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool SetVirtualAxis(SDL_GameControllerAxis axis, int16_t value) {
    State& s = S();
    return s.virtualJoystick != nullptr &&
           SDL_JoystickSetVirtualAxis(s.virtualJoystick, axis, value) == 0;
}

}  // namespace Platform::Input::Controllers
