#pragma once
// dovrapp: the host bridge module as a host registers it, and the runtime's slot for it.
//
// A host implements Dovrapp (its AI object, its Sound and, off Windows, the UpperSegService class) and
// registers it with the runtime's BridgeModule before anything asks for the bridge. A provider may be
// registered instead (the editor's substitute): it runs when something first asks, and from then on
// every request gets what it made. Without either, there is no bridge and callers go without.
#include <functional>
#include <memory>

#include "platform/host/ai.h"
#include "platform/host/sound.h"
#include "platform/host/subtitle_caches.h"
#include "platform/host/upper_seg_service.h"

namespace glimmora::host {

// The bridge's gift object: tells the host that a gift effect has finished and may be released.
class GiftInvokerProxy {
 public:
  virtual ~GiftInvokerProxy() = default;
  virtual void CallGiftFinishFunction() = 0;
};

class Dovrapp {
 public:
  virtual ~Dovrapp() = default;
  // The module's AI object; null when the host offers none.
  virtual AI* GetAI() = 0;
  // The module's Sound object; null when the host offers none.
  virtual Sound* GetSound() { return nullptr; }
  // A new instance of UpperSegService; null when the host offers no such class.
  virtual std::shared_ptr<UpperSegService> NewUpperSegService() { return nullptr; }
  // The subtitle caches; null when the host offers them not.
  virtual SDFInfo* GetSDFInfo() { return nullptr; }
  virtual TextureStreamRepo* GetTextureStreamRepo() { return nullptr; }
  virtual FontIndex* GetFontIndex() { return nullptr; }
  // The gift object; null when the host offers none.
  virtual GiftInvokerProxy* GetGiftInvokerProxy() { return nullptr; }
};

// The runtime's bridge module (a service of the runtime).
class BridgeModule {
 public:
  using Provider = std::function<std::shared_ptr<Dovrapp>()>;

  // The host's module, in force at once.
  void Register(std::shared_ptr<Dovrapp> module);
  // A provider that makes the module at the first request; it replaces a module not yet asked for.
  void RegisterProvider(Provider provider);
  // The module, made by the provider at the first request; null without one.
  Dovrapp* Require();
  // The module's AI object, or null.
  AI* RequireAI();

 private:
  std::shared_ptr<Dovrapp> module_;
  Provider provider_;
  bool required_ = false;
};

}  // namespace glimmora::host
