#include "inspector/near_match.h"

#include <gtest/gtest.h>

namespace tavrino {
namespace {

TEST(IsNearMatch, OffersLikelyTyposOnly) {
  const struct {
    const char* wanted;
    const char* found;
    bool near;
  } cases[] = {
      {"TDemoMain", "TDemoMain", false},       // found by the lookup itself
      {"TDemoMain", "tdemomain", true},        // case only
      {"TDemoMain", "TDemoMian", true},        // two letters swapped
      {"TDemoMain", "TDemoMainForm", true},    // contained
      {"TDemoMainForm", "DemoMain", true},     // contains
      {"TDemoMain", "TDemo", true},
      {"TDemoMain", "TButton", false},
      {"TDemoMain", "TDemoMa1n2", true},       // one change, one insertion
      {"TDemoMain", "TDxmoMa1n2", false},      // three edits
      {"Edit", "Exit", true},
      {"Abc", "Abd", false},                   // too short for the distance to mean anything
      {"", "Anything", false},
      {"MDI", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.wanted) + " / " + c.found);
    EXPECT_EQ(IsNearMatch(c.wanted, c.found), c.near);
  }
}

}  // namespace
}  // namespace tavrino
