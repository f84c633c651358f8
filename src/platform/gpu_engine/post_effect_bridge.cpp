#include "platform/gpu_engine/post_effect_bridge.h"

#include "platform/corelib/log.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::gpu_engine {

GpuPostEffectScriptHost::GpuPostEffectScriptHost(gpu::IDevice& device, EngineResources& resources,
                                                 tamrixcore::Engine& engine,
                                                 const gpu::DeviceServices& services,
                                                 const PostEffectCatalogue* catalogue)
    : device_(device), resources_(resources), engine_(engine), services_(services), catalogue_(catalogue) {}

GpuPostEffectScriptHost::~GpuPostEffectScriptHost() = default;

void GpuPostEffectScriptHost::RegisterEffect(std::string scriptPath, Factory factory) {
  for (auto& [path, existing] : factories_)
    if (path == scriptPath) {
      existing = std::move(factory);
      return;
    }
  factories_.emplace_back(std::move(scriptPath), std::move(factory));
}

const GpuPostEffectScriptHost::Factory* GpuPostEffectScriptHost::FactoryFor(
    const tamrixcore::PostEffectEntity& effect) const {
  // The post-effect library's effects replace the runtime's own of the same path.
  if (catalogue_)
    if (const Factory* found = catalogue_->Find(effect)) return found;
  const std::string_view wanted = tamrixcore::StripPathPrefix(effect.GetScriptPath());
  for (const auto& [path, factory] : factories_)
    if (tamrixcore::StripPathPrefix(path) == wanted) return &factory;
  for (const auto& [path, factory] : factories_)
    if (path == effect.GetName()) return &factory;
  if (catalogue_)
    if (const Factory* scripted = catalogue_->Fallback()) return scripted;
  return fallback_ ? &fallback_ : nullptr;
}

bool GpuPostEffectScriptHost::Initialize(tamrixcore::PostEffectEntity& effect) {
  return Start(effect, true);
}

bool GpuPostEffectScriptHost::Start(tamrixcore::PostEffectEntity& effect, bool takeQueue) {
  auto& log = *services_.log;
  const Factory* factory = FactoryFor(effect);
  std::unique_ptr<gpu::IPostEffect> implementation = factory ? (*factory)(effect, resources_) : nullptr;
  if (!implementation) {
    log.Error("post effect " + effect.GetScriptPath() + ": no such effect");
    return false;
  }
  auto entity = std::make_shared<gpu::PostEffectEntity>(device_, effect.GetName(), std::move(implementation));
  entity->Host().SetPathResolver(gpu::FileServicePathResolver(*services_.files));
  auto camera = effect.GetCamera();
  const maths::vector2 size = camera ? camera->GetCameraResolution() : engine_.GetFramework().GetResolution();
  // Targets the effect makes through its host take their fraction of the current view.
  FollowFrameworkResolution(device_, engine_.GetFramework());
  // An effect that starts late (made ready before this host was installed) keeps the fields it was
  // given over the defaults its Initialize sets.
  std::vector<std::pair<std::string, value::Value>> given;
  if (!takeQueue) {
    for (const auto& [key, value] : *effect.Fields())
      if (const std::string* name = key.asString()) given.emplace_back(*name, value);
    effect.BeginRegistration();
  }
  if (!entity->CreateResource(size)) return false;
  if (takeQueue) effect.SetQueue(entity->Queue());
  for (const auto& [name, value] : given) effect.SetParameter(name, value);
  for (const std::string& name : entity->Host().RegisteredParameters()) effect.RegisterScriptParameter(name);

  Running running{effect.weak_from_this(), entity, {}};
  for (const auto& [path, handle] : entity->Host().MaterialsAsAsked()) {
    auto material = std::make_shared<tamrixcore::MaterialEntity>();
    material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
    material->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    // Adopted first, so that building the entity finds the effect's material instead of making one.
    resources_.Adopt(*material, handle);
    if (!material->CreateResource()) continue;
    effect.AddMaterial(material);
    running.materials.emplace_back(material, handle);
  }
  running_[&effect] = std::move(running);
  return true;
}

void GpuPostEffectScriptHost::SetParameter(tamrixcore::PostEffectEntity&, std::string_view,
                                           const value::Value&) {
  // The service keeps the value in the entity's parameter table, where the effect reads it.
}

void GpuPostEffectScriptHost::Release(tamrixcore::PostEffectEntity& effect) {
  running_.erase(&effect);
  failed_.erase(&effect);
}

std::shared_ptr<gpu::PostEffectEntity> GpuPostEffectScriptHost::Prepare(
    tamrixcore::PostEffectEntity& effect) {
  auto it = running_.find(&effect);
  if (it == running_.end()) {
    auto failed = failed_.find(&effect);
    if (failed != failed_.end() && failed->second.lock().get() == &effect) return nullptr;
    if (!Start(effect, false)) {
      failed_[&effect] = effect.weak_from_this();
      return nullptr;
    }
    it = running_.find(&effect);
  }
  if (it->second.owner.lock().get() != &effect) {  // an entity that died unreleased left its slot
    running_.erase(it);
    return nullptr;
  }
  Running& running = it->second;
  running.gpu->SetQueue(static_cast<int>(effect.Queue()));
  if (effect.Active())
    running.gpu->Enable();
  else
    running.gpu->Disable();
  // Values written on the effect's materials through the engine reach the GPU materials.
  for (const auto& [material, handle] : running.materials) {
    for (const auto& [name, value] : resources_.Parameters(*material, nullptr))
      if (device_.HasUniform(handle, name)) device_.SetParameter(handle, name, value);
  }
  return running.gpu;
}

}  // namespace glimmora::gpu_engine
