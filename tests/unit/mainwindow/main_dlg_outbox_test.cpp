// The main window's handlers send through the link's outbox: the commands go out, in order, once
// the handler has returned, and the texts that come inside those sends are handled after them.
#include <algorithm>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"
#include "mainwindow/table_size_query.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

const Texts kAttachQueries = {"GET CURRENTUSERHANDLE", "GET USERSTATUS", "SEARCH FRIENDS",
                              "SEARCH ACTIVECALLS", "SEARCH MISSEDCHATMESSAGES"};

constexpr int kContactViewsTimer = 12;  // refills the contact views after presence notices

std::size_t TableIndex(std::string_view name) {
  return static_cast<std::size_t>(std::ranges::find(kTableSizeNames, name) -
                                  kTableSizeNames.begin());
}

class OutboxTest : public MainDlgTest {
 protected:
  // Every command as it goes out, with whether a handler of Skype's texts was running then and
  // whether the friend list's handler had run (it asks for the full names and starts the poll).
  struct WireCommand {
    std::string command;
    std::intptr_t textHandlers;
    bool friendListHandled;
  };

  void RecordTheWire() {
    const auto answerInside = fake.transport.onSend;
    fake.transport.onSend = [this, answerInside](const FakeSkypeTransport::Sent& sent) {
      const std::string command = sent.bytes.substr(0, sent.bytes.find('\0'));
      wire.push_back({command, dlg.TableSize(TableIndex("handler_depth")),
                      dlg.Link()->friendPollEnabled != 0});
      answerInside(sent);
    };
  }
  Texts WireCommands() const {
    Texts commands;
    for (const WireCommand& c : wire)
      commands.push_back(c.command);
    return commands;
  }

  std::vector<WireCommand> wire;
};

// The attach asks five questions. Skype answers the friend search inside its send; the answer is
// handled once all five have gone out, and the full names it asks for go out after it. No
// command goes out while a handler of Skype's texts runs.
TEST_F(OutboxTest, AHandlersCommandsGoOutInOrderAfterItAndAnAnswerInsideOneIsHandledAfterThem) {
  ASSERT_TRUE(Start());
  RecordTheWire();
  Answer("SEARCH FRIENDS", {"USERS hanako, alice"});
  std::intptr_t result = 0;
  dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result);

  Texts expected = kAttachQueries;
  expected.insert(expected.end(), {"GET USER hanako FULLNAME", "GET USER alice FULLNAME"});
  EXPECT_EQ(WireCommands(), expected);
  for (const WireCommand& c : wire) {
    EXPECT_EQ(c.textHandlers, 0) << c.command << " went out inside a handler of Skype's text";
    EXPECT_EQ(c.friendListHandled, c.command.starts_with("GET USER ")) << c.command;
  }
  EXPECT_EQ(dlg.TableSize(TableIndex("texts_waiting")), 0);
}

// Skype logs out inside the first of the attach's questions: the rest of the outbox was meant
// for the Skype that has gone and never goes out; the next attach asks everything anew.
TEST_F(OutboxTest, ALogoutInsideASendOfTheOutboxDropsTheRestOfIt) {
  ASSERT_TRUE(Start());
  Answer("GET CURRENTUSERHANDLE", {"USERSTATUS LOGGEDOUT"});
  std::intptr_t result = 0;
  dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result);
  EXPECT_EQ(Sent(), Texts{"GET CURRENTUSERHANDLE"});
  EXPECT_EQ(dlg.Link()->skypeWindow, 0u);
  EXPECT_EQ(dlg.Link()->OutboxSize(), 0u);

  answers.clear();
  dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result);
  EXPECT_EQ(Sent(), kAttachQueries);
}

// A secondary window sends at once, from its own handler. Skype's answer inside that send is read
// by the link at once, but the main window handles it only once that handler has returned: it
// posts itself a message, and the message loop brings it.
TEST_F(OutboxTest, ATextInsideASecondaryWindowsSendIsHandledAfterThatWindowsHandler) {
  StartWithThreeContacts();
  dlg.Link()->friends["bob"].onlineStatus = "OFFLINE";
  Answer("GET USER bob ONLINESTATUS", {"USER bob ONLINESTATUS ONLINE"});
  RecordTheWire();
  dlg.Link()->RequestOnlineStatus("bob");  // as the contact list asks
  EXPECT_EQ(dlg.Link()->friends.at("bob").onlineStatus, "ONLINE") << "read by the link at once";
  EXPECT_EQ(dlg.TableSize(TableIndex("texts_waiting")), 1);
  EXPECT_FALSE(surface.TimerRunning(kContactViewsTimer)) << "the window's handler has not run";
  EXPECT_EQ(surface.posted.size(), 1u);

  EXPECT_EQ(DeliverPosted(), 1);
  EXPECT_EQ(dlg.TableSize(TableIndex("texts_waiting")), 0);
  EXPECT_TRUE(surface.TimerRunning(kContactViewsTimer));  // the contact views follow
  EXPECT_EQ(WireCommands(), Texts{"GET USER bob ONLINESTATUS"});
}

// A box the handler of one of Skype's texts wants is shown once that handler has returned, not
// inside it; what Skype says while the box is open is handled in the box's loop.
TEST_F(OutboxTest, ABoxAHandlerOfSkypesTextWantsIsShownAfterItAndTextsUnderItAreHandled) {
  StartAttached();
  dlg.Link()->SetOwnProfile("CITY", "どこか");
  Sent();
  Skype("ERROR 18 SET: invalid WHAT");
  EXPECT_TRUE(BoxTexts().empty());
  bool handledUnderTheBox = false;
  surface.duringNextBox = [&] {
    Skype("CALL 201 STATUS RINGING");
    handledUnderTheBox = Sent() == Texts{"GET CALL 201 TYPE"};
  };
  EXPECT_EQ(DeliverPosted(), 1);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("PR002"), std::string::npos);
  EXPECT_TRUE(handledUnderTheBox);
}

// The user closes the program while a secondary window's command is on the wire (the title bar's
// close is a message sent to the window, handled inside the send). The link and the window stay
// until that send and the window's handler are over; the program ends when the message it posted
// itself comes.
TEST_F(OutboxTest, AShutdownAskedInsideASecondaryWindowsSendRunsAfterThatWindowsHandler) {
  StartAttached();
  constexpr unsigned kScClose = 0xF060;
  bool aliveAfterTheQuestion = false;
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent&) {
    fake.transport.onSend = nullptr;
    surface.messageBoxAnswers = {mb::kIdYes};
    dlg.OnSysCommand(kScClose);
    aliveAfterTheQuestion = dlg.Link() != nullptr && !surface.closed;
  };
  dlg.Link()->RequestUserStatus();  // as a secondary window asks
  EXPECT_EQ(BoxTexts(), Texts{kExitQuestion});
  EXPECT_TRUE(aliveAfterTheQuestion);
  EXPECT_NE(dlg.Link(), nullptr) << "the window's handler is still on the stack";

  DeliverPosted();
  EXPECT_EQ(dlg.Link(), nullptr);
  EXPECT_TRUE(surface.closed);
  EXPECT_EQ(fake.transport.Commands(), (Texts{"GET USERSTATUS", "PING"}));
}

}  // namespace
}  // namespace parlino::testing
