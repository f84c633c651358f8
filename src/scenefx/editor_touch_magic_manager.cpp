/*
 * Keeps a list of touch-driven particle items in a page scene and takes the newest one through
 * preload, apply and preview. LoadTouchMagic appends an item, StartApplyTouchMagic only sets a
 * flag, the next usable touch in SetTouchInfo starts the item's caches, and the following
 * updateFrameInfo gives them their start time. Touches, scale, colour and stop act on the newest
 * item alone. Removal goes through UnloadLast, which either deletes an item or hides it and moves
 * it to stored_, where it waits for RestoreTouchMagicState.
 */
#include "scenefx/editor_touch_magic_manager.h"

#include <algorithm>

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

constexpr const char* kCaller = "EditorTouchMagicManager";

// The item object's script component, made when it has none.
std::shared_ptr<tamrixcore::ScriptComponent> ScriptOf(const tamrixcore::NodePtr& node) {
  if (auto script = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT)) return script;
  return std::dynamic_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
}

// The first camera of the bundle, or null when it has none; all caches of one item are initialized
// with the same camera.
tamrixcore::CameraPtr PickingCamera(const value::TablePtr& objects) {
  const std::vector<tamrixcore::CameraPtr> cameras = CamerasOf(objects);
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace

// Drops the handles without a DeletePageNode call, so items that should leave the scene are
// removed with ClearTouchMagic beforehand.
void EditorTouchMagicManager::Initialize(int sequenceBase) {
  numbering_ = {sequenceBase, sequenceBase};
  root_ = nullptr;
  target_ = nullptr;
  items_.clear();
  storeNodesId_.clear();
  stored_.clear();
  lastLoadedPath_.clear();
  state_ = stateBeforePreview_ = kNone;
  touchCacheCount_ = 0;
  needStartApply_ = needSetCacheStartTs_ = false;
  curVideoPlayTs_.reset();
}

void EditorTouchMagicManager::SetMainrt(const tamrixcore::RenderTargetPtr& target) {
  core::LOG("EditorTouchMagicManager:SetMainrt");
  target_ = target;
  // Covers the items already loaded; later ones get the target in LoadTouchMagic, so the target
  // may be set before or after loading.
  for (const Item& item : items_) ConfigRenderTarget(item);
}

void EditorTouchMagicManager::ConfigRenderTarget(const Item& item) const {
  core::LOG("EditorTouchMagicManager:_ConfigRenderTarget");
  if (!target_ || IsGone(item.node)) return;
  auto script = item.node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  if (!script) {
    core::LOG("scriptComp is nil");
    return;
  }
  // Goes through the script's instances instead of using item.behavior, so each TouchNodeBehavior
  // on the node gets the target and an instance of another class only causes a log line.
  for (const auto& [key, instance] : *script->Instances()) {
    if (auto behavior = std::dynamic_pointer_cast<TouchNodeBehavior>(instance.asTable()))
      behavior->ConfigRenderTarget(target_);
    else
      core::LOG("ConfigRenderTarget is nil");
  }
}

std::optional<EditorTouchMagicManager::Item> EditorTouchMagicManager::CreateItem(
    const tamrixcore::ScenePtr& scene, const std::string& path, const value::Value& config) {
  const double started = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  const value::TablePtr objects = ReadPageBundle(runtime_, scene, path, config, kCaller);
  // An unreadable bundle ends here, before the item node is made, so there is nothing to take
  // back.
  if (!objects) return std::nullopt;
  // The number is the current count plus one: with two items in the list the node is named
  // "Touch_3". A number can come back after a removal, so a name does not identify an item;
  // Remembered compares static ids.
  auto [node, instance] =
      MakePageItemNode(scene, "Touch_" + std::to_string(items_.size() + 1), kTouchNodeBehaviorPath);
  Item item{node, std::dynamic_pointer_cast<TouchNodeBehavior>(instance), {}};
  const tamrixcore::CameraPtr camera = PickingCamera(objects);
  // The table counts from 1. Each live object goes under the item node, but only one with a
  // particle component gets a cache; if its script or cache cannot be made, the object stays
  // attached without one.
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr object = NativeNodeOf(objects->at(i));
    if (IsGone(object)) continue;
    node->AttachNode(object);
    if (!object->GetComponent(tamrixcore::CT_PARTICLE)) continue;
    auto script = ScriptOf(object);
    auto cache = std::dynamic_pointer_cast<TouchCacheBehavior>(core::LoadBehavior(kTouchCacheBehaviorPath));
    if (!script || !cache) continue;
    script->InsertInstance(value::Value(cache), kTouchCacheBehaviorPath);
    // The counter is raised first, so the first cache after Initialize gets 1. Removing items does
    // not lower it, so a number is not given out twice before the next Initialize.
    cache->Initialize(camera, ++touchCacheCount_);
    item.caches.push_back(cache);
  }
  core::LOG("============> _CreateInstanceFromBundle2 cost " +
            value::NumberText(runtime_.Get<corelib::ITimerSystem>().GetTimevalue() - started));
  if (item.behavior) item.behavior->initBehaviorData(node, objects);
  numbering_.Number(objects, /*clearNothing=*/true, /*trails=*/true);
  node->SetActive(false);
  return item;
}

bool EditorTouchMagicManager::LoadTouchMagic(const tamrixcore::ScenePtr& cutterScene, const std::string& path,
                                             const value::Value& rootconfig) {
  core::ERROR("EditorTouchMagicManager:LoadTouchMagic " + path);
  // The old preload goes before the new bundle is read, so a failed read afterwards leaves no
  // preload at all. With a null scene the removal fails, and the old preload stays.
  if (state_ == kLoaded) {
    if (!RemoveLastTouchMagic(1, cutterScene, true, true)) {
      core::ERROR("LoadTouchMagic remove preload node fail, count=" + std::to_string(items_.size()));
      return false;
    }
    core::LOG("LoadTouchMagic remove preload node");
  }
  if (!cutterScene) return false;
  EnsurePageRoot(root_, cutterScene, "touchMagicRootNode");
  std::optional<Item> item = CreateItem(cutterScene, path, rootconfig);
  if (!item) return false;
  ConfigRenderTarget(*item);
  root_->AttachNode(item->node);
  // The particles stay invisible until StartApply turns them on.
  for (const auto& cache : item->caches) cache->SetParticleVisibility(false);
  // The item joins the list only when it is complete, so a failed load adds no entry. It has been
  // moved from after this line and must not be used again.
  items_.push_back(std::move(*item));
  lastLoadedPath_ = path;
  state_ = kLoaded;
  return true;
}

bool EditorTouchMagicManager::HasTouchMagicLoaded(const std::string& path) const {
  // The path outlives the preload state: once the item is applied or previewed this answers false,
  // even for the same path.
  return state_ == kLoaded && !items_.empty() && lastLoadedPath_ == path;
}

void EditorTouchMagicManager::StartApplyTouchMagic() {
  needStartApply_ = true;
  core::LOG("[StartApplyTouchMagic] do not start util receive available position");
}

void EditorTouchMagicManager::SetTouchInfo(const tamrixcore::TouchInfo& touchInfo) {
  const std::optional<maths::vector2> point = touchInfo.GetTouchPoint(1);
  // One coordinate below -1 is enough to drop the touch: (-0.5, 0.2) passes, (-1.5, 0.2) does not.
  // There is no upper limit here.
  if (!point || point->x < -1.0f || point->y < -1.0f) return;
  if (items_.empty() || items_.back().caches.empty()) {
    core::LOG("instance is nil");
    return;
  }
  // A copy: starting the apply does not change the list, but the loop must not depend on it.
  const std::vector<std::shared_ptr<TouchCacheBehavior>> caches = items_.back().caches;
  for (const auto& cache : caches) {
    cache->SetTouchPosition(*point);
    // StartApply clears the flag and leaves kLoaded, so it runs once, in the pass of the first
    // cache. That cache already has its position by then; the others are started first and get
    // theirs in the later passes.
    if (state_ == kLoaded && needStartApply_) {
      core::LOG("[SetTouchInfo]record position before startapply, needStartApply=true");
      StartApply();
    }
  }
}

void EditorTouchMagicManager::StartApply() {
  needStartApply_ = false;
  // Needs at least one item; SetTouchInfo has checked that before it calls.
  const Item& newest = items_.back();
  if (newest.behavior) newest.behavior->ResetPtsInited();
  for (const auto& cache : newest.caches) cache->SetParticleVisibility(true);
  core::LOG("EditorTouchMagicManager:_StartCache");
  for (const auto& cache : newest.caches) {
    // The start time is not known at the touch. The flag makes the next updateFrameInfo hand its
    // pts to the caches.
    needSetCacheStartTs_ = true;
    cache->StartCache();
  }
  state_ = kApplied;
}

// The frame index is ignored. The caches stop at the pts of the latest updateFrameInfo, or at 0
// when no frame has come yet.
void EditorTouchMagicManager::StopApplyTouchMagic(std::int64_t) {
  core::LOG("EditorTouchMagicManager:_StartCache");
  if (!items_.empty())
    for (const auto& cache : items_.back().caches) cache->StopCache(curVideoPlayTs_.value_or(0.0));
  state_ = kApplied;
}

void EditorTouchMagicManager::SetParticleScale(double scale) {
  if (!items_.empty())
    for (const auto& cache : items_.back().caches) cache->SetParticleScale(scale);
}

void EditorTouchMagicManager::SetParticleColor(std::int64_t color) {
  if (!items_.empty())
    for (const auto& cache : items_.back().caches) cache->SetParticleColor(color);
}

// Asks the last cache only, as SetParticleScale gives the same value to all caches of the newest
// item. Without a cache the answer is the neutral scale 1.
double EditorTouchMagicManager::GetParticleScale() const {
  if (items_.empty() || items_.back().caches.empty()) return 1.0;
  return items_.back().caches.back()->GetParticleScale();
}

std::int64_t EditorTouchMagicManager::GetParticleColor() const {
  if (items_.empty() || items_.back().caches.empty()) return 0;
  return items_.back().caches.back()->GetParticleColor();
}

void EditorTouchMagicManager::StartPreviewTouchMagic(std::int64_t) {
  core::LOG("StartPreviewTouchMagic");
  // A second start without a stop keeps the state saved first. Saving kPreviewed here would make
  // StopPreviewTouchMagic return to the preview itself.
  if (state_ != kPreviewed) stateBeforePreview_ = state_;
  state_ = kPreviewed;
  // Hides all items but the newest: of three, indexes 0 and 1. Writing i + 1 on the left keeps an
  // empty list from wrapping the unsigned size around.
  for (std::size_t i = 0; i + 1 < items_.size(); ++i)
    for (const auto& cache : items_[i].caches) cache->SetParticleVisibility(false);
  if (!items_.empty())
    for (const auto& cache : items_.back().caches) cache->StartPreviewTouchMagic();
}

void EditorTouchMagicManager::StopPreviewTouchMagic() {
  core::LOG("StopPreviewTouchMagic");
  if (!items_.empty())
    for (const auto& cache : items_.back().caches) cache->StopPreviewTouchMagic();
  for (std::size_t i = 0; i + 1 < items_.size(); ++i)
    for (const auto& cache : items_[i].caches) cache->SetParticleVisibility(true);
  // Back to the state before the preview: a preload stays a preload, an applied item stays applied.
  if (state_ == kPreviewed) state_ = stateBeforePreview_;
}

// The node must not be null; UnloadLast tests it with IsGone first.
bool EditorTouchMagicManager::Remembered(const tamrixcore::NodePtr& node) const {
  return std::find(storeNodesId_.begin(), storeNodesId_.end(), node->GetStaticID()) != storeNodesId_.end();
}

bool EditorTouchMagicManager::UnloadLast(const tamrixcore::ScenePtr& scene, bool removeAbsolutely,
                                         bool removePreNode) {
  if (!scene) {
    core::LOG("_UnloadLastTouchMagic Error: scene is nil!");
    return false;
  }
  const bool takesPreload = removePreNode && state_ == kLoaded;
  const std::size_t count = items_.size();
  // Positions count from 1, and 0 means nothing to remove. With three items of which the last is a
  // preload, the position is 2 when the preload is to be spared and 3 when it may go. A lone
  // spared preload gives 0, so the call returns false.
  const std::size_t position = (!removePreNode && state_ == kLoaded && count > 0) ? count - 1 : count;
  core::LOG("_UnloadLastTouchMagic id " + std::to_string(position));
  if (position < 1) return false;
  // Copied before the erase, which would leave a reference into the list pointing at another item
  // or past the end.
  Item item = items_[position - 1];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position - 1));
  if (!removeAbsolutely && !IsGone(item.node) && Remembered(item.node)) {
    item.node->SetActive(false);
    stored_.push_back(std::move(item));
  } else {
    DeletePageNode(root_, scene, item.node);
  }
  if (takesPreload) {
    lastLoadedPath_.clear();
    // With the preload gone the newest item left is an applied one, so the next updateFrameInfo no
    // longer skips it. Removing any other item leaves the state alone.
    state_ = items_.empty() ? kNone : kApplied;
  }
  return true;
}

bool EditorTouchMagicManager::RemoveLastTouchMagic(std::int64_t magicNum, const tamrixcore::ScenePtr& scene,
                                                   bool removeAbsolutely, bool removePreNode) {
  // Past the items there are, one more removal answers (and logs) that nothing is left; the rest
  // would change nothing, so a count far beyond the items ends at once.
  const std::int64_t times = std::min(magicNum, static_cast<std::int64_t>(items_.size()) + 1);
  bool removed = false;
  // The last pass decides the answer. With two applied items, a request for two returns true,
  // while a request for ten makes three passes and returns false. Zero or less makes none and
  // returns false.
  for (std::int64_t i = 0; i < times; ++i) removed = UnloadLast(scene, removeAbsolutely, removePreNode);
  return removed;
}

void EditorTouchMagicManager::ClearTouchMagic(const tamrixcore::ScenePtr& scene) {
  RemoveLastTouchMagic(static_cast<std::int64_t>(items_.size()), scene, true, true);
}

// Ids are appended, and RestoreTouchMagicState takes their number as the count of remembered
// items. Each store therefore needs its restore before the next store.
void EditorTouchMagicManager::StoreTouchMagicState() {
  core::LOG("StoreTouchMagicState touchMagicNodes size=" + std::to_string(items_.size()));
  for (const Item& item : items_)
    if (!IsGone(item.node)) storeNodesId_.push_back(item.node->GetStaticID());
}

void EditorTouchMagicManager::RestoreTouchMagicState(bool restore, const tamrixcore::ScenePtr& scene) {
  core::LOG(std::string("RestoreTouchMagicState restore=") + (restore ? "true" : "false"));
  if (restore) {
    // Remembered items still present; clamped when items were deleted for good on the page.
    const auto remembered = static_cast<std::int64_t>(storeNodesId_.size());
    const auto hidden = static_cast<std::int64_t>(stored_.size());
    const auto count = static_cast<std::int64_t>(items_.size());
    // Example: five items are remembered, the last two get hidden and one new one is loaded, so
    // the list holds four. remaining is 5 - 2 = 3, one item is deleted, and the hidden ones return
    // at index 3.
    const std::int64_t remaining = std::clamp<std::int64_t>(remembered - hidden, 0, count);
    RemoveLastTouchMagic(count - remaining, scene, true, true);
    const auto at = static_cast<std::ptrdiff_t>(std::min<std::size_t>(remaining, items_.size()));
    // All go in at the same index, which turns the removal order round: if the fifth item was
    // hidden first and the fourth second, the fourth lands in front of the fifth again.
    for (Item& item : stored_) {
      if (IsGone(item.node)) continue;
      item.node->SetActive(true);
      items_.insert(items_.begin() + at, std::move(item));
    }
  } else {
    // A preload still waiting is deleted too, while items applied on the page stay in the list.
    if (state_ == kLoaded && !items_.empty()) RemoveLastTouchMagic(1, scene, true, true);
    for (const Item& item : stored_) DeletePageNode(root_, scene, item.node);
  }
  storeNodesId_.clear();
  stored_.clear();
}

void EditorTouchMagicManager::updateFrameInfo(std::int64_t frameIndex, double pts, bool ptsIsStep) {
  curVideoPlayTs_ = pts;
  // Comes before the replay loop below, so newly started caches have their start time before
  // ReplayAt is called on them in the same frame.
  if (needSetCacheStartTs_) {
    core::LOG("_SetCacheStartTs ts=" + value::NumberText(pts));
    needSetCacheStartTs_ = false;
    if (!items_.empty())
      for (const auto& cache : items_.back().caches) cache->SetStartTs(pts);
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Passes over a preload, which is always the last entry; in the other states the newest item
    // is advanced like the rest.
    if (state_ == kLoaded && i + 1 == items_.size()) continue;
    // Strokes recorded before play again over their span of video time (a host passing steps has none).
    if (!ptsIsStep)
      for (const auto& cache : items_[i].caches) cache->ReplayAt(pts);
    if (items_[i].behavior) items_[i].behavior->updateFrameInfo(frameIndex, pts, ptsIsStep);
  }
}

}  // namespace glimmora::scenefx
