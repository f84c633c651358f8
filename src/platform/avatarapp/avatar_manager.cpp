/*
 * Runs an avatar scene's manager: waking finds a camera and builds the view and face parts,
 * updates pass the frame time to the view controller and the loaded model, and destruction removes
 * that model from its scene. The runtime and the part classes have to be handed over before
 * waking, because the parts are built only there and loading refuses to work without a runtime.
 * The model slot is shared by loading, animation, update and destruction, and changes only once a
 * new model has loaded.
 */
#include "platform/avatarapp/avatar_manager.h"

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/recognition_component.h"
#include "render/model/model_node.h"
#include "runtime/runtime.h"

namespace glimmora::avatarapp {

VtuberAvatarManager::VtuberAvatarManager() = default;
VtuberAvatarManager::~VtuberAvatarManager() = default;

// Only stores the classes; _OnAwake constructs from them, so a later call does not replace parts
// that already exist. A null class leaves its part unset.
void VtuberAvatarManager::SetParts(value::ClassPtr viewController, value::ClassPtr faceManager) {
  viewClass_ = std::move(viewController);
  faceClass_ = std::move(faceManager);
}

// Looked up on each call rather than cached, so a node released in the meantime comes back as
// nullptr and callers need only one check.
tamrixcore::NodePtr VtuberAvatarManager::Avatar() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

void VtuberAvatarManager::_OnAwake() {
  const tamrixcore::NodePtr avatar = Avatar();
  const tamrixcore::ScenePtr scene = avatar ? avatar->GetHostScene() : nullptr;
  if (!scene) return;
  tamrixcore::CameraPtr main = scene->GetMainCamera();
  // Searches only when the scene names no main camera. If the tree has none either, `main` stays
  // null and the view controller is attached with a null camera node.
  if (!main && scene->GetRootNode())
    for (const tamrixcore::NodePtr& node : scene->GetRootNode()->Subtree())
      if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)) {
        main = camera;
        scene->SetMainCamera(main);
        break;
      }
  // The cast gives null when the class constructs some other type, which leaves the part unset;
  // this is why every later use tests the pointer first.
  if (viewClass_) view_ = std::dynamic_pointer_cast<VtuberViewController>(core::Construct(viewClass_));
  if (faceClass_) face_ = std::dynamic_pointer_cast<VtuberFaceManager>(core::Construct(faceClass_));
  if (view_) view_->Attach(avatar, main ? main->GetHostNode() : nullptr);
  if (face_) face_->Attach(avatar);
  tamrixcore::NodePtr holder = scene->CreateNode(tamrixcore::CT_NODE);
  holder->SetName("recognition");
  avatar->AttachNode(holder);
  if (auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
          holder->CreateComponent(vision::CT_CV_RECOGNITION))) {
    recognition->SetDetectTypes(vision::RecognitionComponent::cvFace);
    rawset("Recognition", value::Value(std::static_pointer_cast<value::NativeObject>(recognition)));
  }
}

void VtuberAvatarManager::_OnUpdate(double frameTime) {
  if (view_) view_->Advance(frameTime);
  if (model_) model_->UpdateAnimation(frameTime);
}

void VtuberAvatarManager::_OnDestroy() {
  // The model's node may already have gone with its scene, so that is tested before the node is
  // dereferenced.
  if (model_ && !render::IsGone(model_->node) && runtime_) {
    if (const tamrixcore::ScenePtr scene = model_->node->GetHostScene()) scene->DeleteNode(model_->node);
  }
  model_ = nullptr;
}

std::string VtuberAvatarManager::GetVtuberConfigStr() const {
  if (!runtime_ || config_.isAbsent()) return "{}";
  // A configuration that cannot be written as JSON also gives "{}", so callers receive text in
  // every case.
  return runtime_->Get<core::OrvelJson>().StoreJsonString(config_).value_or("{}");
}

bool VtuberAvatarManager::SetSignalFlag(const value::Value& flag) {
  signalFlag = flag;
  return true;
}

bool VtuberAvatarManager::LoadModel(const std::string& path) {
  const tamrixcore::NodePtr avatar = Avatar();
  const tamrixcore::ScenePtr scene = avatar ? avatar->GetHostScene() : nullptr;
  if (!scene || !runtime_) return false;
  std::shared_ptr<render::ModelNode> model;
  bool loaded = false;
  {
    // The model's nodes are made in the avatar's scene.
    engine::SceneOwnerScope owner(runtime_->Get<engine::SceneManagerExtension>(), scene);
    model = std::make_shared<render::ModelNode>();
    loaded = model->CreateResource(path);
  }
  if (!loaded) {
    core::ERROR("VtuberAvatarManager: the model " + path + " does not load; the avatar keeps its model");
    // A failed load can still have left a node in the scene; it is deleted here because nothing
    // else would hold on to it.
    if (!render::IsGone(model->node)) scene->DeleteNode(model->node);
    return false;
  }
  // The old model goes only after the new one has loaded, which is what lets the failure path
  // above return with model_ untouched.
  if (model_ && !render::IsGone(model_->node)) scene->DeleteNode(model_->node);
  avatar->AttachNode(model->node);
  model_ = std::move(model);
  return true;
}

bool VtuberAvatarManager::ChangeAnimation(std::int64_t index) {
  if (!model_ || index != 0) return false;
  model_->SetLoop(true);
  model_->Reset();
  model_->Play();
  return true;
}

value::Value VtuberAvatarManager::GetViewController() const {
  return view_ ? value::Value(std::static_pointer_cast<value::Table>(view_)) : value::Value();
}

value::Value VtuberAvatarManager::GetFaceMgr() const {
  return face_ ? value::Value(std::static_pointer_cast<value::Table>(face_)) : value::Value();
}

// A configuration that is not a table, or has no `blendshapes` table, skips the loop. With smile =
// 0.5 and blink = "x", the result holds only smile = 0.5. The caller gets a fresh table, so
// changing it leaves the configuration as it was.
value::TablePtr VtuberAvatarManager::GetBlendShapeWeights() const {
  value::TablePtr weights = value::Table::Make();
  const value::Table* config = config_.tablePointer();
  const value::Value shapes = config ? config->rawget("blendshapes") : value::Value();
  if (const value::Table* map = shapes.tablePointer())
    for (const auto& [name, weight] : *map)
      if (name.asString() && weight.asNumber()) weights->rawset(name, value::Num(*weight.asNumber()));
  return weights;
}

}  // namespace glimmora::avatarapp
