// FaceBeautyBehavior made from its behaviour file on a node of the default scene, driving the
// runtime's one FaceBeauty: what it logs without a camera, while face beauty is hidden and when the
// camera goes; members that read and write face beauty, set before or after the start.
#include <gtest/gtest.h>

#include "beauty/face_beauty.h"
#include "beauty/face_beauty_behavior.h"
#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

constexpr int kCameraSequence = 30;
constexpr const char* kOtherImage = "docs:skinsmooth/resource/face_mask301.png";

// Each test gets its own node and behaviour, but FaceBeauty belongs to the runtime and outlives
// the test. TearDown must therefore leave it with no creator, or the next test would start with
// Created() already true.
class FaceBeautyBehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
    behaviour = std::dynamic_pointer_cast<FaceBeautyBehavior>(core::LoadBehavior(kFaceBeautyBehaviorPath));
    ASSERT_TRUE(behaviour);
    // The behaviour is loaded straight from its path, so nothing here has tied it to a node. The
    // node has to be stored before Start, where the camera is picked up.
    behaviour->rawset("Node", value::Value(node));
  }
  void TearDown() override {
    // The test body may have destroyed the behaviour already, so Destroy has to bear a second
    // call. The pointer is null if the load in SetUp failed, as TearDown still runs then. The loop
    // after it undoes Create calls made directly on face beauty, one Destroy for each.
    if (behaviour) behaviour->Destroy();
    while (Beauty().Created()) Beauty().Destroy();
  }
  void AddCamera() {
    auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
    // A node that already has a camera keeps it, and only the sequence is set again.
    if (!camera)
      camera = std::dynamic_pointer_cast<tamrixcore::CameraComponent>(
          node->CreateComponent(tamrixcore::CT_CAMERA));
    ASSERT_TRUE(camera);
    camera->SetSequence(kCameraSequence);
  }
  void Start() {
    behaviour->Awake();
    behaviour->Start();
  }
  static FaceBeauty& Beauty() { return runtime::Current().Get<FaceBeauty>(); }
  // Reads and writes go by name through the script access functions, so these tests cover the
  // registered members and not just the C++ methods behind them.
  value::Value Member(std::string_view name) const {
    return core::GetScriptValue(value::Value(behaviour), name);
  }
  bool SetMember(std::string_view name, const value::Value& v) {
    return core::SetScriptValue(value::Value(behaviour), name, v);
  }

  tamrixcore::NodePtr node;
  std::shared_ptr<FaceBeautyBehavior> behaviour;
};

TEST_F(FaceBeautyBehaviorTest, WithoutACameraItNeverCreatesFaceBeautyAndSaysSoEveryFrame) {
  Start();
  // Capturing begins after Start, so the count holds only what the three updates log.
  corelib::LogCapture log;
  for (int i = 0; i < 3; ++i) behaviour->Update(0.03);
  EXPECT_EQ(log.Count("[FaceBeautyBehavior] not initialized"), 3u);
  EXPECT_FALSE(behaviour->Initialized());
  EXPECT_FALSE(Beauty().Created());
}

TEST_F(FaceBeautyBehaviorTest, StartsWithTheCamerasSequenceAndDrivesFaceBeautyEachFrame) {
  AddCamera();
  Start();
  ASSERT_TRUE(behaviour->Initialized());
  EXPECT_TRUE(Beauty().Created());
  ASSERT_TRUE(behaviour->CameraInput);
  // The pass camera is placed 8 below the scene camera: 30 - 8 = 22.
  EXPECT_EQ(Beauty().passes().clear_whiten->camera->GetSequence(), kCameraSequence - 8);
  Beauty().SetBeautyStrength(6, 0.5);
  behaviour->Update(0.03);
  EXPECT_EQ(Beauty().LastInput(), behaviour->CameraInput);

  corelib::LogCapture log;
  Beauty().SetShow(false);
  behaviour->Update(0.03);
  behaviour->Update(0.03);
  EXPECT_EQ(log.Count("[FaceBeautyBehavior] no need to render"), 2u);

  // Shown again first, so that the missing camera is the only reason left for the update to stop.
  Beauty().SetShow(true);
  node->DeleteComponent(tamrixcore::CT_CAMERA);
  log.Clear();
  behaviour->Update(0.03);
  EXPECT_TRUE(log.Contains("[FaceBeautyBehavior] camera is nil"));

  behaviour->Destroy();
  EXPECT_FALSE(Beauty().Created()) << "its destroy ends face beauty";
}

TEST_F(FaceBeautyBehaviorTest, StrengthMembersReadAndWriteTheOneFaceBeauty) {
  AddCamera();
  Start();
  // Written past the behaviour, so the member can give 0.3 only by reading face beauty itself, not
  // a copy of its own.
  Beauty().SetBeautyStrength(1, 0.3);  // as the entry sets it
  EXPECT_EQ(Member("bright_eye_strength").asNumber(), 0.3);
  // Each type gets its own value, 0.1 for type 1 up to 0.4 for type 4, so a member tied to the
  // wrong type fails.
  const struct {
    const char* member;
    std::int64_t type;
  } members[] = {{"bright_eye_strength", 1},
                 {"nasolabial_strength", 2},
                 {"eyebag_strength", 3},
                 {"whiten_teeth_strength", 4}};
  for (const auto& m : members) {
    EXPECT_TRUE(SetMember(m.member, value::Num(0.1 * static_cast<double>(m.type)))) << m.member;
    EXPECT_DOUBLE_EQ(Beauty().GetBeautyStrength(m.type), 0.1 * static_cast<double>(m.type)) << m.member;
    EXPECT_DOUBLE_EQ(Beauty().renderer()->Strength(static_cast<int>(m.type)),
                     0.1 * static_cast<double>(m.type));
    EXPECT_DOUBLE_EQ(*Member(m.member).asNumber(), 0.1 * static_cast<double>(m.type));
  }
  EXPECT_TRUE(SetMember("teeth_lookup_texture_path", value::Value(kOtherImage)));
  EXPECT_EQ(Beauty().GetTeethLookupTexturePath(), kOtherImage);
  EXPECT_EQ(Member("teeth_lookup_texture_path"), value::Value(kOtherImage));
  EXPECT_TRUE(core::isMemberTypeFilePath(value::Value(behaviour), "mask_texture_path"));
}

TEST_F(FaceBeautyBehaviorTest, MembersSetBeforeTheStartOutliveItsCreateInAnyOrder) {
  AddCamera();
  const std::vector<std::pair<const char*, value::Value>> members = {
      {"eyebag_strength", value::Num(0.6)},
      {"mask_texture_path", value::Value(kOtherImage)},
      {"whiten_teeth_strength", value::Num(0.2)}};
  // The list is applied forwards, then backwards, with a new node and behaviour for each pass.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    SetUp();
    AddCamera();
    if (reversed)
      for (auto it = members.rbegin(); it != members.rend(); ++it) SetMember(it->first, it->second);
    else
      for (const auto& [name, v] : members) SetMember(name, v);
    EXPECT_EQ(Beauty().GetBeautyStrength(3), 0.6) << "stored before any Create";
    Start();
    EXPECT_EQ(Beauty().GetBeautyStrength(3), 0.6);
    EXPECT_EQ(Beauty().GetBeautyStrength(4), 0.2);
    // The renderer must hold the strength too, not just the getter, since the value was set before
    // Start.
    EXPECT_EQ(Beauty().renderer()->Strength(3), 0.6);
    EXPECT_EQ(Beauty().GetMaskTexturePath(), kOtherImage);
    EXPECT_EQ(Member("eyebag_strength").asNumber(), 0.6);
    behaviour->Destroy();
    EXPECT_FALSE(Beauty().Created());
  }
}

TEST_F(FaceBeautyBehaviorTest, ABehaviourBesideTheEntryLeavesFaceBeautyToTheEntryWhenDestroyed) {
  // This counts as the first driver. Start adds a second, and the behaviour's Destroy takes away
  // only its own, so the count goes 1, 2, 1 and face beauty stays created.
  Beauty().Create(60, nullptr);  // the entry's load
  Beauty().SetBeautyStrength(6, 0.4);
  AddCamera();
  Start();
  EXPECT_EQ(Beauty().Drivers(), 2);
  // The second Create must not reset strengths that are already set.
  EXPECT_EQ(Beauty().GetBeautyStrength(6), 0.4);
  behaviour->Destroy();
  EXPECT_TRUE(Beauty().Created());
  EXPECT_EQ(Beauty().Drivers(), 1);
}

}  // namespace
}  // namespace glimmora::beauty
