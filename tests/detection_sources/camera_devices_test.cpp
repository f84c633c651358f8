// The desktop's device cameras: a recording played one image a pull, looping, with the face points of
// its point-file lines, what a broken image or line gives, and the webcam opened at the first pull.
#include "detection_sources/camera_devices.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera_fake.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/videocapture/video_capture.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"

namespace glimmora::detection_sources {
namespace {

// A 3 x 2 image of one grey.
std::string WriteImage(const glimmora::testing::TempDir& dir, const std::string& name, std::uint8_t grey) {
  // Four bytes a pixel make 3 * 2 * 4 = 24 bytes. They are filled with the grey first, then bytes
  // 3, 7 and so on up to 23, the alpha of the six pixels, are set to 255 so that the image is
  // opaque.
  gpu::Image image;
  image.width = 3;
  image.height = 2;
  image.pixels.assign(24, grey);
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  const std::string path = dir / name;
  EXPECT_TRUE(gpu::WritePng(path, image));
  return path;
}

// A point-file line of one person whose landmark i is at (i, 2 i).
std::string PersonLine() {
  // The line starts with the number of persons. The 106 landmarks then take 212 numbers, indices 0
  // to 211, and the second loop fills indices 212 to 226 with fifteen zeros, which makes 227
  // numbers for the person.
  std::string line = "1";
  for (int i = 0; i < 106; ++i) line += " " + std::to_string(i) + " " + std::to_string(2 * i);
  for (int i = 212; i < 227; ++i) line += " 0";
  return line;
}

TEST(CameraDevices, ARecordingPlaysAnImageAPullWithItsFacePoints) {
  glimmora::testing::TempDir dir;
  const std::vector<std::string> images = {WriteImage(dir, "a.png", 40), WriteImage(dir, "b.png", 200)};
  const std::string points = dir.Write("point.txt", PersonLine() + "\nnot numbers\n");
  tamrixcore::CameraDevice device = RecordedCameraDevice(images, points);
  // Created after the device, so the count at the end covers what the pulls log.
  corelib::LogCapture log;
  struct Pull {
    std::uint8_t grey;
    std::size_t points;
  };
  // There are two images and two point lines. The second line does not read, so its image comes
  // without points, and the third pull is back at the first image and the first line.
  const Pull pulls[] = {{40, 106}, {200, 0}, {40, 106}};
  for (const Pull& expected : pulls) {
    const std::optional<tamrixcore::CameraFrame> frame = device.capture();
    ASSERT_TRUE(frame && frame->image);
    EXPECT_EQ(frame->image->size, maths::vector2(3, 2));
    EXPECT_EQ(frame->image->pixels[0], expected.grey);
    // Has to hold before landmark 105 is read below.
    ASSERT_EQ(frame->facePoints.size(), expected.points);
    if (expected.points) {
      EXPECT_EQ(frame->facePoints[105], maths::vector2(105, 210));
    }
  }
  // Three pulls reach the second line once, hence one message. A fourth pull would log it again.
  EXPECT_EQ(log.Count("point file " + points + " line 2"), 1u) << "the line that does not read, once a pull";
}

// A file that exists but is no image ends in an empty result and an error naming its path. An
// empty list of images also gives no frame, although there is nothing to loop over.
TEST(CameraDevices, AnImageThatDoesNotDecodeGivesNoFrame) {
  glimmora::testing::TempDir dir;
  const std::string broken = dir.Write("broken.png", "not an image");
  tamrixcore::CameraDevice device = RecordedCameraDevice({broken}, "");
  corelib::LogCapture log;
  EXPECT_FALSE(device.capture());
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "the device camera's image " + broken + " gives no frame"));
  EXPECT_FALSE(RecordedCameraDevice({}, "").capture()) << "no images";
}

TEST(CameraDevices, TheWebcamOpensAtTheFirstPull) {
  for (const bool opens : {false, true}) {
    // Declared before the device, because the fake capture keeps a reference to it and must not
    // outlive it.
    testing::FakeCamera webcam;
    webcam.opens = opens;
    auto frame = std::make_shared<tamrixcore::PixelStream>();
    frame->size = {1, 1};
    frame->pixels = {1, 2, 3, 4};
    webcam.frames.push_back(frame);
    runtime::Current().Get<videocapture::CaptureModule>().SetMaker(
        [&webcam] { return std::make_unique<testing::FakeCapture>(webcam); });
    tamrixcore::CameraDevice device = WebcamCameraDevice(runtime::Current());
    EXPECT_EQ(webcam.opened, 0) << "not before the first pull";
    corelib::LogCapture log;
    const std::optional<tamrixcore::CameraFrame> first = device.capture();
    const std::optional<tamrixcore::CameraFrame> second = device.capture();
    // Two pulls make one attempt, also in the round where it fails: the device does not try again
    // at the next pull.
    EXPECT_EQ(webcam.opened, 1);
    EXPECT_EQ(first.has_value(), opens);
    // Only one frame was queued, so the second pull can only answer the one already read.
    EXPECT_EQ(second.has_value(), opens) << "the last frame again";
    if (opens) {
      // Compares the shared pointers, so the very frame of the capture is handed on, not a copy.
      EXPECT_EQ(first->image, frame);
    }
    EXPECT_EQ(log.Count("the device camera: no webcam opens"), opens ? 0u : 1u);
  }
}

}  // namespace
}  // namespace glimmora::detection_sources
