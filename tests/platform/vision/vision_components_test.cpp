#include <gtest/gtest.h>

#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/arplane_component.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "value/table.h"

namespace glimmora::vision {
namespace {

TEST(VisionComponents, NodesMakeThemByTypeOnceRegistered) {
  RegisterVisionComponents();
  RegisterVisionComponents();  // harmless
  auto scene = tamrixcore::Scene::Make("vision");
  auto node = scene->CreateNode(tamrixcore::CT_NODE);
  auto rec = std::dynamic_pointer_cast<RecognitionComponent>(node->CreateComponent(CT_CV_RECOGNITION));
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->GetTypeName(), "RecognitionComponent");
  EXPECT_TRUE(rec->RTTI()->isType(IVisionComponent::Type()));
  EXPECT_TRUE(std::dynamic_pointer_cast<CatFaceComponent>(node->CreateComponent(CT_CV_CATFACE)));
  EXPECT_TRUE(std::dynamic_pointer_cast<ClassifyComponent>(node->CreateComponent(CT_CV_CLASSIFY)));
  EXPECT_TRUE(std::dynamic_pointer_cast<ARPlaneComponent>(node->CreateComponent(CT_AR_PLANE)));
  EXPECT_EQ(tamrixcore::ComponentTypeRecord(CT_CV_RECOGNITION), &RecognitionComponent::Type());
  // The engine's own types cannot be taken over.
  EXPECT_FALSE(tamrixcore::RegisterComponentType(
      tamrixcore::CT_RENDER, RecognitionComponent::Type(),
      [](const auto& host) { return std::make_shared<RecognitionComponent>(host); }));
  scene->Release();
}

TEST(VisionComponents, ResultsAreHandedOutAsFedAndReadsAreCounted) {
  auto scene = tamrixcore::Scene::Make("vision");
  RecognitionComponent rec(scene->CreateNode(tamrixcore::CT_NODE));
  EXPECT_TRUE(rec.GetResult().isAbsent());
  auto faces = value::Table::List({value::Value(value::Table::List({value::Num(1), value::Num(2)}))});
  auto map = value::Table::Make();
  map->rawset(value::Int(RecognitionComponent::cvFace), value::Value(faces));
  rec.SetResult(value::Value(map));
  EXPECT_EQ(rec.GetResult().tablePointer(), map.get());
  EXPECT_EQ(rec.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, 1).asTable()->length(), 2);
  EXPECT_EQ(rec.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, 2).asTable()->length(), 0);
  EXPECT_EQ(rec.GetResultByTypeAndBodyIdx(RecognitionComponent::cvIrisDetection, 1).asTable()->length(), 0);
  EXPECT_EQ(rec.ResultReads(), 5);
  scene->Release();
}

}  // namespace
}  // namespace glimmora::vision
