#pragma once
// The node catalogue's two trees as JSON text (docs/formats.md "Node catalogue files"):
//   {"allNode": F, "rttiToNodeNew": C}
//   F = {"entries": [E...], "folders": {name: F}}        a folder of the all-nodes tree
//   C = {"__input": {type: [E...]}, "__output": {...}, "__dir": {name: C}}   only the keys it has
//   E = {"luaPath": text, "blueNodeName": text, "blueNodeType": number}
// Entries keep their order; object keys are sorted.
#include <string>

#include "value/table.h"

namespace glimmora::editor::blueprint {

std::string CatalogueJson(const value::TablePtr& allNode, const value::TablePtr& classify);

}  // namespace glimmora::editor::blueprint
