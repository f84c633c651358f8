#pragma once
// The Node reader over records read in place (internal to scene-bundle loading): the common case of
// every scene load, a tree of thousands of "Node" records, read without a table or a lookup by name.
//
// It does what the Node reader does (deserialization.h), step for step: create the node (the engine's
// factory for "Node", resolved once for the subtree), put it at the front of the node list, collect
// its registered members in their order, then its children in stored order, then apply them through
// the filler with the stored id beside them. Each record is gone through once: one pass finds the
// position of its type name, "Version", "__reference_uuid", "ChildNodes" and every member of the
// class. Children that are "Node" records are read the same way with what the subtree shares; any
// other record goes to its reader as before. Texts go to the filler as they lie in the buffer, and
// the children as a list under their stored keys (member_list.h), so that the filler makes no value
// it does not need.
#include <optional>

#include "bundle_loading/loading_names.h"
#include "core/bundle/record_view.h"
#include "value/value.h"

namespace glimmora::bundle_loading {

// The node read from a record that lies in a bundle buffer, with the reader's eight arguments; none
// (and nothing done) when the record is not one this reader takes in place (in the editor, a record
// of another layout or another type name, a key stored in a checked form...): the Node reader then
// reads it as it reads any record.
std::optional<Value> ReadNodeInPlace(const RecordView& record, const Values& args);

}  // namespace glimmora::bundle_loading
