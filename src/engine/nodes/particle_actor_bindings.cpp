#include "engine/nodes/particle_actor_bindings.h"

#include <functional>
#include <string>

#include "core/logging.h"
#include "engine/nodes/particle_actor.h"
#include "platform/tamrixcore/value_convert.h"
#include "value/class_record.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Arg;
using value::Value;
using value::Values;
namespace tc = tamrixcore;

namespace {

// The arguments of one call, read by position (the receiver is 0); a missing or ill-typed one is
// logged once under the operation's name and the call does nothing.
class Args {
 public:
  Args(const char* op, const Values& args) : op_(op), args_(args) {}
  bool ok() const { return ok_; }

  double Number(std::size_t at) { return Need(tc::ToNumber(Arg(args_, at)), at, "a number").value_or(0.0); }
  int Integer(std::size_t at) {
    return static_cast<int>(Need(tc::ToInteger(Arg(args_, at)), at, "an integer").value_or(0));
  }
  bool Flag(std::size_t at) { return Arg(args_, at).truthy(); }
  // An emit-from mode, or a from-shell flag (true the shell, false the volume).
  int Mode(std::size_t at) {
    if (std::optional<bool> flag = Arg(args_, at).asBoolean()) return *flag ? tc::EFM_SHELL : tc::EFM_VOLUME;
    return Integer(at);
  }
  // Absent stays absent; anything else must be a number.
  std::optional<double> Optional(std::size_t at) {
    const Value& v = Arg(args_, at);
    return v.isNil() ? std::nullopt : std::optional<double>(Number(at));
  }
  maths::vector2 Vector2(std::size_t at) {
    return Need(tc::ToVector2(Arg(args_, at)), at, "a vector2").value_or(maths::vector2(0.0f));
  }
  maths::vector3 Vector3(std::size_t at) {
    return Need(tc::ToVector3(Arg(args_, at)), at, "a vector3").value_or(maths::vector3(0.0f));
  }
  maths::vector4 Vector4(std::size_t at) {
    return Need(tc::ToVector4(Arg(args_, at)), at, "a vector4").value_or(maths::vector4(0.0f));
  }
  maths::Quaternion Rotation(std::size_t at) {
    return Need(tc::ToQuaternion(Arg(args_, at)), at, "a quaternion").value_or(maths::Quaternion());
  }
  tc::LayerMask Layer(std::size_t at) {
    return Need(tc::ToLayerMask(Arg(args_, at)), at, "a layer mask").value_or(0);
  }
  std::string Text(std::size_t at) {
    return Need(tc::AsText(Arg(args_, at)), at, "a text").value_or(std::string());
  }

 private:
  template <class T>
  std::optional<T> Need(std::optional<T> v, std::size_t at, const char* kind) {
    if (!v && ok_) {
      ok_ = false;
      core::ERROR(std::string("ParticleNode.") + op_ + ": argument " + std::to_string(at) + " is not " +
                  kind + " (" + value::ToText(Arg(args_, at)) + "); nothing is done");
    }
    return v;
  }
  const char* op_;
  const Values& args_;
  bool ok_ = true;
};

using Body = std::function<Values(ParticleActor&, Args&)>;

void Op(const value::ClassPtr& cls, const char* name, Body body) {
  cls->def(name, [name, body](const Values& args) -> Values {
    auto self = std::dynamic_pointer_cast<ParticleActor>(Arg(args, 0).asTable());
    if (!self) return {};
    Args read(name, args);
    return body(*self, read);
  });
}

// An operation with no result whose arguments are all read before it runs.
template <class Read>
void Call(const value::ClassPtr& cls, const char* name, Read read) {
  Op(cls, name, [read](ParticleActor& p, Args& a) -> Values {
    std::function<void()> run = read(p, a);
    if (a.ok()) run();
    return {};
  });
}

}  // namespace

void DefineParticleSetUpOperations(const value::ClassPtr& cls) {
  // Initialize and CreateEmitter take the scene as it is (absent for a free-standing emitter).
  cls->def("Initialize", [](const Values& args) -> Values {
    if (auto p = std::dynamic_pointer_cast<ParticleActor>(Arg(args, 0).asTable()))
      p->Initialize(Arg(args, 1).asHandleOf<tc::Scene>());
    return {};
  });
  cls->def("CreateEmitter", [](const Values& args) -> Values {
    if (auto p = std::dynamic_pointer_cast<ParticleActor>(Arg(args, 0).asTable()))
      p->CreateEmitter(Arg(args, 1).asHandleOf<tc::Scene>());
    return {};
  });
  Call(cls, "CreateAffector",
       [](ParticleActor& p, Args&) -> std::function<void()> { return [&p] { p.CreateAffector(); }; });
  Call(cls, "CreateCurve",
       [](ParticleActor& p, Args&) -> std::function<void()> { return [&p] { p.CreateCurve(); }; });
  Op(cls, "CreateMaterial",
     [](ParticleActor& p, Args&) -> Values { return {value::Bool(p.CreateMaterial())}; });
  Call(cls, "SetGlobalParameter",
       [](ParticleActor& p, Args&) -> std::function<void()> { return [&p] { p.SetGlobalParameter(); }; });
  Op(cls, "AddUserscript", [](ParticleActor& p, Args& a) -> Values {
    const std::string path = a.Text(1);
    return {value::Bool(a.ok() && p.AddUserscript(path))};
  });
}

void DefineParticleAffectorOperations(const value::ClassPtr& cls) {
  using Range = void (ParticleActor::*)(double, double);
  const std::pair<const char*, Range> ranges[] = {
      {"AddDensityAffector", &ParticleActor::AddDensityAffector},
      {"AddLifeTimeAffector", &ParticleActor::AddLifeTimeAffector},
      {"AddSpeedAffector", &ParticleActor::AddSpeedAffector},
      {"AddSizeAffector", &ParticleActor::AddSizeAffector},
      {"AddDistrubanceAffector", &ParticleActor::AddDistrubanceAffector},
  };
  for (const auto& [name, add] : ranges)
    Call(cls, name, [add = add](ParticleActor& p, Args& a) -> std::function<void()> {
      const double min = a.Number(1), max = a.Number(2);
      return [&p, add, min, max] { (p.*add)(min, max); };
    });
  Call(cls, "AddColorAffector", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector4 min = a.Vector4(1), max = a.Vector4(2);
    return [&p, min, max] { p.AddColorAffector(min, max); };
  });
  Call(cls, "AddRotationAffector", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector3 min = a.Vector3(1), max = a.Vector3(2);
    return [&p, min, max] { p.AddRotationAffector(min, max); };
  });
  Call(cls, "AddAnimationAffector", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector2 tiles = a.Vector2(1);
    const double cycles = a.Number(2);
    const int mode = a.Integer(3);
    const auto minRow = a.Optional(4), maxRow = a.Optional(5);
    const bool constant = a.Flag(6);
    const auto minConstant = a.Optional(7), maxConstant = a.Optional(8);
    const auto minStart = a.Optional(9), maxStart = a.Optional(10);
    return [=, &p] {
      p.AddAnimationAffector(tiles, cycles, mode, minRow, maxRow, constant, minConstant, maxConstant,
                             minStart, maxStart);
    };
  });
  using Round = void (ParticleActor::*)(const maths::vector3&, double, bool);
  const std::pair<const char*, Round> rounds[] = {
      {"AddSphereAffector", &ParticleActor::AddSphereAffector},
      {"AddHeimiSphereAffector", &ParticleActor::AddHeimiSphereAffector},
  };
  for (const auto& [name, add] : rounds)
    Call(cls, name, [add = add](ParticleActor& p, Args& a) -> std::function<void()> {
      const maths::vector3 center = a.Vector3(1);
      const double radius = a.Number(2);
      const bool shell = a.Flag(3);
      return [&p, add, center, radius, shell] { (p.*add)(center, radius, shell); };
    });
  Call(cls, "AddConeAffector", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector3 center = a.Vector3(1);
    const double radius = a.Number(2), angle = a.Number(3), length = a.Number(4), arc = a.Number(5);
    const int mode = a.Integer(6);
    return [=, &p] { p.AddConeAffector(center, radius, angle, length, arc, mode); };
  });
  Call(cls, "AddBoxAffector", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector3 center = a.Vector3(1);
    const double width = a.Number(2), height = a.Number(3), depth = a.Number(4);
    const int mode = a.Integer(5);
    return [=, &p] { p.AddBoxAffector(center, width, height, depth, mode); };
  });
  Call(cls, "AddCircleAffector", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector3 center = a.Vector3(1);
    const double radius = a.Number(2);
    const int mode = a.Mode(3);
    return [=, &p] { p.AddCircleAffector(center, radius, mode); };
  });
}

void DefineParticlePlacementOperations(const value::ClassPtr& cls) {
  Call(cls, "SetLayer", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const tc::LayerMask layer = a.Layer(1);
    return [&p, layer] { p.SetLayer(layer); };
  });
  Call(cls, "SetLocalPosition", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector3 v = a.Vector3(1);
    return [&p, v] { p.SetLocalPosition(v); };
  });
  Call(cls, "SetLocalRotation", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::Quaternion q = a.Rotation(1);
    return [&p, q] { p.SetLocalRotation(q); };
  });
  Call(cls, "SetLocalScale", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const maths::vector3 v = a.Vector3(1);
    return [&p, v] { p.SetLocalScale(v); };
  });
  Call(cls, "AddColorGradient",
       [](ParticleActor& p, Args&) -> std::function<void()> { return [&p] { p.AddColorGradient(); }; });
  Call(cls, "RemoveColorGradient",
       [](ParticleActor& p, Args&) -> std::function<void()> { return [&p] { p.RemoveColorGradient(); }; });
  Call(cls, "AddColorPoint", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const double offset = a.Number(1);
    const maths::vector3 color = a.Vector3(2);
    return [&p, offset, color] { p.AddColorPoint(offset, color); };
  });
  Call(cls, "RemoveColorPoint", [](ParticleActor& p, Args& a) -> std::function<void()> {
    const int index = a.Integer(1);
    return [&p, index] { p.RemoveColorPoint(index); };
  });
}

}  // namespace glimmora::engine
