// Parlino.exe: builds the Win32 side of every seam and runs the application.
#include "platform/win32/windows_api.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/parlino_app.h"
#include "platform/platform.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_dialog_host.h"
#include "platform/win32/win32_skype_transport.h"
#include "platform/win32/win32_speech_library.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/win32_thread_services.h"

namespace {

// The rich edit 2.0 library registers the class of the read-only fields; it is loaded from the
// system folder only, never from the current directory.
parlino::win32::UniqueModule LoadRichEdit() {
  HMODULE module = ::LoadLibraryExW(L"riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER) {
    // A system without the LOAD_LIBRARY_SEARCH_* flags: name the system folder ourselves.
    wchar_t folder[MAX_PATH + 1] = {};
    UINT length = ::GetSystemDirectoryW(folder, MAX_PATH + 1);
    if (length > 0 && length < MAX_PATH - 14) {
      std::wstring path(folder, length);
      path += L"\\riched20.dll";
      module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
  }
  return parlino::win32::UniqueModule(module);
}

// COM for the user-interface thread (the shell functions, the Save As dialog, shortcuts).
class ComApartment {
 public:
  ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_))
      ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&controls);
  parlino::win32::UniqueModule richEdit = LoadRichEdit();
  ComApartment com;

  parlino::win32::Win32SkypeTransport transport;
  parlino::win32::Win32DialogHost dialogs(instance);
  parlino::win32::Win32SpeechLibrary speech;
  parlino::win32::Win32SystemServices system(instance);
  parlino::win32::Win32ThreadServices threads(instance);
  parlino::Platform platform{transport, dialogs, speech, system, threads};

  parlino::CParlinoApp app(platform);
  return app.Run();
}
