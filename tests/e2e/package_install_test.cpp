// The installer built from this build folder, under Wine: a quiet per-user install, the
// installed Parlino attached to the simulator and speaking, and an uninstall that takes the
// program's files and the start-up shortcut the program made, and leaves the user's files.
#include <shlobj.h>
#include <windows.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr char kPackageMsi[] = PARLINO_E2E_PACKAGE_MSI;
constexpr int kStartupCommand = 32938;

std::wstring KnownFolder(int csidl) {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)))
    return {};
  return folder;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether an entry of the uninstall list (the user's or the machine's) is named "Parlino".
bool UninstallEntryExists() {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY list = nullptr;
    if (RegOpenKeyExW(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, KEY_READ,
                      &list) != ERROR_SUCCESS)
      continue;
    bool found = false;
    wchar_t name[256];
    for (DWORD i = 0; !found; ++i) {
      DWORD length = 256;
      if (RegEnumKeyExW(list, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      wchar_t value[256] = {};
      DWORD bytes = sizeof value - sizeof(wchar_t);
      if (RegGetValueW(list, name, L"DisplayName", RRF_RT_REG_SZ, nullptr, value, &bytes) ==
          ERROR_SUCCESS)
        found = wcscmp(value, L"Parlino") == 0;
    }
    RegCloseKey(list);
    if (found)
      return true;
  }
  return false;
}

class PackageInstallTest : public E2eTest {
 protected:
  // msiexec with the given arguments, quiet; its exit code.
  std::int64_t Msiexec(const std::wstring& action) {
    const std::wstring msiexec = KnownFolder(CSIDL_SYSTEM) + L"\\msiexec.exe";
    StartedProcess run =
        processes_.Start(msiexec, {action, WindowsPath(kPackageMsi), L"/qn"}, Folder());
    return ProcessGroup::WaitForExit(run, 60000);
  }
};

TEST_F(PackageInstallTest, InstallsRunsAndUninstallsKeepingTheUsersFiles) {
  if (kPackageMsi[0] == '\0' || !Exists(WindowsPath(kPackageMsi)))
    GTEST_SKIP() << "no installer in this build folder (wixl missing)";
  PARLINO_E2E_REQUIRE_SIMULATOR();
  const std::wstring installed = KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Parlino";
  const std::wstring menuShortcut = KnownFolder(CSIDL_PROGRAMS) + L"\\Parlino.lnk";
  const std::wstring startupShortcut = KnownFolder(CSIDL_STARTUP) + L"\\Parlino.lnk";
  DeleteFileW(startupShortcut.c_str());

  ASSERT_EQ(Msiexec(L"/i"), 0) << "the install failed";
  EXPECT_TRUE(Exists(installed + L"\\Parlino.exe"));
  EXPECT_TRUE(Exists(installed + L"\\Manual.txt"));
  EXPECT_TRUE(Exists(menuShortcut));
  EXPECT_TRUE(UninstallEntryExists());

  // The installed program, with the speech library found through PATH as on a user's machine.
  const std::wstring path = Folder() + L";" + KnownFolder(CSIDL_SYSTEM);
  SetEnvironmentVariableW(L"PATH", path.c_str());
  StartCompanion();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), "me taro.yamada 山田 太郎\nstatus ONLINE\n"));
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = processes_.Start(installed + L"\\Parlino.exe", {}, installed);
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada");
  ASSERT_NE(main, nullptr) << "the installed Parlino did not attach";
  // "スタートアップに登録" makes a shortcut the installer itself never made.
  SendMenuCommand(main, kStartupCommand);
  ASSERT_TRUE(WaitUntil([&] { return Exists(startupShortcut); })) << "no start-up shortcut";
  PressKey(main, 'O');
  EXPECT_TRUE(WaitUntil([&] {
    for (const std::string& line : ReadTranscript(TranscriptPath()))
      if (line == "SPEAK 0人のコンタクトがオンラインです")
        return true;
    return false;
  })) << "heard: "
      << ::testing::PrintToString(ReadTranscript(TranscriptPath()));

  // Ended by the user: the options are written beside the program; a history file is there too.
  SendSysCommand(main, SC_CLOSE);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(
      WaitUntil([&] { return (box = FindMessageBox(parlino.id, "Parlino終了")).has_value(); }));
  PressMessageBoxButton(box->window, IDYES);
  ASSERT_GE(ProcessGroup::WaitForExit(parlino, 10000), 0);
  ASSERT_TRUE(Exists(installed + L"\\Parlino.ini"));
  ASSERT_TRUE(WriteFileBytes(installed + L"\\HistoryOut.log", "2026/12/15 12:00:00,hanako\r\n"));

  ASSERT_EQ(Msiexec(L"/x"), 0) << "the uninstall failed";
  EXPECT_FALSE(Exists(installed + L"\\Parlino.exe"));
  EXPECT_FALSE(Exists(installed + L"\\Manual.txt"));
  EXPECT_FALSE(Exists(menuShortcut));
  EXPECT_FALSE(Exists(startupShortcut)) << "the start-up shortcut outlived the program";
  EXPECT_FALSE(UninstallEntryExists());
  EXPECT_TRUE(Exists(installed + L"\\Parlino.ini"));
  EXPECT_EQ(ReadFileBytes(installed + L"\\HistoryOut.log"), "2026/12/15 12:00:00,hanako\r\n");
}

}  // namespace
}  // namespace parlino::e2e
