#pragma once
// BundleSystem: the one writer and reader of scene bundles, with the hook registries through which
// the engine layer and the blueprint runtime plug their types in.
//
// Writing turns an object tree into info entries (_SerializeTraverseNode), then into a binary bundle
// (Serialize, SerialzeLibFunction) through SerializationTool. The memory table (SerializeToMemoryTable)
// and the binary bundle of a copy held in memory (SerializeToMemoryBuffer) are written by the same
// rules straight from the objects' members, without the entries, except where a type writer, a field
// writer, a prefab instance or a script object makes an entry of its own. The
// rules of the traversal, tried in order for each value:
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
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/bundle/bundle_hooks.h"
#include "core/bundle/hook_registry.h"
#include "core/bundle/info_entry.h"
#include "core/bundle/member_list.h"
#include "core/bundle/record_view.h"
#include "core/bundle/scene_tree_access.h"
#include "core/value_names.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table.h"
#include "value/table.h"

namespace flatbuffers {
class FlatBufferBuilder;
}

namespace glimmora::core::bundle {

enum class SerializeMode : int { Prefab = 1, Scene = 2 };
using DeserializeMode = SerializeMode;

class BundleSystem {
 public:
  explicit BundleSystem(runtime::Runtime& runtime);

  static constexpr std::int64_t Version = 2;
  SerializeMode CurrentSerializeMode = SerializeMode::Scene;
  DeserializeMode CurrentDeserializeMode = DeserializeMode::Prefab;
  Value CurrentScene;
  bool SkipRootNodeForScene = false;
  TablePtr PrefabChangeIDMap = Table::Make();
  bool SerializeByPrefab = true;
  bool isPreView = false;

  // Registration; a name taken already fails as an assertion (value::Error). Every hook but the
  // field writers (keyed by the member's name) is a field of the class's hooks record in the class
  // table (BundleHooks), found by the type id of its name.
  void RegisterSerialization(std::string_view typeName, TypeWriter func) {
    Register(typeName, &BundleHooks::typeWriter, std::move(func));
  }
  void OnSerialize(std::string_view fieldName, FieldWriter func) {
    fieldWriters_.Register(fieldName, std::move(func));
  }
  void RegisterDeserialization(std::string_view typeName, Reader func) {
    Register(typeName, &BundleHooks::reader, ReaderHooks{std::move(func), {}});
  }
  void RegisterDeserialization(std::string_view typeName, RecordReader func);
  void OnDeserialize(std::string_view typeName, MemberFiller func) {
    Register(typeName, &BundleHooks::filler, FillerHooks{std::move(func), {}});
  }
  void OnDeserialize(std::string_view typeName, MemberFiller func, MemberListFiller list) {
    Register(typeName, &BundleHooks::filler, FillerHooks{std::move(func), std::move(list)});
  }
  void OnDeserializeInit(std::string_view hostTypeName, ChildCreator func) {
    Register(hostTypeName, &BundleHooks::childCreator, std::move(func));
  }
  void OnSerializeStarted(std::string_view typeName, ComponentHook func) {
    Register(typeName, &BundleHooks::saveStarted, std::move(func));
  }
  void OnSerializeFinished(std::string_view typeName, ComponentHook func) {
    Register(typeName, &BundleHooks::saveFinished, std::move(func));
  }
  void OnDeserializeFinished(std::string_view typeName, ComponentHook func) {
    Register(typeName, &BundleHooks::loadFinished, std::move(func));
  }

  // The reader of the type name, else the "Default" reader; null when neither is registered.
  const Reader* GetDeserializationCallback(const Value& typeName) const;
  // The same with both forms of the reader (none: no type name).
  const ReaderHooks* FindReader(std::optional<std::string_view> typeName) const;
  const TypeWriter* FindTypeWriter(std::string_view typeName) const {
    return Find(typeName, &BundleHooks::typeWriter);
  }
  const FieldWriter* FindFieldWriter(std::string_view fieldName) const {
    return fieldWriters_.Find(fieldName);
  }
  const MemberFiller* FindMemberFiller(std::string_view typeName) const {
    const FillerHooks* hooks = Find(typeName, &BundleHooks::filler);
    return hooks ? &hooks->onTable : nullptr;
  }
  // The list form of the type's filler; null when it has none.
  const MemberListFiller* FindMemberListFiller(std::string_view typeName) const {
    const FillerHooks* hooks = Find(typeName, &BundleHooks::filler);
    return hooks && hooks->onList ? &hooks->onList : nullptr;
  }
  const ChildCreator* FindChildCreator(std::string_view hostTypeName) const {
    return Find(hostTypeName, &BundleHooks::childCreator);
  }
  const ComponentHook* FindSerializeStarted(std::string_view typeName) const {
    return Find(typeName, &BundleHooks::saveStarted);
  }
  const ComponentHook* FindSerializeFinished(std::string_view typeName) const {
    return Find(typeName, &BundleHooks::saveFinished);
  }
  const ComponentHook* FindDeserializeFinished(std::string_view typeName) const {
    return Find(typeName, &BundleHooks::loadFinished);
  }

  // The engine layer's view of its scene trees.
  SceneTreeAccess& Trees() { return trees_; }

  // The binary bundle of a scene or native node, as a byte string (absent when nothing was written).
  Value Serialize(const Value& root, std::optional<SerializeMode> mode = std::nullopt);
  // The memory table {version, attributes, typename} of the root, in a list, written straight from
  // the objects' members (memory_form_writer.h).
  TablePtr SerializeToMemoryTable(const Value& root);
  // The same tables made from the root's info entries, as a binary write makes them first.
  TablePtr SerializeToMemoryTableThroughEntries(const Value& root);
  // The binary bundle of a scene or native node held in memory, for a copy read back at once: the
  // bytes Serialize writes, written straight from the members where that gives the same bytes
  // (bundle_buffer_writer.h), else through the entries; sent the notifications of
  // SerializeToMemoryTable, and CurrentSerializeMode left as it is. None when nothing was written.
  std::optional<std::string> SerializeToMemoryBuffer(const Value& root);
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
  template <class Hook>
  void Register(std::string_view typeName, Hook BundleHooks::*slot, Hook hook) {
    core::bundle::RegisterHook(classes_, typeName, slot, std::move(hook));
  }
  template <class Hook>
  const Hook* Find(std::string_view typeName, Hook BundleHooks::*slot) const {
    const value::ClassHooks* record = classes_.FindHooks(typeName);
    const BundleHooks* hooks = record ? record->Find<BundleHooks>() : nullptr;
    return hooks && (hooks->*slot) ? &(hooks->*slot) : nullptr;
  }
  template <class Form>
  friend class StraightWriter;
  // A value on the path being written, for as long as the step lives. A value already on the path
  // (one that contains itself) is not entered: the step logs the cut and `entered` is false.
  class PathStep {
   public:
    PathStep(BundleSystem& system, const Value& value, const Value& key);
    ~PathStep();
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;
    bool entered() const { return entered_; }

   private:
    std::unordered_set<const void*>& path_;
    const void* identity_;
    bool entered_;
  };
  bool IsReferenceMember(const Value& owner, const Value& key) const;
  // The traversal's rules after the reference rule (2 on).
  void WriteValue(const Value& value, const Value& key, const TablePtr& container,
                  const PathHandler& handler);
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

  value::ClassTable& classes_;
  EntryKeys keys_;  // the info entries' keys, made once
  // Keyed by the member's name, whoever owns it: the one registry that is not a class's.
  HookRegistry<FieldWriter> fieldWriters_{"field serializer"};
  SceneTreeAccess trees_;
  // The builder of SerializeToMemoryBuffer, kept with its room from one write to the next (a copy
  // written again and again); a write started while it is in use takes a fresh one.
  std::shared_ptr<flatbuffers::FlatBufferBuilder> memoryBuilder_;
  bool memoryBuilderInUse_ = false;
  // Objects and containers on the path being written: a value that contains itself is cut there.
  std::unordered_set<const void*> onPath_;
};

}  // namespace glimmora::core::bundle
