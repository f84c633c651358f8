#include "render/textures/textureloader.h"

#include <atomic>
#include <deque>
#include <memory>

#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/engine.h"
#include "render/services/image_request.h"
#include "render/services/texture_load_service.h"
#include "runtime/runtime.h"

namespace glimmora::render::textureloader {

namespace {

using corelib::ServiceValue;

// Counts one request from the moment it is sent until its answer has been delivered (or dropped):
// it travels with the request and then with the decoded texture, on whichever thread lets it go.
class InFlightToken : public corelib::ServicePayload {
 public:
  explicit InFlightToken(std::shared_ptr<std::atomic<int>> count) : count_(std::move(count)) { ++*count_; }
  ~InFlightToken() override { --*count_; }
  InFlightToken(const InFlightToken&) = delete;
  InFlightToken& operator=(const InFlightToken&) = delete;
  value::NativePtr MakeOnScriptThread() const override { return nullptr; }

 private:
  std::shared_ptr<std::atomic<int>> count_;
};

struct Request {
  corelib::AgentPtr agent;
  std::int64_t index = 0, frame = 0;
  int channel = 1;
  std::string path;
  bool premultiplied = false, keep = false;
};

// One per runtime: it asks that runtime's services, resources and limits.
struct Loader {
  explicit Loader(runtime::Runtime& owner) : runtime(owner) {}
  runtime::Runtime& runtime;
  corelib::ServiceProxyPtr service;
  std::shared_ptr<std::atomic<int>> inFlight = std::make_shared<std::atomic<int>>(0);
  std::deque<Request> deferred;  // waiting for room, in the order they were asked for
};
constexpr char kLoaderKey = 0;

Loader& CurrentLoader() {
  runtime::Runtime& runtime = runtime::Current();
  return runtime.Local<Loader>(&kLoaderKey, [&runtime] { return Loader(runtime); });
}

bool AskService(const char* operation) {
  Loader& loader = CurrentLoader();
  if (!loader.service) return false;
  return loader.service->Call(operation).GetFirst().truthy();
}

void Send(Loader& loader, const Request& request) {
  // The resource system, the file service and the image limits are the script thread's: the file is
  // resolved and confined here, read and decoded there. A refused path still gets its (failed) answer.
  runtime::Runtime& runtime = loader.runtime;
  const std::optional<corelib::ConfinedPath> file =
      runtime.Get<tamrixcore::Engine>().GetResourceSystem().ConfinePath(request.path, "texture");
  const ImageRequest image{file.value_or(corelib::ConfinedPath{}),
                           runtime.Get<corelib::ImageLimits>().Bounds()};
  loader.service->Call("CreateTexture",
                       {ServiceValue::agent(request.agent), ServiceValue::integer(request.index),
                        ServiceValue::integer(request.frame), ServiceValue::integer(request.channel),
                        ServiceValue::string(request.path), ServiceValue::boolean(request.premultiplied),
                        ServiceValue::boolean(request.keep), ToServiceValue(image),
                        ServiceValue::payload(std::make_shared<const InFlightToken>(loader.inFlight))});
}

bool HasRoom(const Loader& loader) {
  return *loader.inFlight < static_cast<int>(kMostInFlight);
}

void SendWhileRoom(Loader& loader) {
  while (!loader.deferred.empty() && HasRoom(loader)) {
    Send(loader, loader.deferred.front());
    loader.deferred.pop_front();
  }
}

}  // namespace

void Initialize() {
  Loader& loader = CurrentLoader();
  if (loader.service) return;
  auto& log = loader.runtime.Get<corelib::ILogSystem>();
  log.Warning("texture loader service setup ");
  auto& services = loader.runtime.Get<corelib::IServicesSystem>();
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
  SendWhileRoom(loader);
  Request request{agent, index, frame, channel, path, premultiplied, keep};
  if (loader.deferred.empty() && HasRoom(loader))
    Send(loader, request);
  else
    loader.deferred.push_back(std::move(request));
}

void Pump() {
  Loader& loader = CurrentLoader();
  if (loader.service) SendWhileRoom(loader);
}

std::size_t InFlight() {
  return static_cast<std::size_t>(std::max(0, CurrentLoader().inFlight->load()));
}

std::size_t Deferred() {
  return CurrentLoader().deferred.size();
}

bool Wait() {
  Pump();
  return AskService("Wait");
}

bool Clear() {
  CurrentLoader().deferred.clear();  // whoever asked for them is being let go
  return AskService("Clear");
}

}  // namespace glimmora::render::textureloader
