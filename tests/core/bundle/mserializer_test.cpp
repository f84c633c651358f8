// The memory form: attribute maps written directly, the list handed out once.
#include <gtest/gtest.h>

#include "core/bundle/mencoder.h"
#include "core/bundle/mserializer.h"
#include "core/value_names.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::core::bundle {
namespace {

// A serializer that never made an encoder still answers GetBuffer with a table, an empty one, so a
// caller can index the result without first checking for an absent value.
TEST(MSerializer, GetBufferGivesTheRootTableOnceThenEmptyLists) {
  auto none = MSerializer::Make(runtime::Current().Get<value::ClassTable>());
  TablePtr empty = none->GetBuffer().asTable();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  auto serializer = MSerializer::Make(runtime::Current().Get<value::ClassTable>());
  EXPECT_TRUE(serializer->GetVersion().isAbsent());
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("version"), 2);
  TablePtr list = serializer->GetBuffer().asTable();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->length(), 1);
  // Addresses are compared, not contents: the list must hold the encoder's own member table, so an
  // equal copy would fail here.
  EXPECT_EQ(list->at(1).address(), root->GetMemberList().get());
  // The first call gave the root away, so the second must give a fresh empty list and not the same
  // root again.
  TablePtr again = serializer->GetBuffer().asTable();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->empty());
}

TEST(MSerializer, EncodersWriteTheAttributeMap) {
  auto serializer = MSerializer::Make(runtime::Current().Get<value::ClassTable>());
  auto root = serializer->NewEncoder();
  // GetChild returns the general encoder pointer, while SetTypename and GetMemberList are used
  // here on MEncoder. The cast is unchecked and relies on a memory encoder handing out children of
  // its own type.
  auto child = std::static_pointer_cast<MEncoder>(root->GetChild());
  child->SetTypename("Thing");
  child->SetFieldString(Value("name"), "n");
  child->SetFieldString(Value("blank"), "");
  // Zero, 0.0 and false are real values and must be stored. Only an empty text or an empty
  // reference id leaves its key out, as "blank" and "nobody" show.
  child->SetFieldInt(Int(2), 0);
  child->SetFieldDouble(Value("x"), 0.0);
  child->SetFieldBool(Value("off"), false);
  child->SetFieldReference(Value("target"), "abc");
  child->SetFieldReference(Value("nobody"), "");
  root->SetFieldClass(Value("attributes"), *child);

  const TablePtr& map = child->GetMemberList();
  EXPECT_EQ(map->rawget("__typename"), Value("Thing"));
  EXPECT_EQ(map->rawget("name"), Value("n"));
  EXPECT_FALSE(map->has("blank"));
  // The kind is checked as well as the presence, since an integer 0 must not come back as a
  // floating number.
  EXPECT_TRUE(map->rawget(Int(2)).isInteger());
  EXPECT_EQ(map->rawget("x"), Num(0.0));
  EXPECT_EQ(map->rawget("off"), Bool(false));
  EXPECT_FALSE(map->has("nobody"));
  TablePtr ref = map->rawget("target").asTable();
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->rawget("__typename"), Value("reference"));
  EXPECT_EQ(ref->rawget("refid"), Value("abc"));
  EXPECT_EQ(ref->rawget("fieldName"), Value("target"));
  // The two-argument call gives no place, so these keys must be missing altogether and not filled
  // with zero or an empty text.
  for (const char* absent : {"fieldCount", "parentName", "number"}) EXPECT_FALSE(ref->has(absent)) << absent;

  // The parent holds the child's table itself: later writes show through.
  child->SetFieldString(Value("late"), "yes");
  TablePtr held = root->GetMemberList()->rawget("attributes").asTable();
  ASSERT_TRUE(held);
  EXPECT_EQ(held.get(), map.get());
  EXPECT_EQ(held->rawget("late"), Value("yes"));
}

TEST(MSerializer, ReferenceRecordsCarryTheirPlaceWhenGiven) {
  auto serializer = MSerializer::Make(runtime::Current().Get<value::ClassTable>());
  auto list = serializer->NewEncoder();
  // After the key and the id come the count, the position and the parent's key. The count is taken
  // as given: this list stores one member, yet the record says 3.
  list->SetFieldReference(Int(2), "b", Int(3), Int(2), Value("targets"));
  TablePtr ref = list->GetMemberList()->rawget(Int(2)).asTable();
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->rawget("fieldName"), Int(2));
  EXPECT_EQ(ref->rawget("fieldCount"), Int(3));
  EXPECT_EQ(ref->rawget("number"), Int(2));
  EXPECT_EQ(ref->rawget("parentName"), Value("targets"));
}

}  // namespace
}  // namespace glimmora::core::bundle
