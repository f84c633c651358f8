#pragma once
// Engine content for the state machine tests: a scene of the test's runtime with one node per
// component, animation and frame-animation components among them, as values the machines name.
#include <memory>
#include <string>

#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::behaviors::testing {

class EngineContent {
 public:
  EngineContent();
  ~EngineContent();

  // A key-frame animation of 10 frames at 10 frames a second, stopped.
  std::shared_ptr<tamrixcore::AnimationComponent> Animation(const std::string& node);
  // A frame sequence of `entities` entities of `frames` frames at 30 frames a second, stopped.
  std::shared_ptr<tamrixcore::FrameAnimationComponent> FrameAnimation(const std::string& node, int entities,
                                                                      int frames);

  template <class T>
  static value::Value V(const std::shared_ptr<T>& native) {
    return value::Value(std::static_pointer_cast<value::NativeObject>(native));
  }

  tamrixcore::ScenePtr scene;

 private:
  tamrixcore::NodePtr Node(const std::string& name);
};

}  // namespace glimmora::behaviors::testing
