#pragma once
// Deserialization: the building blocks of every bundle reader and the readers of the built-in type
// names, registered on BundleSystem once (RegisterCoreReaders).
//
// A reader takes (attributes, host, cls, key, nodes, referenceinfo, parentCls, attachMode), read by
// name through ReaderArgs (core/bundle/reader_args.h), and gives the object read, or nothing; the caller
// stores the result under key. The pattern of "Default": create the object when none is given
// (_InstantiationCls), read its nested records now that their owner exists (_CollectAttributes), apply the
// values (_Attributes).
//
// Registered here: "Default", "Scene", "Node", "reference", "RenderObjectMeshMetadate", the maths
// type names ("vector3", "Quaternion", "Color"...: the value back from its components, or nothing
// for a malformed record, see maths_entry.h) and the engine types that take one of these ("RenderComponent"
// hands to "Default"; "TextNode" and "SDFTextNode" read like "Node" without attach mode). A "table" record
// has no reader of its own: "Default" makes it a plain map, or fills the map its owner already holds.
#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::core {
class RttiManager;
}  // namespace glimmora::core

namespace glimmora::bundle_loading {

// Calls the reader that the record's "__typename" names (or "Default") with the eight arguments: a
// reader of the bundle system given, or of the current runtime's.
Value ReadRecord(const BundleSystem& system, const Value& attributes, const Value& host, const Value& cls,
                 const Value& key, const Value& nodes, const Value& referenceinfo, const Value& parentCls,
                 const Value& attachMode = {});
Value ReadRecord(const Value& attributes, const Value& host, const Value& cls, const Value& key,
                 const Value& nodes, const Value& referenceinfo, const Value& parentCls,
                 const Value& attachMode = {});
// The same for a record wherever it lies: a record reader reads it in place, any other reader
// receives it as a table (made for that reader when the record lies in a bundle buffer).
Value ReadRecordView(const BundleSystem& system, const RecordView& record, const Value& host,
                     const Value& cls, const Value& key, const Value& nodes, const Value& referenceinfo,
                     const Value& parentCls, const Value& attachMode = {});
Value ReadRecordView(const RecordView& record, const Value& host, const Value& cls, const Value& key,
                     const Value& nodes, const Value& referenceinfo, const Value& parentCls,
                     const Value& attachMode = {});

// A new object for a stored type name, or nothing. Outside the editor the pause hook runs once at
// the end of every call, whatever was made. A record without a type name raises
// "name is nil or class not found". A native object for a record without a host is made in the
// scene being loaded (CurrentScene).
Value _InstantiationCls(const Value& typeName, const Value& host, const Value& key,
                        const Value& attachMode = {});
// The same with the bundle system and type registry given (those of the current runtime above).
Value _InstantiationCls(const BundleSystem& system, core::RttiManager& types, const Value& typeName,
                        const Value& host, const Value& key, const Value& attachMode = {});
// The member values of cls read from the record; nested records are read now, by their readers.
TablePtr _CollectAttributes(const RecordView& attributes, const Value& dataType, const Value& cls,
                            const Value& host, const Value& nodes, const Value& referenceinfo);
// Applies collected values to cls (static id, member filler, script members, plain members); gives cls.
// The fillers and the load's mode are those of the bundle system given (the current runtime's when
// none is).
Value _Attributes(const BundleSystem& system, const Value& cls, const TablePtr& attributes,
                  const Value& nodes, const Value& referenceinfo);
Value _Attributes(const Value& cls, const TablePtr& attributes, const Value& nodes,
                  const Value& referenceinfo);
// The same for members a native reader collected into a list: the filler's list form takes them when
// the type's filler has one, else they go on as a table.
Value _Attributes(const BundleSystem& system, const Value& cls, const MemberList& attributes,
                  const Value& nodes, const Value& referenceinfo);
Value _Attributes(const Value& cls, const MemberList& attributes, const Value& nodes,
                  const Value& referenceinfo);

// The "Default" reader and the Node reader, for readers built on them: the record in the first
// argument, or (the Record forms) the record given apart.
Value ReadDefault(const Values& args);
Value ReadNode(const Values& args);
Value ReadDefaultRecord(const RecordView& attributes, const Values& args);
Value ReadNodeRecord(const RecordView& attributes, const Values& args);

// The value that an object or map holds under key (a registered member of an engine object).
Value MemberOf(const Value& owner, const Value& key);
// Stores value under key: a field of a script object or map, a registered member of an engine object.
void SetMember(const Value& owner, const Value& key, const Value& value);
// Copies a stored "__reference_uuid" into the collected values.
void CarryReferenceId(const RecordView& attributes, const TablePtr& out);
// Every stored key but "__typename", whether or not the owner registers it: nested records by their
// readers with (record, owner, the owner's current value, key, nodes, referenceinfo, owner), plain
// values as stored; "__reference_uuid" is carried.
void CollectEveryKey(const RecordView& attributes, const Value& owner, const TablePtr& out,
                     const Value& nodes, const Value& referenceinfo);

// Puts an object at the front of a node list.
void PushFront(const Value& nodes, const Value& object);

// Registers the readers above on the runtime's bundle system once per runtime (later calls do
// nothing).
void RegisterCoreReaders(runtime::Runtime& runtime);

}  // namespace glimmora::bundle_loading
