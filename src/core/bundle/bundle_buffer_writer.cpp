#include "core/bundle/bundle_buffer_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/bundle/buffer_members.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/bundle/straight_writer.h"

namespace glimmora::core::bundle {
namespace {

struct BufferForm;

// One class being written: its members are built into the form's builder as they come, their
// offsets kept on the form's stack until the class is stored in its parent.
class BufferMap {
 public:
  BufferMap(BufferForm& form, const Value& /*parentName*/, std::size_t /*fields*/ = 0);
  BufferMap(const BufferMap&) = delete;
  BufferMap& operator=(const BufferMap&) = delete;

  void TypeName(const Value& typeName);
  void Uuid(const Value& id);
  void Uuid(const std::string& id);
  void Number(const Value& key, double number);
  void Boolean(const Value& key, bool flag);
  void Text(const Value& key, const Value& text);
  void Reference(const Value& key, const Value& refid);
  void Reference(const Value& key, const std::string& refid);
  void Class(const Value& key, BufferMap& child);
  void Repeats() { checksKeys_ = true; }

 private:
  void Given(const Value& key);
  void Add(MemberOffset member);
  // Checks the keys given for repeats; where this class's members start on the form's stack.
  std::size_t Finish();

  BufferForm& form_;
  std::size_t start_;     // the first of this class's members on the form's stack
  std::size_t keyStart_;  // the first of its keys' hashes
  std::int64_t nextListKey_ = 1;
  bool listClosed_ = false;  // a key other than the next list key was given
  bool checksKeys_ = false;
};

struct BufferForm {
  using Map = BufferMap;

  explicit BufferForm(flatbuffers::FlatBufferBuilder& into) : builder(into), tables(into) {}

  void Entry(BufferMap& into, const Value& key, const Table& entry);
  void Memberless(BufferMap& into, const Value& key, const Value& typeName, const Value& value);
  void Maths(BufferMap& into, const Value& key, const std::vector<Value>& names,
             const std::array<float, kMostMathsComponents>& components, std::size_t count) {
    BufferMap map(*this, key);
    map.TypeName(names[0]);
    for (std::size_t i = 0; i < count; ++i) map.Number(names[i + 1], static_cast<double>(components[i]));
    into.Class(key, map);
  }
  // A leaf entry of that type name (true), or a class (false).
  bool Leaf(BufferMap& into, const Value& key, const std::string* typeName, const Value& value);

  flatbuffers::FlatBufferBuilder& builder;
  MemberTables tables;
  std::vector<std::uint32_t> members;  // the open classes' members, the innermost class's last
  std::vector<std::size_t> keys;       // the hashes of the open classes' keys that may repeat
  bool differs = false;  // the entries would store some class in another order, or with fewer members
  Value typeNameKey{"typename"};
  Value uuidKey{"__reference_uuid"};
  Value typeNameField{"typename"};
  Value valueField{"value"};
  Value membersField{"members"};
  Value dataKey{"Data"};
  Value versionKey{"version"};
};

BufferMap::BufferMap(BufferForm& form, const Value& /*parentName*/, std::size_t /*fields*/)
    : form_(form), start_(form.members.size()), keyStart_(form.keys.size()) {}

void BufferMap::Add(MemberOffset member) {
  if (member) form_.members.push_back(*member);
}

// An entry's members table keeps its keys 1..n in order ahead of the others, whatever order they
// came in, and a key given again in its first place: the members are built as they come, so a class
// whose keys would be reordered or merged makes the whole write differ.
void BufferMap::Given(const Value& key) {
  if (const std::string* text = key.asString()) {
    listClosed_ = true;
    if (checksKeys_) form_.keys.push_back(std::hash<std::string_view>{}(*text) * 2 + 1);
    return;
  }
  if (const std::optional<std::int64_t> whole = WholeNumberKey(key)) {
    if (!listClosed_ && *whole == nextListKey_) {
      ++nextListKey_;
      return;
    }
    listClosed_ = true;
    if (*whole >= 1 && *whole <= nextListKey_) form_.differs = true;
    if (checksKeys_) form_.keys.push_back(std::hash<std::int64_t>{}(*whole) * 2);
    return;
  }
  listClosed_ = true;
}

void BufferMap::TypeName(const Value& typeName) {
  if (NonEmptyText(typeName)) Add(form_.tables.String(form_.typeNameKey, *typeName.asString()));
}

void BufferMap::Uuid(const Value& id) {
  if (NonEmptyText(id)) Add(form_.tables.String(form_.uuidKey, *id.asString()));
}

void BufferMap::Uuid(const std::string& id) {
  Add(form_.tables.String(form_.uuidKey, id));
}

void BufferMap::Reference(const Value& key, const std::string& refid) {
  Given(key);
  Add(form_.tables.Reference(key, refid));
}

void BufferMap::Number(const Value& key, double number) {
  Given(key);
  Add(form_.tables.Double(key, number));
}

void BufferMap::Boolean(const Value& key, bool flag) {
  Given(key);
  Add(form_.tables.Bool(key, flag));
}

void BufferMap::Text(const Value& key, const Value& text) {
  Given(key);
  if (const std::string* s = text.asString(); s && !s->empty()) Add(form_.tables.String(key, *s));
}

void BufferMap::Reference(const Value& key, const Value& refid) {
  Given(key);
  if (const std::string* s = refid.asString(); s && !s->empty()) Add(form_.tables.Reference(key, *s));
}

void BufferMap::Class(const Value& key, BufferMap& child) {
  const std::size_t from = child.Finish();
  Given(key);
  const std::size_t count = form_.members.size() - from;
  const MemberOffset member =
      form_.tables.Class(key.isAbsent() ? form_.dataKey : key, form_.members.data() + from, count);
  form_.members.resize(from);
  Add(member);
}

std::size_t BufferMap::Finish() {
  auto begin = form_.keys.begin() + static_cast<std::ptrdiff_t>(keyStart_);
  if (form_.keys.end() - begin > 1) {
    std::sort(begin, form_.keys.end());
    // Two keys of one hash are taken for one key given twice: the write goes through the entries.
    if (std::adjacent_find(begin, form_.keys.end()) != form_.keys.end()) form_.differs = true;
  }
  form_.keys.resize(keyStart_);
  return start_;
}

bool BufferForm::Leaf(BufferMap& into, const Value& key, const std::string* typeName, const Value& value) {
  if (!typeName) return false;
  if (*typeName == "number") {
    into.Number(key, value.asNumber().value_or(0.0));
  } else if (*typeName == "boolean") {
    into.Boolean(key, value.truthy());
  } else if (*typeName == "string") {
    into.Text(key, value);
  } else if (*typeName == "reference") {
    into.Reference(key, value);
  } else {
    return false;
  }
  return true;
}

// As the binary encoder is given an entry (SerializationTool::_SerializeCls): its type name, its id,
// then each member in its members table's order.
void BufferForm::Entry(BufferMap& into, const Value& key, const Table& entry) {
  const Value typeName = entry.rawget(typeNameField);
  if (Leaf(into, key, typeName.asString(), entry.rawget(valueField))) return;
  BufferMap map(*this, key);
  map.TypeName(typeName);
  map.Uuid(entry.rawget(uuidKey));
  if (const Table* members = entry.rawget(membersField).tablePointer()) {
    for (const auto& [k, member] : *members)
      if (const Table* m = member.tablePointer()) Entry(map, k, *m);
  }
  into.Class(key, map);
}

void BufferForm::Memberless(BufferMap& into, const Value& key, const Value& typeName, const Value& value) {
  if (Leaf(into, key, typeName.asString(), value)) return;
  BufferMap map(*this, key);
  map.TypeName(typeName);
  into.Class(key, map);
}

}  // namespace

std::optional<std::string> BundleBufferWriter::Write(const Value& root) {
  builder_.Clear();
  BufferForm form(builder_);
  StraightWriter<BufferForm> writer(system_, form);
  if (!writer.WritesAsClass(root)) return std::nullopt;
  // The top class: "version", then "Data", the version built first as the entries' writer builds it.
  const MemberOffset version = IntMember(form.builder, form.versionKey, BundleSystem::Version);
  {
    BufferMap held(form, Value());
    writer.WriteRoot(root, held);
  }
  if (form.differs || !version || form.members.size() != 1) return std::nullopt;
  const std::uint32_t top[] = {*version, form.members.front()};
  std::vector<flatbuffers::Offset<ofbs::Member>> offsets(std::begin(top), std::end(top));
  auto rootClass = ofbs::CreateTClass(form.builder, form.builder.CreateVector(offsets));
  form.builder.Finish(rootClass);
  return std::string(reinterpret_cast<const char*>(form.builder.GetBufferPointer()), form.builder.GetSize());
}

}  // namespace glimmora::core::bundle
