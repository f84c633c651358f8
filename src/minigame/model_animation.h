#pragma once
// modelanimation: what lets a mini-game drive 3D models, emitters and sounds per person with an
// effect-node tree (behaviortree/effect) instead of script code. It loads the tree from a file in
// the package with the node library `tamrixbehavior` and itself as the target, runs the init pass
// (which creates the person targets, headmodels, and loads their resources), and each frame hands
// the tree this frame's detection results and sound level before it ticks. The game's `lightgame`
// block may add a directional light (`lightdirection`, `lightcolor`, read only with a direction;
// white without a colour) and an ambient light (`ambientcolor`), each a text of three numbers, and a
// sky box (`skybox`, exactly six texture paths, front first in the engine's order of cube faces; a
// list of another length is ignored): one cube texture set as the global material parameter
// "SKY_BOX". The sky-box paths are used as they stand (not joined to the package folder) and must
// lie inside the game's package or the built-in documents: one outside is refused (logged) and no
// sky box is made. Exit clears the head models, erases "SKY_BOX" (whether or not this animation
// set it) and destroys the lights.
//
//   auto animation = minigame::modelanimation::Make(runtime, camera, "/pkg/", "tree.json", lightgameBlock);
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
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/light_node.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::minigame {

class modelanimation : public behaviortree::effect::TargetOwner {
 public:
  // `rootdir` is the package folder followed by "/"; `treepath` a path inside it. A tree that cannot
  // be read or loaded is logged and leaves an animation whose updates do nothing.
  static std::shared_ptr<modelanimation> Make(runtime::Runtime& runtime, value::Value camera,
                                              std::string rootdir, const std::string& treepath,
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
  const tamrixcore::TexturePtr& SkyBox() const { return skybox_; }
  const std::map<int, std::shared_ptr<headmodels>>& HeadTargets() const { return headtargets_; }
  bool Loaded() const { return loaded_; }

  modelanimation(runtime::Runtime& runtime, value::Value camera, std::string rootdir);

 private:
  bool Load(const std::string& treepath);
  void MakeLights(const value::Value& lightgameconfig);
  void MakeSkyBox(const value::Value& lightgameconfig);

  runtime::Runtime& runtime_;
  value::Value camera_;
  std::string rootpath_;
  behaviortree::BehaviorTree tree_;
  behaviortree::Blackboard blackboard_;
  std::map<int, std::shared_ptr<headmodels>> headtargets_;
  std::shared_ptr<render::LightNode> directional_, ambient_;
  tamrixcore::TexturePtr skybox_;
  bool loaded_ = false;
};

}  // namespace glimmora::minigame
