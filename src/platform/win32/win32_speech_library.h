#pragma once

#include "platform/speech_library.h"

namespace parlino::win32 {

// "LumivoxExt.dll", loaded by full path for every call and freed again. The current directory
// is never searched: see dll_search_path.h for the order.
class Win32SpeechLibrary : public SpeechLibrary {
 public:
  bool OutputVoiceText(std::string_view cp932Text, int flags) override;
  bool StopSound() override;
  bool IsFound() override;
};

}  // namespace parlino::win32
