/*
 * Builds a fixed skeleton joint by joint and returns the name lists that go with it. Each joint
 * holds its parent's index and an offset and turn relative to that parent, so parents are added
 * before their children. The lists repeat the joint names as text, so a renamed joint has to be
 * changed there too.
 */
#include "humanoid_rig.h"

#include <glm/gtc/quaternion.hpp>

namespace glimmora::avatar::halvine3d {
namespace {

maths::Quaternion About(float degrees, const maths::vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace

meshfile::Skeleton HumanoidSkeleton() {
  meshfile::Skeleton s;
  auto add = [&s](const std::string& name, const std::string& parent, maths::vector3 at,
                  maths::Quaternion rotation = maths::Quaternion(1, 0, 0, 0)) {
    meshfile::Joint joint;
    joint.name = name;
    // The parent is looked up among the joints added so far; -1 marks the root, here Hips.
    joint.parent = parent.empty() ? -1 : s.Find(parent);
    joint.translation = at;
    joint.rotation = rotation;
    s.joints.push_back(joint);
  };
  const maths::vector3 x(1, 0, 0), z(0, 0, 1);
  add("Hips", "", {0, 1, 0});
  add("Spine1", "Hips", {0, 0.1f, 0});
  add("Spine2", "Spine1", {0, 0.1f, 0});
  add("Spine3", "Spine2", {0, 0.1f, 0});
  add("Spine4", "Spine3", {0, 0.1f, 0});
  add("Head", "Spine4", {0, 0.15f, 0}, About(10, x));
  add("HeadEnd", "Head", {0, 0.2f, 0});
  // Local y runs along each limb; the upper arms turn it outwards, the forearms bend forwards.
  add("RUpperArm", "Spine4", {-0.2f, 0.05f, 0}, About(90, z));
  add("RUpperArmTwist", "RUpperArm", {0, 0.12f, 0});
  add("RForeArm", "RUpperArm", {0, 0.25f, 0}, About(-25, x));
  add("RForeArmTwist", "RForeArm", {0, 0.1f, 0});
  add("RHand", "RForeArm", {0, 0.2f, 0});
  add("LUpperArm", "Spine4", {0.2f, 0.05f, 0}, About(-90, z));
  add("LUpperArmTwist", "LUpperArm", {0, 0.12f, 0});
  // The right factor acts first: the turn about local y rolls the forearm without moving the hand,
  // which lies on that axis.
  add("LForeArm", "LUpperArm", {0, 0.25f, 0}, About(25, x) * About(15, {0, 1, 0}));
  add("LForeArmTwist", "LForeArm", {0, 0.1f, 0});
  add("LHand", "LForeArm", {0, 0.2f, 0});
  // Half a turn about z points local y down, so the calf's offset of 0.45 puts the knee at height
  // 1 - 0.45 = 0.55.
  add("RThigh", "Hips", {-0.1f, 0, 0}, About(180, z));
  add("RCalf", "RThigh", {0, 0.45f, 0}, About(8, x));
  add("RFoot", "RCalf", {0, 0.45f, 0}, About(-60, x));
  add("LThigh", "Hips", {0.1f, 0, 0}, About(180, z));
  add("LCalf", "LThigh", {0, 0.45f, 0}, About(8, x));
  add("LFoot", "LCalf", {0, 0.45f, 0}, About(-60, x));
  return s;
}

std::vector<std::string> PoseBoneNames() {
  return {"RUpperArm", "RForeArm", "RHand",  "LUpperArm", "LForeArm", "LHand", "RThigh",
          "RCalf",     "RFoot",    "LThigh", "LCalf",     "LFoot",    "Head",  "HeadEnd"};
}

std::vector<std::string> SpineNames() {
  return {"Spine1", "Spine2", "Spine3", "Spine4"};
}

// Runs parallel to PoseBoneNames: entries 0, 1, 3 and 4 belong to the upper arms and forearms, the
// rest keep the 14 places aligned.
std::vector<std::string> TwistNames() {
  return {"RUpperArmTwist",
          "RForeArmTwist",
          "",
          "LUpperArmTwist",
          "LForeArmTwist",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          ""};
}

}  // namespace glimmora::avatar::halvine3d
