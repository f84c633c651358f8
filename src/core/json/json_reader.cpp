/*
 * Builds values directly from the events of nlohmann's SAX parser. Opening an object or array
 * pushes a level with a new table, finished values go through Add into the innermost level, and
 * closing pops the level and adds its table to the one around it. A value added with no level open
 * is the document itself. A handler returns false to stop the parse, and ReadJsonText then passes
 * on the reason kept in `error`.
 */
#include "core/json/json_reader.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/json/json_value.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

using Events = nlohmann::json;

// The parser's events turned into values: one open table per nesting level.
class ValueBuilder : public nlohmann::json_sax<Events> {
 public:
  bool null() override { return Add(Value()); }
  bool boolean(bool b) override { return Add(Bool(b)); }
  bool number_integer(std::int64_t i) override { return Add(Int(i)); }
  // The parser reports integers without a minus sign here, so 5 still becomes an integer; from
  // 2^63 on the value becomes a double and may be rounded.
  bool number_unsigned(std::uint64_t u) override {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return Add(Int(static_cast<std::int64_t>(u)));
    return Add(Num(static_cast<double>(u)));
  }
  bool number_float(double d, const std::string&) override { return Add(Num(d)); }
  bool string(std::string& s) override { return Add(Value(s)); }
  bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(std::string& k) override {
    open_.back().key = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const Events::exception& e) override {
    return Fail(e.what());
  }

  Value result;
  std::string error;

 private:
  struct Level {
    TablePtr table;
    bool array;
    std::int64_t position = 0;
    // Kept per level, so the key waiting for a nested table is still there once that table closes.
    std::string key;
  };

  bool Fail(std::string reason) {
    error = std::move(reason);
    return false;
  }
  bool Open(bool array) {
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth))
      return Fail("the document nests deeper than " + std::to_string(kMaxJsonDepth));
    open_.push_back(Level{Table::Make(), array, 0, {}});
    return true;
  }
  bool Close() {
    // Taken out before the pop destroys the level, and added after it so that the table lands in
    // the parent.
    Value done(std::move(open_.back().table));
    open_.pop_back();
    return Add(std::move(done));
  }
  bool Add(Value value) {
    if (++values_ > kMaxJsonValues)
      return Fail("the document holds more than " + std::to_string(kMaxJsonValues) + " values");
    if (open_.empty()) {
      result = std::move(value);
      return true;
    }
    Level& level = open_.back();
    if (level.array) {
      ++level.position;
      // A null still uses up its position: [1,null,3] fills positions 1 and 3.
      if (!value.isNil()) level.table->rawset(level.position, std::move(value));
    } else {
      level.table->rawset(std::string_view(level.key), std::move(value));  // null removes a repeat
    }
    return true;
  }

  std::vector<Level> open_;
  std::size_t values_ = 0;
};

}  // namespace

std::optional<Value> ReadJsonText(std::string_view text, std::string& error) {
  ValueBuilder builder;
  if (!Events::sax_parse(text.begin(), text.end(), &builder) || !builder.error.empty()) {
    error = builder.error.empty() ? std::string("not valid JSON") : builder.error;
    return std::nullopt;
  }
  // The text null gives an optional holding an absent value, unlike the empty optional of a
  // failure.
  return std::move(builder.result);
}

}  // namespace glimmora::core
