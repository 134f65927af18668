#include "platform/win32/win32_speech_library.h"

#include "platform/win32/windows_api.h"

#include <string>

#include "platform/win32/dll_search_path.h"
#include "platform/win32/lumivox_exports.h"
#include "platform/win32/system_library.h"
#include "platform/win32/system_paths.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace parlino::win32 {
namespace {

constexpr char kLibraryName[] = "LumivoxExt.dll";

using lumivox::OutputVoiceTextFunction;
using lumivox::StopSoundFunction;

UniqueModule LoadSpeechLibrary() {
  for (const std::string& candidate :
       LibraryCandidates(kLibraryName, ExeFolder(), SystemFolder(), EnvironmentVariable(L"PATH"))) {
    std::wstring path = Wide(candidate);
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    // Missing files and folders are passed over before a load is tried; the first candidate that
    // loads wins.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      continue;
    // A file that exists but does not load (another architecture, say) does not end the search.
    if (HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
      return UniqueModule(module);
  }
  return UniqueModule();
}

}  // namespace

bool Win32SpeechLibrary::OutputVoiceText(std::string_view cp932Text, int flags) {
  UniqueModule library = LoadSpeechLibrary();
  if (!library)
    return false;
  auto output =
      LibraryExport<OutputVoiceTextFunction>(library.Get(), lumivox::kOutputVoiceTextName);
  if (output == nullptr)
    return false;
  std::string text(cp932Text);  // zero-terminated
  output(text.c_str(), flags);
  // True says only that the function was called; nothing it may report is looked at.
  return true;
}

bool Win32SpeechLibrary::StopSound() {
  UniqueModule library = LoadSpeechLibrary();
  if (!library)
    return false;
  auto stop = LibraryExport<StopSoundFunction>(library.Get(), lumivox::kStopSoundName);
  if (stop == nullptr)
    return false;
  stop();
  return true;
}

bool Win32SpeechLibrary::IsFound() {
  UniqueModule library = LoadSpeechLibrary();
  return library &&
         LibraryExport<OutputVoiceTextFunction>(library.Get(), lumivox::kOutputVoiceTextName) !=
             nullptr &&
         LibraryExport<StopSoundFunction>(library.Get(), lumivox::kStopSoundName) != nullptr;
}

}  // namespace parlino::win32
