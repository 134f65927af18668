#pragma once

#include <string>

#include <windows.h>

namespace parlino::win32 {

// The name the Tab read-out gives a field: the caption of the nearest text label before it in
// the dialog's order, without its access key markers; "" when there is none. It reads only
// window styles, classes and texts, so it works on another process's window too (the
// end-to-end accessibility walk checks fields through it).
std::string FieldLabel(HWND field);

// A static control that shows text, not a picture.
bool IsTextLabel(HWND window);

}  // namespace parlino::win32
