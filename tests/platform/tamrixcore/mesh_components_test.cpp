#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/mesh_components.h"
#include "runtime/runtime.h"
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentPtr component = node->CreateComponent(c.type);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetTypeName(), c.name);
    EXPECT_EQ(component->GetComponentType(), c.type);
    EXPECT_TRUE(component->RTTI()->isType(IComponent::Type()));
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
  EXPECT_FALSE(skeleton->AddJoint("", hand));
  EXPECT_EQ(skeleton->GetJointNames(), (std::vector<std::string>{"Head", "Hand"}));
  EXPECT_EQ(skeleton->GetJoint("Hand"), hand);

  ASSERT_TRUE(skeleton->AttachNodeToJoint("Head", hat));
  EXPECT_EQ(hat->GetParent(), head);
  corelib::LogCapture log;
  EXPECT_FALSE(skeleton->AttachNodeToJoint("Tail", hat));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no joint Tail"));

  scene->DeleteNode(hand);
  EXPECT_EQ(skeleton->GetJoint("Hand"), nullptr);

  // Retargets and skins hold their skeletons weakly.
  auto other =
      std::static_pointer_cast<SkeletonComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SKELETON));
  EXPECT_TRUE(skeleton->AddRetargetComponent(other));
  EXPECT_TRUE(skeleton->AddRetargetComponent(other));
  EXPECT_FALSE(skeleton->AddRetargetComponent(skeleton));
  EXPECT_EQ(skeleton->GetRetargets().size(), 1u);
  auto skin = std::static_pointer_cast<SkinComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SKIN));
  ASSERT_TRUE(skin->BindSkeleton(other));
  EXPECT_EQ(skin->GetSkeleton(), other);
  scene->DeleteNode(other->GetHostNode());
  EXPECT_EQ(skin->GetSkeleton(), nullptr);
  EXPECT_TRUE(skeleton->GetRetargets().empty());
  EXPECT_FALSE(skin->BindSkeleton(other));
}

TEST_F(MeshComponents, BlendShapeWeightsBindBoxesAndJointMatrices) {
  ScenePtr scene = scenes.CreateScene("shapes");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto shapes = std::static_pointer_cast<BlendShapeComponent>(node->CreateComponent(CT_BLENDSHAPE));
  shapes->AddTarget("model/A.mesh");
  shapes->AddTarget("model/B.mesh");
  shapes->AddTarget("model/A.mesh");  // a name given twice is two targets
  EXPECT_EQ(shapes->GetTargets().size(), 3u);
  shapes->SetBlendShapeWeights({0.5, 1.0, 0.25, 9.0});
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.5, 1.0, 0.25}));
  shapes->SetBlendShapeWeights({0.1});
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.1, 0.0, 0.0}));

  auto bind = std::static_pointer_cast<BindComponent>(node->CreateComponent(CT_BIND));
  EXPECT_TRUE(bind->GetBindBox().empty);
  BoundingBox a, b;
  a.Add({-1, 0, 0});
  a.Add({0, 1, 0});
  b.Add({2, -3, 1});
  bind->AddBindBox(a);
  bind->AddBindBox(BoundingBox{});
  bind->AddBindBox(b);
  EXPECT_EQ(bind->GetBindBox().min, maths::vector3(-1, -3, 0));
  EXPECT_EQ(bind->GetBindBox().max, maths::vector3(2, 1, 1));

  auto joint = std::static_pointer_cast<MatrixTransformComponent>(node->CreateComponent(CT_TRANSFORM_MARTIX));
  EXPECT_EQ(joint->GetMatrix(), maths::Matrix44(1.0f));
  maths::Matrix44 m(2.0f);
  joint->SetMatrix(m);
  EXPECT_EQ(joint->GetMatrix(), m);
}

}  // namespace
}  // namespace glimmora::tamrixcore
