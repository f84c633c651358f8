// A pass's Parameters: modifier settings of a CPU emitter, uniforms of a GPU emitter.
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/particles/modifier_curve.h"
#include "render/nodes/particle_description_values.h"
#include "render/nodes/particle_names.h"
#include "render/nodes/particle_node.h"

namespace glimmora::render {
namespace {

namespace d = description;
using tamrixcore::ParticleModifier;

// Entries of a pass's parameter list are turned into settings here along two separate paths. For a
// CPU emitter each data entry is applied at once to the particle modifier, as gravity, a colour
// gradient, a curve, a base value or a random amount. For a GPU emitter an entry becomes a typed
// value queued in parameters, which SetUp later writes to the render. Missing numbers and vectors
// in gradients, curves and uniforms get defaults, while entries of an unknown type are skipped.
void ReadGradient(ParticleModifier& m, const value::Value& points) {
  m.AddColorGradient();
  for (const value::TablePtr& p : d::Entries(points, "a colour gradient")) {
    const maths::vector4 c = d::ListVector(p->get("Value"), 3).value_or(maths::vector4(1.0f));
    m.AddColorPoint(d::Number(p, "Offset").value_or(0.0), maths::vector3(c));
  }
}

void ReadCurve(ParticleModifier& m, int param, const value::Value& points) {
  const std::vector<value::TablePtr> keys = d::Entries(points, "a curve");
  // Tested before the curve is added, so a refused curve leaves nothing half filled. Exactly
  // kMostPoints keys are still accepted.
  if (keys.size() > tamrixcore::ModifierCurve::kMostPoints) {
    corelib::LogError("particle description: a curve of " + std::to_string(keys.size()) +
                      " keys, more than the " + std::to_string(tamrixcore::ModifierCurve::kMostPoints) +
                      " a curve takes, is refused");
    return;
  }
  m.AddCurveParameter(param);
  for (const value::TablePtr& p : keys) {
    const maths::vector4 at = d::ListVector(p->get("Point"), 2).value_or(maths::vector4(0.0f));
    const int left =
        ParticleConstant(d::Text(p, "Left_mode").value_or("")).value_or(tamrixcore::TANGENT_FREE);
    const int right =
        ParticleConstant(d::Text(p, "Right_mode").value_or("")).value_or(tamrixcore::TANGENT_FREE);
    m.AddCurvePoint(param, {at.x, at.y}, d::Number(p, "Left_tangent").value_or(0.0),
                    d::Number(p, "Right_tangent").value_or(0.0), left, right);
  }
}

// One data entry of a named parameter.
void ReadParameterData(ParticleModifier& m, const std::string& name, const value::TablePtr& data) {
  const std::string type = d::Text(data, "Type").value_or("");
  const value::Value value = data->get("Value");
  // Gravity is recognised by its type before the name is looked at, so it works under any name. An
  // unreadable value sets it to zero.
  if (type == "Gravity") {
    m.SetGravity(maths::vector3(d::ListVector(value, 3).value_or(maths::vector4(0.0f))));
    return;
  }
  if (name == "Color") {
    if (type == "Gradient") ReadGradient(m, value);
    return;
  }
  const std::optional<int> param = ParticleConstant(name);
  // The table also holds tangent mode names, so a constant found there must still be checked to be
  // a parameter.
  if (!param || !ParticleModifier::isParameter(*param)) return;
  if (type == "Curve") return ReadCurve(m, *param, value);
  const std::optional<double> n = d::Number(value);
  // A value that is not a number leaves the setting as it was.
  if (type == "Base" && n) m.SetParameter(*param, *n);
  if (type == "Random" && n) m.SetParameterRandomess(*param, *n);
}

// A uniform's value by its data type; absent for the matrix types and unknown types.
value::Value UniformValue(const std::string& type, const value::Value& list) {
  const int count = type == "Float" ? 1 : type == "Vec2" ? 2 : type == "Vec3" ? 3 : type == "Vec4" ? 4 : 0;
  if (count == 0) return {};
  // Type Vec3 with the list 1, 2, 3 has count 3 and ends as the vector3 (1, 2, 3). An unreadable
  // list gives zeros, not an absent value, so its uniform is still queued.
  const maths::vector4 v = d::ListVector(list, count).value_or(maths::vector4(0.0f));
  switch (count) {
    case 1:
      return value::Value::number(v.x);
    case 2:
      return value::Value(maths::vector2(v));
    case 3:
      return value::Value(maths::vector3(v));
    default:
      return value::Value(v);
  }
}

}  // namespace

void ParticleNode::ReadCpuPassParameters(const value::TablePtr& list) {
  if (!Modifier()) return;
  for (const value::TablePtr& entry : d::Entries(value::Value(list), "Parameters")) {
    const std::string name = d::Text(entry, "Name").value_or("");
    for (const value::TablePtr& data : d::Entries(entry->get("Data"), "a parameter's Data"))
      ReadParameterData(*particlemodifier, name, data);
  }
}

void ParticleNode::ReadGpuPassParameters(const value::TablePtr& list) {
  for (const value::TablePtr& entry : d::Entries(value::Value(list), "Parameters")) {
    const std::optional<std::string> name = d::Text(entry, "Name");
    if (!name || name->empty()) continue;
    value::Value value = UniformValue(d::Text(entry, "DataType").value_or(""), entry->get("Value"));
    if (value.isAbsent()) continue;
    // Reached only with a name and a usable value. Repeated names are not merged: a second entry
    // is queued behind the first.
    const int slot = Slot(tamrixcore::UNIFORM, *name);
    parameters.emplace_back(slot, std::move(value));
  }
}

}  // namespace glimmora::render
