// The GPU face-part segmentation: rectangles, masks and answers drawn from the landmarks of the
// node's recognition component, and what the host hands over winning.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/face_tracking_utility.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"
#include "value/table.h"

namespace glimmora::vision {
namespace {

constexpr float kPi = 3.14159265358979f;
using Points = std::vector<maths::vector2>;
using G = GPUSegmentComponent;

// A face: every landmark on a grid at (100 + 10 (n % 10), 100 + 10 (n / 10)); the eye corners 52, 55,
// 58, 61 level at y 250; the outer lip line 84-95 an ellipse about (200, 400) with half-axes 40 and 20.
Points GridFace() {
  // The grid spans x 100 to 190 and y 100 to 200. The points overwritten below leave it, so the
  // eyes and the mouth have positions that are easy to calculate with.
  Points p(106);
  for (int n = 0; n < 106; ++n)
    p[n] = {100.0f + 10.0f * static_cast<float>(n % 10), 100.0f + 10.0f * static_cast<float>(n / 10)};
  // Level eye corners give the face a roll of zero until the points are turned.
  p[52] = {150, 250}, p[55] = {190, 250}, p[58] = {210, 250}, p[61] = {250, 250};
  // Steps of 30 degrees hit the four extremes exactly: k = 0 gives (240, 400) and k = 3 gives
  // (200, 420). The box of the lip line is therefore x 160 to 240 and y 380 to 420, and its mean
  // point is (200, 400).
  for (int k = 0; k < 12; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / 12.0f;
    p[84 + k] = {200.0f + 40.0f * std::cos(a), 400.0f + 20.0f * std::sin(a)};
  }
  return p;
}

// Rotates each point about a fixed one. As y runs down on the image, a positive angle turns
// clockwise: an offset of (1, 0) turned by 90 degrees becomes (0, 1), which points down.
Points Turned(const Points& points, float angle, maths::vector2 about) {
  Points turned;
  const float c = std::cos(angle), s = std::sin(angle);
  for (const maths::vector2& p : points) {
    const maths::vector2 d = p - about;
    turned.push_back(about + maths::vector2(d.x * c - d.y * s, d.x * s + d.y * c));
  }
  return turned;
}

// Lays the points out as the recognition result holds them: one list of numbers counted from 1, x
// before y, so landmark n is at 2n + 1 and 2n + 2. Landmark 52 has its x at 105 and its y at 106.
value::TablePtr Flat(const Points& points) {
  value::TablePtr list = value::Table::Make();
  std::int64_t at = 1;
  for (const maths::vector2& p : points) {
    list->rawset(value::Int(at++), value::Num(p.x));
    list->rawset(value::Int(at++), value::Num(p.y));
  }
  return list;
}

// One node with both components, as the segmentation finds its landmarks through the recognition
// component beside it. The members are initialised in the order they are declared, so the scene
// must stay before the node, and the node before the components.
struct Rig {
  std::shared_ptr<tamrixcore::Scene> scene = tamrixcore::Scene::Make("parts");
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  std::shared_ptr<RecognitionComponent> recognition =
      std::dynamic_pointer_cast<RecognitionComponent>(node->CreateComponent(CT_CV_RECOGNITION));
  std::shared_ptr<G> segment = std::dynamic_pointer_cast<G>(node->CreateComponent(CT_GPU_SEGMENT));

  // Awake is called by hand here. FaceID 1 selects the first face passed to Feed.
  Rig() {
    segment->Awake();
    segment->FaceID = 1;
  }
  ~Rig() { scene->Release(); }
  // Faces by id (1 to 3); an empty list leaves that face undetected.
  void Feed(const std::vector<Points>& faces) {
    // Faces are keyed by their id and not packed together, so an empty entry leaves a hole:
    // {small, {}, wide} fills the keys 1 and 3 only.
    value::TablePtr list = value::Table::Make();
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (!faces[i].empty())
        list->rawset(value::Int(static_cast<std::int64_t>(i + 1)), value::Value(Flat(faces[i])));
    value::TablePtr result = value::Table::Make();
    result->rawset(value::Int(RecognitionComponent::cvFace), value::Value(list));
    recognition->SetResult(value::Value(result));
  }
  // Reads the list that the answer holds under the same key it was asked for. Only that inner list
  // may be absent, and it then reads as an empty vector; the answer itself has to be a table, and
  // each entry a number.
  std::vector<double> Data(std::string_view key) const {
    std::vector<double> numbers;
    const value::TablePtr list = segment->GetData(key).asTable()->rawget(key).asTable();
    for (std::int64_t i = 1, n = list ? list->length() : 0; i <= n; ++i)
      numbers.push_back(*list->at(i).asNumber());
    return numbers;
  }
  std::shared_ptr<tamrixcore::TextureEntity> Mask() const {
    return std::dynamic_pointer_cast<tamrixcore::TextureEntity>(segment->GetMask());
  }
};

// Pixels are four bytes each, row by row, with alpha last. In a mask 80 wide, pixel (40, 20) has
// its alpha at (20 * 80 + 40) * 4 + 3 = 6563. Column and row must lie inside the mask.
int Alpha(const tamrixcore::TextureEntity& mask, int column, int row) {
  const int width = static_cast<int>(mask.GetSize().x);
  return mask.Pixels()[static_cast<std::size_t>((row * width + column) * 4 + 3)];
}

TEST(GPUSegment, AnUprightMouthsRectangleIsItsLipLinesBoxAndTheMaskFillsTheEllipse) {
  Rig rig;
  rig.Feed({GridFace()});
  rig.segment->SetKind(G::cvGPU_Mask_Mouth);
  const std::vector<double> position = rig.Data("mlRectPosition"), size = rig.Data("mlRectSize");
  // The values are indexed below, so a missing answer has to stop the test here.
  ASSERT_EQ(position.size(), 2u);
  EXPECT_NEAR(position[0], 160.0, 1e-3);
  EXPECT_NEAR(position[1], 380.0, 1e-3);
  EXPECT_NEAR(size[0], 80.0, 1e-3);
  EXPECT_NEAR(size[1], 40.0, 1e-3);
  // The pivot is measured from the rectangle's corner, not from the image's: (160, 380) + (40, 20)
  // gives the mouth's centre.
  const std::vector<double> pivot = rig.Data("mlRectPivot");
  EXPECT_NEAR(position[0] + pivot[0], 200.0, 1e-3);
  EXPECT_NEAR(position[1] + pivot[1], 400.0, 1e-3);
  EXPECT_NEAR(rig.Data("mlRectRoll").at(0), 0.0, 1e-6);

  const auto mask = rig.Mask();
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->GetSize(), maths::vector2(80, 40));
  EXPECT_EQ(Alpha(*mask, 40, 20), 255);
  // The centre of this pixel is 35.5 left of the middle and 0.5 below it, while the outline
  // reaches 40 to the left.
  EXPECT_EQ(Alpha(*mask, 4, 20), 255) << "inside, near the lip corner";
  EXPECT_EQ(Alpha(*mask, 0, 0), 0) << "outside the ellipse";
  EXPECT_EQ(Alpha(*mask, 79, 39), 0);
}

// An image whose pixel (x, y) is (x % 256, y % 256, 7).
tamrixcore::TexturePtr CoordinateImage(int width, int height) {
  // Each pixel names its own position, so a value read from a mask tells where it was sampled.
  // Positions past 255 wrap: x 300 is stored as 44.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = pixels.data() + (y * width + x) * 4;
      p[0] = static_cast<std::uint8_t>(x % 256), p[1] = static_cast<std::uint8_t>(y % 256), p[2] = 7,
      p[3] = 255;
    }
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(static_cast<float>(width), static_cast<float>(height)), std::move(pixels)));
  texture->CreateResource();
  return texture;
}

TEST(GPUSegment, TheMaskCarriesThePartCutFromTheImageTurnedUpright) {
  // The level face checks the plain cut, and the one at 30 degrees checks that the cut follows the
  // face.
  for (float turn : {0.0f, 30.0f * kPi / 180.0f}) {
    Rig rig;
    rig.Feed({Turned(GridFace(), turn, {200, 300})});
    rig.segment->SetKind(G::cvGPU_Mask_Mouth);
    rig.recognition->SetTexture(CoordinateImage(400, 500));
    const auto mask = rig.Mask();
    ASSERT_TRUE(mask);
    // Mask pixel (c, r) of the 80 x 40 mask lies at (c + 0.5, r + 0.5) from the upright corner; the
    // image point is that, turned with the face about the mouth's centre.
    for (const auto& [c, r] : {std::pair{40, 20}, std::pair{10, 20}, std::pair{60, 30}}) {
      // Turning the face about (200, 300) also carries the mouth along: at 30 degrees its centre
      // moves from (200, 400) to about (150, 386.6).
      const maths::vector2 centre = Turned({{200, 400}}, turn, {200, 300})[0];
      const maths::vector2 upright(160.0f + c + 0.5f, 380.0f + r + 0.5f);
      // The offset from the upright mouth's centre is moved to the turned centre and then turned.
      // For mask pixel (40, 20) at 30 degrees the offset (0.5, 0.5) becomes about (0.18, 0.68), so
      // the image point is (150.2, 387.3), and red and green must be 150 and 387 - 256 = 131.
      const maths::vector2 at = Turned({upright - maths::vector2(200, 400) + centre}, turn, centre)[0];
      const std::uint8_t* p = mask->Pixels().data() + (r * 80 + c) * 4;
      // The match is exact, so the mask must take the one pixel the point falls in. Blending
      // neighbours would give wrong values where the coordinates wrap at 256.
      EXPECT_EQ(p[0], static_cast<int>(std::floor(at.x)) % 256) << turn << " " << c;
      EXPECT_EQ(p[1], static_cast<int>(std::floor(at.y)) % 256) << turn << " " << c;
      EXPECT_EQ(p[2], 7);
      EXPECT_EQ(p[3], 255);
    }
    // Byte 3 is the alpha of the mask's corner pixel.
    EXPECT_EQ(mask->Pixels()[3], 0) << "outside the part";
  }
}

TEST(GPUSegment, FeatheringRampsTheEdgeAndTheContourGrowsThePart) {
  Rig rig;
  rig.Feed({GridFace()});
  rig.segment->SetKind(G::cvGPU_Mask_Mouth);
  // Read before Feathering is set, so that it records the hard edge.
  const int hardEdge = Alpha(*rig.Mask(), 4, 20);
  rig.segment->Feathering = 1.0;
  const auto soft = rig.Mask();
  EXPECT_EQ(hardEdge, 255);
  EXPECT_GT(Alpha(*soft, 4, 20), 0);
  // This pixel lies about 3.7 from the nearest chord of the outline, so a ramp of 20 pixels gives
  // it about 255 * 3.7 / 20 = 48.
  EXPECT_LT(Alpha(*soft, 4, 20), 128) << "a few pixels in from the outline";
  // The ramp is half the smaller side (20 pixels); the pixel below the middle lies 19.3 from the
  // chord between the lip points at 60 and 90 degrees.
  EXPECT_NEAR(Alpha(*soft, 40, 20), 255.0 * 19.3 / 20.0, 3.0);

  rig.segment->MaskContourVal = 0.5;
  const std::vector<double> size = rig.Data("mlRectSize"), pivot = rig.Data("mlRectPivot"),
                            position = rig.Data("mlRectPosition");
  // The width grows by the contour value, 80 * 1.5 = 120. Growing evenly about the mean point puts
  // the left edge at 140 and the pivot at 60, which still add up to 200.
  EXPECT_NEAR(size[0], 120.0, 1e-3);
  EXPECT_NEAR(position[0] + pivot[0], 200.0, 1e-3) << "grown about the mean point";
  EXPECT_EQ(rig.Mask()->GetSize().x, 120.0f);
}

TEST(GPUSegment, ATurnedFaceKeepsThePartsSizeAndReportsItsRoll) {
  Rig rig;
  const float turn = 30.0f * kPi / 180.0f;  // clockwise on the image (y down)
  rig.Feed({Turned(GridFace(), turn, {200, 300})});
  rig.segment->SetKind(G::cvGPU_Mask_Mouth);
  // The roll has the opposite sign to the turn: a face turned clockwise on the image reports a
  // negative angle.
  EXPECT_NEAR(rig.Data("mlRectRoll").at(0), -turn, 1e-5);
  const std::vector<double> size = rig.Data("mlRectSize");
  // The size is measured in the face's own upright frame. A box drawn straight around the turned
  // points would be 70 wide and about 52 high instead.
  EXPECT_NEAR(size[0], 80.0, 1e-3);
  EXPECT_NEAR(size[1], 40.0, 1e-3);
  const std::vector<double> position = rig.Data("mlRectPosition"), pivot = rig.Data("mlRectPivot");
  const maths::vector2 centre = Turned({{200, 400}}, turn, {200, 300})[0];
  // Position plus pivot is the turned centre, about (150, 386.6), so the position is the corner of
  // the upright rectangle laid around that centre and not a corner of the turned one.
  EXPECT_NEAR(position[0] + pivot[0], centre.x, 1e-3);
  EXPECT_NEAR(position[1] + pivot[1], centre.y, 1e-3);
}

// Each part's upright rectangle is the box of its landmarks (the face is level).
TEST(GPUSegment, EachPartCodeOutlinesItsLandmarks) {
  struct Case {
    int part;
    std::vector<int> landmarks;
  };
  // Both ends are included, so range(84, 95) gives the twelve points of the outer lip line.
  auto range = [](int a, int b) {
    std::vector<int> r;
    for (int n = a; n <= b; ++n) r.push_back(n);
    return r;
  };
  // The nose landmarks come in two separate runs, 43 to 51 and 78 to 83.
  std::vector<int> nose = range(43, 51);
  for (int n = 78; n <= 83; ++n) nose.push_back(n);
  std::vector<int> face = range(0, 42);
  const Case cases[] = {
      {G::cvGPU_Mask_Left_Eye, {52, 53, 54, 55, 56, 57, 72, 73}},
      {G::cvGPU_Mask_Right_Eye, {58, 59, 60, 61, 62, 63, 75, 76}},
      {G::cvGPU_Mask_Left_Brow, {33, 34, 35, 36, 37, 64, 65, 66, 67}},
      {G::cvGPU_Mask_Right_Brow, {38, 39, 40, 41, 42, 68, 69, 70, 71}},
      {G::cvGPU_Mask_Mouth, range(84, 95)},
      {G::cvGPU_Mask_Teeth, range(96, 103)},
      {G::cvGPU_Mask_Nose, nose},
      {G::cvGPU_Mask_FullFace, face},
  };
  // One component serves all the parts in turn, so a rectangle or mask kept from the part before
  // would show up as a mismatch.
  Rig rig;
  const Points points = GridFace();
  rig.Feed({points});
  for (const Case& c : cases) {
    rig.segment->SetKind(c.part);
    // For the left eye, the corners 52 and 55 lie at y 250 while its other points stay on the grid
    // at y 150 and 170. The box is x 120 to 190 and y 150 to 250, or 70 by 100.
    maths::vector2 low = points[c.landmarks[0]], high = low;
    for (int n : c.landmarks) low = glm::min(low, points[n]), high = glm::max(high, points[n]);
    const std::vector<double> position = rig.Data("mlRectPosition"), size = rig.Data("mlRectSize");
    ASSERT_EQ(position.size(), 2u) << c.part;
    EXPECT_NEAR(position[0], low.x, 1e-3) << c.part;
    EXPECT_NEAR(position[1], low.y, 1e-3) << c.part;
    EXPECT_NEAR(size[0], high.x - low.x, 1e-3) << c.part;
    EXPECT_NEAR(size[1], high.y - low.y, 1e-3) << c.part;
    EXPECT_TRUE(rig.Mask()) << c.part;
  }
  // An unknown part code gives no mask and no rectangle, even though the face is there.
  rig.segment->SetKind(42);
  EXPECT_FALSE(rig.segment->GetMask()) << "no such part";
  EXPECT_TRUE(rig.Data("mlRectSize").empty());
}

TEST(GPUSegment, WithoutTheFaceNothingIsAnsweredAndHandedOverResultsWin) {
  Rig rig;
  rig.segment->SetKind(G::cvGPU_Mask_Mouth);
  // Nothing has been fed yet, so each question must get its empty answer: no mask, empty lists,
  // nil landmarks and a size of 0.
  EXPECT_FALSE(rig.segment->GetMask());
  EXPECT_TRUE(rig.Data("mlRectPosition").empty());
  EXPECT_TRUE(rig.segment->Face106P().isNil());
  EXPECT_EQ(rig.segment->GetFaceSkins().asTable()->length(), 0);
  EXPECT_EQ(rig.segment->GetSizebyID(1), 0.0);
  EXPECT_FALSE(rig.segment->GetDetectSize());

  // Only position and size are handed over. The pivot follows as half the size, (15, 20), and the
  // roll is 0.
  rig.segment->SetRectInfo({10, 20}, {30, 40});
  EXPECT_EQ(rig.Data("mlRectPosition"), (std::vector<double>{10, 20}));
  EXPECT_EQ(rig.Data("mlRectSize"), (std::vector<double>{30, 40}));
  EXPECT_EQ(rig.Data("mlRectPivot"), (std::vector<double>{15, 20}));
  EXPECT_EQ(rig.Data("mlRectRoll"), (std::vector<double>{0}));
  rig.Feed({GridFace()});
  // From the landmarks the position would now be (160, 380).
  EXPECT_EQ(rig.Data("mlRectPosition"), (std::vector<double>{10, 20})) << "handed over wins over landmarks";
  auto handed = std::make_shared<tamrixcore::TextureEntity>();
  rig.segment->SetMaskTexture(handed);
  // The texture has no pixels, so the check is that this same object comes back and no mask is
  // drawn in its place.
  EXPECT_EQ(rig.segment->GetMask(), handed);
}

TEST(GPUSegment, FacesAreAnsweredByIdAndLandmarksFromOne) {
  Rig rig;
  Points small = GridFace(), wide = GridFace();
  // A face's size here is the distance between landmarks 0 and 32, so these pairs make the faces
  // 100 and 200 wide.
  small[0] = {100, 100}, small[32] = {200, 100};
  wide[0] = {100, 100}, wide[32] = {300, 100};
  rig.Feed({small, {}, wide});
  rig.recognition->SetDetectSize({720, 1280});
  EXPECT_EQ(rig.segment->GetSizebyID(1), 100.0);
  EXPECT_EQ(rig.segment->GetSizebyID(2), 0.0);
  EXPECT_EQ(rig.segment->GetSizebyID(3), 200.0);
  EXPECT_EQ(rig.segment->GetDetectSize(), maths::vector2(720, 1280));
  const value::TablePtr landmarks = rig.segment->Face106P().asTable();
  ASSERT_TRUE(landmarks);
  EXPECT_EQ(landmarks->length(), 106);
  // Lists count from 1 and landmarks from 0, so entry 53 is landmark 52. Each entry is a whole
  // point, unlike the flat numbers that were fed in.
  ASSERT_TRUE(landmarks->at(53).as<maths::vector2>());
  EXPECT_EQ(*landmarks->at(53).as<maths::vector2>(), small[52]);
  EXPECT_EQ(rig.segment->GetFaceSkins().asTable()->length(), 4);

  // The point is given as fractions of each face's box, and the answer is keyed by face id, with a
  // hole where a face is not detected.
  const value::TablePtr points =
      FaceTrackingUtility::GetTrackingPoint(rig.segment.get(), {0.5f, 0.25f}).asTable();
  ASSERT_TRUE(points);
  EXPECT_TRUE(points->rawget(value::Int(2)).isNil()) << "face 2 is not detected";
  const value::TablePtr third = points->rawget(value::Int(3)).asTable();
  ASSERT_TRUE(third);
  // Face 3's box over landmarks 0-42: x 100 to 300, y 100 to 140 on the grid.
  EXPECT_NEAR(*third->at(1).asNumber(), 200.0, 1e-3);
  // A quarter of the way down a box 40 high is 100 + 0.25 * 40 = 110.
  EXPECT_NEAR(*third->at(2).asNumber(), 110.0, 1e-3);
  EXPECT_TRUE(FaceTrackingUtility::GetTrackingPoint(nullptr, {0.5f, 0.5f}).isNil());
}

// What a scene bundle stores of the segmentation reaches it through its members.
TEST(GPUSegment, TheStoredMembersReachTheComponent) {
  Rig rig;
  // The members are looked up by name in the runtime's class table, so a renamed or unregistered
  // one fails here.
  const auto& members = runtime::Current().Get<value::ClassTable>();
  const struct {
    const char* name;
    value::Value stored;
  } cases[] = {{"Type", value::Int(G::cvGPU_Mask_Left_Brow)},
               {"FaceID", value::Int(3)},
               {"Feathering", value::Num(0.25)},
               {"MaskContourVal", value::Num(0.5)}};
  // Each value is written through the setter and read back through the getter, which must return
  // it with an equal value.
  for (const auto& c : cases) {
    const value::NativeMember* member = members.Lookup(*rig.segment, c.name);
    ASSERT_TRUE(member && member->set) << c.name;
    EXPECT_TRUE(member->set(*rig.segment, c.stored)) << c.name;
    EXPECT_EQ(member->get(*rig.segment), c.stored) << c.name;
  }
  // Reading the component directly shows that the setters changed the component itself, with Type
  // arriving as its kind.
  EXPECT_EQ(rig.segment->GetKind(), G::cvGPU_Mask_Left_Brow);
  EXPECT_EQ(rig.segment->FaceID, 3);
  EXPECT_EQ(rig.segment->Feathering, 0.25);
  EXPECT_EQ(rig.segment->MaskContourVal, 0.5);
  // A value of the wrong type is refused, and the setter reports that by returning false.
  EXPECT_FALSE(members.Lookup(*rig.segment, "Feathering")->set(*rig.segment, value::Value("soft")));
}

}  // namespace
}  // namespace glimmora::vision
