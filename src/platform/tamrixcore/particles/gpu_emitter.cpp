/*
 * Sets up a fixed mesh of particle quads once and afterwards only changes uniforms on its render.
 * Make() attaches the node and creates its components before BuildPool fills the render, an order
 * the pool needs. From then on Update() advances one age value for the whole pool, and the setters
 * pass their values to the shader as parameters. No particle state is kept or stepped on the
 * processor.
 */
#include "platform/tamrixcore/particles/gpu_emitter.h"

#include <cmath>
#include <string>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

// The record names Node's record as its base, and the local static builds it once, on the first
// call.
const value::NativeTypeRecord& GPUEmitter::Type() {
  static const value::NativeTypePtr record = MakeEngineType("GPUEmitter", &Node::Type());
  return *record;
}

std::shared_ptr<GPUEmitter> GPUEmitter::Make(const ScenePtr& scene, std::uint32_t seed) {
  if (!scene || scene->isReleased()) {
    corelib::LogError("GPUEmitter: no scene to lie in");
    return nullptr;
  }
  auto emitter = std::make_shared<GPUEmitter>(CT_NODE, scene);
  emitter->SetName("GPUEmitter");
  scene->GetRootNode()->AttachNode(emitter);
  // BuildPool uses the render without a null check, so the render component has to exist before it
  // runs.
  emitter->CreateComponent(CT_TRANSFORM);
  emitter->CreateComponent(CT_RENDER);
  emitter->BuildPool(seed);
  return emitter;
}

void GPUEmitter::BuildPool(std::uint32_t seed) {
  ParticleRandom random(seed);
  std::vector<float> positions, uvs, seeds;
  std::vector<std::uint32_t> indices;
  constexpr float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < kPoolSize; ++i) {
    // A braced list is evaluated from left to right, so the same seed gives each particle the same
    // four numbers.
    const float r[4] = {random.Unit(), random.Unit(), random.Unit(), random.Unit()};
    // The four corners repeat the particle's number and random values, so every vertex of a quad
    // can work out the same motion. The texture's v runs against y: upper corners get 0, lower
    // ones 1.
    for (const auto& c : corners) {
      positions.insert(positions.end(), {c[0], c[1], static_cast<float>(i)});
      uvs.insert(uvs.end(), {c[0] + 0.5f, c[1] > 0.0f ? 0.0f : 1.0f});
      seeds.insert(seeds.end(), {r[0], r[1], r[2], r[3]});
    }
    const auto b = static_cast<std::uint32_t>(i * 4);
    // Two triangles share the diagonal from the first to the third corner: particle 1 has b = 4
    // and gives 4, 5, 6 and 4, 6, 7. The whole pool comes to 4096 vertices and 6144 indices.
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_FLOAT, 4);
  vertices->AssignVertexData(ATTRIBUTE_POSITION, std::move(positions));
  vertices->AssignVertexData(ATTRIBUTE_COORDNATE0, std::move(uvs));
  vertices->AssignVertexData(ATTRIBUTE_COLOR0, std::move(seeds));
  auto list = std::make_shared<IndicesStream>(IT_UINT32);
  list->SetIndices(std::move(indices));
  RenderPtr render = GetRender();
  render->PushMetadata(
      std::make_shared<RenderObjectMeshMetadata>(RM_TRIANGLES, vertices, MU_STATIC, list, MU_STATIC));
  render->EraseRenderProperty(RP_CULL);
  render->SetParameter("PARTICLE_GPU", value::Value::number(1.0));
  // The slot is looked up once and kept, so Update() and Reset() can write the age without going
  // through the name.
  ageSlot_ = runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(INTERNAL, "EMITTER_AGE");
  render->SetParameter(ageSlot_, value::Value::number(0.0));
}

AffectorPtr GPUEmitter::CreateAffector(int kind) {
  if (kind < 0 || kind >= EA_PARTICLE_COUNT) {
    corelib::LogError("GPUEmitter.CreateAffector: " + std::to_string(kind) + " is no affector kind");
    return nullptr;
  }
  affectors_.push_back(std::make_shared<ParticleAffector>(kind));
  return affectors_.back();
}

void GPUEmitter::SetSpwanType(int type) {
  if (RenderPtr r = GetRender()) r->SetParameter("GPU_SPAWN_TYPE", value::Value::number(type));
}
void GPUEmitter::SetLifeType(int type) {
  if (RenderPtr r = GetRender()) r->SetParameter("GPU_LIFE_TYPE", value::Value::number(type));
}
void GPUEmitter::SetParticleWidth(double width) {
  // A width that is infinite or not a number is dropped without a message, and the last uniform
  // stays in force.
  if (RenderPtr r = GetRender(); r && std::isfinite(width))
    r->SetParameter("GPU_PARTICLE_WIDTH", value::Value::number(width));
}
void GPUEmitter::SetParticleHeight(double height) {
  if (RenderPtr r = GetRender(); r && std::isfinite(height))
    r->SetParameter("GPU_PARTICLE_HEIGHT", value::Value::number(height));
}

// Builds nothing, since Make() has already filled the render; it only reports whether the emitter
// can be used.
bool GPUEmitter::Initialize() {
  return !isReleased() && GetRender() != nullptr;
}

bool GPUEmitter::CreateResource() {
  RenderPtr render = GetRender();
  // A render without materials counts as success, because there is nothing to build yet.
  return !isReleased() && render && (render->MaterialEntities().empty() || render->CreateResource());
}

void GPUEmitter::Update(double span) {
  if (!std::isfinite(span) || span < 0.0) {
    corelib::LogError("GPUEmitter.Update: the span " + std::to_string(span) + " is refused");
    return;
  }
  // Stopping holds the age as disabling does, so the shader's particles freeze in place and go on
  // from the same age after Start().
  if (!enabled_ || !running_ || isReleased()) return;
  // Spans add up: updates of 0.5 and 0.25 seconds hand the shader an age of 0.75.
  age_ += span;
  if (RenderPtr r = GetRender()) r->SetParameter(ageSlot_, value::Value::number(age_));
}

// Age 0 puts the whole pool back at its beginning with the same random numbers; the running and
// enabled flags stay as they are.
void GPUEmitter::Reset() {
  age_ = 0.0;
  if (RenderPtr r = GetRender()) r->SetParameter(ageSlot_, value::Value::number(0.0));
}

}  // namespace glimmora::tamrixcore
