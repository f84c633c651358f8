/*
 * Lets a test supply an effect's steps as plain functions: RegisterProbe stores a factory under a
 * script path, and each entity created with that path gets its own Probe, which forwards its calls
 * to the shared script. A step left empty falls back to a default, so a script fills in just what
 * its test looks at.
 */
#include "probe_effect.h"

#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/engine.h"
#include "posteffect/passes.h"
#include "runtime/runtime.h"
#include "testing/gpu_builders.h"

namespace glimmora::posteffect::testing {
namespace {

class Probe : public Effect {
 public:
  Probe(const EffectServices& services, const ProbeScript& script) : Effect(services), script_(script) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    if (script_.initialize) return script_.initialize(host, size);
    return 100;
  }
  void Resizeview(maths::vector2 size) override {
    if (script_.resizeview) script_.resizeview(size);
  }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (script_.process) {
      script_.process(Host(), context, original, scene, output);
      return;
    }
    BeginRenderPass(context, output, tamrixcore::CF_COLOR);
    Blit(Host(), context, scene);
    context.EndRenderPass();
  }

 private:
  const ProbeScript& script_;
};

}  // namespace

void RegisterProbe(const std::string& path, const ProbeScript& script) {
  runtime::Runtime& runtime = runtime::Current();
  tamrixcore::IMaterialSystem* materials = &runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  // The factory and every Probe it makes keep the script's address, not a copy, so a change to the
  // script after registration reaches effects already made.
  const ProbeScript* held = &script;
  runtime.Get<gpu_engine::PostEffectCatalogue>().Register(
      path, [materials, held](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
        return std::make_unique<Probe>(EffectServices{entity, resources, *materials}, *held);
      });
}

void Blit(EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle from) {
  // Looked up first and created just when that finds nothing, so a script may call this in each
  // frame without making a new material each time.
  gpu::MaterialHandle blit = host.Gpu().GetMaterial(glimmora::testing::kBlit);
  if (!blit) blit = host.CreateMaterial(glimmora::testing::kBlit);
  host.SetParameter(blit, host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"),
                    gpu::UniformValue(host.GetAttachment(from, tamrixcore::TA_COLOR_0)));
  context.Draw(host.CreateRenderObject(), blit);
}

}  // namespace glimmora::posteffect::testing
