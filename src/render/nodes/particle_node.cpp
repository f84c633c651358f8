/*
 * Wraps one CPU or GPU particle emitter as a render node. CreateEmitter makes the emitter and
 * AdoptEmitter stores it together with its transform and render; from then on the setters, Update
 * and the forwarded operations act on it. CpuEmitter and GpuEmitter cast the stored emitter and
 * answer null for the other class, which is how the methods choose a branch. Without an emitter
 * those calls change nothing in the engine, so one must be made first.
 */
#include "render/nodes/particle_node.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/particle_names.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

// The shader slots of the particle shaders, registered again by every node (a repeated name
// answers its slot).
void RegisterShaderSlots(tamrixcore::IMaterialSystem& materials) {
  for (const char* name : {"COLOR_ALPHA", "EMITTER_AGE", "PARTICLE_COLOR", "PARTICLE_OFFEET",
                           "PARTICLE_SPEED", "PARTICLE_STRETCH"})
    materials.NewParameterSlot(tamrixcore::INTERNAL, name);
}

}  // namespace

// The tag tells the base class that this node builds its own engine node, which happens later in
// AdoptEmitter. The slots are looked up once here and reused by the setters.
ParticleNode::ParticleNode(tamrixcore::Engine& engine) : RenderNode(BuildsOwnNodeTag{}), engine_(engine) {
  position = std::make_shared<maths::vector3>(0.0f);
  scale = std::make_shared<maths::vector3>(0.0f);
  RegisterShaderSlots(engine_.GetMaterialSystem());
  globaloffsetslot = Slot(tamrixcore::UNIFORM, "PARTICLE_GLOBAL_OFFSET");
  globalscaleslot = Slot(tamrixcore::UNIFORM, "PARTICLE_GLOBAL_SCALE");
  globalrotationslot = Slot(tamrixcore::UNIFORM, "PARTICLE_GLOBAL_ROTATION_MATRIX");
  EMITTER_METHODD = Slot(tamrixcore::UNIFORM, "EMITTER_METHODD");
  TRANSFORM_METHODD = Slot(tamrixcore::UNIFORM, "TRANSFORM_METHODD");
  UV_METHODD = Slot(tamrixcore::UNIFORM, "UV_METHODD");
  _SRC_DST_BLEND_FACTOR = Slot(tamrixcore::UNIFORM, "_SRC_DST_BLEND_FACTOR");
  _DEPTH_TEST = Slot(tamrixcore::UNIFORM, "_DEPTH_TEST");
}

int ParticleNode::Slot(tamrixcore::ParameterSlotKind kind, std::string_view name) const {
  return engine_.GetMaterialSystem().NewParameterSlot(kind, name);
}

int ParticleNode::DiffuseSlot(int offset) const {
  // The first diffuse slot has no number: offset 0 gives "TEXTURE_DIFFUSE" and offset 2 gives
  // "TEXTURE_DIFFUSE2".
  const std::string name = offset == 0 ? "TEXTURE_DIFFUSE" : "TEXTURE_DIFFUSE" + std::to_string(offset);
  return Slot(tamrixcore::UNIFORM, name);
}

tamrixcore::CPUEmitterPtr ParticleNode::CpuEmitter() const {
  return HasEmitter() ? std::dynamic_pointer_cast<tamrixcore::CPUEmitter>(emitter) : nullptr;
}
tamrixcore::GPUEmitterPtr ParticleNode::GpuEmitter() const {
  return HasEmitter() ? std::dynamic_pointer_cast<tamrixcore::GPUEmitter>(emitter) : nullptr;
}

// Takes over a newly made emitter node. A null one is ignored, and a second one is refused with a
// message, so the emitter, transform and render of a node stay those of the first.
void ParticleNode::AdoptEmitter(const tamrixcore::NodePtr& made, int type) {
  if (!made) return;
  if (HasEmitter()) {
    corelib::LogError("ParticleNode: the node has its emitter already; another is not made");
    return;
  }
  // Both members point to the same object. They must be set before the branches below, because
  // CpuEmitter and GpuEmitter read the emitter member.
  emitter = node = made;
  emittertype = type;
  nodeId = made->CheckOriginID();
  tamrixcore::ScenePtr scene = made->GetHostScene();
  // An emitter outside any scene gets an empty scene id.
  sceneId = scene ? scene->GetStaticID() : std::string();
  if (auto cpu = CpuEmitter()) {
    // A modifier is added for CPU emitters; the GPU branch leaves particlemodifier as it was.
    particlemodifier = cpu->AddModifier();
    trans = cpu->GetTransform();
    render = cpu->GetParticleRenderer()->GetBillboardRender();
  } else if (auto gpu = GpuEmitter()) {
    trans = gpu->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    render = gpu->GetRender();
  }
}

// "GPU" and "CPU" place the emitter in the runtime's default scene. Any other text gives a CPU
// emitter made free-standing, also recorded as type 1; GPU emitters are type 2.
void ParticleNode::CreateEmitter(const std::string& type) {
  runtime::Runtime& runtime = engine_.GetRuntime();
  if (type == "GPU") return AdoptEmitter(tamrixcore::GPUEmitter::Make(GetDefaultScene(runtime)), 2);
  if (type == "CPU") return AdoptEmitter(GetDefaultScene(runtime)->CreateNode(tamrixcore::CT_CPU_EMITTER), 1);
  AdoptEmitter(tamrixcore::CPUEmitter::MakeFreeStanding(), 1);
}

void ParticleNode::SetSpwanAndLifeType(const std::optional<std::string>& spawn,
                                       const std::optional<std::string>& life) {
  // The two types are set together: if either text is absent nothing happens, and if either is
  // unknown neither is applied.
  if (!spawn || !life) return;
  const std::optional<int> s = ParticleConstant(*spawn), l = ParticleConstant(*life);
  if (!s || !l) {
    corelib::LogError("ParticleNode: spawn type \"" + *spawn + "\" or life type \"" + *life +
                      "\" is not known; the emitter keeps its own");
    return;
  }
  if (auto cpu = CpuEmitter()) cpu->SetSpwanType(*s), cpu->SetLifeType(*l);
  if (auto gpu = GpuEmitter()) gpu->SetSpwanType(*s), gpu->SetLifeType(*l);
}

void ParticleNode::SetGlobalOffset(const maths::vector3& offset) {
  // The value is stored even when there is no render yet; the shader parameter is set just when
  // there is one.
  globaloffset = offset;
  if (render) render->SetParameter(globaloffsetslot, value::Value(offset));
}

void ParticleNode::SetGlobalScale(const maths::vector3& scale) {
  // Here scale is the parameter, which hides the node's own scale member; that member is not
  // changed.
  globalscale = scale;
  if (render) render->SetParameter(globalscaleslot, value::Value(scale));
}

void ParticleNode::SetGlobalRotation(const maths::Matrix44& rotation) {
  // The rotation is not stored on the node, so a call made before there is a render has no effect.
  if (render) render->SetParameter(globalrotationslot, value::Value(rotation));
}

void ParticleNode::Update(double span) {
  // At most the branches whose cast succeeds run, so without an emitter the time span is simply
  // dropped.
  if (auto cpu = CpuEmitter()) cpu->Update(span);
  if (auto gpu = GpuEmitter()) gpu->Update(span);
}

// The emitter's operations of the same names, when there is one.
#define GLIMMORA_PARTICLE_FORWARD(Operation)       \
  void ParticleNode::Operation() {                 \
    if (auto cpu = CpuEmitter()) cpu->Operation(); \
    if (auto gpu = GpuEmitter()) gpu->Operation(); \
  }
// Each use defines one member function; Start, for example, calls Start on the CPU or GPU emitter
// and does nothing when there is none. An operation added here needs the same name in both emitter
// classes and a declaration in ParticleNode.
GLIMMORA_PARTICLE_FORWARD(Start)
GLIMMORA_PARTICLE_FORWARD(Stop)
GLIMMORA_PARTICLE_FORWARD(Enable)
GLIMMORA_PARTICLE_FORWARD(Disable)
GLIMMORA_PARTICLE_FORWARD(Reset)
#undef GLIMMORA_PARTICLE_FORWARD

}  // namespace glimmora::render
