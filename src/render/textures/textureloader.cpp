#include "render/textures/textureloader.h"

#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/engine.h"
#include "render/services/image_request.h"
#include "render/services/texture_load_service.h"
#include "runtime/runtime.h"

namespace glimmora::render::textureloader {

namespace {

using corelib::ServiceValue;

struct Loader {
  corelib::ServiceProxyPtr service;
};
constexpr char kLoaderKey = 0;

Loader& CurrentLoader() {
  return runtime::Current().Local<Loader>(&kLoaderKey, [] { return Loader{}; });
}

bool AskService(const char* operation) {
  Loader& loader = CurrentLoader();
  if (!loader.service) return false;
  return loader.service->Call(operation).GetFirst().truthy();
}

}  // namespace

void Initialize() {
  Loader& loader = CurrentLoader();
  if (loader.service) return;
  auto& log = runtime::Current().Get<corelib::ILogSystem>();
  log.Warning("texture loader service setup ");
  auto& services = runtime::Current().Get<corelib::IServicesSystem>();
  RegisterTextureLoadService(services);
  loader.service = services.Create(kTextureLoadServiceModule);
  log.Warning("texture loader service done ");
}

bool HasService() {
  return CurrentLoader().service != nullptr;
}

void CreateTexture(const corelib::AgentPtr& agent, std::int64_t index, std::int64_t frame, int channel,
                   const std::string& path, bool premultiplied, bool keep) {
  Loader& loader = CurrentLoader();
  if (!loader.service) {
    corelib::LogError("textureloader: CreateTexture before Initialize: " + path);
    return;
  }
  // The resource system, the file service and the image limits are the script thread's: the file is
  // resolved and confined here, read and decoded there. A refused path still gets its (failed) answer.
  runtime::Runtime& runtime = runtime::Current();
  const std::optional<corelib::ConfinedPath> file =
      runtime.Get<tamrixcore::Engine>().GetResourceSystem().ConfinePath(path);
  const ImageRequest request{file.value_or(corelib::ConfinedPath{}),
                             runtime.Get<corelib::ImageLimits>().Bounds()};
  loader.service->Call("CreateTexture", {ServiceValue::agent(agent), ServiceValue::integer(index),
                                         ServiceValue::integer(frame), ServiceValue::integer(channel),
                                         ServiceValue::string(path), ServiceValue::boolean(premultiplied),
                                         ServiceValue::boolean(keep), ToServiceValue(request)});
}

bool Wait() {
  return AskService("Wait");
}

bool Clear() {
  return AskService("Clear");
}

}  // namespace glimmora::render::textureloader
