/*
 * Gives an iris layer its eye mask: a prefab mesh that a shared camera draws into a render target,
 * whose colour image goes to the layer's material at each update. SetupMaskScene runs the steps in
 * the order they depend on: give back old references, make the target, find or build the mask
 * node, then join camera, target and node. Nodes and camera are counted through the registry,
 * while targets are shared through a weak table.
 */
#include "beauty/makeup_layers/makeup_mark.h"

#include <map>
#include <utility>

#include "beauty/makeup_layers/makeup_common.h"
#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/nodes/actor_node.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

constexpr const char* kMaskCameraName = "camera_mask";

// The mask targets by scene and resolved description file: one target for the layers of a scene.
using SharedTargets =
    std::map<std::pair<std::string, std::string>, std::weak_ptr<tamrixcore::RenderTargetEntity>>;

// The address of the static is the key; its value is never read. The entries are weak, so the
// table itself keeps no target alive.
SharedTargets& Targets(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<SharedTargets>(&key, [] { return SharedTargets{}; });
}

std::string Resolved(runtime::Runtime& runtime, const std::string& path) {
  return runtime.Get<corelib::IFileSystem>().PathAssembly(path).value_or(path);
}

// A script value can carry a node as a wrapper object or as a direct handle. A wrapper whose
// native node is of another type gives null.
tamrixcore::NodePtr NodeOf(const value::Value& object) {
  if (auto wrapper = std::dynamic_pointer_cast<core::ActorNode>(object.asTable()))
    return std::dynamic_pointer_cast<tamrixcore::Node>(wrapper->GetNativeNode());
  return object.asHandleOf<tamrixcore::Node>();
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  return core::DefineRuntimeBehavior<MakeupMark>(runtime, "makeup_mark", MakeupBase::Class(classes));
}

}  // namespace

void DescribeMakeupMarkClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeMakeupBaseClass(runtime, classes);  // the class it extends
  classes.DescribeScriptClass<MakeupMark>([&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterMakeupMarkFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeMakeupMarkClass(runtime, classes);
  core::RegisterBehaviorClassFile<MakeupMark>(kMakeupMarkPath, classes);
}

bool MakeupMark::fileExists(const std::string& path) const {
  return runtime_.Get<corelib::IFileSystem>().isFileExist(path);
}

tamrixcore::ScenePtr MakeupMark::HostScene() const {
  const tamrixcore::NodePtr node = Node();
  return node ? node->GetHostScene() : nullptr;
}

// 0 stands for no iris region; the registry's kinds start at 1.
std::int64_t MakeupMark::SideKind() const {
  if (MakeupType == makeup_common::IRIS_LEFT) return NODE_LEFT_IRIS;
  if (MakeupType == makeup_common::IRIS_RIGHT) return NODE_RIGHT_IRIS;
  return 0;
}

// True also comes back where the set-up stopped early, as for lips or a node without a scene.
bool MakeupMark::IInitialParameters() {
  if (!BGetRender()) {
    core::LOG("[makeup_mark]: No rendercomponent found!");
    return false;
  }
  SetupMaskScene();
  return true;
}

bool MakeupMark::IUpdateParameters() {
  if (!BGetRender()) {
    core::LOG("[makeup_mark]: No rendercomponent found!");
    return false;
  }
  UpdateRenderParams();
  return true;
}

bool MakeupMark::IDestroy() {
  GiveBack();
  return true;
}

void MakeupMark::GiveBack() {
  // The scene comes from the holder, not from the layer's node, so the entry removed is the one
  // the mask was registered under.
  const tamrixcore::ScenePtr scene = maskcamera_ ? maskcamera_->scene()
                                     : masknode_ ? masknode_->scene()
                                                 : nullptr;
  MakeupMaskRegistry registry = Registry();
  // With two layers on one holder, the first release takes the count from 2 to 1 and answers
  // false, so the entry stays; the second deletes the node and removes the entry. A holder without
  // a node counts as false here.
  if (maskcamera_ && maskcamera_->ReleaseReference().value_or(false))
    registry.DestroyMakeupMask(scene, NODE_CAMERA);
  if (masknode_ && masknode_->ReleaseReference().value_or(false))
    registry.DestroyMakeupMask(scene, maskKind_);
  maskRT_ = nullptr;
  maskcamera_ = masknode_ = nullptr;
  maskKind_ = 0;
}

void MakeupMark::SetupMaskScene() {
  // Must run before the members are assigned anew: an overwritten holder would keep a count one
  // too high and its node would not be deleted.
  GiveBack();
  editormode_ = false;
  const tamrixcore::ScenePtr scene = HostScene();
  if (!scene) return;
  auto& manager = runtime_.Get<engine::SceneManagerExtension>();
  if (manager.isEditor() && manager.GetEditSceneID() == scene->GetStaticID()) {
    editormode_ = true;
    return;
  }
  const std::int64_t kind = SideKind();
  // A layer switched from an iris to another region ends here, its old references already given
  // back.
  if (kind == 0) return;
  const makeup_defined::IrisMask& mask =
      kind == NODE_LEFT_IRIS ? makeup_defined::iris_left : makeup_defined::iris_right;
  maskRT_ = InitRenderTargetByPath(makeup_defined::maskfbo_path, scene);
  layermask = makeup_defined::layermask;
  MakeupMaskRegistry registry = Registry();
  // The first left-iris layer finds no entry, builds the mask and registers it with count 0,
  // raised to 1 below; a second one finds it and makes the count 2. If building gives no node,
  // masknode_ stays null.
  if (!registry.CheckMakeupMask(scene, kind)) {
    if (const tamrixcore::NodePtr node = InitMaskScene(mask))
      masknode_ = registry.CreateMakeupMask(scene, node, kind);
  } else {
    masknode_ = registry.GetMakeupMask(scene, kind);
  }
  if (masknode_) {
    masknode_->GetReference();
    maskKind_ = kind;
  }
  ConnectMaskCamAndNode();
}

tamrixcore::NodePtr MakeupMark::InitMaskScene(const makeup_defined::IrisMask& mask) {
  const tamrixcore::ScenePtr scene = HostScene();
  MakeupMaskRegistry registry = Registry();
  if (!registry.CheckMakeupMask(scene, NODE_CAMERA))
    registry.CreateMakeupMask(scene, CreateMaskCam(scene), NODE_CAMERA);
  maskcamera_ = registry.GetMakeupMask(scene, NODE_CAMERA);
  // The count is of mask builders: one layer building the left mask and one building the right
  // make it 2, while a layer that finds its mask registered takes no camera reference.
  if (maskcamera_) maskcamera_->GetReference();

  const tamrixcore::NodePtr node = CreateMaskNode(scene, mask.prefab_path);
  const tamrixcore::MaterialPtr material = InitMaterialByPath(mask.mat_path, scene);
  if (material) material->SetParameter("_MaskInfo", value::Value(mask.mask_params.maskinfo));
  auto render = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  if (!render) {
    core::LOG("[makeup_mark]: Create mask prefab failed");
    // Returned even without a render, so SetupMaskScene still registers and counts the node and
    // the last release deletes it.
    return node;
  }
  render->SetResourceType(kMakeupMarkMaskResourceType);
  if (material) {
    render->ChangeMaterial(material, 1);
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
        tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
        tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR,
        mask.mask_params.mask_texture));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    texture->CreateResource();
    material->SetParameter("_MainTex", value::Value(texture));
  }
  return node;
}

tamrixcore::NodePtr MakeupMark::CreateMaskCam(const tamrixcore::ScenePtr& scene) {
  const tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(kMaskCameraName);
  auto camera =
      std::dynamic_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  if (!camera) return node;
  camera->SetSequence(makeup_defined::mask_sequence);
  camera->SetResourceType(kMakeupMarkMaskResourceType);
  camera->FixedResolution({720.0f, 1280.0f});
  // With no layers the camera draws nothing until ConnectMaskCamAndNode has attached the target
  // and added the mask layer.
  camera->SetLayerMaskNothing();
  camera->CreatePerspectiveProjection(0.1f, 100.0f);
  camera->LookAt({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
  camera->Recalculate();
  camera->Activate();
  camera->SetClearColor(maths::Color{0, 0, 0, 1});
  return node;
}

tamrixcore::NodePtr MakeupMark::CreateMaskNode(const tamrixcore::ScenePtr& scene,
                                               const std::string& prefabPath) {
  const value::TablePtr nodes = runtime_.Get<bundle_loading::BundleLoader>().DeSerializeNodes(
      Resolved(runtime_, prefabPath), value::Value(scene), core::bundle::DeserializeMode::Prefab);
  // Script lists count from 1, so at(1) is the first node; further nodes of the prefab are not
  // returned.
  if (!nodes || nodes->length() == 0) return nullptr;
  return NodeOf(nodes->at(1));
}

// Null when the file is missing; InitMaskScene then leaves the mesh's material as it is and loads
// no mask texture.
tamrixcore::MaterialPtr MakeupMark::InitMaterialByPath(const std::string& path,
                                                       const tamrixcore::ScenePtr& scene) {
  const std::string resolved = Resolved(runtime_, path);
  if (!fileExists(resolved)) {
    core::LOG("[makeup_mark]: No mat file found in " + path);
    return nullptr;
  }
  auto description = std::make_shared<tamrixcore::PathMetadata>(resolved);
  if (scene) description->SetSceneID(scene->GetStaticID());
  auto material = std::make_shared<tamrixcore::MaterialEntity>();
  material->PushMetadata(description);
  material->CreateResource();
  return material;
}

tamrixcore::RenderTargetPtr MakeupMark::InitRenderTargetByPath(const std::string& path,
                                                               const tamrixcore::ScenePtr& scene) {
  const std::string resolved = Resolved(runtime_, path);
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  // A missing file gives a target without metadata or resource, not null, and it does not enter
  // the shared table.
  if (!fileExists(resolved)) {
    core::LOG("[makeup_mark]: No fbo file found in " + resolved);
    return target;
  }
  // This refers to the map's own entry, created empty for a new key, so the assignment below
  // updates the table. An expired or released target fails the test and is replaced.
  std::weak_ptr<tamrixcore::RenderTargetEntity>& shared =
      Targets(runtime_)[{scene ? scene->GetStaticID() : "", resolved}];
  if (auto held = shared.lock(); held && !held->isReleased()) return held;
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetFileMetadata>(resolved));
  target->CreateResource();
  shared = target;
  return target;
}

void MakeupMark::ConnectMaskCamAndNode() {
  // maskcamera_ is set by building a mask, so a layer that took a registered one stops here.
  if (editormode_ || !maskcamera_ || !maskRT_) return;
  const tamrixcore::NodePtr cameraNode = maskcamera_->GetRefObj();
  auto camera =
      cameraNode ? cameraNode->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
  if (!camera) return;
  camera->AttachRenderTarget(maskRT_);
  camera->AddLayerMask(kMakeupMarkMaskLayer);
  // The layer mask is read after AddLayerMask; before that, a new camera's mask is empty and the
  // mesh would not be on the layer it draws.
  if (masknode_)
    if (const tamrixcore::NodePtr node = masknode_->GetRefObj()) node->SetLayer(camera->GetLayerMask());
}

void MakeupMark::UpdateRenderParams() {
  // The target's colour image is what a material samples.
  const tamrixcore::TexturePtr colour = maskRT_ ? maskRT_->GetAttachment(tamrixcore::TA_COLOR_0) : nullptr;
  // A layer without a target, such as lips, passes on nil at each update.
  SetParameter("_MaskMap", colour ? value::Value(colour) : value::Value());
}

}  // namespace glimmora::beauty
