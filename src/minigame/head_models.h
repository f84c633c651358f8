#pragma once
// headmodels: the head model of one person in a mini-game, the person target of the effect node
// library. It owns a head node placed at the person's head pose and keeps, under the ids of the
// tree nodes that loaded them, the person's models (under the head node, drawn in the Output
// layer), particle emitter lists (in the Sticker layer, not under the head node), sound players and
// physics sets, and the person's stage value.
//
// Files are paths inside the package folder: one that leads out of it loads nothing (logged).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviortree/effect/person_target.h"
#include "core/value/value.h"
#include "render/nodes/trans_node.h"

namespace glimmora::minigame {

class headmodels : public behaviortree::effect::PersonTarget {
 public:
  // `rootpath`: the package folder followed by "/".
  explicit headmodels(std::string rootpath);

  core::Value LoadModel(const std::string& file, const core::Value& nodeId) override;
  core::Value GetModel(const core::Value& nodeId) override { return Find(models_, nodeId); }
  core::Value LoadPhysx(const std::string& file, const core::Value& nodeId) override;
  core::Value GetPhysics(const core::Value& nodeId) override { return Find(physics_, nodeId); }
  core::Value LoadParticles(const std::vector<std::string>& files, const core::Value& nodeId) override;
  core::Value GetParticles(const core::Value& nodeId) override { return Find(particles_, nodeId); }
  core::Value LoadSound(const std::string& file, const core::Value& nodeId) override;
  core::Value GetSound(const core::Value& nodeId) override { return Find(sounds_, nodeId); }
  void SetPosture(const maths::vector3& position, const maths::Quaternion& rotation) override;
  void UpdateIndex(int personIndex, int faceCount) override;
  void SetStage(core::Value stage) override { stage_ = std::move(stage); }
  core::Value GetStage() const override { return stage_; }

  // Clears the stage value and resets every emitter (recording starts).
  void Reset();
  // Destroys the head node, every model and every emitter; sounds and physics sets stay.
  void Clear();

  const std::shared_ptr<render::TransNode>& HeadNode() const { return head_; }

 private:
  using Store = std::map<std::string, core::Value>;
  static std::string KeyOf(const core::Value& nodeId);
  static core::Value Find(const Store& store, const core::Value& nodeId);
  std::optional<std::string> FileOf(const std::string& file) const;
  template <class Each>
  void EachEmitter(Each each) const;

  std::string rootpath_;
  std::shared_ptr<render::TransNode> head_;
  Store models_, physics_, particles_, sounds_;
  std::optional<int> faceCount_;
  core::Value stage_;
};

}  // namespace glimmora::minigame
