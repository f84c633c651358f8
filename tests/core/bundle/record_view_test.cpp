// A stored record read in place through its view and read from the decoded memory form answer
// alike: the same keys in the same order, the same values, the same nested records.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/bundle/attribute_map.h"
#include "core/bundle/decode_budget.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/opened_bundle.h"
#include "core/bundle/record_view.h"
#include "core/value_names.h"
#include "encoded_bundle.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {
namespace {

using Fill = test::FillEntry;

// Starts a nested entry that is not yet part of its parent: the caller fills it and then stores it
// with SetFieldClass under the key it chooses.
std::shared_ptr<FEncoder> Child(FEncoder& parent, std::string_view typeName) {
  return test::ChildEntry(parent, typeName);
}

std::string Bundle(const Fill& fill, std::int64_t version = 2) {
  return test::EncodedBundle(version, fill);
}

// One step of a walk, kept so that two walks can be compared by index and not only by key.
struct Member {
  Value key;
  RecordField field;
};

std::vector<Member> Members(const RecordView& record) {
  std::vector<Member> members;
  record.ForEach([&](const Value& key, const RecordField& field) { members.push_back({key, field}); });
  return members;
}

// The keys of a walk of every member but the type name, and the keys of the whole walk without it.
void ExpectMembersWalkSkipsOnlyTheTypeName(const RecordView& record, const std::string& where) {
  // The expected keys come from the full walk with the type name filtered out, so the two walks
  // check each other. Comparing vectors makes order count as well as content.
  std::vector<Value> whole;
  record.ForEach([&](const Value& key, const RecordField&) {
    if (!key.isText("__typename")) whole.push_back(key);
  });
  std::vector<Value> members;
  record.ForEachMember([&](const Value& key, const RecordField& field) {
    // A walk must never hand out a member without a value, or a caller would take it for a stored
    // one.
    EXPECT_FALSE(field.isAbsent()) << where;
    members.push_back(key);
  });
  EXPECT_EQ(members, whole) << where;
}

// Compares two records member by member, in walk order and by key, nested records included.
void ExpectSameRecord(const RecordView& expected, const RecordView& actual, const std::string& where) {
  EXPECT_EQ(expected.TypeName(), actual.TypeName()) << where;
  EXPECT_EQ(expected.TypeNameText(), actual.TypeNameText()) << where;
  ExpectMembersWalkSkipsOnlyTheTypeName(expected, where + " (expected)");
  ExpectMembersWalkSkipsOnlyTheTypeName(actual, where);
  const std::vector<Member> want = Members(expected);
  const std::vector<Member> got = Members(actual);
  // The loop below indexes both lists with one counter, so unequal sizes have to stop here. ASSERT
  // leaves only this helper, and the calling test goes on.
  ASSERT_EQ(want.size(), got.size()) << where;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::string at = where + "/" + ToText(want[i].key);
    EXPECT_EQ(want[i].key, got[i].key) << at << " (member " << i << ")";
    // The same member is fetched again by key, because the walk and the lookup can go wrong
    // separately, for instance on a key that was stored twice.
    const RecordField byKey = actual.Get(want[i].key);
    // These checks must come before record() or plain() is called, since a field is either one or
    // the other.
    ASSERT_EQ(want[i].field.isRecord(), got[i].field.isRecord()) << at;
    ASSERT_EQ(want[i].field.isRecord(), byKey.isRecord()) << at;
    if (want[i].field.isRecord()) {
      ExpectSameRecord(want[i].field.record(), got[i].field.record(), at);
      ExpectSameRecord(want[i].field.record(), byKey.record(), at + " (by key)");
    } else {
      EXPECT_EQ(want[i].field.plain(), got[i].field.plain()) << at;
      EXPECT_EQ(want[i].field.plain(), byKey.plain()) << at << " (by key)";
      // The kind is compared on its own, so an integer that comes back as a floating number fails
      // even if the two count as equal.
      EXPECT_EQ(want[i].field.plain().kind(), got[i].field.plain().kind()) << at;
    }
  }
  EXPECT_TRUE(actual.Get("no such key").isAbsent()) << where;
}

void ExpectSameTable(const Value& expected, const Value& actual, const std::string& where) {
  const Table* want = expected.tablePointer();
  const Table* got = actual.tablePointer();
  // Plain values end the recursion here. So does a table facing a plain value, which the
  // comparison then reports as a difference.
  if (want == nullptr || got == nullptr) {
    EXPECT_EQ(expected, actual) << where;
    return;
  }
  auto a = want->begin();
  auto b = got->begin();
  // The two tables are walked in step, so the same members in another order fail. The loop stops
  // at the shorter one, and the check after it catches the members left over in the longer.
  for (; a != want->end() && b != got->end(); ++a, ++b) {
    EXPECT_EQ((*a).first, (*b).first) << where;
    ExpectSameTable((*a).second, (*b).second, where + "/" + ToText((*a).first));
  }
  EXPECT_TRUE(a == want->end() && b == got->end()) << where << ": member counts differ";
}

// One stored shape: the function that fills its Data entry and the layout version written beside
// it, 2 unless the case says otherwise.
struct Case {
  const char* name;
  Fill fill;
  std::int64_t version = 2;
};

// Tests below pick cases by position: the reference test uses the second, the damage and budget
// test the first two. Add new cases at the end, or adjust those indexes.
const Case kCases[] = {
    {"nested classes of every plain kind",
     [](FEncoder& data) {
       data.SetTypename("Scene");
       data.SetFieldString(Value("__reference_uuid"), "scene-id");
       auto root = Child(data, "Node");
       root->SetFieldString(Value("Name"), "root");
       root->SetFieldBool(Value("Active"), false);
       root->SetFieldInt(Value("Layer"), -7);
       // 0.1 has no exact binary form, so storing it as a float gives a slightly different number
       // than a double would. Both ways of reading must give the same one.
       root->SetFieldFloat(Value("Scale"), 0.1);
       root->SetFieldDouble(Value("Weight"), 1.0 / 3.0);
       auto inner = Child(*root, "vector3");
       inner->SetFieldDouble(Value("x"), 1);
       inner->SetFieldDouble(Value("y"), 2);
       inner->SetFieldDouble(Value("z"), 3);
       root->SetFieldClass(Value("Position"), *inner);
       // A nested entry with neither type name nor members still has to appear as a record in both
       // forms.
       auto empty = std::static_pointer_cast<FEncoder>(root->GetChild());
       root->SetFieldClass(Value("Nothing"), *empty);
       data.SetFieldClass(Value("RootNode"), *root);
     }},
    {"references forward, back and nested",
     [](FEncoder& data) {
       data.SetTypename("Holder");
       // This id belongs to an entry written further down, and the holder's own id is stored only
       // after this reference, so neither can be known when the reference is met.
       data.SetFieldReference(Value("first"), "later-id");
       data.SetFieldString(Value("__reference_uuid"), "holder-id");
       auto list = Child(data, "table");
       list->SetFieldReference(Int(1), "holder-id");
       list->SetFieldReference(Int(2), "later-id");
       data.SetFieldClass(Value("targets"), *list);
       auto later = Child(data, "Thing");
       later->SetFieldString(Value("__reference_uuid"), "later-id");
       later->SetFieldReference(Value("back"), "holder-id");
       data.SetFieldClass(Int(7), *later);
     }},
    {"lists out of order, with gaps and beside text keys",
     [](FEncoder& data) {
       data.SetTypename("table");
       data.SetFieldString(Value("label"), "mixed");
       // The integer keys arrive as 3, 1, 2, 5, 0, -1: out of order, with 4 missing, and with two
       // keys below the start of a list. The walk order must still agree between the two forms.
       data.SetFieldInt(Int(3), 30);
       data.SetFieldInt(Int(1), 10);
       data.SetFieldInt(Int(2), 20);
       data.SetFieldInt(Int(5), 50);
       data.SetFieldInt(Int(0), 0);
       data.SetFieldInt(Int(-1), -10);
       auto gaps = Child(data, "table");
       gaps->SetFieldString(Int(2), "second");
       gaps->SetFieldString(Int(4), "fourth");
       data.SetFieldClass(Value("gaps"), *gaps);
     }},
    {"number-like text keys beside number keys",
     [](FEncoder& data) {
       data.SetTypename("Matrix33");
       // The text keys "1" to "9" hold 0.5 to 4.5. The number key 1 then holds 99.0, so a lookup
       // that mixed up text and number keys would return the wrong value.
       for (int i = 1; i <= 9; ++i) data.SetFieldDouble(Value(std::to_string(i)), i * 0.5);
       data.SetFieldDouble(Int(1), 99.0);
       data.SetFieldString(Value("1.5"), "one and a half");
       data.SetFieldString(Value("-2"), "minus two");
     }},
    {"keys stored twice, the type name among them",
     [](FEncoder& data) {
       data.SetTypename("First");
       // Name, the type name and the number key 1 are each stored twice, the last with a change of
       // kind from integer to text. The comparison names no winner itself; it demands that both
       // forms settle on the same one.
       data.SetFieldString(Value("Name"), "one");
       data.SetFieldInt(Value("Count"), 1);
       data.SetFieldString(Value("Name"), "two");
       data.SetFieldString(Value("__typename"), "Second");
       data.SetFieldInt(Int(1), 1);
       data.SetFieldString(Int(1), "again");
     }},
    {"a scene bundle of layout version 1",
     [](FEncoder& data) {
       data.SetTypename("Actor");
       data.SetFieldString(Value("Name"), "old");
       auto children = Child(data, "table");
       auto node = Child(*children, "Node");
       node->SetFieldString(Value("Name"), "child");
       children->SetFieldClass(Value("child"), *node);
       data.SetFieldClass(Value("ChildNodes"), *children);
     },
     1},
};

TEST(RecordView, StoredEntryAnswersAsItsDecodedMemoryForm) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Bundle(c.fill, c.version);
    // The decoded form is a list whose first item is the top table, with the version and the
    // attributes side by side.
    TablePtr memory = ReadMemoryTable(bytes);
    ASSERT_TRUE(memory);
    TablePtr top = memory->at(1).asTable();
    std::optional<OpenedBundle> opened = OpenBundle(bytes);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->version, top->rawget("version"));
    EXPECT_EQ(opened->version, Int(c.version));
    const RecordView decoded(top->rawget("attributes").asTable());
    // The first comparison goes through the views member by member. The second turns both into
    // plain tables, which tests ToValue on a record read in place.
    ExpectSameRecord(decoded, opened->root, c.name);
    ExpectSameTable(decoded.ToValue(), opened->root.ToValue(), c.name);
  }
}

TEST(RecordView, ReferenceRecordsCarryTheirPlaceInTheirEntry) {
  std::optional<OpenedBundle> opened = OpenBundle(Bundle(kCases[1].fill));
  ASSERT_TRUE(opened);
  const RecordView top = opened->root.Get("first").record();
  EXPECT_EQ(top.TypeNameText(), "reference");
  EXPECT_EQ(top.Get("refid").plain(), Value("later-id"));
  EXPECT_EQ(top.Get("fieldName").plain(), Value("first"));
  // The four are first, __reference_uuid, targets and the entry under 7. The type name is not
  // counted, and first is number 1 because it was stored before the others.
  EXPECT_EQ(top.Get("fieldCount").plain(), Int(4));
  EXPECT_EQ(top.Get("number").plain(), Int(1));
  EXPECT_TRUE(top.Get("parentName").isAbsent()) << "the top entry has no key in a parent";
  const RecordView listed = opened->root.Get("targets").record().Get(Int(2)).record();
  // The parent's name is the key under which the list is stored, not the list's type name.
  EXPECT_EQ(listed.Get("parentName").plain(), Value("targets"));
  EXPECT_EQ(listed.Get("fieldName").plain(), Int(2));
}

TEST(RecordView, TableBackedViewHandsOnTheTableItself) {
  TablePtr table = Table::Make();
  table->rawset("__typename", Value("Thing"));
  TablePtr nested = Table::Make();
  table->rawset("inner", Value(nested));
  const RecordView view(table);
  // Pointers are compared because a view over a table must hand on that table, at the top and
  // nested, without copying it.
  EXPECT_EQ(view.ToValue().tablePointer(), table.get());
  EXPECT_EQ(view.Get("inner").record().ToValue().tablePointer(), nested.get());
  EXPECT_EQ(view.Get("inner").value().tablePointer(), nested.get());
  // Neither a plain text nor a null table makes a view that counts as true, so callers can test a
  // view before reading it.
  EXPECT_FALSE(RecordView::Of(Value("text")));
  EXPECT_FALSE(RecordView(TablePtr()));
}

TEST(RecordView, DamagedOrOverBudgetBuffersOpenAsNothingLikeTheirDecode) {
  const std::string bytes = Bundle(kCases[0].fill);
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"truncated", bytes.substr(0, bytes.size() / 2)},
      {"last byte gone", bytes.substr(0, bytes.size() - 1)},
      {"foreign", std::string(64, 'x')},
  };
  for (const auto& [name, broken] : damaged) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ReadMemoryTable(broken));
    EXPECT_FALSE(OpenBundle(broken));
  }
  std::string flipped = bytes;
  for (std::size_t i = 0; i < flipped.size(); i += 7) {
    flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    // A changed byte may land in a text or a number and leave a buffer that still decodes. So the
    // test asks only that both ways of opening agree, and puts the byte back before changing
    // another.
    EXPECT_EQ(static_cast<bool>(ReadMemoryTable(flipped)), OpenBundle(flipped).has_value()) << "byte " << i;
    flipped[i] = bytes[i];
  }
  // The budget refuses the same buffers both ways, at its edge too (texts named twice included).
  auto& limits = runtime::Current().Get<DecodeLimits>();
  for (const Case* c : {&kCases[0], &kCases[1]}) {
    const std::string stored = Bundle(c->fill);
    // An unlimited budget lets the decode run to its end, so what it spent is the exact cost of
    // this buffer.
    DecodeBudget measured(std::numeric_limits<std::uint64_t>::max());
    auto data = FSerializer::Make()->GetDecoderFromBuffer(stored);
    ASSERT_TRUE(data);
    ASSERT_TRUE(ReadAttributeMap(data->View(), Value(), measured));
    const std::uint64_t exact = measured.Spent();
    // The edge itself must pass. With a cost of 100, budgets of 100 and 101 open the buffer both
    // ways, while 99 and 50 refuse it both ways.
    for (std::uint64_t budget : {exact - 1, exact, exact + 1, exact / 2}) {
      limits.SetBudget(budget);
      EXPECT_EQ(static_cast<bool>(ReadMemoryTable(stored)), budget >= exact) << c->name << " " << budget;
      EXPECT_EQ(OpenBundle(stored).has_value(), budget >= exact) << c->name << " " << budget;
    }
  }
  // The limits belong to the runtime and not to this test, so the budget set in the loop is
  // cleared for the tests that follow.
  limits.SetBudget(std::nullopt);
}

}  // namespace
}  // namespace glimmora::core::bundle
