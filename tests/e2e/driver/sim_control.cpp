/*
 * Delivers a text command to the simulator by finding its window by class, whatever its caption,
 * and sending the bytes in one blocking WM_COPYDATA message.
 */
#include "driver/sim_control.h"

#include <string>

namespace parlino::e2e {

HWND FindSimWindow() {
  return FindWindowW(kSimWindowClass, nullptr);
}

bool SendSimControl(std::string_view command) {
  HWND sim = FindSimWindow();
  if (sim == nullptr) {
    return false;
  }
  // A string_view need not end in a zero; the copy does, so the size may count it: a 4-character
  // command sends 5 bytes.
  std::string text(command);
  COPYDATASTRUCT data{};
  data.dwData = kSimControlTag;
  data.cbData = static_cast<DWORD>(text.size() + 1);
  data.lpData = text.data();
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(sim, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                             5000, &result) != 0 &&
         result != 0;
}

}  // namespace parlino::e2e
