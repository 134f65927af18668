// LumivoxExt.dll: the speech companion's extension library as Parlino calls it. Every call is
// written to the transcript and, where a SAPI voice exists, spoken.
#include <string>
#include <string_view>
#include <type_traits>

#include <windows.h>

#include "platform/win32/lumivox_exports.h"
#include "sapi_speaker.h"
#include "text/encoding.h"
#include "transcript.h"

namespace {

HMODULE thisModule = nullptr;

// Writes line to the transcript, and with the moment of the call to the timed one when asked for.
void Record(long long calledAt, std::string_view line) {
  using namespace parlino::lumivox;
  AppendTranscriptLine(TranscriptPath(thisModule), line);
  const std::wstring timed = TimedTranscriptPath();
  if (!timed.empty())
    AppendTranscriptLine(timed, std::to_string(calledAt) + "\t" + std::string(line));
}

std::wstring ToWide(std::string_view cp932) {
  std::u16string utf16 = parlino::text::Cp932ToUtf16(cp932);
  return std::wstring(utf16.begin(), utf16.end());
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    thisModule = instance;
    DisableThreadLibraryCalls(instance);
    // Parlino loads and frees this library around every call. The C++ runtime linked into it
    // cannot be unloaded cleanly: each unload would leave a thread-local slot (the process has
    // 1,088) and its exception pool (about 73 KB) behind. So the first load keeps it loaded until
    // the process ends, as a library with a worker thread of its own must be (the voice's
    // worker in sapi_speaker.cpp runs this library's code); the later loads and frees only count.
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCWSTR>(&DllMain), &self))
      return FALSE;
  }
  return TRUE;
}

void __stdcall LV_OutputVoiceText(const char* text, int /*flags*/) {
  std::string_view cp932 = text != nullptr ? std::string_view(text) : std::string_view();
  using namespace parlino::lumivox;
  const long long calledAt = CounterMicroseconds();
  try {
    if (DWORD delay = CallDelayMs(); delay != 0)
      Sleep(delay);
    Record(calledAt, SpeakLine(cp932));
    SpeakAloud(ToWide(cp932));
  } catch (...) {
    // Nothing may escape into the caller: speech is fire and forget.
  }
}

void __stdcall LV_StopSound() {
  using namespace parlino::lumivox;
  const long long calledAt = CounterMicroseconds();
  try {
    if (DWORD delay = CallDelayMs(); delay != 0)
      Sleep(delay);
    Record(calledAt, kStopLine);
    StopSpeakingAloud();
  } catch (...) {
  }
}

}  // extern "C"

// The program calls the exports through these types; on i686 the calling convention is part of
// the type, so a stand-in that is not stdcall fails here.
static_assert(
    std::is_same_v<decltype(&LV_OutputVoiceText), parlino::lumivox::OutputVoiceTextFunction>);
static_assert(std::is_same_v<decltype(&LV_StopSound), parlino::lumivox::StopSoundFunction>);
