// The Skype simulator on the wire under Wine, talked to by a small client window of the test:
// the discover/attach handshake, nested and posted replies, who may talk to it, text limits,
// control commands and the start-up checks of its command line.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/sim_control.h"
#include "driver/wait.h"

namespace parlino::e2e {
namespace {

// Drives the simulator through its window messages and checks the answers, their timing and the
// simulator's log. A SimClient has to call Discover before Send can use its default target,
// because the attach answer is what supplies the simulator's window. Each WM_COPYDATA that reaches
// the client is appended as one of these records, in order of arrival, and nothing clears them, so
// the tests read front, back and size as a history. Texts arrive only while the test's thread is
// inside a send or a message pump, and nested tells these two cases apart.
struct Received {
  std::string text;
  bool nested = false;  // arrived while our own SendMessage to the simulator was running
};

// A hidden top-level window playing a Skype API client on the test's thread.
class SimClient {
 public:
  SimClient() {
    attachMessage_ = RegisterWindowMessageW(L"SkypeControlAPIAttach");
    discoverMessage_ = RegisterWindowMessageW(L"SkypeControlAPIDiscover");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &SimClient::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ParlinoSimTestClient";
    RegisterClassW(&windowClass);  // fails harmlessly when a second client registers again
    // The last argument carries this object to Proc, which stores it during WM_NCCREATE. The
    // window has no parent, so it is a top-level window, and without WS_VISIBLE it stays hidden.
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10,
                              nullptr, nullptr, windowClass.hInstance, this);
  }
  // The window keeps a raw pointer to this object, so a copy would share the handle and destroy it
  // twice.
  SimClient(const SimClient&) = delete;
  SimClient& operator=(const SimClient&) = delete;
  ~SimClient() { DestroyWindow(window_); }

  HWND window() const { return window_; }
  int attachStatus() const { return attachStatus_; }
  HWND skype() const { return skype_; }
  const std::vector<Received>& received() const { return received_; }

  // Broadcasts the discover message and waits for the attach answer.
  bool Discover() {
    // Forgets an earlier answer; otherwise a second call would succeed at once on the old status.
    attachStatus_ = -1;
    // The result is ignored because a broadcast says nothing about who answered. SMTO_ABORTIFHUNG
    // and the 5000 ms limit keep one stuck window on the desktop from blocking the test.
    SendMessageTimeoutW(HWND_BROADCAST, discoverMessage_, reinterpret_cast<WPARAM>(window_), 0,
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    // Any status from 0 up counts as an answer, so a pending connection (status 1) also returns
    // true; callers check attachStatus() for the difference.
    return PumpUntil([this] { return attachStatus_ >= 0; });
  }

  // Sends a command to window (the attached Skype by default); the result of SendMessage.
  LRESULT Send(const std::string& command, HWND target = nullptr) {
    std::string text = command;
    COPYDATASTRUCT data{};
    // The terminating zero is sent too: "PING" goes out as 5 bytes.
    data.cbData = static_cast<DWORD>(text.size() + 1);
    data.lpData = text.data();
    // While SendMessageW waits for the other process, Windows still delivers messages sent to this
    // thread, so Proc can run inside the call. The raised count is how Proc recognises such a text
    // as nested.
    ++sending_;
    LRESULT result =
        SendMessageW(target != nullptr ? target : skype_, WM_COPYDATA,
                     reinterpret_cast<WPARAM>(window_), reinterpret_cast<LPARAM>(&data));
    --sending_;
    return result;
  }

  // Handles this thread's messages until condition holds or the time is up.
  static bool PumpUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = kDefaultWait) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
      MSG message;
      // PeekMessageW also delivers messages sent from other threads, calling Proc directly, before
      // it returns posted ones.
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
      }
      // Checked after the queue is drained and before the clock, so the condition is tested at
      // least once even with a timeout of zero.
      if (condition()) {
        return true;
      }
      if (std::chrono::steady_clock::now() >= end) {
        return false;
      }
      // Wakes early when a message comes in; the 20 ms limit lets conditions that depend on no
      // message, and the deadline, be looked at again.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
  }

  // Searches everything received so far, so a text that came before the call satisfies it
  // immediately.
  bool WaitFor(const std::string& text) {
    return PumpUntil([&] {
      for (const Received& r : received_) {
        if (r.text == text) {
          return true;
        }
      }
      return false;
    });
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before this one find no stored pointer and go to DefWindowProcW. This
    // one goes there as well, since creation fails unless it returns TRUE.
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(
          window, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<SimClient*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message == self->attachMessage_) {
      self->attachStatus_ = static_cast<int>(lParam);
      // The sender's window is kept only with status 0. After a pending answer skype_ is still
      // null, and a command then needs an explicit target.
      if (lParam == 0) {
        self->skype_ = reinterpret_cast<HWND>(wParam);
      }
      return 1;
    }
    if (self != nullptr && message == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      const char* bytes = static_cast<const char*>(data->lpData);
      // The simulator sends the terminating zero: the text is cbData - 1 bytes.
      std::string text(bytes, data->cbData > 0 ? data->cbData - 1 : 0);
      // The text was copied out first because the sender's data is valid only while this message
      // is being handled.
      self->received_.push_back({text, self->sending_ > 0});
      return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  UINT attachMessage_ = 0;
  UINT discoverMessage_ = 0;
  int attachStatus_ = -1;
  HWND skype_ = nullptr;
  int sending_ = 0;
  std::vector<Received> received_;
};

class SkypeSimTransportTest : public E2eTest {
 protected:
  // Each call overwrites the same scenario.txt. EXPECT is used since ASSERT cannot return from a
  // function that yields a value.
  std::wstring WriteScenario(const std::string& text) {
    std::wstring path = InFolder(L"scenario.txt");
    EXPECT_TRUE(WriteFileBytes(path, text));
    return path;
  }
};

TEST_F(SkypeSimTransportTest, AttachesAndAnswersFromInsideTheClientsCall) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartSimulator({L"--answers-in-own-send"});
  SimClient client;
  ASSERT_TRUE(client.Discover()) << "no attach message";
  EXPECT_EQ(client.attachStatus(), 0);
  EXPECT_EQ(client.skype(), FindSimWindow());

  EXPECT_NE(client.Send("PING"), 0);
  // No pump runs after the send, so the answer must already have arrived inside it.
  ASSERT_EQ(client.received().size(), 1u);
  EXPECT_EQ(client.received()[0].text, "PONG");
  EXPECT_TRUE(client.received()[0].nested);
  EXPECT_EQ(ReadSimLog(SimLogPath()), std::vector<std::string>{"PING"});
}

// As the recorded Skype does by default: an answer comes inside the next command's send, or from
// the timer once the send returned.
TEST_F(SkypeSimTransportTest, AnAnswerComesInsideTheNextCommandsSendOrAfter) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartSimulator();
  SimClient client;
  ASSERT_TRUE(client.Discover());
  client.Send("GET USERSTATUS");
  // Nothing is pumped between the two sends, so the first answer can be handled at the earliest
  // within this one.
  client.Send("PING");
  ASSERT_FALSE(client.received().empty());
  EXPECT_EQ(client.received()[0].text, "USERSTATUS ONLINE");
  EXPECT_TRUE(client.received()[0].nested) << "inside the PING's send";
  ASSERT_TRUE(client.WaitFor("PONG"));
  EXPECT_FALSE(client.received().back().nested);
}

TEST_F(SkypeSimTransportTest, PostedRepliesArriveAfterTheClientsCallReturned) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartSimulator({L"--posted"});
  SimClient client;
  ASSERT_TRUE(client.Discover());
  client.Send("GET CURRENTUSERHANDLE");
  ASSERT_TRUE(client.WaitFor("CURRENTUSERHANDLE me"));
  EXPECT_FALSE(client.received()[0].nested);
}

TEST_F(SkypeSimTransportTest, TheAttachStatusIsConfigurableAndOnlyTheAttachedClientIsHeard) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartSimulator({L"--attach-status", L"1", L"--user", L"hanako"});
  SimClient client;
  ASSERT_TRUE(client.Discover());
  EXPECT_EQ(client.attachStatus(), 1);
  // The target is named because status 1 left skype_ unset.
  EXPECT_EQ(client.Send("PING", FindSimWindow()), 0);  // pending: not a client yet

  // The Skype user allows the connection: the waiting client is told.
  ASSERT_TRUE(SendSimControl("attach-status 0"));
  ASSERT_TRUE(SimClient::PumpUntil([&] { return client.attachStatus() == 0; }));

  // Never calls Discover, so it has no default target and is unknown to the simulator.
  SimClient stranger;
  EXPECT_EQ(stranger.Send("GET CURRENTUSERHANDLE", FindSimWindow()), 0);
  EXPECT_TRUE(stranger.received().empty());
  client.Send("GET CURRENTUSERHANDLE");
  EXPECT_TRUE(client.WaitFor("CURRENTUSERHANDLE hanako"));
  std::vector<std::string> log = ReadSimLog(SimLogPath());
  // The texts of a window not attached are logged as not heard, and nothing comes of them.
  EXPECT_EQ(log,
            (std::vector<std::string>{"NOT HEARD PING", "CONTROL attach-status 0",
                                      "NOT HEARD GET CURRENTUSERHANDLE", "GET CURRENTUSERHANDLE"}));
}

TEST_F(SkypeSimTransportTest, LongRepliesArriveWholeAndLongCommandsAreCut) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartSimulator({L"--answers-in-own-send", L"--scenario",
                  WriteScenario("contacts 3000\ncontact ken ONLINE 佐藤 健\n")});
  SimClient client;
  ASSERT_TRUE(client.Discover());

  client.Send("SEARCH FRIENDS");
  ASSERT_EQ(client.received().size(), 1u);
  // Refers into the received texts; the next Send may move them, so it must not be used after
  // that.
  const std::string& friends = client.received()[0].text;
  EXPECT_GT(friends.size(), 4096u);
  // 3001 commas separate 3002 names: the 3000 generated, ken, and one more the scenario does not
  // add.
  EXPECT_EQ(std::count(friends.begin(), friends.end(), ','), 3001);
  EXPECT_EQ(friends.substr(friends.size() - 5), ", ken");

  client.Send("GET USER ken FULLNAME");
  EXPECT_EQ(client.received().back().text, "USER ken FULLNAME 佐藤 健");

  std::string tooLong = "SEARCH USERS " + std::string(6000, 'x');
  client.Send(tooLong);
  EXPECT_EQ(client.received().back().text, "USERS ");
  std::vector<std::string> log = ReadSimLog(SimLogPath());
  ASSERT_FALSE(log.empty());
  // The command is 13 + 6000 = 6013 characters long; the log keeps the first 4095, which are the
  // 13 and 4082 of the x's.
  EXPECT_EQ(log.back(), tooLong.substr(0, 4095));
}

TEST_F(SkypeSimTransportTest, ControlCommandsDriveNotificationsAndAreLogged) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartSimulator({L"--answers-in-own-send", L"--message-object", L"MESSAGE", L"--scenario",
                  WriteScenario("habit all off\ncontact alice ONLINE アリス\n")});
  SimClient client;
  ASSERT_TRUE(client.Discover());

  ASSERT_TRUE(SendSimControl("incoming-call alice"));
  ASSERT_TRUE(client.WaitFor("CALL 101 STATUS RINGING"));
  EXPECT_FALSE(client.received().back().nested);
  client.Send("SET CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(client.received().back().text, "CALL 101 STATUS INPROGRESS");

  ASSERT_TRUE(SendSimControl("chat-message alice こんにちは"));
  // Calls and messages draw on one run of numbers: the call took 101, so this message is 102.
  ASSERT_TRUE(client.WaitFor("MESSAGE 102 STATUS RECEIVED"));
  client.Send("GET CHATMESSAGE 102 BODY");
  EXPECT_EQ(client.received().back().text, "MESSAGE 102 BODY こんにちは");

  EXPECT_FALSE(SendSimControl("presence nobody AWAY"));
  std::vector<std::string> log = ReadSimLog(SimLogPath());
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "CONTROL presence nobody AWAY");
  // rfind with position 0 tests only the start of the line, leaving the rest of the error text
  // free.
  EXPECT_EQ(log.back().rfind("CONTROL ERROR unknown user 'nobody'", 0), 0u) << log.back();
}

TEST_F(SkypeSimTransportTest, StopEndsTheSimulator) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess sim = StartSimulator();
  ASSERT_TRUE(SendSimControl("stop"));
  EXPECT_EQ(ProcessGroup::WaitForExit(sim, 10000), 0);
  EXPECT_EQ(FindSimWindow(), nullptr);
}

TEST_F(SkypeSimTransportTest, AFaultyScenarioIsRefusedBeforeTheWindowExists) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  std::wstring scenario = WriteScenario("contact alice ONLINE\nat 3 incoming-call bob\n");
  // Started directly, without the fixture's StartSimulator, which waits for an API window that
  // never appears here. The refusal shows as exit code 2.
  StartedProcess sim =
      processes_.Start(InFolder(L"skype-sim.exe"), {L"--scenario", scenario}, Folder());
  ASSERT_NE(sim.id, 0u);
  EXPECT_EQ(ProcessGroup::WaitForExit(sim, 10000), 2);
  EXPECT_EQ(FindSimWindow(), nullptr);
}

TEST_F(SkypeSimTransportTest, SkypesMainWindowOnlyHidesAndASecondStartShowsIt) {
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartSimulator({L"--main-window", L"--user", L"hanako"});
  // The main window is created and shown after the API window the fixture waited for.
  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    main = FindWindowW(L"tSkMainForm.UnicodeClass", nullptr);
    return main != nullptr && IsWindowVisible(main);
  }));
  wchar_t caption[64] = {};
  GetWindowTextW(main, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Skype\u2122 - hanako");

  PostMessageW(main, WM_CLOSE, 0, 0);
  // A destroyed window would count as not visible too; that it was only hidden is shown below,
  // when the same handle becomes visible again.
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }));
  EXPECT_NE(FindSimWindow(), nullptr);

  // The second process ends with 0 by itself, and the first one logs the request to show its
  // window as a control command.
  StartedProcess second = processes_.Start(InFolder(L"skype-sim.exe"), {}, Folder());
  EXPECT_EQ(ProcessGroup::WaitForExit(second, 10000), 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_EQ(ReadSimLog(SimLogPath()), std::vector<std::string>{"CONTROL show-main-window"});
}

}  // namespace
}  // namespace parlino::e2e
