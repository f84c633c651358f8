#pragma once
// StickerScene: the package scene the scene loader draws after the render queue's Sticker layer; a
// BaseScene as it is.
#include "scenefx/base_scene.h"

namespace glimmora::scenefx {

class StickerScene : public BaseScene {
 public:
  using BaseScene::BaseScene;
};

}  // namespace glimmora::scenefx
