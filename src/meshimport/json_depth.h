#pragma once
// How deeply a JSON text nests its arrays and objects, found by one pass over the characters (texts
// and their escapes skipped) before anything parses it: a parser that builds values by recursion
// must never see a document deeper than it can take.
#include <cstddef>
#include <string_view>

namespace glimmora::meshimport {

// The deepest nesting of `text`, counted only up to `limit + 1` (the scan stops there).
std::size_t JsonNestingDepth(std::string_view text, std::size_t limit);

}  // namespace glimmora::meshimport
