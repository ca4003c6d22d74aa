#include "services/DeviceInfo.hpp"

#include <string>

#include "platform/device/Device.hpp"

namespace Tessaro::MobileExtensions {
namespace {

struct Classified {
    DeviceClass deviceClass = DeviceClass::Unknown;
    std::string profile;  // the device profile it was worked out for
};

Classified& Cached() {
    static Classified classified;
    return classified;
}

}  // namespace

DeviceClass DeviceInfo::Class() {
    Classified& cached = Cached();
    const std::string& profile = Platform::Device::CurrentProfile().name;
    if (cached.deviceClass == DeviceClass::Unknown || cached.profile != profile) {
        const auto memory = Platform::Device::MemoryClass();
        cached.deviceClass = memory.has_value() && *memory <= MinMemoryClass ? DeviceClass::LowEnd
                                                                             : DeviceClass::HighEnd;
        cached.profile = profile;
    }
    return cached.deviceClass;
}

bool DeviceInfo::UseSd() {
    return Class() == DeviceClass::LowEnd;
}

}  // namespace Tessaro::MobileExtensions
