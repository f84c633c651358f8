// `glimmora render` run as a user runs it: recorded frames through the whole frame loop into the
// host's frame buffer and back out as PNGs, and the one-line refusals of a package that cannot load.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/gpu/image.h"
#include "sticker/support/hair_colour_formula.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

struct HostRun {
  int status = -1;
  std::string err;
};

std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The host with the arguments (already quoted), its stderr kept.
HostRun RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render " + args + " 2>'" + err + "'";
  HostRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = Read(err);
  return run;
}

// Three frames of their own colours and patterns.
std::vector<gpu::Image> WriteFrames(const testing::TempDir& dir) {
  std::vector<gpu::Image> frames = {testing::Gradient(24, 40), testing::Solid(24, 40, 200, 40, 90),
                                    testing::Gradient(24, 40)};
  for (auto& p : frames[2].pixels) p = static_cast<std::uint8_t>(255 - p);
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_TRUE(gpu::WritePng(dir / ("frames/f" + std::to_string(i) + ".png"), frames[i]));
  return frames;
}

TEST(RenderCommand, FramesWithoutAPackageComeOutAsTheyWentIn) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the frames");
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "frames");
  const std::vector<gpu::Image> frames = WriteFrames(dir);
  const HostRun run = RunHost(dir, "--frames '" + (dir / "frames") + "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("a callback needs an agent"), std::string::npos) << run.err;
  EXPECT_EQ(Read(dir / "out/render.log").find("a callback needs an agent"), std::string::npos);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto written = gpu::LoadImageFile(dir / ("out/f" + std::to_string(i) + ".png"));
    ASSERT_TRUE(written) << "frame " << i;
    EXPECT_TRUE(testing::ImagesMatch(*written, frames[i], 2, "render_frame_" + std::to_string(i)));
  }
}

// A point-file line with one person whose landmarks all lie at the frame's centre (the records are
// built for 720 x 1280).
std::string CentredPerson() {
  std::string line = "1";
  for (int k = 0; k < 106; ++k) line += " 360 640";
  return line + " 0 0 0 300 600 420 680 0 -1 0 0 0 0 0 0\n";
}

TEST(RenderCommand, TheLandmarksShowOnlyWhenAskedFor) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the frames");
  testing::TempDir dir;
  const gpu::Image frame = testing::Solid(32, 48, 30, 60, 200);
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", frame));
  const std::string points = dir.Write("point.txt", CentredPerson());
  const std::string common = "--frames '" + (dir / "frame.png") + "' --points '" + points + "' --out '";
  const HostRun plain = RunHost(dir, common + (dir / "plain") + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const auto unmarked = gpu::LoadImageFile(dir / "plain/frame.png");
  ASSERT_TRUE(unmarked);
  EXPECT_TRUE(testing::ImagesMatch(*unmarked, frame, 2, "render_without_points"));
  const HostRun marked = RunHost(dir, common + (dir / "marked") + "' --debug-points");
  ASSERT_EQ(marked.status, 0) << marked.err;
  const auto shown = gpu::LoadImageFile(dir / "marked/frame.png");
  ASSERT_TRUE(shown);
  bool green = false;  // a green point at the centre, within two pixels
  for (int y = 22; y <= 26; ++y)
    for (int x = 14; x <= 18; ++x) {
      const std::uint8_t* p = shown->at(x, y);
      green = green || (p[1] > 200 && p[0] < 60 && p[2] < 60);
    }
  EXPECT_TRUE(green) << testing::PixelText(*shown, 16, 24);
  const std::uint8_t* corner = shown->at(1, 1);
  EXPECT_NEAR(corner[2], 200, 2);  // the frame around the point as it was
}

TEST(RenderCommand, APackageThatCannotLoadEndsTheRunWithItsReason) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the drawing");
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "frames");
  WriteFrames(dir);
  dir.Write("broken/config.json", "{\"sticker\": [");
  std::filesystem::create_directories(dir.path() / "empty");
  const std::string common = " --frames '" + (dir / "frames") + "' --out '" + (dir / "out") + "'";
  const HostRun broken = RunHost(dir, "--package '" + (dir / "broken") + "'" + common);
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("broken/config.json: the package does not load"), std::string::npos)
      << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out/f0.png"));
  const HostRun missing = RunHost(dir, "--package '" + (dir / "empty") + "'" + common);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no config.json in the package folder"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The first webcam's live frames: where no camera opens, the run says so in one line and writes nothing.
TEST(RenderCommand, TheCameraModeSaysClearlyWhenNoWebcamIsPresent) {
  if (std::filesystem::exists("/dev/video0"))
    GTEST_SKIP() << "a webcam is present: its frames are not checked here";
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the webcam run");
  testing::TempDir dir;
  const HostRun run = RunHost(dir, "--camera --count 2 --out '" + (dir / "out") + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "glimmora render: no webcam is present: no V4L2 camera opens on this machine\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out/camera0001.png"));
  const HostRun both = RunHost(dir, "--camera --frames x --out '" + (dir / "out") + "'");
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--camera and --frames exclude each other"), std::string::npos) << both.err;
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// What a package asks of features this build does not hold is said on the terminal, once per key.
TEST(RenderCommand, AKeyOfAnUnbuiltFeatureIsSaidOnTheTerminal) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "frames");
  WriteFrames(dir);
  dir.Write("package/config.json", R"({"filter": {"name": "warm"}})");
  const HostRun run = RunHost(dir, "--package '" + (dir / "package") + "' --frames '" + (dir / "frames") +
                                       "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = "glimmora render: filter is not built: filter ignored\n";
  const auto at = run.err.find(line);
  EXPECT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << "said once";
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// Whether the input is smooth around (x, y): its 3 x 3 neighbours differ by a few levels at most, so
// any sampling of the picture lands on the same colour.
bool SmoothAround(const gpu::Image& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = std::clamp(x + dx, 0, image.width - 1), ny = std::clamp(y + dy, 0, image.height - 1);
      for (int c = 0; c < 3; ++c)
        if (std::abs(image.at(nx, ny)[c] - image.at(x, y)[c]) > 4) return false;
    }
  return true;
}

// The example scene sticker: its camera draws the picture after the Sticker layer on a quad that fills
// its orthographic view, and its frame over it, a band of a tenth of the view's width or height on
// each side in (235, 178, 40). Rendered at twice the recording's size, so output pixel (x, y) shows
// input pixel (x / 2, y / 2).
TEST(RenderCommand, TheExampleSceneStickerFramesTheCameraPicture) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run = RunHost(dir, "--package '" + examples + "/scenesticker' --frames '" + recording +
                                       "/frames' --points '" + recording + "/point.txt' --out '" +
                                       (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  constexpr int kWidth = 360, kHeight = 640, kBandX = 36, kBandY = 64;
  const int frameColour[3] = {235, 178, 40};
  for (const char* name : {"frame01", "frame06", "frame12"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
    ASSERT_TRUE(out && in);
    ASSERT_EQ(out->width, kWidth);
    ASSERT_EQ(out->height, kHeight);
    int inside = 0;
    for (int y = 4; y < kHeight; y += 8)
      for (int x = 4; x < kWidth; x += 8) {
        const bool band = x < kBandX || x >= kWidth - kBandX || y < kBandY || y >= kHeight - kBandY;
        const bool nearEdge = std::abs(x - kBandX) < 3 || std::abs(x - (kWidth - kBandX)) < 3 ||
                              std::abs(y - kBandY) < 3 || std::abs(y - (kHeight - kBandY)) < 3;
        if (nearEdge) continue;
        const std::uint8_t* seen = out->at(x, y);
        if (band) {
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(seen[c], frameColour[c], 2) << "frame at " << x << "," << y;
          continue;
        }
        if (!SmoothAround(*in, x / 2, y / 2)) continue;
        ++inside;
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(seen[c], in->at(x / 2, y / 2)[c], 4) << "picture at " << x << "," << y;
      }
    EXPECT_GT(inside, 1000) << "most of the inside is smooth picture";
  }
}

// The level a channel is posterised to by the comic effect: the nearest of 0, 85, 170 and 255; none
// for a value within a few steps of the middle between two levels, where sampling may land either side.
std::optional<int> ComicLevel(int value) {
  for (double middle : {42.5, 127.5, 212.5})
    if (std::abs(value - middle) < 4) return std::nullopt;
  return static_cast<int>(std::floor(value / 255.0 * 3.0 + 0.5)) * 85;
}

// The example comic sticker over face-walk: its countdown of 0.1 s on the render's clock (1/30 s per
// output frame, frame n at (n - 1)/30 s) passes at frame 5 and fires there; the picture is taken at the
// next frame of time (6), the desktop's loading time of 0.05 s passes at frame 7, which shows the
// transition, and its 0.05 s at frame 9, which shows the end. Each stage draws its band (start: a
// tenth of the view in (40, 110, 230); transition: three tenths in (245, 245, 245); end: a tenth in
// (230, 40, 60)) over the picture: the camera picture in the first two, the comic picture of it in
// the last, each channel at its nearest of four levels where the picture is smooth.
TEST(RenderCommand, TheExampleComicShowsItsThreeStages) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run =
      RunHost(dir, "--package '" + examples + "/comic' --frames '" + recording + "/frames' --points '" +
                       recording + "/point.txt' --out '" + (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  struct Stage {
    int band;  // in pixels across the view's width (and the same fraction of its height)
    int colour[3];
    bool comic;
  };
  constexpr Stage kStart{36, {40, 110, 230}, false}, kTransition{108, {245, 245, 245}, false},
      kEnd{36, {230, 40, 60}, true};
  const Stage* stages[12] = {&kStart,      &kStart,      &kStart, &kStart, &kStart, &kStart,
                             &kTransition, &kTransition, &kEnd,   &kEnd,   &kEnd,   &kEnd};
  constexpr int kWidth = 360, kHeight = 640;
  for (int n = 1; n <= 12; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d", n);
    SCOPED_TRACE(name);
    const Stage& stage = *stages[n - 1];
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
    ASSERT_TRUE(out && in);
    ASSERT_EQ(out->width, kWidth);
    const int bandX = stage.band, bandY = stage.band * kHeight / kWidth;
    int inside = 0;
    for (int y = 4; y < kHeight; y += 8)
      for (int x = 4; x < kWidth; x += 8) {
        const bool band = x < bandX || x >= kWidth - bandX || y < bandY || y >= kHeight - bandY;
        const bool nearEdge = std::abs(x - bandX) < 3 || std::abs(x - (kWidth - bandX)) < 3 ||
                              std::abs(y - bandY) < 3 || std::abs(y - (kHeight - bandY)) < 3;
        if (nearEdge) continue;
        const std::uint8_t* seen = out->at(x, y);
        if (band) {
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(seen[c], stage.colour[c], 2) << "band at " << x << "," << y;
          continue;
        }
        if (!SmoothAround(*in, x / 2, y / 2)) continue;
        const std::uint8_t* picture = in->at(x / 2, y / 2);
        bool counted = true;
        for (int c = 0; c < 3; ++c) {
          if (!stage.comic) {
            ASSERT_NEAR(seen[c], picture[c], 4) << "picture at " << x << "," << y;
            continue;
          }
          const std::optional<int> level = ComicLevel(picture[c]);
          if (!level) {
            counted = false;
            continue;
          }
          ASSERT_NEAR(seen[c], *level, 2) << "comic picture at " << x << "," << y << " channel " << c;
        }
        if (counted) ++inside;
      }
    EXPECT_GT(inside, stage.band == kTransition.band ? 300 : 1000) << "most of the inside is checked";
  }
}

TEST(RenderCommand, HairMasksThatDoNotGoWithTheFramesAreRefused) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "frames");
  WriteFrames(dir);
  std::filesystem::create_directories(dir.path() / "masks");
  ASSERT_TRUE(gpu::WritePng(dir / "masks/m0.png", testing::Solid(24, 40, 255, 255, 255)));
  const std::string common = "--frames '" + (dir / "frames") + "' --out '" + (dir / "out") + "'";
  const HostRun fewer = RunHost(dir, common + " --hair-masks '" + (dir / "masks") + "'");
  EXPECT_EQ(fewer.status, 1);
  EXPECT_NE(fewer.err.find("masks: 1 hair masks for 3 frames"), std::string::npos) << fewer.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out/f0.png"));

  const HostRun camera =
      RunHost(dir, "--camera --out '" + (dir / "out") + "' --hair-masks '" + (dir / "masks") + "'");
  EXPECT_EQ(camera.status, 2);
  EXPECT_NE(camera.err.find("--hair-masks goes with recorded --frames"), std::string::npos) << camera.err;

  dir.Write("broken/m0.png", "not an image");
  const HostRun broken = RunHost(dir, "--frames '" + (dir / "frames/f0.png") + "' --out '" + (dir / "out") +
                                          "' --hair-masks '" + (dir / "broken/m0.png") + "'");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("m0.png: not an image that can be read"), std::string::npos) << broken.err;
}

// Whether every pixel of the mask within `reach` of (x, y) has that value.
bool MaskAround(const gpu::Image& mask, int x, int y, int reach, std::uint8_t value) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int nx = std::clamp(x + dx, 0, mask.width - 1), ny = std::clamp(y + dy, 0, mask.height - 1);
      if (mask.at(nx, ny)[0] != value) return false;
    }
  return true;
}

// The example hair colour package over the hair-walk recording and its masks: the hair takes the
// colour box's front colour at the shade the package's brightness gives it (predicted from the
// change-colour formula and the recorded pixel), while the skin and the backdrop keep theirs.
TEST(RenderCommand, TheExampleHairColourRecoloursTheHairAndNothingElse) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/hair-walk";
  const HostRun run = RunHost(dir, "--package '" + examples + "/haircolor' --frames '" + recording +
                                       "/frames' --points '" + recording + "/point.txt' --hair-masks '" +
                                       recording + "/masks' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  sticker::testing::HairColourSettings package;
  package.brightness = 1.6;  // examples/haircolor/config.json
  const sticker::testing::Rgb front = {200 / 255.0, 60 / 255.0, 150 / 255.0};
  for (const char* number : {"01", "06", "12"}) {
    SCOPED_TRACE(number);
    const auto out = gpu::LoadImageFile(dir / ("out/frame" + std::string(number) + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/frame" + number + ".png");
    const auto mask = gpu::LoadImageFile(recording + "/masks/mask" + number + ".png");
    ASSERT_TRUE(out && in && mask);
    ASSERT_EQ(out->width, in->width);
    ASSERT_EQ(out->height, in->height);
    int hair = 0, rest = 0;
    for (int y = 0; y < in->height; ++y)
      for (int x = 0; x < in->width; ++x) {
        const std::uint8_t* seen = out->at(x, y);
        if (MaskAround(*mask, x, y, 3, 255)) {
          const std::array<int, 3> expected = sticker::testing::Bytes(
              sticker::testing::RecolouredHair(sticker::testing::Unit(in->at(x, y)), front, package));
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(seen[c], expected[c], 6) << "hair at " << x << "," << y;
          ++hair;
        } else if (MaskAround(*mask, x, y, 2, 0)) {
          for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(seen[c], in->at(x, y)[c], 2) << "skin or backdrop at " << x << "," << y;
          ++rest;
        }
      }
    EXPECT_GT(hair, 200);
    EXPECT_GT(rest, in->width * in->height / 2);
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// A recorded person's face as its landmarks give it, in pixels of a render of the given width (the
// point file's landmarks are in pixels of 720 x 1280): the mean of the 106 points and the width of
// their span.
struct LandmarkFace {
  double x = 0, y = 0, width = 0;
};
std::vector<LandmarkFace> LandmarkFaces(const std::string& pointFile, int renderWidth) {
  std::vector<LandmarkFace> faces;
  std::ifstream in(pointFile);
  std::string line;
  const double scale = renderWidth / 720.0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int people = 0;
    fields >> people;
    LandmarkFace face;
    double lo = 1e9, hi = -1e9;
    for (int k = 0; k < 106; ++k) {
      double x = 0, y = 0;
      fields >> x >> y;
      face.x += x * scale / 106;
      face.y += y * scale / 106;
      lo = std::min(lo, x * scale), hi = std::max(hi, x * scale);
    }
    face.width = hi - lo;
    faces.push_back(face);
  }
  return faces;
}

// The example particles over face-walk: golden and white sparks drawn additively from a sphere round
// the middle of the head, each within about a face's width of it. A spark pixel is one at least 90
// levels (over the three channels) brighter than the camera picture beneath it (the render is twice
// the recording's size). Every frame shows sparks, none further than 1.3 face widths from the
// landmarks' centre, centred within a third of a face width of it; the sparks follow the face as it
// walks (their centre moves as the landmarks' does) and grow in number as the emitters fill.
TEST(RenderCommand, TheExampleParticlesSparkleRoundTheHeadAndFollowIt) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run =
      RunHost(dir, "--package '" + examples + "/particles' --frames '" + recording + "/frames' --points '" +
                       recording + "/point.txt' --out '" + (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<LandmarkFace> faces = LandmarkFaces(recording + "/point.txt", 360);
  ASSERT_EQ(faces.size(), 12u);
  struct Sparks {
    int count = 0;
    double x = 0, y = 0;
  };
  std::vector<Sparks> seen;
  for (int n : {1, 3, 6, 12}) {
    const std::string name = (n < 10 ? "frame0" : "frame") + std::to_string(n);
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + name + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
    ASSERT_TRUE(out && in);
    ASSERT_EQ(out->width, 2 * in->width);
    const LandmarkFace& face = faces[static_cast<std::size_t>(n - 1)];
    Sparks sparks;
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        const std::uint8_t* o = out->at(x, y);
        const std::uint8_t* i = in->at(x / 2, y / 2);
        if (o[0] + o[1] + o[2] - (i[0] + i[1] + i[2]) <= 90) continue;
        ++sparks.count;
        sparks.x += x;
        sparks.y += y;
        ASSERT_LE(std::hypot(x - face.x, y - face.y), 1.3 * face.width)
            << "a spark far from the head at " << x << "," << y;
      }
    ASSERT_GT(sparks.count, 100);
    sparks.x /= sparks.count;
    sparks.y /= sparks.count;
    EXPECT_LE(std::hypot(sparks.x - face.x, sparks.y - face.y), face.width / 3);
    seen.push_back(sparks);
  }
  const LandmarkFace &early = faces[2], &late = faces[11];
  const double walked = late.x - early.x;
  ASSERT_GT(std::abs(walked), 50.0) << "the face walks";
  EXPECT_NEAR(seen[3].x - seen[1].x, walked, 0.25 * early.width) << "the sparks follow the face";
  EXPECT_GT(seen[3].count, seen[1].count);
}

}  // namespace
}  // namespace glimmora::host
