// The older face-area beauty drivers over host frames of the recorded face: which faces a frame
// masks and from whose landmarks, the mask reaching the effect with no face too, the strength each
// driver writes, and nothing before Initialize or after Release.
#include <gtest/gtest.h>

#include "beauty/older/face_area_driver.h"
#include "detection_sources/videodecet.h"
#include "entries_fixture.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "recorded_face.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/objects/mask_render.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::camera {
namespace {

using entry_testing::Faces;
using entry_testing::HostFace;
using entry_testing::StartedEntryTest;

class FaceAreaDrivers : public StartedEntryTest {
 protected:
  // Runs one host frame. The faces must be with the bridge before the update, which is where the
  // detection input takes them in. The drivers under test are not run by it; each test calls
  // Update itself afterwards.
  void Frame(CameraEntry& main, detection_sources::NumberList faces) {
    bridge->ai.rawarray = std::move(faces);
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  std::shared_ptr<render::CameraNode> MainCamera() {
    // The camera filter scripts are handed.
    return runtime::Current().Get<render::RenderQueue>().GetCamera(render::LayerId("Output"));
  }
  const detection::FaceList& FrameFaces() const {
    return runtime::Current().Get<detection_sources::videodecet>().Source().GetFaces();
  }
  // A vertex's position (stored as half floats).
  static maths::vector2 Vertex(const render::maskRender& quad, std::size_t vertex) {
    // Positions lie as x, y pairs, so vertex 3 is read from data[6] and data[7]. The quad must
    // have a position stream, since the result of Find is used unchecked.
    const auto* positions = quad.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION);
    return {positions->data[2 * vertex], positions->data[2 * vertex + 1]};
  }
  static value::Value Field(const beauty::FaceAreaDriver& driver, std::string_view name) {
    // Needs an initialized driver, because the effect is used without a check.
    return driver.Effect()->post->GetParameter(name);
  }
};

TEST_F(FaceAreaDrivers, TheFirstThreeFacesAreMaskedEachFromItsOwnLandmarks) {
  CameraEntry& main = StartPhone();
  beauty::FaceAreaDriver driver(runtime::Current(), beauty::BlackCirclesKind());
  ASSERT_TRUE(driver.Initialize(MainCamera()));
  // Three faces with two quads each: face k owns quads 2k and 2k + 1.
  ASSERT_EQ(driver.Quads().size(), 6u);
  // One face more than the driver masks, each shifted differently, so that a quad built from
  // another face's landmarks would miss its points.
  Frame(main, Faces({HostFace(), HostFace(60, 0), HostFace(120, 0), HostFace(180, 0)}));
  driver.Update(0.033);
  // All four faces reached the frame, so the limit of three is the driver's and not the
  // detection's.
  ASSERT_EQ(FrameFaces().size(), 4u);
  // Left quad: landmarks 1, 4, 46, 78; right quad: 31, 28, 46, 79.
  for (std::size_t face = 0; face < 3; ++face) {
    SCOPED_TRACE(face);
    const auto& points = FrameFaces()[face]->Keypoint;
    const render::maskRender& left = *driver.Quads()[2 * face];
    const render::maskRender& right = *driver.Quads()[2 * face + 1];
    // The tolerance leaves room for the rounding of half floats. Vertices follow the order of the
    // landmark lists above: vertex 3 of the left quad is the fourth entry, 78, and vertex 2 of the
    // right quad the third, 46.
    EXPECT_LT(glm::length(Vertex(left, 0) - points[1]), 2e-3f);
    EXPECT_LT(glm::length(Vertex(left, 3) - points[78]), 2e-3f);
    EXPECT_LT(glm::length(Vertex(right, 0) - points[31]), 2e-3f);
    EXPECT_LT(glm::length(Vertex(right, 2) - points[46]), 2e-3f);
  }
  EXPECT_NE(Vertex(*driver.Quads()[2], 0), Vertex(*driver.Quads()[0], 0)) << "the second face's own";
  EXPECT_EQ(driver.Quads()[0]->GetSequence(), -2000);
  EXPECT_EQ(driver.MaskCamera()->GetSequence(), -2000);
  driver.Release();
}

TEST_F(FaceAreaDrivers, TheMaskReachesTheEffectWithNoFaceToo) {
  CameraEntry& main = StartPhone();
  for (const beauty::FaceAreaDriverKind* kind :
       {&beauty::BlackCirclesKind(), &beauty::BrightEyesKind(), &beauty::NasolabialKind()}) {
    SCOPED_TRACE(kind->name);
    beauty::FaceAreaDriver driver(runtime::Current(), *kind);
    ASSERT_TRUE(driver.Initialize(MainCamera()));
    Frame(main, Faces({}));
    driver.Update(0.033);
    // The effect must hold the driver's mask texture even after a frame that had nothing to mask.
    EXPECT_EQ(Field(driver, kind->maskField), value::Value(driver.MaskTexture()));
    driver.Release();
  }
}

TEST_F(FaceAreaDrivers, EachDriverWritesItsStrengthOnlyWhileBuilt) {
  StartPhone();
  struct Case {
    const beauty::FaceAreaDriverKind& kind;
    // What a level of 50 should write: 0.5 where the driver divides by 100, and 50 where it passes
    // the level on unchanged.
    double written;
  };
  for (const Case& c : {Case{beauty::BlackCirclesKind(), 0.5}, Case{beauty::BrightEyesKind(), 0.5},
                        Case{beauty::NasolabialKind(), 50}}) {
    SCOPED_TRACE(c.kind.name);
    beauty::FaceAreaDriver driver(runtime::Current(), c.kind);
    driver.SetStrength(80);  // before Initialize: nothing
    driver.Update(0.033);
    ASSERT_TRUE(driver.Initialize(MainCamera()));
    driver.SetStrength(50);
    EXPECT_EQ(Field(driver, "strengh"), value::Num(c.written));
    // The camera is held here so that its effects can still be counted after the driver has let
    // go.
    const std::shared_ptr<render::CameraNode> camera = MainCamera();
    // The count is compared with itself less one, not with zero, so other effects on the camera do
    // not disturb the check.
    const std::size_t effects = camera->camera->PostEffects().size();
    driver.Release();
    EXPECT_FALSE(driver.Initialized());
    EXPECT_EQ(camera->camera->PostEffects().size(), effects - 1) << "the effect leaves the camera";
    // Both calls must again do nothing, as before Initialize, since the effect is gone.
    driver.SetStrength(20);
    driver.Update(0.033);
  }
}

TEST_F(FaceAreaDrivers, InitializeWithoutAMainCameraRefuses) {
  beauty::FaceAreaDriver driver(runtime::Current(), beauty::NasolabialKind());
  EXPECT_FALSE(driver.Initialize(nullptr));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "beauty_nasolabial.Initialize takes the main camera"));
  // A refused Initialize leaves the driver unbuilt, and an update must then pass without touching
  // anything.
  driver.Update(0.033);
}

}  // namespace
}  // namespace glimmora::camera
