/*
 * Checks that a default-constructed LinkSettings links automatically and waits 30 seconds.
 */
#include <gtest/gtest.h>
#include "settings/link_settings.h"
TEST(LinkSettings, DefaultsAreAutomaticModeWithThirtySeconds) {
  tavrino::LinkSettings s;
  EXPECT_TRUE(s.AutoLink);
  EXPECT_EQ(s.WaitSec, 30);
}
