// SPDX-License-Identifier: MIT
#pragma once

namespace App {

// "uitest": the engine's visual test page — tiles of several skins at several sorting orders
// and depths, a particle burst where a tile is tapped, and a camera over them.
void RegisterUiTestScene();

}  // namespace App
