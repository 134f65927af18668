#pragma once

#include <windows.h>

namespace parlino::win32 {

// The custom draw of a disabled push button (NM_CUSTOMDRAW sent to its dialog): its caption in
// a grey readable on the button's face (4.5:1 and more), not the system's pale grey of about
// 2.4:1. Returns whether it drew the caption; result is then the dialog's answer.
bool DrawDisabledButtonCaption(const NMHDR& header, LRESULT& result);

}  // namespace parlino::win32
