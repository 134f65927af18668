// Own profile values and updates, and the profile viewer's USER replies.
#include <map>

#include "rule_case.h"

namespace parlino::testing {

// A PROFILE notice reads the same whether it answers a question or a change, so the rows set up
// requests or updates first to decide which it is. USER replies go to the viewer only when both
// the user and the property match a waiting request; otherwise they fall through to the friend and
// search rules.
const std::vector<RuleCase>& ProfileRuleCases() {
  using namespace skype_event;
  // Marks one own property as asked for. The mark is what turns a PROFILE notice into
  // kOwnProfileValue rather than kOwnProfileSet.
  const auto asking = [](std::string property) {
    return [property](SkypeLink& l) { l.profileRequests[property].active = 1; };
  };
  // Marks a property of carol as asked for by the profile viewer.
  const auto viewing = [](std::string property) {
    return [property](SkypeLink& l) {
      // Requests are keyed by property, and text1 holds the user. Both must match in full: "USER
      // carolyn SEX" finds the SEX request but not its user, so it is ignored.
      l.userPropertyRequests[property] = {
          .active = 1, .text1 = "carol", .text2 = "", .text3 = property};
    };
  };
  static const std::vector<RuleCase> cases = {
      {"own full name", asking("FULLNAME"), "PROFILE FULLNAME  山田 太郎 ",
       Ev(kOwnProfileValue, "", "", "FULLNAME"), 9,
       [](const SkypeLink& l) {
         // The blanks around the value are trimmed and the one between the names is kept.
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
         // Only an update is waiting and no request, so the notice is read as the answer to a
         // change.
         l.profileUpdates["MOOD_TEXT"] = {
             .active = 1, .text1 = "", .text2 = "", .text3 = "MOOD_TEXT"};
       },
       "PROFILE MOOD_TEXT 休暇中", Ev(kOwnProfileSet, "", "", "MOOD_TEXT"), 10,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.profileUpdates.at("MOOD_TEXT").active, 0);
         // The answer to a change ends the update but does not copy the value into ownProfile.
         EXPECT_EQ(l.ownProfile.moodText, "");
       }},
      {"unknown property stays requested", asking("RICH_MOOD_TEXT"), "PROFILE RICH_MOOD_TEXT x",
       Ev(kOwnProfileSet, "", "", "RICH_MOOD_TEXT"), 10,
       [](const SkypeLink& l) { EXPECT_EQ(l.profileRequests.at("RICH_MOOD_TEXT").active, 1); }},
      {"empty value without its blank", asking("PHONE_HOME"), "PROFILE PHONE_HOME",
       Ev(kOwnProfileValue, "", "", "PHONE_HOME"), 9,
       [](const SkypeLink& l) {
         // A notice that ends right after the property name counts as an empty value, the same as
         // one with a trailing blank, and still ends the request.
         EXPECT_EQ(l.ownProfile.phoneHome, "設定なし");
         EXPECT_EQ(l.profileRequests.at("PHONE_HOME").active, 0);
       }},
      {"viewer's empty value without its blank", viewing("HOMEPAGE"), "USER carol HOMEPAGE",
       Ev(kUserPropertyValue, "", "", "HOMEPAGE"), 11,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.homepage, "設定なし"); }},
      {"viewer takes the FULLNAME of the user it asked about", viewing("FULLNAME"),
       "USER carol FULLNAME Carol Cole", Ev(kUserPropertyValue, "", "", "FULLNAME"), 11,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.viewedProfile.fullName, "Carol Cole");
         EXPECT_EQ(l.userPropertyRequests.at("FULLNAME").active, 0);
         // The viewer takes the reply before the friend rules see it, so viewing a profile adds no
         // contact.
         EXPECT_TRUE(l.friends.empty());
       }},
      {"viewer leaves a reply about someone else alone",
       [=](SkypeLink& l) {
         viewing("FULLNAME")(l);
         // bob has to be a friend here: the viewer passes over the reply, and it then lands as a
         // friend's full name.
         l.friends["bob"];
       },
       "USER bob FULLNAME Bob Brown", Ev(kFriendFullName, "", "", "Bob Brown"), 20,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.viewedProfile.fullName, "");
         EXPECT_EQ(l.userPropertyRequests.at("FULLNAME").active, 1);
       }},
      {"viewer ignores a handle that only begins like the one asked about", viewing("SEX"),
       "USER carolyn SEX FEMALE", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.sex, ""); }},
      {"viewer language", viewing("LANGUAGE"), "USER carol LANGUAGE ja Japanese",
       Ev(kUserPropertyValue, "", "", "LANGUAGE"), 11,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.language, "ja Japanese"); }},
      {"viewer empty birthday", viewing("BIRTHDAY"), "USER carol BIRTHDAY 0",
       Ev(kUserPropertyValue, "", "", "BIRTHDAY"), 11,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.birthday, "0"); }},
      {"viewer property outside the table", viewing("ONLINESTATUS"), "USER carol ONLINESTATUS NA",
       Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.userPropertyRequests.at("ONLINESTATUS").active, 1); }},
      {"viewer not waiting: a search detail", [](SkypeLink& l) { l.searchDetails["carol"]; },
       "USER carol CITY 東京", Ev(kSearchCity, "carol"), 22,
       [](const SkypeLink& l) { EXPECT_EQ(l.viewedProfile.city, ""); }},
      // Refusals that come after the send returned answer the oldest request still waiting.
      {"own property refused after the send",
       [](SkypeLink& l) {
         // The lowest order among the active requests is the oldest. CITY with 8 goes before
         // PHONE_HOME with 9.
         l.profileRequests["CITY"] = {
             .active = 1, .text1 = "", .text2 = "", .text3 = "", .order = 8};
         l.profileRequests["PHONE_HOME"] = {
             .active = 1, .text1 = "", .text2 = "", .text3 = "", .order = 9};
         // ABOUT has the lowest order, 3, but is no longer active, so it must not be picked.
         l.profileRequests["ABOUT"] = {
             .active = 0, .text1 = "", .text2 = "", .text3 = "", .order = 3};
       },
       "ERROR 7 GET: invalid WHAT", Ev(kOwnProfileRefused, "", "", "CITY"), 0,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.ownProfile.city, "設定なし");
         EXPECT_EQ(l.profileRequests.at("CITY").active, 0);
         // text2 keeps the refusal without its leading "ERROR ", code included.
         EXPECT_EQ(l.profileRequests.at("CITY").text2, "7 GET: invalid WHAT");
         // One refusal answers one request; PHONE_HOME goes on waiting for its own reply.
         EXPECT_EQ(l.profileRequests.at("PHONE_HOME").active, 1);
       }},
      {"own property set refused after the send",
       [](SkypeLink& l) {
         // SEX is older but already answered, so the refusal goes to CITY. The same rule holds for
         // updates as for requests.
         l.profileUpdates["SEX"] = {.active = 0, .text1 = "", .text2 = "", .text3 = "", .order = 1};
         l.profileUpdates["CITY"] = {
             .active = 1, .text1 = "", .text2 = "", .text3 = "", .order = 2};
       },
       "ERROR 18 SET: invalid WHAT", Ev(kOwnProfileSetRefused, "", "", "CITY"), 0,
       [](const SkypeLink& l) {
         // The words of the error choose the table: "SET:" ends an update, where "GET:" in the row
         // before ended a request.
         EXPECT_EQ(l.profileUpdates.at("CITY").active, 0);
         EXPECT_EQ(l.profileUpdates.at("CITY").text2, "18 SET: invalid WHAT");
       }},
      {"a refusal naming another command answers no profile request", asking("CITY"),
       "ERROR 92 CALL: Unrecognised identity", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.profileRequests.at("CITY").active, 1); }},
      {"viewer property refused after the send", viewing("ABOUT"), "ERROR 9 Unknown user",
       Ev(kUserPropertyValue, "", "", "ABOUT"), 0,
       [](const SkypeLink& l) {
         // A refused viewer property is reported with the same event as a value and shown as not
         // set, so the viewer does not keep waiting for it.
         EXPECT_EQ(l.viewedProfile.about, "設定なし");
         EXPECT_EQ(l.userPropertyRequests.at("ABOUT").active, 0);
       }},
  };
  return cases;
}

namespace {

TEST(ProfileRules, Table) {
  RunRuleCases(ProfileRuleCases());
}

// Skype refuses a user property (a user it does not know) inside the send of the request: the
// property counts as answered and not set. An error about another command answers nothing.
class UserPropertyRefusedTest : public SkypeAnswersInsideTheSendTest {};

// The fixture decodes each reply while the request is still being sent, so the property has to be
// marked as asked for before the command goes out, or the error would find nothing to answer.
TEST_F(UserPropertyRefusedTest, AnErrorInsideTheSendMarksTheAskedPropertyNotSet) {
  using namespace skype_event;
  replies["GET USER ghost SEX"] = "ERROR 9 Unknown user";
  // The mixed-case "Error" must be recognised as well as "ERROR".
  replies["GET USER ghost ABOUT"] = "Error 26 Invalid user handle";
  // This is an ordinary empty reply, not a refusal; it is here to show that both end in the same
  // event and the same text.
  replies["GET USER ghost HOMEPAGE"] = "USER ghost HOMEPAGE ";
  for (const char* property : {"SEX", "ABOUT", "HOMEPAGE"})
    link.RequestUserProperty("ghost", property);
  // One event per request, in the order sent, since each answer arrives inside its own send.
  EXPECT_EQ(decoded, (std::vector<SkypeEvent>{Ev(kUserPropertyValue, "", "", "SEX"),
                                              Ev(kUserPropertyValue, "", "", "ABOUT"),
                                              Ev(kUserPropertyValue, "", "", "HOMEPAGE")}));
  EXPECT_EQ(link.viewedProfile.sex, "設定なし");
  EXPECT_EQ(link.viewedProfile.about, "設定なし");
  EXPECT_EQ(link.viewedProfile.homepage, "設定なし");
  EXPECT_EQ(link.userPropertyRequests.at("SEX").active, 0);
}

TEST_F(UserPropertyRefusedTest, AnErrorAnsweringAnythingElseLeavesTheViewedProfileAlone) {
  using namespace skype_event;
  replies["GET USER bob ONLINESTATUS"] = "ERROR 9 Unknown user";
  // The waiting request is for the same user, bob, but for another property. A refusal of his
  // ONLINESTATUS must not be taken as the answer to his FULLNAME.
  link.userPropertyRequests["FULLNAME"] = {.active = 1, .text1 = "bob", .text2 = "", .text3 = ""};
  link.RequestOnlineStatus("bob");
  // Decoded directly, so its event does not enter decoded, which collects only the answers given
  // inside a send.
  EXPECT_EQ(Receive("ERROR 92 CALL: Unrecognised identity"), Ev(0)) << "outside any send";
  // A request whose mark belongs to another user (the viewer moved on).
  replies["GET USER carol FULLNAME"] = "ERROR 9 Unknown user";
  // Sent as a plain command so that the FULLNAME mark still names bob while the refused command
  // names carol.
  link.Send("GET USER carol FULLNAME");
  // The two entries are the refusals of ONLINESTATUS and of carol's FULLNAME; neither gives an
  // event.
  EXPECT_EQ(decoded, (std::vector<SkypeEvent>{Ev(0), Ev(0)}));
  EXPECT_EQ(link.viewedProfile.fullName, "");
  // After all three errors bob's request is still waiting and can take its own reply.
  EXPECT_EQ(link.userPropertyRequests.at("FULLNAME").active, 1);
}

}  // namespace
}  // namespace parlino::testing
