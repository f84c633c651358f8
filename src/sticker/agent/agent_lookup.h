#pragma once
// AgentLookup: what a container of version "3.0" elements answers to a search by element name (a head
// target searches its managers in build order; the shared container likewise). The answer is an agent
// the container owns, valid until the container releases its elements; null when no element has
// that name.
#include <string_view>

namespace glimmora::sticker {

class EffectAgent;

class AgentLookup {
 public:
  virtual ~AgentLookup() = default;
  virtual EffectAgent* getAsset(std::string_view name) = 0;
};

}  // namespace glimmora::sticker
