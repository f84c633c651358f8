#pragma once
// Tables as text: the one-line forms of the map library and the tree print.
//
// Tree print (Print_Table, parint): one line per entry, in iteration order. A nested table follows
// its key directly on the same line, indented below by "|" while its parent has further entries (a
// blank after the last one) and by as many blanks as the key has bytes; other values are written
// "+key [text]"; a table shown before is written "+key {path}" with the path under which it was
// first shown ("." for the root). The root {sub = {x = true, y = 2}, a = 1} gives:
//   +sub+x [true]
//   |   +y [2]
//   +a [1]
#include <string>
#include <vector>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

// "nil" for no value; "{" then "key:value," for each entry (nested tables by the same rule) then
// "}": {a = 1} gives "{a:1,}". A table met again inside itself is written by its text form.
std::string TableToStr(const Value& t);
// "nil" for no value; "{" then "key," for each key then "}".
std::string TableKeysToStr(const Value& t);

// The lines of the tree print of a table (an empty table gives one empty line).
std::vector<std::string> TableTreeLines(const Value& root);
// The tree print, each line logged as information through LOG.
void Print_Table(const Value& root);
// The same tree, each line written to the core log service directly.
void parint(const Value& root);

}  // namespace glimmora::core
