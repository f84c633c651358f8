#pragma once
// Denoise: a full-screen quad that smooths the camera picture over each pixel's 3 x 3 neighbourhood
// (the module "assets/script/imageeffect/denoise"), switched on and off by its owner. The quad is filed
// in the render queue's layer "SkinSmooth" and samples that layer's input texture (the picture of the
// layers before it) as TEXTURE_DIFFUSE, followed whenever the queue re-links its chain; the material
// "comm:documents/material/denoise.material" weighs the nine samples by the binomial kernel
// (1 2 1, 2 4 2, 1 2 1) / 16.
//
//   Initialize  the quad (flipped, filling the queue's main camera's view, shown, culling off) filed
//               in "SkinSmooth"; the slots UNIFORM_WIDTH_OFFSET, UNIFORM_HEIGHT_OFFSET and
//               UNIFORM_OFFSETS made uniforms and published in the shader-entity vocabulary; the
//               framework's resolution read once: wOffset 1 / width, hOffset 1 / height, the nine
//               offsets (-w, h), (0, h), (w, h), (-w, 0), (0, 0), (w, 0), (-w, -h), (0, -h), (w, -h)
//               set on the quad with both pixel sizes; turnUp 1. A later view size changes nothing.
//   TurnOn, TurnOff  show or hide the quad;
//   Switch      turnUp := 1 - turnUp, then TurnOn with "turn on the denoise node: " at 1, TurnOff with
//               "turn off the denoise node: " at 0.
#include <memory>

#include "maths/maths.h"
#include "maths/vector_arrays.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_layer.h"
#include "render/render_fwd.h"

namespace glimmora::pages::imageeffect {

inline constexpr const char* kDenoiseMaterial = "comm:documents/material/denoise.material";
inline constexpr const char* kWidthOffsetSlot = "UNIFORM_WIDTH_OFFSET";
inline constexpr const char* kHeightOffsetSlot = "UNIFORM_HEIGHT_OFFSET";
inline constexpr const char* kOffsetsSlot = "UNIFORM_OFFSETS";
inline constexpr render::RenderLayer kDenoiseLayer = render::RenderLayer::SkinSmooth;

class Denoise {
 public:
  Denoise(tamrixcore::Engine& engine, tamrixcore::ShaderEntity& vocabulary, render::RenderQueue& queue)
      : engine_(engine), vocabulary_(vocabulary), queue_(queue) {}

  void Initialize();
  void TurnOn();
  void TurnOff();
  void Switch();

  std::shared_ptr<render::QuadNode> node;
  maths::vector2 resolution{0.0f, 0.0f};
  float width = 0, height = 0;
  float wOffset = 0, hOffset = 0;
  maths::vector2array offsets;
  int turnUp = 0;

 private:
  void MakeSlots();
  void FileQuad();
  void ReadResolution();

  tamrixcore::Engine& engine_;
  tamrixcore::ShaderEntity& vocabulary_;
  render::RenderQueue& queue_;
  int widthSlot_ = 0, heightSlot_ = 0, offsetsSlot_ = 0;
};

}  // namespace glimmora::pages::imageeffect
