#pragma once

// Runs a function when the scope it guards is left, whichever way: "raise the
// finer timer, and lower it on every way out".

#include <utility>

namespace tavrino {

template <typename Function>
class ScopeExit {
 public:
  explicit ScopeExit(Function function) : m_function(std::move(function)) {}
  ~ScopeExit() { m_function(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Function m_function;
};

}  // namespace tavrino
