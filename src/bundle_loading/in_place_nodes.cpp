#include "bundle_loading/in_place_nodes.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loaded_nodes.h"
#include "bundle_loading/member_collect.h"
#include "bundle_loading/need_pause.h"
#include "bundle_loading/stored_ids.h"
#include "core/bundle/reader_args.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "core/rtti_manager.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

using RecordReaderFunction = Value (*)(const RecordView&, const Values&);

constexpr std::string_view kNodeType = "Node";
constexpr std::string_view kChildNodes = "ChildNodes";
constexpr std::string_view kReferenceIdKey = "__reference_uuid";

// What one pass over a node record finds: the positions of these names, then of the class's members.
enum Slot : std::size_t { kTypeNameSlot, kVersionSlot, kIdSlot, kChildNodesSlot, kMemberSlots };
constexpr std::size_t kMostMembers = 44;  // a class with more is read member by member
constexpr std::size_t kSlots = kMemberSlots + kMostMembers;
using Positions = std::array<std::int64_t, kSlots>;
// About what the record of a node without children takes in a bundle.
constexpr std::size_t kPrefetchedBytes = 768;

// "Version" 2, as the Node reader asks it (a whole number or a number).
bool IsVersion2(const EntryView& entry, std::int64_t at) {
  if (at == 0) return false;
  switch (*entry.StoredKind(at)) {
    case FDatatype::DT_INT:
      return entry.Int(at) == 2;
    case FDatatype::DT_FLOAT:
      return entry.Float(at) == 2.0f;
    case FDatatype::DT_DOUBLE:
      return entry.Double(at) == 2.0;
    default:
      return false;
  }
}

bool IsReader(const ReaderHooks* hooks, RecordReaderFunction function) {
  if (hooks == nullptr || !hooks->onRecord) return false;
  const RecordReaderFunction* target = hooks->onRecord.target<RecordReaderFunction>();
  return target != nullptr && *target == function;
}

// How the component records of one type name are read in a subtree: "Default" reads them (and the
// type is not "table"), so the object is made by _InstantiationCls and filled here. The class's
// members are listed at the first object of the class, with "__reference_uuid" before them, and the
// layout of the last record searched is kept: the records of one type are written alike.
struct ComponentReading {
  std::string typeName;
  Value typeValue;
  bool byDefault = false;  // "Default" is the reader of the type name
  // The engine's factory makes the object when no script class takes the name (Newinstance's order).
  const value::NativeTypeRecord* madeType = nullptr;
  bool factory = false;
  // Known at the first object made: its class, and whether its members can be found in one pass
  // (few enough, all names different, none of them "__typename", "__reference_uuid" or empty).
  const value::NativeTypeRecord* type = nullptr;
  bool inPlace = false;
  std::vector<const NativeMember*> members;
  std::vector<std::string_view> names;
  std::optional<KeyNames> keys;
  KeyLayout layout;
  const MemberListFiller* filler = nullptr;
};
constexpr std::size_t kMostComponentMembers = 47;  // a class with more is read as any record

// What the node records of one subtree share: their host, list, load record and attach mode (a node
// passes its own to its children), the engine's type and factory for "Node" and its members.
class NodeSubtree {
 public:
  NodeSubtree(const Values& args, BundleSystem& system, RttiManager& types);

  // Whether the subtree's records can be read here at all.
  bool usable() const { return usable_; }
  // One pass over a record: false when it stores a key in a form the pass does not read. The keys of
  // the last record searched in full are kept: node records are written alike.
  bool Find(const EntryView& entry, Positions& at) const {
    std::fill_n(at.begin(), kMemberSlots + members_.size(), 0);  // the slots the pass fills
    return entry.FindLastOf(*keys_, layout_, at.data());
  }
  // The node of a record found by Find; none, with nothing done, when it is not a record read here.
  std::optional<Value> Read(const RecordView& record, const Positions& at, const Value& cls) const;

 private:
  // The node of a record, made with that static id (none: a fresh one) when the factory makes it.
  Value Create(bool editor, std::string_view staticId) const;
  // The static id a node is made with: its stored id text in Scene mode, as TakeStoredId will give
  // it; none in any other mode.
  std::string_view MadeId(std::optional<std::string_view> storedText) const {
    if (!storedText || system_.CurrentDeserializeMode != DeserializeMode::Scene) return {};
    return StaticIdOfStored(*storedText);
  }
  // The stored id of an object read here, handed over to the load's map of stored ids.
  void TakeId(const Value& object, Value uuid) const;
  void CollectMembers(const Value& node, const RecordView& record, const Positions& at, MemberList& out,
                      const NativeMember*& childNodes) const;
  // The children under a "ChildNodes" record, each read by its reader with this node as its parent.
  void CollectChildren(const Value& node, const RecordView& children, KeyedValues& out) const;
  Value ReadChild(const RecordView& child, std::string_view key, const Value& node) const;
  // The node's component map stored as a "table" of component records under their type numbers,
  // read as "Default" reads a "table" into the map the node holds: each record by its reader, with the
  // node as host and its component of that type (if any) to fill, then every result set into the map.
  // None, with nothing read, for a record of another shape: the reader of any record reads it then.
  std::optional<Value> ReadComponentMap(const Value& node, const RecordView& map, const Value& current) const;
  // One component record of the map, as its reader reads it.
  Value ReadComponent(const RecordView& record, const Value& node, const Value& cls, const Value& key,
                      const Value& map) const;
  // The object of a component record, as _InstantiationCls makes it, with the factory found once.
  Value MakeComponent(const ComponentReading& reading, const Value& node, const Value& key) const;
  // What "Default" does for a record of an engine object, with the object made (or given): its
  // members found in one pass with the class's list kept for its type, then the stored id and the
  // filler. Null, with nothing read, when the object is not one this way reads.
  std::optional<Value> FillComponent(ComponentReading& reading, const RecordView& record,
                                     const Value& made) const;
  // How the records of a type name are read, found once per subtree; null for a record that has no
  // type name as a text.
  ComponentReading* ReadingOf(const EntryView& entry) const;
  // A member's value into the list: appended when the class's names are all different.
  void Put(MemberList& out, const NativeMember& member, Value value) const {
    if (distinct_) {
      out.Append(member, std::move(value));
    } else {
      out.Set(member.key, std::move(value), &member);
    }
  }
  // A stored "table" with no members that "Default" reads.
  bool IsEmptyTable(const RecordView& record) const {
    const EntryView* entry = record.entry();
    return tableReader_ && entry != nullptr && entry->size() == 1 && entry->TypeName() == "table";
  }

  const Value& host_;
  const Value& nodes_;
  const Value& referenceinfo_;
  const Value& attachMode_;
  BundleSystem& system_;
  RttiManager& rtti_;
  const HostFlags& flags_;                  // the runtime's host flags (the editor's among them)
  mutable TablePtr nodemap_;                // the load record's map of stored ids, once a record stores one
  mutable StoredIds* storedIds_ = nullptr;  // nodemap_ when it is the load's own kind of map
  LoadedNodes* loaded_ = nullptr;
  const value::NativeTypeRecord* nodeType_ = nullptr;
  NativePtr hostObject_;
  const ChildCreator* creator_ = nullptr;
  bool factory_ = false;      // "Node" is made by the engine's factory straight away
  bool childReader_ = false;  // the reader of "Node" records is this one
  bool tableReader_ = false;  // "table" records are read by "Default"
  bool distinct_ = true;      // the class's member names are all different
  bool usable_ = false;
  const NativeMember* components_ = nullptr;  // the engine's component map of a node
  std::vector<const NativeMember*> members_;
  std::array<std::string_view, kSlots> names_{};
  std::optional<KeyNames> keys_;
  mutable KeyLayout layout_;
  mutable std::deque<MemberList> lists_;  // one per level of the tree being read (kept in place)
  mutable std::size_t depth_ = 0;
  mutable std::deque<ComponentReading> readings_;  // one per component type met (kept in place)
};

NodeSubtree::NodeSubtree(const Values& args, BundleSystem& system, RttiManager& types)
    : host_(ReaderArgs(args).host()),
      nodes_(ReaderArgs(args).nodes()),
      referenceinfo_(ReaderArgs(args).referenceinfo()),
      attachMode_(ReaderArgs(args).attachMode()),
      system_(system),
      rtti_(types),
      flags_(Flags()) {
  if (const Table* list = nodes_.tablePointer())
    loaded_ = dynamic_cast<LoadedNodes*>(const_cast<Table*>(list));
  const RttiManager& rtti = rtti_;
  const value::ClassTable& classes = rtti.native();
  nodeType_ = classes.GetRtti(kNodeType);
  if (nodeType_ == nullptr) return;
  for (const value::NativeTypeRecord* type = nodeType_; type; type = type->base()) {
    const value::NativeClass* cls = classes.Find(type);
    if (cls == nullptr) continue;
    for (const NativeMember& member : cls->members()) {
      if (members_.size() == kMostMembers || member.name == "__typename") return;
      for (const NativeMember* earlier : members_) distinct_ = distinct_ && earlier->name != member.name;
      if (type == &tamrixcore::Node::Type() && member.name == "Components" && components_ == nullptr)
        components_ = &member;
      names_[kMemberSlots + members_.size()] = member.name;
      members_.push_back(&member);
    }
  }
  names_[kTypeNameSlot] = "__typename";
  names_[kVersionSlot] = "Version";
  names_[kIdSlot] = "__reference_uuid";
  names_[kChildNodesSlot] = kChildNodes;
  keys_.emplace(names_.data(), kMemberSlots + members_.size());
  // The engine's factory makes the node when no script class takes the name (Newinstance's order)
  // and the host is an engine object (or absent: the scene being loaded).
  const Value& host = host_.isAbsent() ? system_.CurrentScene : host_;
  hostObject_ = host.asHandle();
  factory_ = nodeType_->factory() && !rtti.classes().rawget(kNodeType).asClass() &&
             (host.isAbsent() || (hostObject_ && !hostObject_->isReleased()));
  if (!host_.isAbsent() && hostObject_ && !hostObject_->isReleased())
    creator_ = system_.FindChildCreator(hostObject_->GetTypeName());
  childReader_ = IsReader(system_.FindReader(kNodeType), ReadNodeRecord);
  tableReader_ = IsReader(system_.FindReader("table"), ReadDefaultRecord);
  usable_ = true;
}

// What _InstantiationCls does for a "Node" record, with the factory resolved once.
Value NodeSubtree::Create(bool editor, std::string_view staticId) const {
  if (!factory_) return _InstantiationCls(system_, rtti_, Value(kNodeType), host_, {}, attachMode_);
  Value made(nodeType_->factory()(hostObject_, attachMode_.truthy(), staticId));
  if (made.isAbsent() && creator_ != nullptr) made = (*creator_)(host_, Value(kNodeType), {});
  if (made.isAbsent()) WARNING("[_InstantiationCls] cannot create Node under " + ToText(Value()));
  if (!editor) _NeedPause();
  return made;
}

std::optional<Value> NodeSubtree::Read(const RecordView& record, const Positions& at,
                                       const Value& cls) const {
  const EntryView& entry = *record.entry();
  // In the editor a node takes its key as its sub-node key: the reader of any record does that.
  const bool editor = flags_.editor;
  if (editor) return std::nullopt;
  // Another "__typename" member, another type name or another layout: the reader of any record.
  if (at[kTypeNameSlot] != 0 || entry.TypeName() != kNodeType) return std::nullopt;
  if (!IsVersion2(entry, at[kVersionSlot])) return std::nullopt;

  // The stored id as a text, as it lies in the buffer: the node is made with it.
  const std::int64_t idAt = at[kIdSlot];
  const std::optional<std::string_view> idText =
      idAt != 0 && entry.StoredKind(idAt) == FDatatype::DT_STRING ? entry.String(idAt) : std::nullopt;
  Value node = cls.isAbsent() ? Create(editor, MadeId(idText)) : cls;
  if (node.isAbsent()) return Value();
  if (loaded_ != nullptr) {
    loaded_->PushFront(node);
  } else {
    PushFront(nodes_, node);
  }
  // One list per level of the tree, kept for the next record of that level.
  if (depth_ == lists_.size()) lists_.emplace_back();
  MemberList& collected = lists_[depth_];
  struct Level {
    std::size_t& depth;
    MemberList& list;
    explicit Level(std::size_t& d, MemberList& l) : depth(++d), list(l) {}
    ~Level() {
      list.clear();
      --depth;
    }
  } level(depth_, collected);
  const NativeMember* childNodes = nullptr;
  CollectMembers(node, record, at, collected, childNodes);
  KeyedValues children;
  if (const std::int64_t stored = at[kChildNodesSlot]; stored != 0) {
    const RecordField field = record.FieldAt(stored);
    if (field.isRecord()) {
      const Value& childKey = childNodes ? childNodes->key : Value(kChildNodes);
      if (field.record().WalksInStoredOrder()) {
        CollectChildren(node, field.record(), children);
        if (childNodes != nullptr && distinct_) {
          collected.AppendKeyed(*childNodes, children);
        } else {
          collected.SetKeyed(childKey, children, childNodes);
        }
      } else {
        TablePtr table = Table::Make();
        field.record().ForEachMember([&](const Value& name, const RecordField& child) {
          if (!child.isRecord()) return;
          Value read = ReadRecordView(system_, child.record(), host_, {}, name, nodes_, referenceinfo_, node,
                                      attachMode_);
          if (!read.isAbsent()) table->rawset(name, std::move(read));
        });
        collected.Set(childKey, Value(table), childNodes);
      }
    }
  }
  // The stored id, taken here with the node map the subtree shares (as _Attributes takes it first).
  if (idAt != 0) {
    Value uuid = idText ? Value(*idText) : record.FieldAt(idAt).value();
    if (!uuid.isAbsent()) TakeId(node, std::move(uuid));
  }
  return _Attributes(system_, node, collected, nodes_, referenceinfo_);
}

void NodeSubtree::TakeId(const Value& object, Value uuid) const {
  if (!nodemap_) {
    nodemap_ = NodeMap(referenceinfo_);
    storedIds_ = dynamic_cast<StoredIds*>(nodemap_.get());
  }
  const bool sceneMode = system_.CurrentDeserializeMode == DeserializeMode::Scene;
  if (storedIds_ != nullptr) {
    TakeStoredId(object, std::move(uuid), *storedIds_, sceneMode);
  } else {
    TakeStoredId(object, uuid, nodemap_.get(), sceneMode);
  }
}

void NodeSubtree::CollectMembers(const Value& node, const RecordView& record, const Positions& at,
                                 MemberList& out, const NativeMember*& childNodes) const {
  const NativeObject* native = node.handlePointer();
  if (native == nullptr) return;
  if (native->RTTI() != nodeType_) {
    // An object of another class: its own members, found by their own pass.
    childNodes = CollectNativeMembers(node.asHandle(), record, out, nodes_, referenceinfo_, kChildNodes);
    return;
  }
  const EntryView& entry = *record.entry();
  out.reserve(members_.size() + 1);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    const NativeMember& member = *members_[i];
    if (member.name == kChildNodes) {
      if (childNodes == nullptr) childNodes = &member;
      continue;
    }
    const std::int64_t stored = at[kMemberSlots + i];
    if (stored == 0) continue;
    EntryView::Scalar scalar = entry.ScalarAt(stored);
    if (scalar.text) {
      if (distinct_) {
        out.AppendText(member, *scalar.text);
      } else {
        out.SetText(member.key, *scalar.text, &member);
      }
      continue;
    }
    if (!scalar.value.isAbsent()) {
      Put(out, member, std::move(scalar.value));
      continue;
    }
    const RecordField field = record.FieldAt(stored);
    if (!field.isRecord()) continue;
    // The node's component map stored empty gives back the map the node holds: nothing to read.
    if (&member == components_ && IsEmptyTable(field.record())) {
      if (distinct_) {
        out.AppendCurrent(member, *native);
      } else {
        out.SetCurrent(member, *native);
      }
      continue;
    }
    const Value current = member.get ? member.get(*native) : Value();
    std::optional<Value> map =
        &member == components_ ? ReadComponentMap(node, field.record(), current) : std::nullopt;
    Value read = map ? std::move(*map)
                     : ReadRecordView(system_, field.record(), node, current, member.key, nodes_,
                                      referenceinfo_, node);
    if (!read.isAbsent()) Put(out, member, std::move(read));
  }
}

std::optional<Value> NodeSubtree::ReadComponentMap(const Value& node, const RecordView& map,
                                                   const Value& current) const {
  const EntryView* entry = map.entry();
  if (!tableReader_ || entry == nullptr || !current.isTable() || current.isObject()) return std::nullopt;
  if (entry->TypeName() != "table") return std::nullopt;
  struct Stored {
    Value key;
    std::int64_t at;
  };
  std::vector<Stored> stored;
  stored.reserve(static_cast<std::size_t>(entry->size()));
  for (std::int64_t i = 2; i <= entry->size(); ++i) {
    if (entry->KeyForm(i) != EntryView::KeyKind::Number) return std::nullopt;
    if (!entry->Present(i)) continue;
    Value key = entry->Key(i);
    // Key 1 would begin a list part, which a table walks first; a key stored twice keeps its first
    // place with its last value: the walk of any record does both.
    if (key == Int(1)) return std::nullopt;
    for (const Stored& earlier : stored)
      if (earlier.key == key) return std::nullopt;
    stored.push_back({std::move(key), i});
  }
  const Table& components = *current.tablePointer();
  std::vector<std::pair<Value, Value>> read;
  read.reserve(stored.size());
  for (const Stored& member : stored) {
    const RecordField field = map.FieldAt(member.at);
    if (!field.isRecord()) {
      read.emplace_back(member.key, field.plain());
      continue;
    }
    Value component = ReadComponent(field.record(), node, components.get(member.key), member.key, current);
    if (!component.isAbsent()) read.emplace_back(member.key, std::move(component));
  }
  TablePtr target = current.asTable();
  for (auto& [key, value] : read) target->set(key, std::move(value));
  return current;
}

ComponentReading* NodeSubtree::ReadingOf(const EntryView& entry) const {
  const std::optional<std::string_view> typeName = entry.TypeName();
  if (!typeName) return nullptr;
  for (ComponentReading& reading : readings_)
    if (reading.typeName == *typeName) return &reading;
  ComponentReading& reading = readings_.emplace_back();
  reading.typeName = std::string(*typeName);
  reading.typeValue = Value(*typeName);
  reading.byDefault = *typeName != "table" && IsReader(system_.FindReader(*typeName), ReadDefaultRecord);
  reading.madeType = rtti_.native().GetRtti(*typeName);
  reading.factory = reading.madeType != nullptr && reading.madeType->factory() &&
                    !rtti_.classes().rawget(*typeName).asClass();
  return &reading;
}

Value NodeSubtree::ReadComponent(const RecordView& record, const Value& node, const Value& cls,
                                 const Value& key, const Value& map) const {
  ComponentReading* reading =
      record.table() == nullptr && record.entry() != nullptr ? ReadingOf(*record.entry()) : nullptr;
  if (reading == nullptr || !reading->byDefault)
    return ReadRecordView(system_, record, node, cls, key, nodes_, referenceinfo_, map);
  // "Default" from here: the object made as it makes it, then read here or by "Default" itself.
  const Value made = cls.isAbsent() ? MakeComponent(*reading, node, key) : cls;
  if (made.isAbsent()) return {};
  if (std::optional<Value> read = FillComponent(*reading, record, made)) return std::move(*read);
  return ReadDefaultRecord(record, {Value(), node, made, key, nodes_, referenceinfo_, map});
}

Value NodeSubtree::MakeComponent(const ComponentReading& reading, const Value& node, const Value& key) const {
  const NativeObject* host = node.handlePointer();
  if (!reading.factory || host == nullptr || host->isReleased())
    return _InstantiationCls(system_, rtti_, reading.typeValue, node, key);
  Value made(reading.madeType->factory()(node.asHandle(), false, {}));
  if (made.isAbsent()) {
    if (const ChildCreator* creator = system_.FindChildCreator(host->GetTypeName()))
      made = (*creator)(node, reading.typeValue, key);
  }
  if (made.isAbsent())
    WARNING("[_InstantiationCls] cannot create " + ToText(reading.typeValue) + " under " + ToText(key));
  if (!flags_.editor) _NeedPause();
  return made;
}

std::optional<Value> NodeSubtree::FillComponent(ComponentReading& reading, const RecordView& record,
                                                const Value& made) const {
  const NativePtr native = made.asHandle();
  if (!native || native->isReleased()) return std::nullopt;
  if (reading.type == nullptr) {
    reading.type = native->RTTI();
    reading.names.push_back(kReferenceIdKey);
    bool fits = true;
    rtti_.native().ForEachMember(*native, [&](const NativeMember& member) {
      fits = fits && reading.members.size() < kMostComponentMembers && !member.name.empty() &&
             member.name != "__typename" && member.name != kReferenceIdKey;
      for (std::string_view name : reading.names) fits = fits && name != member.name;
      if (!fits) return;
      reading.members.push_back(&member);
      reading.names.push_back(member.name);
    });
    if (fits) {
      reading.keys.emplace(reading.names.data(), reading.names.size());
      reading.filler = system_.FindMemberListFiller(reading.type->name());
      reading.inPlace = true;
    }
  }
  if (!reading.inPlace || native->RTTI() != reading.type) return std::nullopt;
  const EntryView& entry = *record.entry();
  std::array<std::int64_t, kMostComponentMembers + 1> at{};
  if (!entry.FindLastOf(*reading.keys, reading.layout, at.data())) return std::nullopt;
  // The members in the class's order, as the collection step reads them into a list.
  MemberList collected;
  collected.reserve(reading.members.size());
  for (std::size_t i = 0; i < reading.members.size(); ++i) {
    const NativeMember& member = *reading.members[i];
    const std::int64_t stored = at[i + 1];
    if (stored == 0) continue;
    if (entry.StoredKind(stored) == FDatatype::DT_STRING) {
      if (auto text = entry.String(stored)) collected.AppendText(member, *text);
      continue;
    }
    const RecordField field = record.FieldAt(stored);
    if (field.isAbsent()) continue;
    if (!field.isRecord()) {
      collected.Append(member, field.plain());
      continue;
    }
    const Value current = member.get ? member.get(*native) : Value();
    collected.Append(member, ReadRecordView(system_, field.record(), made, current, member.key, nodes_,
                                            referenceinfo_, made));
  }
  // The stored id first, then the filler (_Attributes' order).
  if (at[0] != 0) {
    if (Value uuid = record.FieldAt(at[0]).value(); !uuid.isAbsent()) TakeId(made, std::move(uuid));
  }
  if (reading.filler != nullptr && !native->isReleased()) {
    (*reading.filler)(made, collected, nodes_);
    return made;
  }
  return _Attributes(system_, made, collected, nodes_, referenceinfo_);
}

void NodeSubtree::CollectChildren(const Value& node, const RecordView& children, KeyedValues& out) const {
  const EntryView& entry = *children.entry();
  if (entry.size() > 1) out.reserve(static_cast<std::size_t>(entry.size() - 1));
  for (std::int64_t i = 2; i <= entry.size(); ++i) {
    // A child's record lies in a stretch of its own, met for the first time here: the next one is
    // fetched while this one is read.
    if (i < entry.size()) entry.PrefetchEntry(i + 1, kPrefetchedBytes);
    // In stored order every key is a text; a member without one, or without a value, is passed by.
    const MemberShape member = entry.ShapeOf(i, false);
    if (!member.kind || !member.keyText) continue;
    const std::string_view key = *member.keyText;
    Value child;
    if (*member.kind == FDatatype::DT_CLASS) {
      if (!member.child) continue;
      child = ReadChild(children.RecordAt(i, *member.child), key, node);
    } else if (*member.kind == FDatatype::DT_REFERENCE) {
      if (!member.text) continue;
      child = ReadRecordView(system_, children.FieldAt(i).record(), host_, {}, Value(key), nodes_,
                             referenceinfo_, node, attachMode_);
    } else {
      continue;  // a plain value is no child
    }
    if (!child.isAbsent()) out.emplace_back(key, std::move(child));
  }
}

Value NodeSubtree::ReadChild(const RecordView& child, std::string_view key, const Value& node) const {
  if (childReader_) {
    Positions at;
    if (Find(*child.entry(), at)) {
      if (std::optional<Value> read = Read(child, at, {})) return std::move(*read);
    }
  }
  return ReadRecordView(system_, child, host_, {}, Value(key), nodes_, referenceinfo_, node, attachMode_);
}

}  // namespace

std::optional<Value> ReadNodeInPlace(const RecordView& record, const Values& args) {
  if (record.entry() == nullptr) return std::nullopt;
  runtime::Runtime& runtime = runtime::Current();
  const NodeSubtree subtree(args, runtime.Get<BundleSystem>(), runtime.Get<RttiManager>());
  if (!subtree.usable()) return std::nullopt;
  Positions at;
  if (!subtree.Find(*record.entry(), at)) return std::nullopt;
  return subtree.Read(record, at, ReaderArgs(args).cls());
}

}  // namespace glimmora::bundle_loading
