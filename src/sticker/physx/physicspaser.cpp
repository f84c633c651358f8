/*
 * Turns a physics file into rigid bodies and joints on the nodes of a model, then switches their
 * simulation on and off. The constructor does all the building: bodies come first and record their
 * nodes in bodyNodes_, which the joints then use to resolve their indexes. Faulty entries are
 * logged through Fail and left out while the rest is still built. Afterwards isenable holds the
 * on/off state, and the enable and disable calls walk rigidBodies; the joints are not switched
 * themselves.
 */
#include "sticker/physx/physicspaser.h"

#include <array>
#include <iostream>
#include <map>
#include <optional>
#include <tuple>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::sticker {

namespace {

using tamrixcore::CT_CONFIGURABLE_JOINT;
using tamrixcore::CT_RIGID_BODY;
using tamrixcore::CT_SPRING_JOINT;

// The file's shape numbers.
constexpr double kBoxShape = 1, kCapsuleShape = 2;

void Fail(const std::string& text) {
  core::ERROR("physicspaser: " + text);
}

// A list of numbers of at least `count` entries, or none.
std::optional<std::vector<float>> Numbers(const value::Value& list, std::size_t count) {
  // Entries count from 1. A longer list is accepted and its tail ignored, so [1, 2, 3, 9] read for
  // three gives 1, 2, 3; a single non-number rejects the whole list.
  value::TablePtr table = list.asTable();
  if (!table || table->length() < static_cast<std::int64_t>(count)) return std::nullopt;
  std::vector<float> numbers;
  for (std::int64_t i = 1; i <= static_cast<std::int64_t>(count); ++i) {
    const std::optional<double> n = table->rawget(i).asNumber();
    if (!n) return std::nullopt;
    numbers.push_back(static_cast<float>(*n));
  }
  return numbers;
}

// The entry must not be null. MakeJoint keeps to this by calling here after both body nodes were
// found, which a null entry cannot achieve.
std::optional<maths::vector3> Vector(const value::TablePtr& entry, const char* key) {
  const std::optional<std::vector<float>> n = Numbers(entry->rawget(key), 3);
  if (!n) return std::nullopt;
  return maths::vector3((*n)[0], (*n)[1], (*n)[2]);
}

std::string Describe(const char* kind, std::size_t index) {
  return std::string(kind) + " " + std::to_string(index);
}

}  // namespace

physicspaser::physicspaser(runtime::Runtime& runtime, const std::string& phyxConfigPath,
                           std::shared_ptr<render::ModelNode> model,
                           std::shared_ptr<render::TransNode> headnode)
    : model(std::move(model)), headnode(std::move(headnode)), runtime_(runtime) {
  // Runs in the constructor body because it reads model, headnode and runtime_, which must be
  // initialised by then.
  SetupPhysxToModel(phyxConfigPath);
}

tamrixcore::NodePtr physicspaser::findNode(const std::string& name) const {
  // "head" is reserved for the head node, so a skeleton node of that name cannot be reached here.
  if (name == "head") return headnode ? headnode->node : nullptr;
  if (!model || !model->skeletonNode || !model->skeletonNode->node) return nullptr;
  return model->skeletonNode->node->GetNodeByName(name);
}

void physicspaser::SetupPhysxToModel(const std::string& phyxConfigPath) {
  // A physics file is what a package names: read only where the file service's package rule admits it.
  if (!runtime_.Get<corelib::IFileSystem>().ConfinePackageFile(phyxConfigPath, "physics file")) {
    Fail("the physics file " + phyxConfigPath + " is refused: no bodies, no joints");
    return;
  }
  phyxConfig = runtime_.Get<core::OrvelJson>().LoadJsonFile(phyxConfigPath);
  value::TablePtr config = phyxConfig.asTable();
  // Leaving here skips the render queue as well: the model is not filed, and the body and joint
  // lists stay empty.
  if (!config) {
    Fail("the physics file " + phyxConfigPath + " cannot be read: no bodies, no joints");
    return;
  }
  if (model) {
    auto& queue = runtime_.Get<render::RenderQueue>();
    if (config->rawget("cull").asBoolean().value_or(false))
      queue.After(model);
    else
      queue.Queue(render::RenderLayer::Sticker, model);
  }
  // A key of the wrong kind (a text where the list of bodies or joints goes) is said, not passed over.
  for (const char* key : {"rigidBody", "springJoint", "configJoint"})
    if (const value::Value given = config->rawget(key); !given.isAbsent() && !given.asTable())
      Fail("the physics file " + phyxConfigPath + ": " + key + " is of the kind " +
           std::string(value::KindName(given.kind())) + ", not a list: it is left out");
  value::TablePtr bodies = config->rawget("rigidBody").asTable();
  bodyNodes_.assign(1, nullptr);  // indexes count from 1
  // MakeBody adds exactly one slot per call, so the size before the call is the index of the body
  // about to be made, starting at 1.
  for (std::int64_t i = 1; bodies && i <= bodies->length(); ++i)
    MakeBody(bodies->rawget(i), bodyNodes_.size());
  // Joints wait until all bodies exist, because they look up both ends in bodyNodes_ and may name
  // any body of the file.
  for (const auto& [key, type, kind] : {std::tuple{"springJoint", CT_SPRING_JOINT, "springJoint"},
                                        std::tuple{"configJoint", CT_CONFIGURABLE_JOINT, "configJoint"}}) {
    value::TablePtr list = config->rawget(key).asTable();
    for (std::int64_t i = 1; list && i <= list->length(); ++i) MakeJoint(list->rawget(i), type, kind);
  }
  isenable = false;
}

void physicspaser::MakeBody(const value::Value& value, std::size_t index) {
  // The slot is taken before anything can fail, so a skipped body does not shift later ones. If
  // the second of three is skipped, bodyNodes_ holds null, node 1, null, node 3, and joints still
  // reach the third as 3. rigidBodies has no such gaps and holds two entries, so a file index must
  // not be used on it.
  bodyNodes_.push_back(nullptr);
  value::TablePtr entry = value.asTable();
  const std::string* name = entry ? entry->rawget("joint").asString() : nullptr;
  tamrixcore::NodePtr node = name ? findNode(*name) : nullptr;
  if (!node) {
    Fail(Describe("rigidBody", index) + ": no node " + (name ? "\"" + *name + "\"" : "named") +
         (model && model->skeletonNode ? "" : " (the model has no skeleton)") + ": the body is skipped");
    return;
  }
  auto body = std::dynamic_pointer_cast<tamrixcore::RigidBodyComponent>(node->CreateComponent(CT_RIGID_BODY));
  if (!body) {
    Fail(Describe("rigidBody", index) + ": its node takes no rigid body: the body is skipped");
    return;
  }
  // A missing or different shape number matches neither constant, and the body keeps its default
  // shape without a message.
  const std::optional<double> shape = entry->rawget("shape").asNumber();
  if (shape == kBoxShape || shape == kCapsuleShape) {
    // The count depends on the shape: [0.1, 0.4] is a capsule of radius 0.1 and height 0.4, but
    // too short for a box. A rejected size does not end the method; the body is still finished and
    // registered.
    const std::optional<std::vector<float>> size = Numbers(entry->rawget("size"), shape == kBoxShape ? 3 : 2);
    if (!size) {
      Fail(Describe("rigidBody", index) + ": its size is missing: it keeps the default shape");
    } else if (shape == kBoxShape) {
      body->SetCollisionShape(tamrixcore::CST_BOX);
      body->SetBoxHalfExtent({(*size)[0], (*size)[1], (*size)[2]});
    } else {
      body->SetCollisionShape(tamrixcore::CST_CAPSULE);
      body->SetCapsuleRadius((*size)[0]);
      body->SetCapsuleHeight((*size)[1]);
    }
  }
  // Without the key, the component's own setting stays as it is.
  if (const std::optional<bool> kinematic = entry->rawget("kinematic").asBoolean())
    body->SetKinematic(*kinematic);
  body->Awake();
  // Collision and simulation stay off until EnablePhysics, so a newly built body matches isenable
  // being false.
  body->DisableCollision();
  body->DisableSimulation();
  rigidBodies.push_back(body);
  // Filled in last, so a non-null slot means that its node has a rigid body, which MakeJoint
  // relies on.
  bodyNodes_.back() = node;
}

void physicspaser::MakeJoint(const value::Value& value, tamrixcore::ComponentType type, const char* kind) {
  value::TablePtr entry = value.asTable();
  // The number counts the joints made so far in both lists, not the place in the file: after two
  // spring joints, the first configJoint entry is reported as "configJoint 3".
  const std::string what = std::string(kind) + " " + std::to_string(joints.size() + 1);
  const auto nodeOf = [&](const char* key) -> tamrixcore::NodePtr {
    const std::optional<std::int64_t> i = entry ? entry->rawget(key).asInteger() : std::nullopt;
    // With three bodies the vector has four slots, so 1 to 3 are accepted; 0, negative and larger
    // indexes give null, just like a skipped body.
    return i && *i >= 1 && *i < static_cast<std::int64_t>(bodyNodes_.size()) ? bodyNodes_[*i] : nullptr;
  };
  tamrixcore::NodePtr a = nodeOf("jointA"), b = nodeOf("jointB");
  // Equal nodes are refused too, so a joint cannot tie a body to itself.
  if (!a || !b || a == b) {
    Fail(what + ": jointA or jointB names no body of the file: the joint is skipped");
    return;
  }
  const bool spring = type == CT_SPRING_JOINT;
  // Every vector is read before a node or component is created, so a faulty entry leaves the scene
  // unchanged. A spring joint needs all eight vectors, a configurable joint the last four.
  std::vector<const char*> keys = {"LinearLow", "LinearHigh", "AngularLow", "AngularHigh"};
  if (spring) keys.insert(keys.begin(), {"stiffLinear", "stiffAngular", "dampingLinear", "dampingAngular"});
  std::map<std::string, maths::vector3> vectors;
  for (const char* key : keys) {
    const std::optional<maths::vector3> v = Vector(entry, key);
    if (!v) {
      Fail(what + ": " + key + " is not three numbers: the joint is skipped");
      return;
    }
    vectors[key] = *v;
  }
  // A node carries one joint of a kind: a further one from the same body lies on a node of its own
  // under the body's node.
  tamrixcore::NodePtr carrier = a;
  // If the body's node has no host scene, no child can be made and the carrier remains the body's
  // own node; the check after CreateComponent then decides whether the joint is usable.
  if (a->GetComponent(type))
    if (tamrixcore::ScenePtr scene = a->GetHostScene()) {
      carrier = scene->CreateNode(tamrixcore::CT_NODE);
      carrier->SetName("physicspaser " + what);
      a->AttachNode(carrier);
    }
  auto joint = std::dynamic_pointer_cast<tamrixcore::JointComponent>(carrier->CreateComponent(type));
  // A joint that already has a connected body is in use, and connecting it again would take it
  // away from its earlier pair.
  if (!joint || joint->GetConnectedBody()) {
    Fail(what + ": its node takes no joint of that kind: the joint is skipped");
    return;
  }
  joints.push_back(joint);
  // The component is there because bodyNodes_ holds a node only after its rigid body was created.
  joint->ConnectBody(b->GetComponentAs<tamrixcore::RigidBodyComponent>(CT_RIGID_BODY));
  if (auto* springJoint = dynamic_cast<tamrixcore::SpringJointComponent*>(joint.get())) {
    springJoint->SetStiffness(vectors["stiffLinear"], vectors["stiffAngular"]);
    springJoint->SetDamping(vectors["dampingLinear"], vectors["dampingAngular"]);
  }
  joint->SetLinearLimit(vectors["LinearLow"], vectors["LinearHigh"]);
  joint->SetAngularLimit(vectors["AngularLow"], vectors["AngularHigh"]);
  // Set once the other body is connected and the limits are in place; configurable joints skip
  // this step.
  if (spring) joint->SetEquilibriumPoint();
}

void physicspaser::EnablePhysics() {
  if (isenable) return;
  isenable = true;
  // The model goes to frame 0 before the bodies are switched on, so that simulation starts from
  // the same pose on every enable, including the restart after a change of faces.
  if (model) {
    model->Reset(0);
    model->UpdateAnimation(0);
  }
  for (const auto& body : rigidBodies) {
    body->EnableCollision();
    body->EnableSimulation();
    // Clears motion left from an earlier run; otherwise a body would carry its old velocity into
    // the new start.
    body->CleanMotion();
  }
}

void physicspaser::DisablePhysics() {
  // The first call after an enable takes the lower branch and just stops the bodies. Inheritance
  // is restored by a call made while physics is already off, so a restart through
  // OnHeadIndexChange does not touch it.
  if (!isenable) {
    for (const auto& body : rigidBodies)
      if (tamrixcore::NodePtr host = body->GetHostNode())
        if (tamrixcore::TransformComponent* transform = host->GetTransform()) transform->SetInherit(true);
    return;
  }
  isenable = false;
  for (const auto& body : rigidBodies) {
    body->DisableCollision();
    body->DisableSimulation();
  }
}

void physicspaser::OnHeadIndexChange() {
  if (!isenable) return;
  // The order matters: EnablePhysics returns at once while isenable is true, so without the
  // disable nothing would restart.
  DisablePhysics();
  EnablePhysics();
  std::cout << "reset motion!" << std::endl;
}

void physicspaser::AttachDebugRender(const tamrixcore::NodePtr& joint) {
  tamrixcore::ScenePtr scene = render::GetDefaultScene();
  tamrixcore::NodePtr node = scene ? scene->CreateNode(tamrixcore::CT_NODE) : nullptr;
  if (!node || !joint || joint->isReleased()) {
    Fail("AttachDebugRender needs a node and the default scene");
    // The node is created before the joint is checked, so it has to be removed again here. A node
    // implies a scene, which makes the call valid.
    if (node) scene->DeleteNode(node);
    return;
  }
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  // Material and mesh are handed over as metadata before CreateResource, so that both are known
  // when the resource is made.
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kDebugMaterial));
  render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>(kDebugMesh));
  auto transform = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
      node->CreateComponent(tamrixcore::CT_TRANSFORM));
  render->CreateResource();
  joint->AttachNode(node);
  // Scale and position are local to the joint the cube now hangs from, so it sits at the joint's
  // origin and moves with it.
  transform->SetLocalScale(maths::vector3(kDebugScale));
  transform->SetLocalPosition(maths::vector3(0.0f));
  // The three lists grow together: the same index in renders, nodes and trans belongs to one cube.
  renders.push_back(render);
  nodes.push_back(node);
  trans.push_back(transform);
}

}  // namespace glimmora::sticker
