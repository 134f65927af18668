// What Windows reads from Parlino.exe itself: the version resource (Explorer's properties, the
// list of installed programs), the application manifest and the program icon.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/e2e_test.h"
#include "driver/wide_text.h"

namespace parlino::e2e {
namespace {

// Inspects the Parlino executable as a file, without running it. The version data is copied into a
// byte buffer, in which both the fixed numeric block and the named strings are then looked up. The
// manifest and the icon are found by mapping the file as data. Pointers from either route refer
// into that buffer or mapping, so they are usable only as long as it lasts.
class ReleaseResourcesTest : public E2eTest {
 protected:
  // A string of the version resource's Japanese Unicode block.
  static std::string VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    // The block name is two hex numbers: language 0411 (Japanese) and code page 04b0, which is
    // 1200 (Unicode). A string stored under another pair comes back as "(none)".
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041104b0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
      return "(none)";
    return Utf8(std::wstring(static_cast<const wchar_t*>(value)));
  }
};

TEST_F(ReleaseResourcesTest, VersionManifestAndIcon) {
  PARLINO_E2E_REQUIRE_PARLINO();
  const std::wstring exe = ParlinoExe();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedLength = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength));
  // MAKELONG takes the low word first, so (1, 2) is 0x00020001: major 2 in the high word, minor 1
  // in the low.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 2));  // 2.1
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);              // .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 2));
  EXPECT_EQ(VersionString(info, L"FileVersion"), "2.1.0");
  EXPECT_EQ(VersionString(info, L"ProductVersion"), "2.1.0");
  EXPECT_EQ(VersionString(info, L"ProductName"), "Parlino");
  EXPECT_EQ(VersionString(info, L"FileDescription"),
            "Parlino - Skypeを音声とキーボードで使うためのプログラム");
  EXPECT_EQ(VersionString(info, L"OriginalFilename"), "Parlino.exe");

  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(manifest, nullptr) << "no application manifest";
  const DWORD manifestSize = SizeofResource(module, manifest);
  const char* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
  ASSERT_NE(text, nullptr);
  // Resource data carries no terminating null, so the size has to bound the copy.
  const std::string xml(text, manifestSize);
  for (const char* part : {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "level=\"asInvoker\"", "<dpiAware", "supportedOS Id="}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  }
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14)), nullptr)
      << "no program icon 128";
  FreeLibrary(module);
}

}  // namespace
}  // namespace parlino::e2e
