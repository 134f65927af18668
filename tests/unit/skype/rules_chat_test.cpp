// Chat window and chat message notices.
#include "rule_case.h"

namespace parlino::testing {

const std::vector<RuleCase>& ChatRuleCases() {
  using namespace skype_event;
  static const std::vector<RuleCase> cases = {
      {"chat window", nullptr, "CHAT #yamada/$suzuki;1a2b STATUS DIALOG",
       Ev(kChatDialog, "", "#yamada/$suzuki;1a2b"), 29, nullptr},
      {"other chat status", nullptr, "CHAT #yamada/$suzuki;1a2b STATUS MULTI_SUBSCRIBED", Ev(0), 0,
       nullptr},
      {"message received", nullptr, "MESSAGE 4711 STATUS RECEIVED",
       Ev(kMessageReceived, "", "4711"), 30, nullptr},
      {"message sent", nullptr, "MESSAGE 4712 STATUS SENT", Ev(kMessageSent, "", "4712"), 31,
       nullptr},
      {"message sending", nullptr, "MESSAGE 4712 STATUS SENDING", Ev(0), 0, nullptr},
      {"chat name", nullptr, "MESSAGE 4711 CHATNAME #suzuki/$yamada;9f",
       Ev(kMessageChatName, "", "4711", "#suzuki/$yamada;9f"), 32, nullptr},
      {"sender", nullptr, "MESSAGE 4711 FROM_HANDLE suzuki", Ev(kMessageFrom, "", "4711", "suzuki"),
       32, nullptr},
      {"timestamp", nullptr, "MESSAGE 4711 TIMESTAMP 1700000000",
       Ev(kMessageTimestamp, "", "4711", "1700000000"), 32, nullptr},
      {"body keeps its blanks", nullptr, "MESSAGE 4711 BODY  こんにちは 世界 ",
       Ev(kMessageBody, "", "4711", " こんにちは 世界 "), 32, nullptr},
      {"empty body", nullptr, "MESSAGE 4711 BODY ", Ev(kMessageBody, "", "4711"), 32, nullptr},
      {"a body that quotes a status is a body", nullptr, "MESSAGE 4711 BODY see STATUS RECEIVED",
       Ev(kMessageBody, "", "4711", "see STATUS RECEIVED"), 32, nullptr},
      {"unknown property", nullptr, "MESSAGE 4711 EDITED_BY suzuki", Ev(0), 0, nullptr},
  };
  return cases;
}

namespace {

TEST(ChatRules, Table) {
  RunRuleCases(ChatRuleCases());
}

}  // namespace
}  // namespace parlino::testing
