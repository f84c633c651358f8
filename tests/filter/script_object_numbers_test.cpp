// Numbers a filter script hands the camera object: a whole number within int is taken, anything else
// (beyond int, fractional, not a number, absent) leaves the camera as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "filter/api/script_objects.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::filter {
namespace {

// Calls a method as a script would with a colon, by placing the object before the arguments. The
// arguments are taken by value, so the insertion leaves the caller's list alone. The object must
// be a table that holds the method itself, since rawget does not consult a metatable.
value::Values CallOn(const value::Value& object, const char* name, value::Values args) {
  args.insert(args.begin(), object);  // called with a colon
  return value::Call(object.asTable()->rawget(name), args);
}

TEST(ScriptObjectNumbers, TheCameraTakesOnlyASequenceWithinInt) {
  auto camera = std::make_shared<render::CameraNode>();
  const value::Value object = runtime::Current().Get<ScriptObjects>().CameraObject(camera);
  ASSERT_TRUE(object.asTable());
  struct Case {
    const char* what;
    value::Value given;
    bool taken;
  };
  // The order matters, because a refused value must leave the last accepted one. After the four
  // accepted values the camera holds the largest int, and the refusals are measured against that.
  // 2^40 cut to 32 bits would be 0, so a plain narrowing would show.
  const Case cases[] = {
      {"a whole number", value::Int(7), true},
      {"a negative one", value::Int(-2000), true},
      {"a number with a whole value", value::Num(12.0), true},
      {"the largest int", value::Int(std::numeric_limits<int>::max()), true},
      {"2^40", value::Int(std::int64_t{1} << 40), false},
      {"2^40 as a number", value::Num(std::ldexp(1.0, 40)), false},
      {"1e300", value::Num(1e300), false},
      {"below int", value::Num(-1e20), false},
      {"not a number", value::Num(std::numeric_limits<double>::quiet_NaN()), false},
      {"infinity", value::Num(std::numeric_limits<double>::infinity()), false},
      {"a fraction", value::Num(2.5), false},
      {"a text", value::Value(std::string("3")), false},
      {"nil", value::Value(), false},
  };
  // Differs from the values below, so the first accepted one is a visible change.
  int expected = 41;
  camera->SetSequence(expected);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallOn(object, "SetSequence", {c.given});
    // Moves only for accepted values. 12.0 is read as the integer 12.
    if (c.taken) expected = static_cast<int>(*c.given.asInteger());
    EXPECT_EQ(camera->GetSequence(), expected);
    // Reads the number back through the script's side too, which must agree with the camera.
    const value::Values answer = CallOn(object, "GetSequence", {});
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].asInteger(), std::optional<std::int64_t>(expected));
  }
  // Too few arguments: nothing changes either.
  CallOn(object, "SetSequence", {});
  EXPECT_EQ(camera->GetSequence(), expected);
}

}  // namespace
}  // namespace glimmora::filter
