/*
 * Turns the JSON text of a skeleton into a SkeletonData, replacing bone and slot names by indexes
 * as it reads. ParseSkeleton runs the readers over one shared SkeletonData in the order bones,
 * slots, skins, animations, since the later readers look up names that the earlier ones stored. An
 * unknown bone or slot name throws a Fault that ends the whole parse, while a missing or mistyped
 * number or text quietly takes a default.
 */
#include "platform/spine/skeleton_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "platform/corelib/log.h"

namespace glimmora::spine {
namespace {

using Json = nlohmann::ordered_json;

// Raised for valid JSON that does not make a skeleton; ParseSkeleton catches it together with the
// JSON library's exceptions, through std::exception.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The type test keeps get from throwing on a null or a string, so such a value counts as missing.
float Num(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
std::string Text(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void ReadBones(const Json& root, SkeletonData& data) {
  for (const Json& b : root.value("bones", Json::array())) {
    BoneData bone;
    bone.name = Text(b, "name");
    const std::string parent = Text(b, "parent");
    // Only the bones read so far are searched, so a parent has to stand before its children in the
    // file. Every stored parent index is therefore lower than the bone's own, which lets one pass
    // in order handle parents first.
    if (!parent.empty() && (bone.parent = data.FindBone(parent)) < 0)
      throw Fault("bone " + bone.name + ": unknown parent " + parent);
    bone.x = Num(b, "x", 0), bone.y = Num(b, "y", 0), bone.rotation = Num(b, "rotation", 0);
    bone.scaleX = Num(b, "scaleX", 1), bone.scaleY = Num(b, "scaleY", 1);
    data.bones.push_back(bone);
  }
  if (data.bones.empty()) throw Fault("no bones");
}

void ReadSlots(const Json& root, SkeletonData& data) {
  for (const Json& s : root.value("slots", Json::array())) {
    SlotData slot;
    slot.name = Text(s, "name");
    slot.bone = data.FindBone(Text(s, "bone"));
    slot.attachment = Text(s, "attachment");
    if (slot.bone < 0) throw Fault("slot " + slot.name + ": unknown bone");
    data.slots.push_back(slot);
  }
}

void ReadSkinAttachments(const Json& slots, Skin& skin, const SkeletonData& data) {
  for (const auto& [slotName, attachments] : slots.items()) {
    const int slot = data.FindSlot(slotName);
    if (slot < 0) throw Fault("skin: unknown slot " + slotName);
    for (const auto& [name, a] : attachments.items()) {
      const std::string type = Text(a, "type");
      if (!type.empty() && type != "region") continue;  // meshes and the rest are not played
      RegionAttachment r;
      r.name = name;
      // The atlas region is the path if given, else the name, else the map's key: key "hand" with
      // path "body/hand" is stored under hand with region body/hand.
      r.region = !Text(a, "path").empty()   ? Text(a, "path")
                 : !Text(a, "name").empty() ? Text(a, "name")
                                            : name;
      r.x = Num(a, "x", 0), r.y = Num(a, "y", 0), r.rotation = Num(a, "rotation", 0);
      r.scaleX = Num(a, "scaleX", 1), r.scaleY = Num(a, "scaleY", 1);
      r.width = Num(a, "width", 0), r.height = Num(a, "height", 0);
      skin[slot][name] = r;
    }
  }
}

void ReadSkins(const Json& root, SkeletonData& data) {
  // Kept in a named variable because items() only refers to the object it walks; called on the
  // temporary from value(), it would dangle.
  const Json skins = root.value("skins", Json::object());
  if (skins.is_array()) {
    // Two list entries of one name fill the same Skin, and the later attachment wins for an equal
    // slot and name.
    for (const Json& s : skins)
      ReadSkinAttachments(s.value("attachments", Json::object()), data.skins[Text(s, "name")], data);
  } else {
    for (const auto& [name, slots] : skins.items()) ReadSkinAttachments(slots, data.skins[name], data);
  }
}

std::vector<Key> ReadKeys(const Json& keys, BoneTimeline::Kind kind, float& duration) {
  std::vector<Key> out;
  // A missing x or y takes the neutral value of its kind: a scale key with only x 2 becomes a 2, b
  // 1.
  const float fallback = kind == BoneTimeline::Scale ? 1.0f : 0.0f;
  for (const Json& k : keys) {
    Key key;
    key.time = Num(k, "time", 0);
    key.a = kind == BoneTimeline::Rotate ? Num(k, "angle", Num(k, "value", 0)) : Num(k, "x", fallback);
    key.b = Num(k, "y", fallback);
    // contains has to come first, as operator[] on a const object must not be given an absent key.
    // A curve other than the text "stepped" leaves the key linear.
    key.stepped = k.contains("curve") && k["curve"].is_string() && k["curve"] == "stepped";
    duration = std::max(duration, key.time);
    out.push_back(key);
  }
  return out;
}

AnimationData ReadAnimation(const std::string& name, const Json& a, const SkeletonData& data) {
  AnimationData anim;
  anim.name = name;
  const Json bones = a.value("bones", Json::object());
  for (const auto& [boneName, timelines] : bones.items()) {
    const int bone = data.FindBone(boneName);
    if (bone < 0) throw Fault("animation " + name + ": unknown bone " + boneName);
    const std::pair<const char*, BoneTimeline::Kind> kinds[] = {{"rotate", BoneTimeline::Rotate},
                                                                {"translate", BoneTimeline::Translate},
                                                                {"scale", BoneTimeline::Scale}};
    // Timelines are stored in this fixed order, whatever the file's. ReadKeys raises anim.duration
    // by reference, so the clip lasts until its latest key.
    for (const auto& [key, kind] : kinds)
      if (timelines.contains(key))
        anim.bones.push_back({kind, bone, ReadKeys(timelines[key], kind, anim.duration)});
  }
  const Json slots = a.value("slots", Json::object());
  for (const auto& [slotName, timelines] : slots.items()) {
    const int slot = data.FindSlot(slotName);
    if (slot < 0) throw Fault("animation " + name + ": unknown slot " + slotName);
    if (!timelines.contains("attachment")) continue;
    AttachmentTimeline t;
    t.slot = slot;
    for (const Json& k : timelines["attachment"]) {
      // A null or absent name reads as empty, the key that shows no attachment.
      t.keys.push_back({Num(k, "time", 0), Text(k, "name")});
      anim.duration = std::max(anim.duration, t.keys.back().time);
    }
    anim.attachments.push_back(std::move(t));
  }
  return anim;
}

}  // namespace

int SkeletonData::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}
int SkeletonData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}
// The pointer refers into animations and stays valid only while that vector is not changed.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const AnimationData& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

std::optional<SkeletonData> ParseSkeleton(std::string_view json) {
  try {
    const Json root = Json::parse(json);
    if (!root.is_object()) throw Fault("not a JSON object");
    SkeletonData data;
    ReadBones(root, data);
    ReadSlots(root, data);
    ReadSkins(root, data);
    const Json animations = root.value("animations", Json::object());
    // ordered_json walks the object in the file's order, which the vector then keeps.
    for (const auto& [name, a] : animations.items()) data.animations.push_back(ReadAnimation(name, a, data));
    return data;
  } catch (const std::exception& e) {
    corelib::LogError(std::string("SpineSkeleton: the skeleton cannot be read: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace glimmora::spine
