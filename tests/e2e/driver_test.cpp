// The test driver's own window reading, checked against windows of this test program, so that a
// fault in the driver is not mistaken for one in Parlino.
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

TEST(DriverTest, ReadsAndAnswersAMessageBox) {
  std::promise<int> answer;
  std::thread owner([&] {
    answer.set_value(
        MessageBoxW(nullptr, L"保存しますか？", L"確認", MB_YESNOCANCEL | MB_ICONQUESTION));
  });

  std::optional<MessageBoxInfo> box;
  bool found =
      WaitUntil([&] { return (box = FindMessageBox(GetCurrentProcessId(), "確認")).has_value(); });
  if (found) {
    EXPECT_EQ(box->text, "保存しますか？");
    PressMessageBoxButton(box->window, IDNO);
  } else {
    // Not recognised: close whatever dialog the thread shows, so that it can be joined.
    WaitUntil([] {
      return !FindTopLevelWindows({GetCurrentProcessId(), "#32770", "", false}).empty();
    });
    for (HWND dialog : FindTopLevelWindows({GetCurrentProcessId(), "#32770", "", false})) {
      PressButton(dialog, IDCANCEL);
    }
  }
  owner.join();
  ASSERT_TRUE(found);
  EXPECT_EQ(answer.get_future().get(), IDNO);
}

TEST(DriverTest, ReadsListViewRowsThroughTheOwnersMemory) {
  // A list view owned by another thread of this process: the rows are read with the same remote
  // memory calls as for another process.
  std::promise<HWND> created;
  DWORD ownerThread = 0;
  std::thread owner([&] {
    ownerThread = GetCurrentThreadId();
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const wchar_t* headers[] = {L"名前", L"状態"};
    for (int i = 0; i < 2; ++i) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = 100;
      column.pszText = const_cast<wchar_t*>(headers[i]);
      SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    const wchar_t* cells[][2] = {{L"alice", L"オンライン"}, {L"山田太郎", L"退席中"}};
    for (int row = 0; row < 2; ++row) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.pszText = const_cast<wchar_t*>(cells[row][0]);
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      item.iSubItem = 1;
      item.pszText = const_cast<wchar_t*>(cells[row][1]);
      SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }
    created.set_value(list);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      DispatchMessageW(&message);
    }
    DestroyWindow(list);
  });

  HWND list = created.get_future().get();
  auto rows = ListViewRows(list);
  PostThreadMessageW(ownerThread, WM_QUIT, 0, 0);
  owner.join();

  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"alice", "オンライン"},
                                                         {"山田太郎", "退席中"}}));
}

}  // namespace
}  // namespace parlino::e2e
