#pragma once
// Skeleton: the posed instance of a skeleton's data. Bones carry a local pose (x, y, rotation in
// degrees, scale) and a world transform worked out parent first; slots show one attachment of the
// current skin (falling back to the "default" skin). Quads() gives the region attachments as drawn,
// in slot order, with the texture coordinates of their atlas regions.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/spine/atlas.h"
#include "platform/spine/skeleton_data.h"

namespace glimmora::spine {

struct Bone {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;  // world: [a b worldX; c d worldY]
};

struct DrawnQuad {
  std::array<float, 8> corners{};  // x, y of left-top, left-bottom, right-top, right-bottom
  std::array<float, 4> uv{};       // left, top, right, bottom
  bool rotated = false;            // the region is stored turned in the atlas
  std::size_t page = 0;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  // Bones and slots back to the setup pose.
  void SetToSetupPose();
  void UpdateWorldTransform();
  // False for a skin the skeleton lacks; the setup attachments are shown again from it.
  bool SetSkin(const std::string& name);
  const std::string& SkinName() const { return skin_; }
  Bone* FindBone(std::string_view name);
  std::vector<Bone>& Bones() { return bones_; }
  // The slot's attachment by name; empty hides it.
  void SetAttachment(int slot, const std::string& name) {
    attachments_[static_cast<std::size_t>(slot)] = name;
  }
  const std::string& Attachment(int slot) const { return attachments_[static_cast<std::size_t>(slot)]; }
  std::vector<DrawnQuad> Quads(const Atlas& atlas) const;

 private:
  const RegionAttachment* FindAttachment(int slot, const std::string& name) const;
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<std::string> attachments_;
  std::string skin_ = "default";
};

}  // namespace glimmora::spine
