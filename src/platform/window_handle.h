#pragma once

#include <cstdint>

namespace parlino {

// An opaque window handle: the numeric value of a Win32 HWND, or 0 for none.
// The portable layers keep and compare handles without knowing what they are.
using WindowHandle = std::uintptr_t;

}  // namespace parlino
