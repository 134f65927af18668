// Adding a contact through a fake window: the search text, the chain of requests per hit, the
// progress window, the result list and the contact request with its refusals. Skype is played by
// the fake transport, which answers from inside the send as Skype does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "contacts/add_contact_dlg.h"
#include "contacts/contact_view_fixture.h"
#include "skype/skype_event.h"
#include "speech/announcer.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kSearchText = 1035;
constexpr int kSearchButton = 1001;
constexpr int kAddButton = 1038;
constexpr int kProgressBar = 1044;
constexpr const char* kSe002 = "Skype名、氏名、メールアドレス等を入力してください。(Error:SE002)";
constexpr const char* kSe001 =
    "検索がタイムアウトしました。再度検索を実施するか、\r\n条件を絞り込んで検索を実施してください。"
    "(Error:SE001)";
constexpr const char* kFound =
    "人のコンタクトがみつかりました。検索されたコンタクト一覧からコンタクトを選択し、コンタクトの"
    "追加ボタンを選択して下さい。";

class AddContactDlgTest : public ContactViewTest {
 protected:
  AddContactDlgTest() {
    fake.dialogs.ownerSurfaces[kOwner] = &owner;
    link.currentUserHandle = "taro.yamada";
    Contacts({"hanako.sato:ONLINE:佐藤 花子"});
    fake.transport.onSend = [this](const FakeSkypeTransport::Sent& sent) {
      const std::string command = sent.bytes.substr(0, sent.bytes.find('\0'));
      ++depth_;
      maxDepth = std::max(maxDepth, depth_);
      fake.system.tickCount += slowCommands.count(command) != 0 ? 100 : 0;
      const auto reply = replies.find(command);
      if (reply != replies.end() && answering)
        Skype(reply->second);
      --depth_;
    };
  }

  // A user of Skype's directory: the answers to the four detail requests about them.
  void User(const std::string& name, const std::string& fullName, const std::string& country,
            const std::string& city, const std::string& language) {
    replies["GET USER " + name + " FULLNAME"] = "USER " + name + " FULLNAME " + fullName;
    replies["GET USER " + name + " COUNTRY"] = "USER " + name + " COUNTRY " + country;
    replies["GET USER " + name + " CITY"] = "USER " + name + " CITY " + city;
    replies["GET USER " + name + " LANGUAGE"] = "USER " + name + " LANGUAGE " + language;
  }

  // One text from Skype, handed on as the main window does.
  void Skype(const std::string& text) {
    const SkypeEvent event = link.Decode(text);
    if (event.code == skype_event::kSearchResults)
      dlg.RequestNextDetail();
    else if (event.code >= skype_event::kSearchFullName &&
             event.code <= skype_event::kSearchLanguage)
      dlg.OnSearchDetail(event);
    else if (event.code == skype_event::kSkypeAlive)
      dlg.OnSkypeAlive();
  }

  // The stall timer of the add-contact window going off `count` times.
  void StallTicks(int count) {
    for (int i = 0; i < count; ++i)
      dlg.OnTimer(CAddContactDlg::kStallTimer);
  }

  FakeDialogSurface& Window() { return *fake.dialogs.FakeSurfaceOf(dlg); }

  // Runs what was posted to the add-contact window, as its message loop would.
  int RunPosted() { return Window().DeliverPosted(dlg); }

  // The progress window's timer going off `count` times (or until the window closed).
  void Tick(FakeDialogSurface& progress, int count) {
    for (int i = 0; i < count && !progress.closed; ++i)
      dlg.ProgressDialog().OnTimer(1);
  }

  // Opens the dialog; user plays the user on its window, progress on the progress window
  // (default: the posted steps run, then the timer ticks until the window closes).
  int Show(std::function<void(FakeDialogSurface&)> user) {
    fake.dialogs.onModal = [this, user](Dialog& shown, FakeDialogSurface& window) {
      if (&shown == &dlg) {
        user(window);
      } else if (progress) {
        progress(window);
      } else {
        RunPosted();
        Tick(window, 20);
      }
      return mb::kIdCancel;
    };
    return fake.dialogs.RunModal(dlg, kOwner);
  }

  void Search(FakeDialogSurface& window, const std::string& text) {
    window.SetText(kSearchText, text);
    dlg.OnCommand(kSearchButton, false);
  }

  Rows ListRows(const FakeDialogSurface& window) const { return window.lists.at(kList).rows; }

  // The progress window's message boxes of the last search.
  std::vector<FakeDialogSurface::MessageBoxCall> progressBoxes;

  FakeDialogSurface owner{kOwner};
  Announcer announcer{fake.speech, fake.system};
  CAddContactDlg dlg{fake.platform, link, announcer};
  std::map<std::string, std::string> replies;  // Skype's answer to each command
  std::set<std::string> slowCommands;          // commands whose answer takes 100 ms
  bool answering = true;
  int maxDepth = 0;
  std::function<void(FakeDialogSurface&)> progress;

 private:
  int depth_ = 0;
};

TEST_F(AddContactDlgTest, OpeningSetsFontsColumnsAndLimits) {
  Show([&](FakeDialogSurface& window) {
    EXPECT_EQ(window.lists[kList].columns,
              (Texts{"Skype名", "表示名", "国・地域", "市区町村", "言語"}));
    EXPECT_EQ(window.controls[kSearchText].font, 2);
    EXPECT_EQ(window.controls[kList].font, 1);
    EXPECT_EQ(window.controls[kSearchButton].font, 3);
    EXPECT_EQ(window.controls[kAddButton].font, 3);
    EXPECT_EQ(window.controls[2].font, 3);
    EXPECT_GT(window.controls[kSearchText].textLimit, 0);
    EXPECT_FALSE(window.IsEnabled(kAddButton)) << "nothing to add yet";
    EXPECT_TRUE(window.IsEnabled(kSearchButton));
    EXPECT_EQ(window.focus, kSearchText);
  });
}

// Three hits: one search, then full name, country, city and language of each hit in turn; the
// next hit starts only from the posted step, so the sends never nest deeper than one hit's four.
TEST_F(AddContactDlgTest, ThreeHitsAreAskedFourDetailsEachAndListed) {
  replies["SEARCH USERS 山田"] = "USERS yamada.hanako, yamada.jiro, yamada.emoji";
  User("yamada.hanako", "山田 花子", "jp Japan", "東京", "ja Japanese");
  User("yamada.jiro", "山田 次郎", "", "大阪", "ja Japanese");
  User("yamada.emoji", "山田 😀 𠮷", "us United States", "", "en English");
  progress = [&](FakeDialogSurface& window) {
    EXPECT_EQ(Sent(), Texts{"SEARCH USERS 山田"}) << "the details wait for the posted step";
    EXPECT_EQ(RunPosted(), 4) << "three hits, then the list";
    Tick(window, 1);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, std::string("3") + kFound);
    EXPECT_EQ(window.messageBoxes[0].caption, "検索終了");
    EXPECT_EQ(window.messageBoxes[0].flags, mb::kOk);
    EXPECT_TRUE(window.closed);
    EXPECT_FALSE(window.TimerRunning(1));
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "山田");
    EXPECT_EQ(Sent(), (Texts{
                          "GET USER yamada.hanako FULLNAME",
                          "GET USER yamada.hanako COUNTRY",
                          "GET USER yamada.hanako CITY",
                          "GET USER yamada.hanako LANGUAGE",
                          "GET USER yamada.jiro FULLNAME",
                          "GET USER yamada.jiro COUNTRY",
                          "GET USER yamada.jiro CITY",
                          "GET USER yamada.jiro LANGUAGE",
                          "GET USER yamada.emoji FULLNAME",
                          "GET USER yamada.emoji COUNTRY",
                          "GET USER yamada.emoji CITY",
                          "GET USER yamada.emoji LANGUAGE",
                      }));
    EXPECT_EQ(ListRows(window),
              (Rows{{"yamada.hanako", "山田 花子", "jp Japan", "東京", "ja Japanese"},
                    {"yamada.jiro", "山田 次郎", "設定なし", "大阪", "ja Japanese"},
                    {"yamada.emoji", "山田 😀 𠮷", "us United States", "設定なし", "en English"}}));
    EXPECT_TRUE(window.IsEnabled(kAddButton));
  });
  EXPECT_LE(maxDepth, 4);
}

// A long hit list runs to its end with the nesting of a single hit; empty names are left out.
TEST_F(AddContactDlgTest, AThousandHitsCompleteWithoutDeepNesting) {
  std::string users = "USERS ";
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "person" + std::to_string(i);
    users += name + (i % 100 == 0 ? ", , " : ", ");
    User(name, "人 " + std::to_string(i), "jp Japan", "市", "ja");
  }
  replies["SEARCH USERS person"] = users;
  Show([&](FakeDialogSurface& window) {
    Search(window, "person");
    const Texts sent = Sent();
    EXPECT_EQ(sent.size(), 1u + 4000u);
    ASSERT_EQ(window.lists[kList].rows.size(), 1000u);
    EXPECT_EQ(window.lists[kList].rows[999][1], "人 999");
  });
  EXPECT_LE(maxDepth, 4);
}

// Hits one after the other would keep posted messages ahead of keys, painting and timers: once
// 50 ms have passed, the next hit waits for timer 2 and the chain goes on from there.
TEST_F(AddContactDlgTest, ALongChainLetsKeysAndPaintingThrough) {
  replies["SEARCH USERS x"] = "USERS a, b, c";
  for (const char* name : {"a", "b", "c"})
    User(name, name, "jp Japan", "C", "ja");
  slowCommands = {"GET USER a CITY"};
  progress = [&](FakeDialogSurface&) {
    Sent();
    EXPECT_EQ(RunPosted(), 1);
    EXPECT_EQ(Sent().size(), 4u) << "hit a";
    EXPECT_TRUE(Window().posted.empty());
    ASSERT_EQ(Window().timers.count(CAddContactDlg::kNextHitTimer), 1u);
    dlg.OnTimer(CAddContactDlg::kNextHitTimer);
    EXPECT_FALSE(Window().TimerRunning(CAddContactDlg::kNextHitTimer));
    EXPECT_EQ(Sent().size(), 4u) << "hit b";
    EXPECT_EQ(RunPosted(), 2) << "hit c, then the list";
    EXPECT_EQ(Sent().size(), 4u) << "hit c";
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "x");
    EXPECT_EQ(window.ListRowCount(kList), 3);
  });
}

// Skype answers a search without hits inside the send: the progress window, shown afterwards,
// still reports it at its first tick instead of timing out.
TEST_F(AddContactDlgTest, NoHitsAreReportedAtTheFirstTickAndTheListStays) {
  replies["SEARCH USERS 山田"] = "USERS yamada.hanako";
  User("yamada.hanako", "山田 花子", "jp Japan", "東京", "ja");
  replies["SEARCH USERS nobody"] = "USERS ";
  Show([&](FakeDialogSurface& window) {
    Search(window, "山田");
    ASSERT_EQ(window.ListRowCount(kList), 1);
    dlg.EnableSkypeFunctions(false);
    dlg.EnableSkypeFunctions(true);
    EXPECT_TRUE(window.IsEnabled(kAddButton));
    progress = [&](FakeDialogSurface& progressWindow) {
      Tick(progressWindow, 1);
      ASSERT_EQ(progressWindow.messageBoxes.size(), 1u);
      EXPECT_EQ(progressWindow.messageBoxes[0].text, std::string("0") + kFound);
      EXPECT_TRUE(progressWindow.closed);
    };
    Search(window, "nobody");
    EXPECT_EQ(ListRows(window), (Rows{{"yamada.hanako", "山田 花子", "jp Japan", "東京", "ja"}}));
  });
}

// Without an answer the window says "検索中です" at every tick for 45 counted seconds, then
// shows SE001 and closes. The bar moves but never reaches its end.
TEST_F(AddContactDlgTest, ASearchWithoutAnswerTimesOutWithSe001) {
  progress = [&](FakeDialogSurface& window) {
    EXPECT_EQ(window.timers.at(1), 3000u);
    std::vector<int> bar;
    for (int tick = 0; tick < 15; ++tick) {
      Tick(window, 1);
      bar.push_back(window.controls[kProgressBar].progress);
    }
    EXPECT_TRUE(window.messageBoxes.empty());
    EXPECT_EQ(fake.speech.spoken, Texts(15, "検索中です"));
    EXPECT_EQ(bar.front(), 0);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_LT(bar.back(), 100);
    Tick(window, 1);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, kSe001);
    EXPECT_EQ(window.messageBoxes[0].caption, "検索エラー");
    EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(fake.speech.spoken.size(), 15u);
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "slow");
    EXPECT_EQ(Sent(), Texts{"SEARCH USERS slow"});
  });
}

// Each awaited detail reply starts the 45 seconds again; only silence times out.
TEST_F(AddContactDlgTest, EveryDetailReplyRestartsTheCount) {
  answering = false;
  User("a", "A", "jp Japan", "C", "ja");
  progress = [&](FakeDialogSurface& window) {
    Tick(window, 14);  // 42 s
    Skype("USERS a");
    RunPosted();
    for (const char* property : {"FULLNAME", "COUNTRY", "CITY", "LANGUAGE"}) {
      Tick(window, 14);
      Skype(replies["GET USER a " + std::string(property)]);
    }
    EXPECT_TRUE(window.messageBoxes.empty()) << window.messageBoxes[0].text;
    RunPosted();
    Tick(window, 1);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, std::string("1") + kFound);
  };
  Show([&](FakeDialogSurface& window) { Search(window, "a"); });
}

// Only the awaited reply moves the chain: about the hit being asked, for the property being
// asked. Replies of an earlier search, other users and other properties change nothing.
TEST_F(AddContactDlgTest, OnlyTheAwaitedReplyMovesTheChain) {
  answering = false;
  progress = [&](FakeDialogSurface&) {
    Skype("USERS a, b");
    RunPosted();
    EXPECT_EQ(Sent(), (Texts{"SEARCH USERS x", "GET USER a FULLNAME"}));
    const std::string strays[] = {
        "USER b FULLNAME Bee",                         // another hit
        "USER a COUNTRY jp Japan",                     // not yet asked
        "USER a LANGUAGE ja",                          // not yet asked
        "USER a MOOD_TEXT I moved. COUNTRY jp Japan",  // a keyword inside someone's text
        "USER zed FULLNAME COUNTRY jp",                // an earlier search's hit
        "USER hanako.sato FULLNAME 佐藤 花子さん",     // a contact's name
    };
    for (const std::string& stray : strays) {
      Skype(stray);
      EXPECT_TRUE(Sent().empty()) << stray;
    }
    EXPECT_EQ(link.friends.at("hanako.sato").fullName, "佐藤 花子さん");
    EXPECT_EQ(link.friends.count("zed"), 0u);
    Skype("USER a FULLNAME Ay");
    EXPECT_EQ(Sent(), Texts{"GET USER a COUNTRY"});
    Skype("USER a FULLNAME Ay");  // the same reply twice
    Skype("USER a CITY Z");
    EXPECT_TRUE(Sent().empty());
  };
  Show([&](FakeDialogSurface& window) { Search(window, "x"); });
}

// A user who vanishes mid-chain is refused (Skype sends an error): each refused detail counts as
// not set at once, and the next hit is asked.
TEST_F(AddContactDlgTest, AUserWhoVanishesMidChainIsSkipped) {
  replies["SEARCH USERS v"] = "USERS gone, here";
  replies["GET USER gone FULLNAME"] = "USER gone FULLNAME Gone Soon";
  replies["GET USER gone COUNTRY"] = "ERROR 9 Unknown user";
  replies["GET USER gone CITY"] = "ERROR 9 Unknown user";
  replies["GET USER gone LANGUAGE"] = "ERROR 9 Unknown user";
  User("here", "Here", "jp Japan", "C", "ja");
  progress = [&](FakeDialogSurface& window) {
    RunPosted();
    EXPECT_EQ(Sent(),
              (Texts{"SEARCH USERS v", "GET USER gone FULLNAME", "GET USER gone COUNTRY",
                     "GET USER gone CITY", "GET USER gone LANGUAGE", "GET USER here FULLNAME",
                     "GET USER here COUNTRY", "GET USER here CITY", "GET USER here LANGUAGE"}));
    Tick(window, 1);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, std::string("2") + kFound);
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "v");
    EXPECT_EQ(ListRows(window), (Rows{{"gone", "Gone Soon", "設定なし", "設定なし", "設定なし"},
                                      {"here", "Here", "jp Japan", "C", "ja"}}));
  });
}

// Skype takes many seconds to answer about a user who is not a contact. The hit is followed as
// long as Skype answers PING, and its late name goes to its row, never to the contacts.
TEST_F(AddContactDlgTest, ASlowHitIsFollowedWhileSkypeAnswers) {
  answering = false;
  progress = [&](FakeDialogSurface& window) {
    Skype("USERS slow, next");
    RunPosted();
    EXPECT_EQ(Sent(), (Texts{"SEARCH USERS s", "GET USER slow FULLNAME"}));
    for (int second = 1; second <= 12; ++second) {
      StallTicks(1);
      if (second % CAddContactDlg::kStallTicks == 0) {
        EXPECT_EQ(Sent(), Texts{"PING"}) << second;
        Skype("PONG");
      }
      EXPECT_TRUE(Sent().empty()) << second;
      if (second % 3 == 0)
        Tick(window, 1);
    }
    EXPECT_NE(link.skypeWindow, 0u) << "the answer to the check keeps the link";
    EXPECT_TRUE(window.messageBoxes.empty());
    Skype("USER slow FULLNAME 遅い 人");
    EXPECT_EQ(Sent(), Texts{"GET USER slow COUNTRY"});
    for (const char* text :
         {"USER slow COUNTRY jp Japan", "USER slow CITY 札幌", "USER slow LANGUAGE ja"}) {
      Skype(text);
    }
    RunPosted();
    Sent();
    for (const char* text : {"USER next FULLNAME Next", "USER next COUNTRY ", "USER next CITY ",
                             "USER next LANGUAGE "}) {
      Skype(text);
    }
    RunPosted();
    Tick(window, 1);
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "s");
    EXPECT_EQ(ListRows(window), (Rows{{"slow", "遅い 人", "jp Japan", "札幌", "ja"},
                                      {"next", "Next", "設定なし", "設定なし", "設定なし"}}));
  });
  EXPECT_EQ(link.friends.count("slow"), 0u);
}

// Skype that does not answer PING either: the hit is given up with what arrived, and a reply
// that comes after all goes to the hit's row, never to the contacts.
TEST_F(AddContactDlgTest, AHitIsGivenUpWhenSkypeDoesNotAnswerItsCheck) {
  answering = false;
  progress = [&](FakeDialogSurface& window) {
    Skype("USERS mute");
    RunPosted();
    Sent();
    StallTicks(CAddContactDlg::kStallTicks);
    EXPECT_EQ(Sent(), Texts{"PING"});
    StallTicks(CAddContactDlg::kStallTicks - 1);
    EXPECT_TRUE(window.messageBoxes.empty());
    StallTicks(1);
    RunPosted();
    Tick(window, 1);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, std::string("1") + kFound);
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "m");
    EXPECT_EQ(ListRows(window), (Rows{{"mute", "設定なし", "設定なし", "設定なし", "設定なし"}}));
    Skype("USER mute FULLNAME やっと");
    EXPECT_EQ(ListRows(window), (Rows{{"mute", "やっと", "設定なし", "設定なし", "設定なし"}}));
    EXPECT_TRUE(Sent().empty());
  });
  EXPECT_EQ(link.friends.count("mute"), 0u);
}

// The search's limit ends a hit that never comes: SE001, and nothing of it is followed after.
TEST_F(AddContactDlgTest, TheSearchLimitEndsAHitThatNeverComes) {
  answering = false;
  progress = [&](FakeDialogSurface& window) {
    Skype("USERS stuck, other");
    RunPosted();
    for (int tick = 0; tick < 16 && !window.closed; ++tick) {
      StallTicks(3);
      if (Sent() == Texts{"PING"})
        Skype("PONG");
      Tick(window, 1);
    }
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, kSe001);
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "x");
    Sent();
    Skype("USER stuck FULLNAME Late");
    RunPosted();
    StallTicks(10);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(ListRows(window).empty());
  });
}

// Closing the window ends the chain: nothing is asked for its hits afterwards.
TEST_F(AddContactDlgTest, ClosingTheWindowStopsTheChain) {
  answering = false;
  progress = [&](FakeDialogSurface&) {
    Skype("USERS a, b");
    RunPosted();
    Sent();
  };
  Show([&](FakeDialogSurface& window) {
    Search(window, "x");
    dlg.OnCommand(2, false);
    EXPECT_TRUE(window.closed);
  });
  Skype("USER a FULLNAME A");
  Skype("USERS c");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AddContactDlgTest, EscapeDoesNotCloseTheProgressWindowItsButtonDoes) {
  answering = false;
  progress = [&](FakeDialogSurface& window) {
    EXPECT_TRUE(dlg.ProgressDialog().OnKeyDown(0x1B));
    EXPECT_FALSE(dlg.ProgressDialog().OnKeyDown(0x0D));
    EXPECT_FALSE(window.closed);
    dlg.ProgressDialog().OnCommand(2, false);
    EXPECT_TRUE(window.closed);
  };
  Show([&](FakeDialogSurface& window) { Search(window, "x"); });
}

// The text is cleaned before it goes out; nothing left gives SE002 and sends nothing; a long
// text is cut so that the command still fits on the wire.
TEST_F(AddContactDlgTest, SearchTextIsCleanedAndCheckedBeforeItIsSent) {
  answering = false;
  progress = [](FakeDialogSurface& window) { window.Close(2); };
  const std::pair<std::string, std::string> cases[] = {
      {"  山田\t太郎\r\n ", "SEARCH USERS 山田太郎"},
      {"\xe3\x80\x80taro\xe3\x80\x80", "SEARCH USERS taro"},
      {"a\x7f\xc2\x85z", "SEARCH USERS az"},
  };
  Show([&](FakeDialogSurface& window) {
    for (const auto& [typed, command] : cases) {
      Search(window, typed);
      EXPECT_EQ(Sent(), Texts{command}) << typed;
    }
    for (const std::string empty : {"", "   ", "\r\n", "\xe3\x80\x80 \t"}) {
      Search(window, empty);
      EXPECT_TRUE(Sent().empty()) << empty;
    }
    ASSERT_EQ(window.messageBoxes.size(), 4u);
    EXPECT_EQ(window.messageBoxes[0].text, kSe002);
    EXPECT_EQ(window.messageBoxes[0].caption, "検索エラー");
    EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);

    Search(window, std::string(3000, 'x') + std::string(3000, '\xe3') /* invalid bytes */);
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_LE(sent[0].size(), 4095u);
    EXPECT_GT(sent[0].size(), 4080u);
  });
}

TEST_F(AddContactDlgTest, EnterSearchesInTheFieldAndAddsInTheList) {
  replies["SEARCH USERS 次郎"] = "USERS jiro.kimura";
  User("jiro.kimura", "木村 次郎", "jp Japan", "東京", "ja");
  const int result = Show([&](FakeDialogSurface& window) {
    window.SetText(kSearchText, "次郎");
    window.focus = kSearchText;
    dlg.OnCommand(1, false);
    ASSERT_EQ(window.ListRowCount(kList), 1);
    window.ListSelect(kList, 0);
    window.focus = kList;
    window.messageBoxAnswers = {mb::kIdYes};
    dlg.OnCommand(1, false);
  });
  EXPECT_EQ(result, mb::kIdOk);
  const Texts sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "SET USER jiro.kimura BUDDYSTATUS 2");
}

// Each refusal in the order the checks run, and the question; only Yes sends the request.
TEST_F(AddContactDlgTest, AddingRefusesOrAsksFirst) {
  replies["SEARCH USERS a"] = "USERS taro.yamada, hanako.sato, jiro.kimura";
  User("taro.yamada", "山田 太郎", "jp Japan", "", "ja");
  User("hanako.sato", "佐藤 花子", "jp Japan", "", "ja");
  User("jiro.kimura", "木村 次郎", "jp Japan", "", "ja");
  struct Case {
    int row;
    int answer;
    std::string text;
    std::string caption;
    unsigned flags;
    int closedWith;  // 0: stays open
  };
  const Case cases[] = {
      {-1, 0, "コンタクトに追加するユーザを選択してください。(Error:AC003)", "コンタクト追加エラー",
       mb::kIconError, 0},
      {0, 0, "自分自身をコンタクトリストに追加することは出来ません。(Error:AC001)",
       "コンタクト追加エラー", mb::kIconError, 0},
      {1, 0, "hanako.sato は既にコンタクトリストに追加されています。(Error:AC002)",
       "コンタクト追加エラー", mb::kIconError, 0},
      {2, mb::kIdNo, "jiro.kimura を追加してもよろしいですか？", "コンタクト追加",
       mb::kIconQuestion | mb::kYesNo, 0},
      {2, mb::kIdYes, "jiro.kimura を追加してもよろしいですか？", "コンタクト追加",
       mb::kIconQuestion | mb::kYesNo, mb::kIdOk},
  };
  for (const Case& c : cases) {
    Show([&](FakeDialogSurface& window) {
      Search(window, "a");
      Sent();
      window.ListSelect(kList, c.row);
      if (c.answer != 0)
        window.messageBoxAnswers = {c.answer};
      dlg.OnCommand(kAddButton, false);
      ASSERT_EQ(window.messageBoxes.size(), 1u) << c.text;
      EXPECT_EQ(window.messageBoxes[0].text, c.text);
      EXPECT_EQ(window.messageBoxes[0].caption, c.caption);
      EXPECT_EQ(window.messageBoxes[0].flags, c.flags);
      EXPECT_EQ(window.closed ? window.closeResult : 0, c.closedWith) << c.text;
      EXPECT_EQ(Sent(), c.closedWith != 0 ? Texts{"SET USER jiro.kimura BUDDYSTATUS 2"} : Texts{})
          << c.text;
    });
  }
}

TEST_F(AddContactDlgTest, ConnectionSwitchesTheSearchAndTheList) {
  link.skypeWindow = 0;
  Show([&](FakeDialogSurface& window) {
    for (int id : {kSearchText, kSearchButton, kList, kAddButton})
      EXPECT_FALSE(window.IsEnabled(id)) << id;
    dlg.EnableSkypeFunctions(true);
    for (int id : {kSearchText, kSearchButton, kList})
      EXPECT_TRUE(window.IsEnabled(id)) << id;
    EXPECT_FALSE(window.IsEnabled(kAddButton)) << "no hit to add";
  });
}

// The search field is empty when the window opens: Tab onto it says at least its label.
TEST_F(AddContactDlgTest, TabOnTheSearchFieldReadsItsLabelAndText) {
  constexpr const char* kLabel = "Skype名、氏名、メールアドレスで検索(A)";
  Show([&](FakeDialogSurface&) {
    fake.system.focusedField = {"RichEdit20W", kLabel, ""};
    EXPECT_FALSE(dlg.OnKeyUp(0x09));
    fake.system.focusedField = {"RichEdit20W", kLabel, "山田"};
    EXPECT_FALSE(dlg.OnKeyUp(0x09));
  });
  EXPECT_EQ(fake.speech.spoken,
            (Texts{"<stop>", kLabel, "<stop>", std::string(kLabel) + "　山田"}));
}

}  // namespace
}  // namespace parlino::testing
