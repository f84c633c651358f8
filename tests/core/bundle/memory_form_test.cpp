// The memory form written straight from info entries holds the very tables the memory encoder writes
// through _SerializeCls: the same keys with the same values, in the same order, for every kind of
// member (numbers, booleans, texts, references with their count, position and parent, classes, list
// positions, empty texts and ids left out).
#include "core/bundle/memory_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bundle/form_map.h"
#include "core/bundle/info_entry.h"
#include "core/bundle/mencoder.h"
#include "core/bundle/mserializer.h"
#include "core/bundle/serialization_tool.h"
#include "core/value_names.h"
#include "runtime/runtime.h"
#include "testing/table_difference.h"
#include "value/class_table.h"

namespace glimmora::core::bundle {
namespace {

constexpr std::int64_t kVersion = 7;

// The memory form as the memory encoder writes it.
TablePtr EncoderForm(const TablePtr& entries) {
  auto serializer = MSerializer::Make(runtime::Current().Get<value::ClassTable>());
  auto top = serializer->NewEncoder();
  if (TablePtr entry = entries->at(1).asTable()) {
    top->SetFieldInt(Value("version"), kVersion);
    EncoderPtr child = top->GetChild();
    SerializationTool::_SerializeCls(entry, *child);
    top->SetFieldClass(Value("attributes"), *child);
    const Value typeName = entry->rawget("typename");
    if (const std::string* text = typeName.asString()) top->SetFieldString(Value("typename"), *text);
  }
  return serializer->GetBuffer().asTable();
}

TablePtr Entry(const std::string& typeName, Value value = {}) {
  return MakeInfoEntry(typeName, std::move(value));
}

// A class entry holding one member of every kind, a nested class with its own references, a list
// with integer keys and members that are not stored.
TablePtr RichEntries() {
  TablePtr node = Entry("Node");
  node->rawset("__reference_uuid", Value("id-node"));
  TablePtr members = EntryMembers(node);
  members->rawset("Name", Value(Entry("string", Value("box"))));
  members->rawset("Blank", Value(Entry("string", Value(""))));
  members->rawset("Active", Value(Entry("boolean", Bool(true))));
  members->rawset("Order", Value(Entry("number", Int(3))));
  members->rawset("Scale", Value(Entry("number", Num(0.25))));
  members->rawset("Target", Value(Entry("reference", Value("id-target"))));
  members->rawset("Nobody", Value(Entry("reference", Value(""))));
  members->rawset("NotAnEntry", Value("plain"));
  TablePtr position = Entry("vector3");
  for (const char* axis : {"x", "y", "z"})
    EntryMembers(position)->rawset(axis, Value(Entry("number", Num(1.5))));
  members->rawset("Position", Value(position));
  TablePtr list = Entry("table");
  TablePtr items = EntryMembers(list);
  items->rawset(Int(1), Value(Entry("reference", Value("id-a"))));
  items->rawset(Int(2), Value(Entry("string", Value("second"))));
  items->rawset(Int(4), Value(Entry("reference", Value("id-b"))));
  members->rawset("Items", Value(list));
  TablePtr untyped = MakeInfoEntry("");
  EntryMembers(untyped)->rawset("inner", Value(Entry("boolean", Bool(false))));
  members->rawset("Untyped", Value(untyped));
  TablePtr entries = Table::Make();
  entries->push(Value(node));
  return entries;
}

TEST(MemoryForm, HoldsTheTablesTheMemoryEncoderWrites) {
  struct Case {
    const char* name;
    TablePtr entries;
  };
  TablePtr leaf = Table::Make();
  leaf->push(Value(Entry("Empty")));
  TablePtr bare = Table::Make();
  bare->push(Value(Table::Make()));  // no type name, no members
  for (const Case& c : {Case{"rich", RichEntries()}, Case{"no members", leaf}, Case{"bare", bare},
                        Case{"no entry", Table::Make()}}) {
    SCOPED_TRACE(c.name);
    const TablePtr direct = WriteMemoryForm(c.entries, kVersion);
    const TablePtr encoded = EncoderForm(c.entries);
    ASSERT_TRUE(direct && encoded);
    EXPECT_EQ(testing::TableDifference(*direct, *encoded), "");
  }
  // The references carry what a reader checks: their key, the count of stored members and their place.
  const TablePtr attributes =
      WriteMemoryForm(RichEntries(), kVersion)->at(1).asTable()->rawget("attributes").asTable();
  ASSERT_TRUE(attributes);
  const TablePtr target = attributes->rawget("Target").asTable();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->rawget("fieldCount"), Int(9)) << "the id and the eight members stored";
  EXPECT_EQ(target->rawget("number"), Int(6));
  EXPECT_FALSE(attributes->has("Blank"));
  EXPECT_FALSE(attributes->has("Nobody"));
  const TablePtr items = attributes->rawget("Items").asTable();
  ASSERT_TRUE(items);
  EXPECT_EQ(items->rawget(Int(4)).asTable()->rawget("parentName"), Value("Items"));
}

// A map given its members one by one, keys repeating, holds what the encoder writes for the entry
// whose members table took the same members in the same order: a repeated key keeps its first place
// with its last value, an emptied member is dropped, and the references count and place what is stored.
TEST(MemoryForm, AMapWhoseKeysRepeatHoldsWhatTheEntryWouldGive) {
  struct Step {
    Value key;
    const char* kind;  // "number", "string" or "reference"
    Value value;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a number given again",
       {{"a", "number", Int(1)}, {"r", "reference", Value("id-r")}, {"a", "number", Int(2)}}},
      {"a text emptied",
       {{"a", "string", Value("x")}, {"r", "reference", Value("id-r")}, {"a", "string", Value("")}}},
      {"an empty text filled",
       {{"a", "string", Value("")}, {"r", "reference", Value("id-r")}, {"a", "string", Value("x")}}},
      {"a reference given again",
       {{"r", "reference", Value("id-1")}, {"b", "number", Int(1)}, {"r", "reference", Value("id-2")}}},
      {"a reference emptied and filled",
       {{"r", "reference", Value("id-1")},
        {"s", "reference", Value("id-s")},
        {"r", "reference", Value("")},
        {"t", "string", Value("x")},
        {"r", "reference", Value("id-3")}}},
      {"no repeats, an empty text", {{"a", "string", Value("")}, {"r", "reference", Value("id-r")}}},
      {"a list whose middle text is empty",
       {{Int(1), "string", Value("x")},
        {"r", "reference", Value("id-r")},
        {Int(2), "string", Value("")},
        {Int(3), "string", Value("z")},
        {"s", "reference", Value("id-s")}}},
      {"a list whose middle reference is empty",
       {{Int(1), "reference", Value("id-1")},
        {Int(2), "reference", Value("")},
        {Int(3), "reference", Value("id-3")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TablePtr entry = Entry("Holder");
    entry->rawset("__reference_uuid", Value("id-holder"));
    FormWriting writing;
    FormMap map(writing, Value());
    map.TypeName(Value("Holder"));
    map.Uuid(Value("id-holder"));
    for (const Step& step : c.steps) {
      EntryMembers(entry)->rawset(step.key, Value(Entry(step.kind, step.value)));
      const std::string kind = step.kind;
      if (kind == "number") map.Put(step.key, Num(*step.value.asNumber()));
      if (kind == "string") map.Text(step.key, step.value);
      if (kind == "reference") map.Reference(step.key, step.value);
    }
    TablePtr entries = Table::Make();
    entries->push(Value(entry));
    const TablePtr given = MemoryFormOf(map.Finish(), Value("Holder"), kVersion);
    EXPECT_EQ(testing::TableDifference(*given, *EncoderForm(entries)), "");
    EXPECT_TRUE(writing.leftOut.empty()) << "a finished map leaves nothing behind";
  }
}

}  // namespace
}  // namespace glimmora::core::bundle
