#pragma once
// MorpherComponent: the blend shapes of a converted model's mesh, as the model tool reads them: its
// `model` holds groups of channels, 0-based in the order of the morph model entry's `group` and
// `channels` lists, each channel one position offset (x, y, z) per base vertex, in base vertex order.
// emojiUtility::CreateMorpherComponent builds it from the offsets the model converter wrote beside
// the mesh (its "<mesh>.blendshapes.json").
#include <cstddef>
#include <vector>

#include "maths/maths.h"

namespace glimmora::avatar::emoji {

class MorpherModel {
 public:
  using Offsets = std::vector<maths::vector3>;

  int GetNumberOfGroup() const { return static_cast<int>(groups.size()); }
  // 0 for a group outside.
  int GetNumberOfChannel(int group) const;
  // The channel's offsets at its full weight (frame 0, the only frame); empty for a group, channel
  // or frame outside.
  Offsets GetChannelVertices(int group, int channel, int frame) const;

  std::vector<std::vector<Offsets>> groups;
};

struct MorpherComponent {
  MorpherModel model;
};

}  // namespace glimmora::avatar::emoji
