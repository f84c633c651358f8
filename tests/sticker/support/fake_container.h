#pragma once
// A head target (or shared container) stand-in for transition tests: agents over recording elements,
// found by name in the order they were added.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sticker/agent/agent_lookup.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/support/recording_element.h"

namespace glimmora::sticker::testing {

class FakeContainer : public AgentLookup {
 public:
  EffectAgent* getAsset(std::string_view name) override {
    for (const EffectAgentPtr& agent : agents)
      if (EffectAgent* found = agent->getAsset(name)) return found;
    return nullptr;
  }
  RecordingElement& Add(const std::string& name) {
    auto element = std::make_shared<RecordingElement>();
    agents.push_back(std::make_shared<EffectAgent>(element, name));
    elements[name] = element;
    return *element;
  }
  EffectAgent& Agent(const std::string& name) { return *getAsset(name); }
  RecordingElement& Element(const std::string& name) { return *elements.at(name); }
  // Every agent updated once, as the head target does before its transition.
  void Update(double timeSpan) {
    for (const EffectAgentPtr& agent : agents) agent->Update(timeSpan, HeadState{});
  }
  // What a package release does: the elements are gone.
  void Release() {
    agents.clear();
    elements.clear();
  }

  std::vector<EffectAgentPtr> agents;
  std::map<std::string, std::shared_ptr<RecordingElement>> elements;
};

}  // namespace glimmora::sticker::testing
