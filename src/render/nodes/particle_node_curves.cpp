// The particle node's curve, gradient and parameter operations: names become constants through
// the name table; without a modifier or a constant nothing reaches the engine.
#include "render/nodes/particle_names.h"
#include "render/nodes/particle_node.h"

namespace glimmora::render {
namespace {
// Curve, gradient and parameter calls are forwarded from here to the particle modifier, and the
// node keeps no copy of what they set. A call that takes a parameter name first turns it into a
// constant, and stops with its fallback answer if that or the modifier is missing; gradient and
// gravity calls test the modifier alone. Tangent mode names go through the same table, but an
// unknown one becomes TANGENT_FREE, so the call still goes ahead.
int Mode(const std::string& name) {
  return ParticleConstant(name).value_or(tamrixcore::TANGENT_FREE);
}
}  // namespace

// Runs `body` with the modifier and the constant of `param` when both exist; else answers `none`.
#define GLIMMORA_WITH_PARAM(none, body)           \
  std::optional<int> p = ParticleConstant(param); \
  tamrixcore::ParticleModifier* m = Modifier();   \
  if (!p || !m) return none;                      \
  body

// The macro's first argument is left empty in the void operations, so its early exit expands to a
// plain return. Operations with a result put their fallback value there.
void ParticleNode::AddCurve(const std::string& param) {
  GLIMMORA_WITH_PARAM(, m->AddCurveParameter(*p);)
}
void ParticleNode::RemoveCurve(const std::string& param) {
  GLIMMORA_WITH_PARAM(, m->RemoveCurveParameter(*p);)
}
void ParticleNode::AddCurvePoint(const std::string& param, const std::string& leftMode, double leftTangent,
                                 const std::string& rightMode, double rightTangent,
                                 const maths::vector2& point) {
  // The commas of this call sit inside its parentheses, so the preprocessor takes it as one
  // argument; a bare comma in a body would split it. The modifier wants both tangents before both
  // modes, unlike this method's own parameter order.
  GLIMMORA_WITH_PARAM(
      , m->AddCurvePoint(*p, point, leftTangent, rightTangent, Mode(leftMode), Mode(rightMode));)
}
void ParticleNode::RemoveCurvePoint(const std::string& param, int index) {
  GLIMMORA_WITH_PARAM(, m->RemoveCurvePoint(*p, index);)
}
int ParticleNode::GetCurvePointCount(const std::string& param) const {
  GLIMMORA_WITH_PARAM(0, return m->GetPointsCount(*p);)
}
int ParticleNode::GetCurveLeftTangentMode(const std::string& param, int index) const {
  GLIMMORA_WITH_PARAM(0, return m->GetPointLeftTangentMode(*p, index);)
}
int ParticleNode::GetCurveRightTangentMode(const std::string& param, int index) const {
  GLIMMORA_WITH_PARAM(0, return m->GetPointRightTangentMode(*p, index);)
}
// An unknown mode name does not leave the old mode in place: Mode turns it into TANGENT_FREE, and
// that is set.
void ParticleNode::SetCurveLeftTangentMode(const std::string& param, int index, const std::string& mode) {
  GLIMMORA_WITH_PARAM(, m->SetPointLeftTangentMode(*p, index, Mode(mode));)
}
void ParticleNode::SetCurveRightTangentMode(const std::string& param, int index, const std::string& mode) {
  GLIMMORA_WITH_PARAM(, m->SetPointRightTangentMode(*p, index, Mode(mode));)
}
double ParticleNode::GetCurveLeftTangentValue(const std::string& param, int index) const {
  GLIMMORA_WITH_PARAM(0.0, return m->GetPointLeftTangent(*p, index);)
}
double ParticleNode::GetCurveRightTangentValue(const std::string& param, int index) const {
  GLIMMORA_WITH_PARAM(0.0, return m->GetPointRightTangent(*p, index);)
}
void ParticleNode::SetCurveLeftTangentValue(const std::string& param, int index, double tangent) {
  GLIMMORA_WITH_PARAM(, m->SetPointLeftTangent(*p, index, tangent);)
}
void ParticleNode::SetCurveRightTangentValue(const std::string& param, int index, double tangent) {
  GLIMMORA_WITH_PARAM(, m->SetPointRightTangent(*p, index, tangent);)
}
maths::vector2 ParticleNode::GetCurvePosition(const std::string& param, int index) const {
  // The fallback (0, 0) can also be the place of a real point, so it does not by itself show that
  // the lookup failed.
  GLIMMORA_WITH_PARAM(maths::vector2(0.0f), return m->GetPointPosition(*p, index);)
}
void ParticleNode::SetCurvePointOffset(const std::string& param, int index, double offset) {
  GLIMMORA_WITH_PARAM(, m->SetPointOffset(*p, index, offset);)
}
void ParticleNode::SetCurvePointValue(const std::string& param, int index, double value) {
  GLIMMORA_WITH_PARAM(, m->SetPointValue(*p, index, value);)
}
int ParticleNode::GetCurvePointIndex(const std::string& param, double offset) const {
  GLIMMORA_WITH_PARAM(0, return m->GetCurvePointIndex(*p, offset);)
}
double ParticleNode::Interpolate(const std::string& param, double offset) const {
  GLIMMORA_WITH_PARAM(0.0, return m->Interpolate(*p, offset);)
}
// An absent value leaves the modifier's setting as it is, while 0.0 is passed on like any other
// number. SetRandomParam and SetParamMultipiler treat their optional argument in the same way.
void ParticleNode::SetBaseParam(const std::string& param, std::optional<double> value) {
  GLIMMORA_WITH_PARAM(, if (value) m->SetParameter(*p, *value);)
}
// The fallback is -1 and not the 0 of the other numeric getters, so a parameter set to 0 can be
// told from an unknown name. One that really holds -1 cannot.
double ParticleNode::GetBaseParam(const std::string& param) const {
  GLIMMORA_WITH_PARAM(-1.0, return m->GetParam(*p);)
}
void ParticleNode::SetRandomParam(const std::string& param, std::optional<double> amount) {
  GLIMMORA_WITH_PARAM(, if (amount) m->SetParameterRandomess(*p, *amount);)
}
double ParticleNode::GetRandomParam(const std::string& param) const {
  GLIMMORA_WITH_PARAM(0.0, return m->GetParameterRandomness(*p);)
}
void ParticleNode::SetRandomBetween(const std::string& param, double min, double max) {
  GLIMMORA_WITH_PARAM(, m->SetRandomBetween(*p, min, max);)
}
void ParticleNode::SetParamMultipiler(const std::string& param, std::optional<double> multiplier) {
  GLIMMORA_WITH_PARAM(, if (multiplier) m->SetParamMultiplier(*p, *multiplier);)
}
#undef GLIMMORA_WITH_PARAM

// No name is looked up, so this and the operations below need only the modifier.
void ParticleNode::ResetParamMultipiler() {
  if (Modifier()) Modifier()->ResetParamMultiplier();
}
void ParticleNode::SetGravity(const maths::vector3& gravity) {
  if (Modifier()) Modifier()->SetGravity(gravity);
}
void ParticleNode::AddColorGradient() {
  if (Modifier()) Modifier()->AddColorGradient();
}
void ParticleNode::RemoveColorGradient() {
  if (Modifier()) Modifier()->RemoveColorGradient();
}
void ParticleNode::AddColorPoint(double offset, const maths::vector3& color) {
  if (Modifier()) Modifier()->AddColorPoint(offset, color);
}
int ParticleNode::GetColorPointCount() const {
  return Modifier() ? Modifier()->GetColorPointCount() : 0;
}
// Without a modifier the answer is (0, 0, 0), the same as a black point. GetColorPointCount gives
// 0 in that case and so tells the two apart.
maths::vector3 ParticleNode::GetColorPoint(int index) const {
  return Modifier() ? Modifier()->GetColorPoint(index) : maths::vector3(0.0f);
}
double ParticleNode::GetColorOffset(int index) const {
  return Modifier() ? Modifier()->GetColorOffset(index) : 0.0;
}
void ParticleNode::RemoveColorPoint(int index) {
  if (Modifier()) Modifier()->RemoveColorPoint(index);
}
maths::vector3 ParticleNode::InterpolateColor(double offset) const {
  return Modifier() ? Modifier()->InterpolateColor(offset) : maths::vector3(0.0f);
}

}  // namespace glimmora::render
