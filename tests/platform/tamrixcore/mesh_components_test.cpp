/*
 * Exercises the components that give a node its joints, skin, blend shapes, bind box and matrix,
 * each made through a node of a scene. The type test goes through the class table as well as the
 * node, while the skeleton tests follow joints and links as nodes are deleted. The animation test
 * needs a fixed order: files are written, pushed as metadata, given an interval, loaded by
 * CreateResource, and only then played by Update. The last test covers how weights, boxes and
 * matrices are stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"
#include "value/class_table.h"
#include "value/value.h"

namespace glimmora::tamrixcore {
namespace {

using MeshComponents = EngineTest;

TEST_F(MeshComponents, EveryComponentTypeHasItsClassAndTypeRecord) {
  ScenePtr scene = scenes.CreateScene("types");
  NodePtr node = scene->CreateNode(CT_NODE);
  struct Case {
    ComponentType type;
    const char* name;
  };
  const Case cases[] = {
      {CT_SKELETON, "SkeletonComponent"}, {CT_BLENDSHAPE, "BlendShapeComponent"},
      {CT_BIND, "BindComponent"},         {CT_TRANSFORM_MARTIX, "MatrixTransformComponent"},
      {CT_SKIN, "SkinComponent"},         {CT_TRAILSRENDER, "TrailsRenderComponent"},
  };
  // All six types are made on one node, so they have to be able to live side by side.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentPtr component = node->CreateComponent(c.type);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetTypeName(), c.name);
    EXPECT_EQ(component->GetComponentType(), c.type);
    EXPECT_TRUE(component->RTTI()->isType(IComponent::Type()));
    // Asking the class table for the same class on the same node hands back the component that is
    // already there, not a second one.
    EXPECT_EQ(runtime::Current().Get<value::ClassTable>().Newinstance(c.name, node), component);
  }
}

TEST_F(MeshComponents, ASkeletonFindsItsJointsAndAttachesNodesToThem) {
  ScenePtr scene = scenes.CreateScene("skeleton");
  NodePtr model = scene->CreateNode(CT_NODE);
  auto skeleton = std::static_pointer_cast<SkeletonComponent>(model->CreateComponent(CT_SKELETON));
  NodePtr head = scene->CreateNode(CT_NODE), hand = scene->CreateNode(CT_NODE),
          hat = scene->CreateNode(CT_NODE);
  ASSERT_TRUE(skeleton->AddJoint("Head", head));
  ASSERT_TRUE(skeleton->AddJoint("Hand", hand));
  // An empty joint name is refused, and the list below shows that the refused call added nothing;
  // names keep the order in which they were added.
  EXPECT_FALSE(skeleton->AddJoint("", hand));
  EXPECT_EQ(skeleton->GetJointNames(), (std::vector<std::string>{"Head", "Hand"}));
  EXPECT_EQ(skeleton->GetJoint("Hand"), hand);

  ASSERT_TRUE(skeleton->AttachNodeToJoint("Head", hat));
  EXPECT_EQ(hat->GetParent(), head);
  corelib::LogCapture log;
  EXPECT_FALSE(skeleton->AttachNodeToJoint("Tail", hat));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no joint Tail"));

  // The test still holds hand, so the null below follows from the deletion of the node and not
  // from the end of the object.
  scene->DeleteNode(hand);
  EXPECT_EQ(skeleton->GetJoint("Hand"), nullptr);

  // Retargets and skins hold their skeletons weakly.
  auto other =
      std::static_pointer_cast<SkeletonComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SKELETON));
  EXPECT_TRUE(skeleton->AddRetargetComponent(other));
  // Adding the same retarget again succeeds but is not stored twice, hence the size of 1; a
  // skeleton is refused as its own retarget.
  EXPECT_TRUE(skeleton->AddRetargetComponent(other));
  EXPECT_FALSE(skeleton->AddRetargetComponent(skeleton));
  EXPECT_EQ(skeleton->GetRetargets().size(), 1u);
  auto skin = std::static_pointer_cast<SkinComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SKIN));
  ASSERT_TRUE(skin->BindSkeleton(other));
  EXPECT_EQ(skin->GetSkeleton(), other);
  // The variable other still owns the skeleton, yet deleting its host node is enough to drop it
  // from the skin and the retarget list. Binding it afterwards is refused too.
  scene->DeleteNode(other->GetHostNode());
  EXPECT_EQ(skin->GetSkeleton(), nullptr);
  EXPECT_TRUE(skeleton->GetRetargets().empty());
  EXPECT_FALSE(skin->BindSkeleton(other));
}

TEST_F(MeshComponents, ASkeletonPlaysKeyFramesOfItsOwnInsideTheirInterval) {
  testing::TempDir folder;
  std::string error;
  const std::string skeletonFile = folder / "box.skeleton", bend = folder / "bend.animation";
  ASSERT_TRUE(
      meshfile::WriteFileBytes(skeletonFile, meshfile::EncodeSkeleton(testing::TwoJointSkeleton()), error));
  ASSERT_TRUE(meshfile::WriteFileBytes(bend, meshfile::EncodeKeyFrames(testing::BendKeyFrames(61)), error));
  ScenePtr scene = scenes.CreateScene("animated skeleton");
  auto skeleton =
      std::static_pointer_cast<SkeletonComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SKELETON));
  // An interval is accepted only once an animation has been pushed, but it does not have to wait
  // for CreateResource, as the accepted call below shows.
  EXPECT_FALSE(skeleton->SetAnimationInterval(0, 10)) << "no animation pushed yet";
  ASSERT_TRUE(skeleton->PushMetadata(std::make_shared<SkeletonFileMetaData>(1, 0, skeletonFile)));
  ASSERT_TRUE(skeleton->PushMetadata(std::make_shared<KeyFrameFileMetaData>(1, 1, bend)));
  EXPECT_FALSE(skeleton->SetAnimationInterval(20, 10)) << "a reversed interval";
  EXPECT_TRUE(skeleton->SetAnimationInterval(10, 20));
  ASSERT_TRUE(skeleton->CreateResource());
  corelib::LogCapture log;
  EXPECT_FALSE(skeleton->SetDefaultAnimation(folder / "other.animation"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no animation"));
  EXPECT_EQ(skeleton->GetDefaultAnimation(), "");
  ASSERT_TRUE(skeleton->SetDefaultAnimation(bend));

  // "tip" turns 1.5 degrees a frame: the interval's first frame at once, its last once played out.
  const NodePtr tip = skeleton->GetJoint("tip");
  // The w of a unit quaternion is the cosine of half the angle, so w = 0.9914 gives 2 x 7.5 = 15
  // degrees. The absolute value is taken because q and -q are the same rotation, and the minimum
  // keeps a w rounded to just above 1 from making acos return NaN.
  auto degrees = [&] {
    const auto q = tip->GetComponentAs<TransformComponent>(CT_TRANSFORM)->GetLocalRotation();
    return glm::degrees(2.0 * std::acos(std::min(1.0, std::abs(static_cast<double>(q.w)))));
  };
  // Frame 10 opens the interval: 10 x 1.5 = 15 degrees, before any Update.
  EXPECT_NEAR(degrees(), 15.0, 0.05);
  // Six frames in 0.2 seconds is 30 frames a second, so the pose is that of frame 16: 16 x 1.5 =
  // 24 degrees.
  skeleton->Update(0.2);  // six frames on
  EXPECT_NEAR(degrees(), 24.0, 0.05);
  // Five seconds would be 150 more frames. Playing stops at frame 20 and holds it, 20 x 1.5 = 30
  // degrees, without starting over.
  skeleton->Update(5.0);
  EXPECT_NEAR(degrees(), 30.0, 0.05);
  EXPECT_EQ(skeleton->AnimationPlayer().State(), AS_DONE);
  // The frame counts from the start of the animation, not of the interval: 12 x 1.5 = 18 degrees,
  // where frame 22 would have given 33.
  skeleton->Reset(12);  // and plays on from there
  EXPECT_NEAR(degrees(), 18.0, 0.05);
  EXPECT_EQ(skeleton->AnimationPlayer().State(), AS_PLAYING);

  // A key-frame file that cannot be read fails the resource; the joints are made all the same.
  auto missing =
      std::static_pointer_cast<SkeletonComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SKELETON));
  missing->PushMetadata(std::make_shared<SkeletonFileMetaData>(1, 0, skeletonFile));
  missing->PushMetadata(std::make_shared<KeyFrameFileMetaData>(1, 1, folder / "absent.animation"));
  EXPECT_FALSE(missing->CreateResource());
  EXPECT_TRUE(missing->GetJoint("tip"));
}

TEST_F(MeshComponents, BlendShapeWeightsBindBoxesAndJointMatrices) {
  ScenePtr scene = scenes.CreateScene("shapes");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto shapes = std::static_pointer_cast<BlendShapeComponent>(node->CreateComponent(CT_BLENDSHAPE));
  shapes->AddTarget("model/A.mesh");
  shapes->AddTarget("model/B.mesh");
  shapes->AddTarget("model/A.mesh");  // a name given twice is two targets
  EXPECT_EQ(shapes->GetTargets().size(), 3u);
  // Four weights for three targets: the fourth, 9.0, is dropped.
  shapes->SetBlendShapeWeights({0.5, 1.0, 0.25, 9.0});
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.5, 1.0, 0.25}));
  // A shorter list replaces all the weights. The targets it does not reach go to 0.0 and do not
  // keep their earlier 1.0 and 0.25.
  shapes->SetBlendShapeWeights({0.1});
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.1, 0.0, 0.0}));

  auto bind = std::static_pointer_cast<BindComponent>(node->CreateComponent(CT_BIND));
  EXPECT_TRUE(bind->GetBindBox().empty);
  BoundingBox a, b;
  a.Add({-1, 0, 0});
  a.Add({0, 1, 0});
  b.Add({2, -3, 1});
  // The boxes are joined axis by axis: a spans (-1, 0, 0) to (0, 1, 0) and b is the point (2, -3,
  // 1), which gives (-1, -3, 0) to (2, 1, 1). The empty box between them adds nothing.
  bind->AddBindBox(a);
  bind->AddBindBox(BoundingBox{});
  bind->AddBindBox(b);
  EXPECT_EQ(bind->GetBindBox().min, maths::vector3(-1, -3, 0));
  EXPECT_EQ(bind->GetBindBox().max, maths::vector3(2, 1, 1));

  auto joint = std::static_pointer_cast<MatrixTransformComponent>(node->CreateComponent(CT_TRANSFORM_MARTIX));
  EXPECT_EQ(joint->GetMatrix(), maths::Matrix44(1.0f));
  // This matrix has 2 on its diagonal, so it cannot be mistaken for the identity that the
  // component starts with.
  maths::Matrix44 m(2.0f);
  joint->SetMatrix(m);
  EXPECT_EQ(joint->GetMatrix(), m);
}

}  // namespace
}  // namespace glimmora::tamrixcore
