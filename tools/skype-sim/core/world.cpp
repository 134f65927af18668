/*
 * Keeps the simulated users and decides which status words and property names are known. Users
 * live in a map keyed by lower-case handle, beside a directory of pointers into that map in order
 * of creation and a list of contact handles in order of joining. AddUser fills map and directory
 * together, and SetBuddyStatus keeps a user's status and the contact list in step, so changes
 * should go through them. The constructor and Generate build their users this way. Property names
 * lead to pointers into a User, which lets callers read and write through one lookup.
 */
#include "skype-sim/core/world.h"

#include <algorithm>
#include <array>

#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

// INVISIBLE can be set for the own user but is no presence of other users; UNKNOWN in the next
// table is the reverse.
constexpr std::array<std::string_view, 7> kOwnPresences = {"ONLINE", "OFFLINE", "SKYPEME",  "AWAY",
                                                           "NA",     "DND",     "INVISIBLE"};
constexpr std::array<std::string_view, 7> kUserPresences = {"UNKNOWN", "OFFLINE", "ONLINE", "AWAY",
                                                            "NA",      "DND",     "SKYPEME"};
// A status not listed, such as FINISHED or FAILED, counts as not active.
constexpr std::array<std::string_view, 6> kActiveCallStatuses = {
    "UNPLACED", "ROUTING", "EARLYMEDIA", "RINGING", "INPROGRESS", "ONHOLD"};
constexpr std::array<std::string_view, 5> kVideoStatuses = {
    "NOT_AVAILABLE", "VIDEO_NONE", "VIDEO_SEND_ENABLED", "VIDEO_RECV_ENABLED",
    "VIDEO_BOTH_ENABLED"};
// CHATMESSAGE TYPE, as Skype lists them.
constexpr std::array<std::string_view, 17> kChatMessageTypes = {
    "SETTOPIC",   "SAID",           "ADDEDMEMBERS", "SAWMEMBERS",    "CREATEDCHATWITH",
    "LEFT",       "POSTEDCONTACTS", "GAP_IN_CHAT",  "SETROLE",       "KICKED",
    "KICKBANNED", "SETOPTIONS",     "SETPICTURE",   "SETGUIDELINES", "JOINEDASAPPLICANT",
    "EMOTED",     "UNKNOWN"};

// Compares exactly, case included, so callers have to bring the word in upper case.
template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

struct GeneratedName {
  std::string_view family;
  std::string_view given;
  std::string_view sex;
};

constexpr std::array<std::string_view, 20> kFamilyNames = {
    "佐藤", "鈴木", "高橋",   "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
    "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林",   "斎藤", "清水"};
constexpr std::array<std::string_view, 10> kMaleGivenNames = {
    "太郎", "一郎", "健太", "翔太", "大輔", "誠", "浩", "拓也", "直樹", "学"};
constexpr std::array<std::string_view, 10> kFemaleGivenNames = {
    "花子", "陽子", "美咲", "由美", "恵子", "愛", "直美", "さくら", "優子", "真理"};
constexpr std::array<std::string_view, 8> kCities = {"東京", "大阪", "名古屋", "札幌",
                                                     "福岡", "仙台", "京都",   "横浜"};
// ONLINE and OFFLINE stand here twice, so among each eight generated users in a row two have each
// of them and the other four words come once.
constexpr std::array<std::string_view, 8> kGeneratedPresences = {
    "ONLINE", "AWAY", "OFFLINE", "DND", "NA", "ONLINE", "SKYPEME", "OFFLINE"};

// Ties a property name to a member of User rather than to one user's data, so a single table
// serves every user.
struct TextProperty {
  std::string_view name;
  std::string User::*field;
};

// The language is missing on purpose of the two lookups below: GET USER and GET PROFILE call the
// same field by different names.
constexpr std::array<TextProperty, 13> kCommonProperties = {{
    {"FULLNAME", &User::fullName},
    {"SEX", &User::sex},
    {"BIRTHDAY", &User::birthday},
    {"COUNTRY", &User::country},
    {"PROVINCE", &User::province},
    {"CITY", &User::city},
    {"PHONE_HOME", &User::phoneHome},
    {"PHONE_OFFICE", &User::phoneOffice},
    {"PHONE_MOBILE", &User::phoneMobile},
    {"HOMEPAGE", &User::homepage},
    {"ABOUT", &User::about},
    {"MOOD_TEXT", &User::moodText},
    {"TIMEZONE", &User::timezone},
}};

// The result points into the user itself, so writing through it takes effect at once and without
// any check of the value.
std::string* CommonProperty(User& user, std::string_view name) {
  for (const TextProperty& property : kCommonProperties) {
    if (property.name == name) {
      return &(user.*property.field);
    }
  }
  return nullptr;
}

}  // namespace

std::string* UserProperty(User& user, std::string_view name) {
  return name == "LANGUAGE" ? &user.language : CommonProperty(user, name);
}

std::string* ProfileProperty(User& user, std::string_view name) {
  return name == "LANGUAGES" ? &user.language : CommonProperty(user, name);
}

// An empty BIRTHDAY or SEX is refused; other property names pass with any value.
std::string CheckPropertyValue(std::string_view name, std::string_view value) {
  if (name == "SEX" && value != "MALE" && value != "FEMALE" && value != "UNKNOWN") {
    return "SEX is MALE, FEMALE or UNKNOWN";
  }
  if (name == "BIRTHDAY" && value != "0") {
    // Looks at the form only, eight characters that are all digits. Once false, the flag stays
    // false for the rest of the loop.
    bool digits = value.size() == 8;
    for (char c : value) {
      digits = digits && c >= '0' && c <= '9';
    }
    if (!digits) {
      return "BIRTHDAY is YYYYMMDD or 0";
    }
  }
  return {};
}

bool IsOwnPresence(std::string_view word) {
  return OneOf(kOwnPresences, word);
}

bool IsUserPresence(std::string_view word) {
  return OneOf(kUserPresences, word);
}

bool IsActiveCallStatus(std::string_view status) {
  return OneOf(kActiveCallStatuses, status);
}

bool IsVideoStatus(std::string_view word) {
  return OneOf(kVideoStatuses, word);
}

bool IsChatMessageType(std::string_view word) {
  return OneOf(kChatMessageTypes, word);
}

World::World() {
  // own() dereferences the lookup of this handle without a test, so the handle and its user have
  // to exist together from the start.
  ownHandle_ = "me";
  User& me = AddUser("me");
  me.fullName = "山田 太郎";
  me.language = "ja";
  me.country = "jp Japan";
  me.buddyStatus = kBuddyNever;

  User& echo = AddUser("echo123");
  echo.fullName = "Echo / Sound Test Service";
  echo.language = "en English";
  echo.about = "Skype Call Testing Service";
  // A plain assignment to buddyStatus would leave echo123 out of the contact list.
  SetBuddyStatus(echo, kBuddyAuthorised);
  // Times count from placing the call. With the default outcome Answer it rings at 1000 ms, is
  // answered at 2000 and hung up at 20000, which leaves 18 seconds of conversation.
  CallBehaviour echoCall;
  echoCall.ringMs = 1000;
  echoCall.outcomeMs = 2000;
  echoCall.hangupMs = 20000;
  callBehaviours["echo123"] = echoCall;
}

// The pointer stays good while other users are added, because an unordered_map keeps its elements
// in place even when it grows.
User* World::FindUser(std::string_view handle) {
  auto it = users_.find(AsciiLower(handle));
  return it == users_.end() ? nullptr : &it->second;
}

const User* World::FindUser(std::string_view handle) const {
  auto it = users_.find(AsciiLower(handle));
  return it == users_.end() ? nullptr : &it->second;
}

User& World::AddUser(std::string_view handle) {
  std::string key = AsciiLower(handle);
  // For a known handle nothing is inserted: the user comes back unchanged, with the spelling it
  // was first added under and no second directory entry.
  auto [it, inserted] = users_.try_emplace(key);
  if (inserted) {
    it->second.handle = std::string(handle);
    directory_.push_back(&it->second);
  }
  return it->second;
}

bool World::IsOwn(std::string_view handle) const {
  return EqualsNoCase(handle, ownHandle_);
}

bool World::RenameOwn(std::string_view handle) {
  // Covers a change of case only, "me" to "Me". The map key stays the same, and the test below
  // would otherwise find the own user and refuse the name.
  if (IsOwn(handle)) {
    own().handle = std::string(handle);
    ownHandle_ = std::string(handle);
    return true;
  }
  if (FindUser(handle) != nullptr) {
    return false;
  }
  std::string oldKey = AsciiLower(ownHandle_);
  std::string newKey = AsciiLower(handle);
  auto node = users_.extract(oldKey);  // the user keeps its address, so directory_ stays valid
  // A key inside the map is const; only the extracted node lets it change without copying the
  // user.
  node.key() = newKey;
  node.mapped().handle = std::string(handle);
  users_.insert(std::move(node));
  ownHandle_ = std::string(handle);
  return true;
}

// Compares contact state before and after. Going from 2 to 3 keeps the place in the list, 3 to 1
// removes the entry, and a return later goes to the end.
void World::SetBuddyStatus(User& user, int status) {
  bool wasContact = IsContact(user);
  user.buddyStatus = status;
  bool isContact = IsContact(user);
  if (isContact && !wasContact) {
    contacts_.push_back(user.handle);
  } else if (wasContact && !isContact) {
    auto it = std::find_if(contacts_.begin(), contacts_.end(),
                           [&](const std::string& h) { return EqualsNoCase(h, user.handle); });
    if (it != contacts_.end()) {
      contacts_.erase(it);
    }
  }
}

// Uses no random numbers, so equal arguments give equal users. A handle that exists already is
// reused and its details are overwritten; a count of 0 or less adds nothing.
void World::Generate(std::string_view prefix, int count, bool asContacts) {
  constexpr std::size_t kDigits = 4;  // user0001 .. user9999, then user10000
  for (int i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    // Pads 7 to "0007"; 10000 is long enough and stays as it is.
    if (number.size() < kDigits) {
      number.insert(0, kDigits - number.size(), '0');
    }
    User& user = AddUser(std::string(prefix) + number);
    bool female = (i % 2) == 0;
    // Indexing by i / 2 reaches every name: female users have even i, so i itself would hit only
    // every other entry of a list of ten. Users 2 and 3 both use index 1, each in their own list.
    std::string_view given = female ? kFemaleGivenNames[(i / 2) % kFemaleGivenNames.size()]
                                    : kMaleGivenNames[(i / 2) % kMaleGivenNames.size()];
    // User 1 takes index 1 here and 0 in the male names, giving "鈴木 太郎", with city 大阪 and presence
    // AWAY.
    user.fullName = std::string(kFamilyNames[i % kFamilyNames.size()]) + " " + std::string(given);
    user.sex = female ? "FEMALE" : "MALE";
    user.language = "ja Japanese";
    user.country = "jp Japan";
    user.city = std::string(kCities[i % kCities.size()]);
    user.email = user.handle + "@example.jp";
    user.presence = std::string(kGeneratedPresences[i % kGeneratedPresences.size()]);
    if (asContacts) {
      SetBuddyStatus(user, kBuddyAuthorised);
    }
  }
}

}  // namespace parlino::skypesim
