/*
 * Holds the current pose of a skeleton and turns it into textured quads. Local bone values are set
 * from the setup pose or changed from outside; UpdateWorldTransform then combines them down the
 * bone tree, and Quads places each slot's attachment with the result. Quads reads the stored world
 * transforms, so they must be brought up to date after any change to a bone.
 */
#include "platform/spine/skeleton.h"

#include <cmath>

namespace glimmora::spine {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// A point of the attachment's box in the bone's frame.
std::pair<float, float> AttachmentPoint(const RegionAttachment& r, float px, float py) {
  // Scale comes first, then rotation, then the offset. With scale 2, a turn of 90 degrees and an
  // offset of 1, 0, the point 3, 0 becomes 6, 0 and ends at 1, 6.
  const float cs = std::cos(r.rotation * kDegrees), sn = std::sin(r.rotation * kDegrees);
  const float sx = px * r.scaleX, sy = py * r.scaleY;
  return {r.x + cs * sx - sn * sy, r.y + sn * sx + cs * sy};
}

}  // namespace

// The data must not be null: its bone and slot counts size the pose, which keeps matching indices.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), bones_(data_->bones.size()), attachments_(data_->slots.size()) {
  SetToSetupPose();
}

void Skeleton::SetToSetupPose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i] = Bone{b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  for (std::size_t i = 0; i < attachments_.size(); ++i) attachments_[i] = data_->slots[i].attachment;
  UpdateWorldTransform();
}

void Skeleton::UpdateWorldTransform() {
  // One pass suffices only while parents stand before their children in the list; a child listed
  // earlier would combine with its parent's previous transform.
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones_[i];
    const float cs = std::cos(bone.rotation * kDegrees), sn = std::sin(bone.rotation * kDegrees);
    const float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
    const int parent = data_->bones[i].parent;
    if (parent < 0) {
      bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld, bone.worldX = bone.x, bone.worldY = bone.y;
      continue;
    }
    const Bone& p = bones_[static_cast<std::size_t>(parent)];
    bone.a = p.a * la + p.b * lc, bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc, bone.d = p.c * lb + p.d * ld;
    // The parent's matrix turns and scales the local offset: under a parent at 10, 0 turned by 90
    // degrees, a child at 5, 0 lands at 10, 5.
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
  }
}

bool Skeleton::SetSkin(const std::string& name) {
  if (!data_->skins.count(name)) return false;
  skin_ = name;
  // Attachments return to the setup names, dropping those set by animation, while the bones keep
  // their pose. An unknown skin changes nothing.
  for (std::size_t i = 0; i < attachments_.size(); ++i) attachments_[i] = data_->slots[i].attachment;
  return true;
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int index = data_->FindBone(name);
  // The pointer gives access to the live pose; local changes reach the world values at the next
  // UpdateWorldTransform.
  return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

const RegionAttachment* Skeleton::FindAttachment(int slot, const std::string& name) const {
  // The fallback works per attachment, so a skin need hold only what differs from "default".
  for (const std::string& skin : {skin_, std::string("default")}) {
    auto s = data_->skins.find(skin);
    if (s == data_->skins.end()) continue;
    auto bySlot = s->second.find(slot);
    if (bySlot == s->second.end()) continue;
    auto found = bySlot->second.find(name);
    if (found != bySlot->second.end()) return &found->second;
  }
  return nullptr;
}

std::vector<DrawnQuad> Skeleton::Quads(const Atlas& atlas) const {
  std::vector<DrawnQuad> quads;
  // Quads come out in slot order, with nothing for a slot that is empty or whose attachment or
  // atlas region is not found.
  for (std::size_t i = 0; i < attachments_.size(); ++i) {
    if (attachments_[i].empty()) continue;
    const RegionAttachment* r = FindAttachment(static_cast<int>(i), attachments_[i]);
    const AtlasRegion* region = r ? atlas.Find(r->region) : nullptr;
    if (!region) continue;
    const Bone& bone = bones_[static_cast<std::size_t>(data_->slots[i].bone)];
    DrawnQuad q;
    // The size comes from the attachment, not the atlas region, so the region's pixel size does
    // not alter the drawn size.
    const float hw = r->width / 2, hh = r->height / 2;
    // Corners run left to right in pairs, so 0, 1, 2 and 1, 2, 3 form the two triangles.
    const float box[4][2] = {{-hw, hh}, {-hw, -hh}, {hw, hh}, {hw, -hh}};
    for (int k = 0; k < 4; ++k) {
      const auto [lx, ly] = AttachmentPoint(*r, box[k][0], box[k][1]);
      q.corners[2 * k] = bone.a * lx + bone.b * ly + bone.worldX;
      q.corners[2 * k + 1] = bone.c * lx + bone.d * ly + bone.worldY;
    }
    q.uv = {region->u0, region->v0, region->u1, region->v1};
    // The corners are not turned for a rotated region; the flag leaves matching the texture
    // coordinates to whoever draws the quad.
    q.rotated = region->rotate;
    q.page = region->page;
    quads.push_back(q);
  }
  return quads;
}

}  // namespace glimmora::spine
