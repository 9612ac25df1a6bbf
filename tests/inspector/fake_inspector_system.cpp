/*
 * Answers the inspector's hit tests from the scripted window tree, with Children giving the order
 * and Contains deciding each hit.
 */
#include "fake_inspector_system.h"

namespace tavrino {

WindowHandle FakeInspectorSystem::Add(WindowHandle parent, std::string className, std::string caption,
                                      WindowRect rect) {
  m_count = m_windows.Add(parent, std::move(className), std::move(caption), rect);
  return m_count;
}

std::vector<WindowHandle> FakeInspectorSystem::Children(WindowHandle parent) {
  std::vector<WindowHandle> children;
  // Relies on handles running from 1 up to the last one added here; ascending handles give the
  // front-to-back order.
  for (WindowHandle h = 1; h <= m_count; ++h) {
    if (m_windows.Get(h).Parent == parent) children.push_back(h);
  }
  return children;
}

bool FakeInspectorSystem::Contains(WindowHandle window, std::int32_t x, std::int32_t y) {
  const auto& w = m_windows.Get(window);
  // Right and bottom edges are outside, so windows that touch never share a point. A window
  // without a rectangle is never hit.
  return w.Visible && w.Rect && x >= w.Rect->Left && x < w.Rect->Right && y >= w.Rect->Top && y < w.Rect->Bottom;
}

// Earlier children are in front, as the window manager lists them.
WindowHandle FakeInspectorSystem::WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) {
  if (!Contains(root, x, y)) return kNoWindow;
  WindowHandle current = root;
  for (bool deeper = true; deeper;) {
    deeper = false;
    // The first child hit is final: its siblings are not tried, even if none of its own children
    // holds the point.
    for (const WindowHandle child : Children(current)) {
      if (Contains(child, x, y)) {
        current = child;
        deeper = true;
        break;
      }
    }
  }
  return current;
}

WindowHandle FakeInspectorSystem::WindowAtPoint(std::int32_t x, std::int32_t y) {
  // A scripted entry wins for exactly this point, without any look at the tree.
  if (const auto it = InFront.find({x, y}); it != InFront.end()) return it->second;
  for (const WindowHandle top : TopLevelWindows()) {
    if (const WindowHandle hit = WindowAtPointWithin(top, x, y)) return hit;
  }
  return kNoWindow;
}

}  // namespace tavrino
