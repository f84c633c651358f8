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
// Groups may also be declared (CreateGroup, CreateChannel): each declared channel offers targets, a
// target being (position, normal, weight): the names of two targets of the component's morph model
// file (docs/formats.md "Morph model files"), whose position and normal streams the channel blends
// towards, and the channel value at which that target is whole. Between two targets' weights the
// vertices pass from one to the other; from 0 to the first weight from the rest pose to the first;
// above the last weight they hold the last target. Declared groups come first (from 0, in creation
// order); the group of the blend-shape component, when the node has one, follows them. A declared
// channel draws once the model file is read (CreateResource) and the declarations are done
// (OnDeserializeFinished), which ties each target to the model's meshes.
//
// Scene bundles store the component under its class name with the older members Version and Weight
// (a stored weight is read by the layout version set before it), which the channels do not use.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/meshfile/mesh_data.h"
#include "platform/tamrixcore/metadata.h"

#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/tree_cached_component.h"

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

  // Declares a group; its index.
  std::int64_t CreateGroup(std::int64_t id, std::string name);
  // Declares a channel in a declared group; its index in the group, -1 for a group not declared.
  std::int64_t CreateChannel(std::int64_t group, std::int64_t id, std::string name);
  // Offers a target to a declared channel; false for a channel not declared.
  bool AddChannelTarget(std::int64_t group, std::int64_t channel, std::string position, std::string normal,
                        double weight);
  // The morph model file (a PathMetadata or a FileVertexMetadata); false with a message otherwise.
  bool PushMetadata(const MetadataPtr& metadata);
  // Reads the model file and its target meshes; false with a logged message when one cannot be
  // read or does not have the vertex count of the node's mesh.
  bool CreateResource();
  // Ties every declared target to the model's meshes; a target naming a mesh the model lacks is
  // logged and left out. The declared channels draw from then on.
  void OnDeserializeFinished();
  bool isDeserialized() const { return finished_; }
  const std::string& GetModelPath() const { return modelPath_; }

  // One declared channel's targets as the deformation takes them: the weight at which each is whole
  // and its positions and normals (null where the model had none), by rising weight.
  struct DrawnTarget {
    double weight;
    std::shared_ptr<const meshfile::Mesh> position, normal;
  };
  struct DrawnChannel {
    double percent;
    const std::vector<DrawnTarget>* targets;
  };
  // The declared channels with a value above 0 and targets to draw.
  std::vector<DrawnChannel> DrawnChannels() const;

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

  struct Target {
    std::string position, normal;
    double weight;
  };
  struct Channel {
    std::int64_t id;
    std::string name;
    std::vector<Target> targets;
    std::vector<DrawnTarget> drawn;
  };
  struct DeclaredGroup {
    std::int64_t id;
    std::string name;
    std::vector<Channel> channels;
    std::vector<double> percents;  // one a channel
  };
  Channel* DeclaredChannel(std::int64_t group, std::int64_t channel);
  const Channel* DeclaredChannel(std::int64_t group, std::int64_t channel) const;
  std::int64_t DeclaredCount() const { return static_cast<std::int64_t>(groups_.size()); }

  std::vector<DeclaredGroup> groups_;
  // The node's blend-shape component, kept between changes of its tree: channel writes ask for it
  // every frame.
  mutable TreeCachedComponent<BlendShapeComponent> blendShape_{CT_BLENDSHAPE};
  std::string modelPath_;
  std::map<std::string, std::shared_ptr<const meshfile::Mesh>> modelMeshes_;
  bool finished_ = false;
  double weight_ = 0.0;
  int weightVersion_ = 0;
};

}  // namespace glimmora::tamrixcore
