#pragma once

#include <string_view>

namespace tavrino {

// True when `found` is close enough to `wanted` to be the typo an administrator
// probably made: equal or one containing the other when letter case is
// ignored, or at most two letters apart (insertions, deletions, changes) once
// `wanted` has four letters or more. An exact match is not "near": the lookup
// would have found it.
bool IsNearMatch(std::string_view wanted, std::string_view found);

// Levenshtein distance with ASCII letter case ignored, as FindWindowExA ignores it.
int EditDistanceIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tavrino
