#pragma once
// threesticker3: the 3D model manager of a head target for version "3.0" packages. Every entry of
// `parts3d.modelList` becomes a modelnode3New (whatever its folder's version) with the scene
// description's maps of its `name`, loaded with the transparent simple material, hidden and
// looping but not started, and wrapped in an EffectAgent of that name which the transitions drive.
//
// A model with a `zPosition` z takes part in the `Sticker` layer's sub-layers: render order
// z - 2000, handed to the render queue's pending list (AddObjs), and for each distinct z one group
// occluder head (the depth-only head model, its order box 0.2 further down) in the same pass. A
// model without `zPosition` draws in the `Output` layer. A "3.0" package with models needs its scene
// description: without one the reader logs its error, no model is loaded and the parse fails.
//
// The model elements stay in `assets` (their release is the numeric-version manager's); the agents
// are `agents`, their names `assetsnames`, the group occluder heads `heads`.
#include <memory>
#include <string>
#include <vector>

#include "sticker/agent/effect_agent.h"
#include "sticker/model3d/modelnode_head.h"
#include "sticker/model3d/threesticker.h"

namespace glimmora::sticker::model3d {

class threesticker3 : public threesticker {
 public:
  using threesticker::threesticker;

  bool ParseConfig(const value::Value& input, ParseParameters& parameters) override;
  void SetRootNode(render::VirtualNode& node) override;
  void SetShow(bool isshow) override;
  void Update(double timespan, const HeadState& head) override;
  // The agent of the first entry of that name, or null.
  EffectAgent* getAsset(std::string_view name) override;
  void ReleaseResource() override;

  std::vector<EffectAgentPtr> agents;
  std::vector<std::string> assetsnames;
  std::vector<std::shared_ptr<modelnodehead>> heads;

 private:
  // The group occluder head of z, made and queued when this manager has none yet.
  void EnsureGroupHead(double z);
};

}  // namespace glimmora::sticker::model3d
