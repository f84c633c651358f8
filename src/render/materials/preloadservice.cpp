/*
 * Preloads materials from a worker service by posting steps to the script thread's inbox.
 * PreloadingMaterial registers the module, creates the service and calls Loading, which posts the
 * simple materials and then runs the other two loaders. Steps capture the material system alone,
 * never the service.
 */
#include "render/materials/preloadservice.h"

#include <span>
#include <string>

#include "platform/corelib/services/service_log.h"
#include "platform/tamrixcore/engine.h"
#include "render/materials/parameter_slots.h"
#include "runtime/runtime.h"

namespace glimmora::render::preloadservice {

namespace {

using corelib::ServiceValues;

void Preload(tamrixcore::IMaterialSystem& materials, std::span<const std::string_view> paths) {
  for (std::string_view path : paths) materials.Preloading(path);  // a failed material logs why
}

}  // namespace

PreloadService::PreloadService(std::shared_ptr<corelib::AnswerInbox> scriptThread,
                               tamrixcore::IMaterialSystem& materials)
    : scriptThread_(std::move(scriptThread)), materials_(materials) {
  // Proxies call by these names, so a rename here must reach callers such as PreloadingMaterial.
  Define("Loading", [this](const ServiceValues&) {
    Loading();
    return ServiceValues{};
  });
  Define("LoadOutLine", [this](const ServiceValues&) {
    LoadOutLine();
    return ServiceValues{};
  });
  Define("LoadMlaa", [this](const ServiceValues&) {
    LoadMlaa();
    return ServiceValues{};
  });
}

void PreloadService::OnScriptThread(std::function<void()> step) {
  if (!scriptThread_->Post(std::move(step)))
    corelib::ServiceLogError("preloadservice: the runtime is going away; a preloading step is dropped");
}

void PreloadService::Loading() {
  corelib::ServiceLogInfo("preloading materials");
  // The capture binds to the material system itself, not to this, so the step does not depend on
  // the service still existing when it runs.
  OnScriptThread([&materials = materials_] { Preload(materials, kSimpleMaterials); });
  LoadOutLine();
  LoadMlaa();
}

void PreloadService::LoadOutLine() {
  OnScriptThread([&materials = materials_] {
    const std::string_view internal[] = {kOutlineInternalSlot};
    RegisterSlots(materials, tamrixcore::INTERNAL, internal);
    RegisterSlots(materials, tamrixcore::UNIFORM, kOutlineSlots);
    Preload(materials, kOutlineMaterials);
  });
}

void PreloadService::LoadMlaa() {
  // Set outside the step so that the service's own state is not touched from the script thread;
  // the views point at static names and stay valid.
  published_.assign(kMlaaSlots.begin(), kMlaaSlots.end());
  OnScriptThread([&materials = materials_] {
    RegisterSlots(materials, tamrixcore::UNIFORM, kMlaaSlots);
    Preload(materials, kMlaaMaterials);
  });
}

void Register(corelib::IServicesSystem& services, tamrixcore::IMaterialSystem& materials) {
  // A second registration is ignored, so the material system of the first stays captured in the
  // factory and must outlive the services it makes.
  if (services.HasModule(kModuleName)) return;
  services.RegisterModule(std::string(kModuleName), [inbox = services.Inbox(), &materials] {
    return std::make_unique<PreloadService>(inbox, materials);
  });
}

corelib::ServiceProxyPtr PreloadingMaterial(runtime::Runtime& runtime) {
  auto& services = runtime.Get<corelib::IServicesSystem>();
  Register(services, runtime.Get<tamrixcore::Engine>().GetMaterialSystem());
  auto service = services.Create(kModuleName);
  if (service) service->Call("Loading");
  return service;
}

}  // namespace glimmora::render::preloadservice
