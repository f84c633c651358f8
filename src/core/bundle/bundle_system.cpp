/*
 * Turns a value and what hangs below it into info entries, and those into a binary bundle or a
 * memory table. _SerializeTraverseNode sends a value either to WriteReference, which stores an id,
 * or to WriteValue, which picks a form by the kind of value and comes back for members, so the two
 * recurse until leaves are reached. Objects being written are held in onPath_, which stops a
 * cycle. The public writes, save for SerialzeLibFunction, run the started hooks over the tree
 * first and the finished hooks last.
 */
#include "core/bundle/bundle_system.h"

#include "core/bundle/bundle_buffer_writer.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/info_entry.h"
#include "core/bundle/maths_entry.h"
#include "core/bundle/memory_form.h"
#include "core/bundle/memory_form_writer.h"
#include "core/bundle/prefab_instance_entry.h"
#include "core/bundle/reader_args.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/bundle/serialization_tool.h"
#include "core/bundle/written_objects.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/native_members.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {
namespace {

// A key that is neither text nor number, such as the root's absent key, is given to the path
// handler as "none".
Value KeyKind(const Value& key) {
  if (key.isString()) return Value("string");
  if (key.isNumeric()) return Value("number");
  return Value("none");
}

}  // namespace

BundleSystem::BundleSystem(runtime::Runtime& runtime) : classes_(runtime.Get<value::ClassTable>()) {}

const Reader* BundleSystem::GetDeserializationCallback(const Value& typeName) const {
  const std::string* name = typeName.asString();
  // A type name that is not text becomes nullopt and so goes straight to the "Default" reader.
  const ReaderHooks* hooks = FindReader(name ? std::optional<std::string_view>(*name) : std::nullopt);
  return hooks ? &hooks->onTable : nullptr;
}

const ReaderHooks* BundleSystem::FindReader(std::optional<std::string_view> typeName) const {
  if (typeName) {
    if (const ReaderHooks* hooks = Find(*typeName, &BundleHooks::reader)) return hooks;
  }
  return Find("Default", &BundleHooks::reader);
}

void BundleSystem::RegisterDeserialization(std::string_view typeName, RecordReader func) {
  if (!func) {
    Register(typeName, &BundleHooks::reader, ReaderHooks{});  // refused as an empty reader
    return;
  }
  // The lambda holds its own copy of func, so moving func into the record form below does not
  // empty the table form.
  Reader onTable = [func](const Values& args) {
    return func(RecordView::Of(ReaderArgs(args).attributes()), args);
  };
  Register(typeName, &BundleHooks::reader, ReaderHooks{std::move(onTable), std::move(func)});
}

void BundleSystem::Place(const TablePtr& container, const Value& key, TablePtr entry) const {
  if (!container || !entry) return;
  // An entry without a key is appended, which is how the root's entry comes to be the first item
  // of the list in _SerializeTraverse.
  if (key.isAbsent()) {
    container->push(Value(std::move(entry)));
  } else {
    container->rawset(key, Value(std::move(entry)));
  }
}

// A native owner answers from its class's member types and only for text keys; other owners are
// asked through their own isMemberTypeReference, and one that lacks it has no reference members.
// The root has no owner, so it is written in full.
bool BundleSystem::IsReferenceMember(const Value& owner, const Value& key) const {
  if (owner.isAbsent() || key.isAbsent()) return false;
  if (NativePtr native = owner.asHandle()) {
    const std::string* name = key.asString();
    return name && classes_.TypeOf(*native, *name) == MemberType::MT_REFRENCE;
  }
  if (Offers(owner, "isMemberTypeReference")) {
    const Values answer = CallMethod(owner, "isMemberTypeReference", {key});
    return !answer.empty() && answer.front().truthy();
  }
  return false;
}

void BundleSystem::WriteReference(const Value& value, const Value& key, const TablePtr& container) const {
  if (isNil(value)) return;
  if (value.isHandle() || IsScriptObject(value)) {
    TablePtr entry = MakeLeafEntry(keys_, keys_.reference, Value(StaticIdOf(value)));
    entry->rawset("fieldname", key);
    Place(container, key, entry);
    return;
  }
  if (value.isTable()) {
    TablePtr list = MakeInfoEntry("table");
    list->rawset("fieldname", key);
    TablePtr members = EntryMembers(list);
    for (const auto& [k, element] : *value.asTable()) {
      // A released target is left out like an absent one.
      if (isNil(element)) continue;
      // The element keeps its key from the source table, so a skipped element leaves a gap instead
      // of shifting the later ones.
      members->rawset(k, Value(MakeLeafEntry(keys_, keys_.reference, Value(StaticIdOf(element)))));
    }
    Place(container, key, list);
    return;
  }
  if (value.isNumeric()) Place(container, key, MakeLeafEntry(keys_, keys_.number, value));
  // A text or a boolean declared as a reference has no stored form; it is left out.
}

void BundleSystem::WriteNative(const NativePtr& original, const Value& key, const TablePtr& container,
                               const PathHandler& handler) {
  NativePtr object = original;
  // The name is read before the handler may swap the object: the type writer and the entry's type
  // follow the original, while the id and the members come from the replacement.
  const std::string typeName = object->GetTypeName();
  if (handler) {
    if (NativePtr replaced = handler(Value(typeName), Value(object)).asHandle()) object = replaced;
  }
  if (const TypeWriter* writer = FindTypeWriter(typeName)) {
    Place(container, key, (*writer)(Value(object), key).asTable());
    return;
  }
  TablePtr entry = MakeInfoEntry(keys_, typeName);
  if (!object->GetStaticID().empty()) entry->rawset("__reference_uuid", Value(object->GetStaticID()));
  TablePtr members = EntryMembers(entry);
  for (const NativeMember* member : classes_.All(*object)) {
    // A member without a getter is passed on as an absent value, which is dropped unless a field
    // writer is registered under its key.
    _SerializeTraverseNode(member->get ? member->get(*object) : Value(), Value(object), Value(member->name),
                           members, handler);
  }
  // The editor stores a prefab instance as its prefab and the difference from it.
  if (SerializeByPrefab && Flags().editor) {
    const Value path = classes_.Get(*object, "PrefabPath");
    if (const std::string* text = path.asString(); text && !text->empty())
      entry = GenerateSerializationInfo(*text, entry);
  }
  // Placed last because the prefab step may have put a different table in entry; placing it
  // earlier would store the full form.
  Place(container, key, entry);
}

void BundleSystem::WriteScriptObject(const TablePtr& object, const Value& key, const TablePtr& container,
                                     const PathHandler& handler) {
  const Value self(object);
  TablePtr entry = MakeInfoEntry(keys_, GetTypeNameText(self));
  const std::string id = StaticIdOf(self);
  if (!id.empty()) entry->rawset("__reference_uuid", Value(id));
  // The container and this function share the entry's table, so members added below still reach
  // it, and an object whose class lists no members is stored with just its type and id.
  Place(container, key, entry);
  TablePtr members = EntryMembers(entry);
  const ClassPtr& cls = object->classLink();
  TablePtr names = cls ? cls->get("__members").asTable() : nullptr;
  if (!names) return;
  const bool viaDescriptor = Offers(self, "GetScriptValue");
  for (std::int64_t i = 1; i <= names->length(); ++i) {
    const Value name = names->at(i);
    Value value;
    // A member listed without a descriptor (a hand-made class record) has no descriptor value to ask.
    if (viaDescriptor &&
        !GetTypeInfomation(self, name.isString() ? *name.asString() : std::string()).isAbsent()) {
      const Values got = CallMethod(self, "GetScriptValue", {name});
      if (!got.empty()) value = got.front();
    }
    // The object's own field is the fallback when the descriptor path was not taken or gave
    // nothing; a member absent in both is left out.
    if (value.isAbsent()) value = object->get(name);
    if (value.isAbsent()) continue;
    _SerializeTraverseNode(value, self, name, members, handler);
  }
}

void BundleSystem::WriteContainer(const TablePtr& table, const Value& key, const TablePtr& container,
                                  const PathHandler& handler) {
  TablePtr entry = MakeInfoEntry(keys_, "table");
  Place(container, key, entry);
  TablePtr members = EntryMembers(entry);
  const Value owner(table);
  for (const auto& [k, v] : *table) {
    NativeObject* native = v.handlePointer();
    Value name;
    if (native && !isNil(v) && trees_.childNode) {
      // The continue statements act on the loop over the table, while break leaves only the switch
      // and lets the value be written under its own key k. Named writes it under the name that
      // childNode filled in.
      switch (trees_.childNode(*native, name)) {
        case ChildNode::LeftOut:
          continue;
        case ChildNode::Named:
          _SerializeTraverseNode(v, owner, name, members, handler);
          continue;
        case ChildNode::No:
          break;
      }
    }
    _SerializeTraverseNode(v, owner, k, members, handler);
  }
}

void BundleSystem::WriteWithFieldWriter(const Value& value, const Value& key,
                                        const TablePtr& container) const {
  const std::string* name = key.asString();
  const FieldWriter* writer = name ? fieldWriters_.Find(*name) : nullptr;
  // This is the last resort of WriteValue, so a value of a kind without a stored form is dropped
  // silently when no writer is registered under its key.
  if (writer == nullptr) return;
  auto [typeName, stored] = (*writer)(value);
  const std::string* type = typeName.asString();
  if (type == nullptr) return;
  Place(container, key, MakeInfoEntry(*type, std::move(stored)));
}

void BundleSystem::_SerializeTraverseNode(const Value& value, const Value& owner, const Value& rawKey,
                                          const TablePtr& container, const PathHandler& handler) {
  // The key is replaced before anything looks at it, so the reference check, the field writer
  // lookup and the stored key all use the handler's answer.
  const Value key = handler ? handler(KeyKind(rawKey), rawKey) : rawKey;
  // Checked before WriteValue so that the target of a reference is not descended into; two objects
  // that refer to each other through such members are therefore no cycle.
  if (IsReferenceMember(owner, key)) {
    WriteReference(value, key, container);
    return;
  }
  WriteValue(value, key, container, handler);
}

// insert reports false when the address is already on the path. If A holds B and B holds A, the
// second A is refused and logged, and B is stored without it. An object held twice side by side is
// written twice, because the first step has ended by then.
BundleSystem::PathStep::PathStep(BundleSystem& system, const Value& value, const Value& key)
    : path_(system.onPath_), identity_(value.address()), entered_(path_.insert(identity_).second) {
  if (!entered_)
    ERROR("BundleSystem: " + ToText(value) + " under " + ToText(key) +
          " contains itself; the inner one is not written");
}

BundleSystem::PathStep::~PathStep() {
  // Only the step that added the address removes it; if a refused inner step erased it, the outer
  // object would lose its mark while still being written.
  if (entered_) path_.erase(identity_);
}

void BundleSystem::WriteValue(const Value& value, const Value& key, const TablePtr& container,
                              const PathHandler& handler) {
  if (value.isHandle() || value.isTable()) {
    if (isNil(value)) return;
    // The step must stay a named local: it keeps the object marked until its members are written,
    // and its destructor clears the mark on return.
    const PathStep step(*this, value, key);
    if (!step.entered()) return;
    if (value.isHandle()) {
      WriteNative(value.asHandle(), key, container, handler);
    } else if (IsScriptObject(value)) {
      WriteScriptObject(value.asTable(), key, container, handler);
    } else {
      WriteContainer(value.asTable(), key, container, handler);
    }
    return;
  }
  // Only integers are offered to a field writer ahead of the plain number form: with a writer
  // registered under the key, 3 goes to the writer and 3.5 is stored as a number.
  if (value.isInteger()) {
    const std::string* name = key.asString();
    if (name && fieldWriters_.Has(*name)) {
      WriteWithFieldWriter(value, key, container);
      return;
    }
  }
  if (value.isNumeric() || value.isBoolean() || value.isString()) {
    const Value& kind = value.isNumeric() ? keys_.number : value.isBoolean() ? keys_.boolean : keys_.string;
    // The handler sees leaf values too, with their kind as its first argument; the kind is chosen
    // beforehand, so a replacement is stored under the original value's kind.
    Place(container, key, MakeLeafEntry(keys_, kind, handler ? handler(kind, value) : value));
    return;
  }
  // A maths value is stored by its components, unless a field writer under its key stores it.
  if (IsMathsValue(value)) {
    const std::string* name = key.asString();
    if (!name || !fieldWriters_.Has(*name)) {
      Place(container, key, MakeMathsEntry(keys_, value));
      return;
    }
  }
  WriteWithFieldWriter(value, key, container);
}

TablePtr BundleSystem::_SerializeTraverse(const Value& root, const PathHandler& pathHandler) {
  TablePtr list = Table::Make();
  // With neither owner nor key, the root cannot count as a reference. The list stays empty when
  // the root is absent or has no stored form.
  if (!root.isAbsent()) _SerializeTraverseNode(root, Value(), Value(), list, pathHandler);
  return list;
}

// The answer serves only to choose where the hooks start; the writes themselves are given the root
// as passed in.
Value BundleSystem::TreeRoot(const Value& root) const {
  if (trees_.rootNodeOf) {
    Value node = trees_.rootNodeOf(root);
    if (!node.isAbsent()) return node;
  }
  return root;
}

void BundleSystem::SerializeStarted(const Value& node) {
  if (isNil(node)) return;
  if (trees_.onSerializeStarted) trees_.onSerializeStarted(node);
  if (trees_.children) {
    // A node's hook runs before its children are asked for, so parents are notified ahead of their
    // descendants.
    for (const Value& child : trees_.children(node)) SerializeStarted(child);
  }
}

void BundleSystem::SerializeFinished(const Value& node) {
  if (isNil(node)) return;
  // The order is the same as at the start, parent first, and not the reverse.
  if (trees_.onSerializeFinished) trees_.onSerializeFinished(node);
  if (trees_.children) {
    for (const Value& child : trees_.children(node)) SerializeFinished(child);
  }
}

namespace {

// Steps 4, 5 and 7 of a binary write: the entries of the root, the buffer.
Value WriteBinary(BundleSystem& system, const Value& root) {
  return SerializationTool::EncodeBundle(system._SerializeTraverse(root), BundleSystem::Version);
}

}  // namespace

Value BundleSystem::Serialize(const Value& root, std::optional<SerializeMode> mode) {
  // The mode is left set after the write. A call without one resets it to Scene instead of keeping
  // the previous mode.
  CurrentSerializeMode = mode.value_or(SerializeMode::Scene);
  const Value tree = TreeRoot(root);
  SerializeStarted(tree);
  Value buffer = WriteBinary(*this, root);
  SerializeFinished(tree);
  return buffer;
}

Value BundleSystem::SerialzeLibFunction(const Value& libFunction, std::optional<SerializeMode> /*mode*/) {
  // No start or finish hooks run here, the mode argument is ignored, and CurrentSerializeMode
  // keeps its last value.
  return WriteBinary(*this, libFunction);
}

TablePtr BundleSystem::SerializeToMemoryTable(const Value& root) {
  const Value tree = TreeRoot(root);
  SerializeStarted(tree);
  TablePtr form = MemoryFormWriter(*this).Write(root);
  SerializeFinished(tree);
  return form;
}

std::optional<std::string> BundleSystem::SerializeToMemoryBuffer(const Value& root) {
  const Value tree = TreeRoot(root);
  SerializeStarted(tree);
  // The builder is kept with its room from one write to the next; a write started inside another
  // (by a getter or a type writer) takes a fresh one.
  std::shared_ptr<flatbuffers::FlatBufferBuilder> builder = memoryBuilder_;
  if (!builder || memoryBuilderInUse_)
    builder = std::make_shared<flatbuffers::FlatBufferBuilder>(FSerializer::kInitialCapacity);
  // Only the first builder ever made is kept. A nested write finds memoryBuilder_ already set, so
  // its fresh builder is dropped when the call returns.
  if (!memoryBuilder_) memoryBuilder_ = builder;
  std::optional<std::string> bytes;
  {
    // The destructor clears the flag even if the write throws. A nested write has kept false, so
    // it leaves the outer write's flag alone.
    struct InUse {
      bool& flag;
      bool kept;
      ~InUse() {
        if (kept) flag = false;
      }
    } inUse{memoryBuilderInUse_, builder == memoryBuilder_};
    if (inUse.kept) memoryBuilderInUse_ = true;
    bytes = BundleBufferWriter(*this, *builder).Write(root);
  }
  if (!bytes) {
    // The fallback stays between the same started and finished hooks, so they run once whichever
    // way the bytes are made. If the encoder gives no text, the answer is none.
    const Value written = WriteBinary(*this, root);
    if (const std::string* text = written.asString()) bytes = *text;
  }
  SerializeFinished(tree);
  return bytes;
}

TablePtr BundleSystem::SerializeToMemoryTableThroughEntries(const Value& root) {
  const Value tree = TreeRoot(root);
  SerializeStarted(tree);
  // The complete entry list is built first and then converted, whereas SerializeToMemoryTable
  // hands the root itself to its writer.
  TablePtr form = WriteMemoryForm(_SerializeTraverse(root), Version);
  SerializeFinished(tree);
  return form;
}

}  // namespace glimmora::core::bundle
