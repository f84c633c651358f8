#pragma once
// MorpherComponent: blend-shape weights of a mesh. How stored weights are read depends on the
// layout version of the component, so the version must be set before the weights.
#include <memory>

#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

inline constexpr ComponentType CT_MORPHER = static_cast<ComponentType>(150);

class MorpherComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit MorpherComponent(const std::shared_ptr<Node>& host) : IComponent(CT_MORPHER, host) {}
  int Version = 2;
  void SetWeight(double weight) {
    weight_ = weight;
    weightVersion_ = Version;
  }
  double Weight() const { return weight_; }
  // The layout version in force when the weight was last set.
  int WeightVersion() const { return weightVersion_; }

 private:
  double weight_ = 0.0;
  int weightVersion_ = 0;
};

}  // namespace glimmora::tamrixcore
