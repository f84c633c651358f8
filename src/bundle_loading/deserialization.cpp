/*
 * Turns stored bundle records into live scenes, nodes, script objects and maps. ReadRecord and
 * ReadRecordView pick the reader registered for a record's type name. That reader fills the object
 * it is given or makes one with _InstantiationCls, gathers the stored members (nested records go
 * back through ReadRecordView) and hands them to _Attributes, which takes the stored id and then
 * writes the members. The nodes list and referenceinfo are passed down through the recursion, so
 * nested readers add to the same state. References are queued on referenceinfo instead of being
 * set at once, and RegisterCoreReaders must have run before the core types can be read.
 */
#include "bundle_loading/deserialization.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/in_place_nodes.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loaded_nodes.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/member_collect.h"
#include "bundle_loading/need_pause.h"
#include "bundle_loading/scene_records.h"
#include "bundle_loading/stored_ids.h"
#include "core/bundle/maths_entry.h"
#include "core/bundle/reader_args.h"
#include "core/global_flags.h"
#include "core/helpers/table_ops.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/script_class.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"
#include "value/native_members.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

bool EditorMode() {
  return Flags().editor;
}

// A text key that reads as a whole number, or as a number, is that number; other keys stay.
Value NumberKey(const Value& key) {
  // "12" becomes the integer 12 and "1.5" the number 1.5, while "abc" and the empty text come back
  // as they are.
  const std::string* text = key.asString();
  if (text == nullptr || text->empty()) return key;
  const char* begin = text->data();
  const char* end = begin + text->size();
  std::int64_t whole = 0;
  // The parse has to use up the whole text: "1e3" stops after the 1 and falls through to strtod,
  // which gives 1000. A whole number too large for 64 bits also falls through and becomes a
  // floating-point number.
  if (auto [ptr, ec] = std::from_chars(begin, end, whole); ec == std::errc() && ptr == end) return Int(whole);
  char* stop = nullptr;
  const double number = std::strtod(begin, &stop);
  // strtod also accepts words such as "inf" and "nan" and skips leading blanks. The test of the
  // first character keeps such keys as text, so a member named "nan" stays reachable by its name.
  if (stop == end && (std::isdigit(static_cast<unsigned char>(text->front())) || text->front() == '-' ||
                      text->front() == '.')) {
    return Num(number);
  }
  return key;
}

}  // namespace

// Tables are asked directly, engine objects through the class table. A released engine object, or
// a key that is not text on an engine object, gives an absent value, which readers take as "no
// existing object to fill".
Value MemberOf(const Value& owner, const Value& key) {
  if (const Table* table = owner.tablePointer()) return table->get(key);
  if (NativePtr native = owner.asHandle()) {
    if (const std::string* name = key.asString(); name && !native->isReleased())
      return runtime::Current().Get<value::ClassTable>().Get(*native, *name);
  }
  return {};
}

// Stores value under key: a field of a script object or map, a registered member of an engine object.
// A stored value that a member's setter refuses is logged by the setter and leaves that member as it
// was; the other members are still applied.
void SetMember(const Value& owner, const Value& key, const Value& value) {
  // The table branch comes first and takes keys of any kind. For an engine object, a key that is
  // not text or a released handle makes the call do nothing, without a log line.
  if (TablePtr table = owner.asTable()) {
    table->set(key, value);
    return;
  }
  if (NativePtr native = owner.asHandle()) {
    if (const std::string* name = key.asString(); name && !native->isReleased())
      runtime::Current().Get<value::ClassTable>().Set(*native, *name, value);
  }
}

void CarryReferenceId(const RecordView& attributes, const TablePtr& out) {
  CarryId(attributes, out);
}

namespace {

// A plain map and a released engine object both give the empty text, which callers here take as
// having no type-specific filler or child creator.
std::string TypeNameOf(const Value& object) {
  if (NativePtr native = object.asHandle())
    return native->isReleased() ? std::string() : native->GetTypeName();
  if (object.isObject()) return GetTypeNameText(object);
  return {};
}

// A missing version, or one that does not read as a number, counts as not Version 2, so such
// records take the default path.
bool IsVersion2(const RecordView& attributes) {
  const auto version = attributes.Get("Version").plain().asNumber();
  return version && *version == 2.0;
}

// The node's members, then its children in stored order under "ChildNodes", then its id.
void CollectNode(const Value& node, const RecordView& attributes, MemberList& out, const Value& host,
                 const Value& nodes, const Value& referenceinfo, const Value& attachMode) {
  // Stays null for a node that is not an engine object, or when no registered member comes back.
  // The children are then stored under the plain text key "ChildNodes".
  const NativeMember* childNodes = nullptr;
  if (NativePtr native = node.asHandle()) {
    childNodes = CollectNativeMembers(native, attributes, out, nodes, referenceinfo, "ChildNodes");
  }
  if (const RecordField stored = attributes.Get("ChildNodes"); stored.isRecord()) {
    TablePtr children = Table::Make();
    // Entries that are not records are skipped, since only a record can describe a child.
    stored.record().ForEachMember([&](const Value& childKey, const RecordField& entry) {
      if (!entry.isRecord()) return;
      // No existing object is passed, so a child's reader has to make the child itself. The node
      // goes along as parentCls, while the host stays the one this node was given.
      Value child =
          ReadRecordView(entry.record(), host, {}, childKey, nodes, referenceinfo, node, attachMode);
      // A child that could not be read leaves no entry, and its siblings keep their stored keys.
      if (!child.isAbsent()) children->rawset(childKey, std::move(child));
    });
    out.Set(childNodes ? childNodes->key : Value("ChildNodes"), Value(children), childNodes);
  }
  CarryId(attributes, out);
}

// Node reader, Version 2 (textNode: the TextNode / SDFTextNode variant, created with the key and
// without attach mode, passing none to its children).
Value ReadNodeVersion2(const RecordView& attributes, const Values& args, bool textNode) {
  const ReaderArgs given(args);
  const Value& host = given.host();
  const Value& key = given.key();
  const Value& nodes = given.nodes();
  const Value& referenceinfo = given.referenceinfo();
  // Dropping the attach mode here covers both the creation of a text node and the reading of its
  // children, as CollectNode receives this same value.
  const Value attachMode = textNode ? Value() : given.attachMode();
  const Value typeName = attributes.TypeName();

  // A given object is filled in place, and one is made only when none was given. If that fails
  // too, the record is given up before anything is added to the nodes list.
  Value node = given.cls();
  if (node.isAbsent())
    node =
        textNode ? _InstantiationCls(typeName, host, key) : _InstantiationCls(typeName, host, {}, attachMode);
  if (node.isAbsent()) return {};
  if (EditorMode()) {
    // Only the editor needs a sub-node key. A child read by CollectNode arrives with its stored
    // key, and a node read without one falls back to its stored Name.
    Value subKey = key;
    if (subKey.isAbsent()) {
      const std::string name = ToText(attributes.Get("Name").value());
      WARNING("key is nil, use Name as key " + name);
      subKey = Value(name);
    }
    // The stand-in engine's nodes keep no sub-node key; script node classes may.
    if (const Table* table = node.tablePointer(); table && table->get("SetSubNodeKey").isFunction())
      CallMethod(node, "SetSubNodeKey", {Value(ToText(subKey))});
  }
  // The node is listed before its children are read, so each child lands in front of its parent.
  // With A holding B and then C, all read here, the list ends as C, B, A.
  PushFront(nodes, node);

  MemberList collected;
  CollectNode(node, attributes, collected, host, nodes, referenceinfo, attachMode);
  return _Attributes(node, std::move(collected), nodes, referenceinfo);
}

// Text nodes of other versions are read like any default record, with the arguments passed on
// unchanged.
Value ReadTextNode(const RecordView& attributes, const Values& args) {
  if (!attributes) return {};
  if (!IsVersion2(attributes)) return ReadDefaultRecord(attributes, args);
  return ReadNodeVersion2(attributes, args, true);
}

// Scene reader: the existing scene arrives in the place of parentCls; a given cls is not used. A
// scene is made, and its record kept, in the scene records of the runtime that registered the reader.
Value ReadScene(runtime::Runtime& runtime, const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  const Value& nodes = given.nodes();
  const Value& referenceinfo = given.referenceinfo();
  auto scene = given.parentCls().asHandleOf<tamrixcore::Scene>();
  // A released scene is treated as no scene, so a new one is made instead of filling a dead
  // object.
  if (scene && scene->isReleased()) scene = nullptr;
  const bool created = scene == nullptr;
  SceneRecords& records = runtime.Get<BundleLoader>().Records();
  if (created) scene = records.CreateScene("Scene", {});
  if (!scene) {
    ERROR("BundleSystem: no scene could be made for the stored scene");
    return {};
  }
  // The root is switched off before any stored member is read. In the editor this happens to every
  // scene read here, elsewhere only to a scene just made, so loading into an existing scene leaves
  // its root's active state alone at this step.
  if (EditorMode()) {
    scene->GetRootNode()->SetActive(false);
    WARNING("Scene Deserialization inactive RootNode first ");
  } else if (created) {
    scene->GetRootNode()->SetActive(false);
  }
  // From here the members are gathered first and applied afterwards in one call, with the bundle
  // system of the registering runtime and not that of the current one.
  const Value self(scene);
  TablePtr collected = Table::Make();
  CollectNativeMembers(scene, attributes, collected, nodes, referenceinfo, "RootNode");
  CarryReferenceId(attributes, collected);
  _Attributes(runtime.Get<BundleSystem>(), self, collected, nodes, referenceinfo);
  // The record is kept under the id the scene ends with (in Scene mode it has just taken the stored
  // one), so that the body of this load and later loads into the scene find it.
  if (TablePtr record = referenceinfo.asTable()) records.SetReference(scene->GetStaticID(), record);
  return self;
}

// "reference": defers the reference until the whole tree is read.
Value ReadReference(const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  const Value& referenceinfo = given.referenceinfo();
  // Without a table in referenceinfo there is nowhere to queue the reference, so it is dropped.
  if (!attributes || !referenceinfo.isTable()) return {};
  const Value fieldName = attributes.Get("fieldName").value();
  const Value fieldCount = attributes.Get("fieldCount").value();
  const Value parentName = attributes.Get("parentName").value();
  const Value host = given.host();
  const Value parent = given.parentCls();
  // The function captures its values, not this call's arguments, because it runs after this reader
  // has returned. It is handed the target once that is known.
  auto action =
      BindFunction("reference", [host, parent, fieldName, fieldCount, parentName](const Value& target) {
        if (isNil(host)) return;
        // When the parent is a table, the reference is an entry of that table and fieldName is its
        // key. Otherwise it is a member of the host itself.
        if (TablePtr owner = parent.asTable()) {
          owner->set(fieldName, target);
          // A list of references goes to its owner again once every entry is filled.
          const auto count = fieldCount.asInteger();
          // With fieldCount 3 and entries filled in the order 1, 2, 3, the length is 1, then 2,
          // and nothing more happens; at 3 the whole list is set on the host under parentName.
          // Without an integer count the list is only filled in place.
          if (count && getlength(parent) == *count) SetMember(host, parentName, parent);
          return;
        }
        // An engine object's member may hold an operation too (a reader's hook, as head tracking sets).
        if (const Value operation = MemberOf(host, fieldName); operation.isFunction()) {
          // The function is called with the target and stays in place; setting the member would
          // overwrite it.
          Call(operation, {target});
          return;
        }
        SetMember(host, fieldName, target);
      });
  // Queued under the stored id of the target. The absent value returned next makes the collectors
  // here leave the member out, so it keeps its present value until the queued function runs.
  AddPendingReference(referenceinfo, attributes.Get("refid").value(), Value(action));
  return {};
}

// A maths value: its components, or nothing (logged) for a malformed record; the owner's member is
// then left as it was.
Value ReadMaths(const RecordView& record, const Values&) {
  if (!record) return {};
  return ReadMathsRecord(record);
}

}  // namespace

namespace {

// A stored "table" with no members, read by "Default" into the plain map its owner holds: "Default"
// gives that map back as it is (nothing is created, nothing is set), so it is given back at once.
bool IsEmptyTableRead(const RecordView& record, const ReaderHooks* reader, const Value& cls) {
  // The one field counted is the type name, so a size of 1 means there are no members. The caller
  // has already checked that reader is not null. A script object is turned away here and takes the
  // full path, even though it is a table too.
  const EntryView* entry = record.entry();
  if (entry == nullptr || entry->size() != 1 || !cls.isTable() || cls.isObject()) return false;
  using RecordReaderFunction = Value (*)(const RecordView&, const Values&);
  // target gives a pointer only when the hook holds a bare function of exactly this type. If
  // "Default" has been registered again with a lambda, this is null, the shortcut is off and the
  // new reader runs.
  const RecordReaderFunction* function = reader->onRecord.target<RecordReaderFunction>();
  return function != nullptr && *function == ReadDefaultRecord && entry->TypeName() == "table";
}

}  // namespace

Value ReadRecord(const Value& attributes, const Value& host, const Value& cls, const Value& key,
                 const Value& nodes, const Value& referenceinfo, const Value& parentCls,
                 const Value& attachMode) {
  return ReadRecord(runtime::Current().Get<BundleSystem>(), attributes, host, cls, key, nodes, referenceinfo,
                    parentCls, attachMode);
}

Value ReadRecord(const BundleSystem& system, const Value& attributes, const Value& host, const Value& cls,
                 const Value& key, const Value& nodes, const Value& referenceinfo, const Value& parentCls,
                 const Value& attachMode) {
  // A value that is not a table has no type name, so the lookup is made with an absent one.
  // Finding no reader is logged and gives an absent value, not an exception.
  const Table* record = attributes.tablePointer();
  const Value typeName = record ? record->rawget("__typename") : Value();
  const Reader* reader = system.GetDeserializationCallback(typeName);
  if (reader == nullptr) {
    ERROR("BundleSystem: no reader for " + ToText(typeName));
    return {};
  }
  // Readers receive their arguments by position, and ReaderArgs takes them apart again. The order
  // here must match the one used in ReadRecordView.
  return (*reader)({attributes, host, cls, key, nodes, referenceinfo, parentCls, attachMode});
}

Value ReadRecordView(const RecordView& record, const Value& host, const Value& cls, const Value& key,
                     const Value& nodes, const Value& referenceinfo, const Value& parentCls,
                     const Value& attachMode) {
  return ReadRecordView(runtime::Current().Get<BundleSystem>(), record, host, cls, key, nodes, referenceinfo,
                        parentCls, attachMode);
}

Value ReadRecordView(const BundleSystem& system, const RecordView& record, const Value& host,
                     const Value& cls, const Value& key, const Value& nodes, const Value& referenceinfo,
                     const Value& parentCls, const Value& attachMode) {
  // A record backed by a table goes through ReadRecord with that table. The rest of the method
  // handles records that have none.
  if (record.table() != nullptr) {
    return ReadRecord(system, record.ToValue(), host, cls, key, nodes, referenceinfo, parentCls, attachMode);
  }
  const ReaderHooks* reader = system.FindReader(record.TypeNameText());
  if (reader == nullptr) {
    ERROR("BundleSystem: no reader for " + ToText(record.TypeName()));
    return {};
  }
  // Must follow the null check, as the test looks into the reader.
  if (IsEmptyTableRead(record, reader, cls)) return cls;
  // The first argument is left absent, so a record reader must take its data from the RecordView
  // and not from the attributes argument. This spares building a table for each record.
  if (reader->onRecord)
    return reader->onRecord(record, {Value(), host, cls, key, nodes, referenceinfo, parentCls, attachMode});
  // A reader of the dynamic layer takes the record as a table.
  return reader->onTable({record.ToValue(), host, cls, key, nodes, referenceinfo, parentCls, attachMode});
}

Value _InstantiationCls(const Value& typeName, const Value& host, const Value& key, const Value& attachMode) {
  runtime::Runtime& runtime = runtime::Current();
  return _InstantiationCls(runtime.Get<BundleSystem>(), runtime.Get<RttiManager>(), typeName, host, key,
                           attachMode);
}

Value _InstantiationCls(const BundleSystem& system, RttiManager& types, const Value& typeName,
                        const Value& host, const Value& key, const Value& attachMode) {
  // Stays absent for "reference", which has no object of its own, and when neither the type
  // manager nor the host's child creator can make the type.
  Value made;
  const std::string* name = typeName.asString();
  if (name && *name == "table") {
    made = Value(Table::Make());
  } else if (name && *name == "reference") {
    LOG("reference type");
  } else {
    // An absent type name is the one case that throws here. A name that cannot be created is only
    // logged, and the caller gets an absent value.
    if (typeName.isAbsent()) throw Error("name is nil or class not found");
    const Value scene = system.CurrentScene;
    const std::string hostType = host.isAbsent() ? std::string() : TypeNameOf(host);
    // The creator belongs to the type of the host, not to the type being made. It is a fallback,
    // used only when Newinstance gives nothing.
    const ChildCreator* creator = hostType.empty() ? nullptr : system.FindChildCreator(hostType);
    // A stored object without a host lies in the scene being loaded.
    made = types.Newinstance(typeName, host.isAbsent() ? scene : host, scene, attachMode);
    if (made.isAbsent() && creator != nullptr) made = (*creator)(host, typeName, key);
    if (made.isAbsent())
      WARNING("[_InstantiationCls] cannot create " + ToText(typeName) + " under " + ToText(key));
  }
  // Runs after every instantiation outside the editor that does not throw, plain tables and failed
  // attempts included, so a long load passes here often.
  if (!EditorMode()) _NeedPause();
  return made;
}

TablePtr _CollectAttributes(const RecordView& attributes, const Value& dataType, const Value& cls,
                            const Value& host, const Value& nodes, const Value& referenceinfo) {
  TablePtr out = Table::Make();
  if (!attributes) return out;
  // With no object to compare against, no members are gathered; the result holds at most the
  // stored id.
  if (cls.isAbsent()) {
    CarryReferenceId(attributes, out);
    return out;
  }
  if (dataType.isText("table") || cls.isTable()) {
    attributes.ForEachMember([&](const Value& storedKey, const RecordField& stored) {
      if (stored.isRecord()) {
        // The number form is used to find the existing member and as the key given to the reader,
        // while the result goes out under the key as stored. For "3", member 3 of cls is looked up
        // and the value is put under "3".
        const Value key = NumberKey(storedKey);
        Value read =
            ReadRecordView(stored.record(), host, MemberOf(cls, key), key, nodes, referenceinfo, cls);
        // An absent result is left out, so _Attributes does not touch that member. Queued
        // references depend on this.
        if (!read.isAbsent()) out->rawset(storedKey, std::move(read));
      } else {
        out->rawset(storedKey, stored.plain());
      }
    });
  } else if (NativePtr native = cls.asHandle()) {
    // A released object gets no members, but its stored id is still carried below.
    if (!native->isReleased()) CollectNativeMembers(native, attributes, out, nodes, referenceinfo, {});
  }
  CarryReferenceId(attributes, out);
  return out;
}

namespace {

void TakeReferenceId(const BundleSystem& system, const Value& cls, const Value& uuid,
                     const Value& referenceinfo) {
  // The node map may be null, in which case only the static id can be taken.
  TablePtr nodemap = NodeMap(referenceinfo);
  TakeStoredId(cls, uuid, nodemap.get(), system.CurrentDeserializeMode == DeserializeMode::Scene);
}

}  // namespace

namespace {

// In Scene mode the object takes the stored id as its static id.
void TakeAsStaticId(const Value& cls, const Value& uuid, bool sceneMode) {
  // In the other modes the object keeps its own static id, and the stored id serves only as a key
  // in the node map.
  if (!sceneMode) return;
  const std::string* stored = uuid.asString();
  // Holds the text form of an id that is not text. The view taken next may point into it, so it
  // has to live until the id has been assigned.
  const std::string made = stored ? std::string() : ToText(uuid);
  const std::string_view id = StaticIdOfStored(stored ? std::string_view(*stored) : std::string_view(made));
  if (NativeObject* native = cls.handlePointer()) {
    native->AssignStaticID(id);
  } else if (cls.isObject()) {
    SetStaticID(*cls.asTable(), Value(id));
  }
}

}  // namespace

// The 7 is the length of "table: ", so "table: 0x1f" gives "0x1f", and text without that mark is
// returned whole. The result is a view into the argument, whose text must outlive it.
std::string_view StaticIdOfStored(std::string_view stored) {
  if (const auto at = stored.find("table: "); at != std::string_view::npos) return stored.substr(at + 7);
  return stored;
}

// The map keeps the id exactly as stored, because references look it up in that form, while the
// static id is the shortened one. An id "table: 0x1f" is thus mapped whole but assigned as "0x1f".
void TakeStoredId(const Value& cls, const Value& uuid, Table* nodemap, bool sceneMode) {
  if (nodemap != nullptr) nodemap->rawset(uuid, cls);
  TakeAsStaticId(cls, uuid, sceneMode);
}

void TakeStoredId(const Value& cls, Value&& uuid, StoredIds& nodemap, bool sceneMode) {
  // The map's own write runs nothing that reads the object's id: the id goes there last, whole.
  TakeAsStaticId(cls, uuid, sceneMode);
  // The id is moved away here, so nothing may read uuid after this step.
  nodemap.Take(std::move(uuid), cls);
}

Value _Attributes(const Value& cls, const MemberList& attributes, const Value& nodes,
                  const Value& referenceinfo) {
  return _Attributes(runtime::Current().Get<BundleSystem>(), cls, attributes, nodes, referenceinfo);
}

Value _Attributes(const BundleSystem& system, const Value& cls, const MemberList& attributes,
                  const Value& nodes, const Value& referenceinfo) {
  if (cls.isAbsent()) return cls;
  // The id is taken before any member is written, so a filler already works on an object that is
  // in the node map and, in Scene mode, has its final static id.
  if (const Value& uuid = attributes.ReferenceId(); !uuid.isAbsent())
    TakeReferenceId(system, cls, uuid, referenceinfo);
  if (const NativeObject* native = cls.handlePointer(); native && !native->isReleased()) {
    // A list filler replaces the whole table path: once it has run, neither a table filler nor the
    // member loop is used. Types without one go on with the same members as a table.
    if (const MemberListFiller* filler = system.FindMemberListFiller(native->RTTI()->name())) {
      (*filler)(cls, attributes, nodes);
      return cls;
    }
  }
  return _Attributes(system, cls, attributes.ToTable(), nodes, referenceinfo);
}

Value _Attributes(const Value& cls, const TablePtr& attributes, const Value& nodes,
                  const Value& referenceinfo) {
  return _Attributes(runtime::Current().Get<BundleSystem>(), cls, attributes, nodes, referenceinfo);
}

Value _Attributes(const BundleSystem& system, const Value& cls, const TablePtr& attributes,
                  const Value& nodes, const Value& referenceinfo) {
  if (cls.isAbsent() || !attributes) return cls;
  // The id travels in the same table as the members. It is removed before the fill so that it is
  // not written as a member, which means the caller's table is changed.
  if (const Value uuid = attributes->rawget("__reference_uuid"); !uuid.isAbsent()) {
    TakeReferenceId(system, cls, uuid, referenceinfo);
    attributes->rawset("__reference_uuid", Value());
  }
  const std::string typeName = TypeNameOf(cls);
  if (!typeName.empty()) {
    // A registered filler takes over completely, and the loops below serve types that have none.
    if (const MemberFiller* filler = system.FindMemberFiller(typeName)) {
      (*filler)(cls, Value(attributes), nodes);
      return cls;
    }
  }
  // A script object takes only members with text keys, through SetScriptValue; entries with other
  // keys are skipped. Maps and engine objects go through SetMember.
  if (cls.isObject()) {
    for (const auto& [name, value] : *attributes) {
      if (const std::string* text = name.asString()) SetScriptValue(cls, *text, value);
    }
  } else {
    for (const auto& [name, value] : *attributes) SetMember(cls, name, value);
  }
  return cls;
}

Value ReadDefault(const Values& args) {
  return ReadDefaultRecord(RecordView::Of(ReaderArgs(args).attributes()), args);
}

Value ReadDefaultRecord(const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  const Value typeName = attributes.TypeName();
  const Value& host = given.host();
  Value cls = given.cls();
  // An object made here gets the key but no attach mode, unlike a Version 2 node. A given object
  // is filled in place and returned.
  if (cls.isAbsent()) cls = _InstantiationCls(typeName, host, given.key());
  if (cls.isAbsent()) return {};
  const Value& nodes = given.nodes();
  const Value& referenceinfo = given.referenceinfo();
  if (NativePtr native = cls.asHandle(); native && attributes.entry() && !typeName.isText("table")) {
    // An engine object read in place: its members go to the filler as a list (one the filler takes
    // as a list, or as the table _CollectAttributes would have made).
    MemberList collected;
    if (!native->isReleased()) CollectNativeMembers(native, attributes, collected, nodes, referenceinfo);
    CarryId(attributes, collected);
    return _Attributes(cls, std::move(collected), nodes, referenceinfo);
  }
  // Reached by script objects, maps, records typed "table" and records backed by a table.
  TablePtr collected = _CollectAttributes(attributes, typeName, cls, host, nodes, referenceinfo);
  return _Attributes(cls, collected, nodes, referenceinfo);
}

Value ReadNode(const Values& args) {
  return ReadNodeRecord(RecordView::Of(ReaderArgs(args).attributes()), args);
}

Value ReadNodeRecord(const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  // The in-place reader is asked first. Any result it gives is final, even an absent value; only
  // an empty optional leads on to the readers below.
  if (std::optional<Value> read = ReadNodeInPlace(attributes, args)) return std::move(*read);
  if (!IsVersion2(attributes)) {
    // Only the first six arguments are passed on, so parentCls and attachMode are absent for the
    // default reader. The attributes argument may be absent too, as the record itself goes in the
    // first parameter.
    return ReadDefaultRecord(attributes, {given.attributes(), given.host(), given.cls(), given.key(),
                                          given.nodes(), given.referenceinfo()});
  }
  return ReadNodeVersion2(attributes, args, false);
}

// Unlike _CollectAttributes, this uses keys as stored, without turning them into numbers, and
// passes the owner as both host and parentCls. Queued references inside therefore resolve against
// the owner.
void CollectEveryKey(const RecordView& attributes, const Value& owner, const TablePtr& out,
                     const Value& nodes, const Value& referenceinfo) {
  attributes.ForEachMember([&](const Value& storedKey, const RecordField& stored) {
    if (stored.isRecord()) {
      Value read = ReadRecordView(stored.record(), owner, MemberOf(owner, storedKey), storedKey, nodes,
                                  referenceinfo, owner);
      if (!read.isAbsent()) out->rawset(storedKey, std::move(read));
    } else {
      out->rawset(storedKey, stored.plain());
    }
  });
  CarryReferenceId(attributes, out);
}

void PushFront(const Value& nodes, const Value& object) {
  TablePtr list = nodes.asTable();
  if (!list || object.isAbsent()) return;
  // This list type has its own way to add at the front, so the shifting below is left to plain
  // tables.
  if (auto* loaded = dynamic_cast<LoadedNodes*>(list.get())) {
    loaded->PushFront(object);
    return;
  }
  // Shifts from the end so that no entry is overwritten before it has moved: adding C to [A, B]
  // puts B at 3, A at 2 and then C at 1. The cost grows with the length of the list.
  for (std::int64_t i = list->length(); i >= 1; --i) list->rawset(i + 1, list->at(i));
  list->rawset(1, object);
}

void RegisterCoreReaders(runtime::Runtime& runtime) {
  // Its address, not its value, marks this registration, so each runtime registers the readers
  // once and repeated calls return early.
  static const char registered = 0;
  if (!runtime.Once(&registered)) return;
  BundleSystem& system = runtime.Get<BundleSystem>();
  // Kept as a bare function because IsEmptyTableRead recognises the default reader by its address.
  // Wrapping it in a lambda would still work but would lose that shortcut.
  const RecordReader readDefault = ReadDefaultRecord;
  system.RegisterDeserialization("Default", readDefault);
  system.RegisterDeserialization(tamrixcore::ComponentTypeRecord(tamrixcore::CT_RENDER)->name(), readDefault);
  // The reader holds the runtime by reference, so that runtime must outlive any use of it.
  system.RegisterDeserialization(tamrixcore::Scene::Type().name(),
                                 RecordReader([&runtime](const RecordView& attributes, const Values& args) {
                                   return ReadScene(runtime, attributes, args);
                                 }));
  system.RegisterDeserialization(tamrixcore::TextNode::Type().name(), RecordReader(ReadTextNode));
  system.RegisterDeserialization(tamrixcore::SDFTextNode::Type().name(), RecordReader(ReadTextNode));
  system.RegisterDeserialization(tamrixcore::Node::Type().name(), RecordReader(ReadNodeRecord));
  system.RegisterDeserialization("reference", RecordReader(ReadReference));
  for (std::string_view name : MathsTypeNames())
    system.RegisterDeserialization(name, RecordReader(ReadMaths));
  // A stored mesh description is dropped: owners build their meshes anew.
  system.RegisterDeserialization("RenderObjectMeshMetadate",
                                 RecordReader([](const RecordView&, const Values&) { return Value(); }));
}

}  // namespace glimmora::bundle_loading
