#pragma once
// modelnodehead: the group occluder head of the version "3.0" model manager: the head model drawn
// depth-only in the pass of one `zPosition` group, so that the parts of that group's models behind
// the person's head are hidden. Its render order is z - 2000 like its models'; its order box may be
// moved along z by an adjustment (the manager moves it 0.2 further down) without changing the order.
#include <optional>
#include <string>

#include "render/model/model_node.h"
#include "render/queue/queue_object.h"

namespace glimmora::sticker::model3d {

class modelnodehead : public render::ModelNode, public render::QueueObject {
 public:
  // The model node's own folder loader, the material as its default material.
  bool CreateResource(const std::string& folder, const std::string& material) {
    return ModelNode::CreateResource(folder, material);
  }

  std::optional<double> GetRenderOrder() const override;
  // zPos becomes z; the order box's top lies at z - 2000 + adjustment.
  void SetRenderOrder(double z, double adjustment);
  bool NeedSwap() const { return false; }
  bool IsRenderProperty(int property) const;
  bool SetQueueSequence(int s) override;

  std::optional<double> zPos;
};

}  // namespace glimmora::sticker::model3d
