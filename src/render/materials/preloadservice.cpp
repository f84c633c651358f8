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

void Preload(std::span<const std::string_view> paths) {
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  for (std::string_view path : paths) materials.Preloading(path);  // a failed material logs why
}

}  // namespace

PreloadService::PreloadService(std::shared_ptr<corelib::AnswerInbox> scriptThread)
    : scriptThread_(std::move(scriptThread)) {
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
  OnScriptThread([] { Preload(kSimpleMaterials); });
  LoadOutLine();
  LoadMlaa();
}

void PreloadService::LoadOutLine() {
  OnScriptThread([] {
    const std::string_view internal[] = {kOutlineInternalSlot};
    RegisterSlots(tamrixcore::INTERNAL, internal);
    RegisterSlots(tamrixcore::UNIFORM, kOutlineSlots);
    Preload(kOutlineMaterials);
  });
}

void PreloadService::LoadMlaa() {
  published_.assign(kMlaaSlots.begin(), kMlaaSlots.end());
  OnScriptThread([] {
    RegisterSlots(tamrixcore::UNIFORM, kMlaaSlots);
    Preload(kMlaaMaterials);
  });
}

void Register(corelib::IServicesSystem& services) {
  if (services.HasModule(kModuleName)) return;
  services.RegisterModule(std::string(kModuleName),
                          [inbox = services.Inbox()] { return std::make_unique<PreloadService>(inbox); });
}

corelib::ServiceProxyPtr PreloadingMaterial() {
  auto& services = runtime::Current().Get<corelib::IServicesSystem>();
  Register(services);
  auto service = services.Create(kModuleName);
  if (service) service->Call("Loading");
  return service;
}

}  // namespace glimmora::render::preloadservice
