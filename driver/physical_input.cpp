#include "driver/physical_input.h"

#include <algorithm>

namespace tavrino {

bool IsModeKey(std::uint8_t key) {
  // 0x14 Caps Lock; 0x15 カナ (VK_KANA), 0x16 VK_IME_ON, 0x17 VK_JUNJA,
  // 0x18 VK_FINAL, 0x19 漢字 (VK_KANJI), 0x1A VK_IME_OFF.
  if (key >= 0x14 && key <= 0x1A) return true;
  // 0x1C 変換 (VK_CONVERT), 0x1D 無変換 (VK_NONCONVERT), 0x1E VK_ACCEPT,
  // 0x1F VK_MODECHANGE.
  if (key >= 0x1C && key <= 0x1F) return true;
  // Num Lock, Scroll Lock; VK_PROCESSKEY, which an IME leaves as the key it took.
  if (key == 0x90 || key == 0x91 || key == 0xE5) return true;
  // 0xF0 to 0xFD: on a Japanese keyboard the VK_DBE_ keys, among them 英数
  // (VK_OEM_ATTN), カタカナ, ひらがな, 半角 and 全角 (VK_OEM_AUTO, VK_OEM_ENLW),
  // ローマ字 and the IME's own modes.
  return key >= 0xF0 && key <= 0xFD;
}

bool AnyNonModeKeyHeld(const std::vector<std::uint8_t>& held) {
  return std::any_of(held.begin(), held.end(), [](std::uint8_t key) { return !IsModeKey(key); });
}

}  // namespace tavrino
