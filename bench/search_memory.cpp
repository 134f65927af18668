// What the link keeps after a long run of user searches and notices about strangers: 100
// searches of 500 hits each (every hit's full name, country, city and language asked for and
// answered), then 10,000 notices about users who are not contacts, with 1,000 contacts known.
// Prints the sizes of the link's maps and the heap in use; run it under /usr/bin/time -v for
// the working set.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "fakes/fake_skype_transport.h"
#include "fakes/fake_system_services.h"
#include "skype/skype_link.h"

namespace {

constexpr int kSearches = 100;
constexpr int kHits = 500;
constexpr int kStrangerNotices = 10000;
constexpr int kContacts = 1000;
const char* const kDetails[] = {"FULLNAME", "COUNTRY", "CITY", "LANGUAGE"};

std::string Hit(int search, int i) {
  return "search" + std::to_string(search) + ".person" + std::to_string(i);
}

}  // namespace

int main() {
  parlino::testing::FakeSkypeTransport transport;
  parlino::testing::FakeSystemServices system;
  system.unwritable.insert("debug.log");
  parlino::SkypeLink link{transport, system, nullptr, 0x10, 0};
  link.OnAttachStatus(0, 0x20);

  link.SearchFriends();
  std::string contacts = "USERS ";
  for (int i = 0; i < kContacts; ++i)
    contacts += (i == 0 ? "" : ", ") + ("contact" + std::to_string(i));
  link.Decode(contacts);
  for (int i = 0; i < kContacts; ++i) {
    const std::string handle = "contact" + std::to_string(i);
    link.RequestFriendFullName(handle);
    link.Decode("USER " + handle + " FULLNAME 連絡先 " + std::to_string(i));
  }

  for (int search = 0; search < kSearches; ++search) {
    link.SearchUsers("person");
    std::string hits = "USERS ";
    for (int i = 0; i < kHits; ++i)
      hits += (i == 0 ? "" : ", ") + Hit(search, i);
    link.Decode(hits);
    for (int i = 0; i < kHits; ++i) {
      const std::string handle = Hit(search, i);
      link.RequestSearchFullName(handle);
      link.Decode("USER " + handle + " FULLNAME 検索 太郎 " + std::to_string(i));
      link.RequestSearchCountry(handle);
      link.Decode("USER " + handle + " COUNTRY jp Japan");
      link.RequestSearchCity(handle);
      link.Decode("USER " + handle + " CITY 東京都 千代田区");
      link.RequestSearchLanguage(handle);
      link.Decode("USER " + handle + " LANGUAGE ja Japanese");
    }
    transport.sent.clear();
  }

  for (int i = 0; i < kStrangerNotices; ++i) {
    const std::string handle = "stranger" + std::to_string(i);
    link.Decode("USER " + handle + " " + kDetails[i % 4] + " 見知らぬ 人 " + std::to_string(i));
  }

  const struct mallinfo2 heap = mallinfo2();
  std::printf("searchResults %zu\n", link.searchResults.size());
  std::printf("searchDetails %zu\n", link.searchDetails.size());
  std::printf("friends %zu\n", link.friends.size());
  std::printf("heap in use %zu KB\n", heap.uordblks / 1024);
  return 0;
}
