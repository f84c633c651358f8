/*
 * Builds and drives a particle emitter from a script table: the native objects are kept in the
 * table's own fields and read back from there at each use. Initialize makes the lists, then the
 * emitter with its modifier, then affectors, then curves, and each step relies on the ones before
 * it. Affector calls go through the emitter and record their result by code, while curve, gradient
 * and gravity calls go through the modifier. Update steps the emitter first and the user scripts
 * after it. When the emitter or modifier can't be had, most operations quietly do nothing.
 */
#include "engine/nodes/particle_actor.h"

#include "core/members/member_register.h"
#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "platform/tamrixcore/engine.h"

namespace glimmora::engine {

using value::Value;
using M = tamrixcore::ParticleModifier;
namespace tc = tamrixcore;

namespace {

// The curve table: parameter, value range, the values of its two default points.
struct CurveDefault {
  int param;
  // min and max become the curve's value bounds in AddCurve; start and end are the values
  // CreateCurve places at positions 0 and 1.
  float min, max, start, end;
};
// A parameter without a row here has no range, so AddCurve ignores it. The bounds in the animation
// frame row are not read, because GetCurveRange works them out from the tiles; its start and end
// values are used like the others.
constexpr CurveDefault kCurves[] = {
    {M::PARAM_ALPHA, 0, 1, 1, 1},
    {M::PARAM_LINEAR_VELOCITY, 0, 10000, 0, 0},
    {M::PARAM_DAMPING, 0, 1, 0, 0},
    {M::PARAM_SCALE, 0, 10000, 1, 1},
    {M::PARAM_ROT_X, -360, 360, 0, 0},
    {M::PARAM_ROT_Y, -360, 360, 0, 0},
    {M::PARAM_ROT_Z, -360, 360, 0, 0},
    {M::PARAM_EXTERNAL_FORCE_X, -10000, 10000, 0, 0},
    {M::PARAM_EXTERNAL_FORCE_Y, -10000, 10000, 0, 0},
    {M::PARAM_EXTERNAL_FORCE_Z, -10000, 10000, 0, 0},
    {M::PARAM_VERTEX_DISTURBANCE, 0, 1, 0, 0},
    {M::PARAM_ANIMATION_FRAME, 0, 1, 0, 0},
};

maths::vector4 One(double v) {
  return maths::vector4(static_cast<float>(v));
}

}  // namespace

// Checked afresh at each call, so a native node that is released later, or that is not a CPU
// emitter, gives null and callers skip their work.
tc::CPUEmitterPtr ParticleActor::Emitter() const {
  auto emitter = std::dynamic_pointer_cast<tc::CPUEmitter>(GetNativeNode());
  return emitter && !emitter->isReleased() ? emitter : nullptr;
}

tc::ModifierPtr ParticleActor::Modifier() const {
  return rawget("ParticleModifier").asHandleOf<M>();
}

// The lists must exist first, since List and AddCurve write into them without a check. Affectors
// come before curves because the animation curve's range reads the animation affector.
void ParticleActor::Initialize(const tc::ScenePtr& scene) {
  rawset("AffectorList", Value(value::Table::Make()));
  rawset("CurveList", Value(value::Table::Make()));
  rawset("ScriptComponents", Value(value::Table::Make()));
  CreateEmitter(scene);
  CreateAffector();
  CreateCurve();
  if (tc::CPUEmitterPtr emitter = Emitter()) emitter->Initialize();
  SetGravity(maths::vector3(0.0f));
}

void ParticleActor::CreateEmitter(const tc::ScenePtr& scene) {
  // A null or released scene leads to a free-standing emitter, so the rest of the set-up has one
  // in either case.
  tc::CPUEmitterPtr emitter =
      scene && !scene->isReleased()
          ? std::static_pointer_cast<tc::CPUEmitter>(scene->CreateNode(tc::CT_CPU_EMITTER))
          : tc::CPUEmitter::MakeFreeStanding();
  SetNativeNode(Value(emitter));
  // shared_from_this needs an actor already owned by a shared pointer, so this can't run from a
  // constructor.
  core::SetNativeScript(emitter, std::static_pointer_cast<value::Table>(shared_from_this()));
  rawset("ParticleModifier", Value(emitter->AddModifier()));
  tc::ParticleRendererPtr renderer = emitter->GetParticleRenderer();
  rawset("ParticleRenderer", Value(renderer));
  rawset("RenerComponent", Value(renderer->GetBillboardRender()));
  rawset("TransformComponent", Value(emitter->GetTransform()));
}

void ParticleActor::CreateAffector() {
  AddLifeTimeAffector(1.0, 2.0);
  AddDensityAffector(20, 40);
  AddColorAffector(maths::vector4(1.0f), maths::vector4(1.0f));
  AddSpeedAffector(0.1, 0.1);
  AddSizeAffector(0.01, 0.01);
  AddRotationAffector(maths::vector3(0.0f), maths::vector3(0.0f));
  AddDistrubanceAffector(0, 0);
  AddAnimationAffector({{1, 1}, 1, 0, 0.0, 0.0, false, 0.0, 0.0, 0.0, 0.0});
  AddSphereAffector(maths::vector3(0.0f), 0.1, true);
  AddHeimiSphereAffector(maths::vector3(0.0f), 0.1, true);
  AddBoxAffector(maths::vector3(0.0f), 0.1, 0.1, 0.1, 0);
  AddConeAffector(maths::vector3(0.0f), 0.01, 25, 0.1, 360, 0);
  // DisableAffector looks the affectors up by code, so this must follow the calls that list them.
  for (int code : {tc::EA_PARTICLE_SPHERE, tc::EA_PARTICLE_BOX, tc::EA_PARTICLE_HEMISPHERE})
    DisableAffector(code);
}

void ParticleActor::CreateCurve() {
  for (const CurveDefault& c : kCurves) {
    AddCurve(c.param);
    // Two free points with zero tangents span the curve. PARAM_SCALE, for example, gets (0, 1) and
    // (1, 1), a constant 1.
    AddCurvePoint(c.param, tc::TANGENT_FREE, 0, tc::TANGENT_FREE, 0, {0.0f, c.start});
    AddCurvePoint(c.param, tc::TANGENT_FREE, 0, tc::TANGENT_FREE, 0, {1.0f, c.end});
  }
  if (tc::ModifierPtr m = Modifier()) {
    m->AddColorGradient();
    m->AddColorPoint(0.0, maths::vector3(1.0f));
    m->AddColorPoint(1.0, maths::vector3(1.0f));
  }
}

// Fails before changing anything when the emitter or billboard is absent. Otherwise the result is
// that of the emitter's own build alone; the material's outcome does not affect it, and the global
// parameters are set even if the build fails.
bool ParticleActor::CreateResource() {
  tc::CPUEmitterPtr emitter = Emitter();
  tc::RenderPtr billboard = GetBillboardRender();
  if (!emitter || !billboard) return false;
  CreateMaterial();
  tc::BoundingBox box;
  box.Add({-0.1f, 0.0f, -0.1f});
  box.Add({0.1f, 0.1f, 0.1f});
  billboard->SetBindBox(box);
  const bool built = emitter->CreateResource();
  SetGlobalParameter();
  return built;
}

void ParticleActor::SetGlobalParameter() {
  if (tc::RenderPtr billboard = GetBillboardRender()) {
    billboard->SetParameter("PARTICLE_GLOBAL_OFFSET", Value(maths::vector3(0.0f)));
    billboard->SetParameter("PARTICLE_GLOBAL_SCALE", Value(maths::vector3(1.0f)));
  }
}

// A null affector leaves the list as it was, and a second affector of the same code takes over the
// entry of the first.
void ParticleActor::List(int code, const tc::AffectorPtr& affector) {
  if (affector) AffectorList()->set(value::Int(code), Value(affector));
}

tc::AffectorPtr ParticleActor::Affector(int code) const {
  value::TablePtr list = AffectorList();
  return list ? list->get(value::Int(code)).asHandleOf<tc::ParticleAffector>() : nullptr;
}

// Shared path of the min/max affectors: create, set the range, list. Scalars arrive widened by One
// because SetRange takes vector4 bounds, with dataType telling the kind of value. Without an
// emitter nothing is listed and null is returned.
tc::AffectorPtr ParticleActor::Range(int code, int dataType, const maths::vector4& min,
                                     const maths::vector4& max) {
  tc::CPUEmitterPtr emitter = Emitter();
  tc::AffectorPtr a = emitter ? emitter->CreateAffector(code) : nullptr;
  if (a) a->SetRange(dataType, min, max);
  List(code, a);
  return a;
}

void ParticleActor::AddDensityAffector(double min, double max) {
  Range(tc::EA_PARTICLE_DENSITY, tc::DST_VECTOR1, One(min), One(max));
}
void ParticleActor::AddLifeTimeAffector(double min, double max) {
  Range(tc::EA_PARTICLE_LIFE, tc::DST_VECTOR1, One(min), One(max));
}
void ParticleActor::AddSpeedAffector(double min, double max) {
  Range(tc::EA_PARTICLE_SPEED, tc::DST_VECTOR1, One(min), One(max));
}
void ParticleActor::AddSizeAffector(double min, double max) {
  Range(tc::EA_PARTICLE_SIZE, tc::DST_VECTOR1, One(min), One(max));
}
void ParticleActor::AddColorAffector(const maths::vector4& min, const maths::vector4& max) {
  Range(tc::EA_PARTICLE_COLOR, tc::DST_VECTOR4, min, max);
}
void ParticleActor::AddRotationAffector(const maths::vector3& min, const maths::vector3& max) {
  // The fourth component is only padding for the vector4 bounds.
  Range(tc::EA_PARTICLE_ROTATION, tc::DST_VECTOR3, maths::vector4(min, 0.0f), maths::vector4(max, 0.0f));
}
void ParticleActor::AddDistrubanceAffector(double min, double max) {
  Range(tc::EA_PARTICLE_DISTRUBANCE, tc::DST_VECTOR1, One(min), One(max));
}

void ParticleActor::EnableAffector(int code) {
  if (tc::AffectorPtr a = Affector(code)) a->Enable();
}
void ParticleActor::DisableAffector(int code) {
  if (tc::AffectorPtr a = Affector(code)) a->Disable();
}

// The animation frame's range follows the tile grid: 4 by 2 tiles give 0 to 8, and without tiles
// it is 0 to 1. An unlisted parameter gives nullopt.
std::optional<maths::vector2> ParticleActor::GetCurveRange(int param) const {
  for (const CurveDefault& c : kCurves) {
    if (c.param != param) continue;
    if (param != M::PARAM_ANIMATION_FRAME) return maths::vector2(c.min, c.max);
    tc::AffectorPtr animation = Affector(tc::EA_PARTICLE_ANIMATION);
    if (!animation || !animation->HasTiles()) return maths::vector2(0.0f, 1.0f);
    const maths::vector2 tiles = animation->AnimationTiles();
    return maths::vector2(0.0f, tiles.x * tiles.y);
  }
  return std::nullopt;
}

void ParticleActor::AddCurve(int param) {
  tc::ModifierPtr m = Modifier();
  const std::optional<maths::vector2> range = GetCurveRange(param);
  if (!m || !range) return;
  tc::CurvePtr curve = m->AddCurveParameter(param);
  curve->SetMinValue(range->x);
  curve->SetMaxValue(range->y);
  // Keyed by decimal text, unlike the integer keys of AffectorList: parameter 5 is found under
  // "5".
  CurveList()->set(std::to_string(param), Value(curve));
}

void ParticleActor::RemoveCurve(int param) {
  if (tc::ModifierPtr m = Modifier()) m->RemoveCurveParameter(param);
}

void ParticleActor::AddCurvePoint(int param, int leftMode, double leftTangent, int rightMode,
                                  double rightTangent, const maths::vector2& point) {
  if (tc::ModifierPtr m = Modifier())
    m->AddCurvePoint(param, point, leftTangent, rightTangent, leftMode, rightMode);
}

void ParticleActor::SetGravity(const maths::vector3& gravity) {
  if (tc::ModifierPtr m = Modifier()) m->SetGravity(gravity);
}

void ParticleActor::Update(double timespan) {
  if (tc::CPUEmitterPtr e = Emitter()) e->Update(timespan);
  // Runs even without an emitter, so scripts keep receiving updates.
  UpdateUserscripts(timespan);
}

// The user scripts' host: each is initialised at the actor's first update (itself as the node), then
// updated every frame.
void ParticleActor::UpdateUserscripts(double timespan) {
  const value::TablePtr scripts = rawget("ScriptComponents").asTable();
  if (!scripts) return;
  const bool first = !userscriptsStarted_;
  // Raised before any script is called, so an Initialize that throws or re-enters Update is not
  // repeated.
  userscriptsStarted_ = true;
  const Value self(std::static_pointer_cast<value::Table>(shared_from_this()));
  auto offers = [](const Value& object, const char* name) {
    // Dereferences the table unchecked; the loop's isTable test has to come first.
    return object.asTable()->get(name).isFunction();
  };
  for (const auto& [key, instance] : *scripts) {
    const std::string* name = key.asString();
    // Only text keys starting with the prefix count: "Userscript_fire" is run, while other entries
    // of the table are passed over.
    if (!name || name->rfind("Userscript_", 0) != 0 || !instance.isTable()) continue;
    if (first && offers(instance, "Initialize")) core::CallMethod(instance, "Initialize", {Value(), self});
    if (offers(instance, "Update")) core::CallMethod(instance, "Update", {value::Num(timespan)});
  }
}
void ParticleActor::Start() {
  if (tc::CPUEmitterPtr e = Emitter()) e->Start();
}
void ParticleActor::Stop() {
  if (tc::CPUEmitterPtr e = Emitter()) e->Stop();
}
void ParticleActor::Reset() {
  if (tc::CPUEmitterPtr e = Emitter()) e->Reset();
}

// Asks the emitter's renderer and not the RenerComponent field, so overwriting that field does not
// change the answer.
tc::RenderPtr ParticleActor::GetBillboardRender() const {
  tc::CPUEmitterPtr e = Emitter();
  return e ? e->GetParticleRenderer()->GetBillboardRender() : nullptr;
}
tc::RenderPtr ParticleActor::GetMeshRender() const {
  tc::CPUEmitterPtr e = Emitter();
  return e ? e->GetParticleRenderer()->GetMeshRender() : nullptr;
}
tc::NodePtr ParticleActor::GetMeshTemplateNode() const {
  tc::CPUEmitterPtr e = Emitter();
  return e ? e->GetParticleRenderer()->GetMeshTemplateNode() : nullptr;
}

}  // namespace glimmora::engine
