// The node list of a load answers every read and write as a plain table holding the same entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/loaded_nodes.h"
#include "bundle_loading/loading_names.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

// Writes a table as one line, so that a single string compare covers the length, the number of
// entries, and the keys and values in the order of iteration. A list of two with one named key
// starts with "#2 n3:".
std::string Entries(const Table& table) {
  std::string out = "#" + std::to_string(table.length()) + " n" + std::to_string(table.count()) + ":";
  for (const auto& [key, value] : table) out += " " + ToText(key) + "=" + ToText(value);
  return out;
}

// Runs the same steps on a plain table and on a LoadedNodes table and compares the results, so the
// plain table sets the expected answer and none is written out here.
TEST(LoadedNodes, AnswersAsAPlainTableOfTheSameEntries) {
  using Steps = std::function<void(Table&, const Value&)>;
  // Each case runs on both tables; PushFront goes through the shared helper.
  const std::vector<std::pair<const char*, Steps>> cases = {
      {"front and back",
       [](Table& t, const Value& self) {
         PushFront(self, Value("a"));
         PushFront(self, Value("b"));
         t.push(Value("actor"));
         PushFront(self, Value("c"));
       }},
      {"replace, then cut the list short",
       [](Table& t, const Value& self) {
         for (const char* v : {"a", "b", "c", "d"}) PushFront(self, Value(v));
         t.rawset(Int(2), Value("B"));
         // Removes an entry from the middle while a fourth still lies behind it; the push that
         // follows must pick the same slot in both tables.
         t.rawset(Int(3), Value());
         t.push(Value("e"));
       }},
      {"numbers past the end join the list once it reaches them",
       [](Table& t, const Value&) {
         // Keys 3 and 2 arrive while 1 is missing. Num(1.0) then has to count as the integer key 1
         // and close the gap, whereas 1.5, 0 and "name" stay outside the list.
         t.rawset(Int(3), Value("three"));
         t.rawset(Int(2), Value("two"));
         t.rawset(Num(1.5), Value("half"));
         t.rawset(Value("name"), Value("list"));
         t.rawset(Num(1.0), Value("one"));
         t.rawset(Int(0), Value("zero"));
       }},
      {"cleared",
       [](Table& t, const Value& self) {
         PushFront(self, Value("a"));
         t.rawset(Value("k"), Value("v"));
         t.clear();
         t.push(Value("after"));
       }},
  };
  for (const auto& [name, steps] : cases) {
    SCOPED_TRACE(name);
    TablePtr plain = Table::Make();
    TablePtr loaded = LoadedNodes::Make();
    steps(*plain, Value(plain));
    steps(*loaded, Value(loaded));
    EXPECT_EQ(Entries(*loaded), Entries(*plain));
    // Looks the keys up directly as well, including ones that a case never set, which must read as
    // absent in both tables.
    for (const Value& key : {Int(1), Int(2), Int(3), Int(4), Num(1.5), Value("name"), Value("k"), Int(0)})
      EXPECT_EQ(loaded->rawget(key), plain->rawget(key)) << ToText(key);
  }
}

}  // namespace
}  // namespace glimmora::bundle_loading
