/*
 * Decides whether a window's text may be shown, from its place in the window tree and its class.
 * PlaceOf finds the place that ShowsText takes; a control shows its text only if its class name
 * contains "button".
 */
#include "inspector/window_text.h"

#include <algorithm>

namespace tavrino {
namespace {

// Folds only A to Z, so TButton matches whatever the locale; kButton must stay lower case.
bool ContainsButton(std::string_view className) {
  constexpr std::string_view kButton = "button";
  const auto it = std::search(className.begin(), className.end(), kButton.begin(), kButton.end(), [](char c, char b) {
    return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == b;
  });
  return it != className.end();
}

}  // namespace

bool ShowsText(WindowPlace place, std::string_view className) {
  return place != WindowPlace::Control || ContainsButton(className);
}

WindowPlace PlaceOf(WindowTree& tree, WindowHandle window, WindowHandle mdiArea) {
  // Comes before the parent tests, which would otherwise class the area itself as a control.
  if (mdiArea != kNoWindow && window == mdiArea) return WindowPlace::MdiArea;
  const WindowHandle parent = tree.Parent(window);
  if (parent == kNoWindow) return WindowPlace::TopLevel;
  if (mdiArea != kNoWindow && parent == mdiArea) return WindowPlace::MdiChild;
  return WindowPlace::Control;
}

}  // namespace tavrino
