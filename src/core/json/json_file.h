#pragma once
// A JSON file written with a choice of how empty tables are written: SaveJsonObject of the JSON
// module (orvel_json.h) with its sparse-list mode, its replacing of the file and its answer, and the
// empty tables of the document as `empty` says ("[]" for a document whose empty tables are lists).
#include <string>

#include "core/json/empty_tables.h"
#include "core/json/orvel_json.h"
#include "core/value_names.h"

namespace glimmora::core {

JsonSaveResult SaveJsonObject(OrvelJson& module, const Value& value, const std::string& path,
                              EmptyTables empty);

}  // namespace glimmora::core
