#pragma once
// The editor's substitute of the host bridge (`fakedovrapp`): inside the effect editor no host
// registers `dovrapp`, so this module answers the detection operations with empty results. Its AI
// offers exactly RefreshedRawarray (true), GetRawarray, ActiveActions and GetFaceVisibility (empty
// lists) and PushNewFaceLandMark (no effect); nothing else: no OnRequest, GetScreenRotation or
// OnUpdateStream, no Sound and no UpperSegService.
#include <memory>

#include "platform/host/dovrapp.h"

namespace glimmora::host {

class FakeAI : public AI {
 public:
  bool Offers(AIOperation operation) const override;
  bool RefreshedRawarray() override { return true; }
  std::optional<Numbers> GetRawarray() override { return Numbers{}; }
  std::optional<Numbers> GetFaceVisibility() override { return Numbers{}; }
};

class FakeDovrapp : public Dovrapp {
 public:
  AI* GetAI() override { return &ai_; }

 private:
  FakeAI ai_;
};

// A provider of the substitute, for BridgeModule::RegisterProvider.
std::shared_ptr<Dovrapp> MakeFakeDovrapp();

}  // namespace glimmora::host
