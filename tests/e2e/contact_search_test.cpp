// Finding and adding people, and the own profile, as the user does it against the Skype
// simulator: a search with three hits through the progress window to the added contact, a
// search without hits, a search Skype never answers (SE001 after the spoken ticks), a search and
// a hit Skype answers slowly, and the own profile opened and set without a change, after Tab went
// through every control (no tab typed into a field, no choice made by the focus), and with a
// property Skype refuses.
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kChoosePartner = 1117;
constexpr int kAddContactCommand = 32780;
constexpr int kProfileCommand = 32771;
constexpr int kSearchText = 1035;
constexpr int kSearchButton = 1001;
constexpr int kResults = 1003;
constexpr int kAddButton = 1038;
constexpr int kPickerList = 1003;
constexpr int kProfileFullName = 1012;
constexpr int kProfilePhoneHome = 1025;
constexpr int kProfilePhoneMobile = 1028;
constexpr int kProfileHomepage = 1031;
constexpr int kProfileSet = 1041;
constexpr const char* kFound =
    "人のコンタクトがみつかりました。検索されたコンタクト一覧からコンタクトを選択し、コンタクトの"
    "追加ボタンを選択して下さい。";

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "user jiro.kimura ONLINE 木村 次郎\n"
    "user kimura.ken ONLINE 木村 健\n"
    "user aki.kimura ONLINE 木村 亜希\n"
    "prop jiro.kimura COUNTRY jp Japan\n"
    "prop jiro.kimura CITY 東京\n"
    "prop jiro.kimura LANGUAGE ja Japanese\n"
    "prop aki.kimura COUNTRY us United States\n"
    "on-add jiro.kimura accept 1\n"
    "profile SEX FEMALE\n"
    "profile BIRTHDAY 19750307\n"
    "profile COUNTRY us United States\n"
    "profile LANGUAGES en ja\n"
    "profile CITY 品川区\n"
    "profile ABOUT 音声で Skype を使っています。\n";

// An own profile that sets neither a country nor languages.
constexpr char kWorldWithoutCountry[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "profile COUNTRY\n"
    "profile LANGUAGES\n";
constexpr int kProfileJapan = 1019;
constexpr int kProfileCountryUnset = 1021;
constexpr int kProfileJapanese = 1024;
constexpr int kProfileLanguageUnset = 1026;

using Rows = std::vector<std::vector<std::string>>;

class ContactSearchTest : public E2eTest {
 protected:
  HWND Start() { return StartAttachedToWorld(kWorld, parlino_); }

  HWND OpenAddContact(HWND main) {
    SendMenuCommand(main, kAddContactCommand);
    return WaitForWindow(parlino_, "Parlino - コンタクトを追加");
  }

  void Search(HWND add, const std::string& text) {
    ASSERT_TRUE(SetControlText(Control(add, kSearchText), text));
    PressButton(add, kSearchButton);
  }

  // The message box with caption, once it shows; its text is returned and OK pressed.
  std::string AnswerBox(const std::string& caption, int button = IDOK,
                        std::chrono::milliseconds wait = kDefaultWait) {
    std::optional<MessageBoxInfo> box;
    if (!WaitUntil([&] { return (box = FindMessageBox(parlino_.id, caption)).has_value(); }, wait))
      return "(no box " + caption + ")";
    PressMessageBoxButton(box->window, button);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box->window); }));
    return box->text;
  }

  std::vector<std::string> SimCommands(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }

  int Spoken(const std::string& text) {
    const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
    return static_cast<int>(std::count(lines.begin(), lines.end(), "SPEAK " + text));
  }

  StartedProcess parlino_;
};

TEST_F(ContactSearchTest, ThreeHitsThroughTheProgressWindowToTheAddedContact) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND add = OpenAddContact(main);
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(IsControlEnabled(add, kAddButton));

  Search(add, "kimura");
  EXPECT_NE(WaitForWindow(parlino_, "Parlino - コンタクト検索中"), nullptr);
  EXPECT_EQ(AnswerBox("検索終了"), std::string("3") + kFound);
  EXPECT_EQ(SimCommands("SEARCH USERS "), std::vector<std::string>{"SEARCH USERS kimura"});
  std::vector<std::string> details = SimCommands("GET USER ");
  std::erase_if(details, [](const std::string& line) { return line.find("kimura") == line.npos; });
  ASSERT_EQ(details.size(), 12u) << ::testing::PrintToString(details);
  for (std::size_t i = 0; i < details.size(); ++i) {
    static const char* kOrder[] = {" FULLNAME", " COUNTRY", " CITY", " LANGUAGE"};
    EXPECT_TRUE(details[i].ends_with(kOrder[i % 4])) << details[i];
  }

  ASSERT_TRUE(WaitUntil([&] { return ListViewRows(Control(add, kResults)).size() == 3; }));
  Rows rows = ListViewRows(Control(add, kResults));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{{"aki.kimura", "木村 亜希", "us United States", "設定なし", "設定なし"},
                        {"jiro.kimura", "木村 次郎", "jp Japan", "東京", "ja Japanese"},
                        {"kimura.ken", "木村 健", "設定なし", "設定なし", "設定なし"}}));
  EXPECT_TRUE(IsControlEnabled(add, kAddButton));

  const Rows shown = ListViewRows(Control(add, kResults));
  const auto jiro = std::find_if(shown.begin(), shown.end(),
                                 [](const auto& row) { return row[0] == "jiro.kimura"; });
  ASSERT_NE(jiro, shown.end());
  ASSERT_TRUE(SelectListViewRow(Control(add, kResults), static_cast<int>(jiro - shown.begin())));
  PressButton(add, kAddButton);
  EXPECT_EQ(AnswerBox("コンタクト追加", IDYES), "jiro.kimura を追加してもよろしいですか？");
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(add); })) << "the dialog stayed open";
  EXPECT_TRUE(
      WaitUntil([&] { return !SimCommands("SET USER jiro.kimura BUDDYSTATUS 2").empty(); }));

  // Skype accepts a second later; the friend list is read again and lists him.
  PressButton(main, kChoosePartner);
  HWND picker = WaitForWindow(parlino_, "通話先の選択");
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(WaitUntil([&] {
    for (const auto& row : ListViewRows(Control(picker, kPickerList))) {
      if (row[0] == "木村 次郎")
        return true;
    }
    return false;
  })) << ::testing::PrintToString(ListViewRows(Control(picker, kPickerList)));
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

TEST_F(ContactSearchTest, ASearchWithoutHitsReportsNone) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND add = OpenAddContact(main);
  ASSERT_NE(add, nullptr);
  Search(add, "nobody-here");
  EXPECT_EQ(AnswerBox("検索終了"), std::string("0") + kFound);
  EXPECT_TRUE(ListViewRows(Control(add, kResults)).empty());
  EXPECT_FALSE(IsControlEnabled(add, kAddButton));
  for (const std::string& asked : SimCommands("GET USER "))
    EXPECT_NE(asked.rfind("GET USER hanako.sato ", 0), std::string::npos) << "only the contact";
}

// Skype never answers the search: "検索中です" at every tick, Escape does not end the wait,
// and SE001 comes after 45 counted seconds (the sixteenth tick).
TEST_F(ContactSearchTest, ASearchSkypeNeverAnswersTimesOut) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("drop SEARCH USERS"));
  HWND add = OpenAddContact(main);
  ASSERT_NE(add, nullptr);
  Search(add, "kimura");
  HWND progress = WaitForWindow(parlino_, "Parlino - コンタクト検索中");
  ASSERT_NE(progress, nullptr);
  PressKey(progress, VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return Spoken("検索中です") >= 1; }));
  EXPECT_TRUE(IsWindow(progress)) << "Escape closed the progress window";

  const std::string text = AnswerBox("検索エラー", IDOK, std::chrono::seconds(70));
  EXPECT_EQ(text,
            "検索がタイムアウトしました。再度検索を実施するか、\r\n条件を絞り込んで検索を実施して"
            "ください。(Error:SE001)");
  EXPECT_EQ(Spoken("検索中です"), 15);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(progress); }));
  EXPECT_TRUE(IsWindow(add));
}

// Set on the untouched form writes back what Skype holds: no placeholder is published, and the
// country and languages the form cannot show stay as they were.
TEST_F(ContactSearchTest, TheOwnProfileSetUntouchedKeepsEveryValue) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  SendMenuCommand(main, kProfileCommand);
  HWND profile = WaitForWindow(parlino_, "Parlino - プロフィール設定");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsControlEnabled(profile, kProfileSet); }));
  EXPECT_EQ(ControlText(profile, kProfileFullName), "山田 太郎");
  EXPECT_EQ(ControlText(profile, kProfilePhoneHome), "設定なし");
  EXPECT_EQ(ControlText(profile, kProfileHomepage), "http://");
  EXPECT_EQ(SimCommands("GET PROFILE ").size(), 12u);

  PressButton(profile, kProfileSet);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(profile); }));
  ASSERT_TRUE(WaitUntil([&] { return SimCommands("SET PROFILE ").size() == 12; }));
  EXPECT_EQ(SimCommands("SET PROFILE "),
            (std::vector<std::string>{
                "SET PROFILE FULLNAME 山田 太郎", "SET PROFILE SEX FEMALE",
                "SET PROFILE BIRTHDAY 19750307", "SET PROFILE COUNTRY us", "SET PROFILE PROVINCE ",
                "SET PROFILE CITY 品川区", "SET PROFILE LANGUAGES en ja", "SET PROFILE PHONE_HOME ",
                "SET PROFILE PHONE_OFFICE ", "SET PROFILE PHONE_MOBILE ", "SET PROFILE HOMEPAGE ",
                "SET PROFILE ABOUT 音声で Skype を使っています。"}));
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// A country and languages the profile does not set are shown as not set, and stay so when Tab
// goes through every control of the form (a radio button that gets the focus does not choose
// itself, a field left by Tab keeps its text): Set publishes what Skype gave, nothing more.
TEST_F(ContactSearchTest, AProfileWithoutCountryAndLanguagesPublishesNeither) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttachedToWorld(kWorldWithoutCountry, parlino_);
  ASSERT_NE(main, nullptr);
  SendMenuCommand(main, kProfileCommand);
  HWND profile = WaitForWindow(parlino_, "Parlino - プロフィール設定");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsControlEnabled(profile, kProfileSet); }));
  const auto checked = [&](int id) {
    return SendMessageW(Control(profile, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  };
  EXPECT_FALSE(checked(kProfileJapan));
  EXPECT_TRUE(checked(kProfileCountryUnset));
  EXPECT_FALSE(checked(kProfileJapanese));
  EXPECT_TRUE(checked(kProfileLanguageUnset));

  for (int presses = 0; presses < 24; ++presses) {
    HWND focused = FocusedControl(profile);
    PressKey(focused != nullptr ? focused : profile, VK_TAB);
    WaitUntil([&] { return FocusedControl(profile) != focused; }, std::chrono::milliseconds(2000));
  }
  EXPECT_FALSE(checked(kProfileJapan)) << "the keyboard chose 日本";
  EXPECT_FALSE(checked(kProfileJapanese)) << "the keyboard chose 日本語";

  PressButton(profile, kProfileSet);
  ASSERT_TRUE(WaitUntil([&] { return SimCommands("SET PROFILE ").size() == 12; }))
      << "a message box came up: "
      << (FindMessageBoxes(parlino_.id).empty() ? "none" : FindMessageBoxes(parlino_.id)[0].text);
  EXPECT_EQ(
      SimCommands("SET PROFILE "),
      (std::vector<std::string>{
          "SET PROFILE FULLNAME 山田 太郎", "SET PROFILE SEX UNKNOWN", "SET PROFILE BIRTHDAY ",
          "SET PROFILE COUNTRY ", "SET PROFILE PROVINCE ", "SET PROFILE CITY ",
          "SET PROFILE LANGUAGES ", "SET PROFILE PHONE_HOME ", "SET PROFILE PHONE_OFFICE ",
          "SET PROFILE PHONE_MOBILE ", "SET PROFILE HOMEPAGE ", "SET PROFILE ABOUT "}));
}

// Skype takes 10 s to answer the search and 4 s to tell a hit's name: the search follows the hit
// while Skype answers and lists every detail, none of them as not set.
TEST_F(ContactSearchTest, ASlowSearchAndASlowHitAreFollowedToTheList) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("slow 10 SEARCH USERS"));
  ASSERT_TRUE(SendSimControl("slow 4 GET USER jiro.kimura FULLNAME"));
  HWND add = OpenAddContact(main);
  ASSERT_NE(add, nullptr);
  Search(add, "kimura");
  EXPECT_EQ(AnswerBox("検索終了", IDOK, std::chrono::seconds(60)), std::string("3") + kFound);
  EXPECT_FALSE(SimCommands("PING").empty()) << "Skype was asked whether it still answers";
  Rows rows = ListViewRows(Control(add, kResults));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{{"aki.kimura", "木村 亜希", "us United States", "設定なし", "設定なし"},
                        {"jiro.kimura", "木村 次郎", "jp Japan", "東京", "ja Japanese"},
                        {"kimura.ken", "木村 健", "設定なし", "設定なし", "設定なし"}}));
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// A profile property this Skype does not know is refused: the form fills all the same, shows it
// as not set and leaves it out of Set. A value Skype refuses to set is told, and the form stays.
TEST_F(ContactSearchTest, TheOwnProfileWithARefusedProperty) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("refuse GET PROFILE PHONE_MOBILE"));
  ASSERT_TRUE(SendSimControl("refuse SET PROFILE CITY"));
  SendMenuCommand(main, kProfileCommand);
  HWND profile = WaitForWindow(parlino_, "Parlino - プロフィール設定");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsControlEnabled(profile, kProfileSet); }));
  EXPECT_EQ(ControlText(profile, kProfileFullName), "山田 太郎");
  EXPECT_EQ(ControlText(profile, kProfilePhoneMobile), "設定なし");
  EXPECT_FALSE(IsControlEnabled(profile, kProfilePhoneMobile));

  PressButton(profile, kProfileSet);
  EXPECT_EQ(AnswerBox("エラー"),
            "Skypeがプロフィールの次の項目の設定を受け付けませんでした。\r\n市区町村(Error:PR002)");
  EXPECT_TRUE(IsWindow(profile)) << "the form closed over a refused value";
  const std::vector<std::string> sets = SimCommands("SET PROFILE ");
  EXPECT_EQ(sets.size(), 11u) << ::testing::PrintToString(sets);
  for (const std::string& set : sets)
    EXPECT_EQ(set.find("PHONE_MOBILE"), std::string::npos) << set;
}

}  // namespace
}  // namespace parlino::e2e
