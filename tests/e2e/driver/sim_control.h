#pragma once

#include <string_view>

#include <windows.h>

namespace parlino::e2e {

inline constexpr wchar_t kSimWindowClass[] = L"ParlinoSkypeSim";
inline constexpr ULONG_PTR kSimControlTag = 0x534B5953;  // 'SKYS'

// The simulator's control window, or nullptr while it is not running.
HWND FindSimWindow();

// Hands one UTF-8 control command to the simulator (WM_COPYDATA tagged 'SKYS', the text and its
// terminating zero). False when the simulator is not running or did not take it.
bool SendSimControl(std::string_view command);

}  // namespace parlino::e2e
