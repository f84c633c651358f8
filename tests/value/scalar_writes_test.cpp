#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "value/function.h"
#include "value/table.h"

namespace glimmora::value {
namespace {

Value VectorArrayValue() {
  maths::vector2array array;
  array.PushBack(maths::vector2(1.0f, 2.0f));
  return Value(std::move(array));
}

// One value of every kind, the references' owners kept outside.
std::vector<Value> EveryKind() {
  return {Value(),
          Bool(true),
          Int(-7),
          Num(0.25),
          Value("text"),
          Value(Table::Make()),
          Value(MakeFunction("f", [](const Values&) { return Values{}; })),
          Value(maths::vector1{1.5f}),
          Value(maths::vector2(1.0f, 2.0f)),
          Value(maths::vector3(1.0f, 2.0f, 3.0f)),
          Value(maths::vector4(1.0f, 2.0f, 3.0f, 4.0f)),
          Value(maths::Quaternion(0.5f, 0.5f, 0.5f, 0.5f)),
          Value(maths::Color{0.1f, 0.2f, 0.3f, 0.4f}),
          Value(maths::Matrix33(2.0f)),
          Value(maths::Matrix44(3.0f)),
          VectorArrayValue()};
}

// Assignments and scalar writes between every pair of kinds: the target equals the source (or the
// scalar), a copy leaves its source as it was, a move leaves it absent, and the references each side
// held are released exactly when nothing holds them any more.
TEST(ScalarWrites, AssignmentsAndScalarWritesBetweenEveryPairOfKinds) {
  const std::vector<Value> kinds = EveryKind();
  ASSERT_EQ(kinds.size(), static_cast<size_t>(Kind::Count) - 1);  // every kind but the handle
  for (const Value& from : kinds)
    for (const Value& to : kinds) {
      SCOPED_TRACE(std::string(KindName(from.kind())) + " over " + std::string(KindName(to.kind())));
      Value target = to, source = from;
      target = source;
      EXPECT_EQ(target, from);
      EXPECT_EQ(source, from);
      Value moved = to;
      moved = std::move(source);
      EXPECT_EQ(moved, from);
      EXPECT_TRUE(source.isAbsent());  // NOLINT: a moved-from value is absent
      Value number = to;
      number.setNumber(1.5);
      EXPECT_EQ(number, Num(1.5));
      Value truth = to;
      truth.setBoolean(false);
      EXPECT_EQ(truth, Bool(false));
    }
}

TEST(ScalarWrites, AScalarWrittenOverAReferenceReleasesIt) {
  auto table = Table::Make();
  const std::weak_ptr<Table> watch = table;
  Value v(std::move(table));
  v.setNumber(2.0);
  EXPECT_TRUE(watch.expired());
  const TextPtr text = TextPtr::Make("held");
  Value w(text);
  EXPECT_EQ(text->owners(), 2u);
  w.setBoolean(true);
  EXPECT_EQ(text->owners(), 1u);
}

TEST(ScalarWrites, SelfAssignmentKeepsTheValue) {
  for (const Value& kind : EveryKind()) {
    SCOPED_TRACE(std::string(KindName(kind.kind())));
    Value v = kind;
    Value& alias = v;
    v = alias;
    EXPECT_EQ(v, kind);
    v = std::move(alias);
    EXPECT_EQ(v, kind);
  }
}

// A scalar copied into a table cell and read back is the scalar, its second word included (a number
// key found again by its bits).
TEST(ScalarWrites, ScalarsReadBackFromTablesAsWritten) {
  auto t = Table::Make();
  Value n = Value("first");
  n.setNumber(3.5);
  t->rawset(n, Value("by number"));
  EXPECT_EQ(t->rawget(Num(3.5)), Value("by number"));
  t->rawset("x", n);
  EXPECT_EQ(t->rawget("x"), Num(3.5));
}

}  // namespace
}  // namespace glimmora::value
