// Own profile values and updates, and the profile viewer's USER replies.
#include "rule_case.h"

namespace parlino::testing {

const std::vector<RuleCase>& ProfileRuleCases() {
  using namespace skype_event;
  const auto asking = [](std::string property) {
    return [property](SkypeLink& l) { l.profileRequests[property].active = 1; };
  };
  const auto viewing = [](std::string property) {
    return [property](SkypeLink& l) {
      l.userPropertyRequests[property] = {
          .active = 1, .text1 = "carol", .text2 = "", .text3 = property};
    };
  };
  static const std::vector<RuleCase> cases = {
      {"own full name", asking("FULLNAME"), "PROFILE FULLNAME  山田 太郎 ",
       Ev(kOwnProfileValue, "", "", "FULLNAME"), 9,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.ownProfile.fullName, "山田 太郎");
         EXPECT_EQ(l.profileRequests.at("FULLNAME").active, 0);
       }},
      {"own languages", asking("LANGUAGES"), "PROFILE LANGUAGES ja en",
       Ev(kOwnProfileValue, "", "", "LANGUAGES"), 9,
       [](const SkypeLink& l) { EXPECT_EQ(l.ownProfile.language, "ja en"); }},
      {"own empty value is not set", asking("PHONE_MOBILE"), "PROFILE PHONE_MOBILE ",
       Ev(kOwnProfileValue, "", "", "PHONE_MOBILE"), 9,
       [](const SkypeLink& l) { EXPECT_EQ(l.ownProfile.phoneMobile, "設定なし"); }},
      {"every own property has its field", asking("TIMEZONE"), "PROFILE TIMEZONE 32400",
       Ev(kOwnProfileValue, "", "", "TIMEZONE"), 9,
       [](const SkypeLink& l) { EXPECT_EQ(l.ownProfile.timezone, "32400"); }},
      {"value nobody asked for is an update answer",
       [](SkypeLink& l) {
         l.profileUpdates["MOOD_TEXT"] = {
             .active = 1, .text1 = "", .text2 = "", .text3 = "MOOD_TEXT"};
       },
       "PROFILE MOOD_TEXT 休暇中", Ev(kOwnProfileSet, "", "", "MOOD_TEXT"), 10,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.profileUpdates.at("MOOD_TEXT").active, 0);
         EXPECT_EQ(l.ownProfile.moodText, "");
       }},
      {"unknown property stays requested", asking("RICH_MOOD_TEXT"), "PROFILE RICH_MOOD_TEXT x",
       Ev(kOwnProfileSet, "", "", "RICH_MOOD_TEXT"), 10,
       [](const SkypeLink& l) { EXPECT_EQ(l.profileRequests.at("RICH_MOOD_TEXT").active, 1); }},
      {"reply ending at the property", asking("FULLNAME"), "PROFILE FULLNAME", Ev(kOwnProfileSet),
       10,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.profileRequests.at("FULLNAME").active, 1);
         EXPECT_TRUE(l.profileUpdates.empty());
       }},
      {"viewer takes every FULLNAME while it waits", viewing("FULLNAME"),
       "USER bob FULLNAME Bob Brown", Ev(kUserPropertyValue, "", "", "FULLNAME"), 11,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.viewedProfile.fullName, "Bob Brown");
         EXPECT_EQ(l.userPropertyRequests.at("FULLNAME").active, 0);
         EXPECT_TRUE(l.friends.empty());
       }},
      {"viewer language", viewing("LANGUAGE"), "USER carol LANGUAGE ja Japanese",
       Ev(kUserPropertyValue, "", "", "LANGUAGE"), 11,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.language, "ja Japanese"); }},
      {"viewer empty birthday", viewing("BIRTHDAY"), "USER carol BIRTHDAY 0",
       Ev(kUserPropertyValue, "", "", "BIRTHDAY"), 11,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.birthday, "0"); }},
      {"viewer property outside the table", viewing("ONLINESTATUS"), "USER carol ONLINESTATUS NA",
       Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.userPropertyRequests.at("ONLINESTATUS").active, 1); }},
      {"viewer not waiting: a search detail", nullptr, "USER carol CITY 東京",
       Ev(kSearchCity, "carol"), 22,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.city, ""); }},
  };
  return cases;
}

namespace {

TEST(ProfileRules, Table) {
  RunRuleCases(ProfileRuleCases());
}

}  // namespace
}  // namespace parlino::testing
