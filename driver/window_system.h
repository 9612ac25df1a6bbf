#pragma once

// How a function names the roles of the window system it uses (the roles:
// window_roles.h). `Uses<WindowTree, WindowState>` is made from anything that
// plays both, the real window system, the tests' fake or a wider Uses, and
// hands each role on; a function that takes it can touch nothing else.

#include <concepts>
#include <tuple>

#include "driver/window_roles.h"

namespace tavrino {

template <typename Role, typename... Roles>
concept OneOf = (std::same_as<Role, Roles> || ...);

template <typename... Roles>
class Uses {
 public:
  template <typename System>
  requires(std::derived_from<System, Roles>&&...) Uses(System& system) : m_roles(static_cast<Roles&>(system)...) {}
  template <typename... Wider>
  requires(OneOf<Roles, Wider...>&&...) Uses(const Uses<Wider...>& wider) : m_roles(wider.template Get<Roles>()...) {}

  template <typename Role>
  requires OneOf<Role, Roles...> Role& Get() const { return std::get<Role&>(m_roles); }
  // Hands one role on to a function that takes only it.
  template <typename Role>
  requires OneOf<Role, Roles...>
  operator Role&() const { return Get<Role>(); }

 private:
  std::tuple<Roles&...> m_roles;
};

// The roles that only read: all the inspector gets.
using WindowQueries = Uses<WindowTree, WindowState, ProcessFacts, Answering, InputState>;

// Every role: what a link uses.
using WindowSystem =
    Uses<WindowTree, WindowState, ProcessFacts, Answering, InputState, WindowControl, PinMarks, Input, Time>;

}  // namespace tavrino
