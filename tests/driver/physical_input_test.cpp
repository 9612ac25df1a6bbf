#include "driver/physical_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tavrino {
namespace {

TEST(IsModeKey, LocksAndInputModesNeverCountAsHeld) {
  const struct {
    std::uint8_t key;
    const char* name;
    bool mode;
  } cases[] = {
      {0x14, "Caps Lock", true},
      {0x15, "カナ (VK_KANA)", true},
      {0x16, "VK_IME_ON", true},
      {0x19, "漢字 (VK_KANJI)", true},
      {0x1A, "VK_IME_OFF", true},
      {0x1C, "変換 (VK_CONVERT)", true},
      {0x1D, "無変換 (VK_NONCONVERT)", true},
      {0x1F, "VK_MODECHANGE", true},
      {0x90, "Num Lock", true},
      {0x91, "Scroll Lock", true},
      {0xE5, "VK_PROCESSKEY", true},
      {0xF0, "英数 (VK_OEM_ATTN)", true},
      {0xF2, "ひらがな (VK_OEM_COPY)", true},
      {0xF3, "半角/全角 (VK_OEM_AUTO)", true},
      {0xF4, "半角/全角 (VK_OEM_ENLW)", true},
      {0xF5, "ローマ字 (VK_OEM_BACKTAB)", true},
      {0xFD, "VK_DBE_ENTERDLGCONVERSIONMODE", true},
      // Everything a finger holds down counts.
      {0x01, "left button", false},
      {0x02, "right button", false},
      {0x04, "middle button", false},
      {0x0D, "Enter", false},
      {0x10, "Shift", false},
      {0x11, "Ctrl", false},
      {0x12, "Alt", false},
      {0x1B, "Esc", false},
      {0x20, "Space", false},
      {'5', "5", false},
      {'Y', "Y", false},
      {0x60, "numeric pad 0", false},
      {0x77, "F8", false},
      {0xA0, "left Shift", false},
      {0xBD, "- (VK_OEM_MINUS)", false},
      {0xE2, "\\ (VK_OEM_102)", false},
      {0xFE, "VK_OEM_CLEAR", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsModeKey(c.key), c.mode);
  }
}

TEST(AnyNonModeKeyHeld, ModesAloneHoldNothing) {
  EXPECT_FALSE(AnyNonModeKeyHeld({}));
  EXPECT_FALSE(AnyNonModeKeyHeld({0x14, 0x15, 0x19, 0xF3, 0x90}));
  EXPECT_TRUE(AnyNonModeKeyHeld({0x15, '5'}));
  EXPECT_TRUE(AnyNonModeKeyHeld({0x01}));
}

}  // namespace
}  // namespace tavrino
