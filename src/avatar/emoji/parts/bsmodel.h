#pragma once
// bsmodel: a part drawn by a blend-shape node (an eyelash or an extra mesh): target i follows the
// weight named by entry i of its `attach` list, taken over only when the part is attached to a part
// that has blend shapes; a weight the record lacks reads 0.
#include <string>
#include <vector>

#include "avatar/emoji/parts/model.h"
#include "render/nodes/blendshape_node.h"

namespace glimmora::avatar::emoji::parts {

class bsmodel : public model {
 public:
  bsmodel(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials) : model(queue, materials) {
    has_blendshape = true;
  }

  // The entry the part was made from.
  value::Value config;
  // Weight names, position i driving target i.
  std::vector<std::string> attached_blendshapes;

  // Only with an entry: keeps it, makes the blend-shape node, then attaches, boxes and queues it.
  void CreateModel(const value::Value& entry, model* attachTo,
                   const std::optional<tamrixcore::BoundingBox>& bindBox,
                   const value::Value& renderBefore) override;
  void AttachToModel(model* other) override;
  void UpdateModel(const EmojiData* record, double def) override;

 protected:
  render::BlendshapeNode* Shapes() const { return dynamic_cast<render::BlendshapeNode*>(node.get()); }
};

}  // namespace glimmora::avatar::emoji::parts
