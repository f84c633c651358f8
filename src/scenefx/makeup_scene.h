#pragma once
// MakeupScene: a package scene for editor-made makeup. No loader makes one (editor makeup has its own
// manager); its strength setting does nothing.
#include "scenefx/base_scene.h"

namespace glimmora::scenefx {

class MakeupScene : public BaseScene {
 public:
  using BaseScene::BaseScene;

  void SetMakeupStrength(double strength, int maketype) {
    (void)strength;
    (void)maketype;
  }
};

}  // namespace glimmora::scenefx
