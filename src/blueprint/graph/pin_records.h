#pragma once
// Reading the plain records of a graph: pin records ({uid, nodeUid, pinType, argId, links, ...}) and
// link ends ({nodeUid, pinUid, linkUid}).
#include <cstdint>
#include <string>
#include <string_view>

#include "blueprint/graph/blue_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

// An integer field of a record (0 when absent).
inline std::int64_t IntField(const value::Table& record, std::string_view key) {
  return record.rawget(key).asInteger().value_or(0);
}

// The node's module path as text, for messages.
inline std::string PathOf(const BlueNode& node) {
  return value::ToText(node.luaPath);
}

// Whether any exec pin of the node has a link (the node sits on an exec chain).
inline bool HasLinkedExecPin(const BlueNode& node) {
  for (const value::TablePtr& list : {node.execInputs, node.execOutputs})
    for (std::int64_t i = 1; list && i <= list->length(); ++i)
      if (value::TablePtr pin = list->rawget(i).asTable())
        if (value::TablePtr links = pin->rawget("links").asTable(); links && links->length() > 0) return true;
  return false;
}

}  // namespace glimmora::blueprint
