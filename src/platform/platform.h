#pragma once

#include "platform/dialog_host.h"
#include "platform/skype_transport.h"
#include "platform/speech_library.h"
#include "platform/system_services.h"
#include "platform/thread_services.h"

namespace parlino {

// Everything the portable program reaches outside itself through. WinMain builds the Win32
// implementations; unit tests build fakes.
struct Platform {
  SkypeTransport& transport;
  DialogHost& dialogs;
  SpeechLibrary& speech;
  SystemServices& system;
  ThreadServices& threads;
  // Chooses where speech goes; null where only the companion can speak.
  SpeechRoute* speechRoute = nullptr;
};

}  // namespace parlino
