#pragma once

#include "fakes/fake_dialog_host.h"
#include "fakes/fake_skype_transport.h"
#include "fakes/fake_speech_library.h"
#include "fakes/fake_speech_route.h"
#include "fakes/fake_system_services.h"
#include "fakes/fake_thread_services.h"
#include "platform/platform.h"

namespace parlino::testing {

// All five fakes, the speech route, and the Platform that bundles them.
struct FakePlatform {
  FakeSkypeTransport transport;
  FakeDialogHost dialogs;
  FakeSpeechLibrary speech;
  FakeSystemServices system;
  FakeThreadServices threads;
  FakeSpeechRoute speechRoute;
  Platform platform{transport, dialogs, speech, system, threads, &speechRoute};
};

}  // namespace parlino::testing
