// Users, contacts, the user directory and the own profile.
#include <array>

#include "skype-sim/core/simulator.h"
#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

struct Country {
  std::string_view code;
  std::string_view name;
};

constexpr std::array<Country, 12> kCountries = {{
    {"jp", "Japan"},
    {"us", "United States"},
    {"gb", "United Kingdom"},
    {"cn", "China"},
    {"kr", "Korea, Republic of"},
    {"tw", "Taiwan"},
    {"de", "Germany"},
    {"fr", "France"},
    {"ca", "Canada"},
    {"au", "Australia"},
    {"ee", "Estonia"},
    {"se", "Sweden"},
}};

// Skype keeps a country as "code Name" and accepts the code alone when it is set.
std::string CountryValue(std::string_view value) {
  // "JP" becomes "jp Japan". A value that is no listed code, such as the complete "jp Japan",
  // comes back unchanged.
  for (const Country& country : kCountries) {
    if (EqualsNoCase(value, country.code)) {
      return std::string(country.code) + " " + std::string(country.name);
    }
  }
  return std::string(value);
}

}  // namespace

// Checks run from the handle's form (8) to its existence (9) to the property (10), so the first
// problem decides the error. The reply uses the handle as stored, not as the client typed it.
void Simulator::GetUser(std::string_view command) {
  Words words(command);  // GET USER <handle> <property>
  if (!IsValidHandle(words[2])) {
    Error(8, "Invalid user handle");
    return;
  }
  User* user = state().FindUser(words[2]);
  if (user == nullptr) {
    Error(9, "Unknown user");
    return;
  }
  if (words.size() != 4) {
    Error(10, "Invalid PROP");
    return;
  }
  std::string property = AsciiUpper(words[3]);
  std::string value;
  bool own = state().IsOwn(user->handle);
  // Plain text fields are read through a pointer into the user; the branches below cover values
  // that are computed, fixed or kept elsewhere.
  if (std::string* field = UserProperty(*user, property)) {
    value = *field;
  } else if (property == "HANDLE") {
    value = user->handle;
  } else if (property == "ONLINESTATUS") {
    // SetUserStatus writes ownStatus and not the own user's presence, so the own status has to be
    // read from there.
    value = own ? state().ownStatus : user->presence;
  } else if (property == "BUDDYSTATUS") {
    value = std::to_string(user->buddyStatus);
  } else if (property == "ISAUTHORIZED") {
    // A pending request (2) still reads FALSE, although that user already counts as a contact.
    value = user->buddyStatus == kBuddyAuthorised ? "TRUE" : "FALSE";
  } else if (property == "RECEIVEDAUTHREQUEST") {
    value = user->authRequest;
  } else if (property == "ISBLOCKED") {
    value = "FALSE";
  } else if (property == "HASCALLEQUIPMENT") {
    value = "TRUE";
  } else if (property == "DISPLAYNAME" || property == "ALIASES" || property == "SPEEDDIAL") {
    value = "";
  } else {
    Error(10, "Invalid PROP");
    return;
  }
  Emit("USER " + user->handle + " " + property + " " + value);
}

void Simulator::SetUser(std::string_view command) {
  Words words(command);  // SET USER <handle> BUDDYSTATUS <1|2> [<request text>]
  // A malformed handle and an unknown one share error 26 here, while GetUser tells them apart.
  User* user = IsValidHandle(words[2]) ? state().FindUser(words[2]) : nullptr;
  if (user == nullptr) {
    Error(26, "Invalid user handle");
    return;
  }
  if (AsciiUpper(words[3]) == "ISAUTHORIZED") {
    // Exactly five words are wanted. With a missing or extra word an empty value is passed on,
    // which SetAuthorisation refuses with 518.
    SetAuthorisation(*user, words.size() == 5 ? words[4] : std::string_view{});
    return;
  }
  if (AsciiUpper(words[3]) != "BUDDYSTATUS") {
    Error(18, "SET: invalid WHAT");
    return;
  }
  std::string_view status = words[4];
  if (status != "1" && status != "2") {
    Error(518, "Invalid status given for BUDDYSTATUS");
    return;
  }
  if (state().IsOwn(user->handle)) {
    Error(519, "Updating BUDDYSTATUS failed");
    return;
  }
  if (status == "1") {
    state().SetBuddyStatus(*user, kBuddyDeleted);
    Emit("USER " + user->handle + " BUDDYSTATUS 1");
    return;
  }
  // An accepted contact stays accepted. Without this return, asking again would put it back to
  // pending (2).
  if (user->buddyStatus == kBuddyAuthorised) {
    Emit("USER " + user->handle + " BUDDYSTATUS 3");
    return;
  }
  state().SetBuddyStatus(*user, kBuddyPending);
  Emit("USER " + user->handle + " BUDDYSTATUS 2");
  // Without an entry here the request stays pending. With one, the acceptance runs that many
  // milliseconds later as an ordinary Accept action.
  auto rule = state().acceptAfterMs.find(AsciiLower(user->handle));
  if (rule != state().acceptAfterMs.end()) {
    // The callback outlives this call, so it owns a copy of the handle.
    std::string handle = user->handle;
    At(now_ + rule->second, [this, handle] {
      Action accept;
      accept.kind = ActionKind::Accept;
      accept.handles = {handle};
      RunAction(accept);
    });
  }
}

// The answer to a contact request, as recorded: "USER <x> ISAUTHORIZED TRUE", the request
// emptied, and the asker becomes a contact; FALSE only declines.
void Simulator::SetAuthorisation(User& user, std::string_view value) {
  const std::string word = AsciiUpper(value);
  if (word != "TRUE" && word != "FALSE") {
    Error(518, "Invalid status given for ISAUTHORIZED");
    return;
  }
  if (state().IsOwn(user.handle)) {
    Error(519, "Updating ISAUTHORIZED failed");
    return;
  }
  // Confirmed even when the user had asked for nothing; only a request that was waiting goes on to
  // make a contact below.
  Emit("USER " + user.handle + " ISAUTHORIZED " + word);
  // Has to be read before the clear, which wipes the only sign of a waiting request.
  const bool asked = !user.authRequest.empty();
  user.authRequest.clear();
  if (word == "FALSE" || !asked) {
    return;
  }
  Emit("USER " + user.handle + " RECEIVEDAUTHREQUEST ");
  // Goes through the world so that the contact list gains the user along with the new status.
  state().SetBuddyStatus(user, kBuddyAuthorised);
  Emit("USER " + user.handle + " BUDDYSTATUS 3");
  Emit("USER " + user.handle + " ONLINESTATUS " + user.presence);
}

void Simulator::GetProfile(std::string_view command) {
  Words words(command);  // GET PROFILE <property>
  std::string property = AsciiUpper(words[2]);
  // The pointer leads into the own user. An unknown name and a wrong word count give the same
  // error 7.
  std::string* field = ProfileProperty(state().own(), property);
  if (field == nullptr || words.size() != 3) {
    Error(7, "GET: invalid WHAT");
    return;
  }
  Emit("PROFILE " + property + " " + *field);
}

// Fills in or completes the value first, then checks it, and writes the field last, so a refused
// value leaves the old one in place.
void Simulator::SetProfile(std::string_view command) {
  Words words(command);  // SET PROFILE <property> <value...>
  std::string property = AsciiUpper(words[2]);
  std::string* field = ProfileProperty(state().own(), property);
  if (field == nullptr) {
    Error(552, "SET PROFILE: invalid property profile given");
    return;
  }
  std::string value(words.After(2));
  // An empty value clears the field. BIRTHDAY and SEX have their own words for "not given", the
  // defaults in User, and CheckPropertyValue would refuse an empty string for both.
  if (property == "BIRTHDAY" && value.empty()) {
    value.assign(1, '0');
  } else if (property == "SEX" && value.empty()) {
    value = "UNKNOWN";
  } else if (property == "COUNTRY") {
    value = CountryValue(value);
  }
  // The check returns a complaint, so an empty result means the value is fine.
  if (!CheckPropertyValue(property, value).empty()) {
    Error(552, "SET PROFILE: invalid value");
    return;
  }
  *field = value;
  Emit("PROFILE " + property + " " + value);
}

// The word is compared exactly, so "away" in lower case is refused.
void Simulator::SetUserStatus(std::string_view word) {
  if (!IsOwnPresence(word)) {
    Error(28, "Unknown userstatus");
    return;
  }
  std::string previous = state().ownStatus;
  state().ownStatus = std::string(word);
  Emit("USERSTATUS " + state().ownStatus);
  // CONNSTATUS follows only when the status crosses into or out of OFFLINE: ONLINE to AWAY sends
  // USERSTATUS alone, AWAY to OFFLINE sends both, and OFFLINE set again sends USERSTATUS alone.
  if (word == "OFFLINE" && previous != "OFFLINE") {
    Emit("CONNSTATUS OFFLINE");
  } else if (word != "OFFLINE" && previous == "OFFLINE") {
    Emit("CONNSTATUS ONLINE");
  }
}

void Simulator::SearchUsers(std::string_view text) {
  // ContainsNoCase expects a needle already in lower case.
  std::string needle = AsciiLower(TrimBlanks(text));
  if (needle.empty()) {
    Error(4, "Empty target not allowed");
    return;
  }
  std::string reply = "USERS ";
  bool first = true;
  // The directory is in order of creation and includes the own user, so the results are too. No
  // match gives "USERS " with nothing after it.
  for (const User* candidate : state().directory()) {
    const User& user = *candidate;
    if (ContainsNoCase(user.handle, needle) || ContainsNoCase(user.fullName, needle) ||
        ContainsNoCase(user.email, needle)) {
      if (!first) {
        reply += ", ";
      }
      reply += user.handle;
      first = false;
    }
  }
  Emit(std::move(reply));
}

}  // namespace parlino::skypesim
