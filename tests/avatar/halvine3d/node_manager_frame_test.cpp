// The node manager's frame through the facade: the physics step of every OnUpdate and the soft bodies
// after it, the pose fitting of OnUpdatePOSE on the pose node or the skeleton node, the inverse
// kinematics of OnUpdateIK, the collider reaction of OnUpdateCL, the neck and the expression meshes of
// OnUpdateExpression, and what each does before a skeleton or with input it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/emoji_value.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/soft_body.h"
#include "maths/rotations.h"
#include "node_manager_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "testing/test_class.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using maths::vector3;
using Strings = std::vector<std::string>;

// Fetches the world from the default scene at each call, so the helpers hold no world of their
// own.
std::shared_ptr<tamrixcore::PhysicsWorld> World() {
  return render::GetDefaultScene()->GetPhysicWorld();
}

// A soft body that notes, at each update, its name and how many frames the world had stepped.
class NotingSoftBody : public value::NativeObject, public SoftBody {
 public:
  // Only a reference to the notes is kept, so the vector must outlive the last update of this
  // body.
  NotingSoftBody(std::string name, Strings& notes) : name_(std::move(name)), notes_(notes) {}
  // The count is read at the moment of the update, which shows whether the world's step for that
  // frame came before or after.
  void update() override { notes_.push_back(name_ + " after " + std::to_string(World()->UpdateCount())); }
  static const value::NativeTypeRecord& Type() {
    static const value::NativeTypePtr record = value::MakeNativeType("NotingSoftBody", nullptr);
    return glimmora::testing::InstalledClass(record);
  }

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }

 private:
  std::string name_;
  Strings& notes_;
};

// The direction from a pose bone's joint to its child's, in the node's world.
vector3 BoneDirection(SkeletonNode& node, int bone) {
  // Bones and the entries of children count from 1, with 0 for a bone that has no child, hence the
  // subtractions. Call this only for a bone with a child: 0 - 1 would become a huge index.
  const int child = SkeletonNode::children[static_cast<std::size_t>(bone - 1)];
  const auto from = node.GetJoint(node.bonenamemap[static_cast<std::size_t>(bone - 1)]);
  const auto to = node.GetJoint(node.bonenamemap[static_cast<std::size_t>(child - 1)]);
  return glm::normalize(to->GetWorldPosition() - from->GetWorldPosition());
}

// Every pose bone with a child points where the points say, and the root stands at cameraT / 1000.
void ExpectFollows(SkeletonNode& node, const std::vector<vector3>& points, const vector3& cameraT) {
  // Only directions are compared, because the points need not lie at the skeleton's own bone
  // lengths. Bones without a child have no direction to check and are skipped.
  for (int bone = 1; bone <= kPoseBones; ++bone) {
    const int child = SkeletonNode::children[static_cast<std::size_t>(bone - 1)];
    if (!child) continue;
    const vector3 wanted = glm::normalize(points[static_cast<std::size_t>(child - 1)] -
                                          points[static_cast<std::size_t>(bone - 1)]);
    // A dot product of 0.9999 between unit vectors allows about 0.8 degrees of deviation.
    EXPECT_GT(glm::dot(BoneDirection(node, bone), wanted), 0.9999f) << "pose bone " << bone;
  }
  // Camera vectors are a thousand times the world's units: (100, 1000, 1500) puts the root at
  // (0.1, 1, 1.5).
  EXPECT_LT(glm::distance(node.GetJoint(node.rootbone)->GetWorldPosition(), cameraT / 1000.0f), 1e-5f);
}

// Compares positions by distance and rotations by the absolute dot product, since a quaternion and
// its negative turn alike. Lists of different lengths are never the same.
bool SameStates(const std::vector<std::pair<maths::Quaternion, vector3>>& a,
                const std::vector<std::pair<maths::Quaternion, vector3>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (glm::distance(a[i].second, b[i].second) > 1e-6f ||
        std::abs(glm::dot(a[i].first, b[i].first)) < 1 - 1e-6f)
      return false;
  return true;
}

value::Value Weights(std::initializer_list<std::pair<const char*, float>> weights) {
  emoji::EmojiData data;
  for (const auto& [name, weight] : weights) data.weights_dict[name] = weight;
  return EmojiValue(data);
}

// Builds the table shape that UpdateExpression receives; the tests vary only the rotation and keep
// the position at zero.
value::Value Posture(const maths::Quaternion& rotation) {
  value::TablePtr posture = value::Table::Make();
  posture->rawset("position", value::Value(vector3(0.0f)));
  posture->rawset("rotation", value::Value(rotation));
  return value::Value(posture);
}

TEST_F(NodeManagerTest, EveryUpdateStepsTheWorldByAThirtiethInHundredthsOfThreeWhateverTheFrameTime) {
  const std::shared_ptr<tamrixcore::PhysicsWorld> world = World();
  ASSERT_TRUE(world);
  // The values include zero, an absent one and a text, so the test also covers frame times that
  // are not usable numbers.
  const value::Value frameTimes[] = {value::Num(0.1), value::Num(0.0), value::Num(1.0 / 60), value::Value(),
                                     value::Value("fast")};
  // The starting count is read instead of assumed to be 0, because the default scene's world may
  // already have been stepped.
  std::uint64_t updates = world->UpdateCount();
  for (const value::Value& frameTime : frameTimes) {
    const std::uint64_t steps = world->StepCount();
    facade_.Update(frameTime);
    EXPECT_EQ(world->UpdateCount(), ++updates) << "no soft body loaded: stepped all the same";
    // A span of 1/30 in sub-steps of 1/300 makes ten, well below the limit of 20, so no time is
    // cut off.
    EXPECT_DOUBLE_EQ(world->LastStep().timespan, 1.0 / 30);
    EXPECT_EQ(world->LastStep().maxSubSteps, 20);
    EXPECT_DOUBLE_EQ(world->LastStep().fixedStep, 1.0 / 300);
    // Ten sub-steps a frame; a sub-step's rounding may carry one into the next frame.
    EXPECT_NEAR(static_cast<double>(world->StepCount() - steps), 10.0, 1.0);
  }
  // Checks the total as well as each frame: a sub-step carried over once is acceptable, but
  // repeated losses would add up to more than 1.
  EXPECT_NEAR(static_cast<double>(world->StepCount()), 10.0 * static_cast<double>(updates), 1.0);
}

TEST_F(NodeManagerTest, SoftBodiesUpdateInLoadOrderAfterTheStep) {
  Strings notes;
  auto& observer = runtime_.Get<EventObserver>();
  // Firing the creation event is how a body reaches the manager here, so no real soft body has to
  // be loaded.
  for (const char* name : {"hair", "skirt"})
    observer.Fire(Event::ON_CREATE_BULLET_FINISHED,
                  {value::Value(std::make_shared<NotingSoftBody>(name, notes))});
  // Exactly two also means that no body was left over from elsewhere, which would add its own
  // updates.
  ASSERT_EQ(manager_.GetSoftbodies().size(), 2u);
  const std::uint64_t before = World()->UpdateCount();
  facade_.Update(value::Num(0.1));
  facade_.Update(value::Num(0.1));
  // The first frame must note before + 1, not before: the world has already stepped when the
  // bodies update. Within each frame "hair" comes before "skirt", as they were loaded.
  EXPECT_EQ(
      notes,
      (Strings{"hair after " + std::to_string(before + 1), "skirt after " + std::to_string(before + 1),
               "hair after " + std::to_string(before + 2), "skirt after " + std::to_string(before + 2)}));
}

TEST_F(NodeManagerTest, BeforeASkeletonOnlyTheExpressionMeshesAreDriven) {
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/head.json"));
  const auto head = manager_.expressionNodes().at(0);
  const auto eye = manager_.expressionNodes().at(1);
  corelib::LogCapture log;
  // The fourteen points are well formed, so if nothing happens the cause is the missing skeleton
  // and not refused input.
  const value::Value points = PointList(std::vector<vector3>(14, vector3(0.1f)));
  facade_.UpdatePose(value::Num(0.1), points, value::Value(vector3(0, 1000, 1000)), {});
  facade_.UpdateIK(value::Value(vector3(0, 1000, 1000)), {}, {});
  facade_.UpdateCL();
  facade_.UpdateExpression(value::Num(0.1), Posture(maths::Quaternion(0, 0, 1, 0)),
                           Weights({{"smile", 1.0f}, {"eyeBlink", 0.5f}}));
  EXPECT_FALSE(manager_.skeletonNode);
  EXPECT_FALSE(manager_.neckJoint());
  // "smile" fills the first weight. The second stays 0, since neither name in the record drives
  // it.
  EXPECT_EQ(head->blendshape->GetBlendShapeWeights(), (std::vector<double>{1.0, 0.0}));
  // The same record reaches the eye's morph through "eyeBlink", so one call serves both kinds of
  // expression mesh.
  EXPECT_EQ(eye->morph->GetChannelPercents(0, 0), 0.5);
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "NodeManager")) << "nothing to refuse, nothing done";
  // No record: the weights stay.
  facade_.UpdateExpression(value::Num(0.1), {}, {});
  EXPECT_EQ(head->blendshape->GetBlendShapeWeights(), (std::vector<double>{1.0, 0.0}));
}

TEST_F(NodeManagerTest, WithoutAPoseNodeThePoseFitsTheSkeletonNodeAndTheInverseKinematicsChangeNothing) {
  LoadSkeleton(Skeleton::Default);
  ASSERT_TRUE(manager_.skeletonNode);
  // Without inverse kinematics there is no separate pose node, so the pose goes straight to the
  // node that is drawn from.
  ASSERT_FALSE(manager_.skeletonNodePose);
  SkeletonNode& skeleton = *manager_.skeletonNode;
  const std::vector<vector3> points = RaisedRightArm(skeleton);
  const vector3 cameraT(100, 1000, 1500);
  facade_.UpdatePose(value::Num(0.1), PointList(points), value::Value(cameraT), {});
  ExpectFollows(skeleton, points, cameraT);
  // An absolute check beside the relative ones: the raised hand has to be clearly above the
  // shoulder, whatever directions the helper computed.
  EXPECT_GT(skeleton.GetJoint("m_avg_R_Hand")->GetWorldPosition().y,
            skeleton.GetJoint("m_avg_R_UpperArm")->GetWorldPosition().y + 0.4f);

  const auto states = JointStates(skeleton);
  // A zero camera vector would pull the root to the origin if this call did anything, so unchanged
  // states are real evidence.
  facade_.UpdateIK(value::Value(vector3(0, 0, 0)), {}, {});
  EXPECT_TRUE(SameStates(JointStates(skeleton), states));
}

TEST_F(NodeManagerTest, WithAPoseNodeThePoseFitsThePoseNodeAndTheInverseKinematicsMoveTheSkeletonNode) {
  LoadSkeleton(Skeleton::DefaultWithIK);
  ASSERT_TRUE(manager_.skeletonNode);
  ASSERT_TRUE(manager_.skeletonNodePose);
  SkeletonNode& skeleton = *manager_.skeletonNode;
  SkeletonNode& pose = *manager_.skeletonNodePose;
  ASSERT_TRUE(skeleton.ik);
  const std::vector<vector3> points = RaisedRightArm(pose);
  const vector3 cameraT(0, 1000, 1000);
  // Taken before the pose update, and used twice: the skeleton must still match it after the pose
  // and must differ from it after the IK.
  const auto skeletonStates = JointStates(skeleton);
  facade_.UpdatePose(value::Num(0.1), PointList(points), value::Value(cameraT), {});
  ExpectFollows(pose, points, cameraT);
  EXPECT_TRUE(SameStates(JointStates(skeleton), skeletonStates)) << "the skeleton node waits for the IK";

  const auto hand = [](SkeletonNode& node) { return node.GetJoint("m_avg_R_Hand")->GetWorldPosition(); };
  const float apart = glm::distance(hand(skeleton), hand(pose));
  // The quarter bound below means little unless the hands start well apart. From 0.4, for example,
  // they have to come within 0.1.
  ASSERT_GT(apart, 0.3f);
  const value::Value scores(value::Table::List(value::Values(14, value::Num(0.9))));
  // The solver approaches its target step by step, so several frames are run. Each one sets the
  // pose first and then lets the IK follow it, in the order of a real frame.
  for (int frame = 0; frame < 10; ++frame) {
    facade_.UpdatePose(value::Num(0.1), PointList(points), value::Value(cameraT), {});
    facade_.UpdateIK(value::Value(cameraT), {}, scores);
  }
  EXPECT_FALSE(SameStates(JointStates(skeleton), skeletonStates));
  EXPECT_LT(glm::distance(hand(skeleton), hand(pose)), apart / 4)
      << "the skeleton's hand reaches for the pose's";
  // The IK step also places the skeleton's root by the camera vector, here at (0, 1, 1), without
  // waiting for the solver to converge.
  EXPECT_LT(glm::distance(skeleton.GetJoint("m_avg_Pelvis")->GetWorldPosition(), cameraT / 1000.0f), 1e-5f);
}

TEST_F(NodeManagerTest, APoseOfFewerThanFourteenPositionsOrOfPositionsThatAreNotThreeNumbersIsRefused) {
  LoadSkeleton(Skeleton::Default);
  ASSERT_TRUE(manager_.skeletonNode);
  SkeletonNode& skeleton = *manager_.skeletonNode;
  const std::vector<vector3> raised = RaisedRightArm(skeleton);
  // The index counts from 0 and the script list from 1, so with(4, ...) spoils the entry reported
  // as joint position 5. Each call builds a new list, so one case cannot spoil another.
  const auto with = [&](std::size_t index, value::Value entry) {
    value::Value list = PointList(raised);
    list.asTable()->rawset(static_cast<std::int64_t>(index + 1), std::move(entry));
    return list;
  };
  const struct {
    const char* name;
    value::Value points;
    const char* logged;
  } cases[] = {
      {"thirteen points", PointList({raised.begin(), raised.begin() + 13}), "got 13"},
      {"no points", value::Value(), "got 0"},
      {"a text", value::Value("points"), "got 0"},
      {"a point of two numbers", with(4, value::Value(value::Table::List({value::Num(1), value::Num(2)}))),
       "joint position 5 is not three numbers"},
      {"a point that is a text", with(13, value::Value("head")), "joint position 14 is not three numbers"},
  };
  const auto states = JointStates(skeleton);
  for (const auto& c : cases) {
    corelib::LogCapture log;
    // The camera vector asks for a root at (0, 2, 0). If the root were placed before the points
    // were checked, the comparison of states would catch it.
    facade_.UpdatePose(value::Num(0.1), c.points, value::Value(vector3(0, 2000, 0)), {});
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.name;
    EXPECT_TRUE(SameStates(JointStates(skeleton), states)) << c.name << ": nothing moves";
  }
  // Vectors serve as well as lists, and points past the fourteenth are not read.
  value::Values vectors;
  for (const vector3& p : raised) vectors.push_back(value::Value(p));
  // A fifteenth entry that is not a point would be refused if it were read, so acceptance shows
  // that reading stops at fourteen.
  vectors.push_back(value::Value("root offset"));
  facade_.UpdatePose(value::Num(0.1), value::Value(value::Table::List(vectors)),
                     value::Value(vector3(0, 2000, 0)), {});
  ExpectFollows(skeleton, raised, vector3(0, 2000, 0));
}

TEST_F(NodeManagerTest, TheNeckTakesThePostureRotationAndASkeletonWithoutNeckTurnsNothing) {
  // Normalised because the dot product compared with 1 below is only meaningful between unit
  // quaternions.
  const maths::Quaternion turned = glm::normalize(maths::Quaternion(0.9f, 0.1f, 0.3f, 0.0f));
  LoadSkeleton(Skeleton::Default);
  ASSERT_TRUE(manager_.neckJoint());
  facade_.UpdateExpression(value::Num(0.1), Posture(turned), {});
  const auto neck = manager_.skeletonNode->GetJoint("m_avg_Neck");
  EXPECT_GT(std::abs(glm::dot(neck->GetWorldRotation(), turned)), 1 - 1e-5f);
  // The manager's neck and the joint found by name must share one node, or later rotations would
  // turn something else.
  EXPECT_EQ(neck->node, manager_.neckJoint()->node);
  // A posture without a rotation, or none, leaves the neck as it is.
  for (const value::Value& posture :
       {value::Value(value::Table::Make()), value::Value(), value::Value("up")}) {
    facade_.UpdateExpression(value::Num(0.1), posture, {});
    EXPECT_GT(std::abs(glm::dot(neck->GetWorldRotation(), turned)), 1 - 1e-5f);
  }

  // The capture starts before the load because the missing neck is reported while the skeleton is
  // loading.
  corelib::LogCapture log;
  LoadSkeleton(Skeleton::Humanoid);
  EXPECT_TRUE(log.Contains("no joint m_avg_Neck"));
  // Loading a skeleton without a neck has to drop the neck of the previous one; a stale joint
  // would keep being turned.
  EXPECT_FALSE(manager_.neckJoint());
  const auto states = JointStates(*manager_.skeletonNode);
  facade_.UpdateExpression(value::Num(0.1), Posture(turned), {});
  EXPECT_TRUE(SameStates(JointStates(*manager_.skeletonNode), states));
}

// The colliders' node: the pose node with inverse kinematics, the skeleton node without.
class NodeManagerColliderTest : public NodeManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NodeManagerColliderTest, TheWorldsCollisionRecordsPutBackTheCollidersNodesForearm) {
  const bool ik = GetParam();
  // The parameter chooses between two records with the same collider, so only the node that
  // carries it differs.
  LoadSkeleton(ik ? Skeleton::HumanoidWithIK : Skeleton::Humanoid);
  ASSERT_TRUE(manager_.skeletonNode);
  ASSERT_EQ(static_cast<bool>(manager_.skeletonNodePose), ik);
  SkeletonNode& colliders = ik ? *manager_.skeletonNodePose : *manager_.skeletonNode;
  ASSERT_EQ(colliders.rigid.size(), 1u);
  const auto forearm = colliders.GetJoint("Bip001 R Forearm")->trans;

  // A static box in front of the forearm; a first reaction takes the rest pose.
  tamrixcore::ScenePtr scene = render::GetDefaultScene();
  tamrixcore::NodePtr boxNode = scene->CreateNode(tamrixcore::CT_NODE);
  boxNode->CreateComponent(tamrixcore::CT_TRANSFORM);
  // The box reaches 0.3 towards the forearm from a centre 0.8 away, so its near face is 0.5 from
  // the joint and nothing touches at first.
  boxNode->GetTransform()->SetLocalPosition(forearm->GetWorldPosition() + vector3(0, 0, 0.8f));
  auto box = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
      boxNode->CreateComponent(tamrixcore::CT_RIGID_BODY));
  box->Mass = 0.0;
  box->SetBoxHalfExtent({1, 1, 0.3f});
  facade_.Update(value::Num(0.1));
  ASSERT_TRUE(World()->GetCollisionRecords().empty());
  // This call has to come before the push, while there are no collisions, because the position
  // found now is the one restored later.
  facade_.UpdateCL();

  const vector3 rest = forearm->GetLocalPosition();
  // Moving 0.55 forward crosses the box's face at 0.5, so the next world step must record a
  // contact.
  forearm->SetWorldPosition(forearm->GetWorldPosition() + vector3(0, 0, 0.55f));
  const vector3 pushed = forearm->GetLocalPosition();
  // The records come from the world's step, so moving the joint is not enough; without this update
  // UpdateCL would find nothing to react to.
  facade_.Update(value::Num(0.1));
  ASSERT_FALSE(World()->GetCollisionRecords().empty());
  facade_.UpdateCL();
  // The expected position equals rest - 0.01 * (pushed - rest): the joint goes back to rest and
  // one hundredth of the push beyond it. A local push of 0.55 would end 0.0055 on the other side.
  EXPECT_LT(glm::distance(forearm->GetLocalPosition(), rest * 1.01f - pushed * 0.01f), 1e-5f);
  if (ik) {
    const auto skinning = manager_.skeletonNode->GetJoint("Bip001 R Forearm")->trans;
    EXPECT_TRUE(manager_.skeletonNode->rigid.empty()) << "the skinning skeleton holds no colliders";
    // The skinning node's forearm must not stand at the corrected position, which shows that the
    // reaction moved the pose node alone.
    EXPECT_GT(glm::distance(skinning->GetLocalPosition(), rest * 1.01f - pushed * 0.01f), 1e-3f);
  }
  // The scene is shared through the runtime, so a box left in it could go on colliding in later
  // tests.
  boxNode->Release();
}

// Bool() runs the test for false and true; the names show which node carried the colliders in a
// failure report.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutInverseKinematics, NodeManagerColliderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PoseNode" : "SkeletonNode"; });

}  // namespace
}  // namespace glimmora::avatar::halvine3d
