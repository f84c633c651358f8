// The masked makeup layers: makeup_zptmask over the segmentation component's mask and rectangle, and
// the face-segmentation quad of makeup_face_seg; the segmentation stand-in's answers from the
// landmarks when nothing is fed.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/makeup_layers/makeup_common.h"
#include "beauty/makeup_layers/makeup_face_seg.h"
#include "beauty/makeup_layers/makeup_zptmask.h"
#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "engine/nodes/node_lifecycle.h"
#include "makeup_layer_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/vision/face_segment_estimate.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::beauty {
namespace {

using testing::kDetectHeight;
using testing::kDetectWidth;

// Covers the two layers that mask makeup by face segmentation, makeup_zptmask and makeup_face_seg,
// and the segmentation component they read. Unless data are fed to it, that component works out a
// rectangle, four corners and a mask image from the recognition component's landmarks. On
// LateUpdate the layers copy these into their material or mesh, and they hand their feather radius
// and person to the component. Most tests feed known numbers at one end and read the other; the
// last sends both layers through a bundle file and back.
constexpr float kPi = 3.14159265358979f;

// Looks only at the render's first material, so the render must hold at least one. A parameter
// never written reads as nil.
value::Value Parameter(const tamrixcore::RenderComponent& render, std::string_view name) {
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  return render.MaterialEntities().front()->GetParameter(slot);
}

// Keys start at 1, the way Listed reads them back: Numbers({5, 6}) puts 5 under key 1 and 6 under
// key 2.
value::Value Numbers(std::initializer_list<double> numbers) {
  value::TablePtr list = value::Table::Make();
  std::int64_t at = 1;
  for (double n : numbers) list->rawset(value::Int(at++), value::Num(n));
  return value::Value(list);
}

// The numbers of a list, in order.
std::vector<double> Listed(const value::Value& list) {
  std::vector<double> numbers;
  const value::TablePtr table = list.asTable();
  // A value that is not a table counts as length 0 and gives an empty list. An entry that is not a
  // number becomes NAN, which equals nothing, so a comparison fails instead of passing by chance.
  for (std::int64_t i = 1, n = table ? table->length() : 0; i <= n; ++i)
    numbers.push_back(table->at(i).asNumber().value_or(NAN));
  return numbers;
}

// One face whose outline lies on a circle about (320, 240) of radius 100: the jaw 0-32 on the lower
// half from left to right, the brows 33-42 on the upper half from left to right.
value::Value RoundFace() {
  value::TablePtr points = value::Table::Make();
  // Landmark n takes keys 2n + 1 for x and 2n + 2 for y, so landmark 33 lies under keys 67 and 68.
  auto put = [&](int n, float angle) {
    points->rawset(value::Int(2 * n + 1), value::Num(320.0 + 100.0 * std::cos(angle)));
    points->rawset(value::Int(2 * n + 2), value::Num(240.0 + 100.0 * std::sin(angle)));
  };
  // Image y grows downwards, so a positive sine is the lower half: n = 0 lies at (220, 240), n =
  // 16 at (320, 340) and n = 32 at (420, 240).
  for (int n = 0; n <= 32; ++n) put(n, kPi - kPi * n / 32.0f);
  // The half step keeps the brows off the jaw's ends and off the very top. The highest two, k = 4
  // and 5, lie at 1.45 and 1.55 pi, with y about 141.2.
  for (int k = 0; k < 10; ++k) put(33 + k, kPi + kPi * (k + 0.5f) / 10.0f);
  // The remaining landmarks all sit on the circle's rightmost point (420, 240), so they cannot
  // widen the bounds whether or not they are read.
  for (int n = 43; n < 106; ++n) put(n, 0.0f);
  value::TablePtr faces = value::Table::Make();
  faces->rawset(value::Int(1), value::Value(points));
  value::TablePtr result = value::Table::Make();
  result->rawset(value::Int(vision::RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

// A layer that looks at the mode when it wakes has to be woken after this call, because the mode
// is written here as the last step.
std::shared_ptr<vision::SegmentComponent> AddSegment(const tamrixcore::NodePtr& node, std::int64_t mode = 0) {
  auto segment =
      std::dynamic_pointer_cast<vision::SegmentComponent>(node->CreateComponent(vision::CT_SEGMENT));
  segment->Awake();
  segment->OcclusionMode = mode;
  return segment;
}

TEST(FaceSegmentEstimate, TheRectangleBoundsTheOutlineAndTheMaskFillsIt) {
  const tamrixcore::NodePtr node = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      node->CreateComponent(vision::CT_CV_RECOGNITION));
  recognition->SetResult(RoundFace());
  const auto segment = AddSegment(node);
  // GetData wraps its answer in a table under the requested name, so the name is needed twice:
  // once to ask and once to unwrap.
  const value::TablePtr position =
      segment->GetData("mlRectPosition").asTable()->rawget("mlRectPosition").asTable();
  const value::TablePtr size = segment->GetData("mlRectSize").asTable()->rawget("mlRectSize").asTable();
  // The jaw's first landmark is the leftmost point: 320 - 100 = 220.
  EXPECT_NEAR(*position->at(1).asNumber(), 220.0, 1e-3);
  // The top comes from the highest brow landmark, at about 141.2, not from the circle's own top at
  // 140, which no landmark touches.
  EXPECT_NEAR(*position->at(2).asNumber(), 240.0 - 100.0 * std::sin(kPi * 0.45), 1e-3);
  // From the jaw's left end at 220 to its right end at 420.
  EXPECT_NEAR(*size->at(1).asNumber(), 200.0, 1e-3);
  const value::TablePtr corners =
      segment->GetData("mlFaceSegPosition").asTable()->rawget("mlFaceSegPosition").asTable();
  EXPECT_EQ(corners->length(), 8);
  // The corners are x, y pairs in the order left top, right top, left bottom, right bottom. Entry
  // 3 is therefore the right top's x, and entry 8 the right bottom's y, 240 + 100.
  EXPECT_NEAR(*corners->at(3).asNumber(), 420.0, 1e-3) << "right top x";
  EXPECT_NEAR(*corners->at(8).asNumber(), 340.0, 1e-3) << "right bottom y";
  // An unknown name still gets its wrapping table; only the entry inside is nil.
  EXPECT_TRUE(segment->GetData("other").asTable()->rawget("other").isNil());
  // Without fed data the result is the whole mask image, starting at 0, 0.
  EXPECT_EQ(Listed(segment->GetDataResult()),
            (std::vector<double>{0, 0, vision::kFaceMaskSide, vision::kFaceMaskSide}));

  auto mask = std::dynamic_pointer_cast<tamrixcore::TextureEntity>(segment->GetMask());
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->GetSize(), maths::vector2(vision::kFaceMaskSide, vision::kFaceMaskSide));
  const auto& pixels = mask->Pixels();
  // Pixels lie row by row with four bytes each; this reads the first byte of a pixel.
  const auto at = [&](int column, int row) { return pixels[(row * vision::kFaceMaskSide + column) * 4]; };
  EXPECT_EQ(at(32, 32), 255) << "the centre is inside";
  // The box's left top corner, about (220, 141.2), is some 140 from the centre, well beyond the
  // radius of 100.
  EXPECT_EQ(at(0, 0), 0) << "a corner of the box lies outside the round face";
}

TEST(FaceSegmentEstimate, TheFeatherRampsTheInsideFromTheOutline) {
  vision::FaceSegmentEstimate square;
  square.position = {0, 0};
  square.size = {64, 64};
  // The outline is the box itself, so a pixel's distance from the left edge is simply its column
  // plus a half.
  square.outline = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
  const std::vector<std::uint8_t> hard = vision::FaceMaskPixels(square, 0);
  const std::vector<std::uint8_t> soft = vision::FaceMaskPixels(square, 8);
  const auto at = [](const std::vector<std::uint8_t>& p, int column, int row) {
    // Reads the fourth byte of a pixel, while the test above reads the first: the coverage is
    // found in both.
    return p[(row * vision::kFaceMaskSide + column) * 4 + 3];
  };
  // A radius of 0 means no ramp: the outermost column is already at full value.
  EXPECT_EQ(at(hard, 0, 32), 255);
  // The ramp is measured at the pixel's centre: 0.5 / 8 * 255 is about 15.9 and rounds to 16.
  EXPECT_EQ(at(soft, 0, 32), std::lround(0.5 / 8 * 255)) << "half a pixel in";
  // Column 3 has its centre 3.5 in, so 3.5 / 8 * 255, about 111.6, rounds to 112.
  EXPECT_EQ(at(soft, 3, 32), std::lround(3.5 / 8 * 255));
  // More than 8 from every edge, so the ramp has reached its full value.
  EXPECT_EQ(at(soft, 32, 32), 255);
}

TEST(FaceSegmentEstimate, FedDataWinAndNothingDetectedAnswersNothing) {
  const tamrixcore::NodePtr node = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  const auto segment = AddSegment(node);
  // The node has no recognition component yet, so there are no landmarks to estimate from and the
  // entry stays nil.
  EXPECT_TRUE(segment->GetData("mlRectPosition").asTable()->rawget("mlRectPosition").isNil());
  EXPECT_TRUE(segment->GetDataResult().isNil());
  auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      node->CreateComponent(vision::CT_CV_RECOGNITION));
  recognition->SetResult(RoundFace());
  segment->SetData("mlRectPosition", Numbers({5, 6}));
  EXPECT_EQ(Listed(segment->GetData("mlRectPosition").asTable()->rawget("mlRectPosition")),
            (std::vector<double>{5, 6}));
  // Feeding one name switches the estimate off for the others as well: the round face would give a
  // width of 200, yet the size is nil.
  EXPECT_TRUE(segment->GetData("mlRectSize").asTable()->rawget("mlRectSize").isNil());
}

class MakeupZptMaskTest : public ::testing::Test {
 protected:
  // Without the segmentation component the node still has its render and recognition, so the base
  // layer can work while the mask has no source.
  void Make(bool withSegment) {
    layer = testing::MakeLayerNode(render::GetDefaultScene());
    // Replaces the fixture's two faces with the single round one, whose outline encloses an area
    // and so gives a usable mask.
    layer.recognition->SetResult(RoundFace());
    if (withSegment) segment = AddSegment(layer.node);
    behaviour = testing::LoadLayer<MakeupZptMask>(kMakeupZptMaskPath, layer.node);
    // ASSERT_TRUE returns from the function it stands in, which has to be void; a failure ends
    // Make before the null layer is used.
    ASSERT_TRUE(behaviour);
    behaviour->BSetMakeupType(makeup_common::LIPS);
    behaviour->Awake();
  }
  testing::LayerNode layer;
  std::shared_ptr<vision::SegmentComponent> segment;
  std::shared_ptr<MakeupZptMask> behaviour;
};

TEST_F(MakeupZptMaskTest, TheMaterialTakesTheRectangleTheMaskAndTheVideoSize) {
  Make(true);
  // The radius starts at 1. It is changed through the script interface, and the check after the
  // frame shows that the layer passed the new value on.
  EXPECT_EQ(core::GetScriptValue(value::Value(behaviour), "EdgeFeatherRadius"), value::Int(1));
  ASSERT_TRUE(core::SetScriptValue(value::Value(behaviour), "EdgeFeatherRadius", value::Int(3)));
  // Feeding position and size turns the landmark estimate off, so the material must show exactly
  // these four numbers.
  segment->SetData("mlRectPosition", Numbers({10, 20}));
  segment->SetData("mlRectSize", Numbers({30, 40}));
  behaviour->LateUpdate(0.03);
  EXPECT_EQ(segment->EdgeFeatherRadius, 3);
  // Position fills the first two components, size the last two.
  EXPECT_EQ(*Parameter(*layer.render, "_MaskInfoZpt").as<maths::vector4>(), maths::vector4(10, 20, 30, 40));
  EXPECT_EQ(*Parameter(*layer.render, "_UseZptMask").as<maths::vector1>(), maths::vector1(1));
  // The mask is asked for a second time here, so GetMask has to answer an equal handle while
  // nothing has changed.
  EXPECT_EQ(Parameter(*layer.render, "_MaskMap"), value::Value(segment->GetMask()));
  // This is the detection size that MakeLayerNode gave the recognition component.
  EXPECT_EQ(*Parameter(*layer.render, "_VideoSize").as<maths::vector2>(),
            maths::vector2(kDetectWidth, kDetectHeight));
  // The base still writes the mesh, and _MaskInfo is the lips' box.
  EXPECT_EQ(*Parameter(*layer.render, "_MaskInfo").as<maths::vector4>(), maths::vector4(323, 867, 352, 225));
  EXPECT_GT(layer.render->GetVertexStream()->GetVertexCount(), 0u);

  // Without a rectangle the last one stays.
  segment->SetData("mlRectPosition", value::Value());
  behaviour->LateUpdate(0.03);
  EXPECT_EQ(*Parameter(*layer.render, "_MaskInfoZpt").as<maths::vector4>(), maths::vector4(10, 20, 30, 40));
}

TEST_F(MakeupZptMaskTest, WithoutASegmentComponentItSaysSoAndGoesOn) {
  Make(false);
  corelib::LogCapture log;
  behaviour->LateUpdate(0.03);
  behaviour->LateUpdate(0.03);
  // One message for each of the two frames: the component is missed anew every time, not reported
  // once and then forgotten.
  EXPECT_EQ(log.Count("[makeup_zptmask]\xe5\x94\x87\xe9\x83\xa8: We Have No Segment Component!"), 2u);
  // The switch is not written as 0 but left unset.
  EXPECT_TRUE(Parameter(*layer.render, "_UseZptMask").isNil());
  EXPECT_GT(layer.render->GetVertexStream()->GetVertexCount(), 0u) << "the mesh is written all the same";
}

class MakeupFaceSegTest : public ::testing::Test {
 protected:
  // The mode must be on the component before Awake, since makeup_face_seg decides there whether to
  // build its quad.
  void Make(std::int64_t mode) {
    layer = testing::MakeLayerNode(render::GetDefaultScene());
    segment = AddSegment(layer.node, mode);
    behaviour = testing::LoadLayer<MakeupFaceSeg>(kMakeupFaceSegPath, layer.node);
    ASSERT_TRUE(behaviour);
    behaviour->Awake();
  }
  // Positions take four floats per vertex, of which x and y are the first two. The layer must have
  // built its stream, so this is of use only in mode 2.
  maths::vector2 Position(std::size_t vertex) const {
    const auto* p = behaviour->vertices()->Find(tamrixcore::ATTRIBUTE_POSITION);
    return {p->data[vertex * 4], p->data[vertex * 4 + 1]};
  }
  testing::LayerNode layer;
  std::shared_ptr<vision::SegmentComponent> segment;
  std::shared_ptr<MakeupFaceSeg> behaviour;
};

TEST_F(MakeupFaceSegTest, OutsideSegmentationModeTheMeshAndMaterialStayAlone) {
  for (std::int64_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // Each turn makes a new node and layer, so nothing carries over from the mode before.
    Make(mode);
    // Corners covering the whole frame are on offer, so the missing quad is due to the mode and
    // not to missing data.
    segment->SetData("mlFaceSegPosition", Numbers({0, 0, 640, 0, 0, 480, 640, 480}));
    behaviour->LateUpdate(0.03);
    EXPECT_FALSE(behaviour->vertices());
    EXPECT_FALSE(layer.render->GetVertexStream());
    EXPECT_TRUE(Parameter(*layer.render, "_MaskMap").isNil());
  }
}

TEST_F(MakeupFaceSegTest, TheQuadLiesOnTheFaceSegmentationCorners) {
  Make(2);
  // No frame has run yet: in mode 2 the stream is built by Awake.
  ASSERT_TRUE(behaviour->vertices());
  EXPECT_EQ(layer.render->GetVertexStream(), behaviour->vertices());
  EXPECT_EQ(behaviour->vertices()->GetVertexCount(), 4u);
  // Room is reserved for twice the four vertices in use, so the count and the reserve must not be
  // confused.
  EXPECT_EQ(behaviour->vertices()->ReservedVertices(), 8u);
  // Two triangles share the diagonal from vertex 1 to 2. Both wind the same way round, so culling
  // by winding would treat the halves alike.
  EXPECT_EQ(behaviour->indices()->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(Position(1), maths::vector2(-1, -1)) << "left bottom before any rectangle";

  // The fed corners go row by row but the vertices column by column, so the second and third
  // change places. Pixels become view units with y turned over: in the second case x = 160 gives 2
  // * 160 / 640 - 1 = -0.5 and y = 120 gives 1 - 2 * 120 / 480 = 0.5.
  const struct {
    std::initializer_list<double> corners;  // left top, right top, left bottom, right bottom
    maths::vector2 leftTop, leftBottom, rightTop, rightBottom;
  } cases[] = {
      {{0, 0, 640, 0, 0, 480, 640, 480}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}},
      {{160, 120, 480, 120, 160, 360, 480, 360}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}},
  };
  for (const auto& c : cases) {
    segment->SetData("mlFaceSegPosition", Numbers(c.corners));
    behaviour->LateUpdate(0.03);
    EXPECT_EQ(Position(0), c.leftTop);
    EXPECT_EQ(Position(1), c.leftBottom);
    EXPECT_EQ(Position(2), c.rightTop);
    EXPECT_EQ(Position(3), c.rightBottom);
  }
  EXPECT_EQ(segment->EdgeFeatherRadius, 1);
  EXPECT_EQ(Parameter(*layer.render, "_MaskMap"), value::Value(segment->GetMask()));

  // No rectangle: the quad keeps its place.
  segment->SetData("mlFaceSegPosition", value::Value());
  behaviour->LateUpdate(0.03);
  // This is the left top of the second case above, the last one laid.
  EXPECT_EQ(Position(0), maths::vector2(-0.5f, 0.5f));
}

TEST_F(MakeupFaceSegTest, ItsPersonIsCopiedToTheSegmentationComponent) {
  Make(2);
  // No frame runs between this and the check: the setter itself copies the person, whereas
  // makeup_zptmask passes its own on at LateUpdate.
  ASSERT_TRUE(core::SetScriptValue(value::Value(behaviour), "FaceID", value::Int(3)));
  EXPECT_EQ(segment->FaceID, 3);
  EXPECT_EQ(behaviour->BGetFaceID(), 3);
}

TEST(MakeupFaceSeg, MissingComponentsAreLoggedAndTheLayerGoesOn) {
  const tamrixcore::NodePtr node = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  auto behaviour = testing::LoadLayer<MakeupFaceSeg>(kMakeupFaceSegPath, node);
  corelib::LogCapture log;
  behaviour->Awake();
  behaviour->LateUpdate(0.03);
  EXPECT_TRUE(log.Contains("[makeup_face_seg]: We Have No Render Component!"));
  // The tag is the base's: its own step runs for this layer too and reports the component it
  // misses.
  EXPECT_TRUE(log.Contains("[makeup_base]: We Have No Recognition Component!"));
  // Counted over Awake and LateUpdate together, so a missing component ends neither of them early
  // with a fault.
  EXPECT_EQ(log.Count("[makeup_face_seg]: We Have No Segment Component!"), 2u);
  // Without a component the mode answers 0, which is not the segmentation mode, so no quad is due.
  EXPECT_EQ(behaviour->GetOcclusionMode(), 0);
}

// Both masked layers read from a scene bundle: the segmentation component's stored occlusion mode
// reaches makeup_face_seg, which lays its quad at once (segmentation mode), and makeup_zptmask hands
// its stored person to the component it masks with.
TEST(MaskedLayersFromABundle, TheOcclusionModeAndThePersonReachTheSegmentation) {
  runtime::Runtime& rt = runtime::Current();
  tamrixcore::ScenePtr scene = rt.Get<tamrixcore::Engine>().GetSceneManager().CreateScene("masked");
  // A layer node with a render of a file material, a segmentation component and the layer.
  auto layerOf = [&](const char* name, std::int64_t mode, auto behaviour, const char* path) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(
        std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/flatcolor.material"));
    // Put on before the script component, so the mode is already stored when the layer joins the
    // node.
    AddSegment(node, mode);
    behaviour->rawset("Node", value::Value(node));
    std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT))
        ->InsertInstance(value::Value(behaviour), path);
  };
  auto faceSegLayer = std::dynamic_pointer_cast<MakeupFaceSeg>(core::LoadBehavior(kMakeupFaceSegPath));
  auto zptMaskLayer = std::dynamic_pointer_cast<MakeupZptMask>(core::LoadBehavior(kMakeupZptMaskPath));
  ASSERT_TRUE(faceSegLayer && zptMaskLayer);
  // The layer has neither node nor segmentation component at this point, so the person is kept in
  // the layer alone. That is why the component still shows 1 after loading.
  zptMaskLayer->BSetFaceID(2);
  layerOf("face seg", 2, faceSegLayer, kMakeupFaceSegPath);
  layerOf("zpt mask", 0, zptMaskLayer, kMakeupZptMaskPath);
  const value::Value bytes = rt.Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
  ASSERT_TRUE(bytes.isString());
  ::glimmora::testing::TempDir dir;
  const std::string path = dir.Write("masked.bundle", *bytes.asString());
  const bundle_loading::LoadResult read =
      rt.Get<bundle_loading::BundleLoader>().DeserializeFromPath(path, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(read.ok());
  const tamrixcore::ScenePtr loaded = read.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(loaded);
  auto named = [&](const char* name) {
    // Loading makes new nodes, so the pointers used for building are no help; the names are what
    // links a loaded node to its original. An unknown name gives a null node.
    for (const tamrixcore::NodePtr& node : loaded->AllNodes())
      if (node->GetName() == name) return node;
    return tamrixcore::NodePtr();
  };
  const tamrixcore::NodePtr faceSeg = named("face seg"), zptMask = named("zpt mask");
  ASSERT_TRUE(faceSeg && zptMask);
  auto segmentOf = [](const tamrixcore::NodePtr& node) {
    return node->GetComponentAs<vision::SegmentComponent>(vision::CT_SEGMENT);
  };
  ASSERT_TRUE(segmentOf(faceSeg) && segmentOf(zptMask));
  // The mode was set on the component and not on the layer, so it has come back through the
  // component's own stored data.
  EXPECT_EQ(segmentOf(faceSeg)->GetOcclusionMode(), 2);
  auto faceSegRender = faceSeg->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  ASSERT_TRUE(faceSegRender && faceSegRender->GetVertexStream()) << "the quad was laid at its awake";
  EXPECT_EQ(faceSegRender->GetVertexStream()->GetVertexCount(), 4u);
  EXPECT_EQ(segmentOf(zptMask)->FaceID, 1) << "the component's own person until the layer updates";
  // Runs the node's frame step as the engine would, and with it the layer's LateUpdate, which
  // hands its stored person 2 to the component.
  engine::LateUpdate(zptMask, 0.03);
  EXPECT_EQ(segmentOf(zptMask)->FaceID, 2);
  // The scene manager outlives the test, so both the loaded scene and the one it was written from
  // are removed by their own ids.
  rt.Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(loaded->GetStaticID());
  rt.Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
}

}  // namespace
}  // namespace glimmora::beauty
