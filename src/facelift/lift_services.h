#pragma once
// What the face lifts that draw on their own (the micro-shaping face lift and the older quad face
// lifts) read and write besides their camera: the frames of the single-pass face lift, where they are
// filed in the render queue, the slot vocabulary and the camera picture. Functions, so that tests and
// benchmarks hand them frames and layers of their own.
#include <functional>
#include <string_view>

#include "facelift/single_pass_driver.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/queue/queue_object.h"

namespace glimmora::facelift {

struct LiftServices {
  // The framework resolution and the frame's faces (the landmark message is not used).
  SinglePassServices frames;
  // Files a node in the render queue's Output layer (`After`) or its zero layer, the Input layer
  // (`Prev`).
  std::function<void(const render::FiledObject&)> fileAfter;
  std::function<void(const render::FiledObject&)> filePrev;
  // Registers a uniform slot by name, published in the engine's slot vocabulary.
  std::function<int(std::string_view)> newSlot;
  // The detection input's camera texture of the frame, or null while there is none.
  std::function<tamrixcore::TexturePtr()> cameraTexture;

  // The runtime's own: its framework, detection input, render queue and material system.
  static LiftServices Of(runtime::Runtime& runtime);
};

}  // namespace glimmora::facelift
