#pragma once
// The JSON skeleton format of Spine exports, as far as this runtime plays it: bones (parent, length,
// x, y, rotation, scaleX, scaleY), slots (bone, setup attachment), skins of region attachments
// (x, y, rotation, scaleX, scaleY, width, height, and the region name when it differs from the
// attachment's), and animations with bone timelines (rotate, translate, scale; linear between keys,
// or stepped) and slot attachment timelines. Skins come as the older map form
// ({"default": {slot: {name: attachment}}}) or the newer list form ([{"name", "attachments"}]).
// Mesh attachments, IK, paths, deform and other timelines are not read.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::spine {

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // the setup attachment, empty for none
};

struct RegionAttachment {
  std::string name, region;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

// attachments by slot index, then by attachment name
using Skin = std::map<int, std::map<std::string, RegionAttachment>>;

struct Key {
  float time = 0;
  float a = 0, b = 0;  // angle, or x and y
  bool stepped = false;
};

struct BoneTimeline {
  enum Kind { Rotate, Translate, Scale } kind = Rotate;
  int bone = 0;
  std::vector<Key> keys;
};

struct AttachmentKey {
  float time = 0;
  std::string name;  // empty: no attachment
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<AttachmentTimeline> attachments;
};

struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::map<std::string, Skin> skins;
  std::vector<AnimationData> animations;  // in the file's order
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;
};

// Nothing, with a logged error naming the fault, for text that is not such a skeleton.
std::optional<SkeletonData> ParseSkeleton(std::string_view json);

}  // namespace glimmora::spine
