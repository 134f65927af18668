#pragma once

#include <memory>

#include "platform/speech_library.h"

struct ISpVoice;

namespace parlino::win32 {

// Windows' own speech: one SAPI voice (a Japanese one where installed), made by Open on the
// user-interface thread and used only there. Speaking returns at once; a stop purges what is
// queued and what is being said.
class Win32WindowsSpeech : public WindowsSpeech {
 public:
  Win32WindowsSpeech();
  ~Win32WindowsSpeech() override;
  Win32WindowsSpeech(const Win32WindowsSpeech&) = delete;
  Win32WindowsSpeech& operator=(const Win32WindowsSpeech&) = delete;

  bool Open() override;
  bool OutputVoiceText(std::string_view cp932Text, int flags) override;
  bool StopSound() override;
  bool IsFound() override { return voice_ != nullptr; }

 private:
  ISpVoice* voice_ = nullptr;  // owned: released by the destructor
};

}  // namespace parlino::win32
