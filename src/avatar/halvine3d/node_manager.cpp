/*
 * Drives the avatar from events in two layers: the On... reactions unpack loosely typed payloads,
 * and the operations below them do the work on typed arguments and can be called directly. Both
 * share the item map, the exclusion lists and the skeleton and pose nodes. Loading order matters:
 * SkeletonLoaded binds the items in the map at that moment, and ChangeMeshNodeFinished judges
 * exclusions by what is loaded when it runs. Within a frame, UpdateIK solves towards targets read
 * from the pose node, so UpdatePose has to come first for them to be current.
 */
#include "avatar/halvine3d/node_manager.h"

#include <limits>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/model/item_node_value.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "avatar/halvine3d/soft_body.h"
#include "avatar/halvine3d/utility.h"
#include "avatar/halvine3d/vector_value.h"
#include "core/logging.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/nodes/default_scene.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

constexpr EventId kMeshNode = VocabularyEvent(Event::ON_CREATE_MESH_NODE);
constexpr EventId kMeshNodeFinished = VocabularyEvent(Event::ON_CREATE_MESH_NODE_FINISHED);
constexpr EventId kSkeletonFinished = VocabularyEvent(Event::ON_CREATE_SKELETON_FINISHED);
constexpr EventId kPhysicsFinished = VocabularyEvent(Event::ON_CREATE_BULLET_FINISHED);
constexpr EventId kBlendshapeNode = VocabularyEvent(Event::ON_CREATE_BLENDSHAPE_NODE);
constexpr EventId kUpdate = VocabularyEvent(Event::ON_UPDATE);
constexpr EventId kUpdatePose = VocabularyEvent(Event::ON_UPDATE_POSE);
constexpr EventId kUpdateIK = VocabularyEvent(Event::ON_UPDATE_IK);
constexpr EventId kUpdateCL = VocabularyEvent(Event::ON_UPDATE_CL);
constexpr EventId kUpdateExpression = VocabularyEvent(Event::ON_UPDATE_EXPRESSION);

// The texts of an exclusion list; none when the value is no list.
std::optional<std::vector<std::string>> TextsOf(const value::Value& v) {
  // Entries that are not text are dropped without a log. An empty list gives an empty vector, not
  // none, and ChangeMeshNode relies on the difference: the empty vector replaces a stored
  // exclusion, none leaves it.
  const value::TablePtr list = v.asTable();
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i)
    if (const std::string* text = list->rawget(i).asString()) texts.push_back(*text);
  return texts;
}

// Looked up at each use and not kept, so the physics follows a change of default scene; null when
// there is no scene, which callers must test.
std::shared_ptr<tamrixcore::PhysicsWorld> DefaultWorld() {
  const tamrixcore::ScenePtr scene = render::GetDefaultScene();
  return scene ? scene->GetPhysicWorld() : nullptr;
}

}  // namespace

const value::NativeTypeRecord& NodeManager::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("halvine3d.NodeManager", nullptr);
  return *record;
}

std::shared_ptr<NodeManager> NodeManagerOf(const value::Value& v) {
  return v.asHandleOf<NodeManager>();
}

void NodeManager::Register(EventObserver& observer) {
  // The parameter type fixes one signature for all reactions, which is why even those that ignore
  // their payload take it.
  const auto bind = [&](EventId event, void (NodeManager::*method)(const value::Values&)) {
    observer.Register(event, CreateInovation(this, method));
  };
  bind(kMeshNode, &NodeManager::OnCreateMeshNode);
  bind(kMeshNodeFinished, &NodeManager::OnCreateMeshNodeFinished);
  bind(kSkeletonFinished, &NodeManager::OnCreateSkeletonFinished);
  bind(kPhysicsFinished, &NodeManager::OnCreatePhysicsFinished);
  bind(kUpdate, &NodeManager::OnUpdate);
  bind(kUpdateIK, &NodeManager::OnUpdateIK);
  bind(kUpdateCL, &NodeManager::OnUpdateCL);
  bind(kUpdatePose, &NodeManager::OnUpdatePose);
  bind(kBlendshapeNode, &NodeManager::OnCreateBlendshapeNode);
  bind(kUpdateExpression, &NodeManager::OnUpdateExpression);
}

// Creation inside a const getter is why the field is mutable: a mere read can make the root. The
// reference is to the field itself, so it turns null when ReleaseResource runs; copy the pointer
// to hold on to the node.
const std::shared_ptr<render::TransNode>& NodeManager::parentNode() const {
  if (!parentNode_) {
    parentNode_ = std::make_shared<render::TransNode>();
    parentNode_->SetName("AvatarRoot");
  }
  return parentNode_;
}

// Made on demand like the avatar root, but ReleaseResource leaves this one in place, together with
// the expression nodes below it.
const std::shared_ptr<render::TransNode>& NodeManager::expressionRoot() const {
  if (!expressionRoot_) {
    expressionRoot_ = std::make_shared<render::TransNode>();
    expressionRoot_->SetName("ExpressionRoot");
  }
  return expressionRoot_;
}

// The reactions: each reads its list and hands typed values on.

void NodeManager::OnCreateMeshNode(const value::Values& payload) {
  // The payload's first entry is the event's list. Positions in an EventPayload count from 0,
  // whereas those in a value table count from 1.
  const EventPayload list = EventPayload(payload).List(0);
  const value::Value type = list.At(0);
  const std::shared_ptr<SkinedRenderNode> parent = ItemNodeOf(list.At(2));
  if (!type.isString() || !parent) {
    core::ERROR("NodeManager: an item without a text type or a parent node is not placed");
    return;
  }
  // Nil keeps the type's earlier exclusion silently, a list replaces it, and anything else is
  // logged and then treated like nil. The item is placed in all three cases.
  const value::Value exclusion = list.At(1);
  std::optional<std::vector<std::string>> excluded = TextsOf(exclusion);
  if (!excluded && !exclusion.isNil())
    core::ERROR("NodeManager: the exclusion of " + *type.asString() + " is no list; its earlier one is kept");
  ChangeMeshNode(*type.asString(), excluded, parent);
}

void NodeManager::OnCreateMeshNodeFinished(const value::Values&) {
  ChangeMeshNodeFinished();
}

void NodeManager::OnCreateSkeletonFinished(const value::Values& payload) {
  const EventPayload list = EventPayload(payload).List(0);
  SkeletonLoaded(list.Flag(0), SkeletonNodeOf(list.At(1)), SkeletonNodeOf(list.At(2)));
}

void NodeManager::OnCreatePhysicsFinished(const value::Values& payload) {
  // Here the soft body is the payload's own first entry, with no list around it. It is passed on
  // still wrapped, because BulletLoaded stores the value itself.
  BulletLoaded(EventPayload(payload).At(0));
}

void NodeManager::OnCreateBlendshapeNode(const value::Values& payload) {
  const MeshNodePtr mesh = EventPayload(payload).List(0).Native<MeshNode>(0);
  if (!mesh) {
    core::ERROR("NodeManager: OnCreateBlendshapeNode without a mesh node");
    return;
  }
  BlendshapeNodeCreated(mesh);
}

void NodeManager::OnUpdate(const value::Values& payload) {
  Update(EventPayload(payload).List(0).At(0).asNumber().value_or(0.0));
}

void NodeManager::OnUpdatePose(const value::Values& payload) {
  // Leaving before the checks keeps poses that arrive ahead of the skeleton from being logged as
  // errors.
  if (!skeletonNode) return;
  const EventPayload list = EventPayload(payload).List(0);
  const value::Value given = list.At(1);
  const value::Table* positions = given.tablePointer();
  // A value that is no table counts as 0 positions and meets the same refusal as a short list.
  // Positions beyond kPoseBones are accepted but not read.
  const std::int64_t count = positions ? positions->length() : 0;
  if (count < kPoseBones) {
    core::ERROR("NodeManager: a pose needs " + std::to_string(kPoseBones) + " joint positions, got " +
                std::to_string(count) + "; nothing moves");
    return;
  }
  // Clearing first matters because a refusal halfway through the loop leaves the buffer partly
  // filled; UpdatePose is reached only with all kPoseBones points in it.
  points_.clear();
  for (std::int64_t i = 1; i <= kPoseBones; ++i) {
    const std::optional<maths::vector3> point = Vector3Of(positions->at(i));
    if (!point) {
      core::ERROR("NodeManager: joint position " + std::to_string(i) +
                  " is not three numbers; nothing moves");
      return;
    }
    points_.push_back(*point);
  }
  UpdatePose(list.At(0).asNumber().value_or(0.0), points_, Vector3Of(list.At(2)), Vector3Of(list.At(3)));
}

void NodeManager::OnUpdateIK(const value::Values& payload) {
  const EventPayload list = EventPayload(payload).List(0);
  // An entry that is no number becomes 0.0 and is not skipped, so later scores keep their
  // positions: {0.9, "x", 0.7} is read as 0.9, 0.0, 0.7. Without a table the scores stay empty.
  scores_.clear();
  const value::Value given = list.At(2);
  if (const value::Table* scores = given.tablePointer())
    for (std::int64_t i = 1, n = scores->length(); i <= n; ++i)
      scores_.push_back(scores->at(i).asNumber().value_or(0.0));
  UpdateIK(Vector3Of(list.At(0)), Vector3Of(list.At(1)), scores_);
}

void NodeManager::OnUpdateCL(const value::Values&) {
  UpdateCL();
}

void NodeManager::OnUpdateExpression(const value::Values& payload) {
  const EventPayload list = EventPayload(payload).List(0);
  // Stays none when there is no posture or its field holds no quaternion; the expression data is
  // handed on either way.
  std::optional<maths::Quaternion> rotation;
  if (const value::TablePtr posture = list.Table(1)) {
    const value::Value given = posture->rawget("rotation");
    if (const maths::Quaternion* q = given.as<maths::Quaternion>()) rotation = *q;
  }
  UpdateExpression(list.At(0).asNumber().value_or(0.0), rotation, list.At(2));
}

// The operations.

void NodeManager::ChangeMeshNode(const std::string& itemType,
                                 const std::optional<std::vector<std::string>>& exclusion,
                                 const std::shared_ptr<SkinedRenderNode>& parent) {
  // This test has to precede the map access, which adds an entry for a new type. Since no null
  // parent gets stored, the loops over items_ can dereference each item without a check.
  if (!parent) return;
  std::shared_ptr<SkinedRenderNode>& held = items_[itemType];
  // A first item finds a null entry and has nothing to hide, and a node sent again for its own
  // type is not hidden. `held` refers to the map entry, so the assignment below replaces the item
  // there.
  if (held && held != parent) held->SetShow(false);
  held = parent;
  parentNode()->AttachNode(*parent);
  if (exclusion) exclusions_[itemType] = *exclusion;
  // Shown regardless of exclusions, so ChangeMeshNodeFinished has to run afterwards for them to
  // take effect.
  parent->SetShow(true);
}

void NodeManager::ChangeMeshNodeFinished() {
  // With "dress" excluding "skirt" and both loaded, it is the dress that is hidden. Presence in
  // the map decides, not visibility, so two items that exclude each other are both hidden. A list
  // whose own type has no item is skipped.
  for (const auto& [type, excluded] : exclusions_) {
    const auto item = items_.find(type);
    if (item == items_.end()) continue;
    for (const std::string& other : excluded)
      if (items_.contains(other)) {
        item->second->SetShow(false);
        break;
      }
  }
}

bool NodeManager::SkeletonLoaded(bool hasScale, const std::shared_ptr<SkeletonNode>& skeleton,
                                 const std::shared_ptr<SkeletonNode>& pose) {
  // Tested before any field is assigned, so a refused load leaves the earlier nodes, their values
  // and the neck as they were.
  if (!skeleton || !skeleton->skeleton) {
    core::ERROR("NodeManager: OnCreateSkeletonFinished without a skeleton node; nothing is bound");
    return false;
  }
  skeletonNode = skeleton;
  skeletonNodePose = pose;
  // Wrapped once here, not at each read. The two values must change together with the two nodes,
  // because SkeletonValue picks one by comparing node pointers.
  skeletonValue_ = value::Value(std::make_shared<SkeletonNodeValue>(skeleton));
  poseValue_ = pose ? value::Value(std::make_shared<SkeletonNodeValue>(pose)) : value::Value();
  for (const auto& [type, item] : items_) item->SetSkeleton({hasScale, skeleton, pose});
  // Forgotten before the search, so that a skeleton without the joint does not leave the previous
  // skeleton's neck in use.
  neck_.reset();
  if (const tamrixcore::NodePtr host = skeleton->skeleton->GetHostNode())
    if (const tamrixcore::NodePtr joint = host->GetNodeByName(kNeckJoint))
      neck_ = render::TransNode::ViewOf(joint);
  // A missing neck is logged but is no failure: the load still answers true, and UpdateExpression
  // skips the turn.
  if (!neck_)
    core::LOG("NodeManager: the skeleton has no joint " + std::string(kNeckJoint) +
              "; the neck is not turned");
  return true;
}

bool NodeManager::BulletLoaded(const value::Value& softBody) {
  if (!softBody.asHandleOf<SoftBody>()) {
    core::ERROR("NodeManager: OnCreatePhysicsFinished without a soft body");
    return false;
  }
  // No check for duplicates: a soft body announced twice is updated twice a frame.
  softBodies_.push_back(softBody);
  return true;
}

void NodeManager::BlendshapeNodeCreated(const MeshNodePtr& mesh) {
  if (!mesh) return;
  expressionNodes_.push_back(mesh);
  expressionRoot()->AttachNode(*mesh);
}

void NodeManager::Update(double) {
  // One call covers 1/30 s, which is ten sub-steps of 1/300 s and so within the limit of 20. The
  // world steps before the soft bodies, so their update follows this frame's step.
  if (const std::shared_ptr<tamrixcore::PhysicsWorld> world = DefaultWorld())
    world->Update(kTimeStep, kMaxSubSteps, kFixedStep);
  for (const value::Value& body : softBodies_)
    if (const std::shared_ptr<SoftBody> soft = body.asHandleOf<SoftBody>()) soft->update();
}

bool NodeManager::UpdatePose(double, const std::vector<maths::vector3>& points,
                             const std::optional<maths::vector3>& cameraT,
                             const std::optional<maths::vector3>& cameraR) {
  if (!skeletonNode) return false;
  // Repeated here for direct callers, whose points have not passed through OnUpdatePose.
  if (points.size() < static_cast<std::size_t>(kPoseBones)) {
    core::ERROR("NodeManager: a pose needs " + std::to_string(kPoseBones) + " joint positions, got " +
                std::to_string(points.size()) + "; nothing moves");
    return false;
  }
  // With a pose node the skeleton node does not receive the points here; it follows in UpdateIK,
  // through the pose node's targets.
  if (skeletonNodePose) {
    skeletonNodePose->UpdateSkeleton(points, cameraT, cameraR);
  } else {
    skeletonNode->UpdateSkeleton(points, cameraT, cameraR);
    // Has to come before UpdateTwist, which copies rotations to the twist bones and would
    // otherwise copy the uncorrected arms.
    skeletonNode->CorrectArmsTwist();
  }
  skeletonNode->UpdateTwist();
  return true;
}

bool NodeManager::UpdateIK(const std::optional<maths::vector3>& cameraT,
                           const std::optional<maths::vector3>& cameraR, const std::vector<double>& scores) {
  // Without a pose node, UpdatePose has fitted the skeleton node directly, so false here means
  // there was nothing to solve, not that solving failed.
  if (!skeletonNode || !skeletonNodePose) return false;
  const auto [targets, rootRotation] = skeletonNodePose->GetTargets();
  skeletonNode->UpdateTargetsAndKinematics(targets, rootRotation, cameraT, cameraR, scores, kErrorBound,
                                           kIterations);
  return true;
}

void NodeManager::UpdateCL() {
  // A borrowed pointer for the length of this call; the members keep owning the node.
  SkeletonNode* colliders = skeletonNodePose ? skeletonNodePose.get() : skeletonNode.get();
  if (!colliders) return;
  if (const std::shared_ptr<tamrixcore::PhysicsWorld> world = DefaultWorld())
    colliders->HandleCollider(world->GetCollisionRecords());
}

void NodeManager::UpdateExpression(double, const std::optional<maths::Quaternion>& postureRotation,
                                   const value::Value& data) {
  // The neck is left as it is unless a posture was given, the joint was found and it has a
  // transform.
  if (postureRotation && neck_ && neck_->trans) neck_->trans->SetWorldRotation(*postureRotation);
  for (const MeshNodePtr& mesh : expressionNodes_) mesh->UpdateExpression(data);
}

std::shared_ptr<render::RenderNode> NodeManager::GetMeshNode(const std::string& itemType, int n) const {
  // A lookup with find adds no entry for an unknown type; the range of n is checked by GetSubNode.
  const auto item = items_.find(itemType);
  return item == items_.end() ? nullptr : item->second->GetSubNode(n);
}

void NodeManager::ReleaseResource() {
  // The exclusion lists, soft bodies and expression nodes are kept, so an old exclusion applies
  // again once an item of its type is loaded. Pose, inverse-kinematics and collider updates do
  // nothing until another skeleton arrives.
  items_.clear();
  skeletonNode.reset();
  skeletonNodePose.reset();
  // These values share ownership of the nodes, so leaving them set would keep the nodes alive
  // after the pointers are reset.
  skeletonValue_ = poseValue_ = value::Value();
  neck_.reset();
  parentNode_.reset();
}

value::Value NodeManager::SkeletonValue(const std::shared_ptr<SkeletonNode>& node) const {
  if (!node) return {};
  // Compared by identity, so a node from an earlier skeleton load gives an empty value.
  return node == skeletonNode ? skeletonValue_ : node == skeletonNodePose ? poseValue_ : value::Value();
}

void DescribeNodeManagerClass(value::ClassTable& classes) {
  using value::NativeType;
  value::ClassBuilder<NodeManager>(classes)
      .Member("parentNode", NativeType::DT_OBJECT,
              [](const NodeManager& m) { return value::Value(m.parentNode()->node); })
      .Member("skeletonNode", NativeType::DT_OBJECT,
              [](const NodeManager& m) { return m.SkeletonValue(m.skeletonNode); })
      .Member("skeletonNodePose", NativeType::DT_OBJECT,
              [](const NodeManager& m) { return m.SkeletonValue(m.skeletonNodePose); })
      .Method("GetMeshNode",
              [](const NodeManager& m, const std::string& itemType, std::int64_t n) {
                // The range is checked in 64 bits before narrowing: 4294967297 would typically
                // become 1 as an int and answer with the first mesh.
                const std::shared_ptr<render::RenderNode> mesh =
                    n < 1 || n > std::numeric_limits<int>::max()
                        ? nullptr
                        : m.GetMeshNode(itemType, static_cast<int>(n));
                if (!mesh) return value::Value();
                // A MeshNode goes out as itself; another kind of render node is represented by its
                // native node.
                if (auto native = std::dynamic_pointer_cast<MeshNode>(mesh)) return value::Value(native);
                return value::Value(mesh->node);
              })
      .Method("GetSoftbodies",
              [](const NodeManager& m) { return value::Value(value::Table::List(m.GetSoftbodies())); })
      .Method("ReleaseResource", &NodeManager::ReleaseResource);
}

}  // namespace glimmora::avatar::halvine3d
