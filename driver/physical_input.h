#pragma once

// The agent's own keyboard and mouse, told from injected input by what the
// system says of each event (the link's presses, and other programs'
// SendInput, are injected), not by when it came.

#include <cstdint>
#include <vector>

namespace tavrino {

// What came from the devices since the watch started; counts only grow.
struct PhysicalInputCounts {
  std::uint32_t KeyPresses = 0;     // a key went down (its repeats included)
  std::uint32_t ButtonPresses = 0;  // a mouse button went down, or the wheel turned
  std::uint32_t PointerMoves = 0;   // the pointer moved
  // Button presses the system says were injected (no device): the link's own,
  // where the system tells (Windows); counted so that the link can tell where
  // it does not (Wine names a device for injected presses too).
  std::uint32_t InjectedButtonPresses = 0;
  friend bool operator==(const PhysicalInputCounts&, const PhysicalInputCounts&) = default;
};

// Watches the devices while a link presses. Only what the user's hands do
// counts: input injected by any program is left out, but for the count of
// injected button presses.
class PhysicalInputWatch {
 public:
  virtual ~PhysicalInputWatch() = default;

  // Starts watching and returns once the watch sees input; false when it
  // cannot watch (the system refused it), with nothing left running.
  virtual bool Start() = 0;
  // Ends the watch; nothing when it is not running.
  virtual void Stop() = 0;
  // What the devices did since Start, as far as the watch has taken it in;
  // all zero when not running.
  virtual PhysicalInputCounts Seen() = 0;
  // Returns once the watch has taken in all the input the system has queued
  // for it so far (a key reaches the watch as it reaches Tavrino's queue, but
  // is taken in a moment later), or a short bound passed.
  virtual void TakeInQueued() = 0;
  // The virtual-key codes (1 to 254, mouse buttons included) whose state reads
  // "down" now, whoever pressed them.
  virtual std::vector<std::uint8_t> HeldKeys() = 0;
};

// Keys whose "down" state is a lock or an input mode rather than a finger on
// the key: Caps Lock, Num Lock, Scroll Lock and the Japanese keyboard's
// カナ, 漢字 (the IME on and off), 変換, 無変換, 英数, 半角/全角, ひらがな and
// the other IME keys. Such a key reads as held for as long as its mode is on.
bool IsModeKey(std::uint8_t virtualKey);

// True when a key or button other than a mode key is held.
bool AnyNonModeKeyHeld(const std::vector<std::uint8_t>& held);

}  // namespace tavrino
