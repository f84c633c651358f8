/*
 * Makes a soft body from a proxy mesh and lets its motion drive skeleton joints through inverse
 * skinning. Initialize builds everything in a fixed order: shape, soft body, parameters, one
 * settling step, the vertex-to-joint bind, then the anchors that tie vertices to joints. After
 * that, update copies the simulated vertices into the proxy's vertex stream and runs the inverse
 * skinning on that stream. The stream is thus the shared state: both the bind and each update read
 * what the soft body has just written to it.
 */
#include "avatar/halvine3d/bullet_node.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "avatar/halvine3d/vector_value.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using tamrixcore::ComponentType;

// Half extents, so an anchor box measures 1 unit along each side.
constexpr maths::vector3 kAnchorHalfExtent{0.5f, 0.5f, 0.5f};
constexpr maths::vector3 kSettlingGravity{0.0f, 0.0f, 0.0f};
constexpr maths::vector3 kGravity{0.0f, -10.0f, 0.0f};
constexpr double kSettlingStep = 0.01, kSettlingFixedStep = 1.0 / 60.0;
constexpr int kSettlingSubSteps = 10;

// A whole number written as decimal text (a key of the baked file).
std::optional<int> WholeOf(std::string_view text) {
  // The whole text must be a number that fits in int: "12" gives 12, while "", "12a" and " 12"
  // give nothing.
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// Keys of the baked tables may be text or numbers, and both end up as the same text: 7 and "7"
// give "7". Any other key gives an empty string, which WholeOf rejects.
std::string KeyText(const value::Value& key) {
  if (const std::string* text = key.asString()) return *text;
  if (const std::optional<double> number = key.asNumber())
    return std::to_string(static_cast<long long>(*number));
  return std::string();
}

// Reuses a component that the node already has, so a joint or proxy does not get a second one of
// the same type. The result is null when the created component is not a T.
template <class T>
std::shared_ptr<T> ComponentOn(const tamrixcore::NodePtr& node, ComponentType type) {
  if (auto found = node->GetComponentAs<T>(type)) return found;
  return std::dynamic_pointer_cast<T>(node->CreateComponent(type));
}

}  // namespace

const value::NativeTypeRecord& Bulletnode::Type() {
  // Built on the first call and shared afterwards, so every caller gets the same type record.
  static const value::NativeTypePtr record = value::MakeNativeType("halvine3d.Bulletnode", nullptr);
  return *record;
}

// The checks of step 1 and the test for an existing soft body come before any change, so a false
// from them leaves the proxy shown and untouched.
bool Bulletnode::Initialize(const std::string& path, const MeshNodePtr& meshNode,
                            const std::shared_ptr<SkeletonNode>& skeletonNode) {
  // 1. The baked file, and what the build needs of it and of the proxy.
  const value::TablePtr baked = json_.LaodJsonFile(path).asTable();
  if (!baked) return false;  // the JSON loader has logged why
  const value::TablePtr param = baked->rawget("param").asTable();
  const std::optional<double> mass = param ? param->rawget("mass").asNumber() : std::nullopt;
  // Written as a negated comparison so that NaN is refused along with zero and negative masses.
  if (!mass || !(*mass > 0.0)) {
    core::ERROR("Bulletnode: the soft-body file " + path + " gives no positive param.mass; nothing is built");
    return false;
  }
  const tamrixcore::VertexStreamPtr stream = meshNode ? meshNode->GetVertexStream() : nullptr;
  const tamrixcore::IndicesStreamPtr indices = meshNode ? meshNode->GetIndexStream() : nullptr;
  const tamrixcore::ScenePtr scene = meshNode && meshNode->node ? meshNode->node->GetHostScene() : nullptr;
  if (!stream || !indices || !scene) {
    core::ERROR("Bulletnode: the proxy mesh of " + path + " has no vertex and index streams in a scene");
    return false;
  }

  // ComponentOn would return the existing soft body, and the steps below would then set it up a
  // second time.
  if (meshNode->node->GetComponent(tamrixcore::CT_SOFT_BODY)) {
    core::ERROR("Bulletnode: the proxy mesh of " + path + " is a soft body already; it is kept as it is");
    return false;
  }

  // 2. The proxy is hidden for good: the soft body stands in for it.
  meshNode->SetShow(false);
  vertexStream_ = stream;
  nativeNode_ = meshNode->node;
  physics_ = std::make_unique<tamrixcore::IPhysicSystem>(scene);

  // 3. The soft body and its collision filter.
  softbody_ = ComponentOn<tamrixcore::SoftBodyComponent>(nativeNode_, tamrixcore::CT_SOFT_BODY);
  if (const value::TablePtr collision = baked->rawget("collision").asTable()) {
    // Group and mask are read separately, so a file may give one and leave the other at its
    // default.
    if (const std::optional<double> group = collision->rawget("group").asNumber())
      softbody_->SetCollisionGroup(static_cast<int>(*group));
    if (const std::optional<double> mask = collision->rawget("mask").asNumber())
      softbody_->SetCollisionMask(static_cast<int>(*mask));
  } else {
    core::LOG("Bulletnode: " + path +
              " has no collision; the soft body keeps the engine's default collision group and mask");
  }

  // 4. The mesh shape it is made from.
  shape_ = ComponentOn<tamrixcore::ShapeColliderComponent>(nativeNode_, tamrixcore::CT_SHAPECOLLIDER);
  // The shape must be built first, because Init makes the soft body from it.
  shape_->BuildMeshShape(vertexStream_, indices);

  // 5. The soft body itself, then its parameters.
  if (!softbody_->Init(shape_->GetCollisionShape(), *mass)) return false;  // Init has logged why
  Setbulletparam(param);

  // 6. The inverse skinning.
  invskin_ = ComponentOn<tamrixcore::InverseSkinComponent>(nativeNode_, tamrixcore::CT_WAHBASINVSKIN);
  skeleton_ = skeletonNode;

  // 7. One settling step without gravity, the vertices as it left them, the bind, then gravity.
  physics_->SetGravity(kSettlingGravity);
  physics_->Update(kSettlingStep, kSettlingSubSteps, kSettlingFixedStep);
  // InitBoneAndVertexBind reads its positions from this stream, so the settled vertices have to be
  // written before it runs.
  softbody_->SetVertexDataToVertexStream(*vertexStream_);
  InitBoneAndVertexBind(vertexStream_, baked->rawget("inverse").asTable());
  physics_->SetGravity(kGravity);

  // 8. The anchors.
  Setanchor(baked->rawget("anchor").asTable());
  return true;
}

void Bulletnode::Setbulletparam(const value::TablePtr& param) {
  if (!softbody_) return;
  // A null table or an absent key gives nothing, and the matching setting is then left alone.
  const auto number = [&](const char* key) { return param ? param->rawget(key).asNumber() : std::nullopt; };
  if (const auto margin = number("Magin")) softbody_->SetMagin(*margin);
  if (const auto friction = number("kDF")) softbody_->SetSoftkDF(*friction);
  if (const auto hardness = number("KCH")) softbody_->SetKineticContactHardness(*hardness);
  if (const auto iterations = number("Piterations"))
    softbody_->SetSoftPiterations(static_cast<int>(*iterations));
  if (const auto stiffness = number("Stiffness")) softbody_->SetLinearStiffness(*stiffness);
  if (const auto clusters = number("Clusters")) softbody_->GenerateClusters(static_cast<int>(*clusters));
  // Presence is what counts here, not the value: any entry other than nil turns debugging on.
  if (param && !param->rawget("Debug").isNil()) softbody_->EnableDebug();
  if (const auto pose = number("PoseMatch")) {
    softbody_->SetMatch(false, true);
    softbody_->SetPoseMatch(*pose);
  }
  if (const auto volume = number("VolumeMatch")) {
    softbody_->SetMatch(true, false);
    softbody_->SetVolumeConversation(*volume);
  }
  // Runs even without parameters. Shuffling the constraints keeps the solver from favouring the
  // order in which the mesh listed them.
  softbody_->RandomizeConstraints();
}

void Bulletnode::InitBoneAndVertexBind(const tamrixcore::VertexStreamPtr& stream,
                                       const value::TablePtr& inverse) {
  if (!inverse || !stream || !invskin_) return;
  const std::vector<maths::vector3> positions =
      stream->GetVertexData().value_or(std::vector<maths::vector3>{});
  // Missing normals are replaced by one zero vector per position, so both lists have the same
  // length.
  const std::vector<maths::vector3> normals =
      stream->GetNormalData().value_or(std::vector<maths::vector3>(positions.size(), maths::vector3(0.0f)));
  // Malformed entries in this list and the next are replaced, not skipped, so that later entries
  // keep their index: adjinfo {4, "x", 7} becomes 4, -1, 7. The baked lists count from 1, the
  // vectors from 0.
  std::vector<maths::vector3> znormals;
  if (const value::TablePtr list = inverse->rawget("znormal").asTable())
    for (std::int64_t i = 1, n = list->length(); i <= n; ++i)
      znormals.push_back(Vector3Of(list->rawget(i)).value_or(maths::vector3(0.0f)));
  std::vector<int> adjacent;
  if (const value::TablePtr list = inverse->rawget("adjinfo").asTable())
    for (std::int64_t i = 1, n = list->length(); i <= n; ++i)
      adjacent.push_back(static_cast<int>(list->rawget(i).asNumber().value_or(-1.0)));
  // The joint pairs are added only once the vertex data has been accepted.
  if (!invskin_->SetVertexData(positions, normals, znormals, adjacent)) return;  // logged why

  const value::TablePtr bind = inverse->rawget("bind").asTable();
  if (!bind) return;
  const std::shared_ptr<tamrixcore::SkeletonComponent> skeleton = skeleton_ ? skeleton_->skeleton : nullptr;
  // The key is a joint ID and the value a vertex index. An entry "12" = 40 looks up the joint
  // whose ID is 12 and pairs vertex 40 with it.
  for (const auto& [key, vertex] : *bind) {
    const std::string id = KeyText(key);
    const std::optional<int> number = WholeOf(id);
    // An ID is not a position in the skeleton, so it is first turned into an index and then into a
    // node. Without a skeleton every entry ends in the error below.
    const std::optional<int> index = number && skeleton ? skeleton->GetJointIndexByID(*number) : std::nullopt;
    const tamrixcore::NodePtr joint = index ? skeleton->GetJointByIndex(*index) : nullptr;
    if (!joint) {
      core::ERROR("ERROR,DIDN'T FIND JOINT " + id);
      continue;
    }
    invskin_->AddIndexSkeletonPair(static_cast<int>(vertex.asNumber().value_or(-1.0)), joint);
  }
}

void Bulletnode::Setanchor(const value::TablePtr& anchor) {
  if (!anchor || !softbody_) return;
  // Anchors find their joints by node name under the skeleton's host node, unlike the bind above,
  // which uses joint IDs.
  const tamrixcore::NodePtr host =
      skeleton_ && skeleton_->skeleton ? skeleton_->skeleton->GetHostNode() : nullptr;
  for (const auto& [name, strengths] : *anchor) {
    const std::string jointName = KeyText(name);
    const tamrixcore::NodePtr joint = host ? host->GetNodeByName(jointName) : nullptr;
    const value::TablePtr vertices = strengths.asTable();
    if (!joint || !vertices) {
      core::WARNING("Bulletnode: no joint " + jointName + " to anchor to; its anchors are skipped");
      continue;
    }
    auto body = ComponentOn<tamrixcore::RigidBodyComponent>(joint, tamrixcore::CT_RIGID_BODY);
    if (!body) continue;
    body->SetCollisionShape(tamrixcore::CST_BOX);
    body->SetBoxHalfExtent(kAnchorHalfExtent);
    // A kinematic body follows its node and is not moved by the simulation, so the joint leads the
    // anchored vertices. Its collision is turned off so that the box serves only as a holding
    // point and does not push things away.
    body->SetKinematic(true);
    body->DisableCollision();
    // Both lists grow together, so entry i of rigidbodies_ sits on entry i of joints_.
    rigidbodies_.push_back(body);
    joints_.push_back(joint);
    body->CleanMotion();
    // An entry "15" = 0.5 under a joint ties vertex 15 to that joint's body with influence 0.5. A
    // malformed entry is logged and skipped alone; the joint's other anchors are still added.
    for (const auto& [vertex, strength] : *vertices) {
      const std::optional<int> index = WholeOf(KeyText(vertex));
      const std::optional<double> influence = strength.asNumber();
      if (!index || !influence) {
        core::ERROR("Bulletnode: the anchor " + KeyText(vertex) + " of " + jointName +
                    " is not a vertex and a strength");
        continue;
      }
      softbody_->AppendAnchor(*index, body, true, *influence);
    }
  }
}

// Makes the type known to scripts, which can then call update and fetch the soft body on a node
// they receive.
void DescribeBulletnode(value::ClassTable& classes) {
  classes.Install(Bulletnode::Type());
  value::ClassBuilder<Bulletnode>(classes)
      .Method("update", [](Bulletnode& node) { node.update(); })
      .Method("GetSoftBody", [](const Bulletnode& node) { return node.GetSoftBody(); });
}

void Bulletnode::update() {
  // A proxy deleted with its scene takes its soft body along: nothing is left to follow.
  if (!softbody_ || softbody_->isReleased() || !softbody_->IsReady() || !vertexStream_) return;
  // The copy must come first, since the inverse skinning works from the vertices in this stream.
  // Without an inverse-skin component only the copy takes place.
  softbody_->SetVertexDataToVertexStream(*vertexStream_);
  if (invskin_) invskin_->InverseSkin(*vertexStream_);
}

}  // namespace glimmora::avatar::halvine3d
