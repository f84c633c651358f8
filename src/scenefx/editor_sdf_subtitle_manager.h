#pragma once
// EditorSDFSubtitleManager: the subtitle layer of the video-editing page (a service of the runtime).
// Each subtitle is made from a subtitle template (a config whose `scene` names a bundle holding a
// text node with an SDF text component and a camera), numbered from 1 (never handed out twice between
// two Initialize calls; 0 answers a failed AddSubtitle) and edited by the host through the operations
// below, which forward to the subtitle's SDFSubtitleNodeBehavior. A subtitle node hangs under the
// layer's root node "SDF_Subtitle"; its template's top-level nodes hang under it.
//
// Every template gets a resource type of its own and its cameras move onto a running sequence base
// (clearing nothing, so subtitles draw over what the page's target holds); the next base is one above
// the template's highest camera sequence, never below the base it got.
//
// Edit state: EnterEditState snapshots the current subtitles (each behaviour stores its attributes);
// while it holds, removed and swapped-out nodes are only hidden, so that ExitEditState(false) can
// bring them back (a snapshot without a colour is reloaded from its template instead), while
// ExitEditState(true) releases them. Leaving either way clears the host's subtitle caches.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/page_items.h"
#include "scenefx/sdf_subtitle_node_behavior.h"
#include "value/value.h"

namespace glimmora::scenefx {

class EditorSDFSubtitleManager {
 public:
  explicit EditorSDFSubtitleManager(runtime::Runtime& runtime) : runtime_(runtime) {}
  EditorSDFSubtitleManager(const EditorSDFSubtitleManager&) = delete;
  EditorSDFSubtitleManager& operator=(const EditorSDFSubtitleManager&) = delete;

  void Initialize(const tamrixcore::ScenePtr& scene, int sequenceBase);
  void Exit();
  void SetMainrt(const tamrixcore::RenderTargetPtr& rt);
  void SetDefaultFontPaths(const value::Value& fontPaths);
  bool SetPadding(const value::Value& padding);
  bool EnterEditState();
  bool ExitEditState(bool save);
  std::int64_t AddSubtitle(const std::string& resourcePath, const std::optional<std::string>& textStr = {});
  bool RemoveSubtitle(std::int64_t subtitleId);
  bool RemoveAllSubtitles();
  bool SetSubtitleVisible(std::int64_t subtitleId, bool visible);
  bool UpdateSubtitleResource(std::int64_t subtitleId, const std::string& resourcePath);
  bool UpdateSubtitleText(std::int64_t subtitleId, const std::string& textStr);
  bool GetSubtitleInfo(std::int64_t subtitleId);
  bool UpdateSubtitleFontPath(std::int64_t subtitleId, const std::string& ttfPath);
  bool UpdateFontColor(std::int64_t subtitleId, const std::optional<maths::vector4>& rgba, bool useGradient);
  bool SetSubtitleFontPosition(std::int64_t subtitleId, const maths::vector2& screenPos);
  bool SetSubtitleFontRotation(std::int64_t subtitleId, double rotationZ);
  bool SetSubtitleFontScale(std::int64_t subtitleId, double scale, bool isFinalize);
  bool UpdateSubtitleTimeRange(std::int64_t subtitleId, double startTs, double duration);
  bool SetSubtitleFontAlpha(std::int64_t subtitleId, double alpha);
  bool SetTopRenderOrder(std::int64_t subtitleId);
  bool SetOriginRenderOrder(std::int64_t subtitleId);
  void UpdateFrameInfo(std::int64_t frameIndex, double pts);

  // The behaviour of a current subtitle; null for an id that is not current or a node without one.
  std::shared_ptr<SDFSubtitleNodeBehavior> BehaviorOf(std::int64_t subtitleId) const;
  const std::map<std::int64_t, tamrixcore::NodePtr>& curNodesMap() const { return curNodesMap_; }
  const std::map<std::int64_t, tamrixcore::NodePtr>& nodesMapBeforeEdit() const {
    return nodesMapBeforeEdit_;
  }
  const tamrixcore::NodePtr& rootNode() const { return rootNode_; }
  bool inEditState() const { return inEditState_; }
  int sequenceBase() const { return numbering_.sequenceBase; }
  int resourceType() const { return numbering_.resourceType; }
  std::int64_t lastId() const { return id_; }

 private:
  tamrixcore::NodePtr CreateSubtitleNode(const std::string& resourcePath);
  value::TablePtr LoadTemplateObjects(const std::string& resourcePath);
  void ConfigRenderTarget(const tamrixcore::NodePtr& node) const;
  void ReleaseNode(const tamrixcore::NodePtr& node);
  bool IsSnapshotNode(std::int64_t subtitleId, const tamrixcore::NodePtr& node) const;
  void ClearHostCaches();
  void RecordFontIndex(const std::string& textStr);
  void RollBack();
  // Forwards to the behaviour of a current subtitle: false without one.
  template <class F>
  bool Forward(std::int64_t subtitleId, F&& call) const;

  runtime::Runtime& runtime_;
  tamrixcore::ScenePtr scene_;
  PageNumbering numbering_;
  std::int64_t id_ = 0;
  tamrixcore::NodePtr rootNode_;
  std::map<std::int64_t, tamrixcore::NodePtr> curNodesMap_;
  std::map<std::int64_t, tamrixcore::NodePtr> nodesMapBeforeEdit_;
  bool inEditState_ = false;
  tamrixcore::RenderTargetPtr cameraRenderTarget_;
};

}  // namespace glimmora::scenefx
