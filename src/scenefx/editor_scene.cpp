/*
 * Records a bundle's live nodes by id, gives their components one resource type and puts the
 * cameras into the render queue as one group. The queue then calls back to set the input texture,
 * fetch the output and report changed sequences. Cameras without a target of their own draw into
 * the main target, which is the output or, under advanced shading, the source of a linear-to-gamma
 * pass. Frame updates walk the trees from the root nodes, and release deletes those nodes and
 * takes the group out.
 */
#include "scenefx/editor_scene.h"

#include <algorithm>

#include "core/logging.h"
#include "core/object_model.h"
#include "engine/nodes/node_lifecycle.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

constexpr const char* kDiffuseSlot = "TEXTURE_DIFFUSE";
constexpr const char* kStrengthParameter = "_Strength";
constexpr int kLowestSequence = -20000;

template <class C>
std::shared_ptr<C> ComponentOf(const tamrixcore::NodePtr& node, tamrixcore::ComponentType type) {
  return node ? node->GetComponentAs<C>(type) : nullptr;
}

// The camera lists of the lowest and highest sequence: a camera beyond the list's sequence replaces
// it, one of equal sequence joins it.
void JoinExtreme(std::vector<tamrixcore::CameraPtr>& list, const tamrixcore::CameraPtr& camera, bool lowest) {
  // The cameras in a list joined with equal sequences, so front() speaks for all of them. With a
  // lowest list at 5, another 5 is added, a 3 replaces the whole list and an 8 is ignored.
  if (!list.empty() && list.front()->GetSequence() == camera->GetSequence()) {
    list.push_back(camera);
    return;
  }
  const bool beyond = list.empty() || (lowest ? list.front()->GetSequence() > camera->GetSequence()
                                              : list.front()->GetSequence() < camera->GetSequence());
  if (beyond) list.assign(1, camera);
}

// The lists are not pruned when a camera is released or switched off, so each entry is tested
// here; among equals the first one read wins.
tamrixcore::CameraPtr FirstActive(const std::vector<tamrixcore::CameraPtr>& list) {
  for (const tamrixcore::CameraPtr& camera : list)
    if (!IsGone(camera) && camera->isActiveHierarchy()) return camera;
  return nullptr;
}

// The behaviour instances of a node's script component, in their order.
std::vector<value::TablePtr> InstancesOf(const tamrixcore::NodePtr& node) {
  std::vector<value::TablePtr> instances;
  auto scripts = ComponentOf<tamrixcore::ScriptComponent>(node, tamrixcore::CT_SCRIPT);
  if (!scripts) return instances;
  // Entries that are not tables are left out, so callers can call get on each result without a
  // test.
  for (const auto& [key, instance] : *scripts->Instances())
    if (value::TablePtr table = instance.asTable()) instances.push_back(table);
  return instances;
}

bool Offers(const value::TablePtr& instance, std::string_view operation) {
  return instance->get(operation).isFunction();
}

}  // namespace

// A shared_ptr must own the scene: InsertGroup builds its callbacks on weak_from_this, which would
// be empty otherwise.
std::shared_ptr<EditorScene> EditorScene::Make(runtime::Runtime& runtime, std::string insertLayer,
                                               int resourceType) {
  return std::shared_ptr<EditorScene>(new EditorScene(runtime, std::move(insertLayer), resourceType));
}

EditorScene::EditorScene(runtime::Runtime& runtime, std::string insertLayer, int resourceType)
    : queue_(runtime.Get<render::RenderQueue>()),
      framework_(runtime.Get<tamrixcore::Engine>().GetFramework()),
      insertLayer_(std::move(insertLayer)),
      resourceType_(resourceType) {
  Initialize();
}

// Drops the quad, the queue handle and the sRGB pass without destroying or removing them. On a
// loaded scene that is the work of ReleaseResource, which has to run first.
void EditorScene::Initialize() {
  ForgetLoaded();
  firstquadnode_ = nullptr;
  index_ = nullptr;
  enable_ = true;
  srgb2normal_ = {};
}

// Clears what a load collected, along with the main target and the input delegate, so a delegate
// must be set again after a release. The quad, the queue handle and the sRGB pass are left to the
// callers.
void EditorScene::ForgetLoaded() {
  objects_.clear();
  objectIndex_.clear();
  rootNodeKeys_.clear();
  sceneCamers_.clear();
  firstCamera_.clear();
  lastCamera_.clear();
  mainOutputCamera_.clear();
  frameaniComponents_.clear();
  aniComponents_.clear();
  cpuEmitter_ = nullptr;
  mainrt_ = nullptr;
  outputtex_ = inputtex_ = nullptr;
  DelegateOnInputTexChange = nullptr;
}

// objectIndex_ holds positions in objects_. These stay valid because objects_ only grows at the
// end or is cleared together with the index. An unknown key gives an empty value.
value::Value EditorScene::Object(const std::string& key) const {
  const auto found = objectIndex_.find(key);
  return found == objectIndex_.end() ? value::Value() : objects_[found->second].second;
}

// Cameras are set up only once all objects are collected, since the queue takes them as one group.
// Without a camera no group is inserted and the layer is not activated, as with makeup scenes that
// lost theirs. The answer is true in each case.
bool EditorScene::LoadConfig(const value::TablePtr& objects, const tamrixcore::RenderTargetPtr& mainrt) {
  if (objects)
    for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) Collect(objects->at(i));
  if (!sceneCamers_.empty()) InitCameras(mainrt);
  return true;
}

void EditorScene::Collect(const value::Value& object) {
  const tamrixcore::NodePtr node = NativeNodeOf(object);
  if (IsGone(node)) return;
  const std::string key = ObjectKey(node);
  if (objectIndex_.count(key)) return;  // read before: held once
  const tamrixcore::ScenePtr scene = DefaultScene();
  const tamrixcore::NodePtr parent = node->GetParent();
  // Only nodes directly under the default scene's root are listed as roots: updates start there
  // and walk down to the children, and release deletes these nodes.
  if (parent && scene && parent == scene->GetRootNode()) rootNodeKeys_.push_back(key);
  // The size before the append is the position the new entry gets, 0 for the first.
  objectIndex_[key] = objects_.size();
  objects_.emplace_back(key, object);
  // A particle node returns before MarkComponents, so its components get no resource type here. Of
  // several such nodes the last one read is kept for OnRecordStart.
  if (core::GetTypeNameText(object) == "ParticleNode") {
    cpuEmitter_ = node;
    return;
  }
  MarkComponents(node);
}

// A node may carry several of these components, so each is looked up on its own. Cameras,
// renderers and lights get the same resource type, by which the cameras find what they draw; the
// animations are listed for OnRecordStart.
void EditorScene::MarkComponents(const tamrixcore::NodePtr& node) {
  if (auto camera = ComponentOf<tamrixcore::CameraComponent>(node, tamrixcore::CT_CAMERA))
    CollectCamera(camera);
  if (auto render = ComponentOf<tamrixcore::RenderComponent>(node, tamrixcore::CT_RENDER))
    render->SetResourceType(resourceType_);
  if (auto trails = ComponentOf<tamrixcore::TrailsRenderComponent>(node, tamrixcore::CT_TRAILSRENDER))
    trails->SetResourceType(resourceType_);
  if (auto light = ComponentOf<tamrixcore::LightComponent>(node, tamrixcore::CT_LIGHT))
    light->SetResourceType(resourceType_);
  if (auto frames = ComponentOf<tamrixcore::FrameAnimationComponent>(node, tamrixcore::CT_FRAME_PLAYER))
    frameaniComponents_.push_back(frames);
  if (auto animation = ComponentOf<tamrixcore::AnimationComponent>(node, tamrixcore::CT_ANIMATION))
    aniComponents_.push_back(animation);
}

void EditorScene::CollectCamera(const tamrixcore::CameraPtr& camera) {
  camera->SetResourceType(resourceType_);
  // A single camera lands in both lists and is then the first and the last at once.
  JoinExtreme(firstCamera_, camera, /*lowest=*/true);
  JoinExtreme(lastCamera_, camera, /*lowest=*/false);
  sceneCamers_.push_back(camera);
}

void EditorScene::InitCameras(const tamrixcore::RenderTargetPtr& given) {
  // A given target wins, then the one kept from an earlier load; only without either is a new one
  // made. After a release mainrt_ is null, so the next load without a target makes its own.
  if (given) {
    mainrt_ = given;
  } else if (!mainrt_) {
    mainrt_ = MakeViewTarget(framework_, /*depthStencil=*/true);
  }
  outputtex_ = mainrt_->GetAttachment(tamrixcore::TA_COLOR_0);
  // Output cameras are those without a target of their own (the scene's target of an earlier run
  // counts as none); a camera with its own target is a pass inside the bundle and keeps it.
  mainOutputCamera_.clear();
  std::vector<render::InsertedCamera> group;
  // Keeps this value when every camera is gone, so the sequence worked out from it for the sRGB
  // camera is still defined.
  int highest = kLowestSequence;
  for (const tamrixcore::CameraPtr& camera : sceneCamers_) {
    if (IsGone(camera)) continue;
    const tamrixcore::RenderTargetPtr own = camera->GetAttachedRenderTarget();
    if (!own || own == mainrt_) {
      camera->SetClearColor(kEditorSceneClearColor);
      camera->AttachRenderTarget(mainrt_);
      mainOutputCamera_.push_back(camera);
    }
    // Cameras with a target of their own count here and join the group too; only their target and
    // clear colour are left alone.
    highest = std::max(highest, camera->GetSequence());
    group.emplace_back(camera);
  }
  // Made before the group goes in, so the quad exists by the time the sequence callback can name
  // it.
  if (!firstquadnode_) MakeBlitQuad();
  queue_.Activate(insertLayer_);
  InsertGroup(group, highest);
}

void EditorScene::MakeBlitQuad() {
  auto quad = std::make_shared<render::QuadNode>();
  quad->CreateResource(value::ToText(render::defiend()->rawget("blit_material_path")), /*flip=*/true,
                       /*flat=*/false);
  quad->SetCull(false);
  quad->SetResourceType(resourceType_);
  firstquadnode_ = std::move(quad);
}

void EditorScene::InsertGroup(const std::vector<render::InsertedCamera>& group, int highest) {
  // Inserted once: a scene loaded again while inserted takes its group out first.
  if (index_) queue_.RemoveCameras(std::exchange(index_, nullptr));
  // The callbacks hold the scene weakly: they do not keep it alive, and a call after its end does
  // nothing or answers null.
  std::weak_ptr<EditorScene> self = weak_from_this();
  auto setInput = [self](const tamrixcore::TexturePtr& texture) {
    if (auto scene = self.lock()) scene->SettingInputTexture(texture);
  };
  auto onSequence = [self] {
    if (auto scene = self.lock()) scene->OnSequenceChanged();
  };
  const bool srgb = framework_.IsEditorAdvancedShading();
  // Runs before the insertion, as getOutput hands out the texture made here. With a highest
  // sequence of 10 a new sRGB camera starts at 110, until OnSequenceChanged moves it right behind
  // the group.
  if (srgb) SetupSrgbCamAndRT(kEditorSceneClearColor, highest + 100);
  // srgb is copied at insertion, so a later change of the shading mode does not reach this
  // callback. The pass-through flag and the textures are read from the scene at each call.
  auto getOutput = [self, srgb]() -> tamrixcore::TexturePtr {
    auto scene = self.lock();
    if (!scene) return nullptr;
    if (scene->passThrough_) return scene->inputtex_;
    return srgb ? scene->srgb2normal_.output : scene->outputtex_;
  };
  index_ = queue_.InsertCameras(insertLayer_, group, setInput, getOutput, onSequence);
}

// Stored before the delegate runs, so the scene already holds the new texture when its owner
// reacts. The quad receives it at the next sequence change or frame update.
void EditorScene::SettingInputTexture(const tamrixcore::TexturePtr& texture) {
  inputtex_ = texture;
  if (DelegateOnInputTexChange) DelegateOnInputTexChange(texture);
}

void EditorScene::OnSequenceChanged() {
  int first = 0, last = 0;
  bool any = false;
  // The first live camera seeds both bounds through any. For cameras at 5, 9 and 7 this gives
  // first 5 and last 9, while a plain start at 0 would make first 0.
  for (const tamrixcore::CameraPtr& camera : sceneCamers_) {
    if (IsGone(camera)) continue;
    first = any ? std::min(first, camera->GetSequence()) : camera->GetSequence();
    last = any ? std::max(last, camera->GetSequence()) : camera->GetSequence();
    any = true;
  }
  // The quad's name ends in the lowest live sequence, so it is set anew when the queue changes the
  // sequences; with no live camera it ends in 0.
  if (firstquadnode_) {
    firstquadnode_->SetName(kBlitQuadNamePrefix + std::to_string(first));
    firstquadnode_->SetParameter(render::UniformSlot(kDiffuseSlot), value::Value(inputtex_));
  }
  // The sRGB pass reads the group's output, so it draws right after the group's last camera.
  if (srgb2normal_.camera && any) srgb2normal_.camera->SetSequence(last + 1);
}

// Each part is made only when absent, so a second load reuses camera, target and quad, and the
// clear colour and sequence given here count only when the camera is made.
void EditorScene::SetupSrgbCamAndRT(const maths::Color& clearColor, int sequence) {
  if (!srgb2normal_.camera) {
    auto camera = std::make_shared<render::CameraNode>();
    camera->Activate();
    camera->ChangeResolution(framework_.GetResolution());
    camera->SetSequence(sequence);
    camera->SetClearColor(clearColor);
    // The mask is emptied and then given one layer, the one the quad is put on below, so this
    // camera draws that quad and not the scene's objects.
    camera->SetLayerMaskNothing();
    camera->SetSequenceCulling(false);
    camera->AddLayerMask(EditorSceneSrgb2NormalMask);
    srgb2normal_.camera = std::move(camera);
  }
  if (!srgb2normal_.target) {
    srgb2normal_.target = MakeViewTarget(framework_, /*depthStencil=*/true);
    srgb2normal_.output = srgb2normal_.target->GetAttachment(tamrixcore::TA_COLOR_0);
    // Needs the camera from the first block, and the target is attached just once, when it is
    // made.
    srgb2normal_.camera->AttachRenderTarget(srgb2normal_.target);
  }
  if (!srgb2normal_.quad) {
    auto quad = std::make_shared<render::QuadNode>();
    quad->CreateResource(tamrixcore::kLinearToGammaMaterial, /*flip=*/true, /*flat=*/false);
    quad->SetShow(true);
    quad->SetCull(false);
    quad->SetLayer(EditorSceneSrgb2NormalMask);
    srgb2normal_.quad = std::move(quad);
  }
  // Set on every call, because a new load may bring another main target. The quad reads outputtex_
  // while the camera draws into the pass's own target, so the pass does not sample what it writes.
  srgb2normal_.quad->SetParameter(render::UniformSlot(kDiffuseSlot), value::Value(outputtex_));
}

// The physics world belongs to the default scene, not to this one. Each call steps it, so an owner
// of several scenes should call this for at most one of them per frame and use UpdateWithOutPhysic
// for the rest.
void EditorScene::Update(double frameTime) {
  UpdateWithOutPhysic(frameTime);
  if (const tamrixcore::ScenePtr scene = DefaultScene()) {
    if (const std::shared_ptr<tamrixcore::PhysicsWorld> world = scene->GetPhysicWorld()) {
      world->Update(frameTime, 10, 1.0 / 300.0);
      world->UpdateKinematics(0.2, 5);
    }
  }
}

void EditorScene::UpdateWithOutPhysic(double frameTime) {
  if (firstquadnode_)
    firstquadnode_->SetParameter(render::UniformSlot(kDiffuseSlot), value::Value(inputtex_));
  UpdateTrees(frameTime);
}

namespace {

// Parents are updated before their children, and a gone or inactive node cuts off its whole
// subtree.
void UpdatePass(const tamrixcore::NodePtr& node, double frameTime) {
  if (IsGone(node) || !node->isActiveHierarchy()) return;
  engine::Update(node, frameTime);
  // Read after the node's own update, so children it has just added are included. The list is a
  // copy, so a child that changes the tree does not disturb the loop, and one released meanwhile
  // is caught by the test on entry.
  const std::vector<tamrixcore::NodePtr> children = node->GetChildrens();
  for (const tamrixcore::NodePtr& child : children) UpdatePass(child, frameTime);
}

// The active state is tested anew, so a node switched off during the update pass gets no late
// update.
void LateUpdatePass(const tamrixcore::NodePtr& node, double frameTime) {
  if (IsGone(node) || !node->isActiveHierarchy()) return;
  engine::LateUpdate(node, frameTime);
  const std::vector<tamrixcore::NodePtr> children = node->GetChildrens();
  for (const tamrixcore::NodePtr& child : children) LateUpdatePass(child, frameTime);
}

}  // namespace

void EditorScene::UpdateTrees(double frameTime) {
  for (const std::string& key : rootNodeKeys_) {
    const tamrixcore::NodePtr node = NativeNodeOf(Object(key));
    if (IsGone(node)) continue;
    // Both passes finish for one root before the next begins, so a later root's update runs after
    // an earlier root's late update.
    UpdatePass(node, frameTime);
    LateUpdatePass(node, frameTime);
  }
}

tamrixcore::CameraPtr EditorScene::GetFirstCamera() const {
  return FirstActive(firstCamera_);
}

tamrixcore::CameraPtr EditorScene::GetLastCamera() const {
  return FirstActive(lastCamera_);
}

void EditorScene::Enable() {
  enable_ = true;
  if (firstquadnode_) firstquadnode_->SetShow(true);
}

// Only the flag and the quad's visibility change; the camera group stays in the queue.
void EditorScene::Disable() {
  enable_ = false;
  if (firstquadnode_) firstquadnode_->SetShow(false);
}

// The visitor answers true to go on and false to stop. Objects come in the order they were read
// and gone nodes are skipped, so the first match in the callers is the first one read.
template <class Visit>
void EditorScene::ForEachObjectNode(Visit visit) const {
  for (const auto& [key, object] : objects_) {
    const tamrixcore::NodePtr node = NativeNodeOf(object);
    if (!IsGone(node) && !visit(object, node)) return;
  }
}

bool EditorScene::SetMakeupStrength(double strength, const value::Value& /*makeupType*/) {
  const int slot = render::UniformSlot(kStrengthParameter);
  bool grouped = false;
  // The first behaviour with an alphaTable and a RecursiveNode function takes the strength for the
  // whole scene and ends the walk with true. Until one is found, each renderer passed gets
  // _Strength directly. A result of false therefore means that no such behaviour was found, not
  // that nothing was set.
  ForEachObjectNode([&](const value::Value&, const tamrixcore::NodePtr& node) {
    for (const value::TablePtr& instance : InstancesOf(node)) {
      if (instance->get("alphaTable").isAbsent() || !Offers(instance, "RecursiveNode")) continue;
      core::CallMethod(value::Value(instance), "RecursiveNode",
                       {instance->get("Node"), value::Num(strength)});
      grouped = true;
      return false;
    }
    if (auto render = ComponentOf<tamrixcore::RenderComponent>(node, tamrixcore::CT_RENDER))
      render->SetParameter(slot, value::Value(maths::vector1{static_cast<float>(strength)}));
    return true;
  });
  return grouped;
}

std::optional<double> EditorScene::GetMakeupStrength(const value::Value& /*makeupType*/) const {
  const int slot = render::UniformSlot(kStrengthParameter);
  std::optional<double> strength;
  ForEachObjectNode([&](const value::Value&, const tamrixcore::NodePtr& node) {
    auto render = ComponentOf<tamrixcore::RenderComponent>(node, tamrixcore::CT_RENDER);
    if (!render) return true;
    value::Value found = render->GetParameter(slot);
    // The renderer's own value comes before that of its material 1. If neither gives a vector1,
    // the walk goes on to the next object, and the result stays empty when none does.
    if (found.isAbsent())
      if (const tamrixcore::MaterialPtr material = render->GetMaterial(1))
        found = material->GetParameter(slot);
    if (const auto* one = found.as<maths::vector1>()) {
      strength = one->x;
      return false;
    }
    return true;
  });
  return strength;
}

value::Value EditorScene::SetFaceBeautyStrength(const value::Value& beautyType, double strength) {
  value::Value answer = value::Bool(false);
  ForEachObjectNode([&](const value::Value&, const tamrixcore::NodePtr& node) {
    for (const value::TablePtr& instance : InstancesOf(node)) {
      if (!Offers(instance, "SetBeautyStrength")) continue;
      const value::Values result =
          core::CallMethod(value::Value(instance), "SetBeautyStrength", {beautyType, value::Num(strength)});
      // A behaviour that returns nothing gives an empty value, which a caller can tell from the
      // false given when no behaviour offers the function.
      answer = result.empty() ? value::Value() : result.front();
      return false;
    }
    return true;
  });
  return answer;
}

void EditorScene::OnRecordStart() {
  for (const auto& frames : frameaniComponents_)
    if (!IsGone(frames)) frames->Reset();
  for (const auto& animation : aniComponents_) {
    if (IsGone(animation)) continue;
    for (const std::string& name : animation->GetAnimationNames()) {
      (void)name;
      animation->Reset();
    }
  }
  // cpuEmitter_ was picked by type name and is held as a plain node, so the cast also covers a
  // node of another class and the case of no particle node.
  if (auto emitter = std::dynamic_pointer_cast<tamrixcore::CPUEmitter>(cpuEmitter_);
      emitter && !IsGone(emitter))
    emitter->Reset();
}

// The queue learns the output through getOutput, whose answer depends on this flag, so an inserted
// group is relinked. An unchanged flag returns early and spares that, and before insertion the
// flag is just stored.
void EditorScene::SetPassThrough(bool passThrough) {
  if (passThrough_ == passThrough) return;
  passThrough_ = passThrough;
  if (index_) queue_.RelinkCameras(index_);
}

void EditorScene::RemoveCurrentSceneCameras() {
  // std::exchange empties index_ before the queue is called, so the same handle cannot be removed
  // twice, even if the removal leads back into this scene.
  if (index_) queue_.RemoveCameras(std::exchange(index_, nullptr));
  // Only the cameras that were given the main target lose it; passes inside the bundle keep their
  // own. No node is deleted here.
  for (const tamrixcore::CameraPtr& camera : mainOutputCamera_)
    if (!IsGone(camera)) camera->DetachRenderTarget();
}

void EditorScene::ReleaseSrgbPass() {
  if (srgb2normal_.camera && srgb2normal_.target) {
    srgb2normal_.camera->DetachRenderTarget();
    srgb2normal_.camera->Destroy();
    if (srgb2normal_.quad) srgb2normal_.quad->Destroy();
  }
  // Reset in either case, so the next SetupSrgbCamAndRT builds all its parts anew.
  srgb2normal_ = {};
}

void EditorScene::ReleaseResource() {
  // The cameras let go of the main target while they still exist; once the nodes are deleted
  // below, IsGone could skip them.
  for (const tamrixcore::CameraPtr& camera : mainOutputCamera_) {
    core::LOG("Detach Main RenderTarget");
    if (!IsGone(camera)) camera->DetachRenderTarget();
  }
  ReleaseSrgbPass();
  if (const tamrixcore::ScenePtr scene = DefaultScene()) {
    // The keys and objects are still needed here, so ForgetLoaded has to come after this loop.
    for (const std::string& key : rootNodeKeys_) {
      const tamrixcore::NodePtr node = NativeNodeOf(Object(key));
      if (!IsGone(node)) engine::DeleteNode(scene, value::Value(node));
    }
  }
  if (firstquadnode_) firstquadnode_->Destroy();
  firstquadnode_ = nullptr;
  ForgetLoaded();
  // ForgetLoaded leaves index_ alone, so the handle is still there to take the group out of the
  // queue.
  if (index_) queue_.RemoveCameras(std::exchange(index_, nullptr));
  // Comes last, when the scene has dropped its object values, so the collection no longer finds
  // them held here.
  if (collectGarbage_) collectGarbage_();
}

}  // namespace glimmora::scenefx
