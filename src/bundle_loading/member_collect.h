#pragma once
// The collection step of the readers (internal to scene-bundle loading): the registered members of
// an engine object that a stored record holds, read in the order of the object's class (its own
// members, then its bases'), nested records by their readers with the object as host and owner,
// plain values as stored. A record read in place is gone through once, every member's position
// found in that one pass; other records are looked up member by member.
//
// What is collected goes into a table or into a member list (for a filler's list form); into a list,
// a stored text goes as it lies (MemberList::SetText), so that no value is made for it unless a filler
// asks for one.
#include <string_view>

#include "bundle_loading/loading_names.h"
#include "core/bundle/member_list.h"
#include "core/bundle/record_view.h"
#include "value/native_members.h"
#include "value/table.h"

namespace glimmora::bundle_loading {

class StoredIds;

// Collects every registered member but `skip`; answers the member a lookup of `skip` by name finds
// on the object (the first in that order), if any.
const NativeMember* CollectNativeMembers(const NativePtr& native, const RecordView& attributes,
                                         const TablePtr& out, const Value& nodes, const Value& referenceinfo,
                                         std::string_view skip = {});
const NativeMember* CollectNativeMembers(const NativePtr& native, const RecordView& attributes,
                                         MemberList& out, const Value& nodes, const Value& referenceinfo,
                                         std::string_view skip = {});

// The stored id of cls: it finds cls in the load's node map (when there is one), and in Scene mode
// cls takes it as its static id (StaticIdOfStored); sceneMode: the load is in Scene mode.
void TakeStoredId(const Value& cls, const Value& uuid, Table* nodemap, bool sceneMode);
// The same into a load's own map of stored ids, the id handed over to it; sceneMode: the load is in
// Scene mode.
void TakeStoredId(const Value& cls, Value&& uuid, StoredIds& nodemap, bool sceneMode);
// The static id a stored id text gives an object in Scene mode: the text after a "table: " in it.
std::string_view StaticIdOfStored(std::string_view stored);

// A stored "__reference_uuid", carried into the collected members (beside them in a list).
void CarryId(const RecordView& attributes, const TablePtr& out);
void CarryId(const RecordView& attributes, MemberList& out);

}  // namespace glimmora::bundle_loading
