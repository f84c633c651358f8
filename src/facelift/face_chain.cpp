/*
 * Renders the faces as passes that feed each other through textures, and shows the last result on
 * one overlay quad. Set-up fills parallel lists, so index i means the same slot's camera, target,
 * texture and quads in each of them. Chain only switches slots on, so HideAll has to run before it
 * whenever the number of faces may have dropped. DestroyAll ends the set-up and leaves the lists
 * empty for a new one.
 */
#include "facelift/face_chain.h"

#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/view_quad.h"
#include "render/targets/color_target.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {

LayerView LayerView::Of(const render::CameraNode& layerCamera, maths::vector2 resolution) {
  LayerView view;
  view.near = layerCamera.GetNear();
  view.far = layerCamera.GetFar();
  view.pos = layerCamera.GetPosition();
  // LookAt is given a point, not a direction, so the forward vector is added to the position.
  view.lookat = view.pos + layerCamera.GetForward();
  view.up = layerCamera.GetUp();
  view.resolution = resolution;
  return view;
}

std::string BlitMaterialPath() {
  return value::ToText(render::defiend()->rawget("blit_material_path"));
}

int PreFaceLiftSequence() {
  // An entry that yields no number gives -10, and a fraction is cut towards zero.
  return static_cast<int>(render::defiend()->rawget("pre_facelift_camera_sequence").asNumber().value_or(-10));
}

void FaceChain::_InitMainQuad(const std::string& name, const std::string& material,
                              render::CameraNode& layerCamera) {
  mainquadnode = std::make_shared<render::QuadNode>();
  mainquadnode->SetName(name);
  mainquadnode->SetShow(false);
  mainquadnode->CreateResource(material, /*flip=*/true, /*flat=*/false);
  mainquadnode->SetSequence(layerCamera.GetSequence());
  render::PlaceToFillView(*mainquadnode, layerCamera);
}

void FaceChain::_CreateCamera(const std::string& cameraName, const std::string& backName,
                              const LayerView& view, int sequence, bool flip) {
  auto slotCamera = std::make_shared<render::CameraNode>(view.resolution);
  slotCamera->SetName(cameraName);
  slotCamera->Activate();
  slotCamera->CreateRealCameraProjection(view.near, view.far);
  slotCamera->LookAt(view.pos, view.lookat, view.up);
  slotCamera->Recalculate();
  slotCamera->SetSequence(sequence);
  slotCamera->SetClearColor(maths::Color{1.0f, 0.0f, 0.0f, 0.0f});
  tamrixcore::RenderTargetPtr target = render::MakeColorTextureTarget(view.resolution);
  // A target that could not be made still gets its null entries in rt and tex below, which keeps
  // the lists in step.
  if (target) slotCamera->AttachRenderTarget(target);
  auto back = std::make_shared<render::QuadNode>();
  back->SetName(backName);
  back->SetShow(false);
  back->CreateResource(BlitMaterialPath(), flip, /*flat=*/false);
  back->SetSequence(sequence);
  render::PlaceToFillView(*back, *slotCamera);
  camera.push_back(std::move(slotCamera));
  rt.push_back(target);
  tex.push_back(target ? target->GetAttachment(tamrixcore::TA_COLOR_0) : nullptr);
  backnode.push_back(std::move(back));
}

void FaceChain::HideAll(int layerSequence) {
  if (mainquadnode) mainquadnode->SetSequence(layerSequence);
  for (std::size_t i = 0; i < camera.size(); ++i) {
    // With the layer at 100, slot 0 gets 89 and slot 1 gets 88: a higher slot must render earlier,
    // because the slot below it samples its target.
    const int sequence = layerSequence - static_cast<int>(i) - 11;
    // Cameras and back quads are made together, but face quads come from the driver and may be
    // fewer.
    if (i < facenode.size()) {
      facenode[i]->SetSequence(sequence);
      facenode[i]->SetShow(false);
    }
    backnode[i]->SetSequence(sequence);
    backnode[i]->SetShow(false);
    camera[i]->SetSequence(sequence);
    camera[i]->Deactivate();
  }
}

// For two faces, slot 1 samples input, slot 0 samples tex[1] and the overlay samples tex[0].
// faceNum must not exceed the number of slots, as backnode and camera are indexed unchecked. Face
// quads get their texture here but are not shown; that is left to the driver.
void FaceChain::Chain(std::size_t faceNum, const tamrixcore::TexturePtr& input, int diffuseSlot) {
  const auto sample = [&](std::size_t slot, const tamrixcore::TexturePtr& texture) {
    if (!texture) return;
    if (slot < facenode.size()) facenode[slot]->SetParameter(diffuseSlot, value::Value(texture));
    backnode[slot]->SetParameter(diffuseSlot, value::Value(texture));
  };
  for (std::size_t slot = faceNum; slot-- > 0;) {
    sample(slot, slot + 1 == faceNum ? input : tex[slot + 1]);
    backnode[slot]->SetShow(true);
    camera[slot]->Activate();
  }
  if (!mainquadnode) return;
  if (!tex.empty() && tex[0]) mainquadnode->SetParameter(diffuseSlot, value::Value(tex[0]));
  mainquadnode->SetShow(true);
}

void FaceChain::DestroyAll() {
  for (const auto& quad : facenode) quad->Destroy();
  for (const auto& slotCamera : camera) {
    slotCamera->Deactivate();
    slotCamera->Destroy();
  }
  for (const auto& quad : backnode) quad->Destroy();
  if (mainquadnode) mainquadnode->Destroy();
  facenode.clear();
  camera.clear();
  rt.clear();
  tex.clear();
  backnode.clear();
  mainquadnode.reset();
}

void FaceChain::_CreateSlots(
    const std::string& name, const LayerView& view, int layerSequence, int count,
    const std::function<std::shared_ptr<render::QuadNode>(const std::string&, int)>& makeQuad) {
  for (int i = 1; i <= count; ++i) {
    const int slotSequence = layerSequence - i + PreFaceLiftSequence();
    const std::string number = std::to_string(i);
    _CreateCamera("FaceliftCamera" + number, name + " back " + number, view, slotSequence, /*flip=*/true);
    // makeQuad has to return a quad, not null: HideAll and DestroyAll call through facenode
    // without a test.
    facenode.push_back(makeQuad(name + " face " + number, slotSequence));
  }
}

}  // namespace glimmora::facelift
