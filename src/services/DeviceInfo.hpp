#pragma once

#include <cstdint>

namespace Tessaro::MobileExtensions {

enum class DeviceClass : int32_t { Unknown = 0, LowEnd = 1, HighEnd = 2 };

// What kind of device the game runs on, as far as what it loads is concerned.
struct DeviceInfo {
    // Per-app memory class (megabytes, as the phone's OS reports it) up to which a device is
    // low-end.
    static constexpr int MinMemoryClass = 128;

    // True on a low-end device, which loads the reduced ("_SD") tile atlases, interface kit and
    // backgrounds. The rule for now: the device reports a memory class and it is at most
    // MinMemoryClass (the lowend profile's 96 MB); a desktop reports none. Classified once per
    // device profile.
    static bool UseSd();
    static DeviceClass Class();
};

}  // namespace Tessaro::MobileExtensions
