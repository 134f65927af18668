#include "speech/field_readout.h"

#include <string>

#include "platform/system_services.h"
#include "resource.h"
#include "speech/speech.h"
#include "text/ascii_case.h"

namespace parlino {

namespace {

constexpr int kKeyTab = 0x09;

}  // namespace

void ReadOutFieldOnTabRelease(int releasedKey, SystemServices& system, SpeechLibrary& speech) {
  if (releasedKey != kKeyTab)
    return;
  const SystemServices::FocusedField field = system.ReadFocusedField();
  if (!text::EqualsIgnoringAsciiCase(field.className, RICHEDIT_FIELD_CLASS))
    return;
  StopSpeech(speech);
  // An empty field still says where the focus is.
  if (!field.value.empty())
    SpeakText(speech, field.name + "　" + field.value);
  else if (!field.name.empty())
    SpeakText(speech, field.name);
}

}  // namespace parlino
