/*
 * Draws a quad with a mask material into an off-screen target and runs a post effect on the camera
 * that draws it. The constructor builds the whole pass once; after that PreUpdate sets the frame's
 * sequence and hides the quad, so a frame draws it only after SetShow(true). Camera, quad and
 * effect work on one shared target, whose colour texture is the result. Clear takes the pass down
 * and drops the references to it.
 */
#include "filter/contour/contour_feather_render.h"

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::filter {

ContourFeatherRender::ContourFeatherRender(const corelib::IFileSystem& files, tamrixcore::ScenePtr scene_,
                                           int renderSequence, tamrixcore::LayerMask maskLayer,
                                           const std::string& materialPath, int width, int height)
    : files_(&files), scene(std::move(scene_)), frame_width(width), frame_height(height) {
  // Without a scene the object still exists, but initialized stays false and the component
  // pointers stay null: PreUpdate then only logs, and the setters have nothing to write to.
  if (!scene) {
    core::ERROR("[ContourFeatherRender] no scene to draw the contour in");
    return;
  }
  node = scene->CreateNode(tamrixcore::CT_NODE);
  // Detaching from the root leaves the node under it (a node always lies in the scene's tree); the
  // camera's layer and sequence keep the pass apart.
  if (const tamrixcore::NodePtr root = scene->GetRootNode()) root->DetachNode(node);
  render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  // The target comes before the camera because MakeCamera attaches it. MakePost needs the camera,
  // as the effect is created from it.
  MakeTarget();
  MakeCamera(renderSequence, maskLayer);
  MakeQuad(materialPath, renderSequence, maskLayer);
  MakePost();
  initialized = true;
}

// After an explicit Clear this finds no node and does nothing.
ContourFeatherRender::~ContourFeatherRender() {
  Clear();
}

void ContourFeatherRender::MakeTarget() {
  const maths::vector2 size(static_cast<float>(frame_width), static_cast<float>(frame_height));
  render_target = std::make_shared<tamrixcore::RenderTargetEntity>();
  render_target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, size.x, size.y),
      size));
  tamrixcore::TextureAttachmentDescription colour;
  colour.size = size;
  colour.usage = tamrixcore::TU_READ;  // the result may be read back (tools, tests)
  render_target->MakeTextureAttachment(tamrixcore::TA_COLOR_0, colour);
  tamrixcore::TextureAttachmentDescription depth;
  depth.size = size;
  depth.format = tamrixcore::PF_DEPTH24_STENCIL8;
  render_target->MakeTextureAttachment(tamrixcore::TA_DEPTH_STENCIL, depth);
  render_target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  render_target->CreateResource();
  // Taken once from the target made here, so GetResultImage returns the same texture until Clear.
  image_gpu = render_target->GetAttachment(tamrixcore::TA_COLOR_0);
}

void ContourFeatherRender::MakeCamera(int renderSequence, tamrixcore::LayerMask maskLayer) {
  camera->SetSequenceCulling(true);
  // Emptying the mask first drops whatever layers a new camera starts with, so that maskLayer is
  // the only one it draws.
  camera->SetLayerMaskNothing();
  camera->AddLayerMask(maskLayer);
  camera->Activate();
  camera->SetSequence(renderSequence);
  // Transparent black: pixels the quad does not cover are zero in all four channels, alpha
  // included.
  camera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 0.0f});
  camera->FixedResolution({static_cast<float>(frame_width), static_cast<float>(frame_height)});
  camera->AttachRenderTarget(render_target);
}

void ContourFeatherRender::MakeQuad(const std::string& materialPath, int renderSequence,
                                    tamrixcore::LayerMask maskLayer) {
  // A path that cannot be assembled is used as it was given.
  const std::string path = files_->PathAssembly(materialPath).value_or(materialPath);
  node->SetLayer(maskLayer);
  render->SetRenderMode(tamrixcore::RM_TRIANGLES);
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  render->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad(/*flip=*/true, /*flat=*/false));
  render->CreateResource();
  render->SetSequence(renderSequence);
}

void ContourFeatherRender::MakePost() {
  post = camera->CreatePostEffect();
  // With no effect the quad is still drawn, and SetPostParameter does nothing.
  if (!post) return;
  // Library effects are known by their prefixed script path.
  post->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kScript));
  if (!post->CreateResource())
    core::ERROR("[ContourFeatherRender] the contour post effect could not be made");
}

void ContourFeatherRender::SetShow(bool show) {
  // isshow starts true, so the first PreUpdate does switch the property. A frame that hides and
  // then shows the quad adds 2 to showChanges_; repeating the current value adds nothing.
  if (!render || show == isshow) return;
  render->SwitchRenderProperty(tamrixcore::RP_SHOW, show);
  isshow = show;
  ++showChanges_;
}

void ContourFeatherRender::PreUpdate(int sequence, int frameWidth, int frameHeight) {
  // Covers a construction that found no scene as well as a call after Clear, which nulls the
  // components but leaves initialized true.
  if (!initialized || !camera || !render) {
    core::LOG("[ContourFeatherRender] preUpdate fail");
    return;
  }
  // Camera and quad have to move together: the camera culls by sequence, so a quad left at the old
  // number would drop out of its view.
  camera->SetSequence(sequence);
  render->SetSequence(sequence);
  SetShow(false);
  camera->FixedResolution({static_cast<float>(frameWidth), static_cast<float>(frameHeight)});
}

// True means the pair must not be passed on. Both setters ask this before they test their target,
// so a nil is logged even when there is nothing to set it on.
bool ContourFeatherRender::Refused(std::string_view key, const value::Value& value) {
  if (!key.empty() && !value.isNil()) return false;
  core::LOG("[ContourFeatherRender] SetParameter nil " + std::string(key));
  return true;
}

void ContourFeatherRender::SetParameter(std::string_view key, const value::Value& value) {
  if (Refused(key, value) || !render) return;
  render->SetParameter(key, value);
}

void ContourFeatherRender::SetPostParameter(std::string_view key, const value::Value& value) {
  if (Refused(key, value) || !post) return;
  post->SetParameter(key, value);
}

// The effect goes before the node because deleting it needs the camera, which is a component of
// that node. A null node means the pass was never built or is already cleared, which makes a
// second call do nothing.
void ContourFeatherRender::Clear() {
  if (!node) return;
  if (post) {
    post->Disable();
    if (camera) camera->DeletePostEffect(post);
    post = nullptr;
  }
  if (scene) scene->DeleteNode(node);
  camera = nullptr;
  render = nullptr;
  render_target = nullptr;
  image_gpu = nullptr;
  node = nullptr;
  scene = nullptr;
}

}  // namespace glimmora::filter
