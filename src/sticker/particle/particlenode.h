#pragma once
// particlenode: one particle system of a package's scene description as one CPU emitter, built by
// the particle stickers (particle.h) for each particle system their metascene object names.
//
// ParseConfig (object, parameters) creates the emitter in the default scene and configures it from
// the description the parameters carry under `particleparaconfig` (else the object's own
// `particlesystemrenderer.particlesystemdef`): the startup, emission, shape, UV, render, colour, size
// and rotation modules in that order (particlenode_modules.cpp). The node's local rotation is a 90°
// roll times the object's quaternion, its scale the object's, its position the object's translation
// with z -0.3 for a "HAND" placement. It ends hidden with its emitter stopped.
//
// Decoded values reach the engine by the affector route (SetVal: ids 0 to 14, a constant or range as
// a one-real range, a colour or colour range as a four-real one; curves and gradients set nothing
// there) or the parameter route (setRuntimeParaVal: base value, random range, curve or colour
// gradient of a modifier parameter by name).
//
// Where a description lacks a key the reading needs (a required key of a module it has), that value
// is skipped with a warning naming the module and key; an object with no description at all builds
// nothing and the parse answers false (the sticker then builds no node for it). A `diffusemap` that
// would lead out of the package's `_metascene` folder is refused: no texture is bound.
//
// Per frame the sticker calls Update (time step, face, head pose, actions), which keeps them, counts
// the frame and renders: in follow mode (no shape module) the node's world transform goes into
// PARTICLE_GLOBAL_ROTATION_MATRIX, then the emitter advances by the time step. An update by 0 leaves
// the particles as they are. Construction sets up the runtime's particle update service (once), but
// the node never hands work to it: its emitter advances on the calling thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "render/nodes/camera_node.h"
#include "render/particles/async_particle_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/agent/effect_element.h"
#include "sticker/headtarget/parse_parameters.h"
#include "sticker/particle/particle_value.h"
#include "value/value.h"

namespace glimmora::corelib {
class IFileSystem;
}

namespace glimmora::sticker {

class particlenode : public render::AsyncParticleNode {
 public:
  // The depth along the camera ray at which a hand-placed node sits.
  static constexpr double DEFUALT_PARTICLE_WORLD_DEPTH = 0.1;
  static constexpr const char* kMaterial = render::ParticleNode::kFixedMaterial;

  // `maincamera`: the camera whose rays place the node at a hand. The node works with the runtime
  // given (its particle update service and package files).
  particlenode(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  // Builds and configures the emitter (see above); false when the object or its description cannot
  // be read, or the node has its emitter already.
  bool ParseConfig(const value::Value& config, const ParseParameters& para);

  void Update(double timespan, const HeadState& head);
  void Render();
  void SetVisible(bool vis);
  void UpdateHandPosition(const maths::vector2& center);
  void Play();
  void SetShow(bool isshow);
  void ReStart();
  void SetTrigger(const value::Value& config);
  void SetRenderOrder(double zpos);
  double GetRenderOrder() const;
  std::int64_t GetLoopCount() const { return curFrame; }
  std::int64_t GetLoopFrameCount() const { return curFrame; }
  void ResetLoopCount() { curFrame = 0; }
  void ResetLoopFrameCount() { curFrame = 0; }
  void AddEvent(int event) { events.push_back(event); }
  void ResetEvent() { events.clear(); }
  // begin + r / 1024 × (end − begin), r a whole number from 0 to 1024 drawn after seeding with `seed`.
  double GetRandow(double begin, double end, std::uint32_t seed);
  // A curve on the parameter from a value of mode "curve" with all five curve fields, its values times
  // the multiplier; nothing otherwise.
  void AddSingleCurve(const std::string& name, const value::Value& curveconfig, double multiplier = 1.0);

  // The two routes of a decoded value (see above).
  void SetVal(int id, const std::optional<ParticleValue>& decoded);
  void setRuntimeParaVal(const std::string& name, const std::optional<ParticleValue>& decoded);

  std::shared_ptr<render::CameraNode> maincamera;
  std::string emittertype = "CPU";
  value::Value positionType;
  maths::vector3 localpos{0.0f};
  bool buvmoudle = false;
  bool particlefollow = false;
  bool separateaxes = false;
  double timespan = 0;
  std::int64_t frames = 0, curFrame = 0;
  std::int64_t starts = 0;  // how often the emitter was started since the parse
  std::optional<double> zPos;

  // Trigger settings (SetTrigger) and state (cleared by ReStart).
  value::Value triggerType, triggerLoop, triggerDelay, triggerStop;
  double curTime = 0, initMark = 0, curLoop = 0, curLen = 0;
  int stateType = 0;
  bool needupd = false;
  std::vector<std::shared_ptr<detection::actioninfo>> lastAction, disAction, action;
  std::shared_ptr<detection::faceinfo> face;
  std::vector<int> events;

 private:
  // The modules (particlenode_modules.cpp).
  void SetPara(const value::Value& description, const std::string& folder);
  void ReadStartup(const value::Value& module);
  void ReadEmission(const value::Value& module);
  void ReadShape(const value::Value& module);
  void ReadUv(const value::Value& module);
  void ReadRender(const value::Value& module, const std::string& folder);
  void ReadColour(const value::Value& module);
  void ReadSize(const value::Value& module);
  void ReadRotation(const value::Value& module);
  void SetSwitch(int slot, double value);

  bool HasTrigger() const;
  corelib::IFileSystem& files_;
  bool strenched_ = false;
  std::mt19937 random_;
};

// The value under a key a module requires: absent (with a warning naming module and key) when the
// module lacks it.
value::Value RequiredKey(const value::Value& module, const char* moduleName, const char* key);

}  // namespace glimmora::sticker
