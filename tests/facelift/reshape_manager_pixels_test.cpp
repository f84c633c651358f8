// The face reshaper on the GPU device: a frame with a skin-coloured face, banded across so that
// vertical moves show, on a checkered backdrop, and 106 landmarks placed on it (the contour on the
// face's lower half-ellipse). The reshaper's mesh is drawn by the engine into a host target through a
// layer camera of the frame's size, above a quad that copies the input (as the layer's own copy quad
// does); the picture is read back.
//
// Predicted from the input and the template's placement (contour 0 to 32 gives the centre, the width
// and the axes, the chin the height): with nothing set the picture is the input; the face type pulls
// the jaw edge inward; a moved handle changes the picture only in the four template cells around it,
// the rest within 2/255; hidden, or without a face, the input is left as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/face/reshape_manager.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/virtual_node.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "value/table.h"

namespace glimmora::face {
namespace {

constexpr int kWidth = 320, kHeight = 400, kSequence = 50;
// The face: centre at the level of contour points 0 and 32, half width a, chin b below the centre.
constexpr double kCx = 160, kCy = 170, kA = 90, kB = 150;
const std::uint8_t kSkin[3] = {236, 196, 160};

// Runs along the lower half-ellipse in 32 equal steps of the angle: point 0 is (70, 170), point 16
// the chin at (160, 320), point 32 is (250, 170). Point 8 falls near (96.4, 276.1).
maths::vector2 Contour(int i) {
  const double t = std::numbers::pi * i / 32;
  return {static_cast<float>(kCx - kA * std::cos(t)), static_cast<float>(kCy + kB * std::sin(t))};
}

std::vector<maths::vector2> Landmarks() {
  // Points that no later line places stay at (160, 200), inside the face.
  std::vector<maths::vector2> points(106, maths::vector2(kCx, 200));
  for (int i = 0; i <= 32; ++i) points[static_cast<std::size_t>(i)] = Contour(i);
  // Six points round an ellipse, starting at its left end, so first + 3 is the right end. For the
  // ring at 52 these are (100, 150) and (130, 150), which gives the eye width of 30 used by the
  // lens test.
  const auto ring = [&](int first, double cx, double cy, double rx, double ry) {
    for (int k = 0; k < 6; ++k) {
      const double t = std::numbers::pi * k / 3;
      points[static_cast<std::size_t>(first + k)] = {static_cast<float>(cx - rx * std::cos(t)),
                                                     static_cast<float>(cy + ry * std::sin(t))};
    }
  };
  ring(52, 115, 150, 15, 7);
  ring(58, 205, 150, 15, 7);
  points[46] = {160, 220};
  points[80] = {145, 225};
  points[81] = {175, 225};
  // Twelve steps close the ellipse, so the last eight of the twenty points repeat the first eight
  // positions. Their mean therefore lies near (161.3, 266.6) rather than at (160, 265), and the
  // lens test has to compute it from the points. Points 84 and 90 are the left and right ends, 60
  // apart.
  for (int k = 0; k < 20; ++k) {
    const double t = 2 * std::numbers::pi * k / 12;
    points[static_cast<std::size_t>(84 + k)] = {static_cast<float>(kCx - 30 * std::cos(t)),
                                                static_cast<float>(265 + 10 * std::sin(t))};
  }
  return points;
}

value::Value Recognition(bool withFace) {
  auto result = value::Table::Make();
  // Without a face the table has no face entry at all, rather than an empty list under that key.
  if (!withFace) return value::Value(result);
  auto face = value::Table::Make();
  std::int64_t i = 0;
  for (const maths::vector2& p : Landmarks()) {
    // Coordinates go in as one flat list counted from 1: x of point 0 at 1, its y at 2, up to 212
    // for the last y.
    face->rawset(++i, value::Num(p.x));
    face->rawset(++i, value::Num(p.y));
  }
  auto faces = value::Table::Make();
  faces->rawset(1, value::Value(face));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

bool InFace(double x, double y) {
  const double dx = (x - kCx) / kA, dy = (y - kCy) / kB;
  return dx * dx + dy * dy <= 1.0;
}

gpu::Image Picture() {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = image.at(x, y);
      if (InFace(x + 0.5, y + 0.5)) {
        // Bands four rows high, alternating between the full colour and 0.7 of it. On a plain
        // colour a vertical shift inside the face would leave no trace.
        const double shade = (y / 4) % 2 ? 0.7 : 1.0;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(kSkin[c] * shade);
      } else {
        // Squares of four pixels with greys 70 apart, so that a shift of the backdrop shows in
        // either direction.
        const std::uint8_t grey = (x / 4 + y / 4) % 2 ? 160 : 90;
        for (int c = 0; c < 3; ++c) p[c] = grey;
      }
    }
  return image;
}

// The largest difference over red, green and blue; alpha is not compared. The bytes are widened to
// int before the subtraction, so a negative difference does not wrap.
int Change(const gpu::Image& a, const gpu::Image& b, int x, int y) {
  int most = 0;
  for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(a.at(x, y)[i] - b.at(x, y)[i]));
  return most;
}

bool Skin(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  // Red exceeds blue by 76 in the bright bands and by 53 in the dark ones (165 against 112), so 40
  // accepts both, while grey gives 0.
  return p[0] > p[2] + 40;  // the backdrop is grey
}

// The skin's left and right edges on a row: the first and last skin pixels.
std::pair<int, int> FaceEdges(const gpu::Image& image, int y) {
  // Both stay -1 on a row without skin, which then fails the edge checks.
  int left = -1, right = -1;
  for (int x = 0; x < kWidth; ++x)
    if (Skin(image, x, y)) {
      if (left < 0) left = x;
      right = x;
    }
  return {left, right};
}

// Holds one complete frame setup: the camera draws the copy quad and the reshaper's mesh into the
// host target, and Draw feeds the landmarks and reads the pixels back. The reshaper is new for
// each test, so a strength or a handle set in one does not reach the next.
class ReshapeManagerPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = ::glimmora::testing::SharedDeviceIfAny();
    // Leaves SetUp when there is no device. gpu is still null then, and TearDown uses that to know
    // that nothing was built.
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the face reshaper's pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    host = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    layer = std::make_shared<render::CameraNode>(maths::vector2(kWidth, kHeight));
    layer->SetSequence(kSequence);
    // Magenta does not occur in the picture, so a pixel covered neither by the copy nor by the
    // mesh counts as a large change.
    layer->SetClearColor(maths::Color(1, 0, 1, 1));
    layer->AttachRenderTarget(host);
    layer->Activate();
    input = Picture();
    texture = ::glimmora::testing::LayerInputTexture(input);
    copy = std::make_shared<render::QuadNode>();
    copy->CreateResource("docs:facebeauty/material/identity.material", true);
    copy->SetSequence(kSequence);
    // Same sequence as the mesh but an earlier render order, so the copy is painted first and the
    // mesh covers it. Where the mesh does not reach, the copy supplies the input's pixels.
    copy->render->SetRenderOrder(-1);
    copy->SetCull(false);
    copy->SetParameter(render::UniformSlot("UNIFORM_INPUT_TEXTURE"), value::Value(texture));
    node = std::make_unique<render::VirtualNode>();
    recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        node->CreateComponent(vision::CT_CV_RECOGNITION));
    ASSERT_NE(recognition, nullptr);
    // The detection size equals the frame, because the landmarks are given in the frame's pixels.
    recognition->SetDetectSize({kWidth, kHeight});
    ASSERT_EQ(reshaper.InitRenderNode(render::GetDefaultScene(), kSequence), ReshapeManager::kOk);
  }
  void TearDown() override {
    // A skipped test has built nothing, and the pointers below would be null.
    if (!gpu) return;
    reshaper.ReleaseRenderNode();
    node->Destroy();
    copy->Destroy();
    layer->Destroy();
    // Comes last, after the reshaper's nodes, the quad and the camera that were drawn through the
    // device are gone.
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  // Runs one frame in the order the reshaper needs: result, prepare, update, draw. Without a face
  // the prepare step answers kNoFace and the update then has nothing prepared, but the engine
  // still draws, so the copied input can be read.
  gpu::Image Draw(bool withFace = true) {
    recognition->SetResult(Recognition(withFace));
    const int prepared = reshaper.PreUpdateRenderNode(recognition.get());
    EXPECT_EQ(prepared, withFace ? ReshapeManager::kOk : ReshapeManager::kNoFace);
    EXPECT_EQ(reshaper.UpdateRenderNode(recognition.get(), texture, kSequence),
              withFace ? ReshapeManager::kOk : ReshapeManager::kNotPrepared);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    // A failed read gives an empty image. That is why tests check the width before they index
    // pixels.
    return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }

  int WorstChange(const gpu::Image& out) const {
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) worst = std::max(worst, Change(out, input, x, y));
    return worst;
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::RenderTargetPtr host;
  std::shared_ptr<render::CameraNode> layer;
  std::shared_ptr<render::QuadNode> copy;
  std::unique_ptr<render::VirtualNode> node;
  std::shared_ptr<vision::RecognitionComponent> recognition;
  gpu::Image input;
  tamrixcore::TexturePtr texture;
  ReshapeManager reshaper;
};

TEST_F(ReshapeManagerPixels, WithNothingSetTheMeshShowsTheInput) {
  const gpu::Image out = Draw();
  ASSERT_EQ(out.width, kWidth);
  // One level of rounding is allowed, for the trip through the texture, the mesh and the target.
  EXPECT_LE(WorstChange(out), 1);
}

TEST_F(ReshapeManagerPixels, TheFaceTypePullsTheJawEdgeInwardAndLeavesTheFarBackdrop) {
  reshaper.SetFaceReshapeStrengthWithType(140, ReshapeTypes::kFace);
  const gpu::Image out = Draw();
  ASSERT_EQ(out.width, kWidth);
  // Rows across the jaw: the input's edges are on the ellipse.
  for (int y : {250, 280, 300}) {
    SCOPED_TRACE(y);
    // On row 280 the ellipse reaches from 99.1 to 220.9, so the input's edge pixels are 99 and
    // 220. The reshaped edges must then lie between 102 and 139 on the left and between 180 and
    // 217 on the right.
    const auto [inLeft, inRight] = FaceEdges(input, y);
    const auto [outLeft, outRight] = FaceEdges(out, y);
    EXPECT_GE(outLeft, inLeft + 3);
    EXPECT_LE(outRight, inRight - 3);
    // The upper limit catches a face that collapsed or was hardly drawn, which would also satisfy
    // the two checks above.
    EXPECT_LE(outLeft, inLeft + 40);
    EXPECT_GE(outRight, inRight - 40);
  }
  // The template's frame ends 0.8 face widths beside the centre and 1.3 heights below it.
  int outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // In pixels the frame runs from 16 to 304 across and from 20 to 365 down, widened by one
      // pixel for the pixels its border cuts through. Beyond it the picture must be the input.
      const bool inFrame = std::abs(x + 0.5 - kCx) < 0.8 * 2 * kA + 1 && y + 0.5 > kCy - kB - 1 &&
                           y + 0.5 < kCy + 1.3 * kB + 1;
      if (!inFrame && Change(out, input, x, y) > 1) ++outside;
    }
  EXPECT_EQ(outside, 0);
}

TEST_F(ReshapeManagerPixels, EachScaleTypeChangesThePictureOnlyInsideItsLenses) {
  const std::vector<maths::vector2> p = Landmarks();
  // Mean of the landmarks from first to last, both included.
  const auto mean = [&](int first, int last) {
    maths::vector2 sum(0.0f);
    for (int i = first; i <= last; ++i) sum += p[static_cast<std::size_t>(i)];
    return sum / static_cast<float>(last - first + 1);
  };
  const auto distance = [](maths::vector2 a, maths::vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
  struct Circle {
    maths::vector2 centre;
    float radius;
  };
  // The radii follow from the placed landmarks: 0.9 * 30 = 27 for either eye, 1.2 * 30 = 36 for
  // the nose and 0.8 * 60 = 48 for the mouth. The mouth runs with both signs, since growing and
  // shrinking must keep to the same circle.
  const struct {
    int type;
    std::int64_t level;
    std::vector<Circle> lenses;
  } cases[] = {
      {ReshapeTypes::kEyes,
       220,
       {{mean(52, 57), 0.9f * distance(p[52], p[55])}, {mean(58, 63), 0.9f * distance(p[58], p[61])}}},
      {ReshapeTypes::kNose, 100, {{p[46], 1.2f * distance(p[80], p[81])}}},
      {ReshapeTypes::kMouth, 50, {{mean(84, 103), 0.8f * distance(p[84], p[90])}}},
      {ReshapeTypes::kMouth, -50, {{mean(84, 103), 0.8f * distance(p[84], p[90])}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " level " << c.level);
    // The reshaper keeps its strengths between cases, so every other type is put back to 0.
    // Otherwise the previous case's lens would show up as a change outside this one's.
    for (int type = ReshapeTypes::kFirst; type <= ReshapeTypes::kLast; ++type)
      reshaper.SetFaceReshapeStrengthWithType(type == c.type ? c.level : 0, type);
    const gpu::Image out = Draw();
    ASSERT_EQ(out.width, kWidth);
    // The mesh samples at its points, so a lens reaches one refined cell (a quarter of a template
    // cell) beyond its radius.
    const double meshCell = std::hypot(1.6 * 2 * kA / 30 / 4, 2.3 * kB / 14 / 4);
    int outside = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const maths::vector2 at(x + 0.5f, y + 0.5f);
        // A refined cell is 2.4 by about 6.2 pixels, with a diagonal of about 6.6. With one pixel
        // more for the rim, the nose lens may change pixels up to about 43.6 from landmark 46. For
        // the eyes, being in either circle is enough.
        bool inLens = false;
        for (const Circle& lens : c.lenses)
          inLens = inLens || distance(at, lens.centre) < lens.radius + meshCell + 1;
        const int change = Change(out, input, x, y);
        if (inLens) {
          // Inside, a pixel counts only above 20, a clear shift of bands or squares. Smaller
          // changes there count for neither side, because pixels near the rim hardly move.
          if (change > 20) ++inside;
        } else if (change > 1) {
          ++outside;
        }
      }
    EXPECT_EQ(outside, 0);
    // Without this check a type that does nothing would pass, as it changes nothing outside
    // either.
    EXPECT_GT(inside, 10);
  }
}

TEST_F(ReshapeManagerPixels, AMovedHandleChangesThePictureOnlyInTheCellsAroundIt) {
  // Handle 232 (row 7, column 15) sits at template (300, 350): the centre's x, 0.15 heights below.
  const int handle = 7 * ReshapeTemplate::kColumns + 15;
  // The last list holds x and y for each handle in turn, so this one is pushed along y alone. The
  // index 7 * 31 + 15 = 232 follows from 31 handles in a row.
  reshaper.SetStretchParams({handle}, {1}, {0.0, 27.148807});
  const gpu::Image out = Draw();
  ASSERT_EQ(out.width, kWidth);
  // The handle lies at (160, 192.5): half of the template's 2.3 heights is 1.15, less the one
  // height above the centre leaves 0.15, and 0.15 * 150 is 22.5.
  const double hx = kCx, hy = kCy + (-1.0 + 2.3 * 0.5) * kB;
  // 288 / 30 = 9.6 pixels wide and 345 / 14, about 24.6, high. A mesh point between two handles is
  // moved by its neighbours, so the change may reach one cell to each side of the handle and no
  // farther.
  const double cellWide = 1.6 * 2 * kA / 30, cellHigh = 2.3 * kB / 14;
  int outside = 0, inside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int change = Change(out, input, x, y);
      if (std::abs(x + 0.5 - hx) < cellWide + 1 && std::abs(y + 0.5 - hy) < cellHigh + 1) {
        // The larger limit separates real movement from resampling noise, and the count at the end
        // makes sure that the handle did something.
        if (change > 20) ++inside;
      } else if (change > 2) {
        ++outside;
      }
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 20);
}

TEST_F(ReshapeManagerPixels, HiddenOrWithoutAFaceTheInputIsLeftAsItIs) {
  reshaper.SetFaceReshapeStrengthWithType(140, ReshapeTypes::kFace);
  reshaper.SetStretchParams({232}, {}, {0.0, 27.0});
  // Shows first that these settings do change the picture. Without that, the unchanged frames
  // below would prove nothing.
  ASSERT_GT(WorstChange(Draw()), 20);
  reshaper.SetShow(false);
  EXPECT_LE(WorstChange(Draw()), 1);
  reshaper.SetShow(true);
  // The frame before this one drew a deformed or hidden mesh state; a frame without a face must
  // not go on showing an earlier mesh.
  EXPECT_LE(WorstChange(Draw(false)), 1);
  // Neither hiding nor losing the face clears the settings: the deformation is back without
  // setting them again.
  EXPECT_GT(WorstChange(Draw()), 20);
}

// Without the GPU: the answers of the reshaper's steps.
TEST(ReshapeManagerCodes, EachStepAnswersWhyItCannotGoOn) {
  render::SetDefaultSceneName("glimmoraScene");
  ReshapeManager reshaper;
  render::VirtualNode node;
  auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      node.CreateComponent(vision::CT_CV_RECOGNITION));
  auto input = std::make_shared<tamrixcore::TextureEntity>();
  // A null scene is refused and leaves the reshaper uninitialized, which the next two answers rely
  // on.
  EXPECT_EQ(reshaper.InitRenderNode(nullptr, 5), ReshapeManager::kNoScene);
  EXPECT_EQ(reshaper.PreUpdateRenderNode(recognition.get()), ReshapeManager::kNotInitialized);
  EXPECT_EQ(reshaper.UpdateRenderNode(recognition.get(), input, 5), ReshapeManager::kNotInitialized);
  ASSERT_EQ(reshaper.InitRenderNode(render::GetDefaultScene(), 5), ReshapeManager::kOk);
  // The nodes for the largest number of faces are made at once on initialization, before any face
  // is known.
  EXPECT_EQ(reshaper.Nodes().size(), static_cast<std::size_t>(ReshapeManager::kMaxFaces));
  // The input is valid here, so the answer comes from the missing prepare step alone.
  EXPECT_EQ(reshaper.UpdateRenderNode(recognition.get(), input, 5), ReshapeManager::kNotPrepared);
  // A missing recognition component gets the same answer as a result without faces.
  EXPECT_EQ(reshaper.PreUpdateRenderNode(nullptr), ReshapeManager::kNoFace);
  recognition->SetResult(Recognition(false));
  EXPECT_EQ(reshaper.PreUpdateRenderNode(recognition.get()), ReshapeManager::kNoFace);
  recognition->SetResult(Recognition(true));
  EXPECT_EQ(reshaper.PreUpdateRenderNode(recognition.get()), ReshapeManager::kOk);
  EXPECT_EQ(reshaper.PreparedFaces(), 1);
  // A face is prepared by now, so the null input is the one thing left that stops the update.
  EXPECT_EQ(reshaper.UpdateRenderNode(recognition.get(), nullptr, 5), ReshapeManager::kNoInput);
  reshaper.ReleaseRenderNode();
  // Released twice on purpose: the second call must find nothing to do and leave the reshaper
  // uninitialized.
  reshaper.ReleaseRenderNode();
  EXPECT_FALSE(reshaper.Initialized());
  node.Destroy();
}

TEST(ReshapeManagerCodes, LevelsOfItsOwnTypesAreDividedByTheirRangesAndStretchIdsOutsideTheTemplateLeftOut) {
  // Never initialized: strengths and handle offsets can be set and read without a scene or nodes.
  ReshapeManager reshaper;
  // The strength is the level over its type's range: 220 / 220, 70 / 140, 50 / 100 and -25 / 50.
  // The sign is kept.
  const struct {
    std::int64_t level, type;
    double strength;
  } cases[] = {{220, 1, 1.0}, {70, 2, 0.5}, {50, 3, 0.5}, {-25, 4, -0.5}};
  for (const auto& c : cases) {
    reshaper.SetFaceReshapeStrengthWithType(c.level, c.type);
    EXPECT_DOUBLE_EQ(reshaper.Strength(static_cast<int>(c.type)), c.strength) << c.type;
  }
  // Type 0 and the stretch index are not among the types that hold a level here, and the level
  // given for type 0 must leave its strength at 0.
  reshaper.SetFaceReshapeStrengthWithType(10, 0);
  reshaper.SetFaceReshapeStrengthWithType(10, ReshapeManager::STRETCH_DEFORM_INDEX);
  EXPECT_EQ(reshaper.Strength(0), 0.0);
  // Ids and number pairs are matched by position: -1 takes (1, 1), 3 takes (2, 3), 465 takes (1,
  // 1), 464 takes (4, 5), and 9 is left with a lone 6. An id outside 0 to 464 is dropped together
  // with its pair, so the ids after it keep theirs.
  reshaper.SetStretchParams({-1, 3, 465, 464, 9}, {2}, {1, 1, 2, 3, 1, 1, 4, 5, 6});
  EXPECT_EQ(reshaper.Offsets()[3], maths::vector2(2, 3));
  EXPECT_EQ(reshaper.Offsets()[464], maths::vector2(4, 5));
  EXPECT_EQ(reshaper.Offsets()[9], maths::vector2(0, 0));  // one number only
  EXPECT_EQ(reshaper.DeformIds(), std::vector<std::int64_t>{2});
}

}  // namespace
}  // namespace glimmora::face
