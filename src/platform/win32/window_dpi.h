#pragma once

#include "platform/win32/windows_api.h"

namespace parlino::win32 {

// The dots per inch the window is shown at: the window's own where Windows tells it
// (GetDpiForWindow, Windows 10 1607 and later), else the screen's; 96 when neither answers.
int WindowDpi(HWND window);

// A length given in pixels at 96 dots per inch, in pixels at dpi (rounded to the nearest).
inline int ScaledToDpi(int pixelsAt96, int dpi) {
  return ::MulDiv(pixelsAt96, dpi, 96);
}

}  // namespace parlino::win32
