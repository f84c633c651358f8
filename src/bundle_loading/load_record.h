#pragma once
// The load record (`referenceinfo`) of a scene-bundle load, in the dynamic form the readers pass on:
//   nodemap    stored static id (text of __reference_uuid) -> the object created for it (a StoredIds,
//              stored_ids.h)
//   callbacks  list of pending references {key = stored id of the target, func = stores the target}
//   blueprint  the blueprint whose records are being read (set and restored by the blueprint readers)
#include <string>

#include "bundle_loading/loading_names.h"
#include "value/table.h"

namespace glimmora::bundle_loading {

TablePtr MakeLoadRecord();
// The record's nodemap and callbacks (made when missing); null for an absent record.
TablePtr NodeMap(const Value& record);
TablePtr Callbacks(const Value& record);
// Appends a pending reference.
void AddPendingReference(const Value& record, const Value& key, Value func);
// Tries each pending reference once, in list order: a target found in nodemap is handed to its
// action and the reference is dropped; the others stay, each reported with "unkown reference
// object id: " + id. Answers how many were carried out.
int ResolvePendingReferences(const Value& record);

}  // namespace glimmora::bundle_loading
