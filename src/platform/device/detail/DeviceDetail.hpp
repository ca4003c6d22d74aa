// SPDX-License-Identifier: MIT
#pragma once

// Resets of the device layer's parts, called by Platform::Device::Reset.
namespace Platform::Device::Detail {

void ResetLinks();
void ResetShare();

}  // namespace Platform::Device::Detail
