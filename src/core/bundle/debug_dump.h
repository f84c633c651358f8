#pragma once
// The bundle system's debug dump: a value as indented text. Primitives as text, texts quoted; a
// table as braces with one "[key] = value" line per entry, one tab per nesting level; a table met
// again as its path from the top ("top.RootNode.ChildNodes"); with class records, each table's class
// record under "[__class]".
#include <string>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

std::string ToStr(const Value& value, bool withClassRecords = false);
// Logs ToStr of each value, each followed by an empty line.
void prtable(const Values& values);

}  // namespace glimmora::core::bundle
