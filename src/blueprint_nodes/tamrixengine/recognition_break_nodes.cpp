/*
 * Splits one detection record or collision point on input 1 into separate outputs.
 * RecognitionBreakNodes declares each node with its pins and a body: Fields builds a body from a
 * list of record keys, while BreakFaceAttribute and BreakCollision are bodies of their own. The
 * bodies write their outputs by index, so the order of keys or getters must equal the order of the
 * Out calls.
 */
#include "blueprint_nodes/tamrixengine/recognition_break_nodes.h"

#include <utility>

#include "blueprint/core/builtin_types.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "value/table.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// A field of the record and the zero value that stands for it when the record or the field is absent
// (an array: a new empty one at every run, so no two runs share it).
enum class Zero { Vector2, Vector3, Array };
// `name` is a key of the record, kept as a bare pointer by a node body that outlives the declaring
// call, so it must be a string literal or other static text.
struct Field {
  const char* name;
  Zero zero;
};

// The array case leaves the switch and shares the final return, which makes its table afresh at
// every call.
Value ZeroValue(Zero zero) {
  switch (zero) {
    case Zero::Vector2:
      return Value(maths::vector2(0.0f));
    case Zero::Vector3:
      return Value(maths::vector3(0.0f));
    case Zero::Array:
      break;
  }
  return Value(value::Table::Make());
}

// Moves the list into the returned body, so each body owns its fields. Output i comes from
// fields[i], and a list of five fields gives five outputs even when no record arrives.
NodeBody Fields(std::vector<Field> fields) {
  return [fields = std::move(fields)](BlueNode&, const value::Values& args, value::Values& outputs) {
    const value::Table* record = InputAt(args, 1).tablePointer();
    maths_values::Resize(outputs, fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // A missing record gives an absent value here, so the next line treats it just like a
      // missing field.
      const Value held = record ? record->rawget(Value(fields[i].name)) : Value();
      outputs[i] = held.isAbsent() ? ZeroValue(fields[i].zero) : held;
    }
  };
}

// The 0.0 stands in only when no record arrives; a key missing from a record that did arrive is
// passed on as rawget returns it.
void BreakFaceAttribute(BlueNode&, const value::Values& args, value::Values& outputs) {
  static constexpr const char* kScores[] = {"man", "yellow", "black", "white", "India", "age", "beauty"};
  const value::Table* record = InputAt(args, 1).tablePointer();
  maths_values::Resize(outputs, std::size(kScores));
  for (std::size_t i = 0; i < std::size(kScores); ++i)
    outputs[i] = record ? record->rawget(Value(kScores[i])) : value::Num(0.0);
}

// Asks the point for its values by method name instead of reading fields. An absent point is not
// called at all. The zero vector is chosen per output, so one getter without an answer leaves the
// other two results intact.
void BreakCollision(BlueNode&, const value::Values& args, value::Values& outputs) {
  static constexpr const char* kGetters[] = {"GetCollisionPosition", "GetCollisionWorldPosition",
                                             "GetCollisionDirection"};
  const Value& point = InputAt(args, 1);
  maths_values::Resize(outputs, std::size(kGetters));
  for (std::size_t i = 0; i < std::size(kGetters); ++i) {
    const Value answer = point.isAbsent() ? Value() : core::types::CallIfAnswers(point, kGetters[i]);
    outputs[i] = answer.isAbsent() ? Value(maths::vector3(0.0f)) : answer;
  }
}

}  // namespace

std::vector<NodeDeclaration> RecognitionBreakNodes(runtime::Runtime&) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value real(c.FloatType);
  const Value vector2 = MathsType("vector2"), vector3 = MathsType("vector3");
  const Value points = BlueUtility::GetArrayRtti(vector2),
              flags = BlueUtility::GetArrayRtti(Value(c.BoolType));
  // Gives a node its single input, which the bodies read as input 1.
  auto breaker = [](std::string file, std::string name, const char* pin, const Value& type) {
    return NodeDeclaration(std::move(file), std::move(name)).In(pin, type);
  };
  std::vector<NodeDeclaration> nodes;
  nodes.push_back(breaker("break_face106", "BreakFace106", "Face106", Value(c.Face106Type))
                      .Out("position", vector2)
                      .Out("size", vector2)
                      .Out("landmark", points)
                      .Out("euler", vector3)
                      .Out("visibility", flags)
                      .Run(Fields({{"position", Zero::Vector2},
                                   {"size", Zero::Vector2},
                                   {"landmark", Zero::Array},
                                   {"euler", Zero::Vector3},
                                   {"visibility", Zero::Array}})));
  nodes.push_back(breaker("break_advance134", "Break Advance 134", "Advance134", Value(c.Advance134Type))
                      .Out("landmark", points)
                      .Run(Fields({{"landmark", Zero::Array}})));
  // The record keys of the two landmark arrays differ from the pin names; only their place in the
  // list ties them to the pins.
  nodes.push_back(breaker("break_iris", "BreakIris", "Iris", Value(c.IrisType))
                      .Out("leftEyeCenter", vector2)
                      .Out("rightEyeCenter", vector2)
                      .Out("leftLandmark", points)
                      .Out("rightLandmark", points)
                      .Run(Fields({{"leftEyeCenter", Zero::Vector2},
                                   {"rightEyeCenter", Zero::Vector2},
                                   {"leftEyeLankmark", Zero::Array},
                                   {"rightEyeLankmark", Zero::Array}})));
  // Kept in a variable because a loop adds some of the pins. The seven pins must be added in the
  // order of kScores.
  NodeDeclaration attribute =
      breaker("break_faceattribute", "Break Face Attribute", "FaceAttribute", Value(c.FaceAttributeType))
          .Out("man", real, "score >0.5 is man");
  for (const char* score : {"yellow", "black", "white", "india"}) attribute.Out(score, real, "score");
  nodes.push_back(std::move(attribute.Out("age", real).Out("beauty", real, "score").Run(BreakFaceAttribute)));
  nodes.push_back(breaker("break_collision", "Break Collision", "Collision", Value(c.CollisionDataType))
                      .Out("position in model", vector3)
                      .Out("position in world", vector3)
                      .Out("direction in world", vector3)
                      .Run(BreakCollision));
  // Must directly follow the push of the collision node, because back() means the node added last
  // and, within it, its only input.
  nodes.back().inputs.back().defaultValue = Value(core::Construct(c.NotNullType));
  return nodes;
}

}  // namespace glimmora::blueprint
