// A package script reaches the model nodes by require: it builds a skeleton node as the skeleton
// loader does, poses it and reads it back, and calls the body-frame utility.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "rig_fixture.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

// Keeps the order of the strings, so texts[0] is entry 1 on the script side. An empty vector gives
// an empty list, not an absent value.
value::Value TextList(const std::vector<std::string>& texts) {
  value::Values list;
  for (const std::string& text : texts) list.push_back(value::Value(text));
  return value::Value(value::Table::List(list));
}

// Reads entries 1 to length, since script lists count from 1. A value that is no table gives an
// empty vector, and an entry that is no number becomes NaN. The size therefore still matches the
// list, while any comparison with that entry fails.
std::vector<double> Numbers(const value::Value& list) {
  std::vector<double> numbers;
  const value::TablePtr table = list.asTable();
  for (std::int64_t i = 1; table && i <= table->length(); ++i)
    numbers.push_back(table->rawget(i).asNumber().value_or(NAN));
  return numbers;
}

using ModelScriptTest = RigTest;

// Running the compiled chunk only yields the function it returns. The test then calls that
// function twice, once with a prefixed path and once with a bare one, so both runs take the same
// steps on a new node.
TEST_F(ModelScriptTest, AScriptBuildsPosesAndReadsASkeletonNode) {
  auto& host = runtime::Current().Get<script::ScriptHost>();
  // Maps the prefix onto the rig's folder, so "test:humanoid.skeleton" finds the file there. The
  // last part of the test depends on the prefix being what makes a script's path acceptable.
  runtime::Current().Get<corelib::IFileSystem>().SetRoot("test:", folder.path().string());
  // The script adds 1 to the y of every pose point. A shift common to all points leaves the
  // directions between them unchanged, so no bone has a reason to turn and only the camera vector
  // moves the root. UpdateTwist is called with a dot and no node, which works because the
  // functions do not need the node passed to them.
  const script::CompileResult compiled = host.CompileText("test:skeleton.lua", R"(
    local SkeletonNode = require("halvine3d.model.skeletonnode")
    local Util = require("halvine3d.model.util")
    return function(path, rootname, spine, bones, twist)
      local node = SkeletonNode.new()
      node:SetPoseEstimateBoneNames(rootname, spine, bones)
      node:SetBoneTwist(twist)
      node:CreateResource(path, 1, "", {})
      node:BindPose()
      local points = {}
      for i, p in ipairs(node:GetCurrentPose()) do points[i] = { p[1], p[2] + 1, p[3] } end
      local positions, root = node:UpdateSkeleton(points, { 0, 1000, 1000 })
      node:CorrectArmsTwist()
      node.UpdateTwist()
      return { positions = positions, root = root, count = #node:GetJointNames(),
               roots = node:GetBoneRoots(), frame = Util.ConstractRotationFromVector({ 1, 0, 0 }, { 0, 2, 0 }),
               parallel = Util.ConstractRotationFromVector({ 1, 0, 0 }, { 3, 0, 0 }) }
    end
  )");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<value::Value> make = host.Run(compiled.chunk);
  ASSERT_TRUE(make);
  // The arguments follow the script function's parameters in order: path, root name, spine names,
  // pose bone names and twist names.
  const value::Value result =
      value::CallFirst(*make, {value::Value("test:humanoid.skeleton"), value::Value("Hips"),
                               TextList(SpineNames()), TextList(PoseBoneNames()), TextList(TwistNames())});
  const value::TablePtr table = result.asTable();
  // An ASSERT is needed here because the lines below dereference the table.
  ASSERT_TRUE(table);
  // The root moved to cameraT / 1000; nothing turned.
  const std::vector<double> thigh = Numbers(table->rawget("positions").asTable()->rawget("RThigh"));
  // The size is checked first, since Numbers answers an empty vector for a missing list and
  // indexing that would be undefined. The camera vector (0, 1000, 1000) puts the root at (0, 1,
  // 1), and the thigh keeps its unturned offset of (-0.1, 0, 0), which gives (-0.1, 1, 1).
  ASSERT_EQ(thigh.size(), 3u);
  EXPECT_NEAR(thigh[0], -0.1, 1e-5);
  EXPECT_NEAR(thigh[1], 1.0, 1e-5);
  EXPECT_NEAR(thigh[2], 1.0, 1e-5);
  const value::Value rootValue = table->rawget("root");
  const maths::Quaternion* root = rootValue.as<maths::Quaternion>();
  ASSERT_TRUE(root);
  // A quaternion and its negative are the same rotation, so w may be 1 or -1 when nothing has
  // turned. The absolute value accepts both.
  EXPECT_NEAR(std::abs(root->w), 1.0f, 1e-5f);
  EXPECT_EQ(table->rawget("count").asNumber(), static_cast<double>(HumanoidSkeleton().joints.size()));
  EXPECT_TRUE(table->rawget("roots").asTable()->rawget(std::int64_t{1}).isText("Hips"));
  // The second axis keeps the length of the vector passed in, here 2, while the third is a unit
  // vector: (1, 0, 0) x (0, 2, 0) is (0, 0, 2), scaled to (0, 0, 1).
  EXPECT_EQ(Numbers(table->rawget("frame")), (std::vector<double>{1, 0, 0, 0, 2, 0, 0, 0, 1}));
  // Parallel vectors have a zero cross product and so define no frame. The function answers nil,
  // and a nil in a table constructor leaves the field absent.
  EXPECT_TRUE(table->rawget("parallel").isAbsent());

  // A bare path from a script is refused, and the node loads nothing.
  corelib::LogCapture log;
  // The refusal does not stop the script. The later calls run on a node without joints and the
  // result table still comes back, which is why its count can be read as 0.
  const value::Value refused =
      value::CallFirst(*make, {value::Value(skeletonPath), value::Value("Hips"), TextList(SpineNames()),
                               TextList(PoseBoneNames()), TextList(TwistNames())});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "has no prefix; refused"));
  EXPECT_EQ(refused.asTable()->rawget("count").asNumber(), 0.0);
}

// A script sets up a skinning skeleton's IK as the skeleton loader does and steps it after a pose
// skeleton whose shoulder turned; the pose skeleton carries the default colliders and goes back
// where a record says it touched.
TEST_F(ModelScriptTest, AScriptChasesAPoseSkeletonAndCorrectsColliders) {
  auto& host = runtime::Current().Get<script::ScriptHost>();
  runtime::Current().Get<corelib::IFileSystem>().SetRoot("test:", folder.path().string());
  // Both nodes come from the same file, so they start in the same pose. Only the pose node
  // receives the turned points. The skinning node gets its joints, root and links first and is
  // then stepped towards the pose node's targets, at most 20 times, stopping at the first call
  // that reports success.
  const script::CompileResult compiled = host.CompileText("test:ik.lua", R"(
    local SkeletonNode = require("halvine3d.model.skeletonnode")
    return function(path, rootname, spine, bones, turned)
      local function make()
        local node = SkeletonNode.new()
        node:SetPoseEstimateBoneNames(rootname, spine, bones)
        node:CreateResource(path, 1, "", {})
        node:BindPose()
        return node
      end
      local pose, skin = make(), make()
      skin:CreateIKComponent(true, rootname)
      skin:CreateIKComponent(false, "Spine1")
      for _, joint in ipairs({ "RUpperArm", "RForeArm", "RHand" }) do
        skin:CreateJoint(joint, -120, 120, -120, 120, -120, 120)
      end
      skin:CreateJointFabrik({})
      skin:SetRootJoint(rootname)
      skin:LinkJoints("RUpperArm", "RForeArm")
      skin:LinkJoints("RForeArm", "RHand")
      local positions = pose:UpdateSkeleton(turned, { 0, 1000, 0 })
      local targets, rootrot = pose:GetTargets()
      local reached = false
      for _ = 1, 20 do
        reached = skin:UpdateTargetsAndKinematics(targets, rootrot, { 0, 1000, 0 }, nil, nil, 0.001, 10)
        if reached then break end
      end
      local skinTargets = skin:GetTargets()
      pose:AddRigidBodys()
      return { reached = reached, hand = skinTargets["RHand"], poseHand = targets["RHand"],
               named = pose:GetNameByID(12345) }
    end
  )");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<value::Value> make = host.Run(compiled.chunk);
  ASSERT_TRUE(make);
  // The bind points with the right forearm and hand swung forward about the elbow.
  auto node = std::make_shared<SkeletonNode>();
  node->SetPoseEstimateBoneNames("Hips", SpineNames(), PoseBoneNames());
  // Native code may pass the bare path that a script is refused. This third node only supplies the
  // bind points and the reference position of the hand.
  node->CreateResource(skeletonPath, 1, "", {});
  node->BindPose();
  std::vector<maths::vector3> points = BindPoints(*node);
  // Index 1 is the right forearm's point and index 2 the hand's, counted from 0. The elbow is a
  // copy and serves as the fixed centre of the swing.
  const maths::vector3 elbow = points[1];
  const maths::Quaternion swing = glm::angleAxis(glm::radians(50.0f), maths::vector3(0, 1, 0));
  // Turning the offset from the elbow and adding it back keeps the forearm's length, so the hand's
  // new place is one that the skinning arm can reach.
  for (int i : {2}) points[i] = elbow + swing * (points[i] - elbow);
  value::Values turned;
  // Every y is lowered by the same 1, which leaves the directions between points unchanged. The
  // height of the root comes from the script's camera vector instead: 1000 / 1000 = 1.
  for (const maths::vector3& p : points)
    turned.push_back(value::Value(value::Table::List(
        {value::Value::number(p.x), value::Value::number(p.y - 1.0f), value::Value::number(p.z)})));
  const value::Value result = value::CallFirst(
      *make, {value::Value("test:humanoid.skeleton"), value::Value("Hips"), TextList(SpineNames()),
              TextList(PoseBoneNames()), value::Value(value::Table::List(turned))});
  const value::TablePtr table = result.asTable();
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->rawget("reached").truthy());
  const auto hand = table->rawget("hand").asHandleOf<tamrixcore::TransformComponent>();
  const auto poseHand = table->rawget("poseHand").asHandleOf<tamrixcore::TransformComponent>();
  ASSERT_TRUE(hand && poseHand);
  // Guards the next check: if the pose had never turned, two skeletons at rest would agree just as
  // well. The hand must have moved more than 0.05, against a tolerance of 0.002 below.
  EXPECT_GT(glm::distance(poseHand->GetWorldPosition(), *node->Tpos[2]), 0.05f);  // the hand did move
  EXPECT_LT(glm::distance(hand->GetWorldPosition(), poseHand->GetWorldPosition()), 2e-3f);
  // The number 12345 belongs to no known body, so the lookup answers nil even after the colliders
  // were added.
  EXPECT_TRUE(table->rawget("named").isAbsent());
}

// Arguments are converted by the operations' own types: a wrongly typed one is refused with the
// operation and the place named, and the node is left as it was; an absent optional one takes its
// default, and a dot call reads the same arguments as a colon call.
TEST_F(ModelScriptTest, WronglyTypedArgumentsAreRefusedByName) {
  auto& host = runtime::Current().Get<script::ScriptHost>();
  runtime::Current().Get<corelib::IFileSystem>().SetRoot("test:", folder.path().string());
  // The text "one" stands where a number belongs. That call is refused without ending the script,
  // so the joint count can be read before the second, valid call loads the same node.
  // UpdateKinematics gets no arguments at all and runs on its defaults.
  const script::CompileResult compiled = host.CompileText("test:refused.lua", R"(
    local SkeletonNode = require("halvine3d.model.skeletonnode")
    return function(path, rootname, spine, bones)
      local node = SkeletonNode.new()
      node:SetPoseEstimateBoneNames(rootname, spine, bones)
      node:CreateResource(path, "one", "", {})
      local refused = #node:GetJointNames()
      node.CreateResource(path, 1, "", {})
      node:BindPose()
      return { refused = refused, count = #node:GetJointNames(), kinematics = node:UpdateKinematics(),
               named = node:GetNameByID(1.5) }
    end
  )");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<value::Value> make = host.Run(compiled.chunk);
  ASSERT_TRUE(make);
  corelib::LogCapture log;
  const value::Value result =
      value::CallFirst(*make, {value::Value("test:humanoid.skeleton"), value::Value("Hips"),
                               TextList(SpineNames()), TextList(PoseBoneNames())});
  const value::TablePtr table = result.asTable();
  ASSERT_TRUE(table);
  // The number in the message does not count the node itself: in the colon call the path is
  // argument 1 and "one" is argument 2.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "SkeletonNode.CreateResource: argument 2"));
  // 1.5 is a number but not a whole one, so it is refused as an id instead of being rounded.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "SkeletonNode.GetNameByID: argument 1"));
  // Zero joints after the refused call shows that nothing was loaded before the bad argument was
  // noticed.
  EXPECT_EQ(table->rawget("refused").asNumber(), 0.0);
  EXPECT_EQ(table->rawget("count").asNumber(), static_cast<double>(HumanoidSkeleton().joints.size()));
  // Without an IK component the kinematics step reaches nothing.
  EXPECT_FALSE(table->rawget("kinematics").truthy());
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
