#pragma once
// modelnode3Old: the older 3D model element, which the numeric-version manager uses for model
// folders without a `version` or below 3. It loads the first two layouts by the Older rules of
// model_plan.h and plays through the model node's own playback.
#include "sticker/model3d/model_element.h"

namespace glimmora::sticker::model3d {

class modelnode3Old : public ModelElement {
 public:
  using ModelElement::ModelElement;

  // Without a default material: the simple material of the 3D sticker defaults.
  bool CreateResource(const std::string& folder, const std::optional<std::string>& defmaterial = std::nullopt,
                      tamrixcore::MemoryUsage memoryuseage = tamrixcore::MU_STATIC) override;

  void SetLoop(bool loop) override { ModelNode::SetLoop(loop); }
  void Play() override { ModelNode::Play(); }
  tamrixcore::AnimationState UpdateAnimation(double timespan) override {
    return ModelNode::UpdateAnimation(timespan);
  }
};

}  // namespace glimmora::sticker::model3d
