// The member list a native reader hands to a filler: it must hold what a table of the same members
// would, in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bundle/member_list.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {
namespace {

std::vector<std::string> KeysOf(const MemberList& list) {
  std::vector<std::string> keys;
  for (const MemberList::Entry& entry : list)
    keys.push_back(entry.key.isString() ? *entry.key.asString() : "?");
  return keys;
}

std::vector<std::string> KeysOf(const Table& table) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : table) keys.push_back(key.isString() ? *key.asString() : "?");
  return keys;
}

TEST(MemberList, SetsAsATableDoes) {
  const NativeMember first{"Name", NativeType::DT_STRING, MemberType::MT_VALUE, {}, {}};
  const NativeMember second{"Name", NativeType::DT_STRING, MemberType::MT_VALUE, {}, {}};
  MemberList list;
  TablePtr table = Table::Make();
  struct Step {
    const char* key;
    Value value;
    const NativeMember* member;
  };
  const Step steps[] = {
      {"Name", Value("a"), &first},     {"Active", Bool(true), nullptr}, {"Layer", Value("4"), nullptr},
      {"Name", Value("b"), &second},  // set again: keeps its place, takes the value
      {"Active", Value(), nullptr},   // absent: taken out
      {"Missing", Value(), nullptr},  // absent and new: nothing
      {"Active", Bool(false), nullptr},
  };
  for (const Step& step : steps) {
    list.Set(Value(step.key), step.value, step.member);
    table->rawset(step.key, step.value);
  }
  EXPECT_EQ(KeysOf(list), (std::vector<std::string>{"Name", "Layer", "Active"}));
  EXPECT_EQ(KeysOf(list), KeysOf(*table));
  EXPECT_EQ(KeysOf(*list.ToTable()), KeysOf(*table));
  EXPECT_EQ(list.Get("Name"), Value("b"));
  EXPECT_EQ(list.Get("Active"), Bool(false));
  EXPECT_TRUE(list.Get("Missing").isAbsent());
  EXPECT_EQ(list.begin()->member, &first) << "the first member read for a key stays the one it names";
  EXPECT_EQ(list.ToTable()->rawget("Layer"), Value("4"));
}

// The stored id goes beside the members: no filler sees it, as when a table of the members had it
// taken out before the filler ran.
TEST(MemberList, TheReferenceIdIsKeptBesideTheMembers) {
  MemberList list;
  list.Set(Value("Name"), Value("a"));
  list.Set(Value("__reference_uuid"), Value("stored as a member"));
  list.Set(Value("Layer"), Value("4"));
  list.SetReferenceId(Value("0123"));
  EXPECT_EQ(list.ReferenceId(), Value("0123"));
  EXPECT_EQ(KeysOf(list), (std::vector<std::string>{"Name", "Layer"}));
  EXPECT_EQ(KeysOf(*list.ToTable()), (std::vector<std::string>{"Name", "Layer"}));
  EXPECT_TRUE(MemberList().ReferenceId().isAbsent());
}

}  // namespace
}  // namespace glimmora::core::bundle
