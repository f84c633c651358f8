#pragma once
// Runs the engine's post effects on the GPU. The engine's post-effect service calls this host when
// an effect entity is created, written or released; the host finds the effect's implementation by
// its script path, makes a GPU effect entity for it (with its own resource host) and initialises it
// at the camera's render size. The materials the effect made through its host appear on the engine
// entity (GetMaterials, GetMaterial by path), and values written on them reach the GPU material
// before the effect's next Process.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/device_services.h"
#include "platform/gpu/post_effect.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"

namespace glimmora::gpu_engine {

class EngineResources;

class GpuPostEffectScriptHost : public tamrixcore::IPostEffectScriptHost {
 public:
  // Makes the effect object for one entity (each entity gets its own). The entity's fields hold the
  // values written by name.
  using Factory = PostEffectFactory;

  // Effects are found in the catalogue first (a library effect replaces a built-in one of the same
  // path), then among this host's own registrations (no catalogue: only the host's own).
  // Effects log to the services' log and read their files through its file service; their size follows
  // the engine's framework where they have no camera.
  GpuPostEffectScriptHost(gpu::IDevice& device, EngineResources& resources, tamrixcore::Engine& engine,
                          const gpu::DeviceServices& services,
                          const PostEffectCatalogue* catalogue = nullptr);
  ~GpuPostEffectScriptHost() override;

  // An implementation for a script path (matched with or without its prefix, or by the script's
  // file name); a later registration of the same path replaces the earlier one.
  void RegisterEffect(std::string scriptPath, Factory factory);
  // What makes effects whose path has no registration (a script loader); none: such effects fail.
  void SetFallback(Factory factory) { fallback_ = std::move(factory); }

  bool Initialize(tamrixcore::PostEffectEntity& effect) override;
  void SetParameter(tamrixcore::PostEffectEntity& effect, std::string_view name,
                    const value::Value& value) override;
  void Release(tamrixcore::PostEffectEntity& effect) override;
  // The effects read their fields from the entity: nothing to hear.
  bool HearsParameters() const override { return false; }

  // The GPU entity of an engine entity, made ready for this frame (queue, active flag, material
  // values). An effect made ready before this host was installed is initialised now, once, keeping
  // its queue number; null when that fails.
  std::shared_ptr<gpu::PostEffectEntity> Prepare(tamrixcore::PostEffectEntity& effect);

 private:
  struct Running {
    std::weak_ptr<const value::NativeObject> owner;
    std::shared_ptr<gpu::PostEffectEntity> gpu;
    std::vector<std::pair<tamrixcore::MaterialPtr, gpu::MaterialHandle>> materials;
  };
  const Factory* FactoryFor(const tamrixcore::PostEffectEntity& effect) const;
  bool Start(tamrixcore::PostEffectEntity& effect, bool takeQueue);

  gpu::IDevice& device_;
  EngineResources& resources_;
  tamrixcore::Engine& engine_;
  gpu::DeviceServices services_;
  const PostEffectCatalogue* catalogue_;
  std::vector<std::pair<std::string, Factory>> factories_;
  Factory fallback_;
  std::map<const tamrixcore::PostEffectEntity*, Running> running_;
  std::map<const tamrixcore::PostEffectEntity*, std::weak_ptr<const value::NativeObject>>
      failed_;  // late starts that failed
};

}  // namespace glimmora::gpu_engine
