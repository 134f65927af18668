/*
 * Asks the system services which control has the focus and, when its window class is the rich edit
 * one, speaks its label and text.
 */
#include "contacts/field_readout.h"

#include <algorithm>
#include <string_view>

#include "platform/platform.h"
#include "resource.h"
#include "speech/speech.h"

namespace parlino {

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

void ReadOutFocusedField(Platform& platform) {
  const SystemServices::FocusedField field = platform.system.ReadFocusedField();
  if (!EqualsIgnoringAsciiCase(field.className, RICHEDIT_FIELD_CLASS))
    return;
  // Stopping comes before the empty check, so moving onto an empty rich edit field still silences
  // earlier speech.
  StopSpeech(platform.speech);
  if (!field.value.empty())
    SpeakText(platform.speech, field.name + "　" + field.value);
}

}  // namespace parlino
