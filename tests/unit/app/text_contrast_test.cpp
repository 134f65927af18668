// Contrast of the program's text colours: disabled captions on any button face, and dark text on
// every colour of the windows' background picture.
#include "app/text_contrast.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "test_paths.h"

namespace parlino::contrast {
namespace {

TEST(TextContrast, RatiosOfKnownPairs) {
  EXPECT_NEAR(Ratio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(Ratio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(Ratio({118, 118, 118}, {118, 118, 118}), 1.0, 1e-9);
  // The system's disabled caption under Wine, 2.4:1: what low-vision users could not read.
  EXPECT_LT(Ratio({166, 166, 166}, {255, 255, 255}), 2.5);
}

TEST(TextContrast, ADisabledCaptionIsReadableOnEveryFaceAndUnlikeTheEnabledOne) {
  const Rgb faces[] = {{255, 255, 255}, {240, 240, 240}, {212, 208, 200},
                       {128, 128, 128}, {0, 0, 0},       {0, 0, 128}};
  for (const Rgb face : faces) {
    const Rgb text = DisabledTextOn(face);
    SCOPED_TRACE(std::to_string(face.r) + "," + std::to_string(face.g) + "," +
                 std::to_string(face.b));
    EXPECT_GE(Ratio(text, face), kReadableText);
    const bool light = Luminance(face) > 0.5;
    // Not the enabled text's black (light face) or white (dark face): disabled stays visible.
    if (light) {
      EXPECT_GT(text.r, 60);
    }
    if (Luminance(face) < 0.05) {
      EXPECT_LT(text.r, 200);
    }
  }
}

// The colours of an 8-bit BMP with a palette, as art/make_art.py writes the background picture.
std::set<std::tuple<int, int, int>> PictureColours(const std::string& bytes) {
  std::uint32_t offset = 0, colours = 0;
  std::int32_t width = 0, height = 0;
  std::uint16_t bits = 0;
  std::memcpy(&offset, bytes.data() + 10, 4);
  std::memcpy(&width, bytes.data() + 18, 4);
  std::memcpy(&height, bytes.data() + 22, 4);
  std::memcpy(&bits, bytes.data() + 28, 2);
  std::memcpy(&colours, bytes.data() + 46, 4);
  EXPECT_EQ(bits, 8);
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  std::set<std::tuple<int, int, int>> used;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height < 0 ? -height : height); ++y)
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      const auto index = static_cast<unsigned char>(bytes.at(offset + y * stride + x));
      const std::size_t entry = 54 + 4 * static_cast<std::size_t>(index);
      used.insert({static_cast<unsigned char>(bytes.at(entry + 2)),
                   static_cast<unsigned char>(bytes.at(entry + 1)),
                   static_cast<unsigned char>(bytes.at(entry))});
    }
  EXPECT_LE(used.size(), colours == 0 ? 256u : colours);
  return used;
}

TEST(TextContrast, DarkTextKeepsItsContrastOnEveryColourOfTheBackgroundPicture) {
  std::ifstream in(
      std::filesystem::path(test_paths::SourceDir()) / "resources/art/main_background.bmp",
      std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  ASSERT_GT(bytes.str().size(), 1078u);
  const auto colours = PictureColours(bytes.str());
  ASSERT_FALSE(colours.empty());
  for (const auto& [r, g, b] : colours) {
    const Rgb behind{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                     static_cast<std::uint8_t>(b)};
    // The static texts' RGB(32, 32, 32) and the system's black (a disabled caption lies on its
    // button's own face).
    EXPECT_GE(Ratio({32, 32, 32}, behind), kReadableText) << r << "," << g << "," << b;
    EXPECT_GE(Ratio({0, 0, 0}, behind), kReadableText) << r << "," << g << "," << b;
  }
}

}  // namespace
}  // namespace parlino::contrast
