/*
 * Checks that a call on a function value gives the same answers whether its body writes into a
 * Results object or returns a list. Echo serves as the probe, since what comes back shows which
 * arguments arrived and in what order. The tests move from plain calls to method calls and
 * construction, where the object itself comes in front of the arguments.
 */
#include <gtest/gtest.h>

#include "core/object_model.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::value {
namespace {

// Gives back its arguments in order.
FunctionPtr Echo() {
  return MakeDirectFunction("echo", [](Args args, Results& out) {
    for (const Value& v : args) out.push(v);
  });
}

TEST(DirectCall, DirectAndListBodiesAnswerTheSameEitherWay) {
  const Value direct(Echo());
  const Value listed(MakeFunction("echo", [](const Values& args) -> Values { return args; }));
  const Values args{Int(1), Value("two"), Int(3), Bool(false)};  // past the inline results
  for (const Value& f : {direct, listed}) {
    EXPECT_EQ(Call(f, args), args);
    Results results;
    // A call must replace what the results held: with this value kept, the size below would be 5,
    // not 4.
    results.push(Value("stale"));
    Call(f, Args(args), results);
    ASSERT_EQ(results.size(), args.size());
    for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(results[i], args[i]);
    EXPECT_TRUE(results[args.size()].isAbsent());
    EXPECT_EQ(results.take(), args);
    EXPECT_TRUE(results.empty());
  }
  Results results;
  EXPECT_THROW(Call(Int(1), Args(args), results), Error);
}

TEST(DirectCall, MethodsGetTheirReceiverFirstAtAnyArgumentCount) {
  auto cls = core::Extend(core::ObjectClass(), "Echoing");
  cls->rawset("Echo", Value(Echo()));
  // The object's class sits two levels below the one holding Echo, so the method has to be found
  // through the bases.
  const Value object(core::Construct(core::Extend(core::Extend(cls))));
  for (size_t count : {0u, 1u, 7u, 8u, 12u}) {
    SCOPED_TRACE(count);
    Values args;
    for (size_t i = 0; i < count; ++i) args.push_back(Int(static_cast<std::int64_t>(i)));
    Results results;
    core::CallMethod(object, "Echo", Args(args), results);
    ASSERT_EQ(results.size(), count + 1);
    EXPECT_EQ(results[0], object);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(results[i + 1], args[i]);
    EXPECT_EQ(core::CallMethod(object, "Echo", args).size(), count + 1);  // the list form agrees
  }
  Results results;
  EXPECT_THROW(core::CallMethod(object, "Missing", Args(), results), Error);
  EXPECT_THROW(core::CallMethod(Int(1), "Echo", Args(), results), Error);
}

TEST(DirectCall, ConstructionRunsADirectInitialiserWithAndWithoutArguments) {
  auto cls = core::Extend(core::ObjectClass(), "Counted");
  cls->defDirect("new", [](Args args, Results&) {
    // The new object is argument 0 and is not counted: constructing with two values passes three
    // arguments and stores 2.
    if (auto self = Arg(args, 0).asTable())
      self->rawset("arguments", Int(static_cast<std::int64_t>(args.size()) - 1));
  });
  EXPECT_EQ(core::Construct(cls)->rawget("arguments"), Int(0));
  EXPECT_EQ(core::Construct(cls, {Int(1), Int(2)})->rawget("arguments"), Int(2));
  // The root's initialiser still gives every plain object its static id.
  EXPECT_TRUE(core::Construct(core::Extend(core::ObjectClass(), "Plain"))->rawget("_staticID").isString());
}

}  // namespace
}  // namespace glimmora::value
