// The main window's contacts with the shell under Wine: the start-up shortcut, closing Skype's
// own main window, the about box, the manual (F1) and starting Skype from a path that points
// nowhere.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

// Drives Parlino's menu commands and F1 key against the Skype simulator, then checks what they
// leave outside the program: a shell link, a window of another process, a notepad process or a
// message box. Each test gets its main window from StartAttached, which also records the
// simulator's process so that the Skype window can be looked up by owner. Effects arrive
// asynchronously, so they are polled with WaitUntil rather than read once. Anything that must hold
// before Parlino starts, such as a registry value or a cleared shortcut, is set up ahead of
// StartAttached.
constexpr int kStartupCommand = 32938;
constexpr int kNoSkypeWindowCommand = 32876;
constexpr int kAboutCommand = 32773;
constexpr int kStartSkypeCommand = 32861;
constexpr char kSkypeMainClass[] = "tSkMainForm.UnicodeClass";
constexpr char kManual[] = PARLINO_E2E_MANUAL;  // as the build puts it beside the program

// Matches by process name alone, so it can't tell who started notepad; a caller has to know that
// none ran beforehand.
bool NotepadRuns() {
  return !RunningProcesses(L"notepad.exe").empty();
}

// Empty when the shell can't name the start-up folder; the test checks for that before it deletes
// or waits for the path.
std::wstring StartupShortcut() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder)))
    return {};
  return std::wstring(folder) + L"\\Parlino.lnk";
}

// True for folders as well as files; any failure to read the attributes counts as absent.
bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The target and the working folder of a shell link, read through the shell's own object.
struct LinkInfo {
  std::wstring target;
  std::wstring workingFolder;
};
// Gives nullopt if any step fails, so a caller can poll while the link is still being written.
// Both interfaces are released before CoUninitialize.
std::optional<LinkInfo> ReadShellLink(const std::wstring& path) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<LinkInfo> info;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t target[MAX_PATH] = {};
      wchar_t folder[MAX_PATH] = {};
      // Load must come first: the two interfaces belong to one shell link object, and loading
      // through IPersistFile fills in what IShellLinkW then returns.
      if (SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
          SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
          SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH)))
        info = LinkInfo{target, folder};
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return info;
}

// Windows paths ignore case, so both sides of a comparison go through here; the UTF-8 result also
// stays readable in a failure message.
std::string Lower(std::wstring text) {
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(towlower(c));
  return Utf8(text);
}

class ShellCommandsTest : public E2eTest {
 protected:
  // Checks with EXPECT because ASSERT macros can't be used in a function that returns a value; the
  // caller must test the window for null. simOptions follow the scenario arguments.
  HWND StartAttached(StartedProcess& parlino, const std::vector<std::wstring>& simOptions = {}) {
    StartCompanion();
    EXPECT_TRUE(
        WriteFileBytes(InFolder(L"world.txt"), "me taro.yamada 山田 太郎\nstatus ONLINE\n"));
    std::vector<std::wstring> options{L"--scenario", InFolder(L"world.txt")};
    options.insert(options.end(), simOptions.begin(), simOptions.end());
    sim_ = StartSimulator(options);
    parlino = StartParlino();
    HWND main = WaitForWindow(parlino, "Parlino: taro.yamada");
    EXPECT_NE(main, nullptr) << "Parlino did not attach";
    return main;
  }
  HWND SkypeMainWindow() const { return FindTopLevelWindow({sim_.id, kSkypeMainClass, "", false}); }
  // Kept apart from SkypeMainWindow so that a test can tell a hidden window from one that no
  // longer exists.
  bool SkypeMainWindowShown() const {
    HWND window = SkypeMainWindow();
    return window != nullptr && IsWindowVisible(window);
  }

  StartedProcess sim_;
};

TEST_F(ShellCommandsTest, StartupShortcutPointsAtTheRunningProgramAndIsRemovedAgain) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  const std::wstring shortcut = StartupShortcut();
  ASSERT_FALSE(shortcut.empty()) << "no start-up folder in this prefix";
  // A shortcut left by an earlier run would satisfy the wait below before Parlino had done
  // anything.
  DeleteFileW(shortcut.c_str());
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);

  SendMenuCommand(main, kStartupCommand);
  ASSERT_TRUE(WaitUntil([&] { return Exists(shortcut); })) << "no " << Utf8(shortcut);
  std::optional<LinkInfo> link;
  // The file can exist before its contents are complete, so reading is retried until the link
  // loads.
  ASSERT_TRUE(WaitUntil([&] { return (link = ReadShellLink(shortcut)).has_value(); }));
  EXPECT_EQ(Lower(link->target), Lower(ParlinoExe()));
  // Started at log-on, the program writes debug.log beside itself.
  EXPECT_EQ(Lower(link->workingFolder), Lower(Folder()));

  // The same command a second time takes the shortcut away.
  SendMenuCommand(main, kStartupCommand);
  EXPECT_TRUE(WaitUntil([&] { return !Exists(shortcut); })) << "the shortcut stayed";
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(ShellCommandsTest, SkypeMainWindowIsClosedOnlyWhileTheOptionIsOn) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino, {L"--main-window"});
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return SkypeMainWindowShown(); })) << "no Skype main window";

  SendMenuCommand(main, kNoSkypeWindowCommand);  // on
  EXPECT_TRUE(WaitUntil([&] { return !SkypeMainWindowShown(); })) << "Skype's window stayed";
  EXPECT_NE(SkypeMainWindow(), nullptr);  // closed, not ended: Skype keeps running

  SendMenuCommand(main, kNoSkypeWindowCommand);  // off
  ASSERT_TRUE(SendSimControl("show-main-window"));
  ASSERT_TRUE(WaitUntil([&] { return SkypeMainWindowShown(); }));
  // That nothing happens can't be polled for, so a fixed time has to pass: 300 ms over six periods
  // is 50 ms each.
  Sleep(300);  // six periods of the closing timer, were it still running
  EXPECT_TRUE(SkypeMainWindowShown());
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(ShellCommandsTest, AboutBoxShowsTheVersionAndClosesWithOk) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);
  SendMenuCommand(main, kAboutCommand);
  HWND about = WaitForWindow(parlino, "バージョン情報 Parlino");
  ASSERT_NE(about, nullptr) << "no about box";
  std::string texts;
  for (HWND child : ChildWindows(about))
    texts += WindowText(child) + "|";
  // The "|" added after each text pins the end of the version: "Version 2.10|" would not match.
  EXPECT_NE(texts.find("Parlino Version 2.1|"), std::string::npos) << texts;
  PressButton(about, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
}

// F1 opens Manual.txt beside the program (Wine's notepad shows it); without the file it says so.
TEST_F(ShellCommandsTest, F1OpensTheManualBesideTheProgramOrSaysItCannot) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ASSERT_NE(kManual[0], '\0') << "no manual in this build folder";
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);

  PressKey(main, VK_F1);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "エラー")).has_value(); }));
  EXPECT_EQ(box->text, "オンラインマニュアルを表示できません。");
  PressMessageBoxButton(box->window, IDOK);
  // The first box must be gone before the second F1, or the final check for no boxes could see it.
  ASSERT_TRUE(WaitUntil([&] { return FindMessageBoxes(parlino.id).empty(); }));

  ASSERT_TRUE(CopyFileW(WindowsPath(kManual).c_str(), InFolder(L"Manual.txt").c_str(), FALSE));
  // With notepad already running, the wait below would succeed without the manual being opened.
  ASSERT_FALSE(NotepadRuns());
  PressKey(main, VK_F1);
  EXPECT_TRUE(WaitUntil(NotepadRuns)) << "nothing opened the manual";
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(ShellCommandsTest, StartingSkypeFromAPathThatPointsNowhereSaysSo) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Skype\\Phone", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The folder "gone" is never created, so the path is well formed but leads to no file.
  const std::wstring nowhere = InFolder(L"gone\\Skype.exe");
  // REG_SZ data is sized in bytes with its terminating null: 10 characters take (10 + 1) * 2 = 22
  // bytes.
  RegSetValueExW(key, L"SkypePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(nowhere.c_str()),
                 static_cast<DWORD>((nowhere.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);

  SendMenuCommand(main, kStartSkypeCommand);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "エラー")).has_value(); }));
  EXPECT_EQ(box->text, "Skypeを起動できません。");
  PressMessageBoxButton(box->window, IDOK);
}

}  // namespace
}  // namespace parlino::e2e
