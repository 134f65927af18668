// The book's reads and its count of seconds leave what it holds as it was: no entry or group
// appears for a key it does not hold.
#include "calltable/call_book.h"

#include <gtest/gtest.h>

#include <string>

namespace parlino::testing {
namespace {

// A two-party call in progress (no group) and a running conference whose group names a member
// the book does not hold: a second is counted, and the book holds what it held.
TEST(CallBookTest, ReadsAndTheCountOfSecondsMakeNoEntryOrGroup) {
  CallBook book;
  book.Open("alice").state = call_state::kInProgress;
  book.Open("alice").groupKey = "0";
  EXPECT_EQ(book.Call("nobody").state, call_state::kIdle);
  EXPECT_EQ(book.Group("").memberCount, 0);
  EXPECT_EQ(book.FindCall("nobody"), nullptr);
  book.CountSecond();
  EXPECT_EQ(book.Call("alice").elapsedSeconds, 1);
  EXPECT_EQ(book.Calls().size(), 1U);
  EXPECT_TRUE(book.Groups().empty());

  const std::string key = book.StartGroup("bob", "7", 1);
  book.Open("bob").state = call_state::kInProgress;
  book.OpenGroup(key).active = 1;
  book.OpenGroup(key).members[1] = "gone";
  book.CountSecond();
  EXPECT_EQ(book.Call("bob").elapsedSeconds, 1);
  EXPECT_EQ(book.Call("alice").elapsedSeconds, 2);
  EXPECT_EQ(book.FindCall("gone"), nullptr);
  EXPECT_EQ(book.Groups().size(), 1U);
}

}  // namespace
}  // namespace parlino::testing
