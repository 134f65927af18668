/*
 * Gives a test its own folder with copies of the programs, starts them from there and ends them
 * afterwards. SetUp chooses folder_ and fills it, and the start helpers build their paths from it,
 * so they need SetUp to have run. What they start is held in processes_, which TearDown ends.
 * StartAttachedToWorld chains the helpers: companion, simulator, then Parlino. The helpers record
 * failures with EXPECT and carry on, so a caller has to look at the returned id or window itself.
 */
#include "driver/e2e_test.h"

#include <filesystem>

#include "driver/files.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

// Where the build put the programs (Linux paths, or empty when the target does not exist).
constexpr char kParlinoExe[] = PARLINO_E2E_PARLINO_EXE;
constexpr char kSpeechDll[] = PARLINO_E2E_SPEECH_DLL;
constexpr char kCompanionExe[] = PARLINO_E2E_COMPANION_EXE;
constexpr char kSimulatorExe[] = PARLINO_E2E_SIMULATOR_EXE;

// Unset, empty and too long all give "": for a value of 1024 characters or more the API returns
// the size it needs, and the buffer is not used.
std::wstring EnvironmentValue(const wchar_t* name) {
  wchar_t buffer[1024] = {};
  DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
  return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

std::wstring WorkBase() {
  std::wstring base = EnvironmentValue(L"PARLINO_E2E_WORK");
  if (!base.empty()) {
    return WindowsPath(Utf8(base));
  }
  // GetTempPathW ends its path with a backslash, so the folder name follows directly.
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return std::wstring(temp) + L"parlino-e2e";
}

std::wstring FreshFolderFor(const ::testing::TestInfo& test) {
  std::wstring name = Wide(std::string(test.test_suite_name()) + "." + test.name());
  // These characters would split the name into folders or be refused: the parameterized test
  // "Suite/Case.Name/0" gets the folder "Suite_Case.Name_0".
  for (wchar_t& c : name) {
    if (c == L'/' || c == L'\\' || c == L':') {
      c = L'_';
    }
  }
  std::wstring folder = WorkBase() + L"\\" + name;
  // Folders of earlier runs stay untouched: when "Suite.Name" exists, this run takes
  // "Suite.Name-2", the next one "Suite.Name-3".
  for (int attempt = 2; std::filesystem::exists(folder); ++attempt) {
    folder = WorkBase() + L"\\" + name + L"-" + std::to_wstring(attempt);
  }
  std::filesystem::create_directories(folder);
  return folder;
}

// An empty linuxPath stands for a program without a build target and copies nothing; its absence
// shows later, when a start from the folder fails.
void CopyInto(const char* linuxPath, const std::wstring& target) {
  if (linuxPath[0] != '\0') {
    CopyFileW(WindowsPath(linuxPath).c_str(), target.c_str(), FALSE);
  }
}

void SetSkypePath(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Skype\\Phone", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  // The size is in bytes and includes the terminating zero: a path of 20 characters is stored as
  // 42 bytes.
  RegSetValueExW(key, L"SkypePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

bool MutexExists(const wchar_t* name) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name);
  if (mutex == nullptr) {
    return false;
  }
  // Closed at once, because an open handle would keep the mutex alive after its creator has ended
  // and later checks would still find it.
  CloseHandle(mutex);
  return true;
}

}  // namespace

// Two conditions: the build has a target for the program, and its file has really been built by
// now.
bool E2eTest::ParlinoBuilt() {
  return kParlinoExe[0] != '\0' &&
         GetFileAttributesW(WindowsPath(kParlinoExe).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool E2eTest::SimulatorBuilt() {
  return kSimulatorExe[0] != '\0' &&
         GetFileAttributesW(WindowsPath(kSimulatorExe).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void E2eTest::SetUp() {
  folder_ = FreshFolderFor(*::testing::UnitTest::GetInstance()->current_test_info());
  CopyInto(kParlinoExe, ParlinoExe());
  CopyInto(kSpeechDll, SpeechDll());
  CopyInto(kCompanionExe, InFolder(L"lumivox-companion.exe"));
  CopyInto(kSimulatorExe, InFolder(L"skype-sim.exe"));
  // Set in the test's own process: ProcessGroup::Start passes no environment block, so programs
  // started after this inherit both variables.
  SetEnvironmentVariableW(L"LUMIVOX_TRANSCRIPT", TranscriptPath().c_str());
  SetEnvironmentVariableW(L"LUMIVOX_SILENT", L"1");
  SetSkypePath(InFolder(L"skype-sim.exe"));
}

void E2eTest::TearDown() {
  processes_.EndAll();
}

StartedProcess E2eTest::StartCompanion() {
  StartedProcess companion = processes_.Start(InFolder(L"lumivox-companion.exe"), {}, folder_);
  EXPECT_NE(companion.id, 0u) << "lumivox-companion.exe did not start";
  EXPECT_TRUE(WaitUntil([] { return MutexExists(L"Mutex:Lumivox"); }))
      << "the companion did not create its mutex";
  return companion;
}

// -1 stands for two outcomes: no window was found to close, or the process was still running 10
// seconds after the message.
std::int64_t E2eTest::StopCompanion(const StartedProcess& companion) {
  HWND window = nullptr;
  WaitUntil([&] {
    window = FindTopLevelWindow({companion.id, "LumivoxCompanionWindow", "", false});
    return window != nullptr;
  });
  if (window == nullptr) {
    return -1;
  }
  CloseWindowByMessage(window);
  return ProcessGroup::WaitForExit(companion, 10000);
}

StartedProcess E2eTest::StartSimulator(const std::vector<std::wstring>& options) {
  std::vector<std::wstring> arguments{L"--log", SimLogPath()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  StartedProcess sim = processes_.Start(InFolder(L"skype-sim.exe"), arguments, folder_);
  EXPECT_NE(sim.id, 0u) << "skype-sim.exe did not start";
  EXPECT_TRUE(WaitUntil([] { return FindSimWindow() != nullptr; }))
      << "the simulator's window did not appear";
  return sim;
}

StartedProcess E2eTest::StartParlino() {
  StartedProcess parlino = processes_.Start(ParlinoExe(), {}, folder_);
  EXPECT_NE(parlino.id, 0u) << "Parlino.exe did not start";
  return parlino;
}

// A program's first window can take long on a loaded machine (the first start in a fresh prefix
// loads every library and font): this waits for it longer than for a window of a running program.
HWND E2eTest::WaitForWindow(const StartedProcess& process, const std::string& captionPrefix) {
  constexpr std::chrono::milliseconds kFirstWindowWait{30000};
  HWND window = nullptr;
  WaitUntil(
      [&] {
        window = FindTopLevelWindow({process.id, "", captionPrefix, true});
        return window != nullptr;
      },
      kFirstWindowWait);
  return window;
}

// The scenario file has to be written before the simulator starts with its path. The caption
// waited for is fixed, so world must make taro.yamada the user and put him online. parlino is
// filled in before the wait, so the caller has the process even when nullptr comes back.
HWND E2eTest::StartAttachedToWorld(const std::string& world, StartedProcess& parlino) {
  constexpr int kChoosePartnerButton = 1117;
  StartCompanion();
  EXPECT_TRUE(WriteFileBytes(InFolder(L"world.txt"), world));
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  EXPECT_NE(main, nullptr) << "Parlino did not attach";
  if (main != nullptr) {
    EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartnerButton); }));
  }
  return main;
}

}  // namespace parlino::e2e
