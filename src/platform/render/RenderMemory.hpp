// SPDX-License-Identifier: MIT
#pragma once

// The render layer's part of the memory report (platform/core/MemoryReport.hpp): every texture
// with its pixels in memory and its upload, the text labels as one cache, the frame and window
// buffers, and the font files.
namespace Platform::Render {

// Adds the render layer's source to the memory report, once per process (Display::Open calls
// it).
void RegisterMemorySources();

}  // namespace Platform::Render
