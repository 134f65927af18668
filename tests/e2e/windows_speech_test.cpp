// Speech through Windows' own voice in place of the companion. Wine's voice object cannot
// speak (its Speak answers E_NOTIMPL), so the test puts a stand-in voice in its place for the
// test's run: the class SpVoice registered to sapi-voice-standin.dll, which writes what it is
// asked to say to a transcript.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr char kSapiStandinDll[] = PARLINO_E2E_SAPI_STANDIN_DLL;
constexpr wchar_t kVoiceServerKey[] =
    L"SOFTWARE\\Classes\\CLSID\\{96749377-3391-11D2-9EE3-00C04F797396}\\InprocServer32";

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki ONLINE 鈴木 一郎\n"
    "contact keiko.ito OFFLINE 伊藤 恵子\n";

std::wstring ReadDefaultValue(HKEY key) {
  wchar_t value[MAX_PATH] = {};
  DWORD size = sizeof value;
  if (RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) !=
      ERROR_SUCCESS)
    return {};
  return value;
}

void WriteDefaultValue(HKEY key, const std::wstring& value) {
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

class WindowsSpeechTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    if (kSapiStandinDll[0] == '\0')
      return;
    const std::wstring dll = InFolder(L"sapi-voice-standin.dll");
    CopyFileW(WindowsPath(kSapiStandinDll).c_str(), dll.c_str(), FALSE);
    SetEnvironmentVariableW(L"SAPI_STANDIN_TRANSCRIPT", SapiTranscript().c_str());
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kVoiceServerKey, 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &voiceKey_,
                        nullptr) != ERROR_SUCCESS) {
      voiceKey_ = nullptr;
      return;
    }
    wineVoice_ = ReadDefaultValue(voiceKey_);
    WriteDefaultValue(voiceKey_, dll);
  }

  void TearDown() override {
    E2eTest::TearDown();
    if (voiceKey_ != nullptr) {
      // The prefix's other tests get Wine's own voice back.
      WriteDefaultValue(voiceKey_, wineVoice_);
      RegCloseKey(voiceKey_);
    }
  }

  std::wstring SapiTranscript() const { return InFolder(L"sapi-transcript.txt"); }

  static bool Has(const std::wstring& transcript, const std::string& line) {
    const std::vector<std::string> lines = ReadTranscript(transcript);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  HKEY voiceKey_ = nullptr;
  std::wstring wineVoice_;
};

TEST_F(WindowsSpeechTest, ChosenWithoutTheCompanionParlinoStartsStaysAndSpeaksThroughIt) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  if (kSapiStandinDll[0] == '\0')
    GTEST_SKIP() << "sapi-voice-standin.dll is not built in this build folder";
  ASSERT_NE(voiceKey_, nullptr) << "the voice class could not be registered";
  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"), "[Speech]\r\nWindowsSpeech=1\r\n"));
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  // No companion runs.
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  ASSERT_NE(main, nullptr) << "Parlino did not start; boxes: "
                           << FindMessageBoxes(parlino.id).size();

  // The contacts' presence is polled two seconds after their names came.
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<std::string> lines = ReadSimLog(SimLogPath());
    return std::find(lines.begin(), lines.end(), "GET USER keiko.ito ONLINESTATUS") != lines.end();
  })) << "no presence poll";
  PressKey(main, 'O');
  EXPECT_TRUE(WaitUntil([&] {
    return Has(SapiTranscript(), "SPEAK 2人のコンタクトがオンラインです");
  })) << "heard through Windows' speech: "
      << ::testing::PrintToString(ReadTranscript(SapiTranscript()));
  EXPECT_TRUE(ReadTranscript(TranscriptPath()).empty()) << "the companion's library was used";

  // The companion check (every five seconds) would have ended Parlino by now.
  Sleep(6000);
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

}  // namespace
}  // namespace parlino::e2e
