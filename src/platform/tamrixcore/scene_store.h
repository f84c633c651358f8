#pragma once
// SceneStore: what the frame's passes read of a scene's tree, kept side by side in arrays owned by the
// scene, so that a frame over a large tree reads a few arrays instead of nodes, transforms and renders
// scattered over the heap.
//
// - One transform slot per transform of the tree, parents before children: the local values, the slot
//   of the nearest ancestor's transform, the world matrix.
// - One render slot per render of the tree, in tree order: what a camera asks of it (RenderKeys), its
//   render order, its node's transform slot, its box and the box moved into the world.
// - The draw list: the render slots in ascending render order (tree order for equal orders).
//
// The slots are built in one walk of the tree when its tree counter has moved (SceneVersions::tree:
// attachment, detachment, deletion, activation, components made or deleted). Between two such changes
// the components write what they change into their slot (a local transform value, a render flag,
// order or sequence, a node's layer, a new bind box or mesh, a vertex stream's new values), and the
// world matrices are composed again once the transforms counter has moved. A component finds its slot
// by the index the last build gave it, and the store takes a write only from the component the slot
// was built for while the build is current, so a deleted or moved component never writes into a slot
// that another one took since.
#include <cstdint>
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/render_keys.h"

namespace glimmora::tamrixcore {

class Node;
class RenderComponent;
class TransformComponent;
struct SceneVersions;

class SceneStore {
 public:
  struct TransformSlot {
    const TransformComponent* owner = nullptr;
    std::int32_t parent = -1;  // the nearest ancestor's transform slot, -1 for none
    maths::vector3 position{0.0f};
    maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    maths::vector3 scale{1.0f};
  };
  struct RenderSlot {
    const RenderComponent* owner = nullptr;
    RenderKeys keys;
    int order = 0;
    std::int32_t transform = -1;  // the node's own transform slot, -1: the identity
    bool deforms = false;         // has a mesh file that a skin or blend shape may rewrite
    bool boxStale = true;
    std::uint64_t worldBoxAt = 0;  // the world pass the world box was moved at
    BoundingBox box, worldBox;
  };
  // The renders of the last build in draw order: slots and the renders themselves (held, so that a
  // frame can draw them), with the tree counter they were taken at.
  struct DrawList {
    std::uint64_t tree = 0;
    std::vector<std::uint32_t> slots;
    std::vector<std::shared_ptr<RenderComponent>> renders;
  };
  using DrawListPtr = std::shared_ptr<const DrawList>;

  explicit SceneStore(const SceneVersions& versions) : versions_(versions) {}
  SceneStore(const SceneStore&) = delete;
  SceneStore& operator=(const SceneStore&) = delete;

  // Brings the store to the tree under `root` as it is now: built again after a tree change, world
  // matrices composed again after a transform change, boxes read again where they changed.
  void Refresh(const Node& root);
  // The draw list of the current build (Refresh first).
  DrawListPtr Draws();
  // Gives the renders whose mesh a skin or blend shape rewrites their pose of this frame.
  void DeformMeshes();
  // Whether the store was built at the tree counter of now.
  bool Current() const;
  // Drops every slot and the renders held (a deleted node's renders are then let go).
  void Forget();

  // What the components write into their slots.
  void TransformMoved(const TransformComponent& transform);
  void RenderChanged(const RenderComponent& render);
  void BoxChanged(const RenderComponent& render);
  void LayerChanged(const Node& node);

  const RenderSlot& Render(std::uint32_t slot) const { return renders_[slot]; }
  // The world matrix of the render's node (the identity without a transform).
  const maths::Matrix44& WorldOf(const RenderSlot& render) const {
    return render.transform < 0 ? identity_ : worlds_[static_cast<std::size_t>(render.transform)];
  }
  // The render's box moved into the world, moved once per world pass.
  const BoundingBox& WorldBoxOf(std::uint32_t slot);
  // Moves with every box or mesh change written into a slot: a pass that reads the boxes it took at
  // its start stops reading them once this has moved.
  std::uint64_t BoxEdits() const { return boxEdits_; }

 private:
  void Build(const Node& root);
  void AddNode(const Node& node, std::int32_t parent,
               std::vector<std::pair<const Node*, std::int32_t>>& stack);
  void ComposeWorlds();
  void ReadStaleBoxes();
  void SortDraws();
  RenderSlot* SlotOf(const RenderComponent& render);

  const SceneVersions& versions_;
  std::uint64_t built_ = 0, composed_ = 0, worldPass_ = 0, boxEdits_ = 0;
  bool ordersChanged_ = false;
  std::vector<TransformSlot> transforms_;
  std::vector<maths::Matrix44> worlds_;
  std::vector<RenderSlot> renders_;
  std::vector<std::shared_ptr<RenderComponent>> held_;  // the renders of the slots, in tree order
  std::vector<std::uint32_t> staleBoxes_;
  std::vector<std::uint32_t> deforming_;  // the slots with `deforms`, in tree order
  bool deformingChanged_ = false;
  DrawListPtr draws_;
  maths::Matrix44 identity_{1.0f};
};

}  // namespace glimmora::tamrixcore
