#include "platform/win32/win32_skype_transport.h"

#include "platform/win32/windows_api.h"

#include <string>

namespace parlino::win32 {
namespace {

// How long the broadcast waits for each top-level window. A hung window (or one that takes
// longer) is skipped instead of freezing the program; Skype answers the discover message
// with its attach message at once.
constexpr UINT kDiscoverTimeoutMs = 1000;

// The data NotifyOwner is sending from this thread, innermost first; a message that Windows
// delivers from any other thread never finds its pointer here.
thread_local const COPYDATASTRUCT* payloadInFlight = nullptr;

HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(handle);
}

}  // namespace

Win32SkypeTransport::Win32SkypeTransport()
    : attachMessage_(::RegisterWindowMessageW(L"SkypeControlAPIAttach")),
      discoverMessage_(::RegisterWindowMessageW(L"SkypeControlAPIDiscover")) {}

void Win32SkypeTransport::BroadcastDiscover(WindowHandle owner) {
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, discoverMessage_, static_cast<WPARAM>(owner), 0,
                        SMTO_ABORTIFHUNG | SMTO_NORMAL, kDiscoverTimeoutMs, &ignored);
}

std::optional<long> Win32SkypeTransport::SendCopyData(WindowHandle target, WindowHandle owner,
                                                      std::string_view bytes) {
  if (target == 0)
    return std::nullopt;
  std::string buffer(bytes);  // the receiver gets a pointer it may not write through
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(buffer.size());
  data.lpData = buffer.empty() ? nullptr : buffer.data();
  // SMTO_NORMAL (not SMTO_BLOCK): the texts Skype sends back from inside its window procedure
  // are handled while this call waits.
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(ToHwnd(target), WM_COPYDATA, static_cast<WPARAM>(owner),
                            reinterpret_cast<LPARAM>(&data), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                            kAnswerTimeLimitMs, &result) == 0) {
    return std::nullopt;  // gone, hung, or no answer in time
  }
  return static_cast<long>(result);
}

void Win32SkypeTransport::NotifyOwner(WindowHandle owner, unsigned message,
                                      std::string_view payload) {
  if (payload.empty()) {
    ::SendMessageW(ToHwnd(owner), message, static_cast<WPARAM>(owner), 0);
    return;
  }
  std::string buffer(payload);
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(buffer.size() + 1);  // with the terminating zero
  data.lpData = buffer.data();
  const COPYDATASTRUCT* outer = payloadInFlight;
  payloadInFlight = &data;
  ::SendMessageW(ToHwnd(owner), message, static_cast<WPARAM>(owner),
                 reinterpret_cast<LPARAM>(&data));
  payloadInFlight = outer;
}

std::optional<std::string_view> Win32SkypeTransport::PayloadInFlight(
    std::intptr_t messageParam) const {
  const COPYDATASTRUCT* data = payloadInFlight;
  if (data == nullptr || messageParam != reinterpret_cast<std::intptr_t>(data))
    return std::nullopt;
  return std::string_view(static_cast<const char*>(data->lpData), data->cbData - 1);
}

}  // namespace parlino::win32
