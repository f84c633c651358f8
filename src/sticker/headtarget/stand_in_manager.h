#pragma once
// StandInManager: the manager of a kind whose real manager is not built yet. It parses nothing,
// answers true and draws nothing, and says once per package load that the kind's key is ignored
// because its feature is not built; as a version "3.0" per-entry element it answers the agent's
// contract without effect and never plays out. It keeps what it was handed, so that a container's
// order of calls can be read back.
#include <optional>
#include <string>

#include "core/helpers/unbuilt_features.h"
#include "sticker/headtarget/element_managers.h"

namespace glimmora::sticker {

class StandInManager : public StickerElement, public EffectElement {
 public:
  // `unbuilt`: where the ignored key is said (none: nowhere).
  StandInManager(const ManagerRequest& request, core::UnbuiltFeatures* unbuilt)
      : request_(request), unbuilt_(unbuilt) {}

  bool ParseConfig(const value::Value&, ParseParameters&) override;
  void SetRootNode(render::VirtualNode&) override {}
  void SetShow(bool isshow) override { isshow_ = isshow; }
  void Update(double, const HeadState&) override {}
  void ReleaseResource() override {}
  std::optional<std::int64_t> GetMakeuptype() const override;
  void SetMakeupStrength(double strength) override { strength_ = strength; }
  EffectElement* AsEffectElement() override { return this; }

  void Show(TriggerArgs&) override {}
  void Hide(TriggerArgs&) override {}
  void Start(TriggerArgs&) override {}
  void Stop(TriggerArgs&) override {}
  void SeekToFirst() override {}
  void SeekToMiddle() override {}
  void SeekToLast() override {}
  void SetFade(double, const TriggerArgs*) override {}
  bool Finished() override { return false; }
  void Destroy() override {}

  const ManagerRequest& request() const { return request_; }
  std::string_view ClassName() const { return ManagerClassName(request_.kind, request_.version3); }
  std::optional<bool> isshow() const { return isshow_; }
  std::optional<double> strength() const { return strength_; }

 private:
  ManagerRequest request_;
  core::UnbuiltFeatures* unbuilt_;
  std::optional<bool> isshow_;
  std::optional<double> strength_;
};

}  // namespace glimmora::sticker
