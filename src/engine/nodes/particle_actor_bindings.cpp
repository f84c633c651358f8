/*
 * Binds script-callable operation names to ParticleActor methods and converts each script argument
 * on the way in. A lambda parameter of a Loose type sends the argument through the Bound
 * specialization, whose From runs the alias's Convert function; an empty result refuses the call,
 * worded by Operations, before the actor is touched. Parameters that need no loose conversion are
 * plain doubles, Truthy flags or raw Values. The three Define functions each open a builder over
 * the class record they are given, so they add to one record and share no other state.
 */
#include "engine/nodes/particle_actor_bindings.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/logging.h"
#include "engine/nodes/particle_actor.h"
#include "platform/tamrixcore/value_convert.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/class_builder.h"
#include "value/class_record.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Value;
using value::Values;
namespace tc = tamrixcore;

namespace {

// The arguments of these operations, converted as the engine's member setters convert them (a
// vector4 gives its first three components where a vector3 is wanted...). A missing or ill-typed
// one is logged once under the operation's name and the call does nothing.
template <class T, std::optional<T> (*Convert)(const Value&), const char* Kind>
struct Loose {
  // The converted argument. The lambdas below unwrap it, so ParticleActor's methods take plain
  // types and know nothing of Loose.
  T value;
};

std::optional<int> ToInt(const Value& v) {
  const std::optional<std::int64_t> i = tc::ToInteger(v);
  // The range is checked while the number is still 64 bits wide: 2147483648 fits an int64 but not
  // an int, so it is refused instead of wrapping to a negative value in the cast below.
  if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*i);
}
// An emit-from mode, or a from-shell flag (true the shell, false the volume).
std::optional<int> ToMode(const Value& v) {
  // The boolean is tried first, so true gives EFM_SHELL and false EFM_VOLUME. Anything else goes
  // through ToInt, which checks only that the number fits an int, not that it names a mode.
  if (std::optional<bool> flag = v.asBoolean()) return *flag ? tc::EFM_SHELL : tc::EFM_VOLUME;
  return ToInt(v);
}
// Absent stays absent; anything else must be a number.
std::optional<std::optional<double>> ToOptionalNumber(const Value& v) {
  // Two levels of optional keep two answers apart. A nil argument gives a filled outer optional
  // holding an empty inner one, so the call goes ahead without the value; the bare nullopt at the
  // end leaves the outer one empty, which refuses the call.
  if (v.isNil()) return std::optional<double>();
  // Returning d wraps it in the outer optional: a converted 2.5 comes out as a present argument
  // whose value is 2.5.
  if (std::optional<double> d = tc::ToNumber(v)) return d;
  return std::nullopt;
}

// These are named arrays because a string literal cannot be a template argument, while the address
// of a constant with static storage can. Each text completes the phrase "is not ..." in the
// refusal message.
constexpr char kInteger[] = "an integer", kNumber[] = "a number", kVector2[] = "a vector2",
               kVector3[] = "a vector3", kVector4[] = "a vector4", kQuaternion[] = "a quaternion",
               kLayerMask[] = "a layer mask", kText[] = "a text";
using Integer = Loose<int, &ToInt, kInteger>;
using Mode = Loose<int, &ToMode, kInteger>;
using OptionalNumber = Loose<std::optional<double>, &ToOptionalNumber, kNumber>;
using Vector2 = Loose<maths::vector2, &tc::ToVector2, kVector2>;
using Vector3 = Loose<maths::vector3, &tc::ToVector3, kVector3>;
using Vector4 = Loose<maths::vector4, &tc::ToVector4, kVector4>;
using Rotation = Loose<maths::Quaternion, &tc::ToQuaternion, kQuaternion>;
using Layer = Loose<tc::LayerMask, &tc::ToLayerMask, kLayerMask>;
using Text = Loose<std::string, &tc::AsText, kText>;

}  // namespace
}  // namespace glimmora::engine

namespace glimmora::value {
// The specialization has to live in the namespace of the primary template and be declared before
// the first Method call that uses a Loose parameter, which is why the engine namespace is closed
// here and reopened below.
template <class T, std::optional<T> (*Convert)(const Value&), const char* Kind>
struct Bound<engine::Loose<T, Convert, Kind>> {
  static constexpr NativeType kKind = NativeType::DT_NONE;
  static std::optional<engine::Loose<T, Convert, Kind>> From(const Value& v) {
    // Convert is a template argument, so Integer and Mode have separate From functions although
    // both hold an int.
    std::optional<T> x = Convert(v);
    if (!x) return std::nullopt;
    return engine::Loose<T, Convert, Kind>{std::move(*x)};
  }
  static std::string Expected() { return Kind; }
};
}  // namespace glimmora::value

namespace glimmora::engine {
namespace {

// Every builder in this namespace comes from here, so the set-up, affector and placement
// operations refuse arguments in the same words.
value::ClassBuilder<ParticleActor> Operations(value::ClassTable& classes, const value::ClassPtr& cls) {
  return value::ClassBuilder<ParticleActor>(classes, cls)
      .RefusalWording([](const std::string& operation, std::size_t position, const std::string& expected,
                         const Value& got) {
        // With operation "AddColorPoint", position 2 and expected "a vector3", the message reads
        // "AddColorPoint: argument 2 is not a vector3 (", then the text form of the value
        // received, then "); nothing is done".
        return operation + ": argument " + std::to_string(position) + " is not " + expected + " (" +
               value::ToText(got) + "); nothing is done";
      });
}

}  // namespace

void DefineParticleSetUpOperations(value::ClassTable& classes, const value::ClassPtr& cls) {
  // Initialize and CreateEmitter take the scene as it is (absent for a free-standing emitter).
  auto scene = [](const Value& v) { return v.asHandleOf<tc::Scene>(); };
  // The lambdas capture scene by copy because it is a local and the class record keeps the
  // operations after this function returns. Operations given as member pointers take their
  // arguments straight from the method's signature, while AddUserscript needs a lambda to unwrap
  // Text and returns the actor's success flag to the script.
  Operations(classes, cls)
      .Method("Initialize", [scene](ParticleActor& p, const Value& s) { p.Initialize(scene(s)); })
      .Method("CreateEmitter", [scene](ParticleActor& p, const Value& s) { p.CreateEmitter(scene(s)); })
      .Method("CreateAffector", &ParticleActor::CreateAffector)
      .Method("CreateCurve", &ParticleActor::CreateCurve)
      .Method("CreateMaterial", &ParticleActor::CreateMaterial)
      .Method("SetGlobalParameter", &ParticleActor::SetGlobalParameter)
      .Method("AddUserscript", [](ParticleActor& p, Text path) { return p.AddUserscript(path.value); });
}

void DefineParticleAffectorOperations(value::ClassTable& classes, const value::ClassPtr& cls) {
  // The builder is kept in a variable because the loops and chains below add to it in turn.
  value::ClassBuilder<ParticleActor> operations = Operations(classes, cls);
  using Range = void (ParticleActor::*)(double, double);
  // The declared pointer type makes a method with another signature fail to compile here, so the
  // generic lambda below can rely on two doubles.
  const std::pair<const char*, Range> ranges[] = {
      {"AddDensityAffector", &ParticleActor::AddDensityAffector},
      {"AddLifeTimeAffector", &ParticleActor::AddLifeTimeAffector},
      {"AddSpeedAffector", &ParticleActor::AddSpeedAffector},
      {"AddSizeAffector", &ParticleActor::AddSizeAffector},
      {"AddDistrubanceAffector", &ParticleActor::AddDistrubanceAffector},
  };
  // The init-capture copies the member pointer. The table is a local array, so a reference into it
  // would dangle by the time a script calls the operation.
  for (const auto& [name, add] : ranges)
    operations.Method(name, [add = add](ParticleActor& p, double min, double max) { (p.*add)(min, max); });
  operations
      .Method("AddColorAffector",
              [](ParticleActor& p, Vector4 min, Vector4 max) { p.AddColorAffector(min.value, max.value); })
      .Method("AddRotationAffector",
              [](ParticleActor& p, Vector3 min, Vector3 max) { p.AddRotationAffector(min.value, max.value); })
      .Method("AddAnimationAffector", [](ParticleActor& p, Vector2 tiles, double cycles, Integer mode,
                                         OptionalNumber minRow, OptionalNumber maxRow, value::Truthy constant,
                                         OptionalNumber minConstant, OptionalNumber maxConstant,
                                         OptionalNumber minStart, OptionalNumber maxStart) {
        // The braces fill the settings by position, so this order must follow AnimationSettings.
        // Swapping neighbours of the same type, such as minRow and maxRow, would still compile and
        // silently exchange their meaning.
        p.AddAnimationAffector({tiles.value, cycles, mode.value, minRow.value, maxRow.value, constant.on,
                                minConstant.value, maxConstant.value, minStart.value, maxStart.value});
      });
  using Round = void (ParticleActor::*)(const maths::vector3&, double, bool);
  const std::pair<const char*, Round> rounds[] = {
      {"AddSphereAffector", &ParticleActor::AddSphereAffector},
      {"AddHeimiSphereAffector", &ParticleActor::AddHeimiSphereAffector},
  };
  // Truthy turns the last argument into the plain bool that both methods expect as emitFromShell;
  // the member pointer is copied for the same reason as in the range loop.
  for (const auto& [name, add] : rounds)
    operations.Method(name, [add = add](ParticleActor& p, Vector3 center, double radius,
                                        value::Truthy shell) { (p.*add)(center.value, radius, shell.on); });
  operations
      .Method("AddConeAffector",
              [](ParticleActor& p, Vector3 center, double radius, double angle, double length, double arc,
                 Integer mode) { p.AddConeAffector(center.value, radius, angle, length, arc, mode.value); })
      .Method("AddBoxAffector",
              [](ParticleActor& p, Vector3 center, double width, double height, double depth, Integer mode) {
                p.AddBoxAffector(center.value, width, height, depth, mode.value);
              })
      .Method("AddCircleAffector", [](ParticleActor& p, Vector3 center, double radius, Mode mode) {
        // Only the circle takes Mode: a script may pass true, which arrives as EFM_SHELL, or a
        // number. The cone and box take Integer, whose conversion has no boolean case of its own.
        p.AddCircleAffector(center.value, radius, mode.value);
      });
}

void DefineParticlePlacementOperations(value::ClassTable& classes, const value::ClassPtr& cls) {
  // Each typed argument is converted before the lambda body runs, so a refused value leaves the
  // layer, transform or gradient as it was. The two gradient operations take no arguments and are
  // bound directly.
  Operations(classes, cls)
      .Method("SetLayer", [](ParticleActor& p, Layer layer) { p.SetLayer(layer.value); })
      .Method("SetLocalPosition", [](ParticleActor& p, Vector3 v) { p.SetLocalPosition(v.value); })
      .Method("SetLocalRotation", [](ParticleActor& p, Rotation q) { p.SetLocalRotation(q.value); })
      .Method("SetLocalScale", [](ParticleActor& p, Vector3 v) { p.SetLocalScale(v.value); })
      .Method("AddColorGradient", &ParticleActor::AddColorGradient)
      .Method("RemoveColorGradient", &ParticleActor::RemoveColorGradient)
      .Method("AddColorPoint",
              [](ParticleActor& p, double offset, Vector3 color) { p.AddColorPoint(offset, color.value); })
      .Method("RemoveColorPoint", [](ParticleActor& p, Integer index) { p.RemoveColorPoint(index.value); });
}

}  // namespace glimmora::engine
