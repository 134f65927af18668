#include "speech/field_readout.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system_services.h"
#include "resource.h"
#include "speech/speech.h"

namespace parlino {

namespace {

constexpr int kKeyTab = 0x09;

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

}  // namespace

void ReadOutFieldOnTabRelease(int releasedKey, SystemServices& system, SpeechLibrary& speech) {
  if (releasedKey != kKeyTab)
    return;
  const SystemServices::FocusedField field = system.ReadFocusedField();
  if (!EqualsIgnoringAsciiCase(field.className, RICHEDIT_FIELD_CLASS))
    return;
  StopSpeech(speech);
  if (!field.value.empty())
    SpeakText(speech, field.name + "　" + field.value);
}

}  // namespace parlino
