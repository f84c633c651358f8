#include "scenefx/base_scene.h"

#include <limits>

#include "bundle_loading/bundle_loader.h"
#include "core/logging.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/render_component.h"
#include "render/defaults/defined.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::scenefx {

using engine::SceneManagerExtension;

namespace {

constexpr const char* kInternalNodeName = "Base internal node";
constexpr const char* kDiffuseSlot = "TEXTURE_DIFFUSE";
// The physics step of a package scene, an editor scene's.
constexpr int kPhysicsSubSteps = 10;
constexpr double kPhysicsStep = 1.0 / 300.0;
constexpr double kKinematicsThreshold = 0.2;
constexpr int kKinematicsIterations = 5;
// First of its queue: the package's content, even of the same material and order, lies over it.
constexpr int kInputQuadOrder = std::numeric_limits<int>::min();

bool Gone(const std::shared_ptr<value::NativeObject>& object) {
  return !object || object->isReleased();
}

}  // namespace

class BaseScene::SceneSwap {
 public:
  SceneSwap(BaseScene& scene, double frameTime) : scene_(scene), kept_(scene._BeginUpdate(frameTime)) {}
  ~SceneSwap() { scene_._EndUpdate(std::move(kept_)); }
  SceneSwap(const SceneSwap&) = delete;
  SceneSwap& operator=(const SceneSwap&) = delete;

 private:
  BaseScene& scene_;
  SceneManagerExtension::SceneOperation kept_;
};

BaseScene::BaseScene(runtime::Runtime& runtime, int sceneSequence, std::string insertLayer)
    : files_(runtime.Get<corelib::IFileSystem>()),
      loader_(runtime.Get<bundle_loading::BundleLoader>()),
      queue_(runtime.Get<render::RenderQueue>()),
      scenes_(runtime.Get<SceneManagerExtension>()),
      sceneSequence_(sceneSequence),
      insertLayer_(std::move(insertLayer)) {}

bool BaseScene::Loaded() const {
  return !Gone(nativeScene_);
}

bool BaseScene::LoadConfig(const std::string& path) {
  const std::optional<std::string> resolved = files_.PathAssembly(path);
  if (!resolved) return false;
  const bundle_loading::LoadResult read =
      loader_.DeserializeFromPath(*resolved, core::bundle::DeserializeMode::Scene);
  tamrixcore::ScenePtr scene = read.scene.asHandleOf<tamrixcore::Scene>();
  if (Gone(scene)) return false;
  if (!_Setup(scene)) {
    core::ERROR("BaseScene: the scene of " + path + " could not be set up");
    scenes_.DeleteScene(scene);
    outputCamera_.clear();
    linkedTarget_.clear();
    internalNode_.reset();
    return false;
  }
  nativeScene_ = scene;
  if (const tamrixcore::NodePtr root = scene->GetRootNode()) root->SetActive(true);
  return true;
}

bool BaseScene::_Setup(const tamrixcore::ScenePtr& scene) {
  scene->SetSequence(sceneSequence_);
  if (!queue_.Initialized()) return true;
  _SetupNode(scene->GetRootNode());
  _CreateInternalNode(scene);
  _LinkToRenderQueue();
  return true;
}

void BaseScene::_SetupNode(const tamrixcore::NodePtr& node) {
  if (Gone(node)) return;
  if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)) {
    camera->SetSequenceCulling(false);
    if (!camera->GetAttachedRenderTarget()) outputCamera_.push_back(camera);
  }
  for (const tamrixcore::NodePtr& child : node->GetChildrens()) _SetupNode(child);
}

void BaseScene::_CreateInternalNode(const tamrixcore::ScenePtr& scene) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  if (!node) return;
  node->SetName(kInternalNodeName);
  internalNode_ = node;
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  if (!render) return;
  const std::string material = value::ToText(render::defiend()->rawget("blit_material_forward_path"));
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad(/*flip=*/true, /*flat=*/false));
  render->CreateResource();
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  // Laid on the screen, so every camera of the package shows the incoming picture full-screen,
  // wherever it stands and whatever it projects.
  render->SetScreenSpace(true);
  render->SetRenderOrder(kInputQuadOrder);
  if (tamrixcore::TexturePtr input = queue_.GetTexture(insertLayer_))
    render->SetParameter(kDiffuseSlot, value::Value(input));
}

void BaseScene::_LinkToRenderQueue() {
  const std::optional<render::RenderQueue::FoundLayer> found = queue_._FindLayer(insertLayer_);
  if (!found) return;
  const render::LayerRecord* next = queue_._GetNextActiveLayer(found->layer->index);
  if (!next) return;
  const std::shared_ptr<render::CameraNode> camera = queue_.GetCamera(next->id);
  const tamrixcore::RenderTargetPtr target = camera ? camera->GetAttachedRenderTarget() : nullptr;
  if (!target) return;
  linkedTarget_.resize(outputCamera_.size());
  for (std::size_t i = 0; i < outputCamera_.size(); ++i) {
    const tamrixcore::CameraPtr& output = outputCamera_[i];
    if (Gone(output)) continue;
    // A camera that something else has sent to another target since (a user script's off-screen
    // target) is left drawing there.
    const tamrixcore::RenderTargetPtr current = output->GetAttachedRenderTarget();
    if (current && current != linkedTarget_[i]) continue;
    output->AttachRenderTarget(target);
    linkedTarget_[i] = target;
  }
}

SceneManagerExtension::SceneOperation BaseScene::_BeginUpdate(double /*frameTime*/) {
  std::weak_ptr<tamrixcore::Scene> scene = nativeScene_;
  return scenes_.SetGetOrCreateSceneOperation(value::MakeFunction(
      "GetOrCreateScene",
      [scene](const value::Values&) -> value::Values { return {value::Value(scene.lock())}; }));
}

void BaseScene::_EndUpdate(SceneManagerExtension::SceneOperation getOrCreateScene) {
  scenes_.SetGetOrCreateSceneOperation(std::move(getOrCreateScene));
}

void BaseScene::Update(double frameTime) {
  if (queue_.Initialized()) _LinkToRenderQueue();
  if (!Loaded()) return;
  StepPhysics(frameTime);
  SceneSwap swap(*this, frameTime);
  engine::Update(nativeScene_, frameTime);
}

void BaseScene::StepPhysics(double frameTime) {
  // As an editor scene steps its world (at most 10 sub-steps of 1/300 s, then the joints' kinematic
  // pass), with the world's own gravity and scale; before the scene's update, so the contacts of this
  // frame's step reach this frame's components: a collision event runs on the frame bodies touch.
  const std::shared_ptr<tamrixcore::PhysicsWorld> world = nativeScene_->GetPhysicWorld();
  if (!world || !(frameTime >= 0.0)) return;
  world->Update(frameTime, kPhysicsSubSteps, kPhysicsStep);
  world->UpdateKinematics(kKinematicsThreshold, kKinematicsIterations);
}

void BaseScene::AfterRender(double frameTime) {
  if (Loaded()) engine::AfterRender(nativeScene_, frameTime);
}

void BaseScene::TearDown() {
  const tamrixcore::NodePtr root = nativeScene_->GetRootNode();
  if (Gone(root)) return;
  SceneSwap swap(*this, 0.0);
  // Parents first: the root's own components, then each subtree with its components.
  const auto components = root->GetComponents();
  for (const tamrixcore::ComponentPtr& component : components)
    if (!Gone(component)) component->Destroy();
  const auto children = root->GetChildrens();
  for (const tamrixcore::NodePtr& child : children) engine::DeleteNode(nativeScene_, value::Value(child));
}

void BaseScene::ReleaseResource() {
  if (Loaded()) {
    TearDown();
    // By the scene itself: another package read from the same bundle shares its static id.
    scenes_.DeleteScene(nativeScene_);
  }
  outputCamera_.clear();
  linkedTarget_.clear();
  internalNode_.reset();
  nativeScene_.reset();
}

void BaseScene::EnableScene(bool enable) {
  if (!Loaded()) return;
  const tamrixcore::NodePtr root = nativeScene_->GetRootNode();
  if (Gone(root)) return;
  core::WARNING(std::string("BaseScene, EnableScene ") + (enable ? "true" : "false"));
  root->SetActive(enable);
}

}  // namespace glimmora::scenefx
