/*
 * Checks that nodes make the vision components by type constant after registration, that a
 * recognition component hands out the very table it was fed, and that values written through the
 * class table land in its fields. Registration goes into the class table of the current runtime,
 * and the tests that create by type register for themselves, so neither relies on the other having
 * run first. Results pass from SetResult to the getters, which also advance a read counter. Each
 * test builds its own scene and releases it as its last step.
 */
#include <gtest/gtest.h>

#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/arplane_component.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"
#include "value/table.h"

namespace glimmora::vision {
namespace {

TEST(VisionComponents, NodesMakeThemByTypeOnceRegistered) {
  RegisterVisionComponents(runtime::Current().Get<value::ClassTable>());
  // The creations below run after this second call, so they also show that repeating the
  // registration leaves the types usable.
  RegisterVisionComponents(runtime::Current().Get<value::ClassTable>());  // harmless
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
  // The fed shape is a map from detection type to a list of bodies, each body being a list of
  // numbers. Here cvFace has one body of two numbers, so body 1 has length 2 and body 2 has length
  // 0.
  auto faces = value::Table::List({value::Value(value::Table::List({value::Num(1), value::Num(2)}))});
  auto map = value::Table::Make();
  map->rawset(value::Int(RecognitionComponent::cvFace), value::Value(faces));
  rec.SetResult(value::Value(map));
  // Comparing addresses shows that the table itself comes back, not an equal copy.
  EXPECT_EQ(rec.GetResult().tablePointer(), map.get());
  EXPECT_EQ(rec.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, 1).asTable()->length(), 2);
  EXPECT_EQ(rec.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, 2).asTable()->length(), 0);
  // A type missing from the map still answers with an empty table, so callers can take its length
  // without a null check.
  EXPECT_EQ(rec.GetResultByTypeAndBodyIdx(RecognitionComponent::cvIrisDetection, 1).asTable()->length(), 0);
  // The count is two GetResult calls plus three by type and body. The first GetResult counts
  // although it found nothing.
  EXPECT_EQ(rec.ResultReads(), 5);
  scene->Release();
}

}  // namespace
}  // namespace glimmora::vision

namespace glimmora::vision {
namespace {

// What a scene bundle stores of a recognition component reaches it through its members.
TEST(VisionComponents, TheRecognitionsStoredMembersReachTheComponent) {
  RegisterVisionComponents(runtime::Current().Get<value::ClassTable>());
  auto scene = tamrixcore::Scene::Make("vision");
  auto rec = std::dynamic_pointer_cast<RecognitionComponent>(
      scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(CT_CV_RECOGNITION));
  ASSERT_TRUE(rec);
  const auto& members = runtime::Current().Get<value::ClassTable>();
  const struct {
    const char* name;
    value::Value stored;
  } cases[] = {
      {"Enable", value::Bool(true)},
      {"ShareCV", value::Bool(true)},
      {"Mode", value::Int(IVisionComponent::IMAGE)},
      {"Type", value::Int(RecognitionComponent::cvFace | RecognitionComponent::cvForeheadDetection)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const value::NativeMember* member = members.Lookup(*rec, c.name);
    // This has to be an ASSERT, because the next line calls through both pointers.
    ASSERT_TRUE(member && member->set);
    EXPECT_TRUE(member->set(*rec, c.stored));
    EXPECT_EQ(member->get(*rec), c.stored);
  }
  EXPECT_TRUE(rec->Enable);
  EXPECT_TRUE(rec->ShareCV);
  EXPECT_EQ(rec->Mode, IVisionComponent::IMAGE);
  // The two flags were stored as one OR-ed integer under "Type", and the same bits have to come
  // back here.
  EXPECT_EQ(rec->GetDetectTypes(), RecognitionComponent::cvFace | RecognitionComponent::cvForeheadDetection);
  EXPECT_FALSE(members.Lookup(*rec, "Enable")->set(*rec, value::Value("no"))) << "not a flag";
  scene->Release();
}

}  // namespace
}  // namespace glimmora::vision
