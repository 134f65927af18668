// What a low-vision user sees, read back from the screen under a real display (Xvfb): a disabled
// button's caption is readable on its face (the system's pale grey was 2.4:1), and the own profile
// editor's group boxes show the window's background inside them (they were painted black).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/text_contrast.h"
#include "driver/e2e_test.h"
#include "driver/process_group.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kHoldButton = 1001;
constexpr int kProfileCommand = 32771;
constexpr int kProfileSet = 1041;
constexpr int kProfileGroupOne = 1104;

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "contact hanako.sato ONLINE 佐藤 花子\n";

// The screen's pixels inside a window's rectangle, less inset pixels on each side.
std::vector<contrast::Rgb> ScreenPixels(HWND window, int inset) {
  RECT area{};
  GetWindowRect(window, &area);
  const int width = area.right - area.left - 2 * inset;
  const int height = area.bottom - area.top - 2 * inset;
  std::vector<contrast::Rgb> pixels;
  if (width <= 0 || height <= 0)
    return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (picture != nullptr && bits != nullptr) {
    HGDIOBJ previous = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, area.left + inset, area.top + inset, SRCCOPY);
    SelectObject(memory, previous);
    const auto* bgra = static_cast<const std::uint8_t*>(bits);
    for (int i = 0; i < width * height; ++i)
      pixels.push_back({bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]});
  }
  if (picture != nullptr)
    DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The colour most pixels have: a control's face or background.
contrast::Rgb MostCommon(const std::vector<contrast::Rgb>& pixels) {
  std::map<std::uint32_t, int> counts;
  for (const contrast::Rgb& p : pixels)
    ++counts[(p.r << 16) | (p.g << 8) | p.b];
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const std::uint32_t c = most == counts.end() ? 0 : most->first;
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c)};
}

contrast::Rgb Darkest(const std::vector<contrast::Rgb>& pixels) {
  contrast::Rgb darkest{255, 255, 255};
  for (const contrast::Rgb& p : pixels)
    if (contrast::Luminance(p) < contrast::Luminance(darkest))
      darkest = p;
  return darkest;
}

std::string Text(contrast::Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class WindowColoursTest : public E2eTest {
 protected:
  StartedProcess parlino_;
};

TEST_F(WindowColoursTest, ADisabledCaptionIsReadableAndGroupBoxesShowTheBackground) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartAttachedToWorld(kWorld, parlino_);
  ASSERT_NE(main, nullptr);
  HWND hold = Control(main, kHoldButton);
  ASSERT_NE(hold, nullptr);
  ASSERT_FALSE(IsWindowEnabled(hold)) << "no call: the hold button is disabled";

  // Inside the frame: the face and the caption's strokes.
  std::vector<contrast::Rgb> button;
  ASSERT_TRUE(WaitUntil([&] {
    button = ScreenPixels(hold, 4);
    return !button.empty() && contrast::Ratio(Darkest(button), MostCommon(button)) > 1.5;
  })) << "the caption is not on the screen";
  const contrast::Rgb face = MostCommon(button), caption = Darkest(button);
  EXPECT_GE(contrast::Ratio(caption, face), contrast::kReadableText)
      << "caption " << Text(caption) << " on " << Text(face);

  SendMenuCommand(main, kProfileCommand);
  HWND profile = WaitForWindow(parlino_, "Parlino - プロフィール設定");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsControlEnabled(profile, kProfileSet); }));
  HWND group = Control(profile, kProfileGroupOne);
  ASSERT_NE(group, nullptr);
  // Black only where text is: the inside shows the window's light background.
  std::vector<contrast::Rgb> inside;
  ASSERT_TRUE(WaitUntil([&] {
    inside = ScreenPixels(group, 8);
    return !inside.empty() && contrast::Luminance(MostCommon(inside)) > 0.5;
  })) << "the group box's inside is "
      << Text(MostCommon(inside));
  const auto dark = std::count_if(inside.begin(), inside.end(), [](const contrast::Rgb& p) {
    return contrast::Luminance(p) < 0.02;
  });
  EXPECT_LT(dark * 5, static_cast<long>(inside.size())) << dark << " of " << inside.size();
}

}  // namespace
}  // namespace parlino::e2e
