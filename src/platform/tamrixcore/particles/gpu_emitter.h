#pragma once
// GPUEmitter: a node whose particles move in the shader. Its render holds a fixed pool of particle
// quads: each vertex carries its corner (x, y) and particle number (z) as position, its texture
// coordinate, and four random numbers of its particle as colour. Every update advances the
// emitter's age, handed to the shader as EMITTER_AGE; the description's uniforms (set on the
// render by the particle node) say how the shader moves the particles (see the particle material,
// docs/formats.md). Spawn and life types, width and height go to the shader as uniforms too.
#include <memory>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::tamrixcore {

class GPUEmitter : public Node, public IParticleEmitter {
  GLIMMORA_ENGINE_TYPE()
 public:
  // The number of particle quads of the pool.
  static constexpr int kPoolSize = 1024;
  using Node::Node;
  // A GPU emitter under the scene's root, with its transform and render; null without a scene.
  static std::shared_ptr<GPUEmitter> Make(const ScenePtr& scene,
                                          std::uint32_t seed = ParticleRandom::kDefaultSeed);

  // Affectors are kept (descriptions list them for both emitter types); the shader reads uniforms.
  AffectorPtr CreateAffector(int kind);
  const std::vector<AffectorPtr>& GetAffectors() const { return affectors_; }
  RenderPtr GetRender() const { return GetComponentAs<RenderComponent>(CT_RENDER); }
  void SetSpwanType(int type);
  void SetLifeType(int type);
  void SetParticleWidth(double width);
  void SetParticleHeight(double height);

  bool Initialize();
  bool CreateResource();
  void Update(double span);
  void Start() { running_ = true; }
  void Stop() { running_ = false; }
  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  void Reset();
  double GetAge() const { return age_; }

 private:
  void BuildPool(std::uint32_t seed);
  std::vector<AffectorPtr> affectors_;
  // The slot of EMITTER_AGE, taken when the emitter is made: updates may run on service threads,
  // which must not register slots.
  int ageSlot_ = 0;
  double age_ = 0.0;
  bool running_ = true, enabled_ = true;
};

using GPUEmitterPtr = std::shared_ptr<GPUEmitter>;

}  // namespace glimmora::tamrixcore
