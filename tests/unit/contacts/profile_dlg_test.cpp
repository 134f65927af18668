// The own profile editor through a fake window: the twelve questions, the form filled only once
// all twelve are answered, the birth date checks, and the twelve SET PROFILE commands, which
// never publish a placeholder or wipe a value the user did not touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "contacts/contact_view_fixture.h"
#include "contacts/profile_dlg.h"
#include "contacts/profile_form.h"
#include "skype/skype_event.h"
#include "speech/announcer.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

// The ids do not run in the order of the form: kPhoneHome (1025) lies between kJapanese (1024) and
// kLanguageUnset (1026). Loops over the controls therefore go through a list such as kInputs,
// never through a range of ids.
constexpr int kFullName = 1012, kMale = 1013, kFemale = 1014, kSexUnset = 1015;
constexpr int kYear = 1016, kMonth = 1017, kDay = 1018, kJapan = 1019, kCountryUnset = 1021;
constexpr int kProvince = 1033, kCity = 1023, kJapanese = 1024, kLanguageUnset = 1026;
constexpr int kPhoneHome = 1025, kPhoneOffice = 1027, kPhoneMobile = 1028;
constexpr int kHomepage = 1031, kAbout = 1032, kSet = 1041;
// The controls that must be disabled until the form is filled and enabled afterwards. An input
// missing here goes unchecked in both states.
constexpr int kInputs[] = {kFullName,    kMale,     kFemale,        kSexUnset,     kYear,
                           kMonth,       kDay,      kJapan,         kCountryUnset, kProvince,
                           kCity,        kJapanese, kLanguageUnset, kPhoneHome,    kPhoneOffice,
                           kPhoneMobile, kHomepage, kAbout,         kSet};

// The order is part of the check. The opening GETs are compared with it one by one, the late
// answers are fed in this order, and BIRTHDAY, COUNTRY and LANGUAGES are picked out of the SET
// commands by their places 2, 3 and 6.
const Texts kProperties = {"FULLNAME",     "SEX",          "BIRTHDAY",  "COUNTRY",
                           "PROVINCE",     "CITY",         "LANGUAGES", "PHONE_HOME",
                           "PHONE_OFFICE", "PHONE_MOBILE", "HOMEPAGE",  "ABOUT"};

// Plays Skype's side of the conversation. Each command the dialog sends reaches the onSend
// handler, which answers from profile, getRefused and setRefused through link.Decode before the
// send returns. Tests change those three members first and then call Show.
class ProfileDlgTest : public ContactViewTest {
 protected:
  ProfileDlgTest() {
    fake.dialogs.ownerSurfaces[kOwner] = &owner;
    fake.transport.onSend = [this](const FakeSkypeTransport::Sent& sent) {
      // The text ends at the NUL in the sent bytes. Without one, find gives npos and the whole of
      // bytes is taken.
      const std::string command = sent.bytes.substr(0, sent.bytes.find('\0'));
      const std::string kGet = "GET PROFILE ";
      // Inside this handler kSet is the command prefix and hides the control id of the same name.
      const std::string kSet = "SET PROFILE ";
      // rfind with position 0 can match only at the start, so this is a prefix test.
      if (command.rfind(kSet, 0) == 0) {
        // The property runs from the end of the prefix to the next space. In "SET PROFILE CITY
        // 品川区" the prefix is 12 characters and the next space is at 16, so 4 characters, "CITY",
        // are taken. An emptied value still works because the space after the property is sent
        // too.
        const std::string property =
            command.substr(kSet.size(), command.find(' ', kSet.size()) - kSet.size());
        // Skype answers every command: a refusal, or the value it now holds.
        if (setRefused.count(property) != 0)
          Skype("ERROR 552 SET PROFILE: invalid value");
        else
          Skype("PROFILE " + command.substr(kSet.size()));
        return;
      }
      // Only GETs depend on answering. SETs are handled above, so a test that holds back the GET
      // answers still gets its SET commands answered.
      if (command.rfind(kGet, 0) != 0 || !answering)
        return;
      const std::string property = command.substr(kGet.size());
      // A value in profile wins over getRefused, so a test that wants a refusal must also erase
      // the property from profile. A property in neither gets no answer at all.
      const auto value = profile.find(property);
      if (value != profile.end())
        Skype("PROFILE " + property + " " + value->second);
      else if (getRefused.count(property) != 0)
        Skype("ERROR 7 GET: invalid WHAT");
    };
  }

  // Opens the editor; user plays the user once the first tick has passed.
  int Show(std::function<void(FakeDialogSurface&)> user) {
    // The first tick is needed because the form fills on a timer tick, not when an answer is
    // decoded. Sent() is called before it, so opened holds what opening alone sent and user starts
    // with an empty record.
    fake.dialogs.onModal = [this, user](Dialog&, FakeDialogSurface& window) {
      opened = Sent();
      dlg.OnTimer(1);
      user(window);
      return mb::kIdCancel;
    };
    // The kIdCancel returned by the handler is not what comes back after a successful Set: the
    // window was closed with kIdOk by then, and the untouched-form test expects that result.
    return fake.dialogs.RunModal(dlg, kOwner);
  }

  // The SET PROFILE commands sent, each "PROPERTY value".
  Texts SetCommands() {
    Texts values;
    // Sent() also forgets what it returns, so a second call gives only the commands sent since the
    // first, and any GETs in between are dropped.
    for (const std::string& command : Sent()) {
      // The prefix is 12 characters long. "SET PROFILE CITY 品川区" becomes "CITY 品川区", and an empty
      // value keeps its trailing space, as in "CITY ".
      if (command.rfind("SET PROFILE ", 0) == 0)
        values.push_back(command.substr(12));
    }
    return values;
  }

  // Skype's answers to GET PROFILE, by property; a property left out is never answered.
  std::map<std::string, std::string> profile = {
      {"FULLNAME", "山田 太郎"},    {"SEX", "MALE"},           {"BIRTHDAY", "19750307"},
      {"COUNTRY", "jp Japan"},      {"PROVINCE", "東京都"},    {"CITY", "品川区"},
      {"LANGUAGES", "ja"},          {"PHONE_HOME", "03-1234"}, {"PHONE_OFFICE", ""},
      {"PHONE_MOBILE", "090-9876"}, {"HOMEPAGE", ""},          {"ABOUT", "音声で使っています"}};
  // One text from Skype, decoded as the main window does.
  void Skype(const std::string& text) { decoded.push_back(link.Decode(text).code); }

  std::set<std::string> getRefused;  // properties whose GET PROFILE Skype refuses
  std::set<std::string> setRefused;  // properties whose SET PROFILE Skype refuses
  bool answering = true;             // Skype answers GET PROFILE inside the send
  // The event code of each decoded text, in order, so that a test can count the refusals the link
  // recognised.
  std::vector<int> decoded;
  FakeDialogSurface owner{kOwner};
  // Must stay above dlg, which is constructed with a reference to it.
  Announcer announcer{fake.speech, fake.system};
  CProfileDlg dlg{fake.platform, link, announcer};
  // The commands sent before the first tick, stored by Show.
  Texts opened;
};

TEST_F(ProfileDlgTest, OpeningAsksTwelvePropertiesWithInputsDisabled) {
  // ABOUT is now neither in profile nor in getRefused, so it stays unanswered and the other eleven
  // properties are answered.
  profile.erase("ABOUT");
  Show([&](FakeDialogSurface& window) {
    Texts expected;
    for (const std::string& property : kProperties)
      expected.push_back("GET PROFILE " + property);
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(window.timers.at(1), 1000u);
    for (int id : kInputs)
      EXPECT_FALSE(window.IsEnabled(id)) << id;
    EXPECT_EQ(window.Text(kFullName), "") << "eleven answers do not fill the form";
    dlg.EnableSkypeFunctions(true);
    EXPECT_FALSE(window.IsEnabled(kSet)) << "a reconnect must not enable Set on an empty form";
    // The command is called directly, past the disabled button, so the handler itself must refuse
    // to send from an unfilled form.
    dlg.OnCommand(kSet, false);
    EXPECT_TRUE(SetCommands().empty());

    // The last answer arrives outside any send. The tick after it fills the form, enables the
    // inputs and stops the timer.
    link.Decode("PROFILE ABOUT よろしく");
    dlg.OnTimer(1);
    EXPECT_FALSE(window.TimerRunning(1));
    for (int id : kInputs)
      EXPECT_TRUE(window.IsEnabled(id)) << id;
    EXPECT_EQ(window.Text(kAbout), "よろしく");
    EXPECT_EQ(window.controls[kFullName].textLimit, 50);
    EXPECT_EQ(window.controls[kAbout].textLimit, 100);
    EXPECT_EQ(window.controls[kYear].textLimit, 4);
    EXPECT_EQ(window.controls[1103].font, 0);
    EXPECT_EQ(window.controls[kCity].font, 2);
    EXPECT_EQ(window.controls[kSet].font, 3);
  });
}

TEST_F(ProfileDlgTest, TheFormShowsSkypesValuesAndPlaceholders) {
  Show([&](FakeDialogSurface& window) {
    EXPECT_EQ(window.Text(kFullName), "山田 太郎");
    EXPECT_EQ(window.Check(kMale), 1);
    EXPECT_EQ(window.Check(kSexUnset), 0);
    // "19750307" is split 4, 2 and 2 digits, and the leading zeros stay in the fields.
    EXPECT_EQ(window.Text(kYear) + "/" + window.Text(kMonth) + "/" + window.Text(kDay),
              "1975/03/07");
    EXPECT_EQ(window.Check(kJapan), 1);
    EXPECT_EQ(window.Check(kJapanese), 1);
    EXPECT_EQ(window.Text(kPhoneOffice), "設定なし");
    EXPECT_EQ(window.Text(kHomepage), "http://");
    EXPECT_TRUE(window.IsEnabled(kSet));
  });
}

// Birthdays that are not eight digits show as not set in all three fields.
TEST_F(ProfileDlgTest, ABirthdayThatIsNotEightDigitsIsNotSet) {
  // "1975037" is one digit short and "197503071" one too long, while "1975-3-7" has eight
  // characters but not eight digits, so a check of the length alone would let it through.
  for (const std::string birthday : {"0", "abc", "1975037", "197503071", "1975-3-7", ""}) {
    profile["BIRTHDAY"] = birthday;
    Show([&](FakeDialogSurface& window) {
      EXPECT_EQ(window.Text(kYear) + window.Text(kMonth) + window.Text(kDay),
                "設定なし設定なし設定なし")
          << birthday;
      dlg.OnCommand(kSet, false);
      // Place 2 is BIRTHDAY. The value goes out empty: neither the placeholder nor the text Skype
      // gave, such as "abc", may be sent.
      EXPECT_EQ(SetCommands().at(2), "BIRTHDAY ") << birthday;
    });
  }
}

// Set on an untouched form writes back exactly what Skype gave: no placeholder, no cut value,
// and the country and languages that the two choices cannot show.
TEST_F(ProfileDlgTest, SetOnAnUntouchedFormSendsSkypesOwnValues) {
  // The field holds 100 UTF-16 units. After 99 letters the emoji needs units 100 and 101, so the
  // cut falls before it and 99 letters are shown. Set must still send the whole text, tail
  // included.
  const std::string longAbout = std::string(99, 'a') + "😀" + "tail";
  struct Case {
    std::map<std::string, std::string> changes;
    Texts expected;
  };
  // The second case leaves out PHONE_OFFICE and HOMEPAGE because they are empty in profile
  // already. It also shows that an empty SEX goes back as UNKNOWN and a BIRTHDAY of "0" as empty.
  // In the third, only the code in front of the country's name is sent: "us United States" becomes
  // "us".
  const Case cases[] = {
      {{},
       {"FULLNAME 山田 太郎", "SEX MALE", "BIRTHDAY 19750307", "COUNTRY jp", "PROVINCE 東京都",
        "CITY 品川区", "LANGUAGES ja", "PHONE_HOME 03-1234", "PHONE_OFFICE ",
        "PHONE_MOBILE 090-9876", "HOMEPAGE ", "ABOUT 音声で使っています"}},
      {{{"FULLNAME", ""},
        {"SEX", ""},
        {"BIRTHDAY", "0"},
        {"COUNTRY", ""},
        {"PROVINCE", ""},
        {"CITY", ""},
        {"LANGUAGES", ""},
        {"PHONE_HOME", ""},
        {"PHONE_MOBILE", ""},
        {"ABOUT", ""}},
       {"FULLNAME ", "SEX UNKNOWN", "BIRTHDAY ", "COUNTRY ", "PROVINCE ", "CITY ", "LANGUAGES ",
        "PHONE_HOME ", "PHONE_OFFICE ", "PHONE_MOBILE ", "HOMEPAGE ", "ABOUT "}},
      {{{"SEX", "FEMALE"},
        {"COUNTRY", "us United States"},
        {"LANGUAGES", "en ja"},
        {"HOMEPAGE", "http://example.jp/"},
        {"ABOUT", longAbout}},
       {"FULLNAME 山田 太郎", "SEX FEMALE", "BIRTHDAY 19750307", "COUNTRY us", "PROVINCE 東京都",
        "CITY 品川区", "LANGUAGES en ja", "PHONE_HOME 03-1234", "PHONE_OFFICE ",
        "PHONE_MOBILE 090-9876", "HOMEPAGE http://example.jp/", "ABOUT " + longAbout}},
  };
  // Each case starts again from this copy. Otherwise the values emptied by the second case would
  // carry over into the third.
  const std::map<std::string, std::string> base = profile;
  for (const Case& c : cases) {
    profile = base;
    for (const auto& [property, value] : c.changes)
      profile[property] = value;
    const int result = Show([&](FakeDialogSurface& window) {
      // Only the case with the long text gets past this test: the first does not change ABOUT and
      // the second empties it.
      if (c.changes.count("ABOUT") != 0 && !c.changes.at("ABOUT").empty()) {
        EXPECT_EQ(window.Text(kAbout), std::string(99, 'a')) << "cut before the pair, not inside";
      }
      dlg.OnCommand(kSet, false);
      EXPECT_EQ(SetCommands(), c.expected);
      EXPECT_TRUE(window.closed);
    });
    EXPECT_EQ(result, mb::kIdOk);
  }
}

// What the user changes is what goes out; a field emptied back to its placeholder is empty.
TEST_F(ProfileDlgTest, SetSendsTheEditedFields) {
  // Neither value can be shown by the Japan and Japanese choices, so the form opens with both on
  // not set and the test moves them away from there.
  profile["COUNTRY"] = "us United States";
  profile["LANGUAGES"] = "en";
  Show([&](FakeDialogSurface& window) {
    window.SetText(kFullName, "山田 花子");
    window.SetCheck(kMale, 0);
    window.SetCheck(kFemale, 1);
    window.SetText(kYear, "1980");
    window.SetText(kMonth, "11");
    // A single digit is padded on the way out: year 1980, month 11 and day 7 give 19801107.
    window.SetText(kDay, "7");
    window.SetCheck(kCountryUnset, 0);
    window.SetCheck(kJapan, 1);
    window.SetCheck(kLanguageUnset, 0);
    window.SetCheck(kJapanese, 1);
    window.SetText(kProvince, "設定なし");
    window.SetText(kCity, "");
    window.SetText(kPhoneOffice, "06-5555");
    window.SetText(kHomepage, "http://");
    window.SetText(kAbout, "一行目\r二行目");
    dlg.OnCommand(kSet, false);
  });
  EXPECT_EQ(SetCommands(), (Texts{"FULLNAME 山田 花子", "SEX FEMALE", "BIRTHDAY 19801107",
                                  "COUNTRY jp", "PROVINCE ", "CITY ", "LANGUAGES ja",
                                  "PHONE_HOME 03-1234", "PHONE_OFFICE 06-5555",
                                  "PHONE_MOBILE 090-9876", "HOMEPAGE ", "ABOUT 一行目\r二行目"}));
}

// The counterpart of the untouched form with "us": there the stored country is kept although not
// set is shown, here the user moves from Japan to not set, and that choice must clear the value.
TEST_F(ProfileDlgTest, ChoosingNotSetClearsCountryAndLanguage) {
  Show([&](FakeDialogSurface& window) {
    window.SetCheck(kJapan, 0);
    window.SetCheck(kCountryUnset, 1);
    window.SetCheck(kJapanese, 0);
    window.SetCheck(kLanguageUnset, 1);
    window.SetCheck(kMale, 0);
    window.SetCheck(kSexUnset, 1);
    dlg.OnCommand(kSet, false);
  });
  const Texts sent = SetCommands();
  // Stops the test here when the count is wrong, since the indexes below would otherwise read past
  // the end.
  ASSERT_EQ(sent.size(), 12u);
  EXPECT_EQ(sent[1], "SEX UNKNOWN");
  EXPECT_EQ(sent[3], "COUNTRY ");
  EXPECT_EQ(sent[6], "LANGUAGES ");
}

// A refused birth date shows its box and sends nothing; the window stays open with the input.
TEST_F(ProfileDlgTest, AnInvalidBirthDateStopsSet) {
  Show([&](FakeDialogSurface& window) {
    // The year stays 1975, so the date is 30 February. Month and day are each within their general
    // ranges, and only the length of the month makes the day wrong.
    window.SetText(kMonth, "2");
    window.SetText(kDay, "30");
    dlg.OnCommand(kSet, false);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, "生年月日の日を正しく入力してください。");
    EXPECT_EQ(window.messageBoxes[0].caption, "入力エラー");
    EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
    EXPECT_TRUE(SetCommands().empty());
    EXPECT_FALSE(window.closed);
    EXPECT_EQ(window.Text(kDay), "30");
  });
}

TEST(ProfileFormTest, BirthDateChecks) {
  // These three names hide the control ids of the same names. In the table below they stand for
  // the expected error texts.
  constexpr std::string_view kYear = profile_form::kYearError;
  constexpr std::string_view kMonth = profile_form::kMonthError;
  constexpr std::string_view kDay = profile_form::kDayError;
  struct Case {
    const char* year;
    const char* month;
    const char* day;
    // An empty error with an empty value means a birth date that is not set, which is accepted; an
    // error always comes with an empty value.
    std::string_view error;
    const char* value;
  };
  // Years 1800 to 2100 are accepted, both ends included. 29 February passes in 1976 and 2000 but
  // not in 1975 or 2100, since a century year is a leap year only when divisible by 400. One field
  // empty or holding the not-set text makes the whole date not set, yet a year that is given is
  // still checked: 1799 with no month and day is an error.
  const Case cases[] = {
      {"1975", "3", "7", "", "19750307"},
      {"1975", "03", "07", "", "19750307"},
      {"1975", "11", "20", "", "19751120"},
      {"1800", "1", "1", "", "18000101"},
      {"2100", "12", "31", "", "21001231"},
      {"1799", "1", "1", kYear, ""},
      {"2101", "1", "1", kYear, ""},
      {"abc", "1", "1", kYear, ""},
      {"19x5", "1", "1", kYear, ""},
      {"1975", "13", "1", kMonth, ""},
      {"1975", "0", "1", kMonth, ""},
      {"1975", "-1", "1", kMonth, ""},
      {"1975", "1", "32", kDay, ""},
      {"1975", "1", "0", kDay, ""},
      {"1975", "4", "31", kDay, ""},
      {"1975", "2", "29", kDay, ""},
      {"1976", "2", "29", "", "19760229"},
      {"2000", "2", "29", "", "20000229"},
      {"2100", "2", "29", kDay, ""},
      {"1975", "", "7", "", ""},
      {"1975", "3", "", "", ""},
      {"", "3", "7", "", ""},
      {"設定なし", "3", "7", "", ""},
      {"1975", "設定なし", "7", "", ""},
      {"1975", "3", "設定なし", "", ""},
      {"1799", "", "", kYear, ""},
  };
  for (const Case& c : cases) {
    const profile_form::BirthDate date = profile_form::CheckBirthDate(c.year, c.month, c.day);
    EXPECT_EQ(date.error, c.error) << c.year << "/" << c.month << "/" << c.day;
    EXPECT_EQ(date.value, c.value) << c.year << "/" << c.month << "/" << c.day;
  }
}

// A property this Skype does not know is refused (ERROR) inside the send, or after it returned:
// it counts as answered, shows the not-set text, cannot be changed and is not written back; the
// form fills and Set writes the rest.
TEST_F(ProfileDlgTest, ARefusedPropertyShowsNotSetAndIsLeftOutOfSet) {
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "refused inside the send" : "refused after the send");
    // Both passes share one link and one dialog. The requests and event codes of the first pass
    // are cleared so that the second starts fresh and again counts exactly three refusals.
    link.profileRequests.clear();
    decoded.clear();
    for (const char* property : {"SEX", "PHONE_MOBILE", "HOMEPAGE"}) {
      profile.erase(property);
      getRefused.insert(property);
    }
    // When false, the sends of the opening return unanswered, and the first tick in Show finds
    // nothing to fill the form with.
    answering = inside;
    Show([&](FakeDialogSurface& window) {
      if (!inside) {
        // Skype answers in the order asked; its refusals name no property.
        for (const std::string& property : kProperties) {
          // A refusal can be matched to its property only by its turn, so the answers must be fed
          // in the order of kProperties. Any other order would mark the wrong fields as refused.
          const auto value = profile.find(property);
          Skype(value != profile.end() ? "PROFILE " + property + " " + value->second
                                       : "ERROR 7 GET: invalid WHAT");
        }
        // All twelve are answered by now, but the form waits for the next tick.
        EXPECT_FALSE(window.IsEnabled(kSet));
        dlg.OnTimer(1);
      }
      EXPECT_EQ(std::count(decoded.begin(), decoded.end(), skype_event::kOwnProfileRefused), 3);
      EXPECT_EQ(window.Text(kPhoneMobile), "設定なし");
      EXPECT_EQ(window.Text(kHomepage), "設定なし");
      EXPECT_EQ(window.Text(kFullName), "山田 太郎");
      EXPECT_EQ(window.Check(kSexUnset), 1);
      // Refusing the single property SEX locks all three of its buttons.
      for (const int refused : {kPhoneMobile, kHomepage, kMale, kFemale, kSexUnset})
        EXPECT_FALSE(window.IsEnabled(refused)) << refused;
      for (const int input : {kFullName, kYear, kJapan, kAbout, kSet})
        EXPECT_TRUE(window.IsEnabled(input)) << input;
      Sent();
      dlg.OnCommand(kSet, false);
      // Nine commands: the three refused properties are left out altogether, while PHONE_OFFICE,
      // answered as empty, is still written back as empty.
      EXPECT_EQ(SetCommands(),
                (Texts{"FULLNAME 山田 太郎", "BIRTHDAY 19750307", "COUNTRY jp", "PROVINCE 東京都",
                       "CITY 品川区", "LANGUAGES ja", "PHONE_HOME 03-1234", "PHONE_OFFICE ",
                       "ABOUT 音声で使っています"}));
      EXPECT_TRUE(window.closed);
      EXPECT_EQ(window.closeResult, mb::kIdOk);
    });
  }
}

// Skype refuses to set a value: the user is told which, and the form stays open with the text.
TEST_F(ProfileDlgTest, ARefusedSetIsToldAndTheFormStaysOpen) {
  setRefused = {"CITY", "PHONE_HOME"};
  Show([&](FakeDialogSurface& window) {
    window.SetText(kCity, "あいうえお");
    Sent();
    dlg.OnCommand(kSet, false);
    // A refusal does not cut the run short. All twelve commands go out first, and the refused ones
    // are then reported together in a single box.
    EXPECT_EQ(SetCommands().size(), 12u);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text,
              "Skypeがプロフィールの次の項目の設定を受け付けませんでした。\r\n市区町村、自宅電話"
              "(Error:PR002)");
    EXPECT_EQ(window.messageBoxes[0].caption, "エラー");
    EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
    EXPECT_FALSE(window.closed);
    EXPECT_EQ(window.Text(kCity), "あいうえお");
    // Set again once Skype takes the values.
    setRefused.clear();
    // The refusals of the first attempt must not count against this one: with every value now
    // accepted, the window closes.
    dlg.OnCommand(kSet, false);
    EXPECT_TRUE(window.closed);
  });
}

}  // namespace
}  // namespace parlino::testing
