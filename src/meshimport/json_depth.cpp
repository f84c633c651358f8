/*
 * Tracks open brackets with a counter and two flags instead of recursion, so deep input costs the
 * scan no stack.
 */
#include "meshimport/json_depth.h"

#include <algorithm>

namespace glimmora::meshimport {

std::size_t JsonNestingDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  bool inText = false, escaped = false;
  for (char c : text) {
    if (inText) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inText = false;
      continue;
    }
    if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is skipped above, as the unsigned count would wrap.
      --depth;
    }
  }
  return deepest;
}

}  // namespace glimmora::meshimport
