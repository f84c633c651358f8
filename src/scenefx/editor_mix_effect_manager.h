#pragma once
// EditorMixEffectManager: the mix-effect layer of the video-editing page (a service of the runtime).
// Each mix effect is an item: an editor bundle read (Prefab mode) into the page scene under an item
// node "MixEffect_<n>" (n: the items present before it plus one), which hangs under the layer's
// "MixEffectRootNode". An item plays only on the video frames of its range; where ranges overlap the
// newest item wins, so at most one item node is active per frame. Items are listed oldest first and
// removed newest first.
//
// Every item gets a resource type of its own (one above the last, never given back) and its cameras
// are shifted by a running sequence base, so a later item's cameras draw after an earlier one's. The
// next base is one above the item's highest camera sequence, but never below the base the item got:
// an item without cameras (or with cameras at 0 and below) keeps the base where it was.
//
// An item is kept with its own behaviour, so a behaviour always goes with its node (also when the
// behaviour could not be made and the item goes on without one).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/mix_node_behavior.h"
#include "scenefx/page_items.h"
#include "value/value.h"

namespace glimmora::scenefx {

class EditorMixEffectManager {
 public:
  explicit EditorMixEffectManager(runtime::Runtime& runtime) : runtime_(runtime) {}
  EditorMixEffectManager(const EditorMixEffectManager&) = delete;
  EditorMixEffectManager& operator=(const EditorMixEffectManager&) = delete;

  // Forgets the items and the root node (without releasing them); the base and the last type are the
  // given base.
  void Initialize(int sequenceBase);
  // Configures every item for the target, oldest first, and keeps it for later items.
  void SetMainrt(const tamrixcore::RenderTargetPtr& target);
  // Adds an item from the effect config `rootconfig` read from `path`; false when the config has no
  // `scene`, the path is not a folder, a file name, a dot and an extension, or the bundle lies
  // outside the config's folder or cannot be read.
  bool LoadMixeffect(const tamrixcore::ScenePtr& cutterScene, const std::string& path,
                     const value::Value& rootconfig);
  // The range of the newest item (nothing without an item).
  void SetCurMixeffectRange(std::int64_t startFrameIndex, std::int64_t endFrameIndex);
  bool UnloadLastMixEffect(const tamrixcore::ScenePtr& scene);
  // The result of the last of `effectNum` removals; false below 1.
  bool RemoveLastMixeffect(std::int64_t effectNum, const tamrixcore::ScenePtr& scene);
  void ClearMixeffect(const tamrixcore::ScenePtr& scene);
  bool IsExistMixeffect() const { return !items_.empty(); }
  // Activates the newest item whose range holds the frame, deactivates the others and advances the
  // active one. With `ptsIsStep` (a host passing the frame time in seconds) pts is the step.
  void updateFrameInfo(std::int64_t frameIndex, double pts, bool ptsIsStep = false);

  struct Item {
    tamrixcore::NodePtr node;
    std::shared_ptr<MixNodeBehavior> behavior;  // null when it could not be made
  };
  const std::vector<Item>& items() const { return items_; }
  const tamrixcore::NodePtr& rootNode() const { return root_; }
  int sequenceBase() const { return numbering_.sequenceBase; }
  int resourceType() const { return numbering_.resourceType; }

 private:
  void ConfigRenderTarget(const Item& item) const;

  runtime::Runtime& runtime_;
  PageNumbering numbering_;
  tamrixcore::NodePtr root_;
  std::vector<Item> items_;
  tamrixcore::RenderTargetPtr target_;
};

}  // namespace glimmora::scenefx
