#pragma once

#include <utility>

namespace tavrino {

// Runs an action when the scope is left, whichever way: return, halt or exception.
template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : m_action(std::move(action)) {}
  // Best effort: a failure while unwinding from another one must not end the program.
  ~ScopeExit() {
    try {
      m_action();
    } catch (...) {
    }
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Action m_action;
};

}  // namespace tavrino
