/*
 * Makes, edits and removes the editing page's subtitles, keeping a map from id to node that nearly
 * every operation goes through. A new subtitle runs through template reading, node building,
 * behaviour set-up, camera numbering and render target, in that order; later edits look the id up
 * and hand the change to the behaviour stored in the node's script component. A second map, filled
 * only while editing, decides whether a node that leaves the first map is hidden or deleted.
 * Initialize must come first, since without a scene no subtitle can be made. Operations with an id
 * answer false for an unknown one, except removal, which answers true.
 */
#include "scenefx/editor_sdf_subtitle_manager.h"

#include <set>

#include "core/behavior/behavior_loader.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/sdf_text_system.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

constexpr const char* kCaller = "EditorSDFSubtitleManager";
constexpr const char* kRootName = "SDF_Subtitle";

// Serves log lines only, like Number below; neither shapes a value that reaches a subtitle.
std::string Flag(bool b) {
  return b ? "true" : "false";
}

std::string Number(double x) {
  return value::ToText(value::Num(x));
}

std::shared_ptr<tamrixcore::ScriptComponent> ScriptOf(const tamrixcore::NodePtr& node) {
  return IsGone(node) ? nullptr : node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
}

// Looks the instance up under the same path key CreateSubtitleNode inserts it with, so the two
// must change together. A gone node, a node without a script component and an instance of another
// class all give null, which callers take as "nothing to forward to".
std::shared_ptr<SDFSubtitleNodeBehavior> BehaviorOfNode(const tamrixcore::NodePtr& node) {
  const auto script = ScriptOf(node);
  if (!script) return nullptr;
  return std::dynamic_pointer_cast<SDFSubtitleNodeBehavior>(
      script->Instances()->rawget(kSDFSubtitleNodeBehaviorPath).asTable());
}

}  // namespace

// The result says only that a behaviour was found, not that the call changed anything. The local
// shared pointer keeps the behaviour alive during the call, even if the call removes the subtitle
// from the map. Being a template defined here, it can be used only from this file unless the
// definition moves to the header.
template <class F>
bool EditorSDFSubtitleManager::Forward(std::int64_t subtitleId, F&& call) const {
  const std::shared_ptr<SDFSubtitleNodeBehavior> behavior = BehaviorOf(subtitleId);
  if (!behavior) return false;
  call(*behavior);
  return true;
}

// Searches the current subtitles only: a node hidden by an edit and held just by the snapshot
// cannot be reached by id until a rollback puts it back.
std::shared_ptr<SDFSubtitleNodeBehavior> EditorSDFSubtitleManager::BehaviorOf(std::int64_t subtitleId) const {
  auto found = curNodesMap_.find(subtitleId);
  return found == curNodesMap_.end() ? nullptr : BehaviorOfNode(found->second);
}

// Both running numbers, sequence base and resource type, start from the same value. The maps are
// emptied without passing their nodes to ReleaseNode, so nodes that should leave an earlier scene
// need RemoveAllSubtitles before this call. Resetting the id makes the next subtitle number 1
// again.
void EditorSDFSubtitleManager::Initialize(const tamrixcore::ScenePtr& scene, int sequenceBase) {
  core::LOG("[EditorSDFSubtitleManager] SDFGenerator Initialize");
  scene_ = scene;
  numbering_ = {sequenceBase, sequenceBase};
  id_ = 0;
  rootNode_ = nullptr;
  curNodesMap_.clear();
  nodesMapBeforeEdit_.clear();
  inEditState_ = false;
  cameraRenderTarget_ = nullptr;
  runtime_.Get<tamrixcore::ISDFTextSystem>().Initialize();
}

// Drops the font resources only; the subtitle nodes, both maps and the render target stay as they
// are.
void EditorSDFSubtitleManager::Exit() {
  core::LOG("[EditorSDFSubtitleManager] Clear Font Resource");
  runtime_.Get<tamrixcore::ISDFTextSystem>().ClearFontResource();
}

// The member is set before the loop because ConfigRenderTarget reads it from there. Subtitles
// added later pick it up when they are made, so this may be called before or after AddSubtitle. A
// null target is stored, but the existing subtitles then keep the one they have.
void EditorSDFSubtitleManager::SetMainrt(const tamrixcore::RenderTargetPtr& rt) {
  core::LOG("[SetMainrt]");
  cameraRenderTarget_ = rt;
  for (const auto& [subtitleId, node] : curNodesMap_) ConfigRenderTarget(node);
}

void EditorSDFSubtitleManager::SetDefaultFontPaths(const value::Value& fontPaths) {
  core::LOG("[SetDefaultFonts]");
  runtime_.Get<tamrixcore::ISDFTextSystem>().SetOSFonts(fontPaths);
}

bool EditorSDFSubtitleManager::SetPadding(const value::Value& padding) {
  core::LOG("[SetPadding]");
  runtime_.Get<tamrixcore::ISDFTextSystem>().Padding = padding;
  return true;
}

// Returns quietly when no target has been set yet, the normal state when subtitles are made before
// SetMainrt. It visits every instance of the script component rather than the one path, and logs
// those that are not subtitle behaviours.
void EditorSDFSubtitleManager::ConfigRenderTarget(const tamrixcore::NodePtr& node) const {
  core::LOG("[_ConfigRenderTarget]");
  if (IsGone(node) || !cameraRenderTarget_) return;
  const auto script = ScriptOf(node);
  if (!script) {
    core::ERROR("scriptComp is nil");
    return;
  }
  for (const auto& [key, instance] : *script->Instances()) {
    if (auto behavior = std::dynamic_pointer_cast<SDFSubtitleNodeBehavior>(instance.asTable()))
      behavior->ConfigRenderTarget(cameraRenderTarget_);
    else
      core::ERROR("ConfigRenderTarget is nil");
  }
}

// A config that is not a table, an unread bundle and an empty object list all become null, so the
// caller has a single failure to test. The loop over the objects only writes logs and changes none
// of them.
value::TablePtr EditorSDFSubtitleManager::LoadTemplateObjects(const std::string& resourcePath) {
  core::LOG("[_CreateInstanceFromBundle2]");
  const double start = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  const value::Value config = runtime_.Get<core::OrvelJson>().LaodJsonFile(resourcePath);
  if (!config.isTable()) return nullptr;
  value::TablePtr objects = ReadPageBundle(runtime_, scene_, resourcePath, config, kCaller);
  if (!objects || objects->length() == 0) return nullptr;
  core::LOG("[_CreateInstanceFromBundle2] node's count = " + std::to_string(objects->length()));
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr object = NativeNodeOf(objects->at(i));
    if (IsGone(object)) continue;
    core::LOG("[_CreateInstanceFromBundle2] node name = " + object->GetName());
    for (const tamrixcore::ComponentPtr& component : object->GetComponents())
      core::LOG("---- com name: " + component->GetTypeName());
    const tamrixcore::NodePtr parent = object->GetParent();
    core::LOG("=> root node name = " + (parent ? parent->GetName() : std::string()));
  }
  core::ERROR("[_CreateInstanceFromBundle2] cost " +
              Number(runtime_.Get<corelib::ITimerSystem>().GetTimevalue() - start));
  return objects;
}

// Returns null without a scene or when the template fails. A behaviour that fails to load is only
// logged: the node is still returned, gets an id from AddSubtitle and can be shown or removed, but
// forwarded edits answer false for it.
tamrixcore::NodePtr EditorSDFSubtitleManager::CreateSubtitleNode(const std::string& resourcePath) {
  if (!scene_) return nullptr;
  EnsurePageRoot(rootNode_, scene_, kRootName);
  // The template is read before the subtitle node is made, so a template that fails leaves nothing
  // in the page scene.
  const value::TablePtr objects = LoadTemplateObjects(resourcePath);
  if (!objects) return nullptr;
  tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
  const tamrixcore::NodePtr sceneRoot = scene_->GetRootNode();
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr object = NativeNodeOf(objects->at(i));
    if (IsGone(object)) continue;
    const tamrixcore::NodePtr parent = object->GetParent();
    // Only nodes directly under the scene root are moved; the others follow with their parents.
    // With A under the root and B under A, just A is attached, and B stays below A. Attaching
    // every object would flatten the template's hierarchy.
    if (parent && sceneRoot && parent->GetObjectID() == sceneRoot->GetObjectID()) {
      core::LOG("attach node");
      node->AttachNode(object);
    }
  }
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
  auto behavior =
      std::dynamic_pointer_cast<SDFSubtitleNodeBehavior>(core::LoadBehavior(kSDFSubtitleNodeBehaviorPath));
  if (!behavior) {
    core::ERROR(std::string("[_LoadBehavior] load failed. ") + kSDFSubtitleNodeBehaviorPath);
  } else if (script) {
    script->InsertInstance(value::Value(std::static_pointer_cast<value::Table>(behavior)),
                           kSDFSubtitleNodeBehaviorPath);
    behavior->UseRuntime(runtime_);
    behavior->initBehaviorData(node, objects, resourcePath);
  }
  rootNode_->AttachNode(node);
  // Receives the whole object list, not just the attached top-level nodes, so cameras deeper in
  // the template are included. It also moves the running numbers on for the next template.
  numbering_.Number(objects, /*clearNothing=*/true);
  // Has to follow InsertInstance, because the target is handed over through the script component's
  // instances.
  ConfigRenderTarget(node);
  return node;
}

void EditorSDFSubtitleManager::ReleaseNode(const tamrixcore::NodePtr& node) {
  DeletePageNode(rootNode_, scene_, node);
}

// Both id and node must match: after a resource change during an edit the id is the same but the
// node is new, so the new node does not count as a snapshot node. Outside an edit the snapshot map
// is empty, the answer is false, and callers delete the node at once.
bool EditorSDFSubtitleManager::IsSnapshotNode(std::int64_t subtitleId,
                                              const tamrixcore::NodePtr& node) const {
  auto found = nodesMapBeforeEdit_.find(subtitleId);
  return found != nodesMapBeforeEdit_.end() && found->second == node;
}

// Each cache is cleared on its own if the host provides it, so a missing one does not keep the
// others from being cleared.
void EditorSDFSubtitleManager::ClearHostCaches() {
  host::Dovrapp* bridge = runtime_.Get<host::BridgeModule>().Require();
  if (!bridge) return;
  if (host::SDFInfo* info = bridge->GetSDFInfo()) info->ClearSDFInfos();
  if (host::TextureStreamRepo* repo = bridge->GetTextureStreamRepo()) repo->Clear();
  if (host::FontIndex* fonts = bridge->GetFontIndex()) fonts->Clear();
}

// Writes nothing when the text system has no index for the text, leaving the host's entry for it,
// if there is one, as it was.
void EditorSDFSubtitleManager::RecordFontIndex(const std::string& textStr) {
  const std::optional<int> index = runtime_.Get<tamrixcore::ISDFTextSystem>().GetFontIndex(textStr);
  if (!index) return;
  host::Dovrapp* bridge = runtime_.Get<host::BridgeModule>().Require();
  if (host::FontIndex* fonts = bridge ? bridge->GetFontIndex() : nullptr) fonts->Set(textStr, *index);
}

// A second call is refused because it would replace the snapshot with the already edited state.
// Entry and exit are logged at error level here, as in several operations below, so such a line
// alone does not mean a failure.
bool EditorSDFSubtitleManager::EnterEditState() {
  core::ERROR("[EnterEditState]");
  if (inEditState_) {
    core::ERROR("[EnterEditState] in edit state");
    return false;
  }
  inEditState_ = true;
  for (const auto& [subtitleId, node] : curNodesMap_) {
    // Attributes are stored now, before an edit can change them; the map keeps only the node
    // pointer, so RollBack depends on what the behaviour stored here.
    if (auto behavior = BehaviorOfNode(node)) behavior->StoreAttributes();
    nodesMapBeforeEdit_[subtitleId] = node;
  }
  core::ERROR("[EnterEditState]exit");
  return true;
}

bool EditorSDFSubtitleManager::ExitEditState(bool save) {
  core::ERROR("[ExitEditState] save = " + Flag(save));
  if (!inEditState_) {
    core::ERROR("[ExitEditState] not in edit state");
    return false;
  }
  inEditState_ = false;
  if (save) {
    // Deletes the snapshot nodes the edit left behind. With snapshot {1: A, 2: B}, where subtitle
    // 1 was swapped to C and subtitle 2 removed, the current map is {1: C}: A differs from C and 2
    // is absent, so A and B are released and C stays.
    for (const auto& [subtitleId, node] : nodesMapBeforeEdit_) {
      auto current = curNodesMap_.find(subtitleId);
      if (current == curNodesMap_.end() || current->second != node) ReleaseNode(node);
    }
  } else {
    RollBack();
  }
  // Cleared only after both branches, since RollBack copies the snapshot and IsSnapshotNode
  // searches it.
  nodesMapBeforeEdit_.clear();
  ClearHostCaches();
  return true;
}

// First deletes what the edit brought in, then restores the old map, then the attributes. With
// snapshot {1: A, 2: B} and current {1: C, 3: D}, C and D are released and the map becomes {1: A,
// 2: B} again. The id counter is not turned back, so the next subtitle is 4 and number 3 is not
// reused.
void EditorSDFSubtitleManager::RollBack() {
  for (const auto& [subtitleId, node] : curNodesMap_) {
    if (IsSnapshotNode(subtitleId, node)) continue;
    core::LOG(std::to_string(subtitleId) + " is new added");
    ReleaseNode(node);
  }
  curNodesMap_ = nodesMapBeforeEdit_;
  const std::map<std::int64_t, tamrixcore::NodePtr> snapshot = nodesMapBeforeEdit_;
  for (const auto& [subtitleId, node] : snapshot) {
    const auto behavior = BehaviorOfNode(node);
    const value::TablePtr stored = behavior ? behavior->GetStoreAttributes() : nullptr;
    if (!stored) continue;
    const value::Value storedColour = stored->rawget("color");  // held: the pointer reads into it
    if (const maths::vector4* colour = storedColour.as<maths::vector4>()) {
      core::LOG("Store Color is " + Number(colour->x) + "_" + Number(colour->y) + "_" + Number(colour->z) +
                "_" + Number(colour->w));
      behavior->RestoreAttributes();
      // Undoes the hiding done by RemoveSubtitle or UpdateSubtitleResource, which keep snapshot
      // nodes but make them inactive.
      node->SetActive(true);
      continue;
    }
    core::ERROR("can not revert to Origin Color, so reload Resource again");
    // Copied before the node is released, so the calls below do not depend on a behaviour whose
    // node has been deleted.
    const SDFSubtitleCacheInfo cached = *behavior->sdfSubtitleCacheInfo();
    ReleaseNode(node);
    const tamrixcore::NodePtr reloaded = CreateSubtitleNode(cached.GetResourcePath());
    if (!reloaded) {
      // The old node is already released, so a template that no longer loads ends the subtitle:
      // its id goes, and the loop carries on with the others.
      curNodesMap_.erase(subtitleId);
      continue;
    }
    // The map entry must be in place before the calls below, because each of them finds the
    // behaviour by id and would otherwise reach the released node's entry.
    curNodesMap_[subtitleId] = reloaded;
    UpdateSubtitleFontPath(subtitleId, cached.GetTTFPath());
    UpdateSubtitleText(subtitleId, cached.GetTextStr());
    SetSubtitleFontPosition(subtitleId, cached.GetPosition());
    SetSubtitleFontRotation(subtitleId, cached.GetRotationZ());
    SetSubtitleFontScale(subtitleId, cached.GetScale(), false);
    const auto [start, duration] = cached.GetTimeRange();
    UpdateSubtitleTimeRange(subtitleId, start, duration);
    // Only the second part of the cached colour is passed on, as the gradient flag; the colour
    // itself goes as "none given".
    UpdateFontColor(subtitleId, std::nullopt, cached.GetColor().second);
    reloaded->SetActive(true);
  }
}

std::int64_t EditorSDFSubtitleManager::AddSubtitle(const std::string& resourcePath,
                                                   const std::optional<std::string>& textStr) {
  core::ERROR("[AddSubtitle]" + resourcePath);
  const tamrixcore::NodePtr node = CreateSubtitleNode(resourcePath);
  if (!node) return 0;
  node->SetActive(true);
  // The number is taken only once the node exists, so a failed add uses none up: after a failure
  // the first subtitle that works is still 1.
  const std::int64_t subtitleId = ++id_;
  // Stored before the text is set, since UpdateSubtitleText looks the subtitle up by id.
  curNodesMap_[subtitleId] = node;
  if (textStr) {
    UpdateSubtitleText(subtitleId, *textStr);
    RecordFontIndex(*textStr);
  }
  core::LOG("[AddSubtitle] subtitleId = " + std::to_string(subtitleId));
  return subtitleId;
}

// An unknown id counts as already removed, so repeating the call does no harm. The node pointer is
// copied out because erasing the entry ends the life of the one in the map.
bool EditorSDFSubtitleManager::RemoveSubtitle(std::int64_t subtitleId) {
  core::ERROR("[RemoveSubtitle] subtitleId = " + std::to_string(subtitleId));
  auto found = curNodesMap_.find(subtitleId);
  if (found == curNodesMap_.end()) return true;
  const tamrixcore::NodePtr node = found->second;
  curNodesMap_.erase(found);
  if (IsSnapshotNode(subtitleId, node)) {
    if (!IsGone(node)) node->SetActive(false);
  } else {
    ReleaseNode(node);
  }
  return true;
}

bool EditorSDFSubtitleManager::RemoveAllSubtitles() {
  core::ERROR("[RemoveAllSubtitles]");
  // During an edit an untouched subtitle is in both maps, and the set keeps its node from being
  // released twice. With current {1: A, 3: D} and snapshot {1: A, 2: B}, the nodes released are A,
  // D and B. The raw pointers stay valid because the maps are cleared only after the loop.
  std::set<const tamrixcore::Node*> released;
  for (const auto* map : {&curNodesMap_, &nodesMapBeforeEdit_})
    for (const auto& [subtitleId, node] : *map)
      if (released.insert(node.get()).second) ReleaseNode(node);
  curNodesMap_.clear();
  // With the snapshot gone too, a later ExitEditState(false) cannot bring back subtitles removed
  // here.
  nodesMapBeforeEdit_.clear();
  ClearHostCaches();
  return true;
}

// Acts on the node itself rather than through the behaviour, so it also works for a subtitle whose
// behaviour failed to load.
bool EditorSDFSubtitleManager::SetSubtitleVisible(std::int64_t subtitleId, bool visible) {
  core::LOG("[SetSubtitleVisible] subtitleId = " + std::to_string(subtitleId) +
            ", visible = " + Flag(visible));
  auto found = curNodesMap_.find(subtitleId);
  if (found == curNodesMap_.end() || IsGone(found->second)) {
    core::ERROR("[SetSubtitleVisible] not exist id " + std::to_string(subtitleId));
    return false;
  }
  found->second->SetActive(visible);
  return true;
}

// Swaps the node and keeps the id. Text, position, scale, rotation and times are carried over;
// colour and font path are not set again. True means the id was known: it is also the answer when
// the new template cannot be read.
bool EditorSDFSubtitleManager::UpdateSubtitleResource(std::int64_t subtitleId,
                                                      const std::string& resourcePath) {
  core::ERROR("[UpdateSubtitleResource] " + resourcePath);
  auto found = curNodesMap_.find(subtitleId);
  if (found == curNodesMap_.end()) {
    core::ERROR("[UpdateSubtitleResource] not exist id " + std::to_string(subtitleId));
    return false;
  }
  const tamrixcore::NodePtr old = found->second;
  const auto oldBehavior = BehaviorOfNode(old);
  // The old state has to be read before the node is hidden or released below.
  const value::TablePtr info = oldBehavior ? oldBehavior->GetSubtitleInfo() : nullptr;
  // Times are taken as the behaviour holds them: the info's vector keeps single precision only.
  const double start = oldBehavior ? oldBehavior->startTs() : 0.0;
  const double duration = oldBehavior ? oldBehavior->duration() : kDefaultSubtitleDuration;
  if (IsSnapshotNode(subtitleId, old)) {
    if (!IsGone(old)) old->SetActive(false);
  } else {
    ReleaseNode(old);
  }
  const tamrixcore::NodePtr node = CreateSubtitleNode(resourcePath);
  if (!node) {
    // The subtitle leaves the current map, but if its old node belongs to the snapshot, that node
    // is only hidden and a rollback restores it.
    curNodesMap_.erase(subtitleId);
    return true;
  }
  curNodesMap_[subtitleId] = node;
  if (!info) return true;
  UpdateSubtitleText(subtitleId, value::ToText(info->rawget("text")));
  const value::Value storedTransform = info->rawget("transform");  // held: the pointer reads into it
  // The vector packs x and y as position, z as scale and w as rotation: (10, 20, 1.5, 30) gives
  // position (10, 20), scale 1.5 and rotation 30. If the info holds no such vector, these three
  // are skipped and the times are still carried over.
  if (const maths::vector4* transform = storedTransform.as<maths::vector4>()) {
    SetSubtitleFontPosition(subtitleId, maths::vector2(transform->x, transform->y));
    SetSubtitleFontScale(subtitleId, transform->z, true);
    SetSubtitleFontRotation(subtitleId, transform->w);
  }
  UpdateSubtitleTimeRange(subtitleId, start, duration);
  return true;
}

bool EditorSDFSubtitleManager::UpdateSubtitleText(std::int64_t subtitleId, const std::string& textStr) {
  core::ERROR("[UpdateSubtitleText]" + textStr);
  // The font index is recorded only after a behaviour was found, so an unknown id leaves the
  // host's index untouched.
  if (!Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) { b.UpdateSubtitleText(textStr); })) return false;
  RecordFontIndex(textStr);
  return true;
}

// The info is not returned but written to the host's store under the id. The result is true once a
// behaviour exists, even when there is no host bridge to write to.
bool EditorSDFSubtitleManager::GetSubtitleInfo(std::int64_t subtitleId) {
  core::LOG("[GetSubtitleInfo]");
  core::LOG("[_GetSubtitleInfo]");
  return Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) {
    const value::TablePtr info = b.GetSubtitleInfo();
    host::Dovrapp* bridge = runtime_.Get<host::BridgeModule>().Require();
    if (host::SDFInfo* sdfInfo = bridge ? bridge->GetSDFInfo() : nullptr)
      sdfInfo->SetSDFSubtitleInfo(subtitleId, info);
  });
}

bool EditorSDFSubtitleManager::UpdateSubtitleFontPath(std::int64_t subtitleId, const std::string& ttfPath) {
  core::ERROR("[UpdateSubtitleFontPath]" + ttfPath);
  return Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) { b.UpdateSubtitleFontPath(ttfPath); });
}

bool EditorSDFSubtitleManager::UpdateFontColor(std::int64_t subtitleId,
                                               const std::optional<maths::vector4>& rgba, bool useGradient) {
  core::LOG("[UpdateFontColor]");
  return Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) { b.UpdateFontColor(rgba, useGradient); });
}

bool EditorSDFSubtitleManager::SetSubtitleFontPosition(std::int64_t subtitleId,
                                                       const maths::vector2& screenPos) {
  core::LOG("[SetSubtitleFontPosition]");
  return Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) { b.SetSubtitleFontPosition(screenPos); });
}

bool EditorSDFSubtitleManager::SetSubtitleFontRotation(std::int64_t subtitleId, double rotationZ) {
  core::LOG("[SetSubtitleFontRotation]");
  return Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) { b.SetSubtitleFontRotation(rotationZ); });
}

// The flag is handed through unchanged; within this class a rollback reload passes false and a
// resource change passes true.
bool EditorSDFSubtitleManager::SetSubtitleFontScale(std::int64_t subtitleId, double scale, bool isFinalize) {
  core::LOG("[SetSubtitleFontScale]");
  return Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) { b.SetSubtitleFontScale(scale, isFinalize); });
}

bool EditorSDFSubtitleManager::UpdateSubtitleTimeRange(std::int64_t subtitleId, double startTs,
                                                       double duration) {
  core::ERROR("[UpdateSubtitleTimeRange] " + Number(startTs) + ", " + Number(duration));
  return Forward(subtitleId,
                 [&](SDFSubtitleNodeBehavior& b) { b.UpdateSubtitleTimeRange(startTs, duration); });
}

bool EditorSDFSubtitleManager::SetSubtitleFontAlpha(std::int64_t subtitleId, double alpha) {
  core::LOG("[SetSubtitleFontAlpha] alpha = " + Number(alpha));
  return Forward(subtitleId, [&](SDFSubtitleNodeBehavior& b) { b.SetSubtitleFontAlpha(alpha); });
}

bool EditorSDFSubtitleManager::SetTopRenderOrder(std::int64_t subtitleId) {
  core::LOG("[SetTopRenderOrder]" + std::to_string(subtitleId));
  return Forward(subtitleId, [](SDFSubtitleNodeBehavior& b) { b.SetTopRenderOrder(); });
}

// The manager keeps no render order itself, so the order to return to must come from the
// behaviour.
bool EditorSDFSubtitleManager::SetOriginRenderOrder(std::int64_t subtitleId) {
  core::LOG("[SetOriginRenderOrder]" + std::to_string(subtitleId));
  return Forward(subtitleId, [](SDFSubtitleNodeBehavior& b) { b.SetOriginRenderOrder(); });
}

void EditorSDFSubtitleManager::UpdateFrameInfo(std::int64_t frameIndex, double pts) {
  // Walks a copy, so a behaviour that adds or removes subtitles during its update does not
  // invalidate the loop. One added during the pass gets its first update on the next call.
  const std::map<std::int64_t, tamrixcore::NodePtr> current = curNodesMap_;
  for (const auto& [subtitleId, node] : current)
    if (auto behavior = BehaviorOfNode(node)) behavior->UpdateFrameInfo(frameIndex, pts);
}

}  // namespace glimmora::scenefx
