// makeup_base made from its behaviour file on a node of the default scene: the template box its
// material learns, the region mesh it has written for its person, what it logs without components,
// its members as stored, and the vocabulary lists.
#include <gtest/gtest.h>

#include "beauty/makeup_layers/makeup_base.h"
#include "beauty/makeup_layers/makeup_common.h"
#include "core/members/member_register.h"
#include "makeup_layer_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::beauty {
namespace {

using testing::InView;
using testing::Landmark;
using testing::MakeLayerNode;

// Looks the slot up by name and reads it from the first material, so the render component must
// have one. A parameter that was never sent reads as nil.
value::Value MaterialParameter(const tamrixcore::RenderComponent& render, std::string_view name) {
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  return render.MaterialEntities().front()->GetParameter(slot);
}

// A missing vertex stream counts as zero vertices, so a layer that wrote no mesh can be checked
// without a null test.
std::size_t VertexCount(const tamrixcore::RenderComponent& render) {
  return render.GetVertexStream() ? render.GetVertexStream()->GetVertexCount() : 0;
}

class MakeupBaseTest : public ::testing::Test {
 protected:
  // Replaces both the node and the behaviour, so it may be called again within one test for a
  // clean start. The last argument is the number of faces in the recognition result.
  void Make(bool withRender = true, bool withRecognition = true, int faces = 2) {
    layer = MakeLayerNode(render::GetDefaultScene(), withRender, withRecognition, faces);
    behaviour = testing::LoadLayer<MakeupBase>(kMakeupBasePath, layer.node);
    ASSERT_TRUE(behaviour);
  }
  // Declared before the behaviour on purpose of lifetime: members are destroyed in reverse order,
  // so the behaviour's pointer is dropped while the layer is still held.
  testing::LayerNode layer;
  std::shared_ptr<MakeupBase> behaviour;
};

TEST_F(MakeupBaseTest, LipsSendTheirTemplateBoxAndWriteTheMouthOfTheirPerson) {
  Make();
  behaviour->BSetMakeupType(makeup_common::LIPS);
  behaviour->BSetFaceID(2);
  behaviour->Awake();
  // The box belongs to the region and not to the face: it is there after Awake, before any late
  // update has written a mesh.
  const value::Value box = MaterialParameter(*layer.render, "_MaskInfo");
  ASSERT_TRUE(box.as<maths::vector4>());
  EXPECT_EQ(*box.as<maths::vector4>(), maths::vector4(323, 867, 352, 225));

  behaviour->LateUpdate(0.03);
  EXPECT_EQ(behaviour->faceMeshType(), vision::RecognitionComponent::cvFaceMesh_Mouth);
  // The outer lip line 84-95 and the inner one 96-103 of the second face, in that order.
  ASSERT_EQ(VertexCount(*layer.render), 20u);
  // Vertex n - 84 holds landmark n, so vertex 0 is landmark 84 and vertex 12 is 96, the first of
  // the inner line. Taking face 2 shows that FaceID picks the person, as the first face would be
  // read otherwise.
  for (int n = 84; n <= 103; ++n) {
    const maths::vector2 expected = InView(Landmark(2, n));
    EXPECT_NEAR(testing::PositionAt(*layer.render, n - 84).x, expected.x, 1e-5) << n;
    EXPECT_NEAR(testing::PositionAt(*layer.render, n - 84).y, expected.y, 1e-5) << n;
  }
  // A band of 12 + 8 triangles between the two lines, every index inside the vertices.
  const auto& indices = layer.render->GetIndexStream()->Indices();
  EXPECT_EQ(indices.size(), 3u * 20u);
  // An index of 20 or more would read past the vertex data when the mesh is drawn.
  for (std::uint32_t index : indices) EXPECT_LT(index, 20u);
}

TEST_F(MakeupBaseTest, APersonNotDetectedDrawsNothingUntilSeen) {
  // Two faces are detected but the layer wants the third, so its person is absent at first.
  Make(true, true, 2);
  behaviour->BSetMakeupType(makeup_common::LIPS);
  behaviour->BSetFaceID(3);
  behaviour->Awake();
  behaviour->LateUpdate(0.03);
  EXPECT_EQ(VertexCount(*layer.render), 0u);
  // The index stream exists and is empty, unlike the layer without a region, which gets no vertex
  // stream at all.
  EXPECT_EQ(layer.render->GetIndexStream()->GetIndicesCount(), 0u);

  // The same behaviour picks up the new result on its next late update; no new Awake or setter
  // call is needed.
  layer.recognition->SetResult(testing::Faces(3));
  behaviour->LateUpdate(0.03);
  ASSERT_EQ(VertexCount(*layer.render), 20u);
  EXPECT_NEAR(testing::PositionAt(*layer.render, 0).x, InView(Landmark(3, 84)).x, 1e-5);
}

// The region is left at its default, so neither Awake nor repeated late updates have a template
// row to work from.
TEST_F(MakeupBaseTest, RegionNoneSendsNothingAndWritesNoMesh) {
  Make();
  behaviour->Awake();
  EXPECT_TRUE(MaterialParameter(*layer.render, "_MaskInfo").isNil());
  for (int i = 0; i < 3; ++i) behaviour->LateUpdate(0.03);
  EXPECT_FALSE(behaviour->faceMeshType());
  EXPECT_FALSE(layer.render->GetVertexStream());
}

TEST_F(MakeupBaseTest, EachRegionSendsItsRowAndWritesAMesh) {
  struct Case {
    std::int64_t region;
    maths::vector4 box;
    std::int64_t faceMeshType;
  };
  using R = vision::RecognitionComponent;
  // Eyes and lashes of one side share a box but not a mesh type: the left ones both use 140, 426,
  // 360, 415, with offsets 1 and 5 from the same base. Comparing the box alone would not tell them
  // apart.
  const Case cases[] = {
      {makeup_common::FULLFACE, {97, 188, 814, 1000}, R::cvFaceMesh_CheekAllFace + 2},
      {makeup_common::CHEEK, {88, 485, 820, 546}, R::cvFaceMesh_CheekAllFace + 1},
      {makeup_common::EYEBROW_LEFT, {170, 452, 330, 150}, R::cvFaceMesh_EyeBrowLash + 3},
      {makeup_common::EYEBROW_RIGHT, {500, 452, 330, 150}, R::cvFaceMesh_EyeBrowLash + 4},
      {makeup_common::EYE_LEFT, {140, 426, 360, 415}, R::cvFaceMesh_EyeBrowLash + 1},
      {makeup_common::EYE_RIGHT, {500, 426, 360, 415}, R::cvFaceMesh_EyeBrowLash + 2},
      {makeup_common::IRIS_LEFT, {267, 530, 138, 139}, R::cvFaceMesh_Iris + 1},
      {makeup_common::IRIS_RIGHT, {596, 540, 131, 131}, R::cvFaceMesh_Iris + 2},
      {makeup_common::LASH_LEFT, {140, 426, 360, 415}, R::cvFaceMesh_EyeBrowLash + 5},
      {makeup_common::LASH_RIGHT, {500, 426, 360, 415}, R::cvFaceMesh_EyeBrowLash + 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    // A new node for every region; on a shared one, the box or mesh of the previous case could
    // satisfy the checks.
    Make();
    behaviour->BSetMakeupType(c.region);
    behaviour->Awake();
    behaviour->LateUpdate(0.03);
    ASSERT_TRUE(MaterialParameter(*layer.render, "_MaskInfo").as<maths::vector4>());
    EXPECT_EQ(*MaterialParameter(*layer.render, "_MaskInfo").as<maths::vector4>(), c.box);
    EXPECT_EQ(behaviour->faceMeshType(), c.faceMeshType);
    const std::size_t vertices = VertexCount(*layer.render);
    EXPECT_GT(vertices, 3u);
    const auto& indices = layer.render->GetIndexStream()->Indices();
    // Whole triangles only. The exact counts vary by region, so the checks are limited to what has
    // to hold for each mesh.
    EXPECT_EQ(indices.size() % 3, 0u);
    for (std::uint32_t index : indices) EXPECT_LT(index, vertices);
  }
}

TEST_F(MakeupBaseTest, MissingComponentsAreNamedByTheRegionOnEveryLateUpdate) {
  Make(false, false);
  behaviour->BSetMakeupType(makeup_common::LIPS);
  behaviour->Awake();
  // Capturing starts after Awake, so the counts below cover the three late updates and nothing
  // logged earlier.
  corelib::LogCapture log;
  for (int i = 0; i < 3; ++i) behaviour->LateUpdate(0.03);
  // Three updates give three messages of each kind: the first missing component does not hide the
  // second. The escaped bytes are the lips' display name, the eighth entry of the list at the end.
  EXPECT_EQ(log.Count("[makeup_base]\xe5\x94\x87\xe9\x83\xa8: We Have No Render Component!"), 3u);
  EXPECT_EQ(log.Count("[makeup_base]\xe5\x94\x87\xe9\x83\xa8: We Have No Recognition Component!"), 3u);
  EXPECT_FALSE(behaviour->faceMeshType());
}

// Initialising and writing the mesh take separate late updates when neither Awake nor the setter
// ran first.
TEST_F(MakeupBaseTest, ALayerNotYetAwokenOnlyInitialisesOnItsFirstLateUpdate) {
  Make();
  behaviour->BSetMakeupType(makeup_common::LIPS);
  // The setter initialises already; a fresh behaviour does on its first late update.
  auto fresh = testing::LoadLayer<MakeupBase>(kMakeupBasePath, layer.node);
  // Assigned to the field directly, because BSetMakeupType would initialise at once and leave
  // nothing for the first late update to do.
  fresh->MakeupType = makeup_common::LIPS;
  fresh->LateUpdate(0.03);
  EXPECT_TRUE(fresh->hasInit());
  EXPECT_FALSE(fresh->faceMeshType()) << "the first late update only initialises";
  fresh->LateUpdate(0.03);
  EXPECT_TRUE(fresh->faceMeshType());
}

TEST_F(MakeupBaseTest, MembersAreStoredAsChoicesInOrder) {
  Make();
  // Access by name goes through a dynamic value holding the behaviour, the way a stored scene
  // would set its members.
  const value::Value self(behaviour);
  // Both members start at 1: the region none and the first face.
  EXPECT_EQ(core::GetScriptValue(self, "MakeupType"), value::Int(1));
  EXPECT_EQ(core::GetScriptValue(self, "FaceID"), value::Int(1));
  // Setting by name has to run the setter and not just store the number; the initialised flag and
  // the box checked below depend on it, since Awake is not called here.
  ASSERT_TRUE(core::SetScriptValue(self, "MakeupType", value::Int(makeup_common::EYEBROW_LEFT)));
  ASSERT_TRUE(core::SetScriptValue(self, "FaceID", value::Int(2)));
  EXPECT_EQ(behaviour->BGetMakeupType(), makeup_common::EYEBROW_LEFT);
  EXPECT_EQ(behaviour->BGetFaceID(), 2);
  EXPECT_TRUE(behaviour->hasInit()) << "setting the region initialises";
  EXPECT_EQ(*MaterialParameter(*layer.render, "_MaskInfo").as<maths::vector4>(),
            maths::vector4(170, 452, 330, 150));
  // These constants sit on the class table, so they are read without an instance.
  EXPECT_EQ(MakeupBase::Class(glimmora::testing::Classes())->rawget("NODE_RIGHT_IRIS"), value::Int(1));
  EXPECT_EQ(MakeupBase::Class(glimmora::testing::Classes())->rawget("NODE_LEFT_IRIS"), value::Int(2));
  EXPECT_EQ(MakeupBase::Class(glimmora::testing::Classes())->rawget("NODE_CAMERA"), value::Int(3));
}

// The names are written as escaped bytes so that the comparison does not depend on the source
// file's encoding. Their position is their value, so inserting one in the middle would shift all
// later regions.
TEST(MakeupCommon, DisplayNamesAreByteExactInValueOrder) {
  const char* names[] = {"\xe6\x97\xa0",
                         "\xe5\x85\xa8\xe4\xba\xba\xe8\x84\xb8",
                         "\xe8\x84\xb8\xe9\xa2\x8a",
                         "\xe5\xb7\xa6\xe7\x9c\x89\xe6\xaf\x9b",
                         "\xe5\x8f\xb3\xe7\x9c\x89\xe6\xaf\x9b",
                         "\xe5\xb7\xa6\xe7\x9c\xbc\xe9\x83\xa8",
                         "\xe5\x8f\xb3\xe7\x9c\xbc\xe9\x83\xa8",
                         "\xe5\x94\x87\xe9\x83\xa8",
                         "\xe5\xb7\xa6\xe7\x9c\xbc\xe7\x9e\xb3",
                         "\xe5\x8f\xb3\xe7\x9c\xbc\xe7\x9e\xb3",
                         "\xe5\xb7\xa6\xe7\x9d\xab\xe6\xaf\x9b",
                         "\xe5\x8f\xb3\xe7\x9d\xab\xe6\xaf\x9b"};
  const value::TablePtr list = makeup_common::makeup_types();
  ASSERT_EQ(list->length(), 12);
  // The list counts from 1 and the C++ array from 0, hence v - 1; value 1 is names[0].
  for (std::int64_t v = 1; v <= 12; ++v) {
    const value::TablePtr pair = list->at(v).asTable();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->rawget("key"), value::Value(names[v - 1])) << v;
    EXPECT_EQ(pair->rawget("value"), value::Int(v));
    EXPECT_EQ(makeup_common::DisplayName(v), names[v - 1]);
  }
  // Values just outside 1 to 12 give an empty text instead of reading beyond the list.
  EXPECT_EQ(makeup_common::DisplayName(0), "");
  EXPECT_EQ(makeup_common::DisplayName(13), "");
  EXPECT_FALSE(makeup_common::makeup_uv_offset(0));
  // 12 has a display name but no offset, so the two functions do not accept the same range.
  EXPECT_FALSE(makeup_common::makeup_uv_offset(12));
  // None is a listed choice without a template row, which fits a layer that sends no box and
  // writes no mesh for it.
  EXPECT_FALSE(makeup_common::RegionRow(makeup_common::NONE));

  const value::TablePtr people = makeup_common::faceId();
  EXPECT_EQ(people->at(3).asTable()->rawget("key"), value::Value("Face3"));
  const value::TablePtr lips = makeup_common::lip_quality_type();
  EXPECT_EQ(lips->at(2).asTable()->rawget("key"), value::Value("\xe7\x8f\xa0\xe5\x85\x89"));
  EXPECT_EQ(lips->at(3).asTable()->rawget("value"), value::Int(3));
}

}  // namespace
}  // namespace glimmora::beauty
