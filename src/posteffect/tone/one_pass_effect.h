#pragma once
// The frame of the single-pass tone and colour effects: one material and one full-screen quad made in
// Initialize, the queue number kept in a field (`Queue` unless the layout names another), and a Process that
// begins a pass on Output with the effect's clear flags, binds the colour of Scene to its main input (a
// uniform slot, or a uniform written by name), brings the uniforms up to date and draws. Each effect says
// what it publishes and how its fields become uniforms.
#include <optional>
#include <span>
#include <string_view>

#include "platform/corelib/file_system.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

struct OnePassLayout {
  std::string_view material;
  int queue = 100;
  std::string_view mainInput = "TEXTURE_DIFFUSE";
  bool mainInputByName = false;  // written by its name at every draw, no slot kept
  int clearFlags = tamrixcore::CF_COLOR;
  std::string_view queueField = "Queue";  // the field that keeps the queue number (empty: none)
  // When given, the material's path is resolved with its PathAssembly before the material is made.
  const corelib::IFileSystem* files = nullptr;
  // A uniform that follows the render size: written before Prepare and at every Resizeview (empty: none).
  std::string_view sizeUniform = {};
};

// A number field published under `field` and written into `uniform`, with the value read last.
struct ScalarUniform {
  const char* field;
  const char* uniform;
  float value;
  int slot = 0;
};

class OnePassEffect : public SceneEffect {
 public:
  OnePassEffect(const EffectServices& services, const OnePassLayout& layout)
      : SceneEffect(services), layout_(layout) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) final;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) final;

 protected:
  // After the material and the quad exist: obtain slots, set the defaults of the fields, write what
  // does not change per frame, register the fields. The end of Initialize then brings the uniforms
  // up to date once.
  virtual void Prepare(EffectHost& host, maths::vector2 size) = 0;
  // Brings the uniforms up to date from the fields (inside the pass, before the draw).
  virtual void UpdateParameters(EffectHost& host) = 0;
  // Runs before the pass begins.
  virtual void BeforePass(EffectHost& host) { (void)host; }

  gpu::MaterialHandle Material() const { return material_; }
  int Slot(EffectHost& host, std::string_view name) {
    return host.NewParameterSlot(tamrixcore::UNIFORM, name);
  }
  void Write(int slot, const gpu::UniformValue& value) { Host().SetParameter(material_, slot, value); }
  // Each scalar's field, kept as one number, into its uniform.
  void WriteScalars(std::span<ScalarUniform> scalars);

 private:
  OnePassLayout layout_;
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
  int mainSlot_ = 0;
  int sizeSlot_ = 0;
};

// A field read as one kind, keeping its last good value when the field holds another kind.
template <class T, class Read>
T Kept(const value::Value& field, T& last, Read read) {
  if (auto value = read(field)) last = static_cast<T>(*value);
  return last;
}

}  // namespace glimmora::posteffect
