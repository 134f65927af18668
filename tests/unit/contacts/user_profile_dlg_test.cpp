// The user profile viewer through a fake window: what it asks, when it fills, the sex words,
// only the user asked for, Skype's refusal, long values, closing and the Tab read-out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contacts/contact_view_fixture.h"
#include "contacts/user_profile_dlg.h"
#include "speech/announcer.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr int kFullName = 1078, kHandle = 1079, kSex = 1080, kLanguage = 1081, kCountry = 1082,
              kHomepage = 1083, kAbout = 1084;
// The seven value fields in one array, for the checks that treat them alike. The labels beside
// them have other ids and are checked apart.
constexpr int kFields[] = {kFullName, kHandle, kSex, kLanguage, kCountry, kHomepage, kAbout};

// Fixture that runs one viewer against the fake window. Members are built in the order declared,
// so the announcer has to stand before the viewer that takes it. One test may call Show several
// times on the same viewer, which is how leftovers from an earlier user would come to light.
class UserProfileDlgTest : public ContactViewTest {
 protected:
  // Shows the viewer for user; while it is open, user plays the user on its window.
  void Show(const std::string& name, std::function<void(FakeDialogSurface&)> user) {
    viewer.SetUserName(name);
    // RunModal calls this after OnInit, so the viewer's opening work is already done when user
    // runs. The returned kIdCancel is the dialog's result only if user did not close the window,
    // since a closed surface gives its own closeResult.
    fake.dialogs.onModal = [&, user](Dialog&, FakeDialogSurface& window) {
      user(window);
      return mb::kIdCancel;
    };
    // The fake window is destroyed before RunModal returns. Checks on its fields and timers
    // therefore belong inside user; after Show only the link, the viewer and the other fakes can
    // be examined.
    fake.dialogs.RunModal(viewer, kOwner);
  }

  // Skype's six answers about name, as the viewer's requests get them.
  void Answer(const std::string& name, const std::map<std::string, std::string>& values) {
    // The map is walked in alphabetical order, ABOUT first and SEX last, while the requests go out
    // as FULLNAME, SEX and so on. The viewer must therefore cope with answers in another order
    // than it asked. An empty value gives a line that ends in the blank after the property.
    for (const auto& [property, value] : values)
      link.Decode("USER " + name + " " + property + " " + value);
  }

  // Copies all seven texts, so one comparison shows both a wrong value and a value in the wrong
  // field.
  std::map<int, std::string> Fields(const FakeDialogSurface& window) const {
    std::map<int, std::string> texts;
    for (int field : kFields)
      texts[field] = window.Text(field);
    return texts;
  }

  const std::map<std::string, std::string> bob = {
      {"FULLNAME", "Bob Brown"},           {"SEX", "MALE"},
      {"LANGUAGE", "en English"},          {"COUNTRY", "us United States"},
      {"HOMEPAGE", "http://bob.example/"}, {"ABOUT", "音声で Skype を使っています。"}};
  Announcer announcer{fake.speech, fake.system};
  CUserProfileDlg viewer{fake.platform, link, announcer};
};

TEST_F(UserProfileDlgTest, OpeningAsksForTheSixPropertiesAndWaits) {
  Show("bob", [&](FakeDialogSurface& window) {
    EXPECT_EQ(window.Caption(), "Parlino - bobのプロフィール");
    EXPECT_EQ(Sent(),
              (Texts{"GET USER bob FULLNAME", "GET USER bob SEX", "GET USER bob LANGUAGE",
                     "GET USER bob COUNTRY", "GET USER bob HOMEPAGE", "GET USER bob ABOUT"}));
    // The map is compared whole: timer 1 with a period of 1000 ms, and no other timer.
    EXPECT_EQ(window.timers, (std::map<int, unsigned>{{1, 1000}}));
    for (int label : {1091, 1149, 1092, 1097, 1094, 1101, 1102})
      EXPECT_EQ(window.controls[label].font, 0) << label;
    for (int field : kFields) {
      EXPECT_EQ(window.controls[field].font, 2) << field;
      EXPECT_EQ(window.controls[field].textLimit, field == kAbout ? 4096 : 256) << field;
      EXPECT_EQ(window.Text(field), "") << field;
    }
    EXPECT_EQ(window.controls[2].font, 3);
    EXPECT_TRUE(viewer.WhiteStaticBackground());

    // Five answers are not enough.
    auto five = bob;
    // five is a copy because the shared answers are const and the missing one is still needed
    // below.
    five.erase("ABOUT");
    Answer("bob", five);
    // The fake keeps timers but does not fire them, so each tick is played by hand. With one
    // answer missing, the tick must leave the field blank and the timer running for another try.
    viewer.OnTimer(1);
    EXPECT_EQ(window.Text(kFullName), "");
    EXPECT_TRUE(window.TimerRunning(1));

    // Only the missing answer is sent now. The five before it must have been kept over the tick,
    // or the fields below could not all be filled.
    Answer("bob", {{"ABOUT", bob.at("ABOUT")}});
    viewer.OnTimer(1);
    EXPECT_FALSE(window.TimerRunning(1));
    EXPECT_EQ(Fields(window),
              (std::map<int, std::string>{{kFullName, "Bob Brown"},
                                          {kHandle, "bob"},
                                          {kSex, "男性"},
                                          {kLanguage, "en English"},
                                          {kCountry, "us United States"},
                                          {kHomepage, "http://bob.example/"},
                                          {kAbout, "音声で Skype を使っています。"}}));
  });
}

// Skype answers inside each send: the fields are filled as the window opens, with no timer.
TEST_F(UserProfileDlgTest, AnswersInsideTheSendsFillTheWindowAtOnce) {
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent& sent) {
    // Takes the property off the end of the request: the bytes before the first NUL are "GET USER
    // bob SEX", and what follows the last blank is "SEX". A request for anything but the six
    // properties makes bob.at throw, which fails the test.
    const std::string command = sent.bytes.substr(0, sent.bytes.find('\0'));
    const std::string property = command.substr(command.rfind(' ') + 1);
    link.Decode("USER bob " + property + " " + bob.at(property));
  };
  Show("bob", [&](FakeDialogSurface& window) {
    EXPECT_TRUE(window.timers.empty());
    EXPECT_EQ(window.Text(kFullName), "Bob Brown");
    EXPECT_EQ(window.Text(kAbout), "音声で Skype を使っています。");
  });
}

TEST_F(UserProfileDlgTest, SexWordsAndValuesNotSet) {
  // The match is exact and depends on case: "male" gets the same word as an empty or unknown
  // value.
  const std::pair<std::string, std::string> cases[] = {{"MALE", "男性"},
                                                       {"FEMALE", "女性"},
                                                       {"UNKNOWN", "設定なし"},
                                                       {"", "設定なし"},
                                                       {"male", "設定なし"}};
  for (const auto& sexAndWord : cases) {
    // A lambda cannot capture structured bindings before C++20, so the pair is split into named
    // references that [&] can take.
    const std::string& sex = sexAndWord.first;
    const std::string& word = sexAndWord.second;
    Show("carol", [&](FakeDialogSurface& window) {
      // ABOUT holds a single blank instead of nothing, and that too must count as not set.
      Answer("carol", {{"FULLNAME", ""},
                       {"SEX", sex},
                       {"LANGUAGE", ""},
                       {"COUNTRY", ""},
                       {"HOMEPAGE", ""},
                       {"ABOUT", " "}});
      viewer.OnTimer(1);
      EXPECT_EQ(window.Text(kSex), word) << sex;
      EXPECT_EQ(window.Text(kFullName), "設定なし");
      EXPECT_EQ(window.Text(kHomepage), "設定なし");
      EXPECT_EQ(window.Text(kAbout), "設定なし");
      // No answer carries the handle as a value, so it has to come from SetUserName.
      EXPECT_EQ(window.Text(kHandle), "carol") << "the name asked for";
    });
  }
}

// Nothing of one user is ever shown as another's: the previous answers are forgotten before
// asking and when the window closes, and a late reply about the user viewed before is ignored.
TEST_F(UserProfileDlgTest, ShowsOnlyTheUserAskedFor) {
  // The window closes without a tick, so the answers have reached the link's viewedProfile but not
  // the fields. The next check shows that closing clears them there.
  Show("bob", [&](FakeDialogSurface&) { Answer("bob", bob); });
  EXPECT_EQ(link.viewedProfile.fullName, "") << "forgotten on close";
  EXPECT_EQ(link.userPropertyRequests.at("SEX").active, 0);

  // Six requests are still open when this window goes. None may stay active, or a later answer
  // could be taken for one that the next user is waiting for.
  Show("bob", [&](FakeDialogSurface&) {});  // closed before Skype answered
  for (const char* property : {"FULLNAME", "SEX", "LANGUAGE", "COUNTRY", "HOMEPAGE", "ABOUT"})
    EXPECT_EQ(link.userPropertyRequests.at(property).active, 0) << property;

  Show("carol", [&](FakeDialogSurface& window) {
    // This is a complete set of six, so a viewer that counted answers without comparing the name
    // would fill the window at the next tick.
    Answer("bob", bob);  // late answers about bob
    viewer.OnTimer(1);
    EXPECT_EQ(Fields(window)[kFullName], "");
    EXPECT_TRUE(window.TimerRunning(1));
    Answer("carol", {{"FULLNAME", "Carol Cole"},
                     {"SEX", "FEMALE"},
                     {"LANGUAGE", "ja"},
                     {"COUNTRY", "jp Japan"},
                     {"HOMEPAGE", ""},
                     {"ABOUT", ""}});
    viewer.OnTimer(1);
    EXPECT_EQ(window.Text(kFullName), "Carol Cole");
    EXPECT_EQ(window.Text(kSex), "女性");
    EXPECT_EQ(window.Text(kLanguage), "ja");
  });
}

// A user Skype does not know: every property is refused, and the fields say "not set".
TEST_F(UserProfileDlgTest, RefusedPropertiesShowAsNotSet) {
  // The refusal names neither the user nor the property. It arrives inside the send, while just
  // that request is being made.
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent&) {
    link.Decode("ERROR 9 Unknown user");
  };
  Show("ghost", [&](FakeDialogSurface& window) {
    EXPECT_TRUE(window.timers.empty());
    for (int field : {kFullName, kSex, kLanguage, kCountry, kHomepage, kAbout})
      EXPECT_EQ(window.Text(field), "設定なし") << field;
    EXPECT_EQ(window.Text(kHandle), "ghost");
  });
}

// Values of any length are cut at the field's limit, never inside a character.
TEST_F(UserProfileDlgTest, LongValuesAreCutToTheFieldsWithoutSplittingACharacter) {
  std::string longName;
  // Each of these characters is three bytes in UTF-8 but one UTF-16 unit, so the loop uses 255
  // units of the 256 allowed.
  for (int i = 0; i < 255; ++i)
    longName += "あ";
  longName += "\U0001F600";  // two units where one is left
  std::string longAbout(100000, 'x');
  Show("bob", [&](FakeDialogSurface& window) {
    Answer("bob", {{"FULLNAME", longName},
                   {"SEX", "MALE"},
                   {"LANGUAGE", "ja"},
                   {"COUNTRY", "jp"},
                   {"HOMEPAGE", std::string(300, 'h')},
                   {"ABOUT", longAbout}});
    viewer.OnTimer(1);
    // The last character needs two units, and 255 + 2 = 257 is over the limit of 256. It must be
    // dropped whole, which leaves 255 characters of 3 bytes, 765 bytes in all.
    EXPECT_EQ(window.Text(kFullName), longName.substr(0, 255 * 3));
    EXPECT_EQ(window.Text(kHomepage), std::string(256, 'h'));
    // The fake's SetText stores what it is given and does not apply textLimit, so the cut seen
    // here was made before the text reached the window.
    EXPECT_EQ(window.Text(kAbout), std::string(4096, 'x'));
  });
}

TEST_F(UserProfileDlgTest, EnterDoesNothingAndEscapeOrCloseCancels) {
  for (int command : {2, 32836}) {
    Show("bob", [&](FakeDialogSurface& window) {
      // Command 1 comes first because closed stays true once it is set; after the other command
      // this check would prove nothing.
      viewer.OnCommand(1, false);
      EXPECT_FALSE(window.closed);
      viewer.OnCommand(command, command != 2);
      EXPECT_TRUE(window.closed);
      // Read from the surface and not from RunModal's result, which would be kIdCancel here even
      // if the viewer had not closed itself.
      EXPECT_EQ(window.closeResult, mb::kIdCancel);
    });
  }
}

TEST_F(UserProfileDlgTest, TabOnAFieldReadsItsLabelAndText) {
  Show("bob", [&](FakeDialogSurface&) {
    // The announcer gets the focused field from the fake system, as class, label and text, so the
    // test sets it there and not on the window.
    fake.system.focusedField = {"RichEdit20W", "表示名(D)", "Bob Brown"};
    EXPECT_FALSE(viewer.OnKeyUp(0x09));
  });
  // Running speech is stopped before the new text is spoken, and label and text are joined by a
  // full-width space. The list belongs to the fixture, so it can still be read after the window
  // has closed.
  EXPECT_EQ(fake.speech.spoken, (Texts{"<stop>", "表示名(D)　Bob Brown"}));
}

}  // namespace
}  // namespace parlino::testing
