// The shape of the rule chain: every rule once, in order, and every event code reachable.
#include <set>

#include "rule_case.h"
#include "skype/reply_rules.h"

namespace parlino::testing {
namespace {

TEST(ReplyChain, HoldsEachRuleOnceInOrder) {
  const auto chain = ReplyRuleChain();
  ASSERT_EQ(chain.size(), 39u);
  std::set<ReplyRuleFn> functions;
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i].number, static_cast<int>(i) + 1);
    ASSERT_NE(chain[i].apply, nullptr);
    functions.insert(chain[i].apply);
    names.insert(chain[i].name);
  }
  EXPECT_EQ(functions.size(), chain.size());
  EXPECT_EQ(names.size(), chain.size());
}

// Every event code of the program is produced by some case of the rule tables, and every rule
// of the chain takes some text. A code or rule that nothing reaches is a rule skipped.
TEST(ReplyChain, EveryEventCodeAndEveryRuleIsReached) {
  using namespace skype_event;
  const std::set<int> allCodes(kAllCodes.begin(), kAllCodes.end());
  ASSERT_EQ(allCodes.size(), 95u);

  std::set<int> codes;
  std::set<int> rules;
  for (const auto* table :
       {&ConnectionRuleCases(), &ContactRuleCases(), &ProfileRuleCases(), &CallStatusRuleCases(),
        &CallQueryRuleCases(), &ChatRuleCases(), &CallAudioRuleCases()}) {
    for (const RuleCase& c : *table) {
      if (c.expected.code != 0)
        codes.insert(c.expected.code);
      if (c.rule != 0)
        rules.insert(c.rule);
    }
  }
  // Codes that only refusal rules yield; their tests feed the refusals through the link.
  const std::set<int> refusalCodes = {kChatMessageRefused,
                                      kChatMessageQueryRefused,  // rules_chat_test
                                      kChatCreateRefused,       kMissedMessagesRefused,
                                      kContactRequestRefused,  // contact_requests_test
                                      kCallRefusedBySkype,      kConferenceRefusedBySkype};
  for (int code : allCodes)
    EXPECT_TRUE(codes.count(code) || refusalCodes.count(code)) << "no case yields " << code;
  for (int code : codes)
    EXPECT_TRUE(allCodes.count(code)) << "unnamed code " << code;
  for (int rule = 1; rule <= static_cast<int>(ReplyRuleChain().size()); ++rule)
    EXPECT_TRUE(rules.count(rule)) << "rule " << rule;
}

TEST(Vocabulary, PresenceLabels) {
  const std::pair<const char*, const char*> cases[] = {
      {"OFFLINE", "オフライン"},
      {"ONLINE", "オンライン"},
      {"SKYPEME", "Skype Me"},
      {"AWAY", "一時退席中"},
      {"NA", "退席中"},
      {"DND", "取込中"},
      {"INVISIBLE", "ログイン状態を隠す"},
      {"UNKNOWN", "確認中"},
      {"", ""},
      {"LOGGEDOUT", "LOGGEDOUT"},
      {"online", "online"},
      {"ONLINE ", "ONLINE "},
  };
  for (const auto& [word, label] : cases)
    EXPECT_EQ(PresenceLabel(word), label) << word;
}

TEST(Vocabulary, CallStatusCodes) {
  using enum CallStatusWord;
  const std::pair<CallStatusWord, int> cases[] = {
      {kRouting, 2}, {kRinging, 10}, {kInProgress, 1}, {kOnHold, 4},   {kFailed, 7}, {kMissed, 9},
      {kRefused, 8}, {kFinished, 0}, {kLocalHold, 0},  {kUnplaced, 0}, {kOther, 0},
  };
  for (const auto& [word, code] : cases)
    EXPECT_EQ(CallStatusCode(word), code) << static_cast<int>(word);
}

}  // namespace
}  // namespace parlino::testing
