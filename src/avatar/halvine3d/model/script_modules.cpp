#include "avatar/halvine3d/model/script_modules.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/model/util.h"
#include "maths/row_products.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using value::Arg;
using Args = const value::Values&;

std::optional<maths::vector3> VectorOf(const value::Value& v) {
  if (const maths::vector3* given = v.as<maths::vector3>()) return *given;
  const value::TablePtr list = v.asTable();
  if (!list) return std::nullopt;
  maths::vector3 out;
  for (int i = 0; i < 3; ++i) {
    const auto n = list->rawget(static_cast<std::int64_t>(i + 1)).asNumber();
    if (!n) return std::nullopt;
    out[i] = static_cast<float>(*n);
  }
  return out;
}

value::Value ListOf(const maths::vector3& v) {
  return value::Value(
      value::Table::List({value::Value::number(v.x), value::Value::number(v.y), value::Value::number(v.z)}));
}

std::vector<std::string> TextsOf(const value::Value& v) {
  std::vector<std::string> texts;
  const value::TablePtr list = v.asTable();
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

// An operation of an object table: a first argument that is the table itself (a colon call) is
// dropped.
void AddOperation(const value::TablePtr& object, const char* name, std::function<value::Values(Args)> body) {
  std::weak_ptr<value::Table> weak = object;
  object->rawset(name, value::Value(value::MakeFunction(name, [weak, body](Args args) {
                   const value::TablePtr self = weak.lock();
                   const bool colon = !args.empty() && self && args.front().asTable() == self;
                   return body(value::Values(args.begin() + (colon ? 1 : 0), args.end()));
                 })));
}

value::Value UtilModule() {
  value::TablePtr module = value::Table::Make();
  AddOperation(module, "ConstractRotationFromVector", [](Args a) {
    const auto n = VectorOf(Arg(a, 0)), t = VectorOf(Arg(a, 1));
    const auto frame = n && t ? Util::ConstractRotationFromVector(*n, *t) : std::nullopt;
    if (!frame) return value::Values{};
    value::Values numbers;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) numbers.push_back(value::Value::number(maths::Row(*frame, r)[c]));
    return value::Values{value::Value(value::Table::List(numbers))};
  });
  return value::Value(module);
}

double NumberOf(const value::Value& v, double otherwise = 0.0) {
  return v.asNumber().value_or(otherwise);
}

// The inverse kinematics of a skeleton node, as the skeleton loader sets it up and the node manager
// steps it. The targets are the handles GetTargets answers (a pose skeleton's transforms by bone name).
void AddIkOperations(const value::TablePtr& object, const std::shared_ptr<SkeletonNode>& node) {
  AddOperation(object, "CreateIKComponent", [node](Args a) {
    node->CreateIKComponent(Arg(a, 0).truthy(), TextOf(Arg(a, 1)));
    return value::Values{};
  });
  AddOperation(object, "CreateJoint", [node](Args a) {
    node->CreateJoint(TextOf(Arg(a, 0)), NumberOf(Arg(a, 1)), NumberOf(Arg(a, 2)), NumberOf(Arg(a, 3)),
                      NumberOf(Arg(a, 4)), NumberOf(Arg(a, 5)), NumberOf(Arg(a, 6)));
    return value::Values{};
  });
  AddOperation(object, "CreateJointFabrik", [node](Args a) {
    node->CreateJointFabrik(Arg(a, 0).asTable());
    return value::Values{};
  });
  AddOperation(object, "SetRootJoint", [node](Args a) {
    node->SetRootJoint(TextOf(Arg(a, 0)));
    return value::Values{};
  });
  AddOperation(object, "LinkJoints", [node](Args a) {
    node->LinkJoints(TextOf(Arg(a, 0)), TextOf(Arg(a, 1)));
    return value::Values{};
  });
  AddOperation(object, "BuildKinematics", [node](Args) {
    node->BuildKinematics();
    return value::Values{};
  });
  AddOperation(object, "UpdateKinematics", [node](Args a) {
    return value::Values{value::Value::boolean(
        node->UpdateKinematics(NumberOf(Arg(a, 0), 0.2), static_cast<int>(NumberOf(Arg(a, 1), 5))))};
  });
  AddOperation(object, "GetTargets", [node](Args) {
    const auto [targets, rootrot] = node->GetTargets();
    value::TablePtr map = value::Table::Make();
    for (const auto& [name, transform] : targets) map->rawset(name, value::Value(transform));
    return value::Values{value::Value(map), value::Value(rootrot)};
  });
  AddOperation(object, "UpdateTargetsAndKinematics", [node](Args a) {
    std::map<std::string, std::shared_ptr<tamrixcore::TransformComponent>> targets;
    if (const value::TablePtr map = Arg(a, 0).asTable())
      for (const std::string& name : node->bonenamemap)
        if (auto transform = map->rawget(name).asHandleOf<tamrixcore::TransformComponent>())
          targets[name] = transform;
    const maths::Quaternion* rootrot = Arg(a, 1).as<maths::Quaternion>();
    const auto errmax = Arg(a, 5).asNumber();
    const auto itrmax = Arg(a, 6).asNumber();
    const bool reached = node->UpdateTargetsAndKinematics(
        targets, rootrot ? *rootrot : maths::Quaternion(1, 0, 0, 0), VectorOf(Arg(a, 2)), VectorOf(Arg(a, 3)),
        {}, errmax, itrmax ? std::optional<int>(static_cast<int>(*itrmax)) : std::nullopt);
    return value::Values{value::Value::boolean(reached)};
  });
}

// The colliders of a skeleton node and the correction by collision records ({objAId, objBId,
// collisionPointList} tables).
void AddColliderOperations(const value::TablePtr& object, const std::shared_ptr<SkeletonNode>& node) {
  AddOperation(object, "AddRigidBodys", [node](Args) {
    node->AddRigidBodys();
    return value::Values{};
  });
  AddOperation(object, "AddColliders", [node](Args a) {
    node->AddColliders(Arg(a, 0).asTable());
    return value::Values{};
  });
  AddOperation(object, "GetNameByID", [node](Args a) {
    const auto name = node->GetNameByID(static_cast<int>(NumberOf(Arg(a, 0), -1)));
    return name ? value::Values{value::Value(*name)} : value::Values{};
  });
  AddOperation(object, "HandleCollider", [node](Args a) {
    std::vector<tamrixcore::PhysicsWorld::CollisionRecord> records;
    if (const value::TablePtr list = Arg(a, 0).asTable())
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (const value::TablePtr record = list->rawget(i).asTable())
          records.push_back({static_cast<int>(NumberOf(record->rawget("objAId"))),
                             static_cast<int>(NumberOf(record->rawget("objBId"))),
                             {}});
    node->HandleCollider(records);
    return value::Values{};
  });
}

value::Value SkeletonObject() {
  auto node = std::make_shared<SkeletonNode>();
  value::TablePtr object = value::Table::Make();
  AddOperation(object, "SetPoseEstimateBoneNames", [node](Args a) {
    node->SetPoseEstimateBoneNames(TextOf(Arg(a, 0)), TextsOf(Arg(a, 1)), TextsOf(Arg(a, 2)));
    return value::Values{};
  });
  AddOperation(object, "SetBodyBoneNames", [node](Args a) {
    node->SetBodyBoneNames(TextOf(Arg(a, 0)), TextsOf(Arg(a, 1)));
    return value::Values{};
  });
  AddOperation(object, "SetBoneTwist", [node](Args a) {
    node->SetBoneTwist(TextsOf(Arg(a, 0)));
    return value::Values{};
  });
  AddOperation(object, "CreateResource", [node](Args a) {
    const auto path = ScriptPath(Arg(a, 0), "CreateResource");
    if (!path) return value::Values{};
    std::vector<std::pair<std::string, double>> animations;
    if (const value::TablePtr list = Arg(a, 3).asTable())
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (const value::TablePtr entry = list->rawget(i).asTable()) {
          const auto animation = ScriptPath(entry->rawget(std::int64_t{1}), "CreateResource");
          if (!animation) return value::Values{};
          animations.emplace_back(*animation, entry->rawget(std::int64_t{2}).asNumber().value_or(0.0));
        }
    node->CreateResource(*path, static_cast<int>(Arg(a, 1).asNumber().value_or(0.0)), TextOf(Arg(a, 2)),
                         animations);
    return value::Values{};
  });
  AddOperation(object, "BindPose", [node](Args) {
    node->BindPose();
    return value::Values{};
  });
  AddOperation(object, "UpdateSkeleton", [node](Args a) {
    std::vector<maths::vector3> points;
    if (const value::TablePtr list = Arg(a, 0).asTable())
      for (std::int64_t i = 1; i <= list->length(); ++i)
        points.push_back(VectorOf(list->rawget(i)).value_or(maths::vector3(std::nanf(""))));
    const SkeletonNode::Pose pose = node->UpdateSkeleton(points, VectorOf(Arg(a, 1)));
    value::TablePtr positions = value::Table::Make();
    for (const auto& [name, at] : pose.positions) positions->rawset(name, ListOf(at));
    return value::Values{value::Value(positions), value::Value(pose.rootRotation)};
  });
  AddOperation(object, "CorrectArmsTwist", [node](Args) {
    node->CorrectArmsTwist();
    return value::Values{};
  });
  AddOperation(object, "UpdateTwist", [node](Args) {
    node->UpdateTwist();
    return value::Values{};
  });
  AddOperation(object, "GetCurrentPose", [node](Args) {
    value::Values points;
    for (const maths::vector3& p : node->GetCurrentPose()) points.push_back(ListOf(p));
    return value::Values{value::Value(value::Table::List(points))};
  });
  AddIkOperations(object, node);
  AddColliderOperations(object, node);
  auto texts = [](const std::vector<std::string>& names) {
    value::Values list;
    for (const std::string& name : names) list.push_back(value::Value(name));
    return value::Values{value::Value(value::Table::List(list))};
  };
  AddOperation(object, "GetJointNames", [node, texts](Args) { return texts(node->GetJointNames()); });
  AddOperation(object, "GetBoneRoots", [node, texts](Args) { return texts(node->GetBoneRoots()); });
  AddOperation(object, "SetLoop", [node](Args a) {
    node->SetLoop(Arg(a, 0).truthy());
    return value::Values{};
  });
  AddOperation(object, "Reset", [node](Args a) {
    node->Reset(Arg(a, 0).asNumber());
    return value::Values{};
  });
  AddOperation(object, "Play", [](Args) { return value::Values{}; });
  AddOperation(object, "Stop", [](Args) { return value::Values{}; });
  AddOperation(object, "GetFrameCount", [](Args) { return value::Values{}; });
  AddOperation(object, "Destroy", [node](Args) {
    node->Destroy();
    return value::Values{};
  });
  return value::Value(object);
}

value::Value SkeletonModule() {
  value::TablePtr module = value::Table::Make();
  AddOperation(module, "new", [](Args) { return value::Values{SkeletonObject()}; });
  return value::Value(module);
}

}  // namespace

void RegisterModelScriptModules(script::ScriptHost& host) {
  host.RegisterModule("halvine3d.model.util", UtilModule());
  host.RegisterModule("halvine3d.model.skeletonnode", SkeletonModule());
}

}  // namespace glimmora::avatar::halvine3d
