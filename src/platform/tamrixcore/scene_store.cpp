/*
 * Keeps a scene's transforms and renders in flat arrays, so that a frame reads slots instead of
 * walking nodes. Refresh brings them up to date in stages: a moved tree counter rebuilds all
 * slots, a moved transform counter composes the world matrices again, and queued boxes are read
 * last. Between refreshes the change methods patch single slots in place, and they do nothing
 * while the arrays are out of date, because the next build reads everything afresh. World boxes
 * and the draw list are worked out only when asked for.
 */
#include "platform/tamrixcore/scene_store.h"

#include <algorithm>
#include <numeric>

#include "platform/tamrixcore/mesh_deformation.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene_versions.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

bool SceneStore::Current() const {
  // A built_ of 0 means nothing is built, so a forgotten store is not current whatever the counter
  // says.
  return built_ != 0 && built_ == versions_.tree;
}

void SceneStore::Refresh(const Node& root) {
  // The build comes first because it sizes worlds_ and fills staleBoxes_ for the two stages after
  // it.
  if (!Current()) Build(root);
  if (composed_ != versions_.transforms) ComposeWorlds();
  if (!staleBoxes_.empty()) ReadStaleBoxes();
}

void SceneStore::Forget() {
  transforms_.clear();
  worlds_.clear();
  renders_.clear();
  held_.clear();
  staleBoxes_.clear();
  deforming_.clear();
  deformingChanged_ = false;
  draws_ = nullptr;
  built_ = composed_ = 0;
}

// Root first, depth first, children in order: the order of the scene's node list.
void SceneStore::Build(const Node& root) {
  Forget();
  std::vector<std::pair<const Node*, std::int32_t>> stack;
  if (!root.isReleased()) stack.emplace_back(&root, -1);
  while (!stack.empty()) {
    // Copied out of the stack, not referenced, since AddNode pushes onto the same stack and may
    // reallocate it.
    const auto [node, parent] = stack.back();
    stack.pop_back();
    AddNode(*node, parent, stack);
  }
  worlds_.assign(transforms_.size(), identity_);
  built_ = versions_.tree;
  ordersChanged_ = true;
}

void SceneStore::AddNode(const Node& node, std::int32_t parent,
                         std::vector<std::pair<const Node*, std::int32_t>>& stack) {
  std::int32_t own = -1;
  if (const TransformComponent* t = node.GetTransform()) {
    own = static_cast<std::int32_t>(transforms_.size());
    transforms_.push_back({t, parent, t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale()});
    // The slot number is written back into the component, which lets TransformMoved find its slot
    // without a search.
    t->storeSlot_ = static_cast<std::uint32_t>(own);
  }
  for (const ComponentPtr& c : node.GetComponents()) {
    if (c->GetComponentType() != CT_RENDER) continue;
    auto render = std::dynamic_pointer_cast<RenderComponent>(c);
    if (!render) continue;
    const auto slot = static_cast<std::uint32_t>(renders_.size());
    RenderSlot& s = renders_.emplace_back();
    s.owner = render.get();
    s.keys = render->DrawKeys();
    s.order = render->GetRenderOrder();
    s.transform = own;
    s.deforms = render->HasMeshSource();
    if (s.deforms) deforming_.push_back(slot);
    // Set before the move below, which leaves render empty. The pointer moved into held_ keeps
    // s.owner valid, and held_ and renders_ share their indices.
    render->storeSlot_ = slot;
    held_.push_back(std::move(render));
    staleBoxes_.push_back(slot);
  }
  // A node without a transform passes its parent's slot on: below a node in slot 3, the children
  // of a transformless node get parent 3 as well.
  const std::int32_t below = own >= 0 ? own : parent;
  const auto& children = node.GetChildrens();
  for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(it->get(), below);
}

// Parents lie before their children, so one walk composes every world matrix.
void SceneStore::ComposeWorlds() {
  for (std::size_t i = 0; i < transforms_.size(); ++i) {
    const TransformSlot& t = transforms_[i];
    const maths::Matrix44& above = t.parent < 0 ? identity_ : worlds_[static_cast<std::size_t>(t.parent)];
    worlds_[i] = ComposedWithLocal(above, t.position, t.rotation, t.scale);
  }
  composed_ = versions_.transforms;
  // The new pass number outdates every cached world box at once, without touching the slots.
  ++worldPass_;
}

void SceneStore::ReadStaleBoxes() {
  for (std::uint32_t slot : staleBoxes_) {
    RenderSlot& s = renders_[slot];
    if (!s.boxStale) continue;
    s.box = s.owner->GetBindBox();
    s.boxStale = false;
    // The bind box changed though perhaps no transform did, so the cached world box is marked old
    // by hand.
    s.worldBoxAt = 0;
  }
  staleBoxes_.clear();
}

// Computed at most once per pass and box change: a box cached at pass 5 is transformed again on
// the first request at pass 6, then reused.
const BoundingBox& SceneStore::WorldBoxOf(std::uint32_t slot) {
  RenderSlot& s = renders_[slot];
  if (s.worldBoxAt != worldPass_) {
    s.worldBox = s.box.Transformed(WorldOf(s));
    s.worldBoxAt = worldPass_;
  }
  return s.worldBox;
}

// Ascending render order, tree order for equal orders.
void SceneStore::SortDraws() {
  auto list = std::make_shared<DrawList>();
  list->tree = built_;
  list->slots.resize(renders_.size());
  std::iota(list->slots.begin(), list->slots.end(), 0u);
  // The slots start in tree order and the sort is stable: orders 2, 0, 2, 1 give slots 1, 3, 0, 2.
  std::stable_sort(list->slots.begin(), list->slots.end(), [this](std::uint32_t a, std::uint32_t b) {
    return renders_[a].order < renders_[b].order;
  });
  list->renders.reserve(list->slots.size());
  for (std::uint32_t slot : list->slots) list->renders.push_back(held_[slot]);
  draws_ = std::move(list);
  ordersChanged_ = false;
}

SceneStore::DrawListPtr SceneStore::Draws() {
  if (!draws_ || ordersChanged_ || draws_->tree != built_) SortDraws();
  return draws_;
}

void SceneStore::TransformMoved(const TransformComponent& transform) {
  const std::uint32_t slot = transform.storeSlot_;
  // A slot number may stem from an earlier build or another store, so it counts only if it is in
  // range and the slot names this very transform. Only local values are copied; the world matrix
  // follows when Refresh sees the transform counter moved.
  if (!Current() || slot >= transforms_.size() || transforms_[slot].owner != &transform) return;
  TransformSlot& t = transforms_[slot];
  t.position = transform.GetLocalPosition();
  t.rotation = transform.GetLocalRotation();
  t.scale = transform.GetLocalScale();
}

SceneStore::RenderSlot* SceneStore::SlotOf(const RenderComponent& render) {
  const std::uint32_t slot = render.storeSlot_;
  if (!Current() || slot >= renders_.size() || renders_[slot].owner != &render) return nullptr;
  return &renders_[slot];
}

void SceneStore::RenderChanged(const RenderComponent& render) {
  RenderSlot* s = SlotOf(render);
  if (!s) return;
  s->keys = render.DrawKeys();
  // The old values are compared before they are overwritten; in the other order a change would go
  // unnoticed and the deforming or draw list would stay old.
  if (s->deforms != render.HasMeshSource()) deformingChanged_ = true;
  s->deforms = render.HasMeshSource();
  if (s->order != render.GetRenderOrder()) ordersChanged_ = true;
  s->order = render.GetRenderOrder();
}

void SceneStore::BoxChanged(const RenderComponent& render) {
  RenderSlot* s = SlotOf(render);
  if (!s) return;
  // Every edit is counted, but a slot is queued once: three changes before a refresh add 3 here
  // and one entry to staleBoxes_.
  ++boxEdits_;
  if (s->boxStale) return;
  s->boxStale = true;
  staleBoxes_.push_back(render.storeSlot_);
}

void SceneStore::LayerChanged(const Node& node) {
  for (const ComponentPtr& c : node.GetComponents())
    if (c->GetComponentType() == CT_RENDER)
      if (const auto* render = dynamic_cast<const RenderComponent*>(c.get())) RenderChanged(*render);
}

void SceneStore::DeformMeshes() {
  // The list is gathered again only after a render gained or lost its mesh source, by a scan in
  // slot order, which keeps it in tree order as Build left it.
  if (deformingChanged_) {
    deforming_.clear();
    for (std::uint32_t slot = 0; slot < renders_.size(); ++slot)
      if (renders_[slot].deforms) deforming_.push_back(slot);
    deformingChanged_ = false;
  }
  for (std::uint32_t slot : deforming_) DeformMesh(*held_[slot]);
}

}  // namespace glimmora::tamrixcore
