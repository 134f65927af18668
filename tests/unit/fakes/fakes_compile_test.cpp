/*
 * Pins down defaults and edge cases of the dialog surface and the transport that other tests build
 * on.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace parlino::testing {
namespace {

// The fakes answer the way the dialog logic relies on.
TEST(Fakes, SurfaceAndHostBehaveLikeWindows) {
  FakePlatform fake;
  FakeDialogSurface surface;
  EXPECT_TRUE(surface.IsEnabled(1001));
  surface.Enable(1001, false);
  EXPECT_FALSE(surface.IsEnabled(1001));
  EXPECT_EQ(surface.MessageBox("q", "c", mb::kYesNo | mb::kIconQuestion), mb::kIdNo);
  surface.messageBoxAnswers = {mb::kIdYes};
  EXPECT_EQ(surface.MessageBox("q", "c", mb::kYesNo), mb::kIdYes);
  surface.ListAddRow(5, {"a", "b"});
  // Only one row exists, so selecting row 3 leaves nothing selected.
  surface.ListSelect(5, 3);
  EXPECT_EQ(surface.ListSelection(5), -1);
  // Target 0 yields no answer, yet the send is still recorded; length 5 includes the terminating
  // zero, which Commands cuts off.
  EXPECT_EQ(fake.transport.SendCopyData(0, 1, std::string_view("PING\0", 5)), std::nullopt);
  EXPECT_EQ(fake.transport.Commands(), std::vector<std::string>{"PING"});
}

}  // namespace
}  // namespace parlino::testing
