#pragma once
// modelanimation: what lets a mini-game drive 3D models, emitters and sounds per person with an
// effect-node tree (behaviortree/effect) instead of script code. It loads the tree from a file in
// the package with the node library `tamrixbehavior` and itself as the target, runs the init pass
// (which creates the person targets, headmodels, and loads their resources), and each frame hands
// the tree this frame's detection results and sound level before it ticks. The game's `lightgame`
// block may add a directional light (`lightdirection`, `lightcolor`) and an ambient light
// (`ambientcolor`), each a text of three numbers; Exit destroys them.
//
//   auto animation = minigame::modelanimation::Make(camera, "/pkg/", "tree.json", lightgameBlock);
//   animation->Update(dt);        // every frame
//   animation->OnRecordStart();   // reset pass, then every head model's Reset
//   animation->Exit();            // clears the head models
#include <map>
#include <memory>
#include <string>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/effect/person_target.h"
#include "minigame/head_models.h"
#include "render/nodes/light_node.h"
#include "value/value.h"

namespace glimmora::minigame {

class modelanimation : public behaviortree::effect::TargetOwner {
 public:
  // `rootdir` is the package folder followed by "/"; `treepath` a path inside it. A tree that cannot
  // be read or loaded is logged and leaves an animation whose updates do nothing.
  static std::shared_ptr<modelanimation> Make(value::Value camera, std::string rootdir,
                                              const std::string& treepath,
                                              const value::Value& lightgameconfig);

  std::shared_ptr<behaviortree::effect::PersonTarget> CreateTarget(int personIndex) override;
  std::shared_ptr<behaviortree::effect::PersonTarget> GetTarget(int personIndex) override;

  void Update(double frameTime);
  void OnRecordStart();
  void Exit();

  behaviortree::Blackboard& Board() { return blackboard_; }
  // Present only when the block configures them.
  const std::shared_ptr<render::LightNode>& DirectionalLight() const { return directional_; }
  const std::shared_ptr<render::LightNode>& AmbientLight() const { return ambient_; }
  bool Loaded() const { return loaded_; }

  modelanimation(value::Value camera, std::string rootdir);

 private:
  bool Load(const std::string& treepath);
  void MakeLights(const value::Value& lightgameconfig);

  value::Value camera_;
  std::string rootpath_;
  behaviortree::BehaviorTree tree_;
  behaviortree::Blackboard blackboard_;
  std::map<int, std::shared_ptr<headmodels>> headtargets_;
  std::shared_ptr<render::LightNode> directional_, ambient_;
  bool loaded_ = false;
};

}  // namespace glimmora::minigame
