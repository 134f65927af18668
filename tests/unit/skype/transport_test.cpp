// Attach handshake, sending, receiving limits, the traffic log and the install check.
#include <algorithm>
#include <string>

#include "skype/reply_rules.h"
#include "skype_link_fixture.h"
#include "text/encoding.h"

namespace parlino::testing {
namespace {

using SkypeTransportTest = SkypeLinkTest;

// The broadcast carries the owner's window, and the link must keep the message number the
// transport supplied.
TEST_F(SkypeTransportTest, DiscoverBroadcastsWithTheOwner) {
  link.Discover();
  EXPECT_EQ(transport.discoverBroadcasts, std::vector<WindowHandle>{kOwner});
  EXPECT_EQ(link.attachMessage, FakeSkypeTransport::kAttachMessage);
}

// Skype's status numbers are not the link's return values: 0 becomes 4, 1 becomes 2, 2 becomes 1,
// 3 stays 3, and unknown ones such as 7 or -1 give 0. Only status 0 may store the window passed
// along with it.
TEST_F(SkypeTransportTest, AttachStatusesAndTheRefusalMessageOnce) {
  EXPECT_EQ(link.OnAttachStatus(1, 0x77), 2);
  EXPECT_EQ(link.OnAttachStatus(3, 0x77), 3);
  EXPECT_EQ(link.OnAttachStatus(7, 0x77), 0);
  EXPECT_EQ(link.OnAttachStatus(-1, 0x77), 0);
  EXPECT_EQ(link.skypeWindow, 0u);

  EXPECT_EQ(link.OnAttachStatus(2, 0x77), 1);
  // The second refusal gives the same result, but the count of message boxes below must stay at
  // one.
  EXPECT_EQ(link.OnAttachStatus(2, 0x77), 1);
  ASSERT_EQ(messageBoxes.size(), 1u);
  EXPECT_EQ(messageBoxes[0].text,
            "Error:A002 Skype APIへの接続が拒否されました。\r\n"
            "接続を許可する場合は、Skypeの[Skype APIへのアクセスコントロール]にて解除する必要があり"
            "ます。");
  EXPECT_EQ(messageBoxes[0].caption, "Skype APIエラー");
  EXPECT_EQ(messageBoxes[0].flags, mb::kIconError);
  EXPECT_EQ(link.refusalShown, 1);
  EXPECT_EQ(link.skypeWindow, 0u);

  // An earlier refusal does not bar a later success.
  EXPECT_EQ(link.OnAttachStatus(0, 0x77), 4);
  EXPECT_EQ(link.skypeWindow, 0x77u);
}

TEST_F(SkypeTransportTest, SendDeliversTheCommandWithItsZeroAndLogsIt) {
  Attach();
  system.tickCount = 123456;
  EXPECT_EQ(link.Send("GET USERSTATUS"), 1);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].target, kSkypeWindow);
  EXPECT_EQ(transport.sent[0].owner, kOwner);
  // The length is given because a string built from the literal alone would stop before the zero:
  // 14 characters and the zero make 15 bytes.
  EXPECT_EQ(transport.sent[0].bytes, std::string("GET USERSTATUS\0", 15));
  // The log line has the tick count in brackets, the command without its zero, and a blank before
  // the line end.
  EXPECT_EQ(DebugLog(), "[123456] GET USERSTATUS \r\n");
  EXPECT_TRUE(transport.notices.empty());  // no echo without the debug switch
}

TEST_F(SkypeTransportTest, CommandSizeLimits) {
  Attach();
  // The limit leaves room for the zero: the longest command and its zero fill exactly 4096 bytes.
  const std::string longest(SkypeLink::kMaxCommandBytes, 'x');
  EXPECT_EQ(link.Send(longest), 1);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].bytes.size(), 4096u);
  EXPECT_EQ(transport.sent[0].bytes.back(), '\0');

  const std::string logAfterLongest = DebugLog();
  // With its zero this would take 4097 bytes. It is refused with 0 and, like the empty commands
  // after it, neither reaches the transport nor leaves a log line.
  EXPECT_EQ(link.Send(std::string(4096, 'x')), 0);
  EXPECT_EQ(link.Send(""), 0);
  EXPECT_EQ(link.Send(std::string_view("\0PING", 5)), 0);  // empty up to its zero
  EXPECT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(DebugLog(), logAfterLongest);
}

TEST_F(SkypeTransportTest, SendingWhileDetachedIsLostButLoggedAndCounted) {
  // A result of 1 means that the command was accepted for sending, not that Skype got it: the
  // target here is window 0.
  EXPECT_EQ(link.Send("PING"), 1);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].target, 0u);
  EXPECT_EQ(DebugLog(), "[1000] PING \r\n");
}

// Held commands go out in order once released. A text read meanwhile may tell a call over: a
// command that would change that call is not sent (Skype would only refuse it), a question
// about it and a command to a live call still go.
TEST_F(SkypeTransportTest, AHeldCommandThatWouldChangeACallToldOverMeanwhileIsNotSent) {
  Attach();
  RoutedWithPartner("12", "bob");
  // Drops what the setup sent, so that the final comparison sees the held commands alone.
  transport.sent.clear();
  link.HoldSends(true);
  link.EndCall("12", 0);
  link.StartVideo("12");
  link.RequestCallStatus("12");
  link.EndCall("14", 0);
  EXPECT_TRUE(transport.sent.empty()) << "nothing goes out while sends are held";
  Receive("CALL 12 STATUS FINISHED");
  link.HoldSends(false);
  // Each call reports whether to go on, so the loop runs until the queue is used up. Of the four
  // commands held, the two that would change call 12 must vanish, and the other two keep their
  // order.
  while (link.SendNextHeld()) {
  }
  EXPECT_EQ(transport.Commands(),
            (std::vector<std::string>{"GET CALL 12 STATUS", "SET CALL 14 STATUS FINISHED"}));
}

// A Skype that does not answer in time (hung, or its window gone) is treated as gone: detached
// and the owner told as for a logout, once; later commands go nowhere without waiting.
TEST_F(SkypeTransportTest, APeerThatDoesNotAnswerIsTreatedAsGone) {
  Attach();
  // An empty result stands for no answer at all. It differs from 0, an answer that the command was
  // not taken, which the echo test below uses.
  transport.acceptResult = std::nullopt;
  EXPECT_EQ(link.Send("GET USERSTATUS"), 1);
  EXPECT_EQ(link.skypeWindow, 0u);
  ASSERT_EQ(transport.notices.size(), 1u);
  EXPECT_EQ(transport.notices[0].message, SkypeLink::kLoggedOutMessage);

  EXPECT_EQ(link.Send("PING"), 1);
  // Still one notice: with the window already cleared, another send has no attachment to lose and
  // must not report a second logout.
  EXPECT_EQ(transport.notices.size(), 1u);
  EXPECT_EQ(transport.sent.back().target, 0u);
}

// Skype attached anew (after a logout inside the send) from inside the send that then failed:
// the new attach stands. A second Skype answering while the first is attached is not taken.
TEST_F(SkypeTransportTest, AFailedSendLeavesANewerAttachAlone) {
  Attach();
  transport.acceptResult = std::nullopt;
  // The hook runs inside link.Send, so the logout and the new attach happen before Send deals with
  // the missing answer.
  transport.onSend = [this](const FakeSkypeTransport::Sent&) {
    EXPECT_EQ(link.OnAttachStatus(0, 0x99), 0) << "a second Skype";
    Receive("USERSTATUS LOGGEDOUT");
    EXPECT_EQ(link.OnAttachStatus(0, 0x99), 4);
  };
  link.Send("GET USERSTATUS");
  // The failure belongs to the window the command was sent to. Clearing whatever window is current
  // would throw away the attach made in the meantime.
  EXPECT_EQ(link.skypeWindow, 0x99u);
  EXPECT_EQ(transport.notices.size(), 1u) << "only the logout";
}

TEST_F(SkypeTransportTest, DebugLogTickIsSigned32BitAndJapaneseIsCodePage932) {
  Attach();
  // 0xFFFFFFFE is 2 below 2^32, so read as a signed 32-bit number it is logged as -2.
  system.tickCount = 0xFFFFFFFEu;
  link.Send("CHATMESSAGE #a/$b;1 通話中");
  EXPECT_EQ(DebugLog(), "[-2] CHATMESSAGE #a/$b;1 " + text::Utf8ToCp932("通話中") + " \r\n");
}

TEST_F(SkypeTransportTest, UnwritableDebugLogDoesNotStopSending) {
  Attach();
  system.unwritable.insert("debug.log");
  // The log is a side effect only: failing to write it changes neither the result nor the sending.
  EXPECT_EQ(link.Send("PING"), 1);
  EXPECT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(system.files.count("debug.log"), 0u);
}

// The traffic log stays open across commands; a line that cannot be written is lost, and the
// next one opens the file again.
TEST_F(SkypeTransportTest, DebugLogIsOpenedOnceForManyCommands) {
  Attach();
  for (int i = 0; i < 100; ++i)
    link.Send("GET USER u" + std::to_string(i) + " ONLINESTATUS");
  // A hundred commands, one opening: the file is not reopened for each line.
  EXPECT_EQ(system.appendOpenings["debug.log"], 1);
  const auto lines = [this] {
    const std::string log = DebugLog();
    return std::count(log.begin(), log.end(), '\n');
  };
  EXPECT_EQ(lines(), 100);

  system.unwritable.insert("debug.log");
  // This line is lost. The next PING can be written again and needs a second opening, which makes
  // 101 lines and not 102.
  link.Send("PING");
  system.unwritable.clear();
  link.Send("PING");
  EXPECT_EQ(system.appendOpenings["debug.log"], 2);
  EXPECT_EQ(lines(), 101);
}

// The same fixture with the debug switch set to 1, which makes the link echo sent commands to its
// owner.
class SkypeTransportEchoTest : public SkypeLinkTest {
 protected:
  SkypeTransportEchoTest() : SkypeLinkTest(1) {}
};

TEST_F(SkypeTransportEchoTest, EchoesOnlyCommandsThatSkypeTook) {
  link.Send("PING");  // detached: the send fails, nothing is echoed
  EXPECT_TRUE(transport.notices.empty());
  Attach();
  link.Send("PING");
  ASSERT_EQ(transport.notices.size(), 1u);
  EXPECT_EQ(transport.notices[0].owner, kOwner);
  EXPECT_EQ(transport.notices[0].message, SkypeLink::kSentEchoMessage);
  EXPECT_EQ(transport.notices[0].payload, "PING");
  // Skype answers but does not take the command, so the count of notices stays at the one from the
  // PING before.
  transport.acceptResult = 0;
  link.Send("PING");
  EXPECT_EQ(transport.notices.size(), 1u);
}

TEST_F(SkypeTransportTest, InboundTextIsReadUpToItsZeroOrItsEnd) {
  // The explicit lengths carry the text past its zero: 17 characters, the zero and 7 of garbage
  // are 25 bytes.
  EXPECT_EQ(link.Decode(std::string_view("USERSTATUS ONLINE\0garbage", 25)).value, "ONLINE");
  EXPECT_EQ(link.Decode("USERSTATUS AWAY").value, "AWAY");  // no terminating zero
  EXPECT_EQ(link.Decode("").code, 0);
  EXPECT_EQ(link.Decode(std::string_view()).code, 0);
  EXPECT_EQ(link.Decode(std::string_view("\0USERSTATUS NA", 14)).code, 0);
  // AWAY was the last status really read. The empty texts changed nothing, and the NA behind a
  // leading zero was not seen.
  EXPECT_EQ(link.userStatus, "AWAY");
}

TEST_F(SkypeTransportTest, LongTextsAreReadWholeUpToOneMebibyte) {
  // A friend list of a few hundred contacts is longer than 4096 bytes; no contact may be lost.
  std::string list;
  for (int i = 0; i < 600; ++i)
    list += (i ? ", contact" : "contact") + std::to_string(i);
  ASSERT_GT(list.size(), 4096u);
  // A USERS reply does not say which search it answers, so the friend search has to be made first.
  link.SearchFriends();
  EXPECT_EQ(Receive("USERS " + list).code, skype_event::kFriendList);
  ASSERT_EQ(link.friendList.size(), 600u);
  EXPECT_EQ(link.friendList.back(), "contact599");

  // "USERSTATUS " takes 11 bytes, so the whole text is exactly as long as the limit and must still
  // be read.
  const std::string limit = "USERSTATUS " + std::string(SkypeLink::kMaxInboundBytes - 11, 'x');
  EXPECT_EQ(link.Decode(limit).code, skype_event::kUserStatus);
}

TEST_F(SkypeTransportTest, TextsOverOneMebibyteAreDroppedWithOneLogLine) {
  // The prefix comes on top of the limit here, which makes the text 11 bytes too long.
  const std::string tooLong = "USERSTATUS " + std::string(SkypeLink::kMaxInboundBytes, 'x');
  EXPECT_EQ(link.Decode(tooLong).code, 0);
  EXPECT_EQ(link.userStatus, "");
  const std::string log = DebugLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  // The log line gives the size of the dropped text.
  EXPECT_NE(log.find(std::to_string(tooLong.size())), std::string::npos);
  EXPECT_TRUE(log.starts_with("[1000] "));
}

TEST_F(SkypeTransportTest, InvalidUtf8IsReplacedBeforeTheRulesSeeIt) {
  // Each of the two bad bytes becomes its own U+FFFD, three bytes in UTF-8, and the letter before
  // them stays.
  EXPECT_EQ(Receive("USERSTATUS A\xff\xfe").value, "A\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Receive("CURRENTUSERHANDLE 山田").value, "山田");
}

TEST_F(SkypeTransportTest, DisplayTextIsCutAt1024Utf16UnitsBetweenCharacters) {
  EXPECT_EQ(SkypeLink::ToDisplayText(std::string_view("MESSAGE 1\0tail", 14)), "MESSAGE 1");
  EXPECT_EQ(SkypeLink::ToDisplayText("a\xff"), "a\xEF\xBF\xBD");
  EXPECT_EQ(SkypeLink::ToDisplayText(std::string(5000, 'a')), std::string(1024, 'a'));

  std::string kana;
  for (int i = 0; i < 1100; ++i)
    kana += "あ";
  // Each of these characters is one UTF-16 unit but three UTF-8 bytes. The cut keeps 1024
  // characters, which are 3072 bytes; counting bytes would keep far fewer.
  EXPECT_EQ(SkypeLink::ToDisplayText(kana), kana.substr(0, 1024 * 3));

  // A character outside the basic plane takes two units and is never split.
  const std::string emoji = "\U0001F600";
  const std::string text = std::string(1023, 'a') + emoji;
  // 1023 units and the emoji's two make 1025, so the whole emoji goes and one unit stays unused.
  // With 1022 before it, the sum is exactly 1024 and it fits.
  EXPECT_EQ(SkypeLink::ToDisplayText(text), std::string(1023, 'a'));
  EXPECT_EQ(SkypeLink::ToDisplayText(std::string(1022, 'a') + emoji),
            std::string(1022, 'a') + emoji);
  // Bad bytes count as the replacement characters they turn into, one unit each, so 3000 of them
  // are cut to 1024.
  EXPECT_EQ(text::Utf8ToUtf16(SkypeLink::ToDisplayText(std::string(3000, '\xff'))).size(), 1024u);
}

TEST_F(SkypeTransportTest, ToUtf8KeepsValidTextAndRepairsInvalidBytes) {
  EXPECT_EQ(SkypeLink::ToUtf8(""), "");
  EXPECT_EQ(SkypeLink::ToUtf8("abc"), "abc");
  EXPECT_EQ(SkypeLink::ToUtf8("山田"), "山田");
  // 0x82 can only continue a UTF-8 character, so on its own it is invalid and gets replaced.
  EXPECT_EQ(SkypeLink::ToUtf8("a\x82"), "a\xEF\xBF\xBD");
}

TEST_F(SkypeTransportTest, InstallCheckKeepsThePathOrShowsI001) {
  system.skypePath = "C:\\Program Files\\Skype\\Phone\\Skype.exe";
  EXPECT_EQ(link.IsSkypeInstalled(), 1);
  EXPECT_EQ(link.skypePath, "C:\\Program Files\\Skype\\Phone\\Skype.exe");
  EXPECT_TRUE(messageBoxes.empty());

  // No path is what counts as not installed. The check then returns 0 and shows its message; with
  // a path it must stay silent, as tested above.
  system.skypePath.reset();
  EXPECT_EQ(link.IsSkypeInstalled(), 0);
  ASSERT_EQ(messageBoxes.size(), 1u);
  EXPECT_EQ(messageBoxes[0].text, "Error:I001 Skypeがインストールされていません。");
  EXPECT_EQ(messageBoxes[0].caption, "インストールエラー");
  EXPECT_EQ(messageBoxes[0].flags, mb::kIconError);
}

TEST_F(SkypeTransportTest, LogoutClearsTheWindowAndTellsTheOwnerBeforeDecodeReturns) {
  Attach();
  link.alivePingsAwaited = 1;  // a search's check that Skype will never answer now
  // Starts at a value other than 0, so the test also fails if the notice never comes.
  WindowHandle windowWhenNotified = 1;
  transport.onNotify = [&](const FakeSkypeTransport::Notice&) {
    windowWhenNotified = link.skypeWindow;
  };
  // The logout reaches the owner as a notice and not as an event, so Decode has nothing to report.
  EXPECT_EQ(Receive("CONNSTATUS LOGGEDOUT"), SkypeEvent{});
  ASSERT_EQ(transport.notices.size(), 1u);
  EXPECT_EQ(transport.notices[0].message, SkypeLink::kLoggedOutMessage);
  EXPECT_EQ(transport.notices[0].owner, kOwner);
  // The window must be cleared before the owner is told; a handler that sent a command at once
  // would otherwise still address the old window.
  EXPECT_EQ(windowWhenNotified, 0u);
  EXPECT_EQ(link.alivePingsAwaited, 0);

  // Commands then go nowhere until Skype attaches again.
  link.Ping();
  EXPECT_EQ(transport.sent.back().target, 0u);
}

TEST_F(SkypeTransportTest, OtherConnectionNoticesChangeNothing) {
  Attach();
  EXPECT_EQ(Receive("CONNSTATUS ONLINE"), SkypeEvent{});
  // One letter short of LOGGEDOUT: the word has to match in full, a mere beginning must not
  // detach.
  EXPECT_EQ(Receive("CONNSTATUS LOGGEDOU"), SkypeEvent{});
  EXPECT_EQ(link.skypeWindow, kSkypeWindow);
  EXPECT_TRUE(transport.notices.empty());
}

TEST_F(SkypeTransportTest, ErrorRepliesKeepCodeAndTextInEitherSpelling) {
  // The word after "Error" is the code and the remainder is the text. No event comes out; the
  // result is found only in the two fields.
  EXPECT_EQ(Receive("Error 68 Access denied"), SkypeEvent{});
  EXPECT_EQ(link.lastErrorCode, "68");
  EXPECT_EQ(link.lastErrorText, "Access denied");
  EXPECT_EQ(Receive("ERROR 92 CALL: Unrecognised identity"), SkypeEvent{});
  EXPECT_EQ(link.lastErrorCode, "92");
  EXPECT_EQ(link.lastErrorText, "CALL: Unrecognised identity");
  Receive("error 7 lower case is no reply of Skype's");
  // Still the code of the reply before, since the lower-case text was not taken for an error.
  EXPECT_EQ(link.lastErrorCode, "92");
}

TEST(ReadRefusal, NamesTheCommandInFlightAndTheCommandWordSkypeWrites) {
  struct Case {
    std::string_view text, inFlight, command, word, code, rest;
  };
  // The command in flight is handed through unchanged, even when empty. The word after ERROR is
  // the code whatever it looks like, so "ERROR CALL: no code" has the code "CALL:" and no command
  // word. A command word that is found also stays in the text.
  const Case cases[] = {
      {"ERROR 92 CALL: Unrecognised identity", "", "", "CALL", "92", "CALL: Unrecognised identity"},
      {"ERROR 7 GET: invalid WHAT", "GET PROFILE X", "GET PROFILE X", "GET", "7",
       "GET: invalid WHAT"},
      {"ERROR 68 Access denied", "", "", "", "68", "Access denied"},
      {"Error 9 Unknown user", "GET USER a SEX", "GET USER a SEX", "", "9", "Unknown user"},
      {"ERROR 1", "", "", "", "1", ""},
      {"ERROR CALL: no code", "", "", "", "CALL:", "no code"},
      {"ERROR 12 CALL", "", "", "", "12", "CALL"},  // no ':' or blank after the word
      {"ERROR 33 X", "", "", "", "33", "X"},
  };
  for (const Case& c : cases) {
    const std::optional<CommandRefusal> refusal = ReadRefusal(c.text, c.inFlight);
    ASSERT_TRUE(refusal.has_value()) << c.text;
    EXPECT_EQ(refusal->command, c.command) << c.text;
    EXPECT_EQ(refusal->commandWord, c.word) << c.text;
    EXPECT_EQ(refusal->code, c.code) << c.text;
    EXPECT_EQ(refusal->text, c.rest) << c.text;
  }
  // None of these is a refusal: a longer first word, lower case, ERROR further into the text, and
  // nothing at all.
  for (std::string_view text : {"ERRORS 1 x", "error 1 x", "USER a ERROR 1 x", ""})
    EXPECT_FALSE(ReadRefusal(text, "").has_value()) << text;
}

}  // namespace
}  // namespace parlino::testing
