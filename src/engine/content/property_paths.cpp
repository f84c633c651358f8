/*
 * Lists, reads and writes members of nested content by a textual path. Collect walks the member
 * graph and builds paths; the read and the write split a path with Keys and follow it with Step,
 * so a listed path leads back to its member. The write repeats Step's order of text first, then
 * number, on the last key. The function makers wrap the three operations for script calls, and the
 * installer puts them on IContent.
 */
#include "engine/content/property_paths.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "core/helpers/text.h"
#include "core/members/mpairs.h"
#include "core/script_class.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/content.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"
#include "value/native_members.h"
#include "value/text_form.h"

namespace glimmora::engine {
namespace {

using value::Value;

// The kind of a value as the path operations name kinds.
std::string_view KindOf(const Value& v) {
  // Integer and Number share one name, so a listing by "number" finds both; a kind without a case
  // of its own answers "userdata".
  switch (v.kind()) {
    case value::Kind::Nil:
      return "nil";
    case value::Kind::Boolean:
      return "boolean";
    case value::Kind::Integer:
    case value::Kind::Number:
      return "number";
    case value::Kind::String:
      return "string";
    case value::Kind::Table:
      return "table";
    case value::Kind::Function:
      return "function";
    default:
      return "userdata";
  }
}

// A branch of the traversal: a record, a list, a script object or a live engine object.
const void* BranchIdentity(const Value& v) {
  // The address serves only for comparison. Null marks a leaf, and a released engine object counts
  // as one, so Collect does not enter it.
  if (auto t = v.asTable()) return t.get();
  if (auto h = v.asHandle(); h && !h->isReleased()) return h.get();
  return nullptr;
}

// walking holds the branches from the root down to object, not everything visited. An object
// reachable by two routes is therefore listed under both: with a and b naming one table whose
// member on is true, "boolean" gives "a=>on" and "b=>on".
void Collect(const Value& object, const std::string& prefix, std::string_view typeName, value::Table& out,
             std::vector<const void*>& walking) {
  for (const core::MemberEntry& member : core::mpairs(object)) {
    std::string key = value::ToText(member.name);
    std::string path = prefix.empty() ? key : prefix + std::string(ContentPaths::SEP) + key;
    // A match is listed and not entered, so asking for "table" gives the outermost tables without
    // those nested in them.
    if (KindOf(member.value) == typeName) {
      out.push(Value(path));
      continue;
    }
    const void* branch = BranchIdentity(member.value);
    if (!branch || std::find(walking.begin(), walking.end(), branch) != walking.end()) continue;
    // The entry stays only while the branch's own members are walked; left in, it would hide the
    // same object from later siblings.
    walking.push_back(branch);
    Collect(member.value, path, typeName, out, walking);
    walking.pop_back();
  }
}

// The key read as a number, as the script side's tonumber does for decimal texts.
Value AsNumber(const std::string& key) {
  // The whole text has to be consumed: "3" gives the integer 3, "1.5" stops at the point and is
  // read as a double below, and "1a" fails both ways and answers absent. Digits too many for 64
  // bits also go on to the double.
  std::int64_t i = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), i);
  if (ec == std::errc() && end == key.data() + key.size()) return Value::integer(i);
  char* stop = nullptr;
  double d = std::strtod(key.c_str(), &stop);
  // For an empty key strtod stops at the start, which is also the end, so without the emptiness
  // test it would read as 0.
  if (!key.empty() && stop == key.c_str() + key.size()) return value::Num(d);
  return {};
}

[[noreturn]] void IndexError(const Value& at, const std::string& key) {
  std::string_view kind = KindOf(at);
  // KindOf would call a released handle "userdata", which hides why the access failed.
  if (auto h = at.asHandle(); h && h->isReleased()) kind = "released engine object";
  throw value::Error("attempt to index a " + std::string(kind) + " value (field '" + key + "')");
}

// A key that names nothing in a table answers absent without raising; the error comes when a
// further key is applied to that absent value.
Value Step(const value::ClassTable& classes, const Value& at, const std::string& key) {
  if (auto t = at.asTable()) {
    Value found = t->get(key);
    if (!found.isAbsent()) return found;
    Value position = AsNumber(key);
    return position.isAbsent() ? Value() : t->get(position);
  }
  // Engine objects are asked by the text alone, with no second try as a number.
  if (auto h = at.asHandle(); h && !h->isReleased()) return classes.Get(*h, key);
  IndexError(at, key);
}

std::vector<std::string> Keys(std::string_view path) {
  return core::split(path, ContentPaths::SEP);
}

}  // namespace

value::TablePtr GetProperties(const Value& content, std::string_view typeName) {
  auto out = value::Table::Make();
  std::vector<const void*> walking;
  // The root goes in first, so a member that points back to the content is not entered.
  if (const void* self = BranchIdentity(content)) walking.push_back(self);
  Collect(content, std::string(), typeName, *out, walking);
  return out;
}

// For "aniEntityArray=>1=>Loop" on plain tables Step runs three times: the array is found by name,
// "1" is missing as text and is taken as position 1, then Loop is read from that element.
Value GetScriptPropValue(const value::ClassTable& classes, const Value& content, std::string_view path) {
  Value at = content;
  for (const std::string& key : Keys(path)) at = Step(classes, at, key);
  return at;
}

void SetScriptPropValue(const value::ClassTable& classes, const Value& content, std::string_view path,
                        const Value& value) {
  std::vector<std::string> keys = Keys(path);
  // A path of separators alone leaves no keys, just as an empty one does. The read can answer the
  // content itself, but a write needs a last key, and back() on an empty vector is undefined.
  if (keys.empty())
    throw value::Error("SetScriptPropValue: the path '" + std::string(path) + "' names no member");
  // Copied, since pop_back destroys the string that a reference would point to.
  const std::string last = keys.back();
  keys.pop_back();
  Value at = content;
  for (const std::string& key : keys) at = Step(classes, at, key);
  if (auto t = at.asTable()) {
    // Written where the read finds it: a list position when no member has the key as its name.
    Value position = AsNumber(last);
    // With no member named "2", the key "2" writes position 2, even where that position was empty
    // before; the next read reaches it through Step's number fallback.
    if (t->get(last).isAbsent() && !position.isAbsent()) {
      t->set(position, value);
    } else {
      t->set(last, value);
    }
    return;
  }
  if (auto h = at.asHandle(); h && !h->isReleased()) {
    // A value that the member's setter refuses is logged by the setter.
    if (!classes.Writable(*h, last)) {
      // An unwritable last member is logged and the call returns normally, whereas a failure on
      // the way to it raises.
      corelib::LogError("SetScriptPropValue: " + h->GetTypeName() + " has no writable property " + last +
                        " (path '" + std::string(path) + "')");
    } else {
      classes.Set(*h, last, value);
    }
    return;
  }
  IndexError(at, last);
}

// A kind that is not a string matches none of KindOf's names, so the list comes back empty.
value::FunctionPtr GetPropertiesFunction() {
  return core::BindFunction("GetProperties", [](const Value& content, const Value& kind) {
    const std::string* text = kind.asString();
    return GetProperties(content, text ? std::string_view(*text) : std::string_view());
  });
}

// The class table is captured by reference and has to outlive the function; the same holds for the
// setter below.
value::FunctionPtr GetScriptPropValueFunction(const value::ClassTable& classes) {
  return core::BindFunction("GetScriptPropValue", [&classes](const Value& content, const Value& path) {
    return GetScriptPropValue(classes, content, value::ToText(path));
  });
}

value::FunctionPtr SetScriptPropValueFunction(const value::ClassTable& classes) {
  return core::BindFunction("SetScriptPropValue",
                            [&classes](const Value& content, const Value& path, const Value& value) {
                              SetScriptPropValue(classes, content, value::ToText(path), value);
                            });
}

// The table that receives the operations is also the one the path operations look members up in.
// The makers ignore the operation in force, since these wrap nothing, and capture op by value
// because the list it comes from ends with the loop.
void InstallContentPropertyPaths(value::ClassTable& extensions) {
  const value::NativeTypeRecord& content = IContent::Type();
  for (const Operation& op : {GetPropertiesFunction(), GetScriptPropValueFunction(extensions),
                              SetScriptPropValueFunction(extensions)})
    extensions.InstallOperation(kContentExtension, content, op->name, [op](const Operation&) { return op; });
}

}  // namespace glimmora::engine
