/*
 * Counts the values in a JSON text with a SAX pass whose handler keeps nothing but a counter, then
 * compares that counter with the bound. The handler's return value steers the parser.
 */
#include "behaviortree/tree_text.h"

#include <string>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/tressel3.h"
#include "core/json/json_value.h"
#include "platform/corelib/log.h"

namespace glimmora::behaviortree {
namespace {

// Counts the values of a JSON text as the parser meets them, and stops it past `most`.
class ValueCount {
 public:
  using Json = core::Json;
  explicit ValueCount(std::int64_t most) : most_(most) {}
  std::int64_t count() const { return count_; }

  bool null() { return Add(); }
  bool boolean(bool) { return Add(); }
  bool number_integer(Json::number_integer_t) { return Add(); }
  bool number_unsigned(Json::number_unsigned_t) { return Add(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return Add(); }
  bool string(Json::string_t&) { return Add(); }
  bool binary(Json::binary_t&) { return Add(); }
  bool start_object(std::size_t) { return Add(); }
  bool key(Json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return Add(); }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  // Returning false ends the parse. With most_ = 3 the fourth value makes count_ 4 and stops it.
  // Keys and closing brackets do not come here, so {"a":[1,2]} counts as 4: the object, the array
  // and two numbers.
  bool Add() { return ++count_ <= most_; }
  std::int64_t most_;
  std::int64_t count_ = 0;
};

}  // namespace

bool WithinValueBound(std::string_view text, std::int64_t most) {
  ValueCount count(most);
  core::Json::sax_parse(text, &count);
  // The result of sax_parse is not used, since false can mean a syntax error as well as a passed
  // bound; the count tells the two apart.
  if (count.count() <= most) return true;
  corelib::LogError("behaviour tree: its JSON holds more than " + std::to_string(most) +
                    " values: " + std::string(kInvalidTreeText));
  return false;
}

bool WithinTreeBounds(std::string_view text) {
  return WithinValueBound(text, BehaviorTree::kMaxValues);
}

}  // namespace glimmora::behaviortree
