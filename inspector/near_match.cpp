#include "inspector/near_match.h"

#include <algorithm>
#include <vector>

namespace tavrino {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  if (needle.empty() || needle.size() > haystack.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    if (EqualIgnoringCase(haystack.substr(i, needle.size()), needle)) return true;
  }
  return false;
}

}  // namespace

int EditDistanceIgnoringCase(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      const int change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsNearMatch(std::string_view wanted, std::string_view found) {
  if (wanted == found) return false;
  if (EqualIgnoringCase(wanted, found)) return true;
  if (ContainsIgnoringCase(found, wanted) || ContainsIgnoringCase(wanted, found)) return true;
  // Short names are all "two letters apart" from each other; the distance
  // only means something for longer ones. Byte lengths far apart cannot be
  // close, and skipping them keeps a desktop of long captions cheap.
  if (wanted.size() < 4) return false;
  const auto longer = std::max(wanted.size(), found.size());
  const auto shorter = std::min(wanted.size(), found.size());
  if (longer - shorter > 2) return false;
  return EditDistanceIgnoringCase(wanted, found) <= 2;
}

}  // namespace tavrino
