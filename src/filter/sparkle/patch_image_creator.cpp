/*
 * Renders the camera frame into a small target with a pass of its own and reads that target back
 * for the CPU. The constructor makes target, camera and quad in that order, since the camera
 * attaches the target; camera and quad share one layer and sequence. CreatePatchImage is then
 * called for each frame until Clear, and answers null when the target or the quad is absent.
 */
#include "filter/sparkle/patch_image_creator.h"

#include <cmath>
#include <string>

#include "core/logging.h"
#include "filter/sparkle/readable_target.h"
#include "platform/tamrixcore/framework.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::filter {

PatchImageCreator::PatchImageCreator(tamrixcore::Framework& framework, int frameWidth, int frameHeight,
                                     int patchSize, int renderSequence, tamrixcore::LayerMask layer)
    : frame_width(frameWidth),
      frame_height(frameHeight),
      patch_size(patchSize),
      render_sequence(renderSequence),
      framework_(&framework),
      layer_(layer) {
  // Returning here leaves target and quad null, the state CreatePatchImage tests, and keeps a zero
  // patch size out of the division.
  if (frameWidth < 1 || frameHeight < 1 || patchSize < 1) {
    core::ERROR("PatchImageCreator: a frame of " + std::to_string(frameWidth) + " x " +
                std::to_string(frameHeight) + " in patches of " + std::to_string(patchSize) +
                " has no patch image");
    return;
  }
  size_ = PatchImageSize(frameWidth, frameHeight, patchSize);
  if (!MakeTarget()) return;
  MakeCamera();
  render::UniformSlot("PATCH_SIZE");
  frameSlot_ = render::UniformSlot("FRAME_IMG");
  render::UniformSlot("TEX_COORD_OFFSET");
  MakeQuad();
}

// Integer division rounding up: a 1920 x 1080 frame in patches of 16 gives 1935 / 16 = 120 by 1095
// / 16 = 68, the last row covering only 8 frame pixels.
maths::vector2 PatchImageCreator::PatchImageSize(int frameWidth, int frameHeight, int patchSize) {
  if (patchSize < 1) return maths::vector2(0.0f);
  return maths::vector2(static_cast<float>((frameWidth + patchSize - 1) / patchSize),
                        static_cast<float>((frameHeight + patchSize - 1) / patchSize));
}

bool PatchImageCreator::MakeTarget() {
  render_target = MakeReadableTarget(size_);
  if (!render_target) return false;
  patch_image_gpu = render_target->GetAttachment(tamrixcore::TA_COLOR_0);
  return true;
}

void PatchImageCreator::MakeCamera() {
  camera = std::make_shared<render::CameraNode>(size_);
  camera->SetName("downsample");
  // The mask is emptied before the one layer is added, so nodes on other layers stay out of the
  // patch image.
  camera->SetLayerMaskNothing();
  camera->AddLayerMask(layer_);
  camera->Activate();
  camera->SetSequence(render_sequence);
  camera->AttachRenderTarget(render_target);
  camera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void PatchImageCreator::MakeQuad() {
  quad_node = std::make_shared<render::QuadNode>();
  quad_node->SetName("downsample_quad");
  quad_node->SetShow(true);
  quad_node->SetLayer(layer_);
  quad_node->SetCull(false);
  quad_node->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  quad_node->CreateResource(kMaterial, /*flip=*/true);
  quad_node->SetSequence(render_sequence);
  quad_node->SetParameter(render::UniformSlot("PATCH_SIZE"), value::Num(patch_size));
  // One frame pixel in texture coordinates, for 1920 x 1080 about 0.00052 by 0.00093.
  quad_node->SetParameter(render::UniformSlot("TEX_COORD_OFFSET"),
                          value::Value(maths::vector2(1.0f / static_cast<float>(frame_width),
                                                      1.0f / static_cast<float>(frame_height))));
}

tamrixcore::PixelStreamPtr PatchImageCreator::CreatePatchImage(const tamrixcore::TexturePtr& frameTexture) {
  if (!render_target || !quad_node) return nullptr;
  // A null frame leaves the earlier binding in place, and the target is still read back.
  if (frameTexture) quad_node->SetParameter(frameSlot_, value::Value(frameTexture));
  patch_image_cpu = render_target->GetAttachmentStream(framework_->GetDevice(), tamrixcore::TA_COLOR_0);
  return patch_image_cpu;
}

// The target stays held, but with the quad gone CreatePatchImage answers null. A second call finds
// nothing to destroy.
void PatchImageCreator::Clear() {
  if (camera) {
    camera->Destroy();
    camera = nullptr;
  }
  if (quad_node) {
    quad_node->Destroy();
    quad_node = nullptr;
  }
}

}  // namespace glimmora::filter
