/*
 * Keeps a list of items, each a node paired with its behaviour, that loading appends to and
 * unloading pops from the back. Loading reads the bundle, hangs its top-level objects under a new
 * item node, hands them to the behaviour and leaves the node inactive. The frame call then decides
 * which node is active. The main target may be set before or after loading, since items held and
 * items added later both receive it.
 */
#include "scenefx/editor_mix_effect_manager.h"

#include <algorithm>

#include "core/logging.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"

namespace glimmora::scenefx {
namespace {
constexpr const char* kCaller = "EditorMixEffectManager";
}  // namespace

void EditorMixEffectManager::Initialize(int sequenceBase) {
  // With a base of 100, sequenceBase() and resourceType() both answer 100 until the first item is
  // numbered.
  numbering_ = {sequenceBase, sequenceBase};
  root_ = nullptr;
  items_.clear();
  target_ = nullptr;
}

void EditorMixEffectManager::SetMainrt(const tamrixcore::RenderTargetPtr& target) {
  core::LOG("EditorMixEffectManager:SetMainrt");
  // Stored before the loop, because ConfigRenderTarget reads target_ and takes no target itself.
  target_ = target;
  for (const Item& item : items_) ConfigRenderTarget(item);
}

void EditorMixEffectManager::ConfigRenderTarget(const Item& item) const {
  if (!target_) {
    core::LOG("EditorMixEffectManager:_ConfigRenderTarget is nil");
    return;
  }
  if (item.behavior) item.behavior->ConfigRenderTarget(target_);
}

bool EditorMixEffectManager::LoadMixeffect(const tamrixcore::ScenePtr& cutterScene, const std::string& path,
                                           const value::Value& rootconfig) {
  core::ERROR("EditorMixEffectManager:LoadMixeffect " + path);
  if (!cutterScene) {
    core::LOG("EditorMixEffectManager:LoadMixeffect mixnode is nil");
    return false;
  }
  EnsurePageRoot(root_, cutterScene, "MixEffectRootNode");
  // The bundle is read before the item node is made, so a config that gives no item leaves nothing
  // behind in the page scene.
  const value::TablePtr objects = ReadPageBundle(runtime_, cutterScene, path, rootconfig, kCaller);
  if (!objects) {
    core::LOG("EditorMixEffectManager:LoadMixeffect mixnode is nil");
    return false;
  }
  // Two held items give "MixEffect_3"; once that item is unloaded, the next load uses the same
  // name again.
  auto [node, instance] =
      MakePageItemNode(cutterScene, "MixEffect_" + std::to_string(items_.size() + 1), kMixNodeBehaviorPath);
  const tamrixcore::NodePtr sceneRoot = cutterScene->GetRootNode();
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr object = NativeNodeOf(objects->at(i));
    if (IsGone(object)) continue;
    // Only direct children of the scene root move under the item node. Deeper objects come along
    // with their parents, and moving them as well would flatten the bundle's tree.
    const tamrixcore::NodePtr parent = object->GetParent();
    if (parent && sceneRoot && parent->GetObjectID() == sceneRoot->GetObjectID()) node->AttachNode(object);
  }
  // The cast gives null when there is no instance or one of another kind; the item is kept all the
  // same, so later uses test the behaviour first.
  Item item{node, std::dynamic_pointer_cast<MixNodeBehavior>(instance)};
  if (item.behavior) item.behavior->initBehaviorData(node, objects);
  // Placed after the early returns, so a failed load uses up neither a resource type nor a
  // sequence base.
  numbering_.Number(objects);
  node->SetActive(false);
  if (target_) core::LOG("self.cameraRenderTarget exist");
  ConfigRenderTarget(item);
  root_->AttachNode(node);
  items_.push_back(std::move(item));
  core::LOG("EditorMixEffectManager:LoadMixeffect num= " + std::to_string(items_.size()));
  return true;
}

void EditorMixEffectManager::SetCurMixeffectRange(std::int64_t startFrameIndex, std::int64_t endFrameIndex) {
  core::LOG("EditorMixEffectManager:SetCurMixeffectRange " + std::to_string(startFrameIndex) + ", " +
            std::to_string(endFrameIndex));
  if (!items_.empty() && items_.back().behavior)
    items_.back().behavior->SetFrameRange(startFrameIndex, endFrameIndex);
}

bool EditorMixEffectManager::UnloadLastMixEffect(const tamrixcore::ScenePtr& scene) {
  if (!scene) {
    core::LOG("UnloadLastMixEffect Error: scene is nil!");
    return false;
  }
  core::LOG("UnloadLastMixEffect id " + std::to_string(items_.size()));
  if (items_.empty()) return false;
  // A copy, because pop_back destroys the element while its node is still needed for the deletion.
  const Item item = items_.back();
  items_.pop_back();
  DeletePageNode(root_, scene, item.node);
  return true;
}

bool EditorMixEffectManager::RemoveLastMixeffect(std::int64_t effectNum, const tamrixcore::ScenePtr& scene) {
  // Past the items there are, one more removal answers (and logs) that nothing is left; the rest
  // would change nothing, so a count far beyond the items ends at once.
  const std::int64_t times = std::min(effectNum, static_cast<std::int64_t>(items_.size()) + 1);
  // With 3 items and effectNum 10 the loop runs 4 times and the last, finding no item, answers
  // false; with effectNum 2 it runs twice and answers true.
  bool removed = false;
  for (std::int64_t i = 0; i < times; ++i) removed = UnloadLastMixEffect(scene);
  return removed;
}

void EditorMixEffectManager::ClearMixeffect(const tamrixcore::ScenePtr& scene) {
  // Counted beforehand, since each unload shortens the list; with a null scene nothing is removed
  // and the fixed count still ends the loop.
  const std::size_t count = items_.size();
  for (std::size_t i = 0; i < count; ++i) UnloadLastMixEffect(scene);
}

void EditorMixEffectManager::updateFrameInfo(std::int64_t frameIndex, double pts, bool ptsIsStep) {
  bool found = false;
  // The test comes before the decrement, so i runs from size - 1 down to 0 without wrapping, and
  // an empty list skips the body.
  for (std::size_t i = items_.size(); i-- > 0;) {
    const Item& item = items_[i];
    // For ranges 0 to 50 and 30 to 80, frame 40 goes to the newer item; the older one is then not
    // even asked, and its node is switched off.
    const bool active = !found && item.behavior && item.behavior->checkActiveStatus(frameIndex);
    // An item whose node is gone is passed over before found is set, so an older item in range can
    // still play.
    if (IsGone(item.node)) continue;
    item.node->SetActive(active);
    if (!active) continue;
    found = true;
    item.behavior->updateFrameInfo(frameIndex, pts, ptsIsStep);
    core::LOG("EditorMixEffectManager findActive id:" + std::to_string(i + 1) + "frameIndex" +
              std::to_string(frameIndex));
  }
}

}  // namespace glimmora::scenefx
