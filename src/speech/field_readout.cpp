/*
 * Answers the release of Tab, or an access key's focus move, by speaking the rich edit field that
 * now has the focus; other keys and fields of other classes leave the speech as it is.
 */
#include "speech/field_readout.h"

#include <string>

#include "platform/dialog.h"
#include "platform/system_services.h"
#include "resource.h"
#include "speech/announcer.h"
#include "text/ascii_case.h"

namespace parlino {

namespace {

constexpr int kKeyTab = 0x09;

}  // namespace

void ReadOutFieldOnFocusKeyRelease(int releasedKey, SystemServices& system, Announcer& announcer) {
  if (releasedKey != kKeyTab && releasedKey != kAccessKeyMovedFocus)
    return;
  const SystemServices::FocusedField field = system.ReadFocusedField();
  if (!text::EqualsIgnoringAsciiCase(field.className, RICHEDIT_FIELD_CLASS))
    return;
  // An empty field still says where the focus is.
  std::string text = field.value.empty() ? field.name : field.name + "　" + field.value;
  if (text.empty()) {
    // With nothing to say, older speech is still silenced, but only while key read-outs are chosen
    // to be spoken.
    if (announcer.Choices().IsSpoken(AnnouncementKind::KeyReadout))
      announcer.Stop();
    return;
  }
  announcer.StopAndAnnounce({AnnouncementKind::KeyReadout, std::move(text), {}});
}

}  // namespace parlino
