#pragma once
// One class of the memory form of a bundle, as the memory encoder (MEncoder) writes it through
// SerializationTool::_SerializeCls: "__typename", then "__reference_uuid", then each stored member in
// the members' order (numbers as doubles, booleans, texts, classes as nested maps, references as
// reference records carrying their key, the count of stored members, their position and the parent's
// key). Empty texts and ids are not stored and not counted.
//
// A FormMap takes the members one by one, in the order an info entry's members table would hold
// them: a key written again keeps its first place and takes the last value, and a stored member that
// a later empty one replaces is dropped, as when the entry's members table is converted. Both the
// writer of info entries (memory_form.h) and the writer straight from the scene's members
// (memory_form_writer.h) build their maps through it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

// The keys and type names of the form, and the scratch the maps being built share, made once a write.
struct FormWriting {
  Value typeName{"typename"};
  Value value{"value"};
  Value members{"members"};
  Value uuid{"__reference_uuid"};
  Value storedTypeName{"__typename"};
  Value reference{"reference"};
  Value refid{"refid"};
  Value fieldName{"fieldName"};
  Value fieldCount{"fieldCount"};
  Value parentName{"parentName"};
  Value number{"number"};
  Value table{"table"};
  // The keys each open map left out, in order.
  std::vector<Value> leftOut;
  // Holds the place of a member given empty while its map is open.
  Value notStored{Table::Make()};
};

class FormMap {
 public:
  // parentName: the key this class is stored under in its parent (absent for the top class).
  FormMap(FormWriting& writing, Value parentName, std::size_t fields = 0);
  FormMap(const FormMap&) = delete;
  FormMap& operator=(const FormMap&) = delete;

  // The header, before any member: a type name or id that is not a non-empty text is not stored.
  void TypeName(const Value& typeName);
  void Uuid(const Value& id);
  // A number, a boolean or a nested class map, stored as given.
  void Put(const Value& key, Value stored);
  // A text member: stored when it is a non-empty text.
  void Text(const Value& key, const Value& text);
  // A reference to the object of that static id: a record when the id is a non-empty text.
  void Reference(const Value& key, const Value& refid);
  // The straight writer's names for Put (straight_writer.h); a map keeps repeated keys as it is.
  void Number(const Value& key, double number) { Put(key, Num(number)); }
  void Boolean(const Value& key, bool flag) { Put(key, Bool(flag)); }
  void Class(const Value& key, FormMap& child) { Put(key, Value(child.Finish())); }
  void Repeats() {}
  void Uuid(const std::string& id) {
    if (!id.empty()) Uuid(Value(id));
  }
  void Reference(const Value& key, const std::string& refid) { Reference(key, Value(refid)); }
  // The finished map; the FormMap is spent.
  TablePtr Finish();

 private:
  void Write(const Value& key, Value value, bool stored);
  bool DropLeftOut();
  TablePtr Rebuilt() const;

  FormWriting& writing_;
  Value parentName_;
  TablePtr map_;
  std::size_t leftOutStart_;
  std::int64_t stored_ = 0;  // members after the type name, as a reader will count them
  bool repeated_ = false;    // a key given twice: the map is rebuilt (Rebuilt)
  bool typeNamed_ = false;   // the first member is the type name, which is not counted
  bool identified_ = false;  // the id follows it
  std::vector<Table*> references_;
};

// The info entry member `member` (an entry table) stored under key.
void AddEntry(FormMap& into, const Value& key, const Table& member, FormWriting& writing);
// The same for an entry of that type name and value without members (a field writer's).
void AddMemberless(FormMap& into, const Value& key, const Value& typeName, const Value& value,
                   FormWriting& writing);
// The class map of an info entry stored under parentName.
TablePtr ClassOfEntry(const Table& entry, const Value& parentName, FormWriting& writing);
// The form's list: the top table {version, attributes, typename} of the top class map and its type
// name (an empty top table without a map).
TablePtr MemoryFormOf(const TablePtr& attributes, const Value& typeName, std::int64_t version);
// Whether the value is a text and not empty.
bool NonEmptyText(const Value& value);

}  // namespace glimmora::core::bundle
