#pragma once
// PatchImageCreator: reduces the camera frame to a patch image on the GPU, one pixel per square patch
// of `patch_size` frame pixels (ceil(w / p) x ceil(h / p), a last partial column or row included),
// each pixel the patch's mean intensity in all four channels (RGBA8, rows top first as read back),
// and reads only that small image back, once a frame. A camera "downsample" of its own at
// `render_sequence`, seeing only the layer "mask", draws the quad "downsample_quad" with
// "docs:blingbling/material/create_patch_img.material" into a readable target of the patch-image size.
//
// CreatePatchImage points the pass at a frame texture and answers what the target holds at that
// moment: the pass of the most recently drawn frame (the cleared target before the first). The camera
// and the quad stay until Clear; the creator is not used afterwards.
#include <memory>

#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"

namespace glimmora::filter {

class PatchImageCreator {
 public:
  static constexpr const char* kMaterial = "docs:blingbling/material/create_patch_img.material";
  // The layer bit of "mask": the pass's camera sees nothing else, and no other camera sees its quad.
  static constexpr tamrixcore::LayerMask kMaskLayer = tamrixcore::LayerMask{1} << 55;

  // A frame or patch below 1 pixel is logged and leaves the creator empty (it answers no image).
  // The pass's camera and quad are on `layer` ("mask" unless an owner keeps its pass apart from
  // another creator's at the same sequence).
  PatchImageCreator(tamrixcore::Framework& framework, int frameWidth, int frameHeight, int patchSize,
                    int renderSequence, tamrixcore::LayerMask layer = kMaskLayer);
  PatchImageCreator(const PatchImageCreator&) = delete;
  PatchImageCreator& operator=(const PatchImageCreator&) = delete;

  // ceil(frame / patch) in each direction.
  static maths::vector2 PatchImageSize(int frameWidth, int frameHeight, int patchSize);

  tamrixcore::PixelStreamPtr CreatePatchImage(const tamrixcore::TexturePtr& frameTexture);
  void Clear();

  maths::vector2 Size() const { return size_; }
  int frame_width, frame_height, patch_size, render_sequence;
  tamrixcore::RenderTargetPtr render_target;
  tamrixcore::TexturePtr patch_image_gpu;
  std::shared_ptr<render::CameraNode> camera;
  std::shared_ptr<render::QuadNode> quad_node;
  tamrixcore::PixelStreamPtr patch_image_cpu;

 private:
  bool MakeTarget();
  void MakeCamera();
  void MakeQuad();

  tamrixcore::Framework* framework_;
  tamrixcore::LayerMask layer_;
  maths::vector2 size_{0.0f};
  int frameSlot_ = 0;
};

}  // namespace glimmora::filter
