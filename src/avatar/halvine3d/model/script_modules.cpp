/*
 * Wraps the vector utility and the skeleton node as tables of operations that scripts call. Each
 * call of SkeletonNode.new builds one SkeletonNode and a table of closures over it; the closures
 * turn script values into C++ arguments, call the node and turn its answer back into lists, maps
 * or handles. Missing scalar arguments mostly fall back to a default, while a file path without a
 * prefix ends the call before the node is touched. The closures share ownership of the node, so it
 * lives as long as any of them does.
 */
#include "avatar/halvine3d/model/script_modules.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/model/util.h"
#include "avatar/halvine3d/vector_value.h"
#include "maths/row_products.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "script/script_host.h"
#include "value/bound_value.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/table_operation.h"

namespace glimmora::avatar::halvine3d {
namespace {

using Value = const value::Value&;

value::Value ListOf(const maths::vector3& v) {
  return value::Value(
      value::Table::List({value::Value::number(v.x), value::Value::number(v.y), value::Value::number(v.z)}));
}

// An entry that is not a string becomes an empty string instead of being dropped, because the node
// reads these names by position: {"a", 5, "c"} gives "a", "", "c", and "c" stays third. The node
// resolves an empty name to no bone. A null list gives no names.
std::vector<std::string> TextsOf(const value::TablePtr& list) {
  std::vector<std::string> texts;
  if (!list) return texts;
  for (std::int64_t i = 1; i <= list->length(); ++i) {
    const std::string* text = list->rawget(i).asString();
    texts.push_back(text ? *text : std::string());
  }
  return texts;
}

std::string TextOf(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

// A file path from a script: prefixed ("docs:", "ress:", ...), so that the file service resolves it
// and keeps it inside its root; a bare path (absolute, or relative to the process) is refused.
std::optional<std::string> ScriptPath(const value::Value& v, const char* operation) {
  const std::string path = TextOf(v);
  if (corelib::PathPrefixOf(path).empty()) {
    corelib::LogError(std::string("SkeletonNode.") + operation + ": the path '" + path +
                      "' has no prefix; refused");
    return std::nullopt;
  }
  return path;
}

value::Value UtilModule(const value::ClassTable& classes) {
  value::TablePtr module = value::Table::Make();
  value::AddTableOperation(classes, module, "Util", "ConstractRotationFromVector", [](Value n, Value t) {
    const auto normal = Vector3Of(n), tangent = Vector3Of(t);
    const auto frame =
        normal && tangent ? Util::ConstractRotationFromVector(*normal, *tangent) : std::nullopt;
    // Answers nil both when an argument is not a vector and when the two vectors define no frame,
    // so a script has to test the result before indexing it.
    if (!frame) return value::Value();
    value::Values numbers;
    // The matrix is flattened row by row: row r, column c (from 0) lands at list position 3 * r +
    // c + 1, so row 1, column 2 is the sixth number.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) numbers.push_back(value::Value::number(maths::Row(*frame, r)[c]));
    return value::Value(value::Table::List(numbers));
  });
  return value::Value(module);
}

double NumberOf(const value::Value& v, double otherwise = 0.0) {
  return v.asNumber().value_or(otherwise);
}

// The inverse kinematics of a skeleton node, as the skeleton loader sets it up and the node manager
// steps it. The targets are the handles GetTargets answers (a pose skeleton's transforms by bone name).
void AddIkOperations(value::TableOperations& add, const std::shared_ptr<SkeletonNode>& node) {
  using Text = std::optional<std::string>;
  using Number = std::optional<double>;
  add("CreateIKComponent", [node](value::Truthy isJacobian, Text root) {
    node->CreateIKComponent(isJacobian.on, root.value_or(""));
  });
  add("CreateJoint", [node](Text joint, Number lx, Number ux, Number ly, Number uy, Number lz, Number uz) {
    node->CreateJoint(joint.value_or(""), lx.value_or(0), ux.value_or(0), ly.value_or(0), uy.value_or(0),
                      lz.value_or(0), uz.value_or(0));
  });
  add("CreateJointFabrik", [node](const value::TablePtr& config) { node->CreateJointFabrik(config); });
  add("SetRootJoint", [node](Text name) { node->SetRootJoint(name.value_or("")); });
  add("LinkJoints", [node](Text j1, Text j2) { node->LinkJoints(j1.value_or(""), j2.value_or("")); });
  add("BuildKinematics", [node]() { node->BuildKinematics(); });
  // A script that leaves these out gets an error threshold of 0.2 and at most 5 as the step
  // argument. The node's answer is passed back to the script.
  add("UpdateKinematics", [node](Number threshold, std::optional<int> maxstep) {
    return node->UpdateKinematics(threshold.value_or(0.2), maxstep.value_or(5));
  });
  // Answers two values: a map from bone name to transform handle, and the root rotation. The
  // handles refer to the node's own transforms, so what is done through them acts on the skeleton
  // itself.
  add("GetTargets", [node]() {
    const auto [targets, rootrot] = node->GetTargets();
    value::TablePtr map = value::Table::Make();
    for (const auto& [name, transform] : targets) map->rawset(name, value::Value(transform));
    return value::Values{value::Value(map), value::Value(rootrot)};
  });
  // Only the names in this node's bonenamemap are looked up in the script's map. Other keys are
  // ignored, and a name that is missing or does not hold a transform is left out of the targets. A
  // missing root rotation becomes the identity (w first), and the camera vectors stay optional all
  // the way to the node.
  add("UpdateTargetsAndKinematics",
      [node](const value::TablePtr& map, std::optional<maths::Quaternion> rootrot, Value cameraT,
             Value cameraR, Value /*scores*/, Number errmax, std::optional<int> itrmax) {
        std::map<std::string, std::shared_ptr<tamrixcore::TransformComponent>> targets;
        if (map)
          for (const std::string& name : node->bonenamemap)
            if (auto transform = map->rawget(name).asHandleOf<tamrixcore::TransformComponent>())
              targets[name] = transform;
        return node->UpdateTargetsAndKinematics(targets, rootrot.value_or(maths::Quaternion(1, 0, 0, 0)),
                                                Vector3Of(cameraT), Vector3Of(cameraR), {}, errmax, itrmax);
      });
}

// The colliders of a skeleton node and the correction by collision records ({objAId, objBId,
// collisionPointList} tables).
void AddColliderOperations(value::TableOperations& add, const std::shared_ptr<SkeletonNode>& node) {
  add("AddRigidBodys", [node]() { node->AddRigidBodys(); });
  add("AddColliders", [node](const value::TablePtr& config) { node->AddColliders(config); });
  // Without an id the node is asked for -1.
  add("GetNameByID", [node](std::optional<int> id) { return node->GetNameByID(id.value_or(-1)); });
  add("HandleCollider", [node](const value::TablePtr& list) {
    // Entries that are not tables are skipped. A record passes on its two ids, cut to whole
    // numbers and 0 when absent; its point list is left empty.
    std::vector<tamrixcore::PhysicsWorld::CollisionRecord> records;
    if (list)
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (const value::TablePtr record = list->rawget(i).asTable())
          records.push_back({static_cast<int>(NumberOf(record->rawget("objAId"))),
                             static_cast<int>(NumberOf(record->rawget("objBId"))),
                             {}});
    node->HandleCollider(records);
  });
}

value::Value Texts(const std::vector<std::string>& names) {
  value::Values list;
  for (const std::string& name : names) list.push_back(value::Value(name));
  return value::Value(value::Table::List(list));
}

// The animations of CreateResource: {path, seconds} pairs, each path inside a package.
std::optional<std::vector<std::pair<std::string, double>>> AnimationsOf(const value::TablePtr& list) {
  // A null list gives an empty list of animations, which is a valid answer, whereas nullopt means
  // that a path was refused. One refused path rejects the whole list, so a skeleton is never
  // created with part of its animations.
  std::vector<std::pair<std::string, double>> animations;
  if (list)
    for (std::int64_t i = 1; i <= list->length(); ++i)
      if (const value::TablePtr entry = list->rawget(i).asTable()) {
        const auto animation = ScriptPath(entry->rawget(std::int64_t{1}), "CreateResource");
        if (!animation) return std::nullopt;
        // SkeletonNode::CreateResource uses this number as a count, ending the clip at the number
        // minus one.
        animations.emplace_back(*animation, entry->rawget(std::int64_t{2}).asNumber().value_or(0.0));
      }
  return animations;
}

void AddPoseOperations(value::TableOperations& add, const std::shared_ptr<SkeletonNode>& node) {
  using Text = std::optional<std::string>;
  add("SetPoseEstimateBoneNames",
      [node](Text root, const value::TablePtr& spine, const value::TablePtr& legs) {
        node->SetPoseEstimateBoneNames(root.value_or(""), TextsOf(spine), TextsOf(legs));
      });
  add("SetBodyBoneNames", [node](Text root, const value::TablePtr& bones) {
    node->SetBodyBoneNames(root.value_or(""), TextsOf(bones));
  });
  add("SetBoneTwist", [node](const value::TablePtr& bones) { node->SetBoneTwist(TextsOf(bones)); });
  add("CreateResource", [node](Value skeleton, std::optional<double> type, Text defaultAnimation,
                               const value::TablePtr& animationList) {
    // The skeleton path and then the animation paths are checked before the node is called, so a
    // refused path leaves the node and its current skeleton as they were.
    const auto path = ScriptPath(skeleton, "CreateResource");
    if (!path) return;
    const auto animations = AnimationsOf(animationList);
    if (!animations) return;
    node->CreateResource(*path, static_cast<int>(type.value_or(0.0)), defaultAnimation.value_or(""),
                         *animations);
  });
  add("BindPose", [node]() { node->BindPose(); });
  add("UpdateSkeleton", [node](const value::TablePtr& list, Value cameraT) {
    std::vector<maths::vector3> points;
    if (list)
      for (std::int64_t i = 1; i <= list->length(); ++i)
        points.push_back(Vector3Of(list->rawget(i)).value_or(maths::vector3(std::nanf(""))));
    // With fewer than 14 points the node answers no positions and its latest root rotation, so the
    // script gets an empty map and a usable quaternion.
    const SkeletonNode::Pose pose = node->UpdateSkeleton(points, Vector3Of(cameraT));
    value::TablePtr positions = value::Table::Make();
    // Bones the skeleton lacks have no key in this map, unlike GetCurrentPose, whose list always
    // has 14 entries.
    for (const auto& [name, at] : pose.positions) positions->rawset(name, ListOf(at));
    return value::Values{value::Value(positions), value::Value(pose.rootRotation)};
  });
  add("CorrectArmsTwist", [node]() { node->CorrectArmsTwist(); });
  add("UpdateTwist", [node]() { node->UpdateTwist(); });
  add("GetCurrentPose", [node]() {
    value::Values points;
    for (const maths::vector3& p : node->GetCurrentPose()) points.push_back(ListOf(p));
    return value::Value(value::Table::List(points));
  });
}

// Every call makes a separate node with its own operations table, so two script objects share no
// bone names, bind pose or root rotation.
value::Value SkeletonObject(const value::ClassTable& classes) {
  auto node = std::make_shared<SkeletonNode>();
  value::TablePtr object = value::Table::Make();
  value::TableOperations add(classes, object, "SkeletonNode");
  AddPoseOperations(add, node);
  AddIkOperations(add, node);
  AddColliderOperations(add, node);
  add("GetJointNames", [node]() { return Texts(node->GetJointNames()); });
  add("GetBoneRoots", [node]() { return Texts(node->GetBoneRoots()); });
  add("SetLoop", [node](value::Truthy loop) { node->SetLoop(loop.on); });
  add("Reset", [node](std::optional<double> frame) { node->Reset(frame); });
  add("Play", []() {});
  add("Stop", []() {});
  add("GetFrameCount", []() {});
  add("Destroy", [node]() { node->Destroy(); });
  return value::Value(object);
}

value::Value SkeletonModule(const value::ClassTable& classes) {
  value::TablePtr module = value::Table::Make();
  // The closure keeps only the address of the class table, so the table must outlive the module
  // and every script that can still call new.
  const value::ClassTable* table = &classes;
  value::AddTableOperation(classes, module, "SkeletonNode", "new",
                           [table]() { return SkeletonObject(*table); });
  return value::Value(module);
}

}  // namespace

// The class table passed here is kept by address in the skeleton module, so it must not be a
// temporary.
void RegisterModelScriptModules(script::ScriptHost& host, const value::ClassTable& classes) {
  host.RegisterModule("halvine3d.model.util", UtilModule(classes));
  host.RegisterModule("halvine3d.model.skeletonnode", SkeletonModule(classes));
}

}  // namespace glimmora::avatar::halvine3d
