// A package script reaches the model nodes by require: it builds a skeleton node as the skeleton
// loader does, poses it and reads it back, and calls the body-frame utility.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "rig_fixture.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

value::Value TextList(const std::vector<std::string>& texts) {
  value::Values list;
  for (const std::string& text : texts) list.push_back(value::Value(text));
  return value::Value(value::Table::List(list));
}

std::vector<double> Numbers(const value::Value& list) {
  std::vector<double> numbers;
  const value::TablePtr table = list.asTable();
  for (std::int64_t i = 1; table && i <= table->length(); ++i)
    numbers.push_back(table->rawget(i).asNumber().value_or(NAN));
  return numbers;
}

using ModelScriptTest = RigTest;

TEST_F(ModelScriptTest, AScriptBuildsPosesAndReadsASkeletonNode) {
  auto& host = runtime::Current().Get<script::ScriptHost>();
  runtime::Current().Get<corelib::IFileSystem>().SetRoot("test:", folder.path().string());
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
  const value::Value result =
      value::CallFirst(*make, {value::Value("test:humanoid.skeleton"), value::Value("Hips"),
                               TextList(SpineNames()), TextList(PoseBoneNames()), TextList(TwistNames())});
  const value::TablePtr table = result.asTable();
  ASSERT_TRUE(table);
  // The root moved to cameraT / 1000; nothing turned.
  const std::vector<double> thigh = Numbers(table->rawget("positions").asTable()->rawget("RThigh"));
  ASSERT_EQ(thigh.size(), 3u);
  EXPECT_NEAR(thigh[0], -0.1, 1e-5);
  EXPECT_NEAR(thigh[1], 1.0, 1e-5);
  EXPECT_NEAR(thigh[2], 1.0, 1e-5);
  const value::Value rootValue = table->rawget("root");
  const maths::Quaternion* root = rootValue.as<maths::Quaternion>();
  ASSERT_TRUE(root);
  EXPECT_NEAR(std::abs(root->w), 1.0f, 1e-5f);
  EXPECT_EQ(table->rawget("count").asNumber(), static_cast<double>(HumanoidSkeleton().joints.size()));
  EXPECT_TRUE(table->rawget("roots").asTable()->rawget(std::int64_t{1}).isText("Hips"));
  EXPECT_EQ(Numbers(table->rawget("frame")), (std::vector<double>{1, 0, 0, 0, 2, 0, 0, 0, 1}));
  EXPECT_TRUE(table->rawget("parallel").isAbsent());

  // A bare path from a script is refused, and the node loads nothing.
  corelib::LogCapture log;
  const value::Value refused =
      value::CallFirst(*make, {value::Value(skeletonPath), value::Value("Hips"), TextList(SpineNames()),
                               TextList(PoseBoneNames()), TextList(TwistNames())});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "has no prefix; refused"));
  EXPECT_EQ(refused.asTable()->rawget("count").asNumber(), 0.0);
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
