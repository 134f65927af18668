#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "fakes/fake_platform.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino::testing {

// A surface whose next message box can run something first, as a timer tick or a Skype text
// arriving while a modal message box runs its own message loop.
class NestingSurface : public FakeDialogSurface {
 public:
  using FakeDialogSurface::FakeDialogSurface;
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    if (auto nested = std::exchange(duringNextBox, {}))
      nested();
    return FakeDialogSurface::MessageBox(text, caption, flags);
  }
  std::function<void()> duringNextBox;
};

// The main window on fake seams, on a machine where the companion runs and Skype is installed.
class MainDlgTest : public ::testing::Test {
 protected:
  static constexpr WindowHandle kMainWindow = 0x4000;
  static constexpr WindowHandle kSkypeWindow = 0x7777;
  static constexpr const char* kIniPath = "C:\\Parlino\\Parlino.ini";

  MainDlgTest() { fake.system.existingMutexes.insert("Mutex:Lumivox"); }

  bool Start() { return dlg.OnInit(surface); }

  // Skype answers the discover broadcast with attach success.
  void Attach() {
    std::intptr_t result = 0;
    ASSERT_TRUE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result));
    fake.transport.sent.clear();
  }

  // An inbound text from window sender, with its terminating zero as Skype sends it.
  bool Receive(WindowHandle sender, const std::string& text) {
    return dlg.OnCopyData(sender, std::string_view(text.c_str(), text.size() + 1));
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : surface.messageBoxes)
      texts.push_back(box.text);
    return texts;
  }

  FakePlatform fake;
  NestingSurface surface{kMainWindow};
  CMainDlg dlg{fake.platform};
};

inline constexpr const char* kGe002 =
    "Lumivoxが起動していません。本製品を動作させる為には、Lumivoxが起動している必要があります。"
    "(Error:GE002)";
inline constexpr const char* kGe001 =
    "Skypeがインストールされていません。Skypeをインストールしてください。(Error:GE001)";
inline constexpr const char* kExitQuestion = "Parlinoを終了してもよろしいですか？";

}  // namespace parlino::testing
