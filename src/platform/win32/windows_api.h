#pragma once

// <windows.h> for the Win32 side, without the two A/W name macros that would rename members of
// the seams (DialogSurface::MessageBox, SystemServices::DeleteFile) in these files only. Call
// the wide functions by their W names.
#include <windows.h>

#undef MessageBox
#undef DeleteFile
