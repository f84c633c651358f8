// The eye mask and the input-frame quad made from their behaviour files: the mask's mesh built once
// for the platform and placed from the landmark arrays of the selected detection source, hidden
// without a face; the Face detector it switches; outside the editor, the scene's mask target it draws
// into; the quad shown or hidden by platform.
#include <gtest/gtest.h>

#include "beauty/lenses/cosmetic_contact_lenses_mask.h"
#include "beauty/lenses/input_frame_quad_control.h"
#include "beauty/lenses/lens_mask_target.h"
#include "core/behavior/behavior_loader.h"
#include "detection/segment/facecnndetect.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/android_video_detect.h"
#include "detection_sources/videodecet.h"
#include "lens_fixture.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

using detection_sources::PixelPoints;
using testing::PositionOf;

constexpr std::int64_t kFace = detection_defined::detectType::Face;
// The fixture initialises the detector registry with this size and Relative divides by it, so both
// must use the same numbers or every expected position shifts.
constexpr float kWidth = 640, kHeight = 480;

// Landmark n (from 0) of face f (from 0) of an array: (200 f + n, 2 n + 30 f + offset) pixels.
PixelPoints Landmarks(int faces, int perFace, float offset = 0) {
  PixelPoints points;
  // Faces follow one another in one flat array, so landmark n of face f sits at index perFace * f
  // + n. Landmark 3 of face 1 without an offset is (203, 36).
  for (int f = 0; f < faces; ++f)
    for (int n = 0; n < perFace; ++n) points.push_back({200.0f * f + n, 2.0f * n + 30.0f * f + offset});
  return points;
}

// Maps pixels to the -1..1 range with y turned upwards: (0, 0) gives (-1, 1), (320, 240) gives (0,
// 0) and (640, 480) gives (1, -1).
maths::vector2 Relative(const maths::vector2& pixel) {
  return {pixel.x / kWidth * 2 - 1, 1 - pixel.y / kHeight * 2};
}

class EyeMaskTest : public ::testing::Test {
 protected:
  EyeMaskTest() {
    // The phone's source is the one whose arrays a test can set; a desktop mask reads it the same way.
    testing::SetPlatform({"_PLATFORM_ANDROID"});
    // The platform has to be set before this call, because the source is chosen by it. Make
    // changes the platform later without choosing again, so the device stays the source for
    // desktop and editor masks too.
    runtime::Current().Get<detection_sources::videodecet>().ChooseSource(runtime::Current());
    // The cast gives null when another kind of source was chosen, which the landmark tests check
    // before they write to the arrays.
    device = dynamic_cast<detection_sources::androidvideodetect*>(
        &runtime::Current().Get<detection_sources::videodecet>().Source());
    Registry().RegisterSeg(kFace, face);
    Registry().Initialize(static_cast<int>(kWidth), static_cast<int>(kHeight));
  }
  static detection::faceseg& Registry() { return runtime::Current().Get<detection::faceseg>(); }
  // Sets the platform before loading the behaviour, since construction already depends on it: an
  // editor mask brings its detector at that point. The node is handed over afterwards, so the mask
  // can first reach the render in Update.
  void Make(std::initializer_list<std::string_view> platform, bool withRender = true) {
    testing::SetPlatform(platform);
    patch = testing::MakePatchNode(withRender, 0);
    mask = std::dynamic_pointer_cast<CosmeticContactLensesMask>(
        core::LoadBehavior(kCosmeticContactLensesMaskPath));
    ASSERT_NE(mask, nullptr);
    mask->rawset("Node", value::Value(patch.node));
  }
  bool Shown() const { return patch.render->IsRenderProperty(tamrixcore::RP_SHOW); }

  // Not owned: it points into the source held by the runtime's videodecet.
  detection_sources::androidvideodetect* device = nullptr;
  // Shared with the registry, so a test reads here the mark that the mask sets through the
  // registry.
  std::shared_ptr<testing::FedDetector> face = std::make_shared<testing::FedDetector>(kFace);
  testing::PatchNode patch;
  std::shared_ptr<CosmeticContactLensesMask> mask;
};

TEST_F(EyeMaskTest, ADesktopMaskPlacesSixteenPointsAFaceFromTheLandmarks) {
  ASSERT_NE(device, nullptr);
  device->keyPointArray = Landmarks(2, 106);
  // The extra landmarks lie 7 pixels lower, about 0.029 in relative y. A desktop mask reading the
  // wrong array would miss the 1e-6 tolerance by far.
  device->extrakeyPointArray = Landmarks(2, 134, 7);
  // The last entry carries both the editor and a phone flag: the editor wins and the desktop mesh
  // is built.
  for (auto platform : {std::initializer_list<std::string_view>{"_PLATFORM_WINDOWS"},
                        std::initializer_list<std::string_view>{"_PLATFORM_MACOS"},
                        std::initializer_list<std::string_view>{"_SELVOREDITOR", "_PLATFORM_ANDROID"}}) {
    Make(platform);
    mask->Update(0.03);
    const auto stream = patch.render->GetVertexStream();
    // Room for three faces of 16 points, whatever the number of faces detected; the 108 indices
    // come to 36 a face.
    ASSERT_EQ(stream->GetVertexCount(), 48u);
    EXPECT_EQ(patch.render->GetIndexStream()->GetIndicesCount(), 3u * 36u);
    EXPECT_TRUE(Shown());
    // Landmark numbers counted from 1, in the order of the mesh's vertices. Vertex 0 takes
    // landmark 53, index 52: for face 0 that is pixel (52, 104), relative (-0.8375, 0.5667). For
    // face 1 it is pixel (252, 134), relative (-0.2125, 0.4417), held by vertex 16.
    const int positions[] = {53, 54, 73, 55, 56, 57, 74, 58, 62, 61, 76, 60, 59, 64, 77, 63};
    for (int f = 0; f < 2; ++f)
      for (int j = 0; j < 16; ++j) {
        const int n = positions[j] - 1;
        const maths::vector2 expected = Relative({200.0f * f + n, 2.0f * n + 30.0f * f});
        const maths::vector4 p = PositionOf(*patch.render, 16 * f + j);
        EXPECT_NEAR(p.x, expected.x, 1e-6) << f << "/" << j;
        EXPECT_NEAR(p.y, expected.y, 1e-6) << f << "/" << j;
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(p.w, 1.0f);
      }
    for (int v = 32; v < 48; ++v)
      EXPECT_EQ(PositionOf(*patch.render, v), kAbsentMaskPoint) << "no third face";
    // The range reaches the full vertex count, so the points of the absent third face are marked
    // for upload along with the placed ones.
    EXPECT_EQ(stream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 48}));
    mask->Update(0.03);
    EXPECT_EQ(patch.render->GetVertexStream(), stream) << "the mesh is built once and moved in place";
  }
}

TEST_F(EyeMaskTest, APhoneMaskTakesTheExtraLandmarksButShowsByTheFaceLandmarks) {
  ASSERT_NE(device, nullptr);
  Make({"_PLATFORM_ANDROID"});
  device->keyPointArray = Landmarks(1, 106);
  device->extrakeyPointArray = Landmarks(1, 134, 7);
  mask->Update(0.03);
  // Again three faces, here of 44 points each, with 120 indices a face.
  ASSERT_EQ(patch.render->GetVertexStream()->GetVertexCount(), 132u);
  EXPECT_EQ(patch.render->GetIndexStream()->GetIndicesCount(), 3u * 120u);
  EXPECT_TRUE(Shown());
  // The phone mesh takes the first 44 extra landmarks in their own order, with no position table.
  // Point 10 comes from pixel (10, 27), where the 27 includes the offset of 7 that tells the extra
  // array from the face array.
  for (int j = 0; j < 44; ++j) {
    const maths::vector2 expected = Relative({float(j), 2.0f * j + 7});
    EXPECT_NEAR(PositionOf(*patch.render, j).x, expected.x, 1e-6) << j;
    EXPECT_NEAR(PositionOf(*patch.render, j).y, expected.y, 1e-6) << j;
  }
  // Vertex 44 is the first point of the second face, which was not detected.
  EXPECT_EQ(PositionOf(*patch.render, 44), kAbsentMaskPoint);

  struct Case {
    const char* what;
    // An empty optional means the source has no array, which is a different input from an array
    // without points.
    std::optional<PixelPoints> faces, extra;
    bool shown;
  };
  // Visibility depends on the face landmarks alone and needs at least two of them: one hides the
  // mask even with a full extra array, two show it even without one.
  const Case cases[] = {
      {"one landmark", PixelPoints{{1, 1}}, Landmarks(1, 134), false},
      {"no face landmarks, extra ones", PixelPoints{}, Landmarks(1, 134), false},
      {"no array at all", std::nullopt, std::nullopt, false},
      {"two landmarks, no extra ones", PixelPoints{{1, 1}, {2, 2}}, std::nullopt, true},
  };
  // The cases run on one mask, each starting from the state the last one left. The check after the
  // loop relies on the final case having no extra landmarks.
  for (const Case& c : cases) {
    device->keyPointArray = c.faces;
    device->extrakeyPointArray = c.extra;
    mask->Update(0.03);
    EXPECT_EQ(Shown(), c.shown) << c.what;
  }
  EXPECT_EQ(PositionOf(*patch.render, 0), kAbsentMaskPoint) << "no extra landmarks: no face is placed";
}

TEST_F(EyeMaskTest, TheMaskSwitchesTheFaceDetector) {
  Make({"_PLATFORM_WINDOWS"});
  EXPECT_FALSE(face->mark) << "outside the editor construction leaves it";
  mask->Update(0.03);
  EXPECT_TRUE(face->mark);
  mask->rawset("FaceDetection", value::Bool(false));
  mask->Update(0.03);
  EXPECT_FALSE(face->mark);
  // Switched on again first, so that the cleared mark below can only come from Disable.
  mask->rawset("FaceDetection", value::Bool(true));
  mask->Update(0.03);
  mask->Disable();
  EXPECT_FALSE(face->mark);

  Make({"_SELVOREDITOR", "_PLATFORM_WINDOWS"});
  // The registry now has to return a facecnndetect for the Face type instead of the fixture's
  // detector. Its mark is already on although Update has not run.
  auto own = std::dynamic_pointer_cast<detection::facecnndetect>(Registry().Find(kFace));
  ASSERT_NE(own, nullptr) << "the editor's mask brings its own Face detector";
  EXPECT_TRUE(own->GetSegmentMark());
}

// The scene's mask cameras, by their name.
int MaskCameras(const tamrixcore::Scene& scene) {
  int count = 0;
  for (const tamrixcore::NodePtr& node : scene.AllNodes())
    count += node->GetName() == "CosmeticContactLensesMaskCamera";
  return count;
}

TEST_F(EyeMaskTest, OutsideTheEditorMasksDrawIntoTheScenesSharedTargetPublishedByName) {
  const tamrixcore::ScenePtr scene = render::GetDefaultScene();
  // The default scene may already hold mask cameras, so the test compares against this count and
  // not against zero.
  const int before = MaskCameras(*scene);
  Make({"_PLATFORM_WINDOWS"});
  mask->Update(0.03);
  EXPECT_EQ(patch.render->GetResourceType(), kLensMaskResourceType);
  // Looks the target up by its name alone, without going through the mask.
  const tamrixcore::TexturePtr published =
      runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem().BoundTexture(kLensMaskTextureName);
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(MaskCameras(*scene), before + 1);
  // A second mask of the scene shares the camera and the target.
  testing::PatchNode second = testing::MakePatchNode(true, 0);
  auto other = std::dynamic_pointer_cast<CosmeticContactLensesMask>(
      core::LoadBehavior(kCosmeticContactLensesMaskPath));
  other->rawset("Node", value::Value(second.node));
  other->Update(0.03);
  EXPECT_EQ(MaskCameras(*scene), before + 1);
  EXPECT_EQ(second.render->GetResourceType(), kLensMaskResourceType);
  // Once no mask holds it, its camera leaves the scene.
  mask.reset();
  // Both masks must go before the camera does. The texture pointer this test still holds does not
  // keep the camera in the scene.
  other.reset();
  EXPECT_EQ(MaskCameras(*scene), before);
}

TEST_F(EyeMaskTest, InTheEditorTheMaskKeepsItsResourceType) {
  Make({"_SELVOREDITOR", "_PLATFORM_WINDOWS"});
  mask->Update(0.03);
  EXPECT_NE(patch.render->GetResourceType(), kLensMaskResourceType);
}

TEST_F(EyeMaskTest, WithoutARenderTheMaskDoesNothing) {
  Make({"_PLATFORM_WINDOWS"}, false);
  // A face is present, so the missing render is the only reason for no mesh. The mask itself is
  // asked, as there is no render to inspect.
  device->keyPointArray = Landmarks(1, 106);
  mask->Update(0.03);
  EXPECT_FALSE(mask->MeshBuilt());
}

TEST(InputFrameQuad, ShownOnDesktopsAndInTheEditorHiddenOnPhones) {
  struct Case {
    std::initializer_list<std::string_view> platform;
    bool shownBefore, shownAfter;
  };
  // Where a platform decides, the quad starts in the opposite state, so the change is visible.
  // Without any platform flag both starting states are tried and each is kept. The editor flag
  // outweighs the phone flag beside it.
  const Case cases[] = {
      {{"_PLATFORM_WINDOWS"}, false, true},
      {{"_PLATFORM_MACOS"}, false, true},
      {{"_SELVOREDITOR", "_PLATFORM_ANDROID"}, false, true},
      {{"_PLATFORM_ANDROID"}, true, false},
      {{"_PLATFORM_IOS"}, true, false},
      {{}, false, false},
      {{}, true, true},
  };
  for (const Case& c : cases) {
    testing::SetPlatform(c.platform);
    testing::PatchNode quad = testing::MakePatchNode(true, 4);
    // A new patch node starts shown, so only the cases that begin hidden need the property
    // removed.
    if (!c.shownBefore) quad.render->EraseRenderProperty(tamrixcore::RP_SHOW);
    auto control =
        std::dynamic_pointer_cast<InputFrameQuadControl>(core::LoadBehavior(kInputFrameQuadControlPath));
    ASSERT_NE(control, nullptr);
    control->rawset("Node", value::Value(quad.node));
    control->Update(0.03);
    // A second update must leave the result as it is: the control sets the state and does not
    // toggle it.
    control->Update(0.03);
    EXPECT_EQ(quad.render->IsRenderProperty(tamrixcore::RP_SHOW), c.shownAfter) << c.platform.size();
  }
}

}  // namespace
}  // namespace glimmora::beauty
