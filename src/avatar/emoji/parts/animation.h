#pragma once
// animation: a part drawn by a model node from a model folder (`mesh`), placed at `pos`, looping;
// its clip is primed and set playing when it loads and advances by the frame time in each
// UpdateModel, and only there. Its culling is left as the model folder sets it.
#include "avatar/emoji/parts/model.h"

namespace glimmora::avatar::emoji::parts {

class animation : public model {
 public:
  animation(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials) : model(queue, materials) {}

  void CreateModel(const value::Value& entry, model* attachTo,
                   const std::optional<tamrixcore::BoundingBox>& bindBox,
                   const value::Value& renderBefore) override;
  void UpdateModel(const EmojiData* record, double def) override;
};

}  // namespace glimmora::avatar::emoji::parts
