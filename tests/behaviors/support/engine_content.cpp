/*
 * Builds engine nodes for tests inside one scene, which the constructor creates through the
 * current runtime's engine and the destructor deletes the same way, so that runtime must still be
 * the current one when the object goes. Each component gets a named node of its own, attached
 * directly under the scene root.
 */
#include "behaviors/support/engine_content.h"

namespace glimmora::behaviors::testing {

EngineContent::EngineContent()
    : scene(runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene(
          "state machine content")) {}

EngineContent::~EngineContent() {
  runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
}

tamrixcore::NodePtr EngineContent::Node(const std::string& name) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(name);
  scene->GetRootNode()->AttachNode(node);
  return node;
}

std::shared_ptr<tamrixcore::AnimationComponent> EngineContent::Animation(const std::string& node) {
  auto animation = std::dynamic_pointer_cast<tamrixcore::AnimationComponent>(
      Node(node)->CreateComponent(tamrixcore::CT_ANIMATION));
  animation->AddAnimation("clip", 10, 10.0);
  return animation;
}

std::shared_ptr<tamrixcore::FrameAnimationComponent> EngineContent::FrameAnimation(const std::string& node,
                                                                                   int entities, int frames) {
  auto player = std::dynamic_pointer_cast<tamrixcore::FrameAnimationComponent>(
      Node(node)->CreateComponent(tamrixcore::CT_FRAME_PLAYER));
  // Every entity gets the same frame count and rate; a count of 0 gives a player without entities.
  for (int i = 0; i < entities; ++i) player->AddAnimationEntity(frames, 30.0);
  return player;
}

}  // namespace glimmora::behaviors::testing
