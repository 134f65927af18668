#pragma once

#include "platform/win32/windows_api.h"

namespace parlino::win32 {

// A test tool outside the process asks a dialog window how large one of its controls' captions
// is drawn in that control's own font (a font of another process cannot be measured from
// outside): the message kCaptionExtentQuery, sent to the dialog with wParam the control's window
// and lParam the width in pixels to break lines at (0: one line), is answered with
// MAKELONG(width, height) of the caption as DrawText lays it out, "&" marking an access key
// unless the control draws it as it is; -1 for a window that is not the dialog's control. The
// dialog host answers it only when the test hooks were on at its start (PARLINO_TEST_HOOKS=1);
// otherwise the message goes on like any unknown one.
inline constexpr UINT kCaptionExtentQuery = 0x8331;

// The answer to kCaptionExtentQuery, measured in this process.
LRESULT MeasureCaption(HWND dialog, HWND control, int wrapWidth);

}  // namespace parlino::win32
