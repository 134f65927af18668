/*
 * Checks that a caption loses its access key markers while a doubled ampersand becomes one.
 */
#include "platform/win32/label_text.h"

#include <gtest/gtest.h>

namespace parlino::win32 {
namespace {

TEST(CaptionWithoutAccessKeyMarkers, DropsMarkersAndKeepsDoubledAmpersands) {
  struct Case {
    const char* caption;
    const char* name;
  };
  // In "A&&&B" the first two ampersands give one, and the third is a marker before B.
  const Case cases[] = {
      {"ログイン名(&A)", "ログイン名(A)"},
      {"&Save", "Save"},
      {"Tom && Jerry", "Tom & Jerry"},
      {"A&&&B", "A&B"},
      {"trailing&", "trailing"},
      {"", ""},
      {"通話時間", "通話時間"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptionWithoutAccessKeyMarkers(c.caption), c.name) << c.caption;
}

}  // namespace
}  // namespace parlino::win32
