#include <gtest/gtest.h>

#include "core/members/duplicate.h"
#include "core/members/member_register.h"
#include "core/support/native_stand_ins.h"
#include "core/types/script_types.h"
#include "core/value_names.h"
#include "value/error.h"

namespace glimmora::core {
namespace {

using types::ScriptTypes;

// Wraps the new object in a Value so that it can be handed to MemberRegister as the member's type,
// with args going to the type's constructor, such as the node type a reference points to.
Value Make(const ClassPtr& type, const Values& args = {}) {
  return Value(Construct(type, args));
}

// Items hold a list of their own; holders hold a list of items, a plain record, a reference to a
// node and a node they own.
struct Classes {
  ClassPtr item, holder;
  // Array and reference members are registered with a type object; "settings", "owned", "kind" and
  // "name" are registered without one, so their treatment follows from the value they hold. Two
  // reference members let one test hold a target that is in the clones table beside one that
  // isn't.
  Classes() {
    item = Extend(ObjectClass(), "Item");
    MemberRegister(item, "value");
    MemberRegister(item, "tags", Make(ScriptTypes().ArrayType));
    holder = Extend(ObjectClass(), "Holder");
    MemberRegister(holder, "items", Make(ScriptTypes().ArrayType));
    MemberRegister(holder, "settings");
    MemberRegister(holder, "target",
                   Make(ScriptTypes().ReferenceType, {test::TypeValue(test::StandInNode::Type())}));
    MemberRegister(holder, "other",
                   Make(ScriptTypes().ReferenceType, {test::TypeValue(test::StandInNode::Type())}));
    MemberRegister(holder, "owned");
    MemberRegister(holder, "kind");
    MemberRegister(holder, "name");
  }
  // Each call builds a new tag list, so items never share one before they are copied.
  TablePtr Item(std::int64_t value, std::initializer_list<Value> tags) {
    TablePtr t = Construct(item);
    t->set("value", Int(value));
    t->set("tags", Value(Table::List(tags)));
    return t;
  }
};

TEST(Duplicate, ListsAreCopiedElementByElementAndPlainRecordsComeOutAbsent) {
  Classes c;
  TablePtr source = Construct(c.holder);
  TablePtr first = c.Item(1, {Value("a"), Value("b")});
  TablePtr second = c.Item(2, {Value("c")});
  source->set("items", Value(Table::List({Value(first), Value(second)})));
  auto settings = Table::Make();
  settings->rawset("x", Int(1));
  source->set("settings", Value(settings));
  source->set("kind", Value(ScriptTypes().IntType));  // a type is shared, not turned into an object
  source->set("name", Value("holder"));

  TablePtr copy = _Duplicate(Value(source), nullptr).asTable();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, source);
  // The copy keeps the very same class, not one that merely has the same name.
  EXPECT_EQ(copy->classLink(), c.holder);
  EXPECT_TRUE(copy->get("settings").isAbsent());
  EXPECT_TRUE(copy->get("kind") == Value(ScriptTypes().IntType));
  EXPECT_EQ(*copy->get("name").asString(), "holder");

  TablePtr items = copy->get("items").asTable();
  ASSERT_TRUE(items);
  EXPECT_NE(items, source->get("items").asTable());
  ASSERT_EQ(items->length(), 2);
  TablePtr firstCopy = items->at(1).asTable();
  TablePtr secondCopy = items->at(2).asTable();
  EXPECT_NE(firstCopy, first);
  EXPECT_EQ(firstCopy->classLink(), c.item);
  EXPECT_EQ(*firstCopy->get("value").asInteger(), 1);
  // Nested lists are lists of their own, each holding only its own elements.
  TablePtr firstTags = firstCopy->get("tags").asTable();
  // Both tag lists come from a single registration on the item class. If the copies filled one
  // list shared through the class, the lengths 2 and 1 would not come out, and "c" would not be
  // first in the second list.
  TablePtr secondTags = secondCopy->get("tags").asTable();
  EXPECT_NE(firstTags, first->get("tags").asTable());
  EXPECT_NE(firstTags, secondTags);
  EXPECT_EQ(firstTags->length(), 2);
  EXPECT_EQ(secondTags->length(), 1);
  EXPECT_EQ(*secondTags->at(1).asString(), "c");
}

TEST(Duplicate, ListsStopAtTheFirstAbsentElement) {
  Classes c;
  TablePtr source = Construct(c.holder);
  // Positions 1 and 3 are filled and 2 is empty. Copying ends at position 2, so the item at 3 is
  // not reached and the copied list has one entry.
  auto items = Table::Make();
  items->rawset(1, Value(c.Item(1, {})));
  items->rawset(3, Value(c.Item(3, {})));
  source->set("items", Value(items));
  TablePtr copy = _Duplicate(Value(source), nullptr).asTable();
  EXPECT_EQ(copy->get("items").asTable()->count(), 1u);
}

TEST(Duplicate, ReferencesMapThroughTheClonesAndOtherNativeValuesAreDuplicated) {
  Classes c;
  auto listed = test::StandInNode::Make("listed", "id-listed");
  auto replacement = test::StandInNode::Make("replacement", "id-replacement");
  auto unlisted = test::StandInNode::Make("unlisted", "id-unlisted");
  auto owned = test::StandInNode::Make("owned", "id-owned");
  TablePtr source = Construct(c.holder);
  source->set("target", Value(listed));
  source->set("other", Value(unlisted));
  source->set("owned", Value(owned));
  // The table maps the id of an original node to the node that takes its place. A reference whose
  // id is not in it, such as id-unlisted, keeps pointing to the original.
  auto clones = Table::Make();
  clones->rawset("id-listed", Value(replacement));
  clones->rawset("id-owned", Value(replacement));  // only reference members consult the map

  TablePtr copy = _Duplicate(Value(source), clones).asTable();
  EXPECT_EQ(copy->get("target").asHandle(), replacement);
  EXPECT_EQ(copy->get("other").asHandle(), unlisted);
  // The map has an entry for id-owned, yet the copy must hold a new node with the old name:
  // "owned" is no reference member, so its value is duplicated and the replacement is not used.
  auto ownedCopy = copy->get("owned").asHandleOf<test::StandInNode>();
  ASSERT_TRUE(ownedCopy);
  EXPECT_NE(ownedCopy, owned);
  EXPECT_EQ(*ownedCopy->name.asString(), "owned");
  EXPECT_EQ(owned->duplicates, 1);
  // References are only redirected or shared, so neither of their targets may be duplicated, with
  // or without an entry in the map.
  EXPECT_EQ(listed->duplicates + unlisted->duplicates, 0);

  // Without a map, references stay shared.
  EXPECT_EQ(_Duplicate(Value(source), nullptr).asTable()->get("target").asHandle(), listed);
}

TEST(Duplicate, PathListsAndReferenceListsAreCopiedNotDropped) {
  ClassPtr cls = Extend(ObjectClass(), "Lists");
  // These two array types are registered under types of their own, apart from ArrayType, and need
  // the same result: a new list with the elements in their old places.
  MemberRegister(cls, "paths", Make(ScriptTypes().FilePathArrayType));
  MemberRegister(cls, "targets",
                 Make(ScriptTypes().ReferenceArrayType, {test::TypeValue(test::StandInNode::Type())}));
  auto listed = test::StandInNode::Make("listed", "id-a");
  auto unlisted = test::StandInNode::Make("unlisted", "id-b");
  auto replacement = test::StandInNode::Make("replacement");
  TablePtr source = Construct(cls);
  source->set("paths", Value(Table::List({Value("a.png"), Value("b.png")})));
  // One list mixes a node that has a clone with one that has none, so the lookup has to be made
  // for each element: position 1 becomes the replacement and position 2 stays the original.
  source->set("targets", Value(Table::List({Value(listed), Value(unlisted)})));
  auto clones = Table::Make();
  clones->rawset("id-a", Value(replacement));

  TablePtr copy = _Duplicate(Value(source), clones).asTable();
  TablePtr paths = copy->get("paths").asTable();
  ASSERT_TRUE(paths);
  EXPECT_NE(paths, source->get("paths").asTable());
  EXPECT_EQ(paths->length(), 2);
  EXPECT_EQ(*paths->at(2).asString(), "b.png");
  TablePtr targets = copy->get("targets").asTable();
  ASSERT_TRUE(targets);
  EXPECT_NE(targets, source->get("targets").asTable());
  ASSERT_EQ(targets->length(), 2);
  EXPECT_EQ(targets->at(1).asHandle(), replacement);
  EXPECT_EQ(targets->at(2).asHandle(), unlisted);
  EXPECT_EQ(listed->duplicates + unlisted->duplicates, 0);
}

TEST(Duplicate, FailuresRaise) {
  // A class that cannot be created by its name (unnamed extension keeps a registered base's name, so
  // use a record whose name no class holds).
  ClassPtr cls = Extend(ObjectClass(), "Lost");
  TablePtr lost = Construct(cls);
  // The object is valid when constructed; only the name set on it afterwards matches no class, so
  // creating the copy by that name fails and raises an Error.
  lost->set("__name", Value("NoSuchType"));
  EXPECT_THROW(_Duplicate(Value(lost), nullptr), Error);

  // A record that holds itself cannot be copied member by member forever.
  ClassPtr self = Extend(ObjectClass(), "Loop");
  // "next" is registered without a type, so the object in it is copied in depth and not shared as
  // a reference would be. Following it leads back to the same object, and the copy must end in an
  // Error instead of recursing without end.
  MemberRegister(self, "next");
  TablePtr loop = Construct(self);
  loop->set("next", Value(loop));
  EXPECT_THROW(_Duplicate(Value(loop), nullptr), Error);
  loop->set("next", Value());  // break the cycle for the leak checker
}

}  // namespace
}  // namespace glimmora::core
