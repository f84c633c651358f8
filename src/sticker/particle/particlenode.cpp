/*
 * Builds a particle node from an object's configuration and then drives it frame by frame.
 * ParseConfig must succeed first: it creates the emitter, places the node and leaves it hidden and
 * stopped, and SetVisible or Play then starts it. Update stores the frame's time step, face and
 * actions in members and hands over to Render, which reads the stored step. The trigger settings
 * decide whether SetShow may reveal the node, while ReStart clears the counters and action lists
 * without touching the emitter.
 */
#include "sticker/particle/particlenode.h"

#include "core/logging.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/corelib/file_system.h"
#include "render/particles/particle_update_service.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/particle/particledefine.h"

namespace glimmora::sticker {
namespace {

// The 90° roll every emitter's rotation is turned by.
maths::Quaternion Roll90() {
  return maths::YawPitchRoll(0.0f, 0.0f, static_cast<float>(90 * 3.1415926 / 180));
}

}  // namespace

value::Value RequiredKey(const value::Value& module, const char* moduleName, const char* key) {
  value::Value found = KeyOf(module, key);
  if (found.isAbsent())
    core::WARNING(std::string("particlenode: ") + moduleName + " has no " + key + "; the value is skipped");
  return found;
}

particlenode::particlenode(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : render::AsyncParticleNode(runtime),
      maincamera(std::move(camera)),
      files_(runtime.Get<corelib::IFileSystem>()) {}

// An absent or non-numeric triggerType counts as no trigger, as does 0; a code of 2, say, counts
// as one.
bool particlenode::HasTrigger() const {
  const std::optional<double> code = triggerType.asNumber();
  return code && *code != 0;
}

bool particlenode::ParseConfig(const value::Value& config, const ParseParameters& para) {
  // One node holds one emitter, so a second parse is refused before any state is changed.
  if (HasEmitter()) {
    core::ERROR("particlenode: the node is parsed already");
    return false;
  }
  value::Value description = para.keys->rawget("particleparaconfig");
  if (!description.isTable())
    description = KeyOf(KeyOf(config, "particlesystemrenderer"), "particlesystemdef");
  // The object itself must be a table even when the description came from the parameters, since
  // rotation, scale and translation are read from it.
  if (!config.isTable() || !description.isTable()) {
    core::WARNING("particlenode: the object " + TextKey(config, "name") +
                  " has no particle-system description; it builds no emitter");
    return false;
  }
  parameters.clear();
  textures.clear();
  passes.clear();
  globaloffset = maths::vector3(0.0f);
  globalscale = maths::vector3(1.0f);
  CreateEmitter(emittertype);
  if (!HasEmitter()) return false;
  maths::Quaternion q(1.0f, 0.0f, 0.0f, 0.0f);
  // The file lists x, y, z, w but the constructor takes w first: [0, 0, 0, 1] becomes (1, 0, 0,
  // 0), no rotation.
  if (const std::optional<maths::vector4> r = ListReals(KeyOf(config, "rotation"), 4))
    q = maths::Quaternion((*r)[3], (*r)[0], (*r)[1], (*r)[2]);
  // Quaternion products depend on order. With the roll as the right factor, an object turned about
  // another axis would end up oriented differently.
  SetLocalRotation(Roll90() * q);
  if (const std::optional<maths::vector4> s = ListReals(KeyOf(config, "scale"), 3))
    SetLocalScale(maths::vector3(*s));
  if (const std::optional<maths::vector4> t = ListReals(KeyOf(config, "translation"), 3))
    localpos = maths::vector3(*t);
  // This must follow the translation, whose z it replaces: [0.2, 0.1, 5] with "HAND" gives (0.2,
  // 0.1, -0.3). positionType therefore has to be set before the parse.
  const std::string* placement = positionType.asString();
  if (placement && *placement == "HAND") localpos.z = -0.3f;
  SetLocalPosition(localpos);
  SetPara(description, para.folder);
  isshow = true;
  RenderNode::SetShow(false);
  Stop();
  return true;
}

void particlenode::Update(double span, const HeadState& head) {
  timespan = span;
  face = head.face;
  // Without actions the list becomes empty, so those of the previous frame do not linger.
  action = head.action ? *head.action : std::vector<std::shared_ptr<detection::actioninfo>>{};
  frames += 1;
  curFrame += 1;
  Render();
}

void particlenode::Render() {
  if (particlefollow) SetGlobalRotation(GetWorldTransform());
  // The base is named because this class's two-argument Update hides the inherited one. The
  // rotation is set first so that this step already uses it.
  ParticleNode::Update(timespan);
}

void particlenode::SetVisible(bool vis) {
  RenderNode::SetShow(vis);
  if (!vis) {
    Reset();
    Stop();
    return;
  }
  // There is no check for a node already visible: each call with true starts the emitter and
  // counts again.
  Start();
  starts += 1;
}

void particlenode::UpdateHandPosition(const maths::vector2& center) {
  if (!maincamera) return;
  const tamrixcore::Ray ray = maincamera->PickRay(center);
  SetWorldPosition(ray.origin + ray.direction * static_cast<float>(DEFUALT_PARTICLE_WORLD_DEPTH));
}

void particlenode::Play() {
  // Render reuses the last stored time step, which is 0 before the first Update.
  SetVisible(true);
  Render();
}

void particlenode::SetShow(bool show) {
  if (!HasTrigger()) {
    RenderNode::SetShow(show);
    if (!show) ReStart();
    return;
  }
  // With a trigger set, a request to show is ignored and the node appears through SetVisible; a
  // request to hide still takes effect.
  if (show) return;
  RenderNode::SetShow(false);
  ReStart();
}

void particlenode::ReStart() {
  curTime = initMark = curLoop = 0;
  frames = curFrame = 0;
  stateType = 0;
  needupd = false;
  disAction.clear();
  lastAction.clear();
  action.clear();
  curLen = 0;
}

void particlenode::SetTrigger(const value::Value& config) {
  triggerType = KeyOf(config, "triggerType");
  triggerLoop = KeyOf(config, "displayFrames");
  triggerDelay = KeyOf(config, "triggerDelay");
  triggerStop = KeyOf(config, "triggerStop");
}

void particlenode::SetRenderOrder(double zpos) {
  tamrixcore::BoundingBox box;
  // A zpos of 5 gives depth -2005, so the box spans z from -2006 to -2005. It is not measured from
  // the particles, hence culling is turned off with it.
  const auto depth = static_cast<float>(particledefine::zposOffset - zpos);
  box.Add({-1.0f, -1.0f, depth - 1.0f});
  box.Add({1.0f, 1.0f, depth});
  SetBindBox(box);
  SetCull(false);
}

double particlenode::GetRenderOrder() const {
  return particledefine::zposOffset + zPos.value_or(0.0);
}

double particlenode::GetRandow(double begin, double end, std::uint32_t seed) {
  // Seeding on each call makes the result repeatable for the same seed and range. For a range of 2
  // to 4, a draw of 512 gives 2 + 0.5 * 2 = 3.
  random_.seed(seed);
  std::uniform_int_distribution<int> draw(particledefine::randomBegin, particledefine::randomEnd);
  const double r = draw(random_);
  return begin + r / particledefine::randomEnd * (end - begin);
}

void particlenode::AddSingleCurve(const std::string& name, const value::Value& curveconfig,
                                  double multiplier) {
  if (!HasParticleMode(curveconfig, particledefine::valueTypeStr::curve)) return;
  const std::optional<ParticleValue> decoded = DecodeParticleValue(curveconfig);
  // The mode alone is not enough: a "curve" value that also carries constantmin and constantmax
  // decodes as a range, and the pointer is then null.
  const auto* curve = decoded ? std::get_if<ParticleCurve>(&*decoded) : nullptr;
  if (!curve || !curve->intangent || !curve->outtangent || !curve->length) return;
  AddCurve(name);
  // The length is cut to a whole number, and the shortest list ends the loop earlier: 3.7 asks for
  // 3 points, and 5 with four times gives 4.
  const auto count = static_cast<std::size_t>(*curve->length);
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= curve->time.size() || i >= curve->value.size() || i >= curve->intangent->size() ||
        i >= curve->outtangent->size())
      break;
    AddCurvePoint(name, "Free", (*curve->intangent)[i], "Free", (*curve->outtangent)[i],
                  maths::vector2(curve->time[i], curve->value[i] * multiplier));
  }
}

}  // namespace glimmora::sticker
