// The Tab and access key read-out shared by every window with rich edit fields.
#include "speech/field_readout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_speech_library.h"
#include "fakes/fake_system_services.h"
#include "platform/dialog.h"
#include "speech/announcer.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

TEST(FieldReadout, TabOrAnAccessKeyOnARichEditStopsSpeechAndSpeaksItsLabelAndText) {
  constexpr int kTab = 0x09;
  struct Case {
    int key;
    std::string className;
    std::string name;
    std::string value;
    Texts spoken;
    bool keyReadoutOn = true;
  };
  const std::vector<Case> cases = {
      {kTab, "RichEdit20W", "表示名", "佐藤 花子", {"<stop>", "表示名　佐藤 花子"}},
      {kTab, "RICHEDIT20W", "表示名", "x", {"<stop>", "表示名　x"}},  // the class in any case
      // An empty field (the search field as the add-contact window opens): its label.
      {kTab,
       "RichEdit20W",
       "Skype名、氏名、メールアドレスで検索(A)",
       "",
       {"<stop>", "Skype名、氏名、メールアドレスで検索(A)"}},
      {kTab, "RichEdit20W", "", "", {"<stop>"}},  // nothing to say: only the stop
      {kTab, "SysListView32", "表示名", "佐藤 花子", {}},
      {kTab, "", "", "", {}},  // the focus outside the program
      // An access key (Alt+N onto the label 相手名(N)) that moved the focus: the same as Tab.
      {kAccessKeyMovedFocus,
       "RichEdit20W",
       "相手名(N)",
       "佐藤 花子",
       {"<stop>", "相手名(N)　佐藤 花子"}},
      {kAccessKeyMovedFocus, "Button", "保留(O)", "", {}},
      {'S', "RichEdit20W", "表示名", "佐藤 花子", {}},  // only Tab and access keys
      // Key read-outs switched off: neither a stop nor the field.
      {kTab, "RichEdit20W", "表示名", "佐藤 花子", {}, false},
      {kTab, "RichEdit20W", "", "", {}, false},
  };
  for (const Case& c : cases) {
    FakeSystemServices system;
    FakeSpeechLibrary speech;
    Announcer announcer(speech, system);
    SpeechChoices choices = SpeechChoices::Defaults();
    choices.spoken[static_cast<std::size_t>(AnnouncementKind::KeyReadout)] = c.keyReadoutOn;
    announcer.SetChoices(choices);
    system.focusedField = {c.className, c.name, c.value};
    ReadOutFieldOnFocusKeyRelease(c.key, system, announcer);
    EXPECT_EQ(speech.spoken, c.spoken) << c.key << " " << c.className << " " << c.value;
  }
}

}  // namespace
}  // namespace parlino::testing
