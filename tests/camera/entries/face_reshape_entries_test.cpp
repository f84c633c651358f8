// The face-reshape frame of the camera entry over a recording reshape: a prepared frame draws the
// "FaceLift" layer's input at its camera's sequence and switches the camera on; an unprepared one
// leaves the layer as it was.
#include <gtest/gtest.h>

#include "beauty/face_reshape_driver.h"
#include "entries_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"

namespace glimmora::camera {
namespace {

using entry_testing::StartedEntryTest;

// Stands in for the real reshape and keeps what each call was given, so the test can check the
// calls, their arguments and their number without a face or any drawing.
class RecordingReshape final : public beauty::FaceReshapeDriver {
 public:
  void Create(int sequence, tamrixcore::ScenePtr) override { created.push_back(sequence); }
  void Destroy() override { ++destroyed; }
  void SetShow(bool show) override { shows.push_back(show); }
  bool PreUpdate(double) override {
    // Counted before the answer, so a frame that is refused still shows in prepared but not in
    // drawn.
    ++prepared;
    return ready;
  }
  void Update(const tamrixcore::TexturePtr& input, int sequence) override {
    drawn.emplace_back(input, sequence);
  }
  bool SetFaceReshapeStrengthWithType(std::int64_t type, double strength) override {
    strengths.emplace_back(type, strength);
    return true;
  }

  // The answer of PreUpdate; the test flips it to choose between a prepared and an unprepared
  // frame.
  bool ready = true;
  std::vector<int> created;
  int destroyed = 0, prepared = 0;
  std::vector<bool> shows;
  std::vector<std::pair<tamrixcore::TexturePtr, int>> drawn;
  std::vector<std::pair<std::int64_t, double>> strengths;
};

class FaceReshapeEntries : public StartedEntryTest {
 protected:
  RecordingReshape& Reshape() {
    auto reshape = std::make_unique<RecordingReshape>();
    // The reference is taken before ownership moves to the drivers. The object itself does not
    // move, so it stays usable until the driver is replaced again.
    RecordingReshape& held = *reshape;
    runtime::Current().Get<beauty::FaceReshapeDrivers>().Replace(std::move(reshape));
    return held;
  }
};

TEST_F(FaceReshapeEntries, APreparedFrameDrawsTheLayersInputAtItsCameraAndAnUnpreparedOneNothing) {
  // The recorder goes in before the first level call, since that call creates the reshape and
  // passes the strength on.
  RecordingReshape& reshape = Reshape();
  CameraEntry& main = Start();
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(2), value::Num(100), value::Int(1)}),
            value::Bool(true));
  auto& queue = runtime::Current().Get<render::RenderQueue>();
  std::shared_ptr<render::CameraNode> camera = queue.GetCamera("FaceLift");
  ASSERT_NE(camera, nullptr);
  // Exactly one creation, at the sequence of the layer's camera.
  ASSERT_EQ(reshape.created, std::vector<int>{camera->GetSequence()});
  EXPECT_EQ(reshape.strengths, (std::vector<std::pair<std::int64_t, double>>{{2, 100}}));

  // Unprepared: nothing drawn, the layer's camera left off.
  reshape.ready = false;
  // The camera is switched off by hand first, so an unprepared frame that switched it on would be
  // noticed.
  camera->Deactivate();
  main.SyncUpdate();
  EXPECT_EQ(reshape.prepared, 1);
  EXPECT_TRUE(reshape.drawn.empty());
  EXPECT_FALSE(camera->GetNode()->isActivated());

  reshape.ready = true;
  // Now the whole layer is off, and the prepared frame has to bring back both the layer and its
  // camera.
  queue.Deactivate("FaceLift");
  main.SyncUpdate();
  EXPECT_EQ(reshape.prepared, 2);
  EXPECT_TRUE(LayerOn("FaceLift"));
  ASSERT_EQ(reshape.drawn.size(), 1u);
  // The input must be the texture linked to the layer, and the sequence below that of its camera,
  // so the drawing takes the layer's place in the order.
  EXPECT_EQ(reshape.drawn[0].first, queue.GetLinkedTexture("FaceLift"));
  EXPECT_EQ(reshape.drawn[0].second, camera->GetSequence());
  EXPECT_TRUE(camera->GetNode()->isActivated());

  EXPECT_EQ(Call("ReleaseFaceLift"), value::Bool(true));
  EXPECT_EQ(reshape.destroyed, 1);
  main.SyncUpdate();
  // The count stays at 2 although another frame has run: after the release the reshape is no
  // longer asked.
  EXPECT_EQ(reshape.prepared, 2);
}

}  // namespace
}  // namespace glimmora::camera
