// A host app in one file, compiled with the public headers alone on its include path (`-I include`):
// its bridge answers the effect's requests at once and counts its triggers, and it drives one camera
// page through the typed entries, a touch, a gesture and a call by name.
#include <glimmora/glimmora.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class AnsweringAI : public glimmora::host::AI {
 public:
  bool Offers(glimmora::host::AIOperation operation) const override {
    return operation == glimmora::host::AIOperation::OnRequest ||
           operation == glimmora::host::AIOperation::OnTriggerCB ||
           operation == glimmora::host::AIOperation::OnUpdateStream;
  }
  void OnRequest(const glimmora::host::HostRequest& request) override { requests.push_back(request); }
  void OnTriggerCB(std::int64_t) override { ++triggers; }
  void OnUpdateStream(const glimmora::host::PixelStreamPtr& stream) override {
    const glimmora::host::PixelView view = glimmora::host::ViewOf(stream);
    seenPixels += view.bytes;
  }
  std::vector<glimmora::host::HostRequest> requests;
  int triggers = 0;
  std::size_t seenPixels = 0;
};

class Bridge : public glimmora::host::Dovrapp {
 public:
  glimmora::host::AI* GetAI() override { return &ai; }
  AnsweringAI ai;
};

}  // namespace

int main() {
  auto bridge = std::make_shared<Bridge>();
  glimmora::Glimmora effects({.platform = glimmora::HostPlatform::Android,
                              .bridge = bridge,
                              .graphics = glimmora::Graphics::Headless,
                              .width = 64,
                              .height = 64});
  if (!effects.Initialize()) return 1;
  effects.OnTouch(glimmora::Glimmora::Touch::Press, 32, 32);
  effects.OnGesture(glimmora::Glimmora::Gesture::Scale, glimmora::Glimmora::GesturePhase::Begin, 1.0);
  effects.Frame();
  for (const glimmora::host::HostRequest& request : bridge->ai.requests)
    effects.PushResponse(request.requestType, request.id, "{}");
  const std::optional<glimmora::EntryValues> flags = effects.Call("GetTriggerFlags");
  const glimmora::host::PixelStreamPtr mask = glimmora::host::MakePixelStream(
      1, 1, glimmora::host::PixelLayout::Gray, std::vector<std::uint8_t>{255});
  effects.Exit();
  return flags && mask ? 0 : 1;
}
