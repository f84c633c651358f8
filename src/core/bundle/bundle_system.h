#pragma once
// BundleSystem: the one writer and reader of scene bundles, with the hook registries through which
// the engine layer and the blueprint runtime plug their types in.
//
// Writing turns an object tree into info entries (_SerializeTraverseNode), then into a binary bundle
// (Serialize, SerialzeLibFunction) or the memory table (SerializeToMemoryTable) through
// SerializationTool. The rules of the traversal, tried in order for each value:
//   1. with a path handler, the key becomes handler(kind, key) ("string", "number" or "none");
//   2. a member that its owner declares a reference: the static id of the target ("reference"), a
//      "table" of references for a list, a number as itself; absent or released targets are skipped;
//   3. a native object: its type writer's entry when one is registered, else its type name, static
//      id and native members; in the editor (with SerializeByPrefab) an object whose native member
//      "PrefabPath" is set is stored as a prefab instance instead (prefab_instance_entry.h);
//   4. a script object: its type name, static id and registered members in order (through
//      GetScriptValue when the object offers it, else the field; absent members are skipped);
//   5. a plain container: "table" with every pair, native nodes stored under their Name and those on
//      editor layers skipped;
//   6. numbers, booleans and texts as themselves; an integer under a key with a field writer goes to
//      that writer (64-bit masks are held as integers here, where the engine keeps them apart);
//   7. a maths value (vector1..vector4, Quaternion, Color, Matrix33, Matrix44) as an entry of its
//      kind name with one number per component (maths_entry.h), unless a field writer is registered
//      under its key;
//   8. anything else through the field writer registered under its key, or not at all.
// An object or container met again below itself (a cycle not declared as a reference) is logged and
// not written a second time, so a write always ends.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/bundle/hook_registry.h"
#include "core/bundle/member_list.h"
#include "core/bundle/record_view.h"
#include "core/bundle/scene_tree_access.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

enum class SerializeMode : int { Prefab = 1, Scene = 2 };
using DeserializeMode = SerializeMode;

// The type writer: (object, key) -> the info entry of the object.
using TypeWriter = std::function<Value(const Value& object, const Value& key)>;
// The field writer: value -> (stored type name, value to store).
using FieldWriter = std::function<std::pair<Value, Value>(const Value& value)>;
// The reader: (attributes, host, cls, key, nodes, referenceinfo, scene or owner, attachMode) -> object.
using Reader = std::function<Value(const Values& args)>;
// The reader of a record read where it is stored: (record, the reader's eight arguments) -> object.
// The first argument holds the record's table only when the record is one (the memory form).
using RecordReader = std::function<Value(const RecordView& record, const Values& args)>;
// A registered reader: every reader answers the table form; a record reader also reads in place.
struct ReaderHooks {
  Reader onTable;
  RecordReader onRecord;
  explicit operator bool() const { return static_cast<bool>(onTable); }
};
// The member filler: (object, attributes, nodes).
using MemberFiller = std::function<void(const Value& object, const Value& attributes, const Value& nodes)>;
// Its list form: (object, the members a native reader collected, nodes), for the common objects that
// a load makes by the thousand; it stores what the table form would.
using MemberListFiller =
    std::function<void(const Value& object, const MemberList& members, const Value& nodes)>;
// A registered filler: every filler takes a table; some also take a member list.
struct FillerHooks {
  MemberFiller onTable;
  MemberListFiller onList;
  explicit operator bool() const { return static_cast<bool>(onTable); }
};
// The child creator: (host, typeName, key) -> a new child object.
using ChildCreator = std::function<Value(const Value& host, const Value& typeName, const Value& key)>;
// Start and finish hooks of components: (component, none).
using ComponentHook = std::function<void(const Value& component, const Value& none)>;
// The path handler: (kind or type name, key or value) -> the replacement.
using PathHandler = std::function<Value(const Value& kind, const Value& value)>;

class BundleSystem {
 public:
  static constexpr std::int64_t Version = 2;
  SerializeMode CurrentSerializeMode = SerializeMode::Scene;
  DeserializeMode CurrentDeserializeMode = DeserializeMode::Prefab;
  Value CurrentScene;
  bool SkipRootNodeForScene = false;
  TablePtr PrefabChangeIDMap = Table::Make();
  bool SerializeByPrefab = true;
  bool isPreView = false;

  // Registration; a name taken already fails as an assertion (value::Error).
  void RegisterSerialization(std::string_view typeName, TypeWriter func) {
    typeWriters_.Register(typeName, std::move(func));
  }
  void OnSerialize(std::string_view fieldName, FieldWriter func) {
    fieldWriters_.Register(fieldName, std::move(func));
  }
  void RegisterDeserialization(std::string_view typeName, Reader func) {
    readers_.Register(typeName, ReaderHooks{std::move(func), {}});
  }
  void RegisterDeserialization(std::string_view typeName, RecordReader func);
  void OnDeserialize(std::string_view typeName, MemberFiller func) {
    memberFillers_.Register(typeName, FillerHooks{std::move(func), {}});
  }
  void OnDeserialize(std::string_view typeName, MemberFiller func, MemberListFiller list) {
    memberFillers_.Register(typeName, FillerHooks{std::move(func), std::move(list)});
  }
  void OnDeserializeInit(std::string_view hostTypeName, ChildCreator func) {
    childCreators_.Register(hostTypeName, std::move(func));
  }
  void OnSerializeStarted(std::string_view typeName, ComponentHook func) {
    startHooks_.Register(typeName, std::move(func));
  }
  void OnSerializeFinished(std::string_view typeName, ComponentHook func) {
    finishHooks_.Register(typeName, std::move(func));
  }
  void OnDeserializeFinished(std::string_view typeName, ComponentHook func) {
    loadFinishHooks_.Register(typeName, std::move(func));
  }

  // The reader of the type name, else the "Default" reader; null when neither is registered.
  const Reader* GetDeserializationCallback(const Value& typeName) const;
  // The same with both forms of the reader (none: no type name).
  const ReaderHooks* FindReader(std::optional<std::string_view> typeName) const;
  const TypeWriter* FindTypeWriter(std::string_view typeName) const { return typeWriters_.Find(typeName); }
  const FieldWriter* FindFieldWriter(std::string_view fieldName) const {
    return fieldWriters_.Find(fieldName);
  }
  const MemberFiller* FindMemberFiller(std::string_view typeName) const {
    const FillerHooks* hooks = memberFillers_.Find(typeName);
    return hooks ? &hooks->onTable : nullptr;
  }
  // The list form of the type's filler; null when it has none.
  const MemberListFiller* FindMemberListFiller(std::string_view typeName) const {
    const FillerHooks* hooks = memberFillers_.Find(typeName);
    return hooks && hooks->onList ? &hooks->onList : nullptr;
  }
  const ChildCreator* FindChildCreator(std::string_view hostTypeName) const {
    return childCreators_.Find(hostTypeName);
  }
  const ComponentHook* FindSerializeStarted(std::string_view typeName) const {
    return startHooks_.Find(typeName);
  }
  const ComponentHook* FindSerializeFinished(std::string_view typeName) const {
    return finishHooks_.Find(typeName);
  }
  const ComponentHook* FindDeserializeFinished(std::string_view typeName) const {
    return loadFinishHooks_.Find(typeName);
  }

  // The engine layer's view of its scene trees.
  SceneTreeAccess& Trees() { return trees_; }

  // The binary bundle of a scene or native node, as a byte string (absent when nothing was written).
  Value Serialize(const Value& root, std::optional<SerializeMode> mode = std::nullopt);
  // The memory table {version, attributes, typename} of the root, in a list.
  TablePtr SerializeToMemoryTable(const Value& root);
  // The binary bundle of a blueprint function library; no notifications, the mode is ignored.
  Value SerialzeLibFunction(const Value& libFunction, std::optional<SerializeMode> mode = std::nullopt);
  // Write notifications over the node tree, in pre-order.
  void SerializeStarted(const Value& node);
  void SerializeFinished(const Value& node);

  // A list whose first element is the root's info entry (empty for an absent root).
  TablePtr _SerializeTraverse(const Value& root, const PathHandler& pathHandler = {});
  // Builds the info entry of one value and places it in container: under key, or appended.
  void _SerializeTraverseNode(const Value& value, const Value& owner, const Value& key,
                              const TablePtr& container, const PathHandler& pathHandler = {});

 private:
  bool IsReferenceMember(const Value& owner, const Value& key) const;
  void Place(const TablePtr& container, const Value& key, TablePtr entry) const;
  void WriteReference(const Value& value, const Value& key, const TablePtr& container) const;
  void WriteNative(const NativePtr& object, const Value& key, const TablePtr& container,
                   const PathHandler& handler);
  void WriteScriptObject(const TablePtr& object, const Value& key, const TablePtr& container,
                         const PathHandler& handler);
  void WriteContainer(const TablePtr& table, const Value& key, const TablePtr& container,
                      const PathHandler& handler);
  void WriteWithFieldWriter(const Value& value, const Value& key, const TablePtr& container) const;
  Value TreeRoot(const Value& root) const;

  HookRegistry<TypeWriter> typeWriters_{"serialization delegate"};
  HookRegistry<FieldWriter> fieldWriters_{"field serializer"};
  HookRegistry<ReaderHooks> readers_{"deserialization delegate"};
  HookRegistry<FillerHooks> memberFillers_{"member deserializer"};
  HookRegistry<ChildCreator> childCreators_{"deserialize-init delegate"};
  HookRegistry<ComponentHook> startHooks_{"serialize-started delegate"};
  HookRegistry<ComponentHook> finishHooks_{"serialize-finished delegate"};
  HookRegistry<ComponentHook> loadFinishHooks_{"deserialize-finished delegate"};
  SceneTreeAccess trees_;
  // Objects and containers on the path being written: a value that contains itself is cut there.
  std::unordered_set<const void*> onPath_;
};

}  // namespace glimmora::core::bundle
