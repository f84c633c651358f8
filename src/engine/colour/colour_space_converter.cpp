/*
 * Builds, feeds and tears down an off-screen pass in which one camera draws one textured quad
 * through a conversion material. Initialize picks a scene through TakeScene, makes camera, target
 * and quad in it and stores them in pass_, which the later calls test before they touch a node.
 * Nodes and scenes can be released from outside, so those calls also check them with Alive.
 * isCreated_ records that the scene was made here, and Delete reads it to decide whether the scene
 * goes too.
 */
#include "engine/colour/colour_space_converter.h"

#include "core/logging.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"

namespace glimmora::engine {
namespace {

// A released node can still be held by a shared pointer, so a null test alone would let it
// through.
bool Alive(const NodePtr& node) {
  return node && !node->isReleased();
}

bool Alive(const ScenePtr& scene) {
  return scene && !scene->isReleased();
}

std::shared_ptr<tamrixcore::RenderComponent> RenderOf(const NodePtr& node) {
  return node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
}

// The off-screen target of the pass: a unique 2D target of the view size with one colour texture,
// clamped at the edges.
tamrixcore::RenderTargetPtr MakeTarget(maths::vector2 viewSize) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE,
      maths::vector4(0.0f, 0.0f, viewSize.x, viewSize.y), viewSize));
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  // Size and colour attachment are declared before the resource is made; the wrap mode is set
  // afterwards, on the attachment fetched back. Clamping keeps samples at the border from mixing
  // in the opposite edge.
  target->CreateResource();
  if (auto texture = target->GetAttachment(tamrixcore::TA_COLOR_0))
    texture->SetWrap(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE);
  return target;
}

}  // namespace

bool ColourSpaceConverter::HasCompletePass() const {
  return pass_ && Alive(pass_->quadNode) && Alive(pass_->cameraNode);
}

// Sets scene_ for MakeCamera and MakeQuad, which use it unchecked, so a false result must stop the
// build. A live scene from the caller leaves isCreated_ false and is therefore not deleted by
// Delete.
bool ColourSpaceConverter::TakeScene(const ScenePtr& scene) {
  isCreated_ = false;
  scene_ = nullptr;
  defaultScene_ = nullptr;
  if (Alive(scene)) {
    scene_ = scene;
    return true;
  }
  defaultScene_ = scenes_.GetSceneByType(kConverterSceneType);
  if (!Alive(defaultScene_)) {
    defaultScene_ = scenes_.CreateSceneByType(kConverterSceneType);
    isCreated_ = Alive(defaultScene_);
  }
  scene_ = defaultScene_;
  return Alive(scene_);
}

NodePtr ColourSpaceConverter::MakeCamera(maths::vector2 viewSize, tamrixcore::RenderTargetPtr& target) {
  NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
  node->SetName(kSRGBTransferCameraName);
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  camera->SetSequenceCulling(true);
  target = MakeTarget(viewSize);
  camera->AttachRenderTarget(target);
  return node;
}

NodePtr ColourSpaceConverter::MakeQuad(bool toLinear) {
  NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
  node->SetName(kSRGBTransferQuadName);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  render->PushMetadata(
      std::make_shared<PathMetadata>(toLinear ? kSRGB2LinearMaterial : kLinearToGammaMaterial));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad(false, false));
  // The quad covers the target in clip space, wherever the camera looks.
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  render->CreateResource();
  return node;
}

void ColourSpaceConverter::Initialize_sRGB_Transfer(const ScenePtr& scene, const value::Value& isSRGB2Linear,
                                                    maths::vector2 viewSize,
                                                    tamrixcore::LayerMask layerMask) {
  if (HasCompletePass()) return;
  pass_.reset();
  if (!TakeScene(scene)) {
    core::ERROR("sRGB: no scene to build the conversion pass in.");
    return;
  }
  // Assembled in a local and moved into pass_ at the end, so pass_ stays empty until camera,
  // target and quad are all set up.
  SRGBTransferPass pass;
  pass.cameraNode = MakeCamera(viewSize, pass.renderTarget);
  pass.texture = pass.renderTarget->GetAttachment(tamrixcore::TA_COLOR_0);
  pass.quadNode = MakeQuad(isSRGB2Linear == value::Bool(true));

  auto camera = pass.cameraNode->GetComponentAs<CameraComponent>(tamrixcore::CT_CAMERA);
  camera->Activate();
  camera->SetSequence(kSRGBTransferSequence);
  // The mask is emptied first so that the camera sees just the given layer; otherwise layers
  // already in its mask could be drawn into the target.
  camera->SetLayerMaskNothing();
  camera->AddLayerMask(layerMask);
  pass.quadNode->SetLayer(layerMask);
  // Has to equal the camera's sequence, because MakeCamera turned sequence culling on.
  RenderOf(pass.quadNode)->SetSequence(kSRGBTransferSequence);
  pass_ = std::move(pass);
  core::LOG("sRGB::INITIALIZATION::DONE");
}

void ColourSpaceConverter::SetPassActive(bool active) {
  if (!pass_) return;
  if (Alive(pass_->cameraNode)) pass_->cameraNode->SetActive(active);
  if (Alive(pass_->quadNode)) pass_->quadNode->SetActive(active);
}

void ColourSpaceConverter::SetCamTexEntity(const tamrixcore::TexturePtr& texture) {
  if (!pass_ || !Alive(pass_->quadNode)) {
    core::ERROR("fail to get quadNode of converter.");
    return;
  }
  auto render = RenderOf(pass_->quadNode);
  if (!render) {
    core::ERROR("fail to get render component of converter.");
    return;
  }
  render->SetParameter("TEXTURE_DIFFUSE", value::Value(texture));
}

void ColourSpaceConverter::Delete_sRGB_Transfer() {
  if (pass_) {
    // The target is detached while the camera still exists, before its node is deleted.
    if (Alive(pass_->cameraNode)) {
      if (auto camera = pass_->cameraNode->GetComponentAs<CameraComponent>(tamrixcore::CT_CAMERA))
        camera->DetachRenderTarget();
    }
    for (const NodePtr& node : {pass_->cameraNode, pass_->quadNode})
      if (Alive(node) && Alive(scene_)) scene_->DeleteNode(node);
    pass_.reset();
  }
  // Stands outside the pass test, so a created scene is removed even when no pass is held.
  // Clearing the flag makes a second call do nothing.
  if (isCreated_ && defaultScene_) {
    if (Alive(defaultScene_)) scenes_.DeleteSceneByID(defaultScene_->GetStaticID());
    defaultScene_ = nullptr;
    isCreated_ = false;
  }
}

}  // namespace glimmora::engine
