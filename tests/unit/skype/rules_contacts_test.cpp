// Friend list, user search, contacts added and removed, presence and detail replies.
#include "rule_case.h"

namespace parlino::testing {

namespace {
using Names = std::vector<std::string>;
}

// The setups named ahead of the table are start states shared by several rows. They are needed
// because the meaning of a USERS or USER notice depends on what the link is waiting for and whom
// it already knows, so the same text can give different events from row to row.
const std::vector<RuleCase>& ContactRuleCases() {
  using namespace skype_event;
  // "old" is in both the list and the table, while alice is only in the table and has a status. A
  // new list can therefore show both effects: who leaves goes, and who stays keeps the known
  // details.
  const auto friendSearch = [](SkypeLink& l) {
    l.friendSearchPending = 1;
    l.friendList = {"old"};
    l.friends["old"].fullName = "Old";
    l.friends["alice"] = {"Alice", "AWAY"};
  };
  // taro1 is a hit of the current search; the search may wait for one of its details.
  const auto hit = [](SkypeLink& l) { l.searchDetails["taro1"]; };
  // The property is captured by value because the returned setup runs after this call has ended.
  const auto awaiting = [](std::string property) {
    return [property](SkypeLink& l) {
      l.searchDetails["taro1"];
      // text1 is the user asked about and text3 the property. Only a reply that matches both ends
      // the wait: with CITY awaited, a COUNTRY reply for taro1 still gives its event but leaves
      // active at 1.
      l.searchDetailRequest = {.active = 1, .text1 = "taro1", .text2 = "", .text3 = property};
    };
  };
  // "ali" is the beginning of "alice", so a lookup that matched only the start of a handle would
  // change the wrong friend.
  const auto withFriends = [](SkypeLink& l) {
    l.friends["alice"].fullName = "Alice";
    l.friends["ali"].fullName = "Ali";
  };
  // The table outlives this call's local setups, so rows that combine them capture with [=];
  // references would dangle once the function returns.
  static const std::vector<RuleCase> cases = {
      // Contact requests: a request is kept with its text; the empty text Skype sends after the
      // answer removes it; the answer to the user's ISAUTHORIZED is told once, a pushed one not.
      {"contact request", nullptr, "USER hanako RECEIVEDAUTHREQUEST Please allow me  to see",
       Ev(kContactRequest, "hanako", "", "Please allow me  to see"), 36,
       [](const SkypeLink& l) {
         // The double blank inside the text must survive: the request text is taken as sent.
         EXPECT_EQ(l.contactRequests.at("hanako"), "Please allow me  to see");
       }},
      {"request answered elsewhere", [](SkypeLink& l) { l.contactRequests["hanako"] = "hi"; },
       "USER hanako RECEIVEDAUTHREQUEST ", Ev(kContactRequest, "hanako"), 36,
       [](const SkypeLink& l) { EXPECT_TRUE(l.contactRequests.empty()); }},
      {"empty request for nobody", nullptr, "USER hanako RECEIVEDAUTHREQUEST ", Ev(0), 0, nullptr},
      {"answer confirmed",
       [](SkypeLink& l) {
         // Both marks are needed. The stored request is what the answer removes, and the awaited
         // name is what makes ISAUTHORIZED an event; the next row has no awaited name and gets
         // Ev(0) for the same kind of notice.
         l.contactRequests["hanako"] = "hi";
         l.authorizationsAwaited = {"hanako"};
       },
       "USER hanako ISAUTHORIZED FALSE", Ev(kContactRequestAnswered, "hanako", "", "FALSE"), 37,
       [](const SkypeLink& l) {
         EXPECT_TRUE(l.contactRequests.empty());
         EXPECT_TRUE(l.authorizationsAwaited.empty());
       }},
      {"authorisation pushed unasked", nullptr, "USER bob ISAUTHORIZED TRUE", Ev(0), 0, nullptr},
      {"friend list trimmed in order", friendSearch, "USERS alice, bob ,carol",
       Ev(kFriendList, "", "", "alice, bob ,carol"), 12,
       [](const SkypeLink& l) {
         // Blanks around each name are trimmed in the stored list, while the event's value keeps
         // the text as it came, "alice, bob ,carol".
         EXPECT_EQ(l.friendList, (Names{"alice", "bob", "carol"}));
         EXPECT_EQ(l.friendSearchPending, 0);
         EXPECT_EQ(l.friendListUpdated, 1);
         // The friend table follows the list; what is known of those who stay is kept.
         ASSERT_EQ(l.friends.size(), 3u);
         // alice was known before the list came and keeps her name and status; bob is new and
         // starts empty; old is not in the list and loses the entry.
         EXPECT_EQ(l.friends.at("alice").fullName, "Alice");
         EXPECT_EQ(l.friends.at("alice").onlineStatus, "AWAY");
         EXPECT_EQ(l.friends.at("bob").fullName, "");
         EXPECT_EQ(l.friends.count("old"), 0u);
       }},
      {"friend list splits like strtok", friendSearch, "USERS ,a,, ,b,",
       Ev(kFriendList, "", "", ",a,, ,b,"), 12,
       [](const SkypeLink& l) {
         // Splitting ",a,, ,b," drops the empty pieces at the ends and between adjacent commas, as
         // strtok does. The piece holding one blank is not empty when split, so it stays and is
         // trimmed to "" afterwards.
         EXPECT_EQ(l.friendList, (Names{"a", "", "b"}));
         // Only a and b get an entry in the table: the blank name stays in the list but makes no
         // friend.
         EXPECT_EQ(l.friends.size(), 2u);
       }},
      {"empty friend list", friendSearch, "USERS ", Ev(kFriendList), 12,
       [](const SkypeLink& l) { EXPECT_TRUE(l.friendList.empty()); }},
      {"list nobody asked for", nullptr, "USERS alice", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_TRUE(l.friendList.empty()); }},
      {"both searches pending: the friend list wins",
       [](SkypeLink& l) {
         // A USERS reply does not say which search it answers. With both pending it is taken for
         // the friend list, and the user search stays pending for the next reply.
         l.friendSearchPending = 1;
         l.userSearchPending = 1;
       },
       "USERS alice", Ev(kFriendList, "", "", "alice"), 12,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.friendList, Names{"alice"});
         EXPECT_TRUE(l.searchResults.empty());
         EXPECT_EQ(l.userSearchPending, 1);
       }},
      {"search results replace the details of the search before",
       [](SkypeLink& l) {
         l.userSearchPending = 1;
         // A leftover from an earlier search, which must be gone once the new hits arrive.
         l.searchDetails["old.hit"].fullName = "Old";
       },
       "USERS taro1, taro.y", Ev(kSearchResults), 16,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.searchResults, (Names{"taro1", "taro.y"}));
         EXPECT_EQ(l.userSearchPending, 0);
         ASSERT_EQ(l.searchDetails.size(), 2u);
         // Each hit gets an empty entry at once. That entry is what lets later USER details be
         // recognised as belonging to a search hit.
         EXPECT_EQ(l.searchDetails.count("taro.y"), 1u);
       }},
      {"contact added", nullptr, "USER bob BUDDYSTATUS 2", Ev(kBuddyAdded, "bob"), 17,
       [](const SkypeLink& l) { EXPECT_EQ(l.friends.count("bob"), 1u); }},
      {"contact accepted", nullptr, "USER bob BUDDYSTATUS 3", Ev(kBuddyAdded, "bob"), 17, nullptr},
      {"contact removed", nullptr, "USER bob BUDDYSTATUS 1", Ev(kBuddyRemoved, "bob"), 18, nullptr},
      {"contact never added", nullptr, "USER bob BUDDYSTATUS 0", Ev(0), 0, nullptr},
      {"friend presence", withFriends, "USER alice ONLINESTATUS AWAY",
       Ev(kFriendOnlineStatus, "alice", "", "AWAY"), 19,
       [](const SkypeLink& l) {
         // ali is checked too, to show that the notice changed nobody but the friend it names.
         EXPECT_EQ(l.friends.at("alice").onlineStatus, "AWAY");
         EXPECT_EQ(l.friends.at("ali").onlineStatus, "");
       }},
      {"presence of someone else leaves friends alone", withFriends, "USER zed ONLINESTATUS ONLINE",
       Ev(0), 0, [](const SkypeLink& l) { EXPECT_EQ(l.friends.size(), 2u); }},
      {"presence without a value", withFriends, "USER alice ONLINESTATUS", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.friends.at("alice").onlineStatus, ""); }},
      {"unrelated user notice", withFriends, "USER alice MOOD_TEXT 休暇中", Ev(0), 0, nullptr},
      {"friend full name trimmed", withFriends, "USER alice FULLNAME  Alice Smith ",
       Ev(kFriendFullName, "", "", "Alice Smith"), 20,
       [](const SkypeLink& l) { EXPECT_EQ(l.friends.at("alice").fullName, "Alice Smith"); }},
      {"empty friend full name falls back to the Skype name", withFriends, "USER alice FULLNAME  ",
       Ev(kFriendFullName), 20,
       [](const SkypeLink& l) { EXPECT_EQ(l.friends.at("alice").fullName, "alice"); }},
      {"a stranger's full name is not kept", withFriends, "USER zed FULLNAME Zed", Ev(0), 0,
       [](const SkypeLink& l) {
         // zed is neither a friend nor a search hit, so the name is dropped and no entry is
         // created in either table.
         EXPECT_EQ(l.friends.size(), 2u);
         EXPECT_TRUE(l.searchDetails.empty());
       }},
      {"search result full name", awaiting("FULLNAME"), "USER taro1 FULLNAME 山田 太郎",
       Ev(kSearchFullName, "taro1"), 20,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.searchDetails.at("taro1").fullName, "山田 太郎");
         // The awaited detail has arrived, so the wait ends; the name must not turn a search hit
         // into a contact.
         EXPECT_EQ(l.searchDetailRequest.active, 0);
         EXPECT_EQ(l.friends.count("taro1"), 0u);
       }},
      {"empty search result full name is not set", awaiting("FULLNAME"), "USER taro1 FULLNAME ",
       Ev(kSearchFullName, "taro1"), 20,
       [](const SkypeLink& l) { EXPECT_EQ(l.searchDetails.at("taro1").fullName, "設定なし"); }},
      {"a contact's full name while a hit's is awaited goes to the contact",
       [=](SkypeLink& l) {
         // Both setups run on the same link, so alice is a friend while the FULLNAME of taro1 is
         // still awaited.
         withFriends(l);
         awaiting("FULLNAME")(l);
       },
       "USER alice FULLNAME Alice A", Ev(kFriendFullName, "", "", "Alice A"), 20,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.friends.at("alice").fullName, "Alice A");
         // The property matches the awaited one but the user does not, so the wait for taro1 goes
         // on.
         EXPECT_EQ(l.searchDetailRequest.active, 1);
         EXPECT_EQ(l.searchDetails.at("taro1").fullName, "");
       }},
      {"a hit's late full name goes to its row, never to the contacts", hit,
       "USER taro1 FULLNAME Taro", Ev(kSearchFullName, "taro1"), 20,
       [](const SkypeLink& l) {
         // No detail is awaited here; being in searchDetails is enough for the name to be stored.
         EXPECT_EQ(l.searchDetails.at("taro1").fullName, "Taro");
         EXPECT_TRUE(l.friends.empty());
       }},
      {"detail of an old search is dropped",
       [=](SkypeLink& l) {
         awaiting("FULLNAME")(l);
         // A new search is running, so the hits still in the table belong to the one before. The
         // detail is dropped even though it is exactly the one awaited.
         l.userSearchPending = 1;
       },
       "USER taro1 FULLNAME Taro", Ev(0), 0,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.searchDetails.at("taro1").fullName, "");
         EXPECT_TRUE(l.friends.empty());
       }},
      {"country", awaiting("COUNTRY"), "USER taro1 COUNTRY jp Japan", Ev(kSearchCountry, "taro1"),
       21,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.searchDetails.at("taro1").country, "jp Japan");
         // The country is stored whole, code and name together, and its arrival ends the wait.
         EXPECT_EQ(l.searchDetailRequest.active, 0);
       }},
      {"city not set", hit, "USER taro1 CITY   ", Ev(kSearchCity, "taro1"), 22,
       [](const SkypeLink& l) { EXPECT_EQ(l.searchDetails.at("taro1").city, "設定なし"); }},
      {"language", hit, "USER taro1 LANGUAGE ja Japanese", Ev(kSearchLanguage, "taro1"), 23,
       [](const SkypeLink& l) { EXPECT_EQ(l.searchDetails.at("taro1").language, "ja Japanese"); }},
      {"a stranger's country is not kept", nullptr, "USER zed COUNTRY jp Japan", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_TRUE(l.searchDetails.empty()); }},
      {"the awaited property only: another detail of the hit is a late one", awaiting("CITY"),
       "USER taro1 COUNTRY jp", Ev(kSearchCountry, "taro1"), 21,
       [](const SkypeLink& l) { EXPECT_EQ(l.searchDetailRequest.active, 1); }},
      {"details wait while a search runs",
       [=](SkypeLink& l) {
         hit(l);
         // Unlike the row for the old search, no detail is awaited here: the running search alone
         // is enough to drop the reply.
         l.userSearchPending = 1;
       },
       "USER taro1 COUNTRY jp", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.searchDetails.at("taro1").country, ""); }},
  };
  return cases;
}

namespace {

TEST(ContactRules, Table) {
  RunRuleCases(ContactRuleCases());
}

}  // namespace
}  // namespace parlino::testing
