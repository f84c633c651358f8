// The skin-stuff behaviour: the image-to-mask matrix, the size and place of the reference
// rectangles, and what it writes into the camera's skin_stuff effect frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "beauty/face_parts/mask_to_image.h"
#include "beauty/face_parts/skin_stuff_behavior.h"
#include "face_part_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::beauty {
namespace {

using testing::FaceLandmarks;
using testing::kDetectHeight;
using testing::kDetectWidth;
using G = vision::GPUSegmentComponent;

// The warning test counts these texts in the captured log, so they have to match what the
// behaviour writes.
constexpr const char* kNoCamera = "SkinStuffBehavior: no camera";
constexpr const char* kNoEffect = "SkinStuffBehavior: no skin_stuff post effect";
constexpr const char* kNoSegments = "SkinStuffBehavior: no gpuSegs";

TEST(ImageToMask, UndoesTheMaskToImageMatrixForAnyRectangleAndRoll) {
  const maths::vector2 image(720, 1280);
  const FacePartRect rects[] = {
      {{100, 200}, {80, 40}, {40, 20}, 0.0f},
      {{10, 900}, {300, 120}, {0, 120}, 0.3f},
      {{400, 50}, {60, 90}, {60, 0}, -2.0f},
  };
  // The third pair is the middle of the size in the first case and a corner of it in the other
  // two, and the last two rolls have opposite signs, so a matrix that is right only for centred or
  // level rectangles fails here.
  for (const FacePartRect& r : rects) {
    // One order of the product is enough: a square matrix with an inverse on one side has the same
    // inverse on the other.
    const maths::Matrix33 product = MaskToImageMatrix(r, image) * ImageToMaskMatrix(r, image);
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 3; ++row) EXPECT_NEAR(product[c][row], c == row ? 1.0f : 0.0f, 1e-4) << r.roll;
  }
  // Level: the rectangle's top-left corner in the image (y up) is mask (0, 0), its bottom-right (1, 1).
  const FacePartRect level{{100, 200}, {80, 40}, {40, 20}, 0.0f};
  const maths::Matrix33 m = ImageToMaskMatrix(level, image);
  // MaskToImage only applies the matrix to a point, so with m it goes from image to mask in spite
  // of its name. The corner (100, 200) becomes (100 / 720, 1080 / 1280) = (0.1389, 0.84375),
  // because the rectangle counts y downwards and the matrix takes it upwards.
  const maths::vector2 topLeft = MaskToImage(m, {100 / image.x, (image.y - 200) / image.y});
  const maths::vector2 bottomRight = MaskToImage(m, {180 / image.x, (image.y - 240) / image.y});
  EXPECT_NEAR(topLeft.x, 0, 1e-4);
  EXPECT_NEAR(topLeft.y, 0, 1e-4);
  EXPECT_NEAR(bottomRight.x, 1, 1e-4);
  EXPECT_NEAR(bottomRight.y, 1, 1e-4);
}

// The full rectangle, not its half, has the landmark distance as diagonal, so the half sizes are d
// / 2 times the part's normalised size.
TEST(ReferenceRects, KeepThePartsAspectWithTheLandmarkDistanceAsDiagonal) {
  struct Case {
    maths::vector2 part;
    float distance;
    maths::vector2 half;
  };
  // For 60 x 30 the part's diagonal is 67.082, which gives 50 * 60 / 67.082 = 44.7214 and 50 * 30
  // / 67.082 = 22.3607. The size of the part drops out and only its aspect counts.
  const Case cases[] = {
      {{60, 30}, 100, {44.7214f, 22.3607f}},
      {{30, 30}, 100, {35.3553f, 35.3553f}},  // side d / sqrt 2
      {{20, 80}, 50, {6.0634f, 24.2536f}},
  };
  for (const Case& c : cases) {
    const maths::vector2 half = ReferenceHalfSize(c.part, c.distance);
    EXPECT_NEAR(half.x, c.half.x, 1e-3) << c.part.x << " x " << c.part.y;
    EXPECT_NEAR(half.y, c.half.y, 1e-3) << c.part.x << " x " << c.part.y;
  }
  // Centred on the anchors, over the detection size.
  std::vector<maths::vector2> p = FaceLandmarks(1);
  // The distance comes from landmarks 44 and 45. Fixing it at 100 pixels makes the expected size
  // twice the first half size above, 89.4427 x 44.7214.
  p[45] = p[44] + maths::vector2(100, 0);
  const auto rects = ReferenceRects(p, {60, 30}, {kDetectWidth, kDetectHeight});
  ASSERT_TRUE(rects);
  // The order matters, as the index here is the number in refRect1 to refRect4 less one. The first
  // anchor lies beyond landmark 43, at 3.5 times the way from 44 to 43; the second and fourth are
  // midpoints, the third is a landmark itself.
  const maths::vector2 anchors[] = {p[44] + (p[43] - p[44]) * 3.5f, (p[82] + p[5]) * 0.5f, p[46],
                                    (p[83] + p[27]) * 0.5f};
  for (int i = 0; i < 4; ++i) {
    const maths::vector4 r = (*rects)[i];
    EXPECT_NEAR(r.z * kDetectWidth, 89.4427f, 1e-2) << i;
    EXPECT_NEAR(r.w * kDetectHeight, 44.7214f, 1e-2) << i;
    // x and y hold the rectangle's corner and z and w its size, all as fractions of the detection
    // size, so half the size is added to reach the centre.
    EXPECT_NEAR((r.x + r.z / 2) * kDetectWidth, anchors[i].x, 1e-2) << i;
    EXPECT_NEAR((r.y + r.w / 2) * kDetectHeight, anchors[i].y, 1e-2) << i;
  }
  // A list of 105 default points gives an empty result instead of rectangles, so a caller has to
  // test it before reading.
  EXPECT_FALSE(ReferenceRects(std::vector<maths::vector2>(105), {60, 30}, {720, 1280}));
}

// The recognition result of face 1 with landmark 45 moved 100 pixels right of 44.
value::Value FaceWithWideEye() {
  value::TablePtr points = value::Table::Make();
  std::vector<maths::vector2> p = FaceLandmarks(1);
  p[45] = p[44] + maths::vector2(100, 0);
  // The points go in as one flat list from key 1, x before y: landmark i sits at keys 2i + 1 and
  // 2i + 2, so landmark 45 is at 91 and 92.
  std::int64_t at = 1;
  for (const maths::vector2& q : p) {
    points->rawset(value::Int(at++), value::Num(q.x));
    points->rawset(value::Int(at++), value::Num(q.y));
  }
  // The nesting is result[cvFace][1] = points. The inner key 1 is the face that AddPart selects
  // with FaceID.
  value::TablePtr list = value::Table::Make();
  list->rawset(value::Int(1), value::Value(points));
  value::TablePtr result = value::Table::Make();
  result->rawset(value::Int(vision::RecognitionComponent::cvFace), value::Value(list));
  return value::Value(result);
}

// A behaviour on a node whose children each carry a part's segmentation, and a camera with the
// effect.
struct StuffRig {
  // The nodes below are made from the scene in their initialisers, so it has to stay declared
  // before them.
  tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("skin stuff");
  tamrixcore::NodePtr root = scene->CreateNode(tamrixcore::CT_NODE);
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  tamrixcore::NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
  tamrixcore::CameraPtr camera;
  tamrixcore::PostEffectPtr effect;
  std::shared_ptr<SkinStuffBehavior> behavior;

  StuffRig() {
    for (const tamrixcore::NodePtr& n : {root, node, cameraNode})
      n->CreateComponent(tamrixcore::CT_TRANSFORM);
    root->AttachNode(node);
    root->AttachNode(cameraNode);
    camera = std::dynamic_pointer_cast<tamrixcore::CameraComponent>(
        cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
    effect = camera->CreatePostEffect();
    // This path marks the effect as skin_stuff. Without such an effect on the camera the behaviour
    // only warns, as the warning test shows.
    effect->PushMetadata(
        std::make_shared<tamrixcore::PathMetadata>("comm:script/tamrixengine/posteffect/skin_stuff"));
    effect->CreateResource();
    behavior = testing::LoadOn<SkinStuffBehavior>(kSkinStuffBehaviorPath, node);
    behavior->SetCamera(camera);
  }
  // The destructor releases the scene, so a copy would release the same scene a second time.
  StuffRig(const StuffRig&) = delete;
  StuffRig& operator=(const StuffRig&) = delete;
  ~StuffRig() { scene->Release(); }

  // A child carrying a segmentation of the part, over face 1 (landmark 45 100 px from 44), its
  // rectangle 60 x 30 at (100, 200) and its mask a texture of its own.
  std::shared_ptr<G> AddPart(int part, maths::vector2 size = {60, 30}) {
    // Each call adds one more child under the behaviour's node, in call order. That order decides
    // which child wins when two carry the same part.
    tamrixcore::NodePtr child = scene->CreateNode(tamrixcore::CT_NODE);
    child->CreateComponent(tamrixcore::CT_TRANSFORM);
    node->AttachNode(child);
    auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        child->CreateComponent(vision::CT_CV_RECOGNITION));
    recognition->SetResult(FaceWithWideEye());
    recognition->SetDetectSize({kDetectWidth, kDetectHeight});
    auto segment = std::dynamic_pointer_cast<G>(child->CreateComponent(vision::CT_GPU_SEGMENT));
    segment->Awake();
    segment->SetKind(part);
    segment->FaceID = 1;
    // A new texture for each child lets a test tell from the written mask which child it came
    // from.
    segment->SetMask(std::make_shared<tamrixcore::TextureEntity>());
    segment->SetRectInfo({100, 200}, size);
    return segment;
  }
  value::Value Field(std::string_view name) const { return effect->GetParameter(name); }
  // A parameter that was never written reads as false here, just like one set to false. Where the
  // difference matters, a test asks Field for nil.
  bool Flag(std::string_view code) const { return Field("stuff" + std::string(code)) == value::Bool(true); }
};

TEST(SkinStuffBehavior, WritesThePartsMaskMatrixRectanglesAndTheDetectionSize) {
  StuffRig rig;
  auto brow = rig.AddPart(G::cvGPU_Mask_Left_Brow);
  rig.behavior->Update(0.0);
  EXPECT_TRUE(rig.Flag("LB"));
  for (const char* other : {"LE", "RE", "RB", "NS", "MH", "FC"}) EXPECT_FALSE(rig.Flag(other)) << other;
  EXPECT_EQ(rig.Field("maskLB"), value::Value(brow->GetMask()));
  // The value is kept in a local because as returns a pointer, which must not outlive the value it
  // was taken from.
  const value::Value matrixField = rig.Field("maskMatLB");
  const maths::Matrix33* matrix = matrixField.as<maths::Matrix33>();
  ASSERT_TRUE(matrix);
  // The expected matrix is built from the component's own rectangle with the function checked
  // above, so this test covers the hand-over and can compare exactly.
  const FacePartRect rect = *ReadFacePartRect(*brow);
  EXPECT_EQ(*matrix, ImageToMaskMatrix(rect, {kDetectWidth, kDetectHeight}));
  for (int i = 1; i <= 4; ++i) {
    const value::Value rectField = rig.Field("refRect" + std::to_string(i) + "LB");
    const maths::vector4* r = rectField.as<maths::vector4>();
    ASSERT_TRUE(r) << i;
    EXPECT_NEAR(r->z * kDetectWidth, 89.44f, 1e-2);
    EXPECT_NEAR(r->w * kDetectHeight, 44.72f, 1e-2);
  }
  EXPECT_EQ(rig.Field("bgSize"), value::Value(maths::vector2(kDetectWidth, kDetectHeight)));
}

TEST(SkinStuffBehavior, FlagsAreResetEachFrameAndOnlyActiveChildrenCount) {
  StuffRig rig;
  auto mouth = rig.AddPart(G::cvGPU_Mask_Mouth);
  auto nose = rig.AddPart(G::cvGPU_Mask_Nose);
  auto head = rig.AddPart(G::cvGPU_Mask_Head);
  rig.behavior->Update(0.0);
  EXPECT_TRUE(rig.Flag("MH"));
  EXPECT_TRUE(rig.Flag("NS"));

  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
  };
  // The mouth must drop out whichever level is switched off: its component, its node or the
  // parent. The last case also disables the nose and the head, and the flag is still cleared,
  // whereas children without any segmentation component leave the old flags standing.
  const Case cases[] = {
      {"the component", [&] { mouth->SetActive(false); }, [&] { mouth->SetActive(true); }},
      {"its node", [&] { mouth->GetHostNode()->SetActive(false); },
       [&] { mouth->GetHostNode()->SetActive(true); }},
      {"the node above", [&] { rig.node->SetActive(false); }, [&] { rig.node->SetActive(true); }},
  };
  for (const Case& c : cases) {
    c.change();
    rig.behavior->Update(0.0);
    EXPECT_FALSE(rig.Flag("MH")) << c.what << " inactive";
    c.undo();
    rig.behavior->Update(0.0);
    EXPECT_TRUE(rig.Flag("MH")) << c.what << " active again";
  }
  // A head child has no row: it sets nothing and leaves the other parts alone.
  head->SetActive(false);
  rig.behavior->Update(0.0);
  EXPECT_TRUE(rig.Flag("NS"));
  // The head was active during the earlier updates, yet this name holds no value. Flag could not
  // show that, since it reads nil as false.
  EXPECT_TRUE(rig.Field("stuffHead").isNil());
}

TEST(SkinStuffBehavior, TheLaterChildOfAPartWins) {
  StuffRig rig;
  auto first = rig.AddPart(G::cvGPU_Mask_Mouth, {60, 30});
  auto second = rig.AddPart(G::cvGPU_Mask_Mouth, {30, 30});
  rig.behavior->Update(0.0);
  EXPECT_EQ(rig.Field("maskMH"), value::Value(second->GetMask()));
  const value::Value rectField = rig.Field("refRect1MH");
  const maths::vector4* r = rectField.as<maths::vector4>();
  ASSERT_TRUE(r);
  // With a diagonal of 100 the square part gives 70.71, the first child's 60 x 30 would give
  // 89.44, so the width shows whose size was used.
  EXPECT_NEAR(r->z * kDetectWidth, 100 / std::sqrt(2.0f), 1e-2) << "the square part's rectangles";
  // The earlier child was only overridden: once the later one is inactive, the next update writes
  // the first mask again.
  second->SetActive(false);
  rig.behavior->Update(0.0);
  EXPECT_EQ(rig.Field("maskMH"), value::Value(first->GetMask()));
}

TEST(SkinStuffBehavior, WarnsEachFrameAndKeepsTheLastFramesFlags) {
  struct Case {
    const char* warning;
    std::function<void(StuffRig&)> breakRig;
  };
  const Case cases[] = {
      {kNoCamera, [](StuffRig& rig) { rig.behavior->SetCamera(nullptr); }},
      {kNoEffect, [](StuffRig& rig) { rig.camera->DeletePostEffect(rig.effect); }},
      {kNoSegments,
       [](StuffRig& rig) {
         // The children are copied into a vector first, so the loop does not walk the node's own
         // list while it changes the children.
         for (const tamrixcore::NodePtr& child : std::vector<tamrixcore::NodePtr>(rig.node->GetChildrens()))
           child->DeleteComponent(vision::CT_GPU_SEGMENT);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // The breaks are not undone, so each case starts from a rig of its own.
    StuffRig rig;
    rig.AddPart(G::cvGPU_Mask_Right_Eye);
    rig.behavior->Update(0.0);
    // The flag must be on before the break, or finding it on afterwards would prove nothing.
    ASSERT_TRUE(rig.Flag("RE"));
    c.breakRig(rig);
    // The capture starts after the good frame, so the count of 2 is one warning for each of the
    // two broken updates.
    corelib::LogCapture log;
    rig.behavior->Update(0.0);
    rig.behavior->Update(0.0);
    EXPECT_EQ(log.Count(c.warning), 2u);
    EXPECT_TRUE(rig.Flag("RE")) << "the last frame's flags stay";
  }
}

TEST(SkinStuffBehavior, AChildWhoseRectangleHasNoSizeLeavesItsPartOff) {
  StuffRig rig;
  auto eye = rig.AddPart(G::cvGPU_Mask_Left_Eye);
  rig.behavior->Update(0.0);
  ASSERT_TRUE(rig.Flag("LE"));
  // Only the size changes; mask, landmarks and face stay valid. Unlike the three warning cases,
  // the frame still resets the flags, so the part goes off instead of keeping its old state.
  eye->SetRectInfo({100, 200}, {0, 0});
  rig.behavior->Update(0.0);
  EXPECT_FALSE(rig.Flag("LE")) << "a rectangle of no size";
}

}  // namespace
}  // namespace glimmora::beauty
