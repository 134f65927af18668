#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "window_rules.h"

namespace parlino::e2e {

// A window of another process as the accessibility rules see it, read through the platform:
// the controls by Win32 enumeration in the dialog's order, each one's name from the
// accessibility layer, its place in the Tab cycle measured by pressing Tab, and the menu bar.
//
// Two readings go another way than a screen reader's on Windows, because Wine differs:
// - Wine's accessibility layer names a rich edit by its own text, and gives list boxes and list
//   views no name at all (measured), where Windows names each by the label before it. Under
//   Wine these fields are therefore named through the seam that Parlino's Tab read-out speaks
//   a field's name with (FieldLabel: the nearest text label before the field), so the walk
//   checks what the user hears. On Windows every field is named by the accessibility layer.
// - Another process's menus cannot be read under Wine. The menu bar is read from the program's
//   resources (the menu its dialog template names, with its accelerator tables), after checking
//   that the live window has a menu bar exactly when its template names one.
a11y::WindowDescription ReadLiveWindow(HWND window, int templateId, const std::wstring& exePath,
                                       std::vector<std::string>& problems);

// The Tab cycle of a window: the focus is put on its first enabled tab stop (in the dialog's
// order), then Tab is pressed until the focus comes back or stays put. The controls in the order
// the focus reached them.
std::vector<HWND> MeasureTabCycle(HWND window);

}  // namespace parlino::e2e
