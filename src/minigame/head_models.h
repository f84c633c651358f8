#pragma once
// headmodels: the head model of one person in a mini-game, the person target of the effect node
// library. It owns a head node placed at the person's head pose and keeps, under the ids of the
// tree nodes that loaded them, the person's models (under the head node, drawn in the Output
// layer), particle emitter lists (in the Sticker layer, not under the head node), sound players and
// physics sets, and the person's stage value.
//
// Files are paths inside the package folder: one that leads out of it loads nothing (logged). The
// physics of a model (LoadPhysx) is the sticker system's physicspaser over the model loaded under
// the same node id and the head node; a change in the number of faces restarts its motion.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviortree/effect/person_target.h"
#include "render/nodes/trans_node.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::minigame {

class headmodels : public behaviortree::effect::PersonTarget {
 public:
  // `rootpath`: the package folder followed by "/".
  headmodels(runtime::Runtime& runtime, std::string rootpath);

  value::Value LoadModel(const std::string& file, const value::Value& nodeId) override;
  value::Value GetModel(const value::Value& nodeId) override { return Find(models_, nodeId); }
  value::Value LoadPhysx(const std::string& file, const value::Value& nodeId) override;
  value::Value GetPhysics(const value::Value& nodeId) override { return Find(physics_, nodeId); }
  value::Value LoadParticles(const std::vector<std::string>& files, const value::Value& nodeId) override;
  value::Value GetParticles(const value::Value& nodeId) override { return Find(particles_, nodeId); }
  value::Value LoadSound(const std::string& file, const value::Value& nodeId) override;
  value::Value GetSound(const value::Value& nodeId) override { return Find(sounds_, nodeId); }
  void SetPosture(const maths::vector3& position, const maths::Quaternion& rotation) override;
  void UpdateIndex(int personIndex, int faceCount) override;
  void SetStage(value::Value stage) override { stage_ = std::move(stage); }
  value::Value GetStage() const override { return stage_; }

  // Clears the stage value and resets every emitter (recording starts).
  void Reset();
  // Destroys the head node, every model and every emitter; sounds and physics sets stay.
  void Clear();

  const std::shared_ptr<render::TransNode>& HeadNode() const { return head_; }

 private:
  using Store = std::map<std::string, value::Value>;
  static std::string KeyOf(const value::Value& nodeId);
  static value::Value Find(const Store& store, const value::Value& nodeId);
  std::optional<std::string> FileOf(const std::string& file) const;
  template <class Each>
  void EachEmitter(Each each) const;

  runtime::Runtime& runtime_;
  std::string rootpath_;
  std::shared_ptr<render::TransNode> head_;
  Store models_, physics_, particles_, sounds_;
  std::optional<int> faceCount_;
  value::Value stage_;
};

}  // namespace glimmora::minigame
