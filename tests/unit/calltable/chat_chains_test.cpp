// The chains of questions about chat messages: each message is asked about and handed on once,
// answers that no chain waits for change nothing, and a detach forgets what will never be
// answered.
#include "calltable/chat_chains.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parlino::testing {
namespace {

using AfterType = ChatChains::AfterType;

// Runs the chain of id up to its answered type, as Skype answers a message said in a chat.
AfterType AnswerUpToType(ChatChains& chains, const std::string& id, ChatMessageType type) {
  EXPECT_TRUE(chains.Begin(id));
  EXPECT_TRUE(chains.RecordChatName(id, "#bob/$taro;1"));
  EXPECT_TRUE(chains.RecordSender(id, "bob"));
  EXPECT_TRUE(chains.RecordTimestamp(id, 1700000000));
  EXPECT_TRUE(chains.RecordBody(id, "こんにちは"));
  return chains.RecordType(id, type);
}

// Whether any answer about id is still taken; none of them may begin a chain.
bool AnyAnswerTaken(ChatChains& chains, const std::string& id) {
  const bool taken = chains.RecordChatName(id, "#x") || chains.RecordSender(id, "eve") ||
                     chains.RecordTimestamp(id, 1) || chains.RecordBody(id, "late") ||
                     chains.RecordType(id, ChatMessageType::kSaid) != AfterType::kNothing ||
                     chains.FinishWithUsers(id, "eve").has_value() ||
                     chains.PropertyRefused(id).has_value() || chains.Finish(id).has_value();
  return taken || chains.Collecting(id);
}

TEST(ChatChainsTest, AMessageIsHandedOnWholeOnceAndLateOrStrayAnswersChangeNothing) {
  ChatChains chains;
  EXPECT_FALSE(AnyAnswerTaken(chains, "7")) << "a notice about a message nobody asked about";
  EXPECT_FALSE(chains.Begin(""));

  ASSERT_EQ(AnswerUpToType(chains, "7", ChatMessageType::kEmoted), AfterType::kComplete);
  EXPECT_FALSE(chains.Begin("7")) << "a repeated notice while the chain runs";
  EXPECT_EQ(chains.CollectingCount(), 1u);
  const std::optional<ChatMessage> message = chains.Finish("7");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->id, "7");
  EXPECT_EQ(message->chatName, "#bob/$taro;1");
  EXPECT_EQ(message->sender, "bob");
  EXPECT_EQ(message->timestamp, 1700000000);
  EXPECT_EQ(message->body, "こんにちは");
  EXPECT_EQ(message->type, ChatMessageType::kEmoted);
  EXPECT_TRUE(message->users.empty());

  // After delivery: a repeated or late answer neither finishes the message again nor begins a
  // chain, and the message is not asked about again when Skype lists it as missed.
  EXPECT_FALSE(AnyAnswerTaken(chains, "7"));
  EXPECT_FALSE(chains.Begin("7"));
  EXPECT_TRUE(chains.Handled("7"));
  EXPECT_EQ(chains.CollectingCount(), 0u);
}

TEST(ChatChainsTest, AMemberEventIsFinishedByItsUsersOnlyOnceItsTypeIsKnown) {
  ChatChains chains;
  ASSERT_EQ(AnswerUpToType(chains, "8", ChatMessageType::kAddedMembers), AfterType::kAskUsers);
  // A body again (Skype repeats a notice) makes the type unknown: users now are not its answer.
  ASSERT_TRUE(chains.RecordBody("8", ""));
  EXPECT_FALSE(chains.FinishWithUsers("8", "carol"));
  EXPECT_TRUE(chains.Collecting("8"));
  ASSERT_EQ(chains.RecordType("8", ChatMessageType::kAddedMembers), AfterType::kAskUsers);
  const std::optional<ChatMessage> message = chains.FinishWithUsers("8", "  carol   dave ");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->type, ChatMessageType::kAddedMembers);
  EXPECT_EQ(message->body, "");
  EXPECT_EQ(message->users, (std::vector<std::string>{"carol", "dave"}));
  EXPECT_FALSE(chains.Collecting("8"));
}

// A message without its chat or sender cannot be shown: its chain ends, and it stays handled.
TEST(ChatChainsTest, AChainWithoutChatOrSenderEndsWithNothingToHandOn) {
  for (const bool chatKnown : {false, true}) {
    ChatChains chains;
    ASSERT_TRUE(chains.Begin("9"));
    chains.RecordChatName("9", chatKnown ? "#bob/$taro;1" : "");
    chains.RecordSender("9", chatKnown ? "" : "bob");
    chains.RecordBody("9", "text");
    ASSERT_EQ(chains.RecordType("9", ChatMessageType::kSaid), AfterType::kComplete);
    EXPECT_FALSE(chains.Finish("9")) << chatKnown;
    EXPECT_TRUE(chains.Handled("9"));
    EXPECT_FALSE(chains.Begin("9"));
  }
}

// Skype refuses a property: before the body or time the chain is dropped; after, the message
// is handed on with what is known, something said unless its type came.
TEST(ChatChainsTest, ARefusedPropertyDropsTheChainOrHandsOnWhatIsKnown) {
  struct Case {
    const char* name;
    int answered;  // 0 nothing, 1 chat name and sender, 2 and time, 3 and body, 4 and type
    bool handedOn;
    ChatMessageType type;
  };
  const Case cases[] = {
      {"chat name refused", 0, false, ChatMessageType::kSaid},
      {"time refused", 1, false, ChatMessageType::kSaid},
      {"body refused", 2, true, ChatMessageType::kSaid},
      {"type refused", 3, true, ChatMessageType::kSaid},
      {"users refused", 4, true, ChatMessageType::kKicked},
  };
  for (const Case& c : cases) {
    ChatChains chains;
    ASSERT_TRUE(chains.Begin("5"));
    if (c.answered >= 1) {
      chains.RecordChatName("5", "#bob/$taro;1");
      chains.RecordSender("5", "bob");
    }
    if (c.answered >= 2)
      chains.RecordTimestamp("5", 1700000000);
    if (c.answered >= 3)
      chains.RecordBody("5", "");
    if (c.answered >= 4) {
      ASSERT_EQ(chains.RecordType("5", ChatMessageType::kKicked), AfterType::kAskUsers);
    }
    const std::optional<ChatMessage> message = chains.PropertyRefused("5");
    EXPECT_EQ(message.has_value(), c.handedOn) << c.name;
    if (message) {
      EXPECT_EQ(message->type, c.type) << c.name;
    }
    EXPECT_FALSE(chains.Collecting("5")) << c.name;
    EXPECT_TRUE(chains.Handled("5")) << c.name;
  }
}

// The handled messages are bounded: the oldest is forgotten first, the newest are kept.
TEST(ChatChainsTest, TheHandledMessagesAreTheNewestOnes) {
  ChatChains chains;
  const int count = static_cast<int>(ChatChains::kHandledKept) + 1;
  for (int id = 1; id <= count; ++id) {
    ASSERT_TRUE(chains.Begin(std::to_string(id)));
    chains.Finish(std::to_string(id));
  }
  EXPECT_FALSE(chains.Handled("1"));
  EXPECT_TRUE(chains.Handled("2"));
  EXPECT_TRUE(chains.Handled(std::to_string(count)));
  EXPECT_FALSE(chains.Begin("2"));
  EXPECT_FALSE(chains.Begin(std::to_string(count)));
  EXPECT_TRUE(chains.Begin("1"));
}

// An edit is awaited only for a message handed on, its body is taken once, and the awaited
// edits stay bounded.
TEST(ChatChainsTest, EditsAreAwaitedForHandledMessagesAndTakenOnce) {
  ChatChains chains;
  EXPECT_FALSE(chains.NoteEdit("3", "bob")) << "never handled";
  ASSERT_TRUE(chains.Begin("3"));
  EXPECT_FALSE(chains.NoteEdit("3", "bob")) << "still being collected";
  chains.Finish("3");
  EXPECT_TRUE(chains.NoteEdit("3", "bob"));
  EXPECT_EQ(chains.TakeEdit("3"), std::optional<std::string>("bob"));
  EXPECT_EQ(chains.TakeEdit("3"), std::nullopt);

  for (std::size_t id = 100; id < 100 + 3 * ChatChains::kEditsAwaited; ++id) {
    chains.Begin(std::to_string(id));
    chains.Finish(std::to_string(id));
    chains.NoteEdit(std::to_string(id), "bob");
    EXPECT_LE(chains.EditsAwaited(), ChatChains::kEditsAwaited);
  }
}

// A logout in the middle of a chain: its answers never come, nor the body of an edit. What was
// handled stays handled; the message whose chain was cut is asked about anew when listed again.
TEST(ChatChainsTest, ADetachInTheMiddleOfAChainForgetsWhatWillNeverBeAnswered) {
  ChatChains chains;
  ASSERT_TRUE(chains.Begin("1"));
  chains.Finish("1");
  ASSERT_TRUE(chains.NoteEdit("1", "bob"));
  ASSERT_TRUE(chains.Begin("2"));
  ASSERT_TRUE(chains.RecordChatName("2", "#bob/$taro;1"));

  chains.Detached();
  EXPECT_FALSE(AnyAnswerTaken(chains, "2")) << "an answer from the Skype that has gone";
  EXPECT_EQ(chains.TakeEdit("1"), std::nullopt);
  EXPECT_EQ(chains.CollectingCount(), 0u);
  EXPECT_FALSE(chains.Begin("1"));
  ASSERT_TRUE(chains.Begin("2"));
  ASSERT_TRUE(chains.RecordSender("2", "bob"));
  chains.RecordBody("2", "new");
  chains.RecordType("2", ChatMessageType::kSaid);
  EXPECT_FALSE(chains.Finish("2")) << "the chat name of the cut chain was kept";
}

TEST(ChatChainsTest, OneMissedMessageSearchAtATimeUntilSkypeRefusesIt) {
  ChatChains chains;
  EXPECT_TRUE(chains.MaySearch(false));
  EXPECT_FALSE(chains.MaySearch(true));
  EXPECT_TRUE(chains.SearchAgain()) << "asked once more after the answer";
  EXPECT_TRUE(chains.MaySearch(false));
  EXPECT_FALSE(chains.SearchAgain());

  chains.MaySearch(true);
  chains.SearchRefused();
  EXPECT_FALSE(chains.SearchAgain());
  EXPECT_FALSE(chains.MaySearch(false));
  chains.Attached();
  EXPECT_TRUE(chains.MaySearch(false)) << "the next Skype may know it";
}

}  // namespace
}  // namespace parlino::testing
