/*
 * Converts bundles to JSON and back. Reading opens the bytes with an FSerializer and lets
 * JsonWriter walk the entries recursively under a decode budget, so a small buffer cannot grow
 * into an unbounded document. Writing checks the outer list, then EncodeEntry and EncodeField call
 * each other down the tree and fill one FEncoder per entry. JsonKey and KeyOf are the two halves
 * of the key spelling and have to change together. Failures come back as an empty result with a
 * message in the error argument.
 */
#include "core/bundle/json_form.h"

#include <charconv>
#include <limits>

#include "core/bundle/decode_budget.h"
#include "core/bundle/entry_view.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {
namespace {

// Used for values inside reference records, where an integer key can stay a JSON number; object
// keys need the "#" spelling of JsonKey instead.
Json KeyValue(const Value& key) {
  if (key.isInteger()) return Json(*key.asInteger());
  if (key.isString()) return Json(*key.asString());
  return Json(nullptr);
}

// The JSON form of one buffer, within the buffer's budget: every text and entry is charged as it is
// made (JSON texts are copies); past the budget the writer stops and the whole answer is none.
class JsonWriter {
 public:
  explicit JsonWriter(std::size_t bufferSize) : budget_(DecodeBudget::ForBuffer(bufferSize)) {}

  std::uint64_t Limit() const { return budget_.Limit(); }

  std::optional<Json> Entry(const EntryView& entry, const Value& parentName) {
    if (!budget_.Charge(kDecodedTableCost)) return std::nullopt;
    Json out = Json::object();
    const std::int64_t n = entry.size();
    if (n < 1) return out;
    // Room for every member at once: a growing object would copy the values it holds (its entries,
    // whose keys are const, cannot be moved).
    auto& members = out.get_ref<Json::object_t&>();
    if (!budget_.Charge(static_cast<std::uint64_t>(n) * sizeof(Json::object_t::value_type)))
      return std::nullopt;
    members.reserve(static_cast<std::size_t>(n));
    if (!Set(out, "__typename", Text(entry.TypeName()))) return std::nullopt;
    // Position 1 holds the type name, so the members start at 2. A member skipped below still
    // counts in the fieldCount and number of the entry's references, which are worked out from
    // positions.
    for (std::int64_t i = 2; i <= n; ++i) {
      const Value key = entry.Key(i);
      const auto kind = entry.Kind(i);
      if (!kind || key.isAbsent()) continue;
      if (!Set(out, JsonKey(key), Field(entry, i, *kind, key, parentName))) return std::nullopt;
    }
    return out;
  }

 private:
  bool Set(Json& entry, const std::string& key, Json value) {
    // Has to come before the null test: Text, Field and nested entries also return null when the
    // budget runs out, and that must stop the walk rather than pass for a member without a value.
    if (budget_.Exceeded()) return false;
    if (value.is_null()) return true;
    if (!budget_.Charge(kDecodedEntryCost + key.size())) return false;
    // A key that occurs again replaces the earlier value.
    entry[key] = std::move(value);
    return true;
  }

  Json Text(std::optional<std::string_view> stored) {
    if (!stored || !budget_.Charge(stored->size())) return Json(nullptr);
    return Json(std::string(*stored));
  }

  Json Field(const EntryView& entry, std::int64_t i, FDatatype kind, const Value& key,
             const Value& parentName) {
    switch (kind) {
      case FDatatype::DT_BOOL:
        return entry.Bool(i);
      case FDatatype::DT_INT:
        return entry.Int(i);
      case FDatatype::DT_FLOAT:
        return static_cast<double>(entry.Float(i));
      case FDatatype::DT_DOUBLE:
        return entry.Double(i);
      case FDatatype::DT_STRING:
        return Text(entry.String(i));
      case FDatatype::DT_CLASS: {
        auto child = entry.Class(i);
        // A nested entry that ran out of budget turns into null here; the caller's Set then sees
        // the exceeded budget and ends the walk at each level above.
        return child ? Entry(*child, key).value_or(Json(nullptr)) : Json(nullptr);
      }
      case FDatatype::DT_REFERENCE:
        return Reference(entry, i, key, parentName);
    }
    return Json(nullptr);
  }

  Json Reference(const EntryView& entry, std::int64_t i, const Value& key, const Value& parentName) {
    Json id = Text(entry.Reference(i));
    // The six entries are the fields of the record below, with parentName charged even when it is
    // left out.
    if (id.is_null() || !budget_.Charge(kDecodedTableCost + 6 * kDecodedEntryCost)) return Json(nullptr);
    Json record = Json::object();
    record["__typename"] = "reference";
    record["refid"] = std::move(id);
    record["fieldName"] = KeyValue(key);
    // The type name is not counted. In an entry of 4 members, a reference at position 3 gets
    // fieldCount 3 and number 2.
    record["fieldCount"] = entry.size() - 1;
    if (!parentName.isAbsent()) record["parentName"] = KeyValue(parentName);
    record["number"] = i - 1;
    return record;
  }

  DecodeBudget budget_;
};

// The key that a JSON key spells, or absent.
Value KeyOf(const std::string& text) {
  // Undoes JsonKey: "#3" is the integer 3, "##3" is the text "#3", and a text without a leading
  // "#" stands for itself.
  if (text.empty() || text[0] != '#') return Value(text);
  if (text.size() > 1 && text[1] == '#') return Value(std::string_view(text).substr(1));
  std::int32_t number = 0;
  const char* first = text.data() + 1;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, number);
  // The whole rest must be a number that fits 32 bits, so "#", "#3x" and "#2147483648" give an
  // absent key, which EncodeEntry reports as an error.
  if (ec != std::errc() || end != last || first == last) return {};
  return Int(number);
}

// Deeper trees would not pass the verifier when read back (two tables per level).
constexpr int kMaxNesting = 500;

bool EncodeEntry(const Json& object, FEncoder& encoder, const std::string& path, int depth,
                 std::string& error);

bool EncodeField(const Value& key, const Json& value, FEncoder& encoder, const std::string& path, int depth,
                 std::string& error) {
  switch (value.type()) {
    case Json::value_t::boolean:
      encoder.SetFieldBool(key, value.get<bool>());
      return true;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      // Signed and unsigned values are compared separately, because a large unsigned one read as
      // int64 could turn negative and slip past the upper bound. -2147483648 is accepted,
      // 2147483648 is refused.
      if (value.is_number_unsigned()
              ? value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
              : (value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                 value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
        error = path + ": the integer " + value.dump() + " is outside the 32-bit range";
        return false;
      }
      encoder.SetFieldInt(key, value.get<std::int64_t>());
      return true;
    }
    case Json::value_t::number_float:
      // Members read from DT_FLOAT also take this path, since JSON does not keep the two widths
      // apart.
      encoder.SetFieldDouble(key, value.get<double>());
      return true;
    case Json::value_t::string:
      encoder.SetFieldString(key, value.get_ref<const std::string&>());
      return true;
    case Json::value_t::object: {
      auto typeName = value.find("__typename");
      // An object with this type name is a reference record, not an entry. Its refid alone is
      // used; the other fields are derived again from key and position when the bundle is read.
      if (typeName != value.end() && *typeName == "reference") {
        auto refid = value.find("refid");
        if (refid == value.end() || !refid->is_string()) {
          error = path + ": a reference record needs a text \"refid\"";
          return false;
        }
        encoder.SetFieldReference(key, refid->get_ref<const std::string&>());
        return true;
      }
      // The attributes entry is level 1, so an object found inside a level 500 entry is refused.
      // Reference records return above and do not count as a level. The limit also bounds the
      // recursion.
      if (depth >= kMaxNesting) {
        error = path + ": entries nest deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
      }
      auto child = std::static_pointer_cast<FEncoder>(encoder.GetChild());
      // The child is filled completely before SetFieldClass, which builds its entry from the
      // members collected so far.
      if (!child || !EncodeEntry(value, *child, path, depth + 1, error)) return false;
      encoder.SetFieldClass(key, *child);
      return true;
    }
    default:
      error = path + ": " + value.type_name() +
              " values have no stored form (lists are objects with \"#n\" keys)";
      return false;
  }
}

bool EncodeEntry(const Json& object, FEncoder& encoder, const std::string& path, int depth,
                 std::string& error) {
  auto typeName = object.find("__typename");
  if (typeName == object.end() || !typeName->is_string()) {
    error = path + ": an entry needs a text \"__typename\"";
    return false;
  }
  // Written ahead of the loop wherever it stands in the JSON object, because readers expect the
  // type name at position 1.
  encoder.SetTypename(typeName->get_ref<const std::string&>());
  for (const auto& [name, value] : object.items()) {
    if (name == "__typename") continue;
    const Value key = KeyOf(name);
    if (key.isAbsent()) {
      error = path + ": the key \"" + name + "\" is neither #<32-bit number> nor a text";
      return false;
    }
    if (!EncodeField(key, value, encoder, path + "/" + name, depth, error)) return false;
  }
  return true;
}

}  // namespace

// The "#" marks integer keys, so a text that itself starts with "#" gets a second one: 3 becomes
// "#3" and the text "#3" becomes "##3".
std::string JsonKey(const Value& key) {
  if (key.isInteger()) return "#" + std::to_string(*key.asInteger());
  const std::string text = ToText(key);
  return !text.empty() && text[0] == '#' ? "#" + text : text;
}

std::optional<Json> BundleToJson(std::string bytes) {
  std::string error;
  return BundleToJson(std::move(bytes), error);
}

std::optional<Json> BundleToJson(std::string bytes, std::string& error) {
  // Taken before the bytes are moved away; the budget is derived from it.
  const std::size_t size = bytes.size();
  auto serializer = FSerializer::Make();
  auto data = serializer->GetDecoderFromBuffer(std::move(bytes));
  if (!data) {
    error = "not a valid scene bundle";
    return std::nullopt;
  }
  JsonWriter writer(size);
  std::optional<Json> attributes = writer.Entry(data->View(), Value());
  if (!attributes) {
    error = "its decoded form passes the decode budget of " + std::to_string(writer.Limit()) + " bytes";
    return std::nullopt;
  }
  Json entry = Json::object();
  entry["version"] = serializer->GetVersion().asInteger().value_or(0);
  // Copied out before attributes is moved from below. An entry without a stored type name has no
  // "__typename" key and gives null here.
  entry["typename"] = attributes->contains("__typename") ? (*attributes)["__typename"] : Json(nullptr);
  entry["attributes"] = std::move(*attributes);
  return Json::array({std::move(entry)});
}

std::optional<std::string> BundleToJsonText(std::string bytes, int indent, std::string& error) {
  std::optional<Json> json = BundleToJson(std::move(bytes), error);
  if (!json) return std::nullopt;
  try {
    // dump throws a type_error on text that is not UTF-8; bundle texts are copied as raw bytes, so
    // this is where such a text shows up.
    return json->dump(indent);
  } catch (const Json::type_error&) {
    error = "it holds a text that is not valid UTF-8";
    return std::nullopt;
  }
}

std::optional<std::string> BundleFromJson(const Json& json, std::string& error) {
  if (!json.is_array() || json.size() != 1 || !json[0].is_object()) {
    error = "the bundle's JSON form is a list with one entry {\"version\", \"typename\", \"attributes\"}";
    return std::nullopt;
  }
  const Json& top = json[0];
  auto version = top.find("version");
  auto attributes = top.find("attributes");
  if (version == top.end() || !version->is_number_integer()) {
    error = "\"version\" must be an integer";
    return std::nullopt;
  }
  if (attributes == top.end() || !attributes->is_object()) {
    error = "\"attributes\" must be an object";
    return std::nullopt;
  }
  auto serializer = FSerializer::Make();
  // The first encoder made is the one GetBuffer takes as the root, so this comes before the data
  // encoder.
  auto root = serializer->NewEncoder();
  std::string path = "attributes";
  // The version must be the first member and Data the second, because FromVerified reads them by
  // position. EncodeField also applies the 32-bit range check.
  if (!EncodeField(Value("version"), *version, *root, "version", 0, error)) return std::nullopt;
  auto data = serializer->NewEncoder();
  // The type name comes from "__typename" inside attributes; the outer "typename" is not read.
  if (!EncodeEntry(*attributes, *data, path, 1, error)) return std::nullopt;
  root->SetFieldClass(Value("Data"), *data);
  // This is the first GetBuffer call on a serializer that has encoders, so the text dereferenced
  // below is present.
  Value buffer = serializer->GetBuffer();
  return *buffer.asString();
}

}  // namespace glimmora::core::bundle
