/*
 * Builds the surroundings of a node manager test: services from the current runtime, a temporary
 * folder with copies of the package meshes, and JSON records written into it. Item produces the
 * text of one entry, LoadItems wraps such entries in a package file, and LoadSkeleton writes or
 * picks a skeleton record. Both load through the facade, so a test goes through the real parsing.
 * A file has to be written beside the meshes or the skeleton it names before it is loaded. The
 * remaining helpers make pose points from a loaded node, turn them into script values and take
 * snapshots of joints for comparison.
 */
#include "node_manager_fixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "humanoid_rig.h"
#include "platform/meshfile/mesh_file.h"
#include "render/defaults/defined.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;

// Throws because a reference cannot be null and the caller is a constructor, where ASSERT macros
// cannot be used. The local shared pointer ends with the call, so the reference is valid only
// while something else, such as the facade, holds the manager.
NodeManager& ManagerOf(const halvine3D& facade) {
  const std::shared_ptr<NodeManager> manager = NodeManagerOf(facade.GetNodeMgr());
  if (!manager) throw std::logic_error("the facade answers no node manager");
  return *manager;
}

// A length above 1 means that a name already follows the bracket, so a comma is due: {"a", "b"}
// gives ["a", "b"] and no names give []. Names go in unescaped and must contain no quotes or
// backslashes.
std::string JsonList(const std::vector<std::string>& names) {
  std::string out = "[";
  for (const std::string& name : names) out += (out.size() > 1 ? ", \"" : "\"") + name + "\"";
  return out + "]";
}

// The humanoid rig's bones that the colliders track, under their tracked names.
std::string Tracked(const std::string& name) {
  // Names outside this table, such as "RHand", pass through unchanged. The rig's joints and the
  // lists in its record both go through this function, so the two always agree.
  static const std::vector<std::pair<std::string, std::string>> renamed{
      {"Head", "Bip001 Head"},    {"RForeArm", "Bip001 R Forearm"}, {"LForeArm", "Bip001 L Forearm"},
      {"LCalf", "Bip001 L Calf"}, {"RCalf", "Bip001 R Calf"},       {"Spine1", "Bip001 Spine1"}};
  for (const auto& [from, to] : renamed)
    if (from == name) return to;
  return name;
}

// Takes the list by value, so the caller's names stay as they are.
std::vector<std::string> TrackedNames(std::vector<std::string> names) {
  for (std::string& name : names) name = Tracked(name);
  return names;
}

// The default skeleton's record (the test-case root's config.json), with more members.
std::string DefaultRecord(const std::string& more) {
  // The extra text lands directly after the last member of "Skeleton", so it must be empty or
  // begin with a comma. The three closing braces end "Skeleton", "Halvine3D" and the record.
  return R"({"Halvine3D": {"Version": "1.0", "Skeleton": {"name": "rig.skeleton", "scale": {"hasscale": true},
      "rootbone": "m_avg_Pelvis", "spinebone": ["m_avg_Spine1"],
      "bonenames": ["m_avg_R_UpperArm", "m_avg_R_ForeArm", "m_avg_R_Hand", "m_avg_L_UpperArm",
                    "m_avg_L_ForeArm", "m_avg_L_Hand", "m_avg_R_Thigh", "m_avg_R_Calf", "m_avg_R_Foot",
                    "m_avg_L_Thigh", "m_avg_L_Calf", "m_avg_L_Foot", "m_avg_Neck", "m_avg_Head"],
      "twistnames": ["", "", "", "", "", "", "", "", "", "", "", "", "", ""])" +
         more + "}}}";
}

// Begins with a comma because it is appended to a finished member. The two links form one chain
// from the right upper arm over the forearm to the hand.
const char* kDefaultIK = R"(, "ikconfig": {"Jacobian": {"ikroots": ["m_avg_Pelvis"],
    "ikjoints": [["m_avg_R_UpperArm", -120, 120, -120, 120, -120, 120],
                 ["m_avg_R_ForeArm", -120, 120, -120, 120, -120, 120],
                 ["m_avg_R_Hand", -120, 120, -120, 120, -120, 120]],
    "iklink": [["m_avg_R_UpperArm", "m_avg_R_ForeArm"], ["m_avg_R_ForeArm", "m_avg_R_Hand"]]}})";

// The forearm appears under its tracked name while the upper arm and hand keep theirs, as Tracked
// renames only the first of these. A name that differs from the rig's joint would not be found.
const char* kHumanoidIK = R"(, "ikconfig": {"Jacobian": {"ikroots": ["Hips"],
    "ikjoints": [["RUpperArm", -120, 120, -120, 120, -120, 120],
                 ["Bip001 R Forearm", -120, 120, -120, 120, -120, 120],
                 ["RHand", -120, 120, -120, 120, -120, 120]],
    "iklink": [["RUpperArm", "Bip001 R Forearm"], ["Bip001 R Forearm", "RHand"]]}})";

// A single entry, on which the collider tests rely when they expect exactly one rigid body.
const char* kHumanoidColliders = R"(, "colliderconfig": [["Bip001 R Forearm", 0.04, 0.2, 2, 0, 0.1, 0]])";

}  // namespace

// Members are initialised in the order the class declares them, and each one here uses an earlier
// one. Moving manager_ above facade_ in the header would read an unbound reference.
NodeManagerTest::NodeManagerTest()
    : runtime_(runtime::Current()),
      files_(runtime_.Get<corelib::IFileSystem>()),
      facade_(runtime_.Get<halvine3D>()),
      manager_(ManagerOf(facade_)) {
  render::SetDefaultSceneName("glimmoraScene");
  files_.SetRoot("test:", std::string(GLIMMORA_TEST_DATA) + "/avatar");
  fs::copy(fs::path(GLIMMORA_TEST_DATA) / "avatar/pkg/top", dir_.path() / "pkg", fs::copy_options::recursive);
}

std::string NodeManagerTest::Item(const std::string& type, const std::vector<std::string>& meshes,
                                  const std::optional<std::vector<std::string>>& exclusion) {
  std::string list;
  for (const std::string& mesh : meshes) {
    if (!list.empty()) list += ", ";
    list += R"({"Name": ")" + mesh + R"(", "boundingbox": {"min": [-0.1, 0.9, 0], "max": [0.1, 1.1, 0]},
        "Material": {"Type": "Simple", "Textures": {}, "Uniforms": {}})";
    // Only these two meshes get expression shapes, which is how a test chooses whether an item has
    // any.
    if (mesh == "top_inner.mesh" || mesh == "head.mesh")
      list += R"(, "blendshape": {"path": "shapes/", "models": ["smile", "blink"]})";
    list += "}";
  }
  std::string item = R"({"ItemType": ")" + type + R"(", "Meshes": [)" + list + "]";
  // No value leaves the member out entirely, while an empty list writes "Exclusion": [], so tests
  // can tell the two cases apart.
  if (exclusion) item += R"(, "Exclusion": )" + JsonList(*exclusion);
  return item + "}";
}

void NodeManagerTest::LoadItems(const std::vector<std::string>& items) {
  std::string list;
  for (const std::string& item : items) list += (list.empty() ? "" : ", ") + item;
  // The counter gives every load in a test its own file: case1.json, then case2.json.
  const std::string file = dir_ / ("pkg/case" + std::to_string(++packages_) + ".json");
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before LoadResource reads it.
  std::ofstream(file) << R"({"Halvine3D": {"Version": "1.0", "Items": [)" << list << "]}}";
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(facade_.LoadResource(file));
}

void NodeManagerTest::LoadSkeleton(Skeleton skeleton) {
  if (skeleton == Skeleton::Default) {
    facade_.LoadSkeleton(false);
    return;
  }
  // The enum value names the folder, so the different kinds of skeleton can be loaded in one test
  // without overwriting each other.
  const fs::path folder = dir_.path() / ("skeleton" + std::to_string(static_cast<int>(skeleton)));
  fs::create_directories(folder);
  if (skeleton == Skeleton::DefaultWithIK) {
    const std::optional<std::string> rig =
        files_.PathAssembly("docs:../../testcase/documents/3dhalvine2/skeleton/rig.skeleton");
    ASSERT_TRUE(rig);
    // copy_file throws when the target exists, so this kind can be loaded only once per test.
    fs::copy_file(*rig, folder / "rig.skeleton");
    std::ofstream(folder / "config.json") << DefaultRecord(kDefaultIK);
    facade_.LoadSkeleton(true, folder.string());
    return;
  }
  meshfile::Skeleton rig = HumanoidSkeleton();
  // The joints must be renamed before encoding, because the record below refers to them by their
  // tracked names.
  for (auto& joint : rig.joints) joint.name = Tracked(joint.name);
  std::string error;
  ASSERT_TRUE(meshfile::WriteFileBytes(folder / "bip.skeleton", meshfile::EncodeSkeleton(rig), error))
      << error;
  // Decides both whether the record has an IK section and the flag passed to the facade. The
  // collider is written either way.
  const bool ik = skeleton == Skeleton::HumanoidWithIK;
  std::ofstream(folder / "config.json")
      << R"({"Halvine3D": {"Version": "1", "Skeleton": {"name": "bip.skeleton", "scale": {"hasscale": false},)"
      << R"("rootbone": "Hips", "spinebone": )" << JsonList(TrackedNames(SpineNames()))
      << R"(, "bonenames": )" << JsonList(TrackedNames(PoseBoneNames())) << R"(, "twistnames": )"
      << JsonList(TrackedNames(TwistNames())) << (ik ? kHumanoidIK : "") << kHumanoidColliders << "}}}";
  facade_.LoadSkeleton(ik, folder.string());
}

std::vector<maths::vector3> NodeManagerTest::RaisedRightArm(const SkeletonNode& node) {
  std::vector<maths::vector3> points;
  // A point without a bind position becomes the origin, which keeps the list at its full length
  // and the indices aligned.
  for (const auto& p : node.Tpos) points.push_back(p.value_or(maths::vector3(0.0f)));
  // Both lengths are measured before any point moves; otherwise the forearm would be measured from
  // the raised elbow. The raised arm keeps its real proportions: a shoulder at height y puts the
  // hand at y + upper + fore.
  const float upper = glm::distance(points[0], points[1]), fore = glm::distance(points[1], points[2]);
  points[1] = points[0] + maths::vector3(0.0f, upper, 0.0f);
  points[2] = points[1] + maths::vector3(0.0f, fore, 0.0f);
  return points;
}

value::Value NodeManagerTest::PointList(const std::vector<maths::vector3>& points) {
  value::Values list;
  for (const maths::vector3& p : points)
    list.push_back(value::Value(value::Table::List({value::Num(p.x), value::Num(p.y), value::Num(p.z)})));
  return value::Value(value::Table::List(list));
}

// The states follow the order of GetJointNames, so two snapshots of the same node can be compared
// index by index.
std::vector<std::pair<maths::Quaternion, maths::vector3>> NodeManagerTest::JointStates(SkeletonNode& node) {
  std::vector<std::pair<maths::Quaternion, maths::vector3>> states;
  for (const std::string& name : node.GetJointNames()) {
    const auto joint = node.GetJoint(name);
    states.emplace_back(joint->GetWorldRotation(), joint->GetWorldPosition());
  }
  return states;
}

}  // namespace glimmora::avatar::halvine3d
