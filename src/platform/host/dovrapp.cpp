/*
 * Holds either a ready module or a provider for one. The first Require turns the provider into the
 * module, and later requests reuse it.
 */
#include "platform/host/dovrapp.h"

namespace glimmora::host {

void BridgeModule::Register(std::shared_ptr<Dovrapp> module) {
  module_ = std::move(module);
  provider_ = nullptr;
}

void BridgeModule::RegisterProvider(Provider provider) {
  if (required_ && module_) return;  // the module asked for already serves every later request
  module_.reset();
  provider_ = std::move(provider);
}

Dovrapp* BridgeModule::Require() {
  required_ = true;
  if (!module_ && provider_) {
    // Emptying the slot first means this provider runs at most once, even if it returns null.
    Provider provider = std::move(provider_);
    provider_ = nullptr;
    module_ = provider();
  }
  return module_.get();
}

AI* BridgeModule::RequireAI() {
  Dovrapp* module = Require();
  return module ? module->GetAI() : nullptr;
}

}  // namespace glimmora::host
