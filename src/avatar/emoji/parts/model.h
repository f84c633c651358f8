#pragma once
// model: the base of the expression head's parts. A part owns one node (a mesh, blend-shape or model
// node), made from its entry of the `blendshape` block, hung under another part's node, filed in the
// render queue and, frame by frame, adjusting the record's shared weights (AdjustWeight) and updating
// its node from the record (UpdateModel). Every operation does nothing while the part has no node
// (none made yet, or its files failed to load). The head root owns the parts; `attached_models` only
// refers to parts it owns.
//
//   model part(queue, materials);
//   part.CreateModel(entry, &facePart, box, renderBefore);   // loaded hidden, attached, queued
//   every frame: part.AdjustWeight(record.weights_dict); part.UpdateModel(&record, def);
//   part.SetShow(true);
#include <memory>
#include <optional>
#include <vector>

#include "avatar/emoji/emoji_data.h"
#include "avatar/emoji/emoji_utility.h"
#include "platform/tamrixcore/bounding_box.h"
#include "render/nodes/trans_node.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::emoji::parts {

using emojiUtility::Weights;

class model {
 public:
  model(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials)
      : queue_(queue), materials_(materials) {}
  virtual ~model() = default;
  model(const model&) = delete;
  model& operator=(const model&) = delete;

  // The part's node, none when it was not made or failed to load.
  std::shared_ptr<render::TransNode> node;
  bool has_blendshape = false;
  // The parts attached to this one, in attach order.
  std::vector<model*> attached_models;

  // Destroys the node (a node already deleted with its parent is not deleted again).
  virtual void Release();
  // The mesh node of the entry, then AttachToModel, SetBindBox and SetRenderQueue.
  virtual void CreateModel(const value::Value& entry, model* attachTo,
                           const std::optional<tamrixcore::BoundingBox>& bindBox,
                           const value::Value& renderBefore);
  // With both nodes: the other part's node takes ours as a child and lists this part.
  virtual void AttachToModel(model* other);
  const std::vector<model*>& GetAttachedModels() const { return attached_models; }
  virtual void SetShow(bool show);
  virtual void AdjustWeight(Weights& weights);
  virtual void UpdateModel(const EmojiData* record, double def);
  void SetBindBox(const std::optional<tamrixcore::BoundingBox>& box);
  const std::shared_ptr<render::TransNode>& GetModel() const { return node; }
  bool HasBlendshape() const { return has_blendshape; }
  // emojiUtility::SetRenderQueue on the node.
  void SetRenderQueue(const value::Value& renderBefore, bool isAnimation = false);

 protected:
  render::RenderQueue& queue_;
  tamrixcore::IMaterialSystem& materials_;  // the head's: the texture slots of its nodes
};

}  // namespace glimmora::avatar::emoji::parts
