// Contact and user search replies: the friend list, search results, contacts added or removed,
// presence notices, and the USER detail replies of friends and search results.
#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

constexpr std::string_view kUsers = "USERS ";
constexpr std::string_view kUser = "USER ";

// "USER <handle> <property> <value>" replies about a search result's details.
RuleResult SearchDetail(SkypeLink& link, std::string_view text, std::string_view marker,
                        std::string UserInfo::*field, int code) {
  if (!StartsWith(text, kUser) || !Contains(text, marker))
    return {};
  if (link.userSearchPending != 0)
    return {};
  const std::string_view handle = WordAfter(text, kUser);
  link.searchDetails[std::string(handle)].*field =
      TrimmedOrNotSet(RestAfter(text, kUser.size() + handle.size() + marker.size()));
  return EventOf(code).Subject(handle);
}

}  // namespace

RuleResult FriendList(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kUsers) || link.friendSearchPending == 0)
    return {};
  const std::string_view list = RestAfter(text, kUsers.size());
  link.friendList = SplitList(list);
  link.friendSearchPending = 0;
  link.friendListUpdated = 1;
  return EventOf(skype_event::kFriendList).Value(list);
}

RuleResult SearchResults(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kUsers) || link.userSearchPending == 0)
    return {};
  link.searchResults = SplitList(RestAfter(text, kUsers.size()));
  link.userSearchPending = 0;
  return EventOf(skype_event::kSearchResults);
}

RuleResult ContactAdded(SkypeLink&, std::string_view text) {
  if (!StartsWith(text, kUser))
    return {};
  if (!Contains(text, "BUDDYSTATUS 2") && !Contains(text, "BUDDYSTATUS 3"))
    return {};
  return EventOf(skype_event::kBuddyAdded).Subject(WordAfter(text, kUser));
}

RuleResult ContactRemoved(SkypeLink&, std::string_view text) {
  if (!StartsWith(text, kUser) || !Contains(text, "BUDDYSTATUS 1"))
    return {};
  return EventOf(skype_event::kBuddyRemoved).Subject(WordAfter(text, kUser));
}

// Skype names contain no blanks, so the handle that a presence notice names is found with one
// keyed lookup: no other key of friends can prefix the text.
RuleResult FriendPresence(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kMarker = " ONLINESTATUS ";
  if (!StartsWith(text, kUser))
    return {};
  const std::string_view handle = WordAfter(text, kUser);
  const std::size_t markerAt = kUser.size() + handle.size();
  if (text.compare(markerAt, kMarker.size(), kMarker) != 0)
    return {};
  const auto it = link.friends.find(std::string(handle));
  if (it == link.friends.end())
    return {};
  it->second.onlineStatus = RestAfter(text, markerAt + kMarker.size());
  return EventOf(skype_event::kFriendOnlineStatus).Value(it->second.onlineStatus);
}

RuleResult FullName(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kMarker = " FULLNAME ";
  if (!StartsWith(text, kUser) || !Contains(text, kMarker))
    return {};
  const std::string_view handle = WordAfter(text, kUser);
  const std::string_view name = RestAfter(text, kUser.size() + handle.size() + kMarker.size());
  if (link.searchDetailPending == 0) {
    const std::string_view trimmed = Trimmed(name);
    link.friends[std::string(handle)].fullName = trimmed.empty() ? handle : trimmed;
    return EventOf(skype_event::kFriendFullName).Value(trimmed);
  }
  if (link.userSearchPending != 0)
    return {};  // a new search started; the old detail is dropped
  link.searchDetails[std::string(handle)].fullName = TrimmedOrNotSet(name);
  link.searchDetailPending = 0;
  return EventOf(skype_event::kSearchFullName).Subject(handle);
}

RuleResult Country(SkypeLink& link, std::string_view text) {
  return SearchDetail(link, text, " COUNTRY ", &UserInfo::country, skype_event::kSearchCountry);
}

RuleResult City(SkypeLink& link, std::string_view text) {
  return SearchDetail(link, text, " CITY ", &UserInfo::city, skype_event::kSearchCity);
}

RuleResult Language(SkypeLink& link, std::string_view text) {
  return SearchDetail(link, text, " LANGUAGE ", &UserInfo::language, skype_event::kSearchLanguage);
}

}  // namespace parlino::reply_rules
