// The map of stored ids answers every read and write as a plain table holding the same entries,
// whether the writes came before its first read (kept until then) or after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/stored_ids.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

// Makes the same writes to a StoredIds map and to a plain Table and compares the two as text. The
// text holds length, count and the entries as iteration gives them, so a wrong order shows as well
// as a wrong value. Entries reads the map, so it is called only after the writes of a case are
// done; otherwise it would end the stage in which writes are kept. The last test checks that
// NodeMap hands out this kind of map.
std::string Entries(const Table& table) {
  std::string out = "#" + std::to_string(table.length()) + " n" + std::to_string(table.count()) + ":";
  for (const auto& [key, value] : table) out += " " + ToText(key) + "=" + ToText(value);
  return out;
}

TEST(StoredIds, AnswersAsAPlainTableOfTheSameEntries) {
  using Steps = std::function<void(Table&)>;
  const std::vector<std::pair<const char*, Steps>> cases = {
      {"ids in the order they came",
       [](Table& t) {
         for (const char* id : {"c", "a", "b"}) t.rawset(Value(id), Value(std::string("node ") + id));
       }},
      {"an id written again keeps its place and takes the new object",
       [](Table& t) {
         // The outcome is a, b, with a holding "again".
         t.rawset(Value("a"), Value("first"));
         t.rawset(Value("b"), Value("b"));
         t.rawset(Value("a"), Value("again"));
       }},
      {"an id taken out and written again goes last",
       [](Table& t) {
         t.rawset(Value("a"), Value("a"));
         t.rawset(Value("b"), Value("b"));
         // Writing an absent value removes the id, so the next write counts as new and the order
         // becomes b, a.
         t.rawset(Value("a"), Value());
         t.rawset(Value("a"), Value("back"));
       }},
      {"written after a read as well as before",
       [](Table& t) {
         t.rawset(Value("a"), Value("a"));
         // This read ends the keeping stage halfway; the later writes add b and remove a, which
         // leaves b alone.
         EXPECT_EQ(t.rawget(Value("a")), Value("a"));
         t.rawset(Value("b"), Value("b"));
         t.rawset(Value("a"), Value());
       }},
      {"keys of every kind, then cleared and written again",
       [](Table& t) {
         t.rawset(Int(1), Value("one"));
         t.rawset(Num(2.0), Value("two"));
         t.rawset(Value("x"), Value("x"));
         // The clear comes before any read, so it must also drop writes that are only being kept.
         // Just y remains.
         t.clear();
         t.rawset(Value("y"), Value("y"));
       }},
  };
  for (const auto& [name, steps] : cases) {
    SCOPED_TRACE(name);
    TablePtr plain = Table::Make();
    auto ids = StoredIds::Make();
    // Every case ends with fewer than four entries, so the announced number must not show in the
    // result.
    ids->Expect(4);
    steps(*plain);
    steps(*ids);
    EXPECT_EQ(Entries(*ids), Entries(*plain));
    // Some of these keys are missing in each case, so the answers for unknown ids are compared
    // too.
    for (const Value& key : {Value("a"), Value("b"), Value("c"), Value("x"), Value("y"), Int(1), Int(2)})
      EXPECT_EQ(ids->rawget(key), plain->rawget(key)) << ToText(key);
  }
}

TEST(StoredIds, AnIdHandedOverIsWrittenAsRawsetWritesIt) {
  // Before the first read and after it; text ids, a whole number stored as a number, another number,
  // an id written again, an id taken out.
  const std::vector<std::pair<Value, Value>> writes = {
      {Value("a"), Value("first")}, {Num(1.0), Value("one")},     {Num(2.5), Value("half")},
      {Value("b"), Value("b")},     {Value("a"), Value("again")}, {Value("b"), Value()},
  };
  for (bool readFirst : {false, true}) {
    SCOPED_TRACE(readFirst ? "after a read" : "before any read");
    TablePtr plain = Table::Make();
    auto ids = StoredIds::Make();
    if (readFirst) {
      // Asking for an unknown id is enough to count as the first read.
      EXPECT_TRUE(ids->rawget(Value("none")).isAbsent());
    }
    for (const auto& [key, value] : writes) {
      plain->rawset(key, value);
      // The writes are walked once per round, so Take gets a copy that it may empty.
      Value id = key;
      ids->Take(std::move(id), value);
    }
    EXPECT_EQ(Entries(*ids), Entries(*plain));
    // The id was written as the number 1.0 and must be found by the integer 1.
    EXPECT_EQ(ids->rawget(Int(1)), Value("one"));
  }
}

TEST(StoredIds, IsTheMapOfEveryLoadRecord) {
  TablePtr record = MakeLoadRecord();
  // The cast gives null for a table of another kind, so this checks the type of the map and not
  // its content.
  EXPECT_NE(dynamic_cast<StoredIds*>(NodeMap(Value(record)).get()), nullptr);
  TablePtr bare = Table::Make();
  EXPECT_NE(dynamic_cast<StoredIds*>(NodeMap(Value(bare)).get()), nullptr) << "made when missing";
}

}  // namespace
}  // namespace glimmora::bundle_loading
