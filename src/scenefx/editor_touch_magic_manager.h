#pragma once
// EditorTouchMagicManager: the touch-magic layer of the video-editing page (a service of the
// runtime). A material is an editor bundle whose nodes carry particle systems; it is read into the
// page scene as an item "Touch_<n>" under "touchMagicRootNode", every bundle node directly under the
// item node, each particle node with a TouchCacheBehavior and the item node with a
// TouchNodeBehavior. Items are numbered as mix-effect items are (page_items.h; their cameras clear
// nothing, trails renders get the item's type too) and have no frame range: every item but a
// preloaded newest one is shown and advanced on every frame.
//
// The item state (`curNodeState`): 0 none, 1 loaded (the newest item is a preload: hidden, not
// advanced, skipped by host removals, replaced by the next load), 2 applied, 3 previewed. Ending a
// preview goes back to the state before it, so an applied newest item is never taken for a preload.
//
// Page undo: StoreTouchMagicState remembers the items present when the touch page is entered; host
// removals of remembered items only hide them, and RestoreTouchMagicState either puts them back in
// their order and deletes what the page added, or deletes the hidden ones for good. When the counts
// no longer match (remembered items deleted for good on the page), the positions are clamped to the
// lists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/page_items.h"
#include "scenefx/touch_cache_behavior.h"
#include "scenefx/touch_node_behavior.h"
#include "value/value.h"

namespace glimmora::scenefx {

class EditorTouchMagicManager {
 public:
  enum State : int { kNone = 0, kLoaded = 1, kApplied = 2, kPreviewed = 3 };

  explicit EditorTouchMagicManager(runtime::Runtime& runtime) : runtime_(runtime) {}
  EditorTouchMagicManager(const EditorTouchMagicManager&) = delete;
  EditorTouchMagicManager& operator=(const EditorTouchMagicManager&) = delete;

  void Initialize(int sequenceBase);
  void SetMainrt(const tamrixcore::RenderTargetPtr& target);
  // Preloads the material (an earlier preload is deleted first); false when no item results.
  bool LoadTouchMagic(const tamrixcore::ScenePtr& cutterScene, const std::string& path,
                      const value::Value& rootconfig);
  bool HasTouchMagicLoaded(const std::string& path) const;
  const std::string& GetLastTouchMagicPath() const { return lastLoadedPath_; }
  // Arms the apply: it starts with the next valid touch on a preload.
  void StartApplyTouchMagic();
  void SetTouchInfo(const tamrixcore::TouchInfo& touchInfo);
  void StopApplyTouchMagic(std::int64_t endFrameIndex = 0);
  void SetParticleScale(double scale);
  void SetParticleColor(std::int64_t color);
  double GetParticleScale() const;
  std::int64_t GetParticleColor() const;
  void StartPreviewTouchMagic(std::int64_t frameIndex = 0);
  void StopPreviewTouchMagic();
  bool RemoveLastTouchMagic(std::int64_t magicNum, const tamrixcore::ScenePtr& scene,
                            bool removeAbsolutely = false, bool removePreNode = false);
  void ClearTouchMagic(const tamrixcore::ScenePtr& scene);
  bool IsExistTouchMagic() const { return !items_.empty(); }
  void StoreTouchMagicState();
  void RestoreTouchMagicState(bool restore, const tamrixcore::ScenePtr& scene);
  // With `ptsIsStep` (a host passing the frame time in seconds) pts is the step.
  void updateFrameInfo(std::int64_t frameIndex, double pts, bool ptsIsStep = false);

  struct Item {
    tamrixcore::NodePtr node;
    std::shared_ptr<TouchNodeBehavior> behavior;  // null when it could not be made
    std::vector<std::shared_ptr<TouchCacheBehavior>> caches;
  };
  const std::vector<Item>& items() const { return items_; }
  const std::vector<Item>& hiddenItems() const { return stored_; }
  int curNodeState() const { return state_; }
  bool needStartApply() const { return needStartApply_; }
  int sequenceBase() const { return numbering_.sequenceBase; }
  int resourceType() const { return numbering_.resourceType; }
  std::int64_t touchCacheCount() const { return touchCacheCount_; }

 private:
  std::optional<Item> CreateItem(const tamrixcore::ScenePtr& scene, const std::string& path,
                                 const value::Value& config);
  void ConfigRenderTarget(const Item& item) const;
  bool UnloadLast(const tamrixcore::ScenePtr& scene, bool removeAbsolutely, bool removePreNode);
  void StartApply();
  bool Remembered(const tamrixcore::NodePtr& node) const;

  runtime::Runtime& runtime_;
  PageNumbering numbering_;
  tamrixcore::NodePtr root_;
  tamrixcore::RenderTargetPtr target_;
  std::vector<Item> items_;
  std::vector<std::string> storeNodesId_;
  std::vector<Item> stored_;  // remembered items removed on the page, hidden, in removal order
  std::string lastLoadedPath_;
  int state_ = kNone;
  int stateBeforePreview_ = kNone;
  std::int64_t touchCacheCount_ = 0;
  bool needStartApply_ = false;
  std::optional<double> curVideoPlayTs_;
  bool needSetCacheStartTs_ = false;
};

}  // namespace glimmora::scenefx
