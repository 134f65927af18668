// The speech settings the main window puts in force: Windows' own speech in place of the
// companion, and the keys that work from any program.
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

// These are the Windows RegisterHotKey modifier bits: Ctrl is 2, Alt is 1 and Shift is 4, so the
// value is 7.
constexpr unsigned kCtrlAltShift = 0x2 | 0x1 | 0x4;
// Tests pass this id straight to OnTimer, so a check of the companion happens at once, whether or
// not the surface has the timer running.
constexpr int kCompanionCheckTimer = 6;
constexpr const char* kGE002 =
    "Lumivoxが起動していません。本製品を動作させる為には、Lumivoxが起動している必要があります。"
    "(Error:GE002)";

// Packs a key the way the fake surface records it, with the modifiers in the high word and the key
// code in the low word. 'A' gives 7 << 16 | 0x41 = 0x70041. A capital letter is needed, because
// Windows' virtual key codes for letters equal the capitals' ASCII codes.
unsigned Combination(char letter) {
  return (kCtrlAltShift << 16) | static_cast<unsigned>(letter);
}

class SpeechSettingsInForceTest : public MainDlgTest {
 protected:
  // Replaces the whole options file, so a second call drops the first call's lines. Call it before
  // Start(), which is when the main window reads the file.
  void WriteSpeechSection(const std::string& lines) {
    fake.system.files[kIniPath] = "[Speech]\r\n" + lines;
  }
};

// Each row starts its own main window on its own machine, so no mutex, route or message box
// carries over from the row before. The fourth and fifth rows show that a Windows voice alone does
// not help: without WindowsSpeech=1 the missing companion still ends the start.
TEST_F(SpeechSettingsInForceTest, WindowsSpeechChosenTakesThePlaceOfTheCompanionAtStart) {
  struct Case {
    const char* what;
    std::string ini;
    bool companion;
    bool voice;  // Windows has a voice
    bool starts;
    // The route expected after OnInit. It stays false in the row without a voice, although the
    // file asks for Windows' speech.
    bool windowsSpeech;
  };
  const std::vector<Case> cases = {
      {"chosen, no companion", "WindowsSpeech=1\r\n", false, true, true, true},
      {"chosen, companion running too", "WindowsSpeech=1\r\n", true, true, true, true},
      {"chosen, but Windows has no voice", "WindowsSpeech=1\r\n", false, false, false, false},
      {"default, no companion", "", false, true, false, false},
      {"turned off, no companion", "WindowsSpeech=0\r\n", false, true, false, false},
      {"default, companion running", "", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform machine;
    machine.system.files[kIniPath] = "[Speech]\r\n" + c.ini;
    // The fixture's constructor adds this mutex to its own machine only, so a local machine has to
    // be given the companion by hand.
    if (c.companion)
      machine.system.existingMutexes.insert("Mutex:Lumivox");
    machine.speechRoute.windowsSpeechAvailable = c.voice;
    NestingSurface window{kMainWindow};
    RecordingDialogFactory dialogs;
    CMainDlg main(machine.platform, dialogs);

    EXPECT_EQ(main.OnInit(window), c.starts);
    EXPECT_EQ(machine.speechRoute.windows, c.windowsSpeech);
    if (c.starts) {
      EXPECT_TRUE(window.messageBoxes.empty());
      // The companion is watched only while it is the one that speaks.
      EXPECT_EQ(window.TimerRunning(kCompanionCheckTimer), !c.windowsSpeech);
    } else {
      // An ASSERT, because the next line reads element 0, which must exist. A failure here also
      // leaves the test, so later rows are not run.
      ASSERT_EQ(window.messageBoxes.size(), 1u);
      EXPECT_EQ(window.messageBoxes[0].text, kGE002);
      EXPECT_TRUE(window.closed);
    }
  }
}

// The companion runs but its library is not found: every announcement would be lost unheard, so
// the user is told once, and the program runs on with each announcement a silent no-op.
TEST_F(SpeechSettingsInForceTest, AMissingSpeechLibraryIsToldOnceAtStartAndNothingElseChanges) {
  constexpr const char* kGE003 =
      "Lumivoxの読み上げライブラリ「LumivoxExt.dll」が見つかりません。このままでは何も読み上げら"
      "れません。LumivoxExt.dllをParlino.exeと同じフォルダーかWindowsのシステムフォルダーに置くか"
      "、Lumivoxを入れ直してから、Parlinoを起動し直してください。Windowsの音声で読み上げるには、メ"
      "ニューの「読み上げ設定」で「Lumivox を使わず Windows の音声で読み上げる」を選んでください。"
      "(Error:GE003)";
  struct Case {
    const char* what;
    std::string ini;
    bool libraryFound;
    bool told;
  };
  // The third row has no library either, yet nothing is told, because with Windows' speech chosen
  // the companion's library is not what speaks.
  const std::vector<Case> cases = {
      {"library missing", "", false, true},
      {"library found", "", true, false},
      {"library missing, Windows' speech chosen", "WindowsSpeech=1\r\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform machine;
    machine.system.files[kIniPath] = "[Speech]\r\n" + c.ini;
    // The companion runs in each row. Without it the first two rows would stop at GE002 and not
    // get as far as the library message.
    machine.system.existingMutexes.insert("Mutex:Lumivox");
    machine.speech.present = c.libraryFound;
    NestingSurface window{kMainWindow};
    RecordingDialogFactory dialogs;
    CMainDlg main(machine.platform, dialogs);

    EXPECT_TRUE(main.OnInit(window));
    EXPECT_FALSE(window.closed);
    // The boxes are counted after this tick, so the count of one covers the start and the tick
    // together.
    main.OnTimer(kCompanionCheckTimer);  // the companion still runs: nothing more is said
    if (c.told) {
      ASSERT_EQ(window.messageBoxes.size(), 1u);
      EXPECT_EQ(window.messageBoxes[0].text, kGE003);
      EXPECT_EQ(window.messageBoxes[0].caption, "エラー");
      EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
    } else {
      EXPECT_TRUE(window.messageBoxes.empty());
    }
  }
}

// The companion runs at the start and goes away afterwards. Timer 6 is not running here, so the
// tick is handed over directly to show that the handler itself also leaves the program open.
TEST_F(SpeechSettingsInForceTest, WithWindowsSpeechTheCompanionGoingAwayEndsNothing) {
  WriteSpeechSection("WindowsSpeech=1\r\n");
  ASSERT_TRUE(Start());
  fake.system.existingMutexes.erase("Mutex:Lumivox");
  dlg.OnTimer(kCompanionCheckTimer);  // a tick already queued would find it gone
  EXPECT_TRUE(surface.messageBoxes.empty());
  EXPECT_FALSE(surface.closed);
  EXPECT_FALSE(surface.TimerRunning(kCompanionCheckTimer));
}

// Goes from the companion to Windows' speech and back on one running window, calling
// ApplySpeechSettings directly instead of through the dialog. The steps build on each other: the
// companion's mutex is removed after the first switch and is still gone when the switch back is
// first asked for.
TEST_F(SpeechSettingsInForceTest, TheSettingsWindowSwitchesSpeechWhileRunning) {
  ASSERT_TRUE(Start());
  SpeechSettings settings;
  settings.windowsSpeech = true;
  dlg.ApplySpeechSettings(settings);
  EXPECT_TRUE(fake.speechRoute.windows);
  fake.system.existingMutexes.erase("Mutex:Lumivox");
  dlg.OnTimer(kCompanionCheckTimer);
  EXPECT_FALSE(surface.closed) << "the companion is not needed any more";

  // Back to the companion only while it runs: switching now would end the program.
  settings.windowsSpeech = false;
  // The companion's mutex is gone, so this request is turned down: the route stays on Windows and
  // the companion's timer stays off. No message box appears, which the last line of the test
  // checks for the whole run.
  dlg.ApplySpeechSettings(settings);
  EXPECT_TRUE(fake.speechRoute.windows);
  EXPECT_FALSE(surface.TimerRunning(kCompanionCheckTimer));

  fake.system.existingMutexes.insert("Mutex:Lumivox");
  // The same settings are applied a second time. Only the mutex has changed, so this shows that
  // the companion is looked for at each call and that the earlier refusal does not stick.
  dlg.ApplySpeechSettings(settings);
  EXPECT_FALSE(fake.speechRoute.windows);
  EXPECT_TRUE(surface.TimerRunning(kCompanionCheckTimer));
  EXPECT_TRUE(surface.messageBoxes.empty());
}

TEST_F(SpeechSettingsInForceTest, GlobalKeysAreRegisteredOnlyWhileTurnedOn) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(surface.hotKeys.empty()) << "off by default: they take keys from other programs";

  SpeechSettings settings;
  settings.globalHotKeys = true;
  dlg.ApplySpeechSettings(settings);
  // The whole map is compared, so both the ids and the letters are fixed. The ids are what
  // OnHotKey receives later: 1, registered for A, is the one GlobalKeyTest presses to answer a
  // call.
  EXPECT_EQ(surface.hotKeys, (std::map<int, unsigned>{{1, Combination('A')},
                                                      {2, Combination('E')},
                                                      {3, Combination('H')},
                                                      {4, Combination('R')},
                                                      {5, Combination('P')},
                                                      {6, Combination('M')}}));
  dlg.ApplySpeechSettings(settings);  // OK again without a change
  EXPECT_EQ(surface.hotKeys.size(), 6u);

  settings.globalHotKeys = false;
  dlg.ApplySpeechSettings(settings);
  EXPECT_TRUE(surface.hotKeys.empty());
  EXPECT_TRUE(surface.messageBoxes.empty());
}

// Cancel goes first, so its pass must leave no keys and no Windows' speech behind; OK then starts
// from the same untouched state. The companion's mutex is already gone, so the tick at the end
// would close the window if OK had not moved the speech to Windows.
TEST_F(SpeechSettingsInForceTest, TheSettingsWindowsOkPutsItsChoicesInForce) {
  ASSERT_TRUE(Start());
  fake.system.existingMutexes.erase("Mutex:Lumivox");
  for (const bool ok : {false, true}) {
    // Stands in for the user while the modal dialog is open: ticks both boxes, then presses Cancel
    // or OK. It captures ok by reference, which holds because OnCommand runs it within the same
    // pass of the loop.
    fake.dialogs.onModal = [&](Dialog& window, FakeDialogSurface& shown) {
      shown.SetCheck(IDC_SPEECH_GLOBAL_KEYS, 1);
      shown.SetCheck(IDC_SPEECH_WINDOWS_SPEECH, 1);
      window.OnCommand(ok ? IDC_SPEECH_SAVE : mb::kIdCancel, false);
      return 0;
    };
    dlg.OnCommand(ID_SPEECH_SETTINGS, true);
    EXPECT_EQ(surface.hotKeys.size(), ok ? 6u : 0u);
    EXPECT_EQ(fake.speechRoute.windows, ok);
  }
  dlg.OnTimer(kCompanionCheckTimer);
  EXPECT_FALSE(surface.closed) << "the companion is not needed any more";
}

TEST_F(SpeechSettingsInForceTest, GlobalKeysTurnedOnAreRegisteredAtStartAndReleasedAtShutdown) {
  WriteSpeechSection("GlobalHotKeys=1\r\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(surface.hotKeys.size(), 6u);
  dlg.Shutdown();
  EXPECT_TRUE(surface.hotKeys.empty());
}

// Two of the six combinations are taken, so four are registered and a single warning covers both
// failures. The taken keys must be set before Start(), as that is when the keys are registered.
TEST_F(SpeechSettingsInForceTest, AKeyAnotherProgramHoldsIsNamedAndTheOthersWork) {
  surface.takenHotKeys = {Combination('A'), Combination('R')};
  WriteSpeechSection("GlobalHotKeys=1\r\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(surface.hotKeys.size(), 4u);
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].caption, "Parlino");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconWarning);
  const std::string& text = surface.messageBoxes[0].text;
  // One search string holds both lines, so it checks that A comes directly before R, each on its
  // own line. E was registered and must not be named.
  EXPECT_NE(text.find("\r\nCtrl+Alt+Shift+A\r\nCtrl+Alt+Shift+R"), std::string::npos) << text;
  EXPECT_EQ(text.find("Ctrl+Alt+Shift+E"), std::string::npos) << text;
}

// The keys on a running line: hanako's call, alice ringing in.
class GlobalKeyTest : public SpeechSettingsInForceTest {
 protected:
  // The options file is written first, since the keys are registered during the start. The
  // contacts go straight into the link after it is attached, because the link does not exist
  // before the start.
  void SetUp() override {
    WriteSpeechSection("GlobalHotKeys=1\r\n");
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friendList = {"hanako", "alice"};
    link.friends["hanako"] = Contact("佐藤 花子", "ONLINE");
    link.friends["alice"] = Contact("Alice Liddell", "ONLINE");
  }

  // Brings call 101 to INPROGRESS as the user's own call. The partner's answer is prepared before
  // ROUTING arrives, because the question about the partner goes out then and is answered from
  // inside the send. Clear() at the end leaves later checks only what the keys cause.
  void HanakoInProgress() {
    ChoosePartner("hanako");
    dlg.Link()->PlaceCall("hanako");
    AnswerPartner("101", "hanako");
    Skype({"CALL 101 STATUS ROUTING", "CALL 101 STATUS INPROGRESS"});
    Clear();
  }

  void Press(int id) { dlg.OnHotKey(id); }
  // These ids match the registered map: 1 is A, 2 is E, 3 is H, 4 is R and 5 is P.
  static constexpr int kAnswer = 1, kEnd = 2, kHold = 3, kRepeat = 4, kFront = 5;
};

TEST_F(GlobalKeyTest, AnswerTakesTheCallThatRings) {
  AliceRingsIn();
  Clear();
  Press(kAnswer);
  EXPECT_EQ(Sent(), std::vector<std::string>{"SET CALL 201 STATUS INPROGRESS"});
  EXPECT_TRUE(surface.messageBoxes.empty());
}

TEST_F(GlobalKeyTest, AnswerWithNothingRingingSaysSoAndSendsNothing) {
  Press(kAnswer);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Spoken(), std::vector<std::string>{"応答できる着信はありません"});

  // A call that was answered in Skype's own window rings no more.
  AliceRingsIn();
  Skype("CALL 201 STATUS INPROGRESS");
  Clear();
  Press(kAnswer);
  EXPECT_TRUE(Sent().empty());
}

// Answering No sends nothing, so alice's call still rings and the key can be pressed again.
// Answering Yes must put call 101 on hold before 201 is taken, and the vector comparison checks
// that order.
TEST_F(GlobalKeyTest, AnswerDuringACallAsksInFrontAndHoldsItFirst) {
  HanakoInProgress();
  AliceRingsIn();
  Clear();
  surface.messageBoxAnswers = {mb::kIdNo};
  Press(kAnswer);
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{"現在の通話を保留にして着信しますか？"});
  EXPECT_EQ(fake.system.restored, std::vector<WindowHandle>{kMainWindow});
  EXPECT_TRUE(Sent().empty());

  surface.messageBoxAnswers = {mb::kIdYes};
  Press(kAnswer);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"SET CALL 101 STATUS ONHOLD",
                                              "SET CALL 201 STATUS INPROGRESS"}));
}

// The nested call runs before the message box returns its Yes, so the call is gone by the time the
// answer is acted on. Nothing at all may be sent, not even the hold for hanako's call 101.
TEST_F(GlobalKeyTest, TheAnswerChecksAgainAfterTheQuestion) {
  HanakoInProgress();
  AliceRingsIn();
  Clear();
  surface.messageBoxAnswers = {mb::kIdYes};
  surface.duringNextBox = [&] { Skype("CALL 201 STATUS MISSED"); };
  Press(kAnswer);
  EXPECT_TRUE(Sent().empty()) << "alice gave up while the question was open";
  EXPECT_EQ(Spoken().back(), "応答できる着信はありません");
}

// The hold key works as a toggle on the state Skype last reported. Each status text must therefore
// arrive before the next press: ONHOLD for call 101 is what makes the second press send
// INPROGRESS.
TEST_F(GlobalKeyTest, EndAndHoldFollowTheMainWindowsButtons) {
  Press(kEnd);
  Press(kHold);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"終了できる通話はありません",
                                                "保留または保留解除できる通話はありません"}));

  HanakoInProgress();
  Press(kHold);
  EXPECT_EQ(Sent(), std::vector<std::string>{"SET CALL 101 STATUS ONHOLD"});
  Skype("CALL 101 STATUS ONHOLD");
  Press(kHold);
  EXPECT_EQ(Sent(), std::vector<std::string>{"SET CALL 101 STATUS INPROGRESS"});
  Skype("CALL 101 STATUS INPROGRESS");
  Press(kEnd);
  EXPECT_EQ(Sent(), std::vector<std::string>{"SET CALL 101 STATUS FINISHED"});
}

TEST_F(GlobalKeyTest, RepeatSaysTheLastAnnouncementAgain) {
  HanakoInProgress();
  // No hold was asked for from this side, so the status is announced as the partner's doing.
  // Reading Spoken() next also empties the record, so the final check sees just the repeat.
  Skype("CALL 101 STATUS ONHOLD");  // hanako holds the call
  ASSERT_EQ(Spoken(), std::vector<std::string>{"相手が保留状態にしました"});
  Press(kRepeat);
  EXPECT_EQ(Spoken(), std::vector<std::string>{"相手が保留状態にしました"});
}

TEST_F(GlobalKeyTest, FrontBringsTheMainWindowBackFromTheTray) {
  dlg.OnSize(true);  // minimised
  Press(kFront);
  EXPECT_EQ(fake.system.restored, std::vector<WindowHandle>{kMainWindow});
}

// Alice's call rings before the shutdown, so the answer key would have a call to take. Clear()
// comes after Shutdown() so that anything the shutdown itself sends is not counted.
TEST_F(GlobalKeyTest, NothingHappensAfterShutdown) {
  AliceRingsIn();
  dlg.Shutdown();
  Clear();
  Press(kAnswer);
  Press(kFront);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(fake.system.restored.empty());
}

}  // namespace
}  // namespace parlino::testing
