// Parlino.exe: builds the Win32 side of every seam and runs the application.
#include "platform/win32/windows_api.h"

#include <commctrl.h>
#include <objbase.h>

#include <memory>
#include <string>

#include "app/parlino_app.h"
#include "platform/platform.h"
#include "platform/win32/crash_report.h"
#include "platform/win32/system_library.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_dialog_host.h"
#include "platform/win32/win32_skype_transport.h"
#include "platform/win32/win32_speech_library.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/win32_thread_services.h"
#include "platform/win32/win32_windows_speech.h"
#include "speech/speech_router.h"
#include "speech/speech_thread.h"

namespace {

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

// "crash.log" beside the program (see crash_report.h).
std::wstring CrashReportPath() {
  std::wstring path(MAX_PATH * 2, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), MAX_PATH * 2);
  path.resize(length < MAX_PATH * 2 ? length : 0);
  path.erase(path.find_last_of(L'\\') + 1);
  return path + L"crash.log";
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  parlino::win32::InstallCrashReport(CrashReportPath().c_str());
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&controls);
  // The rich edit 2.0 library registers the class of the read-only fields.
  parlino::win32::UniqueModule richEdit = parlino::win32::LoadSystemLibrary(L"riched20.dll");
  ComApartment com;

  parlino::win32::Win32SkypeTransport transport;
  parlino::win32::Win32DialogHost dialogs(instance);
  // The companion's library is called on a thread of its own: it may answer late. Windows' own
  // speech stays on this thread, where its voice is made, and never blocks.
  parlino::SpeechThread companion(std::make_unique<parlino::win32::Win32SpeechLibrary>());
  parlino::win32::Win32WindowsSpeech windowsSpeech;
  parlino::SpeechRouter speech(companion, windowsSpeech);
  parlino::win32::Win32SystemServices system(instance);
  parlino::win32::Win32ThreadServices threads(instance);
  parlino::Platform platform{transport, dialogs, speech, system, threads, &speech};

  parlino::CParlinoApp app(platform);
  return app.Run();
}
