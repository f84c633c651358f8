#pragma once
// AgentElement: a version "3.0" per-entry element (a sound or a particle group) in its container's
// `assets`: the container reaches the element through the EffectAgent that carries the entry's name,
// so that transitions find the agent by that name and the agent's bookkeeping sees every show and
// update. The element was parsed before it was wrapped.
#include <memory>
#include <utility>

#include "sticker/agent/effect_agent.h"
#include "sticker/headtarget/sticker_element.h"

namespace glimmora::sticker {

class AgentElement : public StickerElement {
 public:
  explicit AgentElement(EffectAgentPtr agent) : agent_(std::move(agent)) {}

  bool ParseConfig(const value::Value&, ParseParameters&) override { return true; }
  void SetRootNode(render::VirtualNode& node) override { agent_->SetRootNode(node); }
  void SetShow(bool isshow) override { agent_->SetShow(isshow); }
  void Update(double timespan, const HeadState& head) override { agent_->Update(timespan, head); }
  void ReleaseResource() override { agent_->ReleaseResource(); }
  EffectAgent* getAsset(std::string_view name) override { return agent_->getAsset(name); }

  const EffectAgentPtr& agent() const { return agent_; }

 private:
  EffectAgentPtr agent_;
};

}  // namespace glimmora::sticker
