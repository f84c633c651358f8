// The live portrait as a phone drives it, over the camera host file's portrait: the bridge of
// `glimmora render --host` hands the example portrait (a copy of examples/templatetest/liveportrait) and the
// paths of its thirteen resources, and the module builds and plays on the host's elapsed time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "avatar/liveportrait/install.h"
#include "avatar/liveportrait/live_portrait.h"
#include "avatar/liveportrait/portrait_anim.h"
#include "platform/gpu/image.h"
#include "platform/host/dovrapp.h"
#include "render_host/camera_host_file.h"
#include "render_host/host_file_bridge.h"
#include "render_host/host_files.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

const std::string kPortraitFolder = GLIMMORA_EXAMPLES_DIR "/templatetest/liveportrait";

PixelStreamPtr PixelsOf(const std::string& file) {
  std::optional<gpu::Image> image = gpu::LoadImageFile(file);
  EXPECT_TRUE(image) << file;
  if (!image) return nullptr;
  return MakePixelStream(image->width, image->height, PixelLayout::RGBA, std::move(image->pixels));
}

TEST(HostFilePortrait, TheLivePortraitBuildsFromTheHostFilesPortraitAndPlaysOnTheElapsedTime) {
  testing::TempDir dir;
  fs::copy(kPortraitFolder, dir.path() / "portrait", fs::copy_options::recursive);
  std::string text = "portrait portrait/portrait.png portrait/portrait_hair.png portrait/portrait.record\n";
  const char* names[] = {"wrinkle_coords.config",
                         "wrinkle.jpg",
                         "forehead_mask.jpg",
                         "ldecree_mask.jpg",
                         "rdecree_mask.jpg",
                         "lower_teeth",
                         "upper_teeth",
                         "tongue",
                         "config_face_morphable_3.json",
                         "3dmm_60.bin",
                         "config_face_template_3.json",
                         "blendshape_41_3.bin",
                         "config_track.json"};
  for (const char* name : names)
    text += std::string("portrait-resource ") + name + " portrait/" + name + "\n";
  std::ofstream(dir / "host.txt") << text;
  std::string error;
  const std::optional<CameraHostFile> file = ReadCameraHostFile(dir / "host.txt", error);
  ASSERT_TRUE(file) << error;
  ASSERT_TRUE(file->portrait);
  auto bridge = std::make_shared<HostFileBridge>(*file);
  std::optional<std::vector<double>> record = ReadPortraitRecord(file->portrait->record, error);
  ASSERT_TRUE(record) << error;
  bridge->SetPortrait(PixelsOf(file->portrait->image), PixelsOf(file->portrait->mask), std::move(*record));

  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = *owned;
  rt.Install(avatar::liveportrait::kLibrary);
  rt.Get<BridgeModule>().Register(bridge);
  auto& lp = rt.Get<avatar::liveportrait::liveportrait>();
  lp.Initialize(1000, 4000);
  lp.SetFboSize({360, 640});
  lp.SetAnimPath(kPortraitFolder + "/portrait_anim.json");
  bridge->SetFrame(0);
  ASSERT_TRUE(lp.UpdateTessalyMaterial());
  EXPECT_EQ(lp.w, 650);
  EXPECT_EQ(lp.h, 800);
  EXPECT_EQ(lp.lowerteeth, fs::weakly_canonical(dir / "portrait/lower_teeth").string());
  EXPECT_EQ(lp.trackPath, fs::weakly_canonical(dir / "portrait/config_track.json").string());
  EXPECT_EQ(lp.wrinkleCoords.size(), 169u);
  // The record's first iris group is the host's right eye.
  EXPECT_NEAR(lp.info.right_iris_center.x, 223, 1);
  // 90 frames over 4 s after the first second: at 3 s, frame 45 (the blink), at 5 s and later, 90.
  const std::int64_t last = rt.Get<avatar::liveportrait::portraitAnim>().last_frame;
  EXPECT_EQ(last, 90);
  EXPECT_DOUBLE_EQ(lp.FrameAt(3000), 45);
  EXPECT_DOUBLE_EQ(lp.FrameAt(9000), 90);
  EXPECT_DOUBLE_EQ(lp.FrameAt(0), 1);
  lp.Update(3000);
  // Frame 45 holds "eyeBlink_L" 0.75: the left upper lid (53) three quarters of the way to the lower (57).
  const float upper = lp.face_model->GetFacePoint(53, true).y,
              lower = lp.face_model->GetFacePoint(57, true).y;
  EXPECT_NEAR(lp.face_model->GetFacePoint(53, false).y, upper + 0.75f * (lower - upper), 1e-3);
  ASSERT_TRUE(lp.GetPortraitTex());
  lp.ReleaseResource();

  ASSERT_TRUE(bridge->WriteLog(dir / "host.log"));
  std::ifstream in(dir / "host.log");
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  for (const char* line : {"frame 0: portrait image 0: 650x800\n", "frame 0: portrait mask 0: 650x800\n",
                           "frame 0: portrait record 0: 626 numbers\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  for (const char* name : names)
    EXPECT_NE(log.find(std::string("frame 0: portrait resource ") + name + ": "), std::string::npos) << name;
}

}  // namespace
}  // namespace glimmora::host
