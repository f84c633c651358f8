#pragma once
// MorpherComponent: the morph component (kind CT_MORPH) of a node with blend-shape targets. Its groups
// are the blend-shape target sets of the node's meshes: one group for the blend-shape component the
// node holds (this engine's nodes hold one mesh each), named after the node's mesh file without its
// folder and ".mesh" (the node's name without a mesh file); its channels are that set's target names
// (mesh_components.h: a target's file name, as `glimmora mesh import` writes <mesh>_<target>.mesh).
// Groups and channels count from 0.
//
// A channel's value is the target's weight as the GPU draws it (mesh_deformation.h mixes the target
// in by that weight): 0 the rest pose, 1 the whole target; values outside 0..1 are clamped, a value
// that is not a number counts as 0. The scale is the engine's to choose; this one is 0 to 1.
//
// Scene bundles store the component under its class name with the older members Version and Weight
// (a stored weight is read by the layout version set before it), which the channels do not use.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class BlendShapeComponent;

inline constexpr ComponentType CT_MORPH = static_cast<ComponentType>(150);
inline constexpr ComponentType CT_MORPHER = CT_MORPH;  // the older name of the kind

class MorpherComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit MorpherComponent(const std::shared_ptr<Node>& host) : IComponent(CT_MORPH, host) {}

  std::int64_t GetNumberOfGroup() const;
  // The group's name; nothing for a group the node does not have.
  std::optional<std::string> GetGroupName(std::int64_t group) const;
  // The group of that name, -1 for a name no group has.
  std::int64_t GetGroupIndexByName(const std::string& name) const;
  // The group's channel count, 0 for a group the node does not have.
  std::int64_t GetNumberOfChannel(std::int64_t group) const;
  std::optional<std::string> GetChannelName(std::int64_t group, std::int64_t channel) const;
  // Sets one channel (clamped to 0..1); false, changing nothing, for a channel the node does not have.
  bool SetChannelPercents(std::int64_t group, std::int64_t channel, double value);
  std::optional<double> GetChannelPercents(std::int64_t group, std::int64_t channel) const;
  // Several channels of one group in one pass, each as SetChannelPercents sets it: channel
  // `channels[i]` takes `valueOf(i)`; channels the group lacks are passed over. False, changing
  // nothing, for a group the node does not have.
  template <class ValueOf>
  bool SetChannelsPercentsBy(std::int64_t group, std::span<const std::int64_t> channels, ValueOf&& valueOf) {
    const std::optional<std::span<double>> weights = GroupWeights(group);
    if (!weights) return false;
    const auto count = static_cast<std::int64_t>(weights->size());
    for (std::size_t i = 0; i < channels.size(); ++i)
      if (channels[i] >= 0 && channels[i] < count)
        (*weights)[static_cast<std::size_t>(channels[i])] = Drawn(valueOf(i));
    return true;
  }
  // A value as a channel holds it: clamped to 0..1, not a number as 0.
  static double Drawn(double value) {
    return value != value ? 0.0 : value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
  }

  // The older stored members.
  int Version = 2;
  void SetWeight(double weight) {
    weight_ = weight;
    weightVersion_ = Version;
  }
  double Weight() const { return weight_; }
  // The layout version in force when the weight was last set.
  int WeightVersion() const { return weightVersion_; }

 private:
  // The node's blend-shape component (group 0), or null.
  BlendShapeComponent* Group(std::int64_t group) const;
  // Its target weights to write in place, or nothing for a group the node does not have.
  std::optional<std::span<double>> GroupWeights(std::int64_t group) const;

  double weight_ = 0.0;
  int weightVersion_ = 0;
};

}  // namespace glimmora::tamrixcore
