#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_settings.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace parlino::testing {

// A link attached to Skype over fake seams, with contacts, the options and an open window.
class ContactViewTest : public ::testing::Test {
 protected:
  static constexpr WindowHandle kOwner = 0x4000;
  static constexpr WindowHandle kSkypeWindow = 0x7777;
  static constexpr int kList = 1003;

  ContactViewTest() {
    link.skypeWindow = kSkypeWindow;
    link.friendPollEnabled = 1;
  }

  // Contacts in list order, each "name:presence:full name" (presence and full name optional).
  void Contacts(const std::vector<std::string>& entries) {
    link.friendList.clear();
    link.friends.clear();
    for (const std::string& entry : entries) {
      const std::size_t first = entry.find(':');
      const std::string name = entry.substr(0, first);
      link.friendList.push_back(name);
      ContactInfo& contact = link.friends[name];
      if (first == std::string::npos)
        continue;
      const std::size_t second = entry.find(':', first + 1);
      contact.onlineStatus = entry.substr(first + 1, second - first - 1);
      if (second != std::string::npos)
        contact.fullName = entry.substr(second + 1);
    }
  }

  // Column col of every row of the list.
  std::vector<std::string> Column(const FakeDialogSurface& window, int col) const {
    std::vector<std::string> cells;
    for (int row = 0; row < window.ListRowCount(kList); ++row)
      cells.push_back(window.ListCell(kList, row, col));
    return cells;
  }

  // The commands sent since the last call, then forgotten.
  std::vector<std::string> Sent() {
    std::vector<std::string> commands = fake.transport.Commands();
    fake.transport.sent.clear();
    return commands;
  }

  FakePlatform fake;
  SkypeLink link{fake.transport, fake.system, [](auto, auto, auto) {}, kOwner, 0};
  AppSettings settings;
  FakeDialogSurface surface{0x5000};
};

}  // namespace parlino::testing
