#pragma once

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace parlino::bench {

// Skype names user0001 .. in one fixed shuffled order.
inline std::vector<std::string> ShuffledNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "user%04d", i);
    names.emplace_back(name);
  }
  std::shuffle(names.begin(), names.end(), std::mt19937(42));
  return names;
}

// Gives the link count contacts (ShuffledNames) with full names and a mix of five presences,
// in that shuffled order. Link is a SkypeLink (a template, so that this header needs none).
template <typename Link>
void AddShuffledContacts(Link& link, int count) {
  const char* presence[] = {"ONLINE", "AWAY", "OFFLINE", "DND", "NA"};
  int i = 0;
  for (const std::string& name : ShuffledNames(count)) {
    link.friendList.push_back(name);
    link.friends[name].fullName = "山田 太郎 " + name;
    link.friends[name].onlineStatus = presence[i++ % 5];
  }
}

}  // namespace parlino::bench
