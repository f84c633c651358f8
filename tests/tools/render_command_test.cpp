// `glimmora render` run as a user runs it: recorded frames through the whole frame loop into the
// host's frame buffer and back out as PNGs, and the one-line refusals of a package that cannot load.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/image.h"
#include "sticker/support/hair_colour_formula.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/image_compare.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

using testing::HostRun;

// The numbers of each line of a text file (a point file, an iris file), in order.
std::vector<std::vector<double>> NumberLines(const std::string& file) {
  std::istringstream lines(testing::ReadText(file));
  std::vector<std::vector<double>> all;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream values(line);
    std::vector<double> numbers;
    for (double v = 0; values >> v;) numbers.push_back(v);
    all.push_back(std::move(numbers));
  }
  return all;
}

// The host with the arguments (already quoted), its stderr kept.
HostRun RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render " + args;
  return testing::RunShell(command, err);
}

// The host run from `folder` (a `cd` first), as the demo runs it with paths relative to the checkout.
HostRun RunHostIn(const testing::TempDir& dir, const std::string& folder, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command = "cd '" + folder + "' && '" + std::string(GLIMMORA_HOST) + "' render " + args;
  return testing::RunShell(command, err);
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
  EXPECT_EQ(testing::ReadText(dir / "out/render.log").find("a callback needs an agent"), std::string::npos);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto written = gpu::LoadImageFile(dir / ("out/f" + std::to_string(i) + ".png"));
    ASSERT_TRUE(written) << "frame " << i;
    EXPECT_TRUE(testing::ImagesMatch(*written, frames[i], 2, "render_frame_" + std::to_string(i)));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/test"))
      << "nothing was written below test: but what the host laid out there";
}

// Frames are written on threads of their own: one that cannot be written still ends the run as a
// frame that failed, with its own frame and name, and the frames before it are there whole.
TEST(RenderCommand, AFrameThatCannotBeWrittenEndsTheRunWithItsName) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the frames");
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "frames");
  const std::vector<gpu::Image> frames = WriteFrames(dir);
  std::filesystem::create_directories(dir.path() / "out/f1.png");  // a folder where the frame goes
  const HostRun run = RunHost(dir, "--frames '" + (dir / "frames") + "' --out '" + (dir / "out") + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("glimmora render: frame 1: " + (dir / "out/f1.png") + ": cannot be written"),
            std::string::npos)
      << run.err;
  const auto first = gpu::LoadImageFile(dir / "out/f0.png");
  ASSERT_TRUE(first);
  EXPECT_TRUE(testing::ImagesMatch(*first, frames[0], 2, "render_unwritten_first"));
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
  EXPECT_EQ(both.status, 1);
  EXPECT_NE(both.err.find("--camera and --frames exclude each other"), std::string::npos) << both.err;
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

// The example PNG capture package: its capture camera sees four units where the final image's camera
// sees two, so it records the ring (220, 60, 160), outer side 2 and band 0.2 in view units, at half
// size in the middle of the camera picture, into test:png/ as pic_1.png, pic_2.png, ... (one a frame
// update after the first, the settling frames' among them). The run keeps those files in the output's
// test folder, and nothing it laid out there itself (the recording, the desktop test data). Rendered
// at twice the recording's size, so recorded pixel (x, y) shows input pixel (x / 2, y / 2).
TEST(RenderCommand, TheExamplePngCaptureRecordsItsCameraBelowTheOutputsTestFolder) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run =
      RunHost(dir, "--package '" + examples + "/pngcapture' --frames '" + recording + "/frames' --points '" +
                       recording + "/point.txt' --out '" + (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  constexpr int kWidth = 360, kHeight = 640, kFrames = 12;
  const int ring[3] = {220, 60, 160};

  const std::string kept = dir / "out/test";
  ASSERT_TRUE(std::filesystem::is_directory(kept)) << "what the run wrote below test: is kept";
  std::set<int> numbers;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kept)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), kept).generic_string();
    int n = 0;
    ASSERT_EQ(std::sscanf(name.c_str(), "png/pic_%d.png", &n), 1) << "only the recorded files: " << name;
    ASSERT_EQ(name, "png/pic_" + std::to_string(n) + ".png");
    numbers.insert(n);
  }
  ASSERT_GE(numbers.size(), static_cast<std::size_t>(kFrames)) << "a file each frame";
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size())) << "numbered from 1 without a gap";

  // Where the input stays the same through the whole recording, any frame's picture is predicted.
  std::vector<gpu::Image> inputs;
  for (int i = 1; i <= kFrames; ++i) {
    auto in =
        gpu::LoadImageFile(recording + "/frames/frame" + (i < 10 ? "0" : "") + std::to_string(i) + ".png");
    ASSERT_TRUE(in);
    inputs.push_back(std::move(*in));
  }
  const auto steady = [&](int x, int y) {
    for (const gpu::Image& in : inputs) {
      if (!SmoothAround(in, x, y)) return false;
      for (int c = 0; c < 3; ++c)
        if (std::abs(in.at(x, y)[c] - inputs.front().at(x, y)[c]) > 2) return false;
    }
    return true;
  };
  // The half-size ring: outer side a quarter of the view's, band a tenth of that side.
  const int outerX0 = kWidth / 4, outerX1 = kWidth * 3 / 4, outerY0 = kHeight / 4, outerY1 = kHeight * 3 / 4;
  const int bandX = kWidth / 20, bandY = kHeight / 20;
  for (const int n : {1, static_cast<int>(numbers.size()) / 2, static_cast<int>(numbers.size())}) {
    SCOPED_TRACE("pic_" + std::to_string(n));
    const auto seen = gpu::LoadImageFile(kept + "/png/pic_" + std::to_string(n) + ".png");
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->width, kWidth);
    ASSERT_EQ(seen->height, kHeight);
    int picture = 0;
    for (int y = 4; y < kHeight; y += 8)
      for (int x = 4; x < kWidth; x += 8) {
        const bool inOuter = x >= outerX0 && x < outerX1 && y >= outerY0 && y < outerY1;
        const bool inInner =
            x >= outerX0 + bandX && x < outerX1 - bandX && y >= outerY0 + bandY && y < outerY1 - bandY;
        const auto near = [&](int edge, int v) { return std::abs(v - edge) < 3; };
        if (near(outerX0, x) || near(outerX1, x) || near(outerY0, y) || near(outerY1, y) ||
            near(outerX0 + bandX, x) || near(outerX1 - bandX, x) || near(outerY0 + bandY, y) ||
            near(outerY1 - bandY, y))
          continue;
        const std::uint8_t* at = seen->at(x, y);
        if (inOuter && !inInner) {
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(at[c], ring[c], 2) << "ring at " << x << "," << y;
          continue;
        }
        if (n == 1 || !steady(x / 2, y / 2)) continue;  // the first may precede the recording's image
        ++picture;
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(at[c], inputs.front().at(x / 2, y / 2)[c], 4) << "picture at " << x << "," << y;
      }
    if (n != 1) {
      EXPECT_GT(picture, 1500) << "the picture shows round the ring and within it";
    }
  }
  // The final image's camera draws the whole ring as the frame of its view.
  const auto last = gpu::LoadImageFile(dir / "out/frame12.png");
  ASSERT_TRUE(last);
  for (const auto& [x, y] : {std::pair{10, 320}, std::pair{180, 20}, std::pair{350, 600}}) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(last->at(x, y)[c], ring[c], 2) << x << "," << y;
  }
}

// sRGB (0..1) to Lab (D65, L 0..100) and back.
std::array<double, 3> ToLab(std::array<double, 3> rgb) {
  std::array<double, 3> linear{};
  for (int i = 0; i < 3; ++i)
    linear[i] = rgb[i] <= 0.04045 ? rgb[i] / 12.92 : std::pow((rgb[i] + 0.055) / 1.055, 2.4);
  const double x = (0.4124564 * linear[0] + 0.3575761 * linear[1] + 0.1804375 * linear[2]) / 0.95047;
  const double y = 0.2126729 * linear[0] + 0.7151522 * linear[1] + 0.0721750 * linear[2];
  const double z = (0.0193339 * linear[0] + 0.1191920 * linear[1] + 0.9503041 * linear[2]) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

std::array<double, 3> FromLab(std::array<double, 3> lab) {
  const double fy = (lab[0] + 16) / 116, fx = fy + lab[1] / 500, fz = fy - lab[2] / 200;
  const auto t = [](double f) { return f * f * f > 0.008856 ? f * f * f : (f - 16.0 / 116.0) / 7.787; };
  const double x = t(fx) * 0.95047, y = t(fy), z = t(fz) * 1.08883;
  const std::array<double, 3> linear = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                                        -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                                        0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  std::array<double, 3> rgb{};
  for (int i = 0; i < 3; ++i) {
    const double c = std::clamp(linear[i], 0.0, 1.0);
    rgb[i] = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  }
  return rgb;
}

// The library comic's colour of a smooth area (no ink there): its Lab lightness rounded to one of
// `levels` steps, back to sRGB, through the default ramp (the print look: each channel 1.2 times
// as far from the colour's grey), on 0..255; none where the lightness lies within a tenth of a step
// of the middle between two steps, where the smoothing may tip it either way.
std::optional<std::array<double, 3>> ComicColour(const std::uint8_t* in, double levels) {
  auto lab = ToLab({in[0] / 255.0, in[1] / 255.0, in[2] / 255.0});
  const double steps = lab[0] / 100 * levels;
  if (std::abs(steps - std::floor(steps) - 0.5) < 0.1) return std::nullopt;
  lab[0] = std::round(steps) / levels * 100;
  const auto rgb = FromLab(lab);
  const double grey = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
  std::array<double, 3> out{};
  for (int c = 0; c < 3; ++c) out[c] = 255 * std::clamp(grey + (rgb[c] - grey) * 1.2, 0.0, 1.0);
  return out;
}

// The example comic sticker over face-walk: its countdown of 0.1 s on the render's clock (1/30 s per
// output frame, frame n at (n - 1)/30 s) passes at frame 5 and fires there; the picture is taken at the
// next frame of time (6), the desktop's loading time of 0.05 s passes at frame 7, which shows the
// transition, and its 0.05 s at frame 9, which shows the end. Each stage draws its band (start: a
// tenth of the view in (40, 110, 230); transition: three tenths in (245, 245, 245); end: a tenth in
// (230, 40, 60)) over the picture: the camera picture in the first two, the library comic's cartoon
// of it in the last (its defaults: eight lightness levels, the default ramp), predicted where the
// picture is smooth.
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
        if (!stage.comic) {
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(seen[c], picture[c], 4) << "picture at " << x << "," << y;
          ++inside;
          continue;
        }
        // Ink follows every edge within a few texels: only areas smooth over a wider square count.
        bool wide = true;
        for (int dy = -4; dy <= 4 && wide; dy += 2)
          for (int dx = -4; dx <= 4 && wide; dx += 2)
            wide = SmoothAround(*in, std::clamp(x / 2 + dx, 0, in->width - 1),
                                std::clamp(y / 2 + dy, 0, in->height - 1));
        const auto cartoon = wide ? ComicColour(picture, 8) : std::nullopt;
        if (!cartoon) continue;
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(seen[c], (*cartoon)[c], 8) << "comic picture at " << x << "," << y << " channel " << c;
        ++inside;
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
  EXPECT_EQ(camera.status, 1);
  EXPECT_NE(camera.err.find("--hair-masks goes with recorded --frames"), std::string::npos) << camera.err;

  dir.Write("broken/m0.png", "not an image");
  const HostRun broken = RunHost(dir, "--frames '" + (dir / "frames/f0.png") + "' --out '" + (dir / "out") +
                                          "' --hair-masks '" + (dir / "broken/m0.png") + "'");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("m0.png: not an image that can be read"), std::string::npos) << broken.err;
}

// A landmark point file that is not there, or one with the webcam, or with the video page, is refused
// with its reason and nothing is written.
TEST(RenderCommand, ALandmarkFileThatDoesNotGoWithTheFramesIsRefused) {
  testing::TempDir dir;
  const std::string out = " --out '" + (dir / "out") + "'";
  const std::string file = dir.Write("landmarks.txt", "1 0 0\n");
  struct Case {
    std::string args;
    int status;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"--frames '" + (dir / "frame.png") + "' --landmarks '" + (dir / "none.txt") + "'" + out, 1,
       "none.txt: no such landmark point file"},
      {"--camera --landmarks '" + file + "'" + out, 1,
       "--landmarks goes with recorded --frames, not with --camera"},
      {"--video-page '" + file + "' --landmarks '" + file + "'" + out, 1,
       "--video-page takes only --out, --size, --platform and --quiet"},
  };
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", testing::Solid(8, 8, 10, 20, 30)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const HostRun run = RunHost(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/frame.png"));
  }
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

// A point in output pixels.
struct Pixel {
  double x = 0, y = 0;
};

// The outer eye corners (landmarks 52 and 61) of each frame's person in a point file, in pixels of an
// output half the recorded 720 x 1280 frame.
std::vector<std::pair<Pixel, Pixel>> EyeCorners(const std::string& pointFile) {
  std::vector<std::pair<Pixel, Pixel>> frames;
  std::ifstream in(pointFile);
  for (std::string line; std::getline(in, line);) {
    std::istringstream numbers(line);
    double lead = 0;
    std::vector<double> landmarks(212);
    numbers >> lead;
    for (double& n : landmarks) numbers >> n;
    if (!numbers) break;
    const auto at = [&](int k) { return Pixel{landmarks[2 * k] / 2, landmarks[2 * k + 1] / 2}; };
    frames.emplace_back(at(52), at(61));
  }
  return frames;
}

// Where a point fixed to the head in the first frame lies in another: the in-plane motion (turn and
// shift) that takes the first frame's eye corners to that frame's. It holds for a point in the eye
// corners' plane at the head's unchanging depth (the recorded face keeps its size).
Pixel Rigid(const std::pair<Pixel, Pixel>& first, const std::pair<Pixel, Pixel>& now, Pixel point) {
  const auto angle = [](const std::pair<Pixel, Pixel>& e) {
    return std::atan2(e.second.y - e.first.y, e.second.x - e.first.x);
  };
  const double turn = angle(now) - angle(first), c = std::cos(turn), s = std::sin(turn);
  const double dx = point.x - first.first.x, dy = point.y - first.first.y;
  return {now.first.x + c * dx - s * dy, now.first.y + s * dx + c * dy};
}

// The centroids of the left and right ear of the example (its green plates) in a rendered frame; the
// two plates are alike, so the mean of all their pixels lies between them.
std::optional<std::pair<Pixel, Pixel>> EarCentroids(const gpu::Image& image) {
  std::vector<Pixel> green;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      if (p[1] > 100 && p[1] > p[0] + 60 && p[1] > p[2] + 60) green.push_back({x + 0.5, y + 0.5});
    }
  if (green.size() < 400) return std::nullopt;
  double middle = 0;
  for (const Pixel& p : green) middle += p.x / static_cast<double>(green.size());
  Pixel sum[2];
  int count[2] = {0, 0};
  for (const Pixel& p : green) {
    const int side = p.x < middle ? 0 : 1;
    sum[side].x += p.x;
    sum[side].y += p.y;
    ++count[side];
  }
  if (count[0] == 0 || count[1] == 0) return std::nullopt;
  return std::pair{Pixel{sum[0].x / count[0], sum[0].y / count[0]},
                   Pixel{sum[1].x / count[1], sum[1].y / count[1]}};
}

// The example physics mini-game over face-walk: each ear hangs on the head by a spring of stiffness
// 196 and damping 1 per axis (examples/physics/ears_physics.json) on a body of mass 1, locked in
// rotation, so across the image it moves as x'' = -196 (x - a) - (x' - a'), with a where an ear fixed
// to the head would be. The first frame switches the physics on with the ears at rest: their drawn
// centroids there fix where a rigid ear sits on the head, which the eye corners of the point file
// carry to every later frame (Rigid). The head pose changes at each frame of 1/30 s and holds in
// between. The face walks right at an even 13 pixels a frame while it turns, so the ears fall behind
// for the first half swing (ω = 14 a second: about 7 frames) and then swing past. The drawn lag
// across the image is to follow that equation within 3 pixels (the pose shown between two fixed
// steps of 2 ms, and the raster centroid of a plate) and 12% (the equation's frame-held head beside
// the solver's soft spring).
// Run as the demo runs it, every path relative to the checkout: the game's root folder lies in its
// package whichever form the package was given in.
TEST(RenderCommand, TheExamplePhysicsEarsTrailTheHeadOnTheirSprings) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run = RunHostIn(dir, std::filesystem::path(examples).parent_path().string(),
                                "--package examples/physics --frames examples/recordings/face-walk/frames "
                                "--points examples/recordings/face-walk/point.txt --out '" +
                                    (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::ReadText(dir / "out/render.log").find("lies outside"), std::string::npos);
  const auto eyes = EyeCorners(recording + "/point.txt");
  ASSERT_EQ(eyes.size(), 12u);
  std::vector<std::pair<Pixel, Pixel>> ears;
  for (int n = 1; n <= 12; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%02d.png", n);
    const auto out = gpu::LoadImageFile(dir / name);
    ASSERT_TRUE(out) << name;
    const auto centroids = EarCentroids(*out);
    ASSERT_TRUE(centroids) << "both ears are drawn in " << name;
    ears.push_back(*centroids);
  }
  constexpr double kStiffness = 196, kDamping = 1, kFrame = 1.0 / 30;
  constexpr int kSteps = 1000;  // of the equation, per frame
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "left ear" : "right ear");
    const auto earOf = [&](int frame) { return side == 0 ? ears[frame].first : ears[frame].second; };
    const Pixel rest = earOf(0);
    double x = rest.x, speed = 0, anchor = rest.x;
    for (int frame = 1; frame < 12; ++frame) {
      const double rigid = Rigid(eyes[0], eyes[frame], rest).x;
      speed += kDamping * (rigid - anchor);  // the head's jump, through the damper
      anchor = rigid;
      for (int i = 0; i < kSteps; ++i) {
        speed += kFrame / kSteps * (-kStiffness * (x - anchor) - kDamping * speed);
        x += kFrame / kSteps * speed;
      }
      const double predicted = x - rigid, drawn = earOf(frame).x - rigid;
      EXPECT_NEAR(drawn, predicted, 3 + 0.12 * std::abs(predicted)) << "frame " << frame + 1;
      if (frame <= 4) {
        EXPECT_LT(drawn, -12) << "frame " << frame + 1 << ": the ear trails the head moving right";
      }
    }
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The warm grade of the example's table (tools/authoring/lut_images.py), on 0..255 channels.
std::array<double, 3> Warm(const std::uint8_t* in) {
  const double r = in[0] / 255.0, g = in[1] / 255.0, b = in[2] / 255.0;
  return {std::min(1.0, r * 1.10 + 0.04) * 255.0, std::min(1.0, g * 1.02 + 0.02) * 255.0, b * 0.80 * 255.0};
}

// The example look-up-table package: its camera draws the picture after the Sticker layer and grades
// it warm through the library's "lut" effect and the package's table. Rendered at twice the
// recording's size, so output pixel (x, y) shows input pixel (x / 2, y / 2) graded.
TEST(RenderCommand, TheExampleLookUpTableGradesTheCameraPictureWarm) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run =
      RunHost(dir, "--package '" + examples + "/lutgrade' --frames '" + recording + "/frames' --points '" +
                       recording + "/point.txt' --out '" + (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"frame01", "frame06", "frame12"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
    ASSERT_TRUE(out && in);
    ASSERT_EQ(out->width, 360);
    ASSERT_EQ(out->height, 640);
    int checked = 0;
    for (int y = 4; y < out->height; y += 8)
      for (int x = 4; x < out->width; x += 8) {
        if (!SmoothAround(*in, x / 2, y / 2)) continue;
        ++checked;
        const std::array<double, 3> expected = Warm(in->at(x / 2, y / 2));
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], expected[c], 4) << "at " << x << "," << y;
      }
    EXPECT_GT(checked, 2000) << "most of the picture is smooth";
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

using Rgb = std::array<double, 3>;

// Lightness, saturation and hue (a fraction of a turn) of a colour in 0..1, and back.
Rgb ToHsl(const Rgb& c) {
  const double high = std::max({c[0], c[1], c[2]}), low = std::min({c[0], c[1], c[2]});
  const double l = (high + low) / 2, d = high - low;
  if (d < 1e-5) return {0, 0, l};
  const double s = std::min(1.0, d / (1 - std::abs(2 * l - 1)));
  double h = high == c[0]   ? std::fmod((c[1] - c[2]) / d + 6, 6)
             : high == c[1] ? (c[2] - c[0]) / d + 2
                            : (c[0] - c[1]) / d + 4;
  return {h / 6, s, l};
}

Rgb FromHsl(const Rgb& hsl) {
  Rgb out;
  const double a = hsl[1] * std::min(hsl[2], 1 - hsl[2]);
  for (int i = 0; i < 3; ++i) {
    const double k = std::fmod((i == 0 ? 0 : i == 1 ? 8 : 4) + hsl[0] * 12, 12);
    out[i] = hsl[2] - a * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0);
  }
  return out;
}

// The example film look on 0..255 channels: levels 16..235 with gamma 1.2 onto 8..240, saturation
// 20 percent lower, three tones (20, 30, 90), (170, 130, 100), (255, 245, 220) by luminance mixed in
// at 35 percent; the dither's black noise adds nothing.
Rgb FilmLook(const std::uint8_t* in) {
  Rgb c;
  for (int i = 0; i < 3; ++i) {
    const double v = std::pow(std::clamp((in[i] - 16.0) / 219.0, 0.0, 1.0), 1 / 1.2);
    c[i] = (8 + v * 232) / 255;
  }
  Rgb hsl = ToHsl(c);
  hsl[1] = std::clamp(hsl[1] - 0.2, 0.0, 1.0);
  c = FromHsl(hsl);
  const double l = std::clamp(0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2], 0.0, 1.0);
  const Rgb dark{20, 30, 90}, middle{170, 130, 100}, light{255, 245, 220};
  Rgb out;
  for (int i = 0; i < 3; ++i) {
    const double toned =
        l < 0.5 ? dark[i] + (middle[i] - dark[i]) * l * 2 : middle[i] + (light[i] - middle[i]) * (l * 2 - 1);
    out[i] = c[i] * 255 + (toned - c[i] * 255) * 0.35;
  }
  return out;
}

// The example film-look package: its camera runs adjustlevel, hsladj, tunes and dither from the
// library over the picture after the Sticker layer, in their stored order.
TEST(RenderCommand, TheExampleFilmLookRunsItsFourEffectsInOrder) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run =
      RunHost(dir, "--package '" + examples + "/filmlook' --frames '" + recording + "/frames' --points '" +
                       recording + "/point.txt' --out '" + (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"frame01", "frame12"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
    ASSERT_TRUE(out && in);
    int checked = 0;
    for (int y = 4; y < out->height; y += 8)
      for (int x = 4; x < out->width; x += 8) {
        if (!SmoothAround(*in, x / 2, y / 2)) continue;
        ++checked;
        const Rgb expected = FilmLook(in->at(x / 2, y / 2));
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], expected[c], 4) << "at " << x << "," << y;
      }
    EXPECT_GT(checked, 2000) << "most of the picture is smooth";
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// Host entries handed to the entry after the package load: the example scene sticker's bundle loaded
// as an editor-made stylish filter draws its frame (a tenth of the view on each side, in
// (235, 178, 40)) after the Stylish layer, over the picture; a command the entry refuses ends the run
// with the entry's reason, and a false answer is said and the run goes on.
TEST(RenderCommand, ExecCallsHostEntriesAfterThePackageLoad) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  testing::TempDir dir;
  constexpr int kWidth = 40, kHeight = 60, kBandX = 4, kBandY = 6;
  const gpu::Image frame = testing::Solid(kWidth, kHeight, 200, 40, 90);
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", frame));
  const std::string common = "--frames '" + (dir / "frame.png") + "' --out '" + (dir / "out") + "'";
  const std::string config = std::string(GLIMMORA_EXAMPLES_DIR) + "/scenesticker/config.json";
  const HostRun run = RunHost(dir, common + " --exec \"LoadStylishFilter('" + config + "')\"");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  const int frameColour[3] = {235, 178, 40}, picture[3] = {200, 40, 90};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool band = x < kBandX || x >= kWidth - kBandX || y < kBandY || y >= kHeight - kBandY;
      const bool nearEdge = std::abs(x - kBandX) < 1 || std::abs(x + 1 - (kWidth - kBandX)) < 1 ||
                            std::abs(y - kBandY) < 1 || std::abs(y + 1 - (kHeight - kBandY)) < 1;
      if (nearEdge) continue;
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(out->at(x, y)[c], band ? frameColour[c] : picture[c], 2) << x << "," << y;
    }

  // A call that answers false (an unknown entry, a refusal) is said and the frames are written all
  // the same; the run ends with status 3.
  const HostRun unknown = RunHost(dir, common + " --exec 'NoSuchEntry(1)'");
  EXPECT_EQ(unknown.status, 3);
  EXPECT_EQ(unknown.err, "glimmora render: --exec: NoSuchEntry(1) answered false\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "out/frame.png"));
  EXPECT_NE(testing::ReadText(dir / "out/render.log").find("Exec: no host entry NoSuchEntry"),
            std::string::npos);
  const std::string none = dir.Write("none/config.json", R"({"other": 1})");
  const HostRun refused = RunHost(dir, common + " --exec \"SetBackground('" + none + "')\"");
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_NE(refused.err.find("answered false"), std::string::npos) << refused.err;
  EXPECT_NE(testing::ReadText(dir / "out/render.log").find("SetBackground failed: scene not found"),
            std::string::npos);
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example stylish filter, loaded with `--exec LoadStylishFilter(...)` over face-walk: a duotone
// of the image before it, each pixel the luminance l = 0.299 r + 0.587 g + 0.114 b of the picture's
// pixel mapped from (40, 20, 90) to (250, 215, 120) (tools/authoring/stylish_package.py), wherever the
// picture is smooth.
TEST(RenderCommand, TheExampleStylishFilterIsADuotoneOfThePicture) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run = RunHost(
      dir, "--frames '" + recording + "/frames' --points '" + recording + "/point.txt' --out '" +
               (dir / "out") + "' --exec \"LoadStylishFilter('" + examples + "/stylish/config.json')\"");
  ASSERT_EQ(run.status, 0) << run.err;
  constexpr double kDark[3] = {40, 20, 90}, kLight[3] = {250, 215, 120};
  for (const char* name : {"frame01", "frame06", "frame12"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
    ASSERT_TRUE(out && in);
    ASSERT_EQ(out->width, in->width);
    ASSERT_EQ(out->height, in->height);
    int checked = 0;
    for (int y = 1; y < in->height; y += 3)
      for (int x = 1; x < in->width; x += 3) {
        if (!SmoothAround(*in, x, y)) continue;
        const std::uint8_t* p = in->at(x, y);
        const double l = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(out->at(x, y)[c], kDark[c] + l * (kLight[c] - kDark[c]), 3) << x << "," << y;
        ++checked;
      }
    EXPECT_GT(checked, in->width * in->height / 20);
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example editor makeup, lips (type 5) set with `--exec SetMakeupForType(...)` and faded with
// `--exec SetStrengthForType(5, s)` over face-walk: inside its quad (0.3 W to 0.7 W across, 0.6 H to
// 0.75 H down) the picture is blended with (220, 30, 80) at alpha 0.8 s, outside it stays as it was
// (tools/authoring/editormakeup_package.py).
TEST(RenderCommand, TheExampleLipsTintFollowsTheMakeupStrength) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  for (const double strength : {0.25, 1.0}) {
    SCOPED_TRACE(strength);
    testing::TempDir dir;
    const HostRun run = RunHost(dir, "--frames '" + recording + "/frames/frame06.png' --out '" +
                                         (dir / "out") + "' --exec \"SetMakeupForType(5, '" + examples +
                                         "/editormakeup/config.json')\" --exec 'SetStrengthForType(5, " +
                                         std::to_string(strength) + ")'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = gpu::LoadImageFile(dir / "out/frame06.png");
    const auto in = gpu::LoadImageFile(recording + "/frames/frame06.png");
    ASSERT_TRUE(out && in);
    const int width = in->width, height = in->height;
    const double alpha = 0.8 * strength, tint[3] = {220, 30, 80};
    int inside = 0;
    for (int y = 1; y < height; y += 2)
      for (int x = 1; x < width; x += 2) {
        const double fx = x + 0.5, fy = y + 0.5;
        const bool lips = fx > 0.3 * width && fx < 0.7 * width && fy > 0.6 * height && fy < 0.75 * height;
        const bool nearEdge = std::abs(fx - 0.3 * width) < 1.5 || std::abs(fx - 0.7 * width) < 1.5 ||
                              std::abs(fy - 0.6 * height) < 1.5 || std::abs(fy - 0.75 * height) < 1.5;
        if (nearEdge || !SmoothAround(*in, x, y)) continue;
        const std::uint8_t* p = in->at(x, y);
        for (int c = 0; c < 3; ++c) {
          const double expected = lips ? p[c] * (1 - alpha) + tint[c] * alpha : p[c];
          ASSERT_NEAR(out->at(x, y)[c], expected, 3)
              << (lips ? "lips" : "picture") << " at " << x << "," << y;
        }
        inside += lips ? 1 : 0;
      }
    EXPECT_GT(inside, 200);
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

namespace glimmora::host {
namespace {

// Skin smoothing over face-grain (the walking face with a grain of -12..+12 on its skin of
// (236, 196, 160), tools/authoring/example_recording.py), its strength set with `--exec`: at 0.8 the
// skin's grain (the variance of its pixels about the skin colour) falls well below the input's,
// while the backdrop away from the face and the pupils' centres keep their pixels (the chain works at
// a quarter of the frame, so edges a few pixels wide soften); at 0 every pixel is the input's.
bool GrainySkin(const gpu::Image& image, int x, int y) {
  constexpr int kSkin[3] = {236, 196, 160};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      if (x + dx < 0 || y + dy < 0 || x + dx >= image.width || y + dy >= image.height) return false;
      const std::uint8_t* p = image.at(x + dx, y + dy);
      for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - kSkin[c]) > 12) return false;
    }
  return true;
}

// A pixel whose 3 x 3 neighbourhood is all pupil (40, 30, 30).
bool PupilCentre(const gpu::Image& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = std::clamp(x + dx, 0, image.width - 1), v = std::clamp(y + dy, 0, image.height - 1);
      const std::uint8_t* p = image.at(u, v);
      if (p[0] != 40 || p[1] != 30 || p[2] != 30) return false;
    }
  return true;
}

bool FarFromSkin(const gpu::Image& image, int x, int y) {
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      const int u = std::clamp(x + dx, 0, image.width - 1), v = std::clamp(y + dy, 0, image.height - 1);
      const std::uint8_t* p = image.at(u, v);
      if (p[0] > p[2] + 20) return false;  // skin, brows, lips: redder than blue, unlike the backdrop
    }
  return true;
}

TEST(RenderCommand, TheExampleSkinSmoothingTakesTheGrainOffTheSkinOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-grain";
  for (const double strength : {0.8, 0.0}) {
    SCOPED_TRACE(strength);
    testing::TempDir dir;
    const HostRun run = RunHost(
        dir, "--frames '" + recording + "/frames' --points '" + recording + "/point.txt' --out '" +
                 (dir / "out") + "' --exec 'SetStrengthForSkinSmooth(" + std::to_string(strength) + ")'");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"frame01", "frame06", "frame12"}) {
      SCOPED_TRACE(name);
      const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
      const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
      ASSERT_TRUE(out && in);
      ASSERT_EQ(out->width, in->width);
      double before = 0, after = 0;
      int skin = 0, far = 0, pupils = 0, worst = 0, worstPupil = 0;
      for (int y = 0; y < in->height; ++y)
        for (int x = 0; x < in->width; ++x) {
          const std::uint8_t *p = in->at(x, y), *q = out->at(x, y);
          int most = 0;
          for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(p[c] - q[c]));
          if (strength == 0.0) {
            worst = std::max(worst, most);
            continue;
          }
          if (GrainySkin(*in, x, y)) {
            before += (p[0] - 236.0) * (p[0] - 236.0);
            after += (q[0] - 236.0) * (q[0] - 236.0);
            ++skin;
          } else if (PupilCentre(*in, x, y)) {
            worstPupil = std::max(worstPupil, most);
            ++pupils;
          } else if (FarFromSkin(*in, x, y)) {
            worst = std::max(worst, most);
            ++far;
          }
        }
      if (strength == 0.0) {
        EXPECT_LE(worst, 1) << "strength 0 gives the input";
        continue;
      }
      ASSERT_GT(skin, 200);
      EXPECT_LT(after / skin, before / skin / 4) << "variance " << before / skin << " -> " << after / skin;
      EXPECT_GT(far, in->width * in->height / 2);
      EXPECT_LE(worst, 2) << "the backdrop";
      EXPECT_GT(pupils, 0);
      EXPECT_LE(worstPupil, 12) << "the pupils";
    }
  }
}

// Face beauty over face-walk, its strengths set with `--exec`: whitening at 0.7 (every channel
// lifted, 1 - (1 - v)^1.6 mixed in by 0.7) raises the frame's mean luminance by well over 10 levels;
// brighter eyes at 1 on top of it lift the pupils' centres further and leave the backdrop away from
// the face as whitening alone makes it.
TEST(RenderCommand, TheFaceBeautyEntriesWhitenTheFrameAndBrightenTheEyes) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";
  testing::TempDir dir;
  const auto render = [&](const std::string& out, const std::string& execs) {
    const HostRun run = RunHost(dir, "--frames '" + recording + "/frames' --points '" + recording +
                                         "/point.txt' --out '" + (dir / out) + "' " + execs);
    EXPECT_EQ(run.status, 0) << run.err;
  };
  render("whiten", "--exec 'SetStrengthForFaceBeauty(6, 0.7)'");
  render("both", "--exec 'SetStrengthForFaceBeauty(6, 0.7)' --exec 'SetStrengthForFaceBeauty(1, 1)'");
  const auto luminance = [](const std::uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
  for (const char* name : {"frame01", "frame06", "frame12"}) {
    SCOPED_TRACE(name);
    const auto in = gpu::LoadImageFile(recording + "/frames/" + name + ".png");
    const auto whiten = gpu::LoadImageFile(dir / ("whiten/" + std::string(name) + ".png"));
    const auto both = gpu::LoadImageFile(dir / ("both/" + std::string(name) + ".png"));
    ASSERT_TRUE(in && whiten && both);
    ASSERT_EQ(whiten->width, in->width);
    ASSERT_EQ(both->width, in->width);
    double before = 0, after = 0, pupilsWhiten = 0, pupilsBoth = 0;
    int pupils = 0, far = 0, worstFar = 0;
    for (int y = 0; y < in->height; ++y)
      for (int x = 0; x < in->width; ++x) {
        before += luminance(in->at(x, y));
        after += luminance(whiten->at(x, y));
        if (PupilCentre(*in, x, y)) {
          pupilsWhiten += luminance(whiten->at(x, y));
          pupilsBoth += luminance(both->at(x, y));
          ++pupils;
        } else if (FarFromSkin(*in, x, y)) {
          for (int c = 0; c < 3; ++c)
            worstFar = std::max(worstFar, std::abs(whiten->at(x, y)[c] - both->at(x, y)[c]));
          ++far;
        }
      }
    const double count = static_cast<double>(in->width) * in->height;
    EXPECT_GT(after / count, before / count + 10);
    ASSERT_GT(pupils, 0);
    EXPECT_GT(pupilsBoth / pupils, pupilsWhiten / pupils + 3) << "the eyes brighter";
    EXPECT_GT(far, in->width * in->height / 2);
    EXPECT_LE(worstFar, 1) << "the backdrop as whitening makes it";
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example makeup (tools/authoring/makeup_package.py) set with `--exec SetMakeupForType(...)` over
// face-walk: both configs load (no host entry answers false, no overlay fails to parse) and draw on
// the 240-point face mesh, which needs the extra landmarks that the recording's point file alone does
// not carry (its landmark point file does, below), so the frame comes out as it went in.
TEST(RenderCommand, TheExampleMakeupLoadsButWaitsForExtraLandmarksOverTheRecording) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  testing::TempDir dir;
  const HostRun run =
      RunHost(dir, "--frames '" + recording + "/frames/frame06.png' --points '" + recording +
                       "/point.txt' --out '" + (dir / "out") + "' --exec \"SetMakeupForType(3, '" + examples +
                       "/makeup/lips.json')\" --exec 'SetStrengthForType(3, 0.5)'" +
                       " --exec \"SetMakeupForType(2, '" + examples + "/makeup/blush.json')\"");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("answered false"), std::string::npos) << run.err;
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_NE(log.find("makeup use 240 point"), std::string::npos);
  EXPECT_EQ(log.find("Parsing Makeup Failed!"), std::string::npos);
  EXPECT_NE(log.find("Can't get 240 keypoints!"), std::string::npos);
  const auto out = gpu::LoadImageFile(dir / "out/frame06.png");
  const auto in = gpu::LoadImageFile(recording + "/frames/frame06.png");
  ASSERT_TRUE(out && in);
  ASSERT_EQ(out->width, in->width);
  for (int y = 0; y < in->height; y += 3)
    for (int x = 0; x < in->width; x += 3)
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], in->at(x, y)[c], 2) << x << "," << y;
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The recorded landmarks of image `line` (from 1) of a landmark point file, scaled from the 720 x 1280
// of the records to the render's pixels.
std::vector<std::array<double, 2>> RecordedLandmarks(const std::string& file, int line, double scale) {
  std::ifstream in(file);
  std::string text;
  for (int i = 0; i < line; ++i) std::getline(in, text);
  std::istringstream numbers(text);
  double value = 0;
  std::vector<double> read;
  while (numbers >> value) read.push_back(value);
  std::vector<std::array<double, 2>> points;
  for (std::size_t k = 0; k < 106 && 4 + 2 * k < read.size(); ++k)
    points.push_back({read[3 + 2 * k] * scale, read[4 + 2 * k] * scale});
  return points;
}

using Polygon = std::vector<std::array<double, 2>>;

bool InsidePolygon(double x, double y, const Polygon& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i][1] > y) != (poly[j][1] > y) &&
        x < poly[i][0] + (y - poly[i][1]) * (poly[j][0] - poly[i][0]) / (poly[j][1] - poly[i][1]))
      in = !in;
  return in;
}

double DistanceToPolygon(double x, double y, const Polygon& poly) {
  double best = 1e9;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double ax = poly[j][0], ay = poly[j][1], dx = poly[i][0] - ax, dy = poly[i][1] - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
  }
  return best;
}

// The example lipstick over face-walk with its landmark point file (`--landmarks`), whose extended
// points give the 240-point face mesh its extra landmarks. Between the outer lip line (recorded
// landmarks 84-95) and the mouth's opening (96-103) every pixel is the frame without makeup mixed
// with the lips picture's colour through its lip table, (200, 0.55 * 40, 0.7 * 80), by the picture's
// opacity 0.9 times the strength: at 0.5 half the tint of 1. Away from the lips nothing changes. The
// landmark file instead of the point file gives the same faces, so the same pixels.
TEST(RenderCommand, TheExampleLipstickTintsTheLipsOverTheRecordingWithItsLandmarks) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const std::string landmarkFile = recording + "/landmarks.txt";
  testing::TempDir dir;
  const std::string frames = "--frames '" + recording + "/frames' --size 360x640";
  const std::string points = " --points '" + recording + "/point.txt'";
  const std::string landmarks = " --landmarks '" + landmarkFile + "'";
  const auto lips = [&](const char* strength) {
    return " --exec \"SetMakeupForType(3, '" + examples +
           "/makeup/lips.json')\" --exec 'SetStrengthForType(3, " + strength + ")'";
  };
  const auto render = [&](const std::string& out, const std::string& args) {
    const HostRun run = RunHost(dir, args + " --out '" + (dir / out) + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("answered false"), std::string::npos) << run.err;
    EXPECT_EQ(testing::ReadText(dir / (out + "/render.log")).find("Can't get 240 keypoints!"),
              std::string::npos)
        << out;
  };
  render("plain", frames + points);
  render("full", frames + points + landmarks + lips("1"));
  render("half", frames + points + landmarks + lips("0.5"));
  render("alone", frames + landmarks + lips("0.5"));
  const std::array<double, 3> tint = {200.0, 0.55 * 40, 0.7 * 80};
  const double opacity = 230.0 / 255.0;  // the lips picture's alpha, round(0.9 * 255)
  for (int image = 1; image <= 12; ++image) {
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d", image);
    SCOPED_TRACE(name);
    const auto plain = gpu::LoadImageFile(dir / ("plain/" + std::string(name) + ".png"));
    const auto full = gpu::LoadImageFile(dir / ("full/" + std::string(name) + ".png"));
    const auto half = gpu::LoadImageFile(dir / ("half/" + std::string(name) + ".png"));
    const auto alone = gpu::LoadImageFile(dir / ("alone/" + std::string(name) + ".png"));
    ASSERT_TRUE(plain && full && half && alone);
    ASSERT_EQ(plain->width, 360);
    ASSERT_EQ(full->width, 360);
    ASSERT_EQ(half->width, 360);
    EXPECT_TRUE(testing::ImagesMatch(*alone, *half, 0, std::string("landmarks_alone_") + name));
    const std::vector<std::array<double, 2>> marks = RecordedLandmarks(landmarkFile, image, 0.5);
    ASSERT_EQ(marks.size(), 106u);
    const Polygon outer(marks.begin() + 84, marks.begin() + 96),
        opening(marks.begin() + 96, marks.begin() + 104);
    int onLips = 0;
    double tintFull = 0, tintHalf = 0;
    for (int y = 0; y < plain->height; ++y)
      for (int x = 0; x < plain->width; ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        if (DistanceToPolygon(cx, cy, outer) < 2.0 || DistanceToPolygon(cx, cy, opening) < 2.0) continue;
        const bool lipsHere = InsidePolygon(cx, cy, outer) && !InsidePolygon(cx, cy, opening);
        const std::uint8_t *p = plain->at(x, y), *f = full->at(x, y), *h = half->at(x, y);
        for (int c = 0; c < 3; ++c) {
          const double expectFull = lipsHere ? p[c] * (1 - opacity) + tint[c] * opacity : p[c];
          const double expectHalf = lipsHere ? p[c] * (1 - opacity / 2) + tint[c] * opacity / 2 : p[c];
          const double tolerance = lipsHere ? 5 : 2;
          ASSERT_NEAR(f[c], expectFull, tolerance)
              << (lipsHere ? "lips" : "elsewhere") << " at " << x << "," << y;
          ASSERT_NEAR(h[c], expectHalf, tolerance)
              << (lipsHere ? "lips" : "elsewhere") << " at " << x << "," << y;
          if (lipsHere) {
            tintFull += std::abs(f[c] - p[c]);
            tintHalf += std::abs(h[c] - p[c]);
          }
        }
        onLips += lipsHere ? 1 : 0;
      }
    EXPECT_GT(onLips, 150);
    EXPECT_NEAR(tintHalf / tintFull, 0.5, 0.05) << "half the strength, half the tint";
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

using Point = std::array<double, 2>;

const std::string kFaceWalk = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";

// One recorded frame of face-walk (frameNN) and its render through the host at 360 x 640, twice the
// frame's size, with the point file (a single frame plays its first line) and the further arguments
// (a package, host entries).
struct OneFrame {
  std::optional<gpu::Image> out, in;
};
void RenderOneFaceWalkFrame(const testing::TempDir& dir, const std::string& frame, const std::string& args,
                            OneFrame& rendered) {
  const HostRun run =
      RunHost(dir, args + " --frames '" + kFaceWalk + "/frames/" + frame + ".png' --points '" + kFaceWalk +
                       "/point.txt' --out '" + (dir / "out") + "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  rendered.out = gpu::LoadImageFile(dir / ("out/" + frame + ".png"));
  rendered.in = gpu::LoadImageFile(kFaceWalk + "/frames/" + frame + ".png");
  ASSERT_TRUE(rendered.out && rendered.in);
  ASSERT_EQ(rendered.out->width, 2 * rendered.in->width);
}

// The first person's 106 landmarks of a point-file line, in pixels of a render of the given width.
std::vector<Point> Landmarks106(const std::string& pointFile, int line, int renderWidth) {
  std::ifstream in(pointFile);
  std::string text;
  for (int i = 0; i < line && std::getline(in, text);) ++i;
  std::istringstream fields(text);
  int people = 0;
  fields >> people;
  std::vector<Point> points(106);
  for (Point& p : points) {
    fields >> p[0] >> p[1];
    p[0] *= renderWidth / 720.0;
    p[1] *= renderWidth / 720.0;
  }
  return points;
}

std::vector<Point> Pick(const std::vector<Point>& landmarks, std::initializer_list<int> indices) {
  std::vector<Point> polygon;
  for (int i : indices) polygon.push_back(landmarks[static_cast<std::size_t>(i)]);
  return polygon;
}

bool InsidePolygon(const std::vector<Point>& polygon, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
  }
  return inside;
}

double DistanceToPolygon(const std::vector<Point>& polygon, double x, double y) {
  double best = 1e9;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const double ex = polygon[i][0] - polygon[j][0], ey = polygon[i][1] - polygon[j][1];
    const double length2 = ex * ex + ey * ey;
    const double t =
        length2 > 0 ? std::clamp(((x - polygon[j][0]) * ex + (y - polygon[j][1]) * ey) / length2, 0.0, 1.0)
                    : 0.0;
    best = std::min(best, std::hypot(x - polygon[j][0] - t * ex, y - polygon[j][1] - t * ey));
  }
  return best;
}

// The fan of triangles (mean point, p_i, p_i+1) over a loop, as the brow's mesh is made.
std::vector<std::vector<Point>> FanFromMean(const std::vector<Point>& loop) {
  Point mean{0, 0};
  for (const Point& p : loop) mean = {mean[0] + p[0] / loop.size(), mean[1] + p[1] / loop.size()};
  std::vector<std::vector<Point>> fan;
  for (std::size_t i = 0; i < loop.size(); ++i) fan.push_back({mean, loop[i], loop[(i + 1) % loop.size()]});
  return fan;
}

bool InsideAny(const std::vector<std::vector<Point>>& triangles, double x, double y) {
  return std::any_of(triangles.begin(), triangles.end(),
                     [&](const std::vector<Point>& t) { return InsidePolygon(t, x, y); });
}

double DistanceToAny(const std::vector<std::vector<Point>>& triangles, double x, double y) {
  double best = 1e9;
  for (const auto& t : triangles) best = std::min(best, DistanceToPolygon(t, x, y));
  return best;
}

// The eye contour pushed out 1.8 times from the pupil: the region the eye mask can cover.
std::vector<Point> EyeRegion(const std::vector<Point>& landmarks, std::initializer_list<int> contour,
                             int pupil) {
  std::vector<Point> region;
  const Point& c = landmarks[static_cast<std::size_t>(pupil)];
  for (int i : contour) {
    const Point& p = landmarks[static_cast<std::size_t>(i)];
    region.push_back({c[0] + 1.8 * (p[0] - c[0]), c[1] + 1.8 * (p[1] - c[1])});
  }
  return region;
}

// The example makeup layers (type 1) over face-walk, predicted from the recording's landmarks: inside
// the lip band (outer lip line 84-95 less the inner 96-103) the picture is blended with (220, 30, 80)
// at 0.7, inside the left brow (a fan over the loop 33-37, 67-64 from its mean point) with (40, 200, 60) at
// 0.7, and the iris colour (30, 90, 255) shows only inside the eye regions the eye masks cover; every other
// pixel keeps the picture (tools/authoring/makeup_layers_package.py).
TEST(RenderCommand, TheExampleMakeupLayersPaintLipsBrowAndIrisesInTheirRegions) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  testing::TempDir dir;
  OneFrame rendered;
  ASSERT_NO_FATAL_FAILURE(RenderOneFaceWalkFrame(
      dir, "frame06", "--exec \"SetMakeupForType(1, '" + examples + "/makeuplayers/config.json')\"",
      rendered));
  const auto& out = rendered.out;
  const auto& in = rendered.in;
  // A single frame plays with the point file's first line.
  const std::vector<Point> landmarks = Landmarks106(kFaceWalk + "/point.txt", 1, out->width);
  const std::vector<Point> outerLips = Pick(landmarks, {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95});
  const std::vector<Point> innerLips = Pick(landmarks, {96, 97, 98, 99, 100, 101, 102, 103});
  const std::vector<std::vector<Point>> brow =
      FanFromMean(Pick(landmarks, {33, 34, 35, 36, 37, 67, 66, 65, 64}));
  const std::vector<std::vector<Point>> eyes = {EyeRegion(landmarks, {52, 53, 72, 54, 55, 56, 73, 57}, 104),
                                                EyeRegion(landmarks, {58, 59, 75, 60, 61, 62, 76, 63}, 105)};
  const double lips[3] = {220, 30, 80}, green[3] = {40, 200, 60};
  int lipPixels = 0, browPixels = 0, irisPixels = 0;
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x) {
      const double fx = x + 0.5, fy = y + 0.5;
      const std::uint8_t* p = in->at(x / 2, y / 2);
      const std::uint8_t* o = out->at(x, y);
      const bool nearEdge = DistanceToPolygon(outerLips, fx, fy) < 1.5 ||
                            DistanceToPolygon(innerLips, fx, fy) < 1.5 || DistanceToAny(brow, fx, fy) < 1.5;
      const bool inLips = InsidePolygon(outerLips, fx, fy) && !InsidePolygon(innerLips, fx, fy);
      const bool inBrow = InsideAny(brow, fx, fy);
      bool inEye = false;
      for (const auto& eye : eyes)
        inEye = inEye || InsidePolygon(eye, fx, fy) || DistanceToPolygon(eye, fx, fy) < 1.5;
      if (nearEdge || inEye) {
        // The iris colour: blue up, red down against the picture.
        if (inEye && !inLips && !inBrow && o[2] > p[2] + 40 && o[0] + 20 < p[0]) ++irisPixels;
        continue;
      }
      if (!SmoothAround(*in, x / 2, y / 2)) continue;
      const double* tint = inLips ? lips : inBrow ? green : nullptr;
      for (int c = 0; c < 3; ++c) {
        const double expected = tint ? p[c] * 0.3 + tint[c] * 0.7 : p[c];
        ASSERT_NEAR(o[c], expected, 3) << (inLips   ? "lips"
                                           : inBrow ? "brow"
                                                    : "picture")
                                       << " at " << x << "," << y;
      }
      lipPixels += inLips ? 1 : 0;
      browPixels += inBrow ? 1 : 0;
    }
  EXPECT_GT(lipPixels, 100);
  EXPECT_GT(browPixels, 20);
  EXPECT_GT(irisPixels, 20);
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// One line of the caption's text as the package lays it out: `count` cells of `w` x `h` pixels side
// by side, centred on (cx, cy) of the view, each cell 8 x 9 atlas texels.
struct CaptionLine {
  std::string text;
  double w, h, cx, cy;
};

// The atlas texel a pixel centre of the view shows through the line, or none: outside the line, or
// within a quarter pixel of a texel's edge (too close to call).
std::optional<std::array<int, 2>> CaptionTexel(const CaptionLine& line, std::string_view map, int x, int y) {
  const double x1 = line.cx - line.w * line.text.size() / 2, y1 = line.cy - line.h / 2;
  const double u = (x + 0.5 - x1) / (line.w / 8), v = (y + 0.5 - y1) / (line.h / 9);
  if (u < 0 || v < 0 || u >= 8.0 * line.text.size() || v >= 9) return std::nullopt;
  const double edge = 0.25 / (line.w / 8);
  if (u - std::floor(u) < edge || std::ceil(u) - u < edge || v - std::floor(v) < edge ||
      std::ceil(v) - v < edge)
    return std::nullopt;
  const size_t k = map.find(line.text[static_cast<size_t>(u / 8)]);
  if (k == std::string_view::npos) return std::nullopt;
  return std::array<int, 2>{static_cast<int>(k % 4) * 8 + static_cast<int>(u) % 8,
                            static_cast<int>(k / 4) * 9 + static_cast<int>(v)};
}

// The example caption package over face-walk: its camera places the badge picture (90 x 160, fitted
// to the 360 x 640 view, so each texel spans 4 x 4 pixels) with clipart and writes two centred lines
// from its pixel-font atlas with glyph (tools/authoring/caption_package.py). Every pixel is predicted
// from the plain render of the same frames and the package's two images: the atlas's texel where the
// text covers it and is opaque, else the badge's where it is opaque, else the plain picture.
TEST(RenderCommand, TheExampleCaptionWritesTwoCentredLinesAndPlacesItsBadge) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const std::string frames =
      "--frames '" + recording + "/frames' --points '" + recording + "/point.txt' --size 360x640";
  const HostRun plain = RunHost(dir, frames + " --out '" + (dir / "plain") + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const HostRun run =
      RunHost(dir, "--package '" + examples + "/caption' " + frames + " --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto atlas = gpu::LoadImageFile(examples + "/caption/atlas.png");
  const auto badge = gpu::LoadImageFile(examples + "/caption/badge.png");
  ASSERT_TRUE(atlas && badge);
  const std::string_view map = "ACEGILMNOPRTV ";
  const CaptionLine lines[] = {{"GLIMMORA", 24, 27, 180, 0.12 * 640},
                               {"LIVE CAPTION", 16, 18, 180, 0.2 * 640}};
  for (const char* name : {"frame01", "frame07"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto under = gpu::LoadImageFile(dir / ("plain/" + std::string(name) + ".png"));
    ASSERT_TRUE(out && under);
    int text = 0, ring = 0, gold = 0;
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        const uint8_t* expected = under->at(x, y);
        bool known = true;
        // The badge, sampled between texels: only where the four nearest agree.
        const int bx = std::clamp((x - 2) / 4, 0, 88), by = std::clamp((y - 2) / 4, 0, 158);
        const uint8_t* b = badge->at(bx, by);
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            if (!std::equal(b, b + 4, badge->at(bx + dx, by + dy))) known = false;
        if (b[3] == 255) {
          expected = b;
          (b[0] > 200 ? gold : ring) += known;
        }
        for (const CaptionLine& line : lines) {
          const double x1 = line.cx - line.w * line.text.size() / 2, y1 = line.cy - line.h / 2;
          const bool inside =
              x + 1 > x1 && x < x1 + line.w * line.text.size() && y + 1 > y1 && y < y1 + line.h;
          if (!inside) continue;
          const auto texel = CaptionTexel(line, map, x, y);
          if (!texel) {
            known = false;
            continue;
          }
          const uint8_t* t = atlas->at((*texel)[0], (*texel)[1]);
          if (t[3] == 255) {
            expected = t;
            ++text;
          }
        }
        if (!known) continue;
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], expected[c], 2) << "at " << x << "," << y;
      }
    EXPECT_GT(text, 2000) << "the letters and their outlines";
    EXPECT_GT(gold, 1500) << "the badge's disc";
    EXPECT_GT(ring, 200) << "the badge's ring";
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

using Colour = std::array<double, 3>;

// The frames of face-walk at 360 x 640 through the host twice: plain into dir/plain, and through the
// example package folder `example` into dir/out.
void RenderFaceWalkPlainAndThrough(const testing::TempDir& dir, const std::string& example) {
  const std::string frames =
      "--frames '" + kFaceWalk + "/frames' --points '" + kFaceWalk + "/point.txt' --size 360x640";
  const HostRun plain = RunHost(dir, frames + " --out '" + (dir / "plain") + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string package = std::string(GLIMMORA_EXAMPLES_DIR) + "/" + example;
  const HostRun run =
      RunHost(dir, "--package '" + package + "' " + frames + " --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
}

struct ViewPoint {
  double x = 0, y = 0;
};

// The mean of the first face's points of a point file's first frame, in its point space.
std::optional<ViewPoint> FirstFaceMean(const std::string& pointFile) {
  std::istringstream first(testing::ReadText(pointFile));
  std::string line;
  std::getline(first, line);
  std::istringstream values(line);
  double id = 0, px = 0, py = 0, sx = 0, sy = 0;
  int count = 0;
  values >> id;
  while (values >> px >> py) {
    sx += px;
    sy += py;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return ViewPoint{sx / count, sy / count};
}

// The picture at a point of the view (pixel centres at half pixels), between its four nearest pixels.
Colour Bilinear(const gpu::Image& image, double x, double y) {
  const double fx = std::clamp(x - 0.5, 0.0, image.width - 1.0),
               fy = std::clamp(y - 0.5, 0.0, image.height - 1.0);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
  const double ax = fx - x0, ay = fy - y0;
  Colour out;
  for (int c = 0; c < 3; ++c)
    out[c] = (image.at(x0, y0)[c] * (1 - ax) + image.at(x1, y0)[c] * ax) * (1 - ay) +
             (image.at(x0, y1)[c] * (1 - ax) + image.at(x1, y1)[c] * ax) * ay;
  return out;
}

// Sixteen samples of the picture from (x, y) towards the centre, each 60 x 0.00018 of the distance
// nearer, averaged.
Colour RadialBlur(const gpu::Image& image, double x, double y, double cx, double cy) {
  Colour sum{};
  for (int i = 0; i < 16; ++i) {
    const double s = 60 * 0.00018 * i;
    const Colour c = Bilinear(image, x + (cx - x) * s, y + (cy - y) * s);
    for (int k = 0; k < 3; ++k) sum[k] += c[k] / 16;
  }
  return sum;
}

// The example zoom-blur package over face-walk (tools/authoring/zoomblur_package.py): its camera
// blurs the picture away from the face of the first frame (the mean of its points, 720 x 1280 point
// space onto the 360 x 640 view) with radialblur at scale 60, then cuts it into cells of 3 x 24 pixels
// whose grid passes through the view's middle with mosaic. Every cell shows the radial blur of the
// plain render at the cell's middle, predicted from the plain render of the same frames.
TEST(RenderCommand, TheExampleZoomBlurKeepsTheFaceSharpAndCutsThePictureIntoCells) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderFaceWalkPlainAndThrough(dir, "zoomblur"));
  const std::optional<ViewPoint> mean = FirstFaceMean(kFaceWalk + "/point.txt");
  ASSERT_TRUE(mean);
  // The face of the first frame, in view pixels from the top left.
  const double cx = mean->x * 360 / 720, cy = mean->y * 640 / 1280;
  int blurred = 0;
  for (const char* name : {"frame01", "frame09"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto under = gpu::LoadImageFile(dir / ("plain/" + std::string(name) + ".png"));
    ASSERT_TRUE(out && under);
    ASSERT_EQ(out->width, 360);
    ASSERT_EQ(out->height, 640);
    int sharp = 0;
    // Whole cells: columns of 3 from 0, rows of 24 from 8 (the grid through row 320).
    for (int top = 8; top + 24 <= 640; top += 24)
      for (int left = 0; left < 360; left += 3) {
        const std::uint8_t* cell = out->at(left, top);
        for (int y = top; y < top + 24; ++y)
          for (int x = left; x < left + 3; ++x)
            for (int c = 0; c < 3; ++c)
              ASSERT_NEAR(out->at(x, y)[c], cell[c], 1)
                  << "cell " << left << "," << top << " at " << x << "," << y;
        const double mx = left + 1.5, my = top + 12;
        const Colour expected = RadialBlur(*under, mx, my, cx, cy);
        const Colour unblurred = Bilinear(*under, mx, my);
        double change = 0;
        for (int c = 0; c < 3; ++c) {
          ASSERT_NEAR(cell[c], expected[c], 5) << "cell " << left << "," << top;
          change = std::max(change, std::abs(cell[c] - unblurred[c]));
        }
        const double distance = std::hypot(mx - cx, my - cy);
        if (distance < 14) {
          ++sharp;
          for (int c = 0; c < 3; ++c) EXPECT_NEAR(cell[c], unblurred[c], 6) << "the centre stays sharp";
        }
        if (distance > 150 && change > 12) ++blurred;
      }
    EXPECT_GT(sharp, 0);
  }
  // The background is flat: the blur shows on the face once it has walked away from the centre.
  EXPECT_GT(blurred, 50) << "far from the centre the picture is blurred";
}

// The example lens-and-glitch package over face-walk (tools/authoring/lensglitch_package.py): its
// camera swells the picture round the face of the first frame (the mean of its points, 720 x 1280
// point space onto the 360 x 640 view) with cclens, 0.25 of the width across and convergence 60, then
// glitch pushes the rows of two bands (v 0.40 to 0.44 and 0.86 to 0.88, v from the bottom) by 2 % of
// the width: green from 7.2 pixels to the right, red from twice as far, blue in place. Predicted
// from the plain render of the same frames: inside the lens a pixel at distance d (in radii) shows
// the plain picture at d x (1 - 0.6 (1 - d^2)) from the centre.
TEST(RenderCommand, TheExampleLensGlitchSwellsTheFirstFaceAndPushesTwoBandsSideways) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderFaceWalkPlainAndThrough(dir, "lensglitch"));
  const std::optional<ViewPoint> mean = FirstFaceMean(kFaceWalk + "/point.txt");
  ASSERT_TRUE(mean);
  // The lens centre as stored (four decimals of texture coordinates), in view pixels from the top.
  const double cx = std::round(mean->x / 720 * 1e4) / 1e4 * 360;
  const double cy = (1 - std::round((1 - mean->y / 1280) * 1e4) / 1e4) * 640;
  const double radius = 0.25 * 360;
  const double shift = 0.02 * 360;
  for (const char* name : {"frame01", "frame09"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto under = gpu::LoadImageFile(dir / ("plain/" + std::string(name) + ".png"));
    ASSERT_TRUE(out && under);
    ASSERT_EQ(out->width, 360);
    ASSERT_EQ(out->height, 640);
    const auto lensed = [&](double x, double y) {
      const double dx = (x - cx) / radius, dy = (y - cy) / radius, d2 = dx * dx + dy * dy;
      if (d2 >= 1) return Bilinear(*under, x, y);
      const double scale = std::max(1 - 0.6 * (1 - d2), 0.0);
      return Bilinear(*under, cx + dx * scale * radius, cy + dy * scale * radius);
    };
    const auto inBand = [](int row) { return (row >= 360 && row <= 381) || (row >= 78 && row <= 88); };
    const auto nearBand = [](int row) { return (row >= 355 && row <= 387) || (row >= 73 && row <= 93); };
    // The picture expected at a point of the view: the plain one through the lens, then the bands.
    const auto expectedAt = [&](double x, double y, int row) {
      Colour colour = lensed(x, y);
      if (inBand(row)) {
        colour[0] = lensed(x + 2 * shift, y)[0];
        colour[1] = lensed(x + shift, y)[1];
      }
      return colour;
    };
    int checked = 0, wrong = 0, swollen = 0, pushed = 0;
    for (int y = 0; y < 640; ++y) {
      if (nearBand(y) && !inBand(y)) continue;
      for (int x = 0; x + 16 < 360; ++x) {
        const double mx = x + 0.5, my = y + 0.5;
        const Colour expected = expectedAt(mx, my, y);
        const Colour unlensed = Bilinear(*under, mx, my);
        if (std::abs(expected[0] - unlensed[0]) + std::abs(expected[1] - unlensed[1]) > 40) ++swollen;
        if (inBand(y) && std::abs(expected[0] - lensed(mx, my)[0]) > 30) ++pushed;
        ++checked;
        // Hard edges may land a pixel apart: a pixel holds within the colours predicted a pixel round it.
        Colour low = expected, high = expected;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const Colour near = expectedAt(mx + dx, my + dy, y);
            for (int c = 0; c < 3; ++c) {
              low[c] = std::min(low[c], near[c]);
              high[c] = std::max(high[c], near[c]);
            }
          }
        for (int c = 0; c < 3; ++c)
          if (out->at(x, y)[c] < low[c] - 6 || out->at(x, y)[c] > high[c] + 6) {
            ++wrong;
            break;
          }
      }
    }
    EXPECT_LT(wrong, checked / 1000) << "of " << checked << " pixels";
    if (std::string(name) == "frame01") {
      EXPECT_GT(swollen, 500) << "the lens swells the face it was placed on";
      EXPECT_GT(pushed, 50) << "the band through the mouth is pushed sideways";
    }
  }
}

// The example Lua filter over face-walk (examples/luafilter): its main script runs the package's own
// post effect, a vignette whose clear middle (a radius of a fifth of the width, 72 pixels) sits
// between the eyes of the first face (landmarks 74 and 77 of each frame's point line), shaded beyond
// twice that radius by a tint that pulses between half and full shade: red and green by (1 - shade),
// blue by (1 - shade / 2).
TEST(RenderCommand, TheExampleLuaFilterKeepsTheEyesClearAndShadesAroundThem) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderFaceWalkPlainAndThrough(dir, "luafilter"));
  const std::vector<std::vector<double>> frames = NumberLines(kFaceWalk + "/point.txt");
  ASSERT_GE(frames.size(), 9u);
  for (int frame : {1, 9}) {
    SCOPED_TRACE(frame);
    const std::vector<double>& line = frames[frame - 1];
    ASSERT_GT(line.size(), 156u);
    // Landmark n of the first person at numbers 1 + 2n and 2 + 2n, 720 x 1280 onto the 360 x 640 view.
    const double cx = (line[1 + 2 * 74] + line[1 + 2 * 77]) / 2 / 2,
                 cy = (line[2 + 2 * 74] + line[2 + 2 * 77]) / 2 / 2;
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name)));
    const auto under = gpu::LoadImageFile(dir / ("plain/" + std::string(name)));
    ASSERT_TRUE(out && under);
    int clear = 0, shaded = 0;
    for (int y = 0; y < 640; y += 3)
      for (int x = 0; x < 360; x += 3) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        const std::uint8_t* o = out->at(x, y);
        const std::uint8_t* u = under->at(x, y);
        if (d < 66) {
          ++clear;
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(o[c], u[c], 3) << x << "," << y;
        } else if (d > 150 && u[2] > 40) {
          ++shaded;
          // One shade for the pixel: red and green by the same factor, at most a half; blue by half as much.
          const double red = o[0] / std::max(1.0, double(u[0])), blue = o[2] / double(u[2]);
          EXPECT_LE(o[0], u[0] * 0.5 + 3) << x << "," << y;
          EXPECT_LE(o[1], u[1] * 0.5 + 3) << x << "," << y;
          EXPECT_GE(blue, 0.5 - 0.05) << x << "," << y;
          EXPECT_LE(blue, 0.75 + 0.05) << x << "," << y;
          if (u[0] > 40) {
            EXPECT_NEAR(1 - red, 2 * (1 - blue), 0.12) << x << "," << y;
          }
        }
      }
    EXPECT_GT(clear, 100);
    EXPECT_GT(shaded, 1000);
  }
}

// The example past-frame displace over face-walk (examples/pastframes/displace): bands a tenth of the
// picture high, counted from the top, band b showing the picture floor(b / 10 * 6) host frames back
// (total_time 200: 6 frames; the host runs two frames per recorded image). So going down the bands the
// picture gets older: among the plain frames, the one a band the face crosses matches best is never
// newer than the one the band above it matches, and the lowest such band shows an older image than the
// highest.
TEST(RenderCommand, TheExamplePastFrameDisplaceShowsOlderFramesDownThePicture) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderFaceWalkPlainAndThrough(dir, "pastframes/displace"));
  const auto load = [&](const char* folder, int frame) {
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    auto image = gpu::LoadImageFile(dir / (std::string(folder) + "/" + name));
    EXPECT_TRUE(image) << folder << " " << name;
    return image ? *image : gpu::Image{};
  };
  std::vector<gpu::Image> plain(13);
  for (int f = 1; f <= 12; ++f) plain[f] = load("plain", f);
  const gpu::Image out = load("out", 12);
  ASSERT_EQ(out.width, 360);
  // Mean difference over the inner rows of band [y0, y0 + 64).
  const auto difference = [](const gpu::Image& a, const gpu::Image& b, int y0) {
    double sum = 0;
    int n = 0;
    for (int y = y0 + 4; y < y0 + 60; y += 2)
      for (int x = 0; x < 360; x += 2, ++n)
        for (int c = 0; c < 3; ++c) sum += std::abs(int{a.at(x, y)[c]} - int{b.at(x, y)[c]});
    return sum / n;
  };
  std::vector<int> matched;  // the best plain frame of each band the face crosses, top to bottom
  for (int band = 0; band < 10; ++band) {
    double best = 1e9, worst = 0;
    int bestFrame = 0;
    for (int f = 1; f <= 12; ++f) {
      const double d = difference(out, plain[f], band * 64);
      worst = std::max(worst, d);
      if (d < best) best = d, bestFrame = f;
    }
    if (worst - best < 3) continue;  // the face does not cross the band: every frame is alike there
    EXPECT_LT(best, 4.0) << "band " << band << " is no plain frame";
    if (!matched.empty()) {
      EXPECT_LE(bestFrame, matched.back()) << "band " << band;
    }
    matched.push_back(bestFrame);
  }
  ASSERT_GE(matched.size(), 2u);
  EXPECT_LT(matched.back(), matched.front());
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// An iris point file that cannot be read, is malformed or has fewer lines than frames is refused with
// its reason (the file and line) before anything is drawn; with the webcam it is refused outright.
TEST(RenderCommand, AnIrisFileThatDoesNotFitTheFramesIsRefused) {
  testing::TempDir dir;
  const std::string out = " --out '" + (dir / "out") + "'";
  std::string person;
  for (int i = 0; i < 40; ++i) person += " 10 20 1";
  std::filesystem::create_directories(dir.path() / "frames");
  ASSERT_TRUE(gpu::WritePng(dir / "frames/a.png", testing::Solid(8, 8, 10, 20, 30)));
  ASSERT_TRUE(gpu::WritePng(dir / "frames/b.png", testing::Solid(8, 8, 10, 20, 30)));
  struct Case {
    std::string file;  // the iris file's text; empty: no file
    std::string reason;
  };
  const Case cases[] = {
      {"", "none.txt: no such iris point file"},
      {"720 1280 1 2\n720 1280\n", "iris.txt:1: points come as x y seen"},
      {"# two frames\n\n720 1280 1 2 1\n720 1280\n", "iris.txt:3: 1 points: they come 40 a person"},
      {"720 1280" + person + "\n720 1280 1 2 3\n", "iris.txt:2: seen is 1 or 0, not 3"},
      {"1280\n720 1280\n", "iris.txt:1: a line starts with the frame's width and height"},
      {"720 1280" + person + "\n", "iris.txt: 1 iris lines for 2 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string file = c.file.empty() ? dir / "none.txt" : dir.Write("iris.txt", c.file);
    const HostRun run = RunHost(dir, "--frames '" + (dir / "frames") + "' --iris '" + file + "'" + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/a.png"));
    std::filesystem::remove_all(dir.path() / "out");
  }
  const HostRun camera = RunHost(dir, "--camera --iris '" + (dir / "iris.txt") + "'" + out);
  EXPECT_EQ(camera.status, 1);
  EXPECT_NE(camera.err.find("--iris goes with recorded --frames, not with --camera"), std::string::npos);
}

// A tongue file that cannot be read, holds a line that is not one number or has fewer lines than
// frames is refused with its reason before anything is drawn; with the webcam it is refused outright;
// face-talk's tongue file plays beside its frames.
TEST(RenderCommand, ATongueFileThatDoesNotFitTheFramesIsRefused) {
  testing::TempDir dir;
  const std::string out = " --out '" + (dir / "out") + "'";
  std::filesystem::create_directories(dir.path() / "frames");
  ASSERT_TRUE(gpu::WritePng(dir / "frames/a.png", testing::Solid(8, 8, 10, 20, 30)));
  ASSERT_TRUE(gpu::WritePng(dir / "frames/b.png", testing::Solid(8, 8, 10, 20, 30)));
  struct Case {
    std::string file;  // the tongue file's text; empty: no file
    std::string reason;
  };
  const Case cases[] = {
      {"", "none.txt: no such tongue file"},
      {"0.5 0.5\n0\n", "tongue.txt:1: a tongue line holds one number"},
      {"# two frames\n\n0.5\nout\n", "tongue.txt:4: a tongue line holds one number"},
      {"nan\n0\n", "tongue.txt:1: a tongue line holds one number"},
      {"0.8\n", "tongue.txt: 1 tongue lines for 2 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string file = c.file.empty() ? dir / "none.txt" : dir.Write("tongue.txt", c.file);
    const HostRun run = RunHost(dir, "--frames '" + (dir / "frames") + "' --tongue '" + file + "'" + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/a.png"));
    std::filesystem::remove_all(dir.path() / "out");
  }
  const HostRun camera = RunHost(dir, "--camera --tongue '" + (dir / "tongue.txt") + "'" + out);
  EXPECT_EQ(camera.status, 1);
  EXPECT_NE(camera.err.find("--tongue goes with recorded --frames, not with --camera"), std::string::npos);
}

TEST(RenderCommand, TheRecordedTonguePlaysBesideItsFrames) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the frames");
  testing::TempDir dir;
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-talk";
  const HostRun run = RunHost(dir, "--frames '" + recording + "/frames/frame12.png' --tongue '" + recording +
                                       "/tongue.txt' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame12.png");
  const auto in = gpu::LoadImageFile(recording + "/frames/frame12.png");
  ASSERT_TRUE(out && in);
  EXPECT_TRUE(testing::ImagesMatch(*out, *in, 2, "render_with_tongue"));
}

// face-walk's iris file plays beside its frames: without a package reading the irises the frames come
// out as they went in.
TEST(RenderCommand, TheRecordedIrisesPlayBesideTheirFrames) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the frames");
  testing::TempDir dir;
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";
  const HostRun run = RunHost(dir, "--frames '" + recording + "/frames/frame04.png' --iris '" + recording +
                                       "/iris.txt' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame04.png");
  const auto in = gpu::LoadImageFile(recording + "/frames/frame04.png");
  ASSERT_TRUE(out && in);
  EXPECT_TRUE(testing::ImagesMatch(*out, *in, 2, "render_with_irises"));
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example lipstick scene over face-walk's first frame (its landmarks are the point file's first
// line), rendered at twice the recording's size (tools/authoring/lipstick_package.py).
struct LipstickRender {
  std::optional<gpu::Image> out;
  std::string err;
};

LipstickRender RenderLipstick(const testing::TempDir& dir, const std::string& config) {
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const HostRun run = RunHost(dir, "--frames '" + recording + "/frames/frame01.png' --points '" + recording +
                                       "/point.txt' --out '" + (dir / config) +
                                       "' --size 360x640 --exec \"SetMakeupForType(3, '" + examples +
                                       "/lipstick/" + config + ".json')\"");
  if (run.status != 0) return {std::nullopt, run.err};
  return {gpu::LoadImageFile(dir / (config + "/frame01.png")), run.err};
}

double Luminance(const std::uint8_t* p) {
  return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// The example's lip table: colours at luminance 0, 1/4, ..., 1, linear between them.
std::array<double, 3> LipTable(double l) {
  constexpr double kTable[5][3] = {
      {60, 5, 20}, {140, 20, 50}, {200, 40, 75}, {235, 90, 120}, {255, 170, 190}};
  const double f = std::clamp(l, 0.0, 1.0) * 4.0;
  const int i = std::min(static_cast<int>(f), 3);
  std::array<double, 3> c{};
  for (int k = 0; k < 3; ++k) c[k] = kTable[i][k] + (kTable[i + 1][k] - kTable[i][k]) * (f - i);
  return c;
}

struct LipArea {
  std::vector<Point> outer, inner;
  bool Inside(double x, double y) const { return InsidePolygon(outer, x, y) && !InsidePolygon(inner, x, y); }
  bool NearEdge(double x, double y) const {
    return DistanceToPolygon(outer, x, y) < 1.5 || DistanceToPolygon(inner, x, y) < 1.5;
  }
};

LipArea LipsOfTheFirstLine(int renderWidth) {
  const std::vector<Point> landmarks =
      Landmarks106(std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt", 1, renderWidth);
  return {Pick(landmarks, {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}),
          Pick(landmarks, {96, 97, 98, 99, 100, 101, 102, 103})};
}

// The colouring layer alone: on the lips the picture p becomes p (1 - 0.8) + table(lum p) 0.8; the skin
// around them and the open mouth keep the picture.
TEST(RenderCommand, TheExampleLipstickColoursTheLipsByItsTableAndNothingAround) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const LipstickRender shading = RenderLipstick(dir, "shading");
  const auto in =
      gpu::LoadImageFile(std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/frames/frame01.png");
  ASSERT_TRUE(shading.out && in) << shading.err;
  ASSERT_EQ(shading.out->width, 2 * in->width);
  const LipArea lips = LipsOfTheFirstLine(shading.out->width);
  int lipPixels = 0, around = 0;
  for (int y = 0; y < shading.out->height; ++y)
    for (int x = 0; x < shading.out->width; ++x) {
      const double fx = x + 0.5, fy = y + 0.5;
      if (lips.NearEdge(fx, fy) || !SmoothAround(*in, x / 2, y / 2)) continue;
      const std::uint8_t* p = in->at(x / 2, y / 2);
      const std::uint8_t* o = shading.out->at(x, y);
      const bool inLips = lips.Inside(fx, fy);
      const std::array<double, 3> table = LipTable(Luminance(p) / 255.0);
      for (int c = 0; c < 3; ++c) {
        const double expected = inLips ? p[c] * 0.2 + table[c] * 0.8 : p[c];
        ASSERT_NEAR(o[c], expected, 4) << (inLips ? "lips" : "picture") << " at " << x << "," << y;
      }
      lipPixels += inLips ? 1 : 0;
      around += !inLips && std::hypot(fx - lips.outer[0][0], fy - lips.outer[0][1]) < 20 ? 1 : 0;
    }
  EXPECT_GT(lipPixels, 50);
  EXPECT_GT(around, 100) << "the skin next to the mouth was looked at";
}

// The computed highlight on top: against the same scene without it, only lip pixels change, none gets
// darker, and the ones lightened are the brightest of the lips in the picture.
TEST(RenderCommand, TheExampleLipsticksComputedHighlightLightensTheBrightestLipPixels) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const LipstickRender designed = RenderLipstick(dir, "designed");
  const LipstickRender full = RenderLipstick(dir, "config");
  const auto in =
      gpu::LoadImageFile(std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/frames/frame01.png");
  ASSERT_TRUE(designed.out && full.out && in) << designed.err << full.err;
  const LipArea lips = LipsOfTheFirstLine(full.out->width);
  int lightened = 0, lipPixels = 0;
  double lightenedPicture = 0, lipPicture = 0;
  for (int y = 0; y < full.out->height; ++y)
    for (int x = 0; x < full.out->width; ++x) {
      const double fx = x + 0.5, fy = y + 0.5;
      const std::uint8_t* d = designed.out->at(x, y);
      const std::uint8_t* f = full.out->at(x, y);
      const bool inLips = lips.Inside(fx, fy) || lips.NearEdge(fx, fy);
      for (int c = 0; c < 3; ++c) {
        if (!inLips) {
          ASSERT_NEAR(f[c], d[c], 2) << "outside the lips at " << x << "," << y;
        }
        ASSERT_GE(f[c] + 2, d[c]) << "darker at " << x << "," << y;
      }
      if (!lips.Inside(fx, fy)) continue;
      const double picture = Luminance(in->at(x / 2, y / 2));
      ++lipPixels;
      lipPicture += picture;
      if (Luminance(f) > Luminance(d) + 30) {
        ++lightened;
        lightenedPicture += picture;
      }
    }
  ASSERT_GT(lipPixels, 50);
  ASSERT_GT(lightened, 10);
  EXPECT_LT(lightened, lipPixels) << "a share of the lips, not all of them";
  EXPECT_GT(lightenedPicture / lightened, lipPicture / lipPixels + 20) << "the brightest of the lips";
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The face reshape through `SetFaceliftLevelforType(type, level, 1)` over face-walk, each render
// beside one without it at the same size. The face reshaper lays its template on the face from the
// landmarks (docs/formats.md, "Face reshaper"): centre between contour points 0 and 32, x axis from
// 0 to 32 (width w), y axis towards the chin (height h: the chin's distance along it); template unit
// (tx, ty) of 600 x 700 lies at centre + x (-0.8 + 1.6 tx / 600) w + y (-1 + 2.3 ty / 700) h.
struct TemplateFrame {
  Point centre{}, x{}, y{};
  double w = 0, h = 0;
  explicit TemplateFrame(const std::vector<Point>& p) {
    centre = {(p[0][0] + p[32][0]) / 2, (p[0][1] + p[32][1]) / 2};
    w = std::hypot(p[32][0] - p[0][0], p[32][1] - p[0][1]);
    x = {(p[32][0] - p[0][0]) / w, (p[32][1] - p[0][1]) / w};
    y = {-x[1], x[0]};
    h = (p[16][0] - centre[0]) * y[0] + (p[16][1] - centre[1]) * y[1];
  }
  // Template units of a pixel.
  Point Units(double px, double py) const {
    const double dx = px - centre[0], dy = py - centre[1];
    const double u = (dx * x[0] + dy * x[1]) / w, v = (dx * y[0] + dy * y[1]) / h;
    return {(u + 0.8) / 1.6 * 600, (v + 1.0) / 2.3 * 700};
  }
};

int Change(const gpu::Image& a, const gpu::Image& b, int x, int y) {
  int most = 0;
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
  return most;
}

bool FaceSkin(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return p[0] > 200 && p[1] > 160 && p[2] > 120 && p[2] < 200;  // (236, 196, 160), not the backdrop
}

// Frame 6 of face-walk (its face nearly upright) with its own line of the point file.
constexpr int kReshapeFrame = 6;

std::optional<gpu::Image> Render(const testing::TempDir& dir, const std::string& name,
                                 const std::string& exec) {
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";
  std::ifstream in(recording + "/point.txt");
  std::string line;
  for (int i = 0; i < kReshapeFrame && std::getline(in, line);) ++i;
  const std::string points = dir.Write("point06.txt", line + "\n");
  const HostRun run = RunHost(dir, "--frames '" + recording + "/frames/frame06.png' --points '" + points +
                                       "' --out '" + (dir / name) + "' --size 360x640" + exec);
  EXPECT_EQ(run.status, 0) << run.err;
  return gpu::LoadImageFile(dir / (name + "/frame06.png"));
}

// The first and last skin pixels of a row.
std::pair<int, int> SkinEdges(const gpu::Image& image, int y) {
  int left = -1, right = -1;
  for (int x = 0; x < image.width; ++x)
    if (FaceSkin(image, x, y)) {
      if (left < 0) left = x;
      right = x;
    }
  return {left, right};
}

TEST(RenderCommand, TheFaceReshapeTypeTwoPullsTheJawOfTheRecordingInward) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the face reshape");
  testing::TempDir dir;
  const auto plain = Render(dir, "plain", "");
  const auto reshaped = Render(dir, "reshaped", " --exec 'SetFaceliftLevelforType(2, 100, 1)'");
  ASSERT_TRUE(plain && reshaped);
  ASSERT_EQ(plain->width, 360);
  const std::vector<Point> p = Landmarks106(
      std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt", kReshapeFrame, 360);
  const TemplateFrame frame(p);
  // Rows from the nose tip down to near the chin: the jaw's edges come in, never go out.
  int narrower = 0, rows = 0;
  for (int y = static_cast<int>(p[46][1]); y < static_cast<int>(p[16][1]) - 4; ++y) {
    const auto [inLeft, inRight] = SkinEdges(*plain, y);
    const auto [outLeft, outRight] = SkinEdges(*reshaped, y);
    ASSERT_GE(inLeft, 0) << "row " << y;
    EXPECT_GE(outLeft, inLeft) << "row " << y;
    EXPECT_LE(outRight, inRight) << "row " << y;
    narrower += (outLeft - inLeft) + (inRight - outRight) >= 3;
    ++rows;
  }
  ASSERT_GT(rows, 10);
  EXPECT_GT(narrower, rows / 2);
  // Outside the template's frame the picture is as it was.
  for (int y = 0; y < plain->height; ++y)
    for (int x = 0; x < plain->width; ++x) {
      const Point t = frame.Units(x + 0.5, y + 0.5);
      if (t[0] > -3 && t[0] < 603 && t[1] > -3 && t[1] < 703) continue;
      ASSERT_LE(Change(*plain, *reshaped, x, y), 2) << x << "," << y;
    }
}

// The demo's four-type face lift (version 0): face slimming at level 140 and round eyes at 220 over
// face-walk's frame 6. Rows from the nose tip to near the chin narrow, never widen.
TEST(RenderCommand, TheFourTypeFaceLiftSlimsTheJawOfTheRecording) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the four-type face lift");
  testing::TempDir dir;
  const auto plain = Render(dir, "plain", "");
  const auto lifted =
      Render(dir, "lifted",
             " --exec 'SetFaceliftLevelforType(2, 140, 0)' --exec 'SetFaceliftLevelforType(1, 220, 0)'");
  ASSERT_TRUE(plain && lifted);
  const std::vector<Point> p = Landmarks106(
      std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt", kReshapeFrame, 360);
  int narrower = 0, rows = 0;
  for (int y = static_cast<int>(p[46][1]); y < static_cast<int>(p[16][1]) - 4; ++y) {
    const auto [inLeft, inRight] = SkinEdges(*plain, y);
    const auto [outLeft, outRight] = SkinEdges(*lifted, y);
    ASSERT_GE(inLeft, 0) << "row " << y;
    EXPECT_GE(outLeft, inLeft) << "row " << y;
    EXPECT_LE(outRight, inRight) << "row " << y;
    narrower += (outLeft - inLeft) + (inRight - outRight) >= 3;
    ++rows;
  }
  ASSERT_GT(rows, 10);
  EXPECT_GT(narrower, rows / 2);
}

TEST(RenderCommand, TheFullerLipsStretchMovesThePictureOnlyAroundTheMouthHandles) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the face reshape");
  testing::TempDir dir;
  const auto plain = Render(dir, "plain", "");
  const auto stretched = Render(dir, "stretched", " --exec 'SetFaceliftLevelforType(5, 100, 1)'");
  ASSERT_TRUE(plain && stretched);
  const std::vector<Point> p = Landmarks106(
      std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt", kReshapeFrame, 360);
  const TemplateFrame frame(p);
  // "FengChun" moves handles of rows 9 and 11, columns 12 to 18 (docs:facelift/params_stretch.json):
  // the mesh changes within the cells around them, rows 8 to 12 and columns 11 to 19.
  int inside = 0, outside = 0;
  for (int y = 0; y < plain->height; ++y)
    for (int x = 0; x < plain->width; ++x) {
      const Point t = frame.Units(x + 0.5, y + 0.5);
      const bool cells = t[0] > 11 * 20 - 4 && t[0] < 19 * 20 + 4 && t[1] > 8 * 50 - 4 && t[1] < 12 * 50 + 4;
      const int change = Change(*plain, *stretched, x, y);
      if (cells)
        inside += change > 20;
      else
        outside += change > 2;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 10);
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The contour landmarks (0-32) of the recording's frame `frame` (from 1) in pixels of a 360 x 640
// render: the point file's pixels belong to the 720 x 1280 frame.
std::vector<std::array<double, 2>> ContourOfFrame(const std::string& pointFile, int frame) {
  std::ifstream in(pointFile);
  std::string line;
  for (int i = 0; i < frame && std::getline(in, line);) {
    if (!line.empty()) ++i;
  }
  std::istringstream numbers(line);
  double faces = 0;
  numbers >> faces;
  std::vector<std::array<double, 2>> contour;
  for (int i = 0; i < 33; ++i) {
    double x = 0, y = 0;
    numbers >> x >> y;
    contour.push_back({x / 2, y / 2});
  }
  return contour;
}

// The face lift opened with `--exec SetFaceliftLevel(80, 100, 100, 0, 0, false)` over face-walk (the
// single-pass driver): the frames change round the face's contour and stay as the plain render draws
// them wherever every contour point is farther than the lenses reach (their largest radius is 0.432
// half-widths, 78 pixels of a 360-pixel width); with every level 0 the frames are the plain render's.
TEST(RenderCommand, TheSinglePassFaceLiftWarpsRoundTheFaceOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";
  testing::TempDir dir;
  const auto render = [&](const std::string& out, const std::string& execs) {
    const HostRun run = RunHost(dir, "--frames '" + recording + "/frames' --points '" + recording +
                                         "/point.txt' --size 360x640 --out '" + (dir / out) + "' " + execs);
    EXPECT_EQ(run.status, 0) << run.err;
  };
  render("plain", "");
  render("off", "--exec 'SetFaceliftLevel(0, 0, 0, 0, 0, false)'");
  render("lifted", "--exec 'SetFaceliftLevel(80, 100, 100, 0, 0, false)'");
  for (int frame : {1, 6, 12}) {
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    SCOPED_TRACE(name);
    const auto plain = gpu::LoadImageFile(dir / ("plain/" + std::string(name)));
    const auto off = gpu::LoadImageFile(dir / ("off/" + std::string(name)));
    const auto lifted = gpu::LoadImageFile(dir / ("lifted/" + std::string(name)));
    ASSERT_TRUE(plain && off && lifted);
    ASSERT_EQ(plain->width, 360);
    EXPECT_TRUE(testing::ImagesMatch(*off, *plain, 2, "facelift_off"));
    const auto contour = ContourOfFrame(recording + "/point.txt", frame);
    int near = 0, changedNear = 0, far = 0, worstFar = 0;
    for (int y = 0; y < plain->height; ++y)
      for (int x = 0; x < plain->width; ++x) {
        double closest = 1e9;
        for (const auto& p : contour) {
          const double dx = x + 0.5 - p[0], dy = y + 0.5 - p[1];
          closest = std::min(closest, std::sqrt(dx * dx + dy * dy));
        }
        int difference = 0;
        for (int c = 0; c < 3; ++c)
          difference = std::max(difference, std::abs(lifted->at(x, y)[c] - plain->at(x, y)[c]));
        if (closest < 6) {
          ++near;
          if (difference > 8) ++changedNear;
        } else if (closest > 90) {
          ++far;
          worstFar = std::max(worstFar, difference);
        }
      }
    ASSERT_GT(near, 0);
    EXPECT_GT(changedNear, near / 10) << "the contour moves";
    EXPECT_GT(far, 0);
    EXPECT_LE(worstFar, 2) << "away from the face the picture stays";
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example face parts over the face-walk recording's frame 6, rendered at twice its size (output
// pixel (x, y) shows picture pixel (x / 2, y / 2); detection pixels are output pixels). The mouth is
// copied in "Multiply" with its centre (the mean of the outer lip line 84-95) on the tracking point:
// the middle of the box around landmarks 0-42, 0.04 of its height above its top. There the output
// is the picture times the mouth's colour. The left brow (33-37, 67-64) is covered by the mean of
// the picture at its four skin anchors: 2 L35 - L65, 0.7 L37 + 0.3 L38, 0.7 L67 + 0.3 L68 and
// (L64 + L52) / 2 (tools/authoring/facepart_package.py).
TEST(RenderCommand, TheExampleFacePartsCopyTheMouthAndPatchTheBrow) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  OneFrame rendered;
  ASSERT_NO_FATAL_FAILURE(RenderOneFaceWalkFrame(
      dir, "frame06", "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/facepart'", rendered));
  const auto& out = rendered.out;
  const auto& in = rendered.in;
  const std::vector<Point> p = Landmarks106(kFaceWalk + "/point.txt", 1, out->width);
  auto picture = [&](const Point& at, int c) {
    return static_cast<double>(in->at(static_cast<int>(at[0] / 2), static_cast<int>(at[1] / 2))[c]);
  };

  Point mouth{0, 0};
  for (int n = 84; n <= 95; ++n) mouth = {mouth[0] + p[n][0] / 12, mouth[1] + p[n][1] / 12};
  double left = p[0][0], right = left, top = p[0][1], bottom = top;
  for (int n = 0; n <= 42; ++n) {
    left = std::min(left, p[n][0]), right = std::max(right, p[n][0]);
    top = std::min(top, p[n][1]), bottom = std::max(bottom, p[n][1]);
  }
  const Point anchor{(left + right) / 2, top - 0.04 * (bottom - top)};
  const std::uint8_t* copied = out->at(static_cast<int>(anchor[0]), static_cast<int>(anchor[1]));
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(copied[c], picture(anchor, c) * picture(mouth, c) / 255.0, 6)
        << "the mouth at the anchor, " << c;

  const Point anchors[] = {{2 * p[35][0] - p[65][0], 2 * p[35][1] - p[65][1]},
                           {0.7 * p[37][0] + 0.3 * p[38][0], 0.7 * p[37][1] + 0.3 * p[38][1]},
                           {0.7 * p[67][0] + 0.3 * p[68][0], 0.7 * p[67][1] + 0.3 * p[68][1]},
                           {(p[64][0] + p[52][0]) / 2, (p[64][1] + p[52][1]) / 2}};
  double skin[3] = {0, 0, 0};
  for (const Point& a : anchors)
    for (int c = 0; c < 3; ++c) skin[c] += picture(a, c) / 4;
  const std::vector<Point> brow = Pick(p, {33, 34, 35, 36, 37, 67, 66, 65, 64});
  int patched = 0;
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x) {
      const double fx = x + 0.5, fy = y + 0.5;
      if (!InsidePolygon(brow, fx, fy) || DistanceToPolygon(brow, fx, fy) < 2.0) continue;
      ++patched;
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(out->at(x, y)[c], skin[c], 8) << "skin over the brow at " << x << "," << y;
    }
  EXPECT_GT(patched, 10);
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example editor-scene hair colour over the hair-walk recording and its masks
// (tools/authoring/haircolor_scene_package.py): the hair behaviour's segmentation takes the host's
// masks, and "Multiply" lays the colour picture's one colour over the hair: there each channel is
// the recorded one times the colour's, so it can only darken; the skin and the backdrop keep theirs.
TEST(RenderCommand, TheExampleEditorSceneHairColourMultipliesTheHairOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/hair-walk";
  const HostRun run = RunHost(dir, "--package '" + examples + "/haircolor-scene' --frames '" + recording +
                                       "/frames' --points '" + recording + "/point.txt' --hair-masks '" +
                                       recording + "/masks' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::array<double, 3> colour = {128 / 255.0, 204 / 255.0, 255 / 255.0};  // its colour.png
  // From the first frame on: the behaviour switches the hair detector on when it wakes.
  for (const char* number : {"01", "02", "06", "12"}) {
    SCOPED_TRACE(number);
    const auto out = gpu::LoadImageFile(dir / ("out/frame" + std::string(number) + ".png"));
    const auto in = gpu::LoadImageFile(recording + "/frames/frame" + number + ".png");
    const auto mask = gpu::LoadImageFile(recording + "/masks/mask" + number + ".png");
    ASSERT_TRUE(out && in && mask);
    ASSERT_EQ(out->width, in->width);
    ASSERT_EQ(out->height, in->height);
    int hair = 0, darkened = 0, rest = 0;
    for (int y = 0; y < in->height; ++y)
      for (int x = 0; x < in->width; ++x) {
        const std::uint8_t* seen = out->at(x, y);
        const std::uint8_t* was = in->at(x, y);
        if (MaskAround(*mask, x, y, 3, 255)) {
          for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(seen[c], was[c] * colour[c], 3) << "hair at " << x << "," << y;
          if (seen[0] + 20 < was[0]) ++darkened;
          ++hair;
        } else if (MaskAround(*mask, x, y, 2, 0)) {
          for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(seen[c], was[c], 2) << "skin or backdrop at " << x << "," << y;
          ++rest;
        }
      }
    EXPECT_GT(hair, 200);
    EXPECT_EQ(darkened, hair) << "the red of every hair pixel halves";
    EXPECT_GT(rest, in->width * in->height / 2);
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example skin fill over the face-walk recording's first frame, rendered at twice its size
// (output pixel (x, y) shows picture pixel (x / 2, y / 2)). Both brows (33-37 over 67-64, 38-42
// over 71-68) are filled with the skin at the reference anchors, L44 + 3.5 (L43 - L44),
// (L82 + L5) / 2, L46 and (L83 + L27) / 2 (tools/authoring/skinfill_package.py): inside them the
// output lies far nearer that skin than the picture does.
TEST(RenderCommand, TheExampleSkinFillCoversBothBrowsWithSkin) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  OneFrame rendered;
  ASSERT_NO_FATAL_FAILURE(RenderOneFaceWalkFrame(
      dir, "frame01", "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/skinfill'", rendered));
  const auto& out = rendered.out;
  const auto& in = rendered.in;
  const std::vector<Point> p = Landmarks106(kFaceWalk + "/point.txt", 1, out->width);
  auto picture = [&](double x, double y, int c) {
    return static_cast<double>(in->at(static_cast<int>(x / 2), static_cast<int>(y / 2))[c]);
  };
  const Point anchors[] = {{p[44][0] + 3.5 * (p[43][0] - p[44][0]), p[44][1] + 3.5 * (p[43][1] - p[44][1])},
                           {(p[82][0] + p[5][0]) / 2, (p[82][1] + p[5][1]) / 2},
                           {p[46][0], p[46][1]},
                           {(p[83][0] + p[27][0]) / 2, (p[83][1] + p[27][1]) / 2}};
  double skin[3] = {0, 0, 0};
  for (const Point& a : anchors)
    for (int c = 0; c < 3; ++c) skin[c] += picture(a[0], a[1], c) / 4;

  for (const auto& brow :
       {Pick(p, {33, 34, 35, 36, 37, 67, 66, 65, 64}), Pick(p, {38, 39, 40, 41, 42, 71, 70, 69, 68})}) {
    double before = 0, after = 0;
    int count = 0;
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        const double fx = x + 0.5, fy = y + 0.5;
        if (!InsidePolygon(brow, fx, fy) || DistanceToPolygon(brow, fx, fy) < 2.0) continue;
        ++count;
        for (int c = 0; c < 3; ++c) {
          before += std::abs(picture(fx, fy, c) - skin[c]);
          after += std::abs(out->at(x, y)[c] - skin[c]);
        }
      }
    ASSERT_GT(count, 10);
    EXPECT_GT(before / count, 60) << "the brow stands out from the skin in the picture";
    EXPECT_LT(after, before / 3) << "filled with skin";
  }
}

// The example of the older bright-eye driver over face-walk (examples/brighteyes): its Lua main
// script runs the driver at strength 100, so the eyes (round landmarks 74 and 77, the eye centres of
// each frame's point line) grow lighter, while the picture away from the eyes stays as it was.
TEST(RenderCommand, TheBrightEyeExampleLightensTheEyesOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderFaceWalkPlainAndThrough(dir, "brighteyes"));
  const std::vector<std::vector<double>> frames = NumberLines(kFaceWalk + "/point.txt");
  ASSERT_GE(frames.size(), 9u);
  for (int frame : {1, 9}) {
    SCOPED_TRACE(frame);
    const std::vector<double>& line = frames[frame - 1];
    ASSERT_GT(line.size(), 156u);
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name)));
    const auto under = gpu::LoadImageFile(dir / ("plain/" + std::string(name)));
    ASSERT_TRUE(out && under);
    for (int eye : {74, 77}) {
      // Landmark n at numbers 1 + 2n and 2 + 2n, 720 x 1280 onto the 360 x 640 view.
      const int cx = static_cast<int>(line[1 + 2 * eye] / 2), cy = static_cast<int>(line[2 + 2 * eye] / 2);
      double lighter = 0;
      int count = 0;
      for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x, ++count)
          for (int c = 0; c < 3; ++c) lighter += out->at(x, y)[c] - under->at(x, y)[c];
      EXPECT_GT(lighter / (3 * count), 4.0) << "eye " << eye;
    }
    const double lx = line[1 + 2 * 74] / 2, ly = line[2 + 2 * 74] / 2, rx = line[1 + 2 * 77] / 2,
                 ry = line[2 + 2 * 77] / 2;
    for (int y = 0; y < 640; y += 4)
      for (int x = 0; x < 360; x += 4) {
        if (std::hypot(x - lx, y - ly) < 70 || std::hypot(x - rx, y - ry) < 70) continue;
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], under->at(x, y)[c], 3) << x << "," << y;
      }
  }
}

// The example contact lenses over face-walk (examples/lenses) with its iris point file: the makeup
// strength 1 covers the middle of each iris (within half its radius, where the eye opening surely
// lies) with the lens colour (40, 200, 90); strength 0.5 lays half of it over the picture; away from
// the irises (beyond 1.4 radii), outside the eye openings and in frame 4, whose eyes are shut, the
// picture stays as it was.
// The iris centres and radii come from iris.txt (pixels of the 720 x 1280 record: point 20 the
// centre, point 1 on the outline), halved onto the 360 x 640 view.
TEST(RenderCommand, TheExampleLensesColourTheIrisesInsideTheEyesOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string recording = examples + "/recordings/face-walk";
  const std::string common = "--frames '" + recording + "/frames' --points '" + recording +
                             "/point.txt' --iris '" + recording + "/iris.txt' --size 360x640 ";
  const std::string load = "--exec \"SetMakeupForType(5, '" + examples + "/lenses/config.json')\" ";
  ASSERT_EQ(RunHost(dir, common + "--out '" + (dir / "plain") + "'").status, 0);
  ASSERT_EQ(RunHost(dir, common + load + "--out '" + (dir / "full") + "'").status, 0);
  ASSERT_EQ(RunHost(dir, common + load + "--exec 'SetStrengthForType(5, 0.5)' --out '" + (dir / "half") + "'")
                .status,
            0);
  const std::vector<std::vector<double>> frames = NumberLines(recording + "/iris.txt");
  const std::vector<std::vector<double>> points = NumberLines(recording + "/point.txt");
  ASSERT_GE(frames.size(), 9u);
  const double lens[3] = {40, 200, 90};
  for (int frame : {1, 4, 9}) {
    SCOPED_TRACE(frame);
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    const auto plain = gpu::LoadImageFile(dir / ("plain/" + std::string(name)));
    const auto full = gpu::LoadImageFile(dir / ("full/" + std::string(name)));
    const auto half = gpu::LoadImageFile(dir / ("half/" + std::string(name)));
    ASSERT_TRUE(plain && full && half);
    const std::vector<double>& line = frames[frame - 1];
    ASSERT_GE(line.size(), 2u + 120u);
    // Point k (from 1) of eye e at numbers 2 + 3 (20 e + k - 1): x, y, seen.
    const auto point = [&](int eye, int k) {
      const std::size_t at = 2 + 3 * static_cast<std::size_t>(20 * eye + k - 1);
      return std::array<double, 2>{line[at] / 2, line[at + 1] / 2};
    };
    const bool shut = frame == 4;
    int inside = 0;
    for (int y = 0; y < 640; ++y)
      for (int x = 0; x < 360; ++x) {
        double nearest = 1e9;
        for (int eye : {0, 1}) {
          const auto c = point(eye, 20), rim = point(eye, 1);
          const double r = std::hypot(rim[0] - c[0], rim[1] - c[1]);
          nearest = std::min(nearest, std::hypot(x + 0.5 - c[0], y + 0.5 - c[1]) / r);
        }
        const std::uint8_t* p = plain->at(x, y);
        const std::uint8_t* f = full->at(x, y);
        const std::uint8_t* h = half->at(x, y);
        if (!shut && nearest < 0.5) {
          ++inside;
          for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(f[k], lens[k], 3) << x << "," << y;
            ASSERT_NEAR(h[k], (p[k] + lens[k]) / 2, 3) << x << "," << y;
          }
        } else if (shut || nearest > 1.4) {
          for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(f[k], p[k], 3) << x << "," << y;
            ASSERT_NEAR(h[k], p[k], 3) << x << "," << y;
          }
        }
      }
    if (!shut) {
      EXPECT_GT(inside, 20);
    }
    // Whatever changed lies within the eye openings: the outline rings of landmarks 52, 53, 72, 54,
    // 55, 56, 73, 57 and 61, 60, 75, 59, 58, 63, 76, 62 of the frame's point line (or within 1.5 px).
    const std::vector<double>& landmarks = points[frame - 1];
    ASSERT_GT(landmarks.size(), 212u);
    const auto ring = [&](std::initializer_list<int> ids) {
      std::vector<std::array<double, 2>> points;
      for (int id : ids) points.push_back({landmarks[1 + 2 * id] / 2, landmarks[2 + 2 * id] / 2});
      return points;
    };
    const std::vector<std::vector<std::array<double, 2>>> eyes = {ring({52, 53, 72, 54, 55, 56, 73, 57}),
                                                                  ring({61, 60, 75, 59, 58, 63, 76, 62})};
    const auto within = [](const std::vector<std::array<double, 2>>& poly, double x, double y) {
      bool in = false;
      double edge = 1e9;
      for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double t = std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        edge = std::min(edge, std::hypot(x - a[0] - t * dx, y - a[1] - t * dy));
      }
      return in || edge < 1.5;
    };
    for (int y = 0; y < 640; ++y)
      for (int x = 0; x < 360; ++x) {
        const std::uint8_t* p = plain->at(x, y);
        const std::uint8_t* f = full->at(x, y);
        bool changed = false;
        for (int k = 0; k < 3; ++k) changed = changed || std::abs(f[k] - p[k]) > 3;
        if (changed) {
          ASSERT_TRUE(within(eyes[0], x + 0.5, y + 0.5) || within(eyes[1], x + 0.5, y + 0.5))
              << x << "," << y;
        }
      }
  }
}

// A package filter script that builds its own render: a vertex stream of two triangles over the
// middle of the view (clip space -0.5 to 0.5), drawn by a RenderNode at the Output camera's
// sequence in red with the line material's colour (clip-space positions: drawn unculled); a QuadNode
// refuses a path that leaves its folder.
TEST(RenderCommand, AFilterScriptDrawsARenderNodeOverItsOwnVertexStream) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render node");
  testing::TempDir dir;
  dir.Write("package/config.json", "{\"filter\": {\"mainscript\": \"main.lua\"}}\n");
  dir.Write("package/main.lua", R"(local tamrix = require "tamrixengine"
local RenderNode = require "tamrixnode.rendernode"
local main = {}
function main:Initialize(camera, rootconfig)
  local stream = VertexStream()
  stream:SetVertexType(tamrix.ATTRIBUTE_POSITION, tamrix.DT_FLOAT, tamrix.DT_FLOAT, 2)
  for _, p in ipairs({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) do
    stream:PushVertexData(tamrix.ATTRIBUTE_POSITION, p)
  end
  LOG("vertices " .. stream:GetVertexCount())
  self.node = RenderNode()
  self.node:SetName("square")
  self.node:SetSequence(camera:GetSequence())
  self.node:SetCull(false)
  self.node:CreateResource("docs:material/pointrender_1.material", tamrix.RM_TRIANGLES, stream)
  self.node:SetParameter("POINT_COLOR", vector4(1, 0, 0, 1))
  self.quad = QuadNode()
  if not self.quad:CreateResource("../outside.material") then LOG("outside refused") end
end
function main:Update(dt) end
function main:Exit() self.node:Destroy() self.quad:Destroy() end
return main
)");
  const gpu::Image picture = testing::Solid(64, 64, 20, 60, 200);
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", picture));
  const HostRun run = RunHost(dir, "--package '" + (dir / "package") + "' --frames '" + (dir / "frame.png") +
                                       "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_NE(log.find("vertices 6"), std::string::npos) << log;
  EXPECT_NE(log.find("outside refused"), std::string::npos);
  EXPECT_NE(log.find("is absolute or leaves its folder"), std::string::npos);
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  for (int y = 2; y < 64; y += 4)
    for (int x = 2; x < 64; x += 4) {
      const bool inside = x > 17 && x < 47 && y > 17 && y < 47;
      const bool outside = x < 14 || x > 50 || y < 14 || y > 50;
      const std::uint8_t* p = out->at(x, y);
      if (inside) {
        EXPECT_NEAR(p[0], 255, 2) << x << "," << y;
        EXPECT_NEAR(p[2], 0, 2) << x << "," << y;
      } else if (outside) {
        EXPECT_NEAR(p[0], 20, 2) << x << "," << y;
        EXPECT_NEAR(p[2], 200, 2) << x << "," << y;
      }
    }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

const std::string kGestureWalk = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/gesture-walk";

// The frames of gesture-walk at 360 x 640 plain and through the example filter package
// examples/filters/<name>; answers frame n (from 1) of each.
struct GestureFrames {
  testing::TempDir dir;
  gpu::Image Plain(int n) const { return Load("plain", n); }
  gpu::Image Out(int n) const { return Load("out", n); }
  gpu::Image Load(const std::string& folder, int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "/frame%02d.png", n);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(dir / folder + name);
    EXPECT_TRUE(image) << folder << name;
    return image ? *image : gpu::Image{};
  }
};
void RenderGestureWalk(GestureFrames& frames, const std::string& name) {
  const std::string args =
      "--frames '" + kGestureWalk + "/frames' --points '" + kGestureWalk + "/point.txt' --size 360x640";
  const HostRun plain = RunHost(frames.dir, args + " --out '" + (frames.dir / "plain") + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const HostRun run = RunHost(frames.dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/filters/" +
                                              name + "' " + args + " --out '" + (frames.dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
}

// The pixel (x, y) of the image is the colour within the tolerance (each channel).
::testing::AssertionResult Shows(const gpu::Image& image, int x, int y, const Colour& colour,
                                 double tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(image.at(x, y)[c] - colour[c]) > tolerance)
      return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") channel " << c << " is "
                                           << int{image.at(x, y)[c]} << " instead of " << colour[c];
  return ::testing::AssertionSuccess();
}

// Between the eyes (landmarks 74 and 77) of the first person of a gesture-walk frame, in view pixels.
std::array<double, 2> EyesMidpoint(int frame) {
  const std::vector<Point> p = Landmarks106(kGestureWalk + "/point.txt", frame, 360);
  return {(p[74][0] + p[77][0]) / 2, (p[74][1] + p[77][1]) / 2};
}

// The dolly zoom's picture at view pixel (x, y): the mean of `samples` looks at the plain picture,
// look i zoomed by zoom x (1 + spread x i) about c.
Colour Zoomed(const gpu::Image& plain, const std::array<double, 2>& c, double zoom, int x, int y,
              int samples = 1, double spread = 0.0) {
  Colour mean = {0, 0, 0};
  for (int i = 0; i < samples; ++i) {
    const double z = zoom * (1.0 + spread * i);
    const Colour sample = Bilinear(plain, c[0] + (x + 0.5 - c[0]) / z, c[1] + (y + 0.5 - c[1]) / z);
    for (int k = 0; k < 3; ++k) mean[k] += sample[k] / samples;
  }
  return mean;
}

TEST(RenderCommand, TheExampleDollyZoomsAboutTheEyesAndJumpsWhenTheMouthOpens) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pictures are");
  GestureFrames frames;
  ASSERT_NO_FATAL_FAILURE(RenderGestureWalk(frames, "dollymouth"));
  // Frame 8 (the mouth opened in frame 6): zoom 1.6 with the burst of UNIFORM_AMP 1, eight samples
  // zoomed by 2.6 x (1 + 0.04 i) about the eyes' midpoint.
  const gpu::Image plain = frames.Plain(8), out = frames.Out(8);
  const std::array<double, 2> c = EyesMidpoint(8);
  int checked = 0;
  for (int y = 150; y < 420; y += 24)
    for (int x = 100; x < 330; x += 24) {
      EXPECT_TRUE(Shows(out, x, y, Zoomed(plain, c, 2.6, x, y, 8, 0.04), 14));
      ++checked;
    }
  EXPECT_GT(checked, 50);
  // Before the mouth opens the zoom is slow: 0.25 in 4 s, so frame 3 is all but the picture.
  const gpu::Image early = frames.Out(3), earlyPlain = frames.Plain(3);
  const std::array<double, 2> c3 = EyesMidpoint(3);
  EXPECT_TRUE(Shows(early, static_cast<int>(c3[0]), static_cast<int>(c3[1]),
                    Bilinear(earlyPlain, static_cast<int>(c3[0]) + 0.5, static_cast<int>(c3[1]) + 0.5), 6));
}

TEST(RenderCommand, TheExampleDramaticDollyKeepsThePointBetweenTheEyes) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pictures are");
  GestureFrames frames;
  ASSERT_NO_FATAL_FAILURE(RenderGestureWalk(frames, "dolly"));
  // A slow start: 0.05 in 1.95 s, frame 9 at most 0.3 s in.
  const gpu::Image plain = frames.Plain(9), out = frames.Out(9);
  const std::array<double, 2> c = EyesMidpoint(9);
  const double zoom = 1.0 + 0.05 * (9.0 / 30.0) / 1.95;
  for (int y = 20; y < 640; y += 60)
    for (int x = 10; x < 360; x += 50) EXPECT_TRUE(Shows(out, x, y, Zoomed(plain, c, zoom, x, y), 10));
}

TEST(RenderCommand, TheExampleSplitScreenShowsTwoPanesOnceTheFaceHasLeft) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pictures are");
  GestureFrames frames;
  ASSERT_NO_FATAL_FAILURE(RenderGestureWalk(frames, "splitscreen"));
  // Frame 9: nobody has left yet, one pane; frame 12, after frames 10 and 11 without anyone: two
  // panes, each the middle half of the picture, the right one at saturation 0.75 and brightness 0.85.
  const gpu::Image onePlain = frames.Plain(9), one = frames.Out(9);
  const gpu::Image plain = frames.Plain(12), two = frames.Out(12);
  for (int y = 10; y < 640; y += 40)
    for (int x = 6; x < 360; x += 20) {
      EXPECT_TRUE(Shows(one, x, y, Bilinear(onePlain, x + 0.5, y + 0.5), 4));
      if (x < 180) {
        EXPECT_TRUE(Shows(two, x, y, Bilinear(plain, x + 90.5, y + 0.5), 6));
        continue;
      }
      const Colour in = Bilinear(plain, x - 89.5, y + 0.5);
      const double luma = 0.299 * in[0] + 0.587 * in[1] + 0.114 * in[2];
      Colour want;
      for (int k = 0; k < 3; ++k) want[k] = (luma + (in[k] - luma) * 0.75) * 0.85;
      EXPECT_TRUE(Shows(two, x, y, want, 6));
    }
}

TEST(RenderCommand, TheExampleHistoricalRgbTakesEachChannelFromItsFrame) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pictures are");
  GestureFrames frames;
  ASSERT_NO_FATAL_FAILURE(RenderGestureWalk(frames, "historicalrgb"));
  // The host settles before the first recorded frame and draws two engine frames per recorded frame,
  // both showing that frame (a host playing frame by frame shows each picture with its own point
  // line): by the third recorded frame the ring is full (the frames before it are the unit tests'
  // business).
  // Red of the current picture (4 pixels to the right), green of the picture two engine frames back
  // (the recorded frame before), blue of the one one engine frame back (4 pixels to the left: the
  // current recorded frame, drawn once already).
  for (int n = 3; n <= 9; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    const gpu::Image now = frames.Plain(n), before = frames.Plain(n - 1), out = frames.Out(n);
    int differs = 0;
    for (int y = 200; y < 400; y += 10)
      for (int x = 100; x < 330; x += 10) {
        const Colour want = {Bilinear(now, x + 4.5, y + 0.5)[0], Bilinear(before, x + 0.5, y + 0.5)[1],
                             Bilinear(now, x - 3.5, y + 0.5)[2]};
        EXPECT_TRUE(Shows(out, x, y, want, 4));
        if (std::abs(want[1] - now.at(x, y)[1]) > 20) ++differs;
      }
    EXPECT_GT(differs, 5) << "the face has moved between the frames";
  }
}

TEST(RenderCommand, TheExampleRippleSpreadsARingFromTheFinger) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pictures are");
  GestureFrames frames;
  ASSERT_NO_FATAL_FAILURE(RenderGestureWalk(frames, "ripple"));
  // The finger's rectangle is (410, 640) to (530, 800) in the recording's 720 x 1280 pixels: its
  // centre is (235, 360) in the view. The ring started in frame 1 and grows 0.85 relative units
  // (153 view pixels) a second; the wave reaches 0.18 units (32.4 pixels) either side of it.
  const gpu::Image plain = frames.Plain(9), out = frames.Out(9);
  const double radius = 8.0 / 30.0 * 153.0, band = 32.4, slack = 2.0 / 30.0 * 153.0;
  int inBand = 0, moved = 0;
  for (int y = 240; y < 480; ++y)
    for (int x = 110; x < 360; ++x) {
      const double d = std::abs(std::hypot(x + 0.5 - 235.0, y + 0.5 - 360.0) - radius);
      const Colour before = Bilinear(plain, x + 0.5, y + 0.5);
      if (d > band + slack) {
        ASSERT_TRUE(Shows(out, x, y, before, 3));
      } else if (d < band - slack) {
        ++inBand;
        if (!Shows(out, x, y, before, 12)) ++moved;
      }
    }
  EXPECT_GT(inBand, 1000);
  EXPECT_GT(moved, 100) << "of " << inBand;
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The sequence colour of image i of the example stylishblend (tools/authoring/stylish_chain_packages.py).
std::array<double, 3> SequenceColour(int i) {
  return {250.0 - 3 * i, 40.0 + 3 * i, 120.0};
}

// The example keyframed stylish chain over face-walk: a frame either shows the picture unchanged, or,
// inside the track's window (chain frames 3 to 7), the picture blended half and half with the image
// of the sequence keyed to that chain frame. The host steps the chain two frames per recorded image,
// so the window covers a few images early in the walk and those show successive sequence images.
TEST(RenderCommand, TheExampleStylishBlendBlendsItsSequenceOnlyInItsWindow) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string config = std::string(GLIMMORA_EXAMPLES_DIR) + "/stylishblend/config.json";
  const HostRun run =
      RunHost(dir, "--frames '" + kFaceWalk + "/frames' --points '" + kFaceWalk + "/point.txt' --out '" +
                       (dir / "out") + "' --exec \"LoadStylishFilter('" + config + "')\"");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<int> shownImages;
  int plain = 0;
  for (int n = 1; n <= 12; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "frame%02d", n);
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto in = gpu::LoadImageFile(kFaceWalk + "/frames/" + name + ".png");
    ASSERT_TRUE(out && in);
    // The image the frame blends, from one pixel: out = (in + colour) / 2.
    const std::uint8_t* o = out->at(20, 20);
    const std::uint8_t* i = in->at(20, 20);
    const bool blended = std::abs(int{o[0]} - int{i[0]}) + std::abs(int{o[1]} - int{i[1]}) > 12;
    const int image = blended ? static_cast<int>(std::lround((250.0 - (2.0 * o[0] - i[0])) / 3.0)) : -1;
    // The sequence's images are 8 x 8 and loaded with a border clamp: within half a texel of the
    // picture's sides they fade towards the transparent border, so the blend is checked inside.
    const int marginX = blended ? in->width / 16 + 1 : 0, marginY = blended ? in->height / 16 + 1 : 0;
    int checked = 0;
    for (int y = 2; y < in->height; y += 4)
      for (int x = 2; x < in->width; x += 4) {
        if (!SmoothAround(*in, x, y)) continue;
        if (x < marginX || x >= in->width - marginX || y < marginY || y >= in->height - marginY) continue;
        ++checked;
        const std::uint8_t* p = in->at(x, y);
        for (int c = 0; c < 3; ++c) {
          const double expected = blended ? (p[c] + SequenceColour(image)[c]) / 2.0 : p[c];
          ASSERT_NEAR(out->at(x, y)[c], expected, 3) << x << "," << y << " image " << image;
        }
      }
    EXPECT_GT(checked, in->width * in->height / 40);
    if (blended) {
      EXPECT_GE(image, 3);
      EXPECT_LE(image, 7);
      if (!shownImages.empty()) {
        EXPECT_GT(image, shownImages.back()) << "the sequence moves on";
      }
      shownImages.push_back(image);
      EXPECT_EQ(plain, 0) << "the window comes before the plain frames";
    } else {
      ++plain;
    }
  }
  EXPECT_GE(shownImages.size(), 2u);
  EXPECT_GE(plain, 8);
}

// The example statictexmain chain over one face-walk frame: hidden until the host shows it; shown,
// the warm grade of the package's table under the opaque overlay colour (30, 200, 220) blended by
// the host's filter strength: at 1 the overlay alone, at 0.5 half of each.
TEST(RenderCommand, TheExampleTextureFilterGradesBlendsByStrengthAndWaitsToBeShown) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  const std::string load =
      "--exec \"LoadStylishFilter('" + std::string(GLIMMORA_EXAMPLES_DIR) + "/texfilter/config.json')\"";
  constexpr double kOverlay[3] = {30, 200, 220};
  struct Case {
    const char* exec;
    std::optional<double> strength;  // none: hidden
  };
  const Case cases[] = {{"", std::nullopt},
                        {" --exec \"SetShowStylishFilter(true)\"", 1.0},
                        {" --exec \"SetShowStylishFilter(true)\" --exec \"SetStrengthForFilter(0.5)\"", 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exec);
    testing::TempDir dir;
    OneFrame rendered;
    ASSERT_NO_FATAL_FAILURE(RenderOneFaceWalkFrame(dir, "frame01", load + c.exec, rendered));
    const gpu::Image& out = *rendered.out;
    const gpu::Image& in = *rendered.in;
    int checked = 0;
    for (int y = 4; y < out.height; y += 8)
      for (int x = 4; x < out.width; x += 8) {
        if (!SmoothAround(in, x / 2, y / 2)) continue;
        ++checked;
        const std::uint8_t* p = in.at(x / 2, y / 2);
        const std::array<double, 3> warm = Warm(p);
        for (int k = 0; k < 3; ++k) {
          const double expected = !c.strength ? p[k] : warm[k] + (kOverlay[k] - warm[k]) * *c.strength;
          ASSERT_NEAR(out.at(x, y)[k], expected, 6) << x << "," << y;
        }
      }
    EXPECT_GT(checked, 2000);
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The sparkle and line examples over sparkle-walk at 360 x 640, plain into dir/plain and through the
// stylish filter `example` (examples/<example>/config.json) into dir/out.
const std::string kSparkleWalk = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/sparkle-walk";

void RenderSparkleWalkPlainAndThrough(const testing::TempDir& dir, const std::string& example) {
  const std::string frames =
      "--frames '" + kSparkleWalk + "/frames' --points '" + kSparkleWalk + "/point.txt' --size 360x640";
  const HostRun plain = RunHost(dir, frames + " --out '" + (dir / "plain") + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const HostRun run = RunHost(dir, frames + " --out '" + (dir / "out") + "' --exec \"LoadStylishFilter('" +
                                       GLIMMORA_EXAMPLES_DIR + "/" + example + "/config.json')\"");
  ASSERT_EQ(run.status, 0) << run.err;
}

// sparkle-walk's specks (tools/authoring/example_recording.py): 5-pixel squares at these top-left
// corners of the 180 x 320 recording; their centres at 360 x 640.
const std::vector<std::array<double, 2>> kSpeckCentres = [] {
  std::vector<std::array<double, 2>> centres;
  for (auto [x, y] : std::vector<std::array<int, 2>>{{15, 20},
                                                     {50, 35},
                                                     {90, 15},
                                                     {140, 30},
                                                     {165, 60},
                                                     {25, 75},
                                                     {120, 70},
                                                     {70, 95},
                                                     {155, 110},
                                                     {10, 130},
                                                     {100, 125},
                                                     {45, 150}})
    centres.push_back({2.0 * (x + 2.5), 2.0 * (y + 2.5)});
  return centres;
}();

// The example sparkles (examples/bling: patches of 10, stars of up to 40 pixels) shine only round the
// specks: a pixel that differs from the plain render lies within a star's reach of a speck, and from
// the second frame on most specks show the star's vertical ray beside them; the face and the hand,
// bright but among bright neighbours, carry none.
TEST(RenderCommand, TheExampleSparklesShineOnTheSpecksOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderSparkleWalkPlainAndThrough(dir, "bling"));
  for (const char* name : {"frame01", "frame02", "frame07", "frame12"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto plain = gpu::LoadImageFile(dir / ("plain/" + std::string(name) + ".png"));
    ASSERT_TRUE(out && plain);
    ASSERT_EQ(out->width, 360);
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(out->at(x, y)[c] - plain->at(x, y)[c]));
        if (most <= 12) continue;
        double nearest = 1e9;
        for (const auto& s : kSpeckCentres)
          nearest = std::min(nearest, std::hypot(x + 0.5 - s[0], y + 0.5 - s[1]));
        ASSERT_LT(nearest, 22.0) << "a change far from every speck at " << x << "," << y;
      }
    if (std::string(name) == "frame01") continue;
    int shining = 0;
    for (const auto& s : kSpeckCentres) {
      const int x = static_cast<int>(s[0]), y = static_cast<int>(s[1]) + 8;  // on the star's lower ray
      if (out->at(x, y)[1] > plain->at(x, y)[1] + 20) ++shining;
    }
    EXPECT_GE(shining, 8);
  }
}

// The example editor-scene sparkles (examples/blingscene: BlingBehavior on the scene's camera, the
// settings of examples/bling, stars laid over by their alpha in "Screen"): as the stylish filter's,
// they change the picture only round the specks, and several specks shine from the second frame on.
TEST(RenderCommand, TheExampleSceneSparklesShineOnTheSpecksOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string frames =
      "--frames '" + kSparkleWalk + "/frames' --points '" + kSparkleWalk + "/point.txt' --size 360x640";
  const HostRun plain = RunHost(dir, frames + " --out '" + (dir / "plain") + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const HostRun run = RunHost(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/blingscene' " +
                                       frames + " --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  int shone = 0;
  for (const char* name : {"frame02", "frame07", "frame12"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto before = gpu::LoadImageFile(dir / ("plain/" + std::string(name) + ".png"));
    ASSERT_TRUE(out && before);
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(out->at(x, y)[c] - before->at(x, y)[c]));
        if (most <= 12) continue;
        double nearest = 1e9;
        for (const auto& s : kSpeckCentres)
          nearest = std::min(nearest, std::hypot(x + 0.5 - s[0], y + 0.5 - s[1]));
        ASSERT_LT(nearest, 22.0) << "a change far from every speck at " << x << "," << y;
      }
    for (const auto& s : kSpeckCentres) {
      const int x = static_cast<int>(s[0]), y = static_cast<int>(s[1]) + 8;
      if (out->at(x, y)[1] > before->at(x, y)[1] + 20) ++shone;
    }
  }
  EXPECT_GE(shone, 6);
}

// The example lines (examples/lines: 24 horizontal lines, 30 vertices each): lines above the face and
// the hand, over still specks, stay on their rest rows ((i + 0.5) 640 / 24); in the lower part, where
// the hand sweeps, line pixels leave their rest rows.
TEST(RenderCommand, TheExampleLinesSwayWhereTheHandMoves) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderSparkleWalkPlainAndThrough(dir, "lines"));
  auto white = [](const gpu::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
  };
  auto rest = [](int line) { return (line + 0.5) * 640.0 / 24.0; };
  int bent = 0;
  for (const char* name : {"frame04", "frame08", "frame12"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name) + ".png"));
    const auto plain = gpu::LoadImageFile(dir / ("plain/" + std::string(name) + ".png"));
    ASSERT_TRUE(out && plain);
    for (int line : {1, 3}) {
      int drawn = 0;
      const int row = static_cast<int>(rest(line));
      for (int x = 0; x < out->width; ++x)
        for (int y = row - 2; y <= row + 2; ++y)
          if (white(*out, x, y) && !white(*plain, x, y)) {
            ++drawn;
            break;
          }
      EXPECT_GT(drawn, out->width * 9 / 10) << "line " << line;
    }
    for (int y = 430; y < 630; ++y)
      for (int x = 0; x < out->width; ++x) {
        if (!white(*out, x, y) || white(*plain, x, y)) continue;
        double nearest = 1e9;
        for (int line = 0; line < 24; ++line) nearest = std::min(nearest, std::abs(y + 0.5 - rest(line)));
        if (nearest > 3.0) ++bent;
      }
  }
  EXPECT_GT(bent, 10);
}

// The example function call: each square's blueprint calls its member function every tick, which
// calls the scene blueprint's library function, and moves its square to the answer. The squares
// (half-size 0.25, stored at the origin) show at (-0.5, 0.5) in red and (0.5, -0.5) in blue of a view
// two units wide and high: at 360 x 640, red over x 45..135, y 80..240 and blue over x 225..315,
// y 400..560; the origin's square (x 135..225, y 240..400) shows the picture.
TEST(RenderCommand, TheExampleFunctionCallPlacesEachSquareThroughItsCalls) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  OneFrame rendered;
  ASSERT_NO_FATAL_FAILURE(RenderOneFaceWalkFrame(
      dir, "frame06", "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/functioncall'", rendered));
  const gpu::Image& out = *rendered.out;
  struct Square {
    const char* name;
    int x0, y0, x1, y1;
    std::array<int, 3> colour;
  } const squares[] = {{"red", 45, 80, 135, 240, {230, 40, 40}}, {"blue", 225, 400, 315, 560, {40, 60, 230}}};
  for (const Square& square : squares)
    for (int y = square.y0 + 3; y < square.y1 - 3; y += 6)
      for (int x = square.x0 + 3; x < square.x1 - 3; x += 6)
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(out.at(x, y)[c], square.colour[c], 2) << square.name << " at " << x << "," << y;
  int picture = 0;
  for (int y = 243; y < 397; y += 6)
    for (int x = 138; x < 222; x += 6) {
      if (!SmoothAround(*rendered.in, x / 2, y / 2)) continue;
      ++picture;
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(out.at(x, y)[c], rendered.in->at(x / 2, y / 2)[c], 4) << "picture at " << x << "," << y;
    }
  EXPECT_GT(picture, 100) << "the origin shows the picture: the squares moved";
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example comic filter over face-walk (tools/authoring/comic_filter_package.py): the sky above the
// face, a smooth gradient in the plain render, comes out in a few flat patches; on the row through the
// first frame's face (the mean of its points, 720 x 1280 point space onto the 360 x 640 view) there is
// ink on both sides of the face's middle, and every inked pixel lies beside an edge of the plain picture.
TEST(RenderCommand, TheExampleComicFilterFlattensThePictureAndInksItsEdges) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RenderFaceWalkPlainAndThrough(dir, "filters/comic"));
  const std::optional<ViewPoint> mean = FirstFaceMean(kFaceWalk + "/point.txt");
  ASSERT_TRUE(mean);
  const int cx = static_cast<int>(mean->x * 360 / 720), cy = static_cast<int>(mean->y * 640 / 1280);
  const auto out = gpu::LoadImageFile(dir / "out/frame01.png");
  const auto under = gpu::LoadImageFile(dir / "plain/frame01.png");
  ASSERT_TRUE(out && under);
  const auto lightness = [](const gpu::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  };
  // Flat patches: the sky's column holds few colours where the plain one runs through many.
  std::set<int> plainGreys, comicGreys;
  for (int y = 0; y < cy - 120; ++y) {
    plainGreys.insert(static_cast<int>(lightness(*under, 20, y)));
    comicGreys.insert(static_cast<int>(lightness(*out, 20, y)));
  }
  EXPECT_GE(plainGreys.size(), 15u);
  EXPECT_LE(comicGreys.size(), 4u);
  // Ink beside the plain picture's edges only (a step across or down within five pixels), on both
  // sides of the face.
  const auto besideAnEdge = [&](int x) {
    for (int y = cy - 5; y <= cy + 5; ++y)
      for (int near = std::max(1, x - 5); near <= std::min(358, x + 5); ++near)
        if (std::abs(lightness(*under, near + 1, y) - lightness(*under, near - 1, y)) > 12 ||
            std::abs(lightness(*under, near, y + 1) - lightness(*under, near, y - 1)) > 12)
          return true;
    return false;
  };
  int leftInk = 0, rightInk = 0;
  for (int x = 1; x < 359; ++x) {
    if (lightness(*out, x, cy) >= 50) continue;
    EXPECT_TRUE(besideAnEdge(x)) << "ink at " << x << "," << cy;
    (x < cx ? leftInk : rightInk) += 1;
  }
  EXPECT_GT(leftInk, 0);
  EXPECT_GT(rightInk, 0);
}

// The example contour (examples/contourglow over face-walk with its person masks, rendered at twice
// the masks' size, 360 x 640): a cyan band with its glow, and magenta stars, appear only along the
// edge of the person mask, where the band covers nearly every edge point; the rest of the picture is
// as without the package. The band runs from the mask eroded by step -50 (1.8 working texels, 3.6 px)
// to the mask dilated by dilate 100 (0.72 + 3.6 working texels, 8.6 px), then feathered by 2 and
// glowing by 4, all of the contour extraction's 33 passes; it and its glow stay within 28 px.
TEST(RenderCommand, TheExampleContourGlowsOnTheMaskEdgeWithStarsOnIt) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";
  const std::string frames =
      "--frames '" + recording + "/frames' --points '" + recording + "/point.txt' --size 360x640";
  const HostRun plain = RunHost(dir, frames + " --out '" + (dir / "plain") + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const HostRun run =
      RunHost(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/contourglow' " + frames +
                       " --seg-masks '" + recording + "/seg-masks' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"03", "06", "10"}) {
    SCOPED_TRACE(name);
    const auto out = gpu::LoadImageFile(dir / ("out/frame" + std::string(name) + ".png"));
    const auto before = gpu::LoadImageFile(dir / ("plain/frame" + std::string(name) + ".png"));
    const auto mask = gpu::LoadImageFile(recording + "/seg-masks/mask" + name + ".png");
    ASSERT_TRUE(out && before && mask);
    ASSERT_EQ(out->width, 2 * mask->width);
    // The mask's edge: the corners between inside and outside pixels, in output pixels.
    const auto inside = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < mask->width && y < mask->height && mask->at(x, y)[0] > 127;
    };
    std::vector<std::array<double, 2>> edge;
    for (int y = 0; y < mask->height; ++y)
      for (int x = 0; x < mask->width; ++x)
        if (inside(x, y) &&
            (!inside(x + 1, y) || !inside(x - 1, y) || !inside(x, y + 1) || !inside(x, y - 1)))
          edge.push_back({2.0 * x + 1.0, 2.0 * y + 1.0});
    ASSERT_GT(edge.size(), 50u);
    const auto fromEdge = [&](int x, int y) {
      double nearest = 1e9;
      for (const auto& e : edge) nearest = std::min(nearest, std::hypot(x + 0.5 - e[0], y + 0.5 - e[1]));
      return nearest;
    };
    int stars = 0;
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        const std::uint8_t* o = out->at(x, y);
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(o[c] - before->at(x, y)[c]));
        if (most <= 12) continue;
        const double distance = fromEdge(x, y);
        ASSERT_LT(distance, 28.0) << "a change far from the mask's edge at " << x << "," << y;
        if (o[0] > 180 && o[1] < 130 && o[2] > 130) {
          ++stars;
          EXPECT_LT(distance, 14.0) << "a star away from the contour at " << x << "," << y;
        }
      }
    EXPECT_GT(stars, 30);
    int banded = 0;
    for (const auto& e : edge) {
      const std::uint8_t* o = out->at(static_cast<int>(e[0]), static_cast<int>(e[1]));
      if (o[1] > 200 && o[2] > 180 && o[0] < 120) ++banded;
    }
    EXPECT_GT(banded, static_cast<int>(edge.size()) * 7 / 10);
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example blueprint face (tools/authoring/blueprintface_package.py) over face-walk: every frame
// with a face, the square (half-size 0.05 of a view two units wide and high: 9 x 16 pixels at 360 x
// 640) sits on the recorded nose tip, landmark 47 of the frame's point-file line, mapped from device
// space. The tick chain's "Delay" of 0.15 s completes on the fifth frame of each countdown (the clock
// moves 1/30 s per frame) and the flip-flop hides the square from frame 6 and shows it from frame 11.
TEST(RenderCommand, TheExampleBlueprintFacePutsTheSquareOnTheNoseAndBlinksIt) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const HostRun run =
      RunHost(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/blueprintface' --frames '" +
                       kFaceWalk + "/frames' --points '" + kFaceWalk + "/point.txt' --out '" + (dir / "out") +
                       "' --size 360x640");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::array<int, 3> colour = {250, 200, 30};
  int pictureChecked = 0;
  for (int frame = 1; frame <= 12; ++frame) {
    const bool shown = frame <= 5 || frame >= 11;
    char name[32];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    const auto out = gpu::LoadImageFile(dir / ("out/" + std::string(name)));
    const auto in = gpu::LoadImageFile(kFaceWalk + "/frames/" + name);
    ASSERT_TRUE(out && in) << name;
    const Point nose = Landmarks106(kFaceWalk + "/point.txt", frame, out->width)[46];
    for (int dy = -10; dy <= 10; dy += 2)
      for (int dx = -5; dx <= 5; dx++) {
        const int x = static_cast<int>(nose[0]) + dx, y = static_cast<int>(nose[1]) + dy;
        if (shown) {
          for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(out->at(x, y)[c], colour[c], 3) << name << " square at " << x << "," << y;
        } else if (SmoothAround(*in, x / 2, y / 2)) {
          ++pictureChecked;
          for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(out->at(x, y)[c], in->at(x / 2, y / 2)[c], 4)
                << name << " picture at " << x << "," << y;
        }
      }
  }
  EXPECT_GT(pictureChecked, 200) << "the hidden frames show the camera picture at the nose";
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example material nodes (tools/authoring/materialnodes_package.py): every tick its blueprint sets
// the camera's "brighten_scale" to 50 percent and its white square's flat colour to (0.2, 0.4, 0.6).
// The square (half-size 0.25 at the origin of a view two units wide and high: x 135..225, y 240..400
// at 360 x 640) shows that colour brightened by 1.5, (0.3, 0.6, 0.9); around it the picture is
// brightened alike, each channel times 1.5 up to white.
TEST(RenderCommand, TheExampleMaterialNodesColourTheSquareAndBrightenThePicture) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  OneFrame rendered;
  ASSERT_NO_FATAL_FAILURE(RenderOneFaceWalkFrame(
      dir, "frame06", "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/materialnodes'", rendered));
  const gpu::Image& out = *rendered.out;
  const double square[3] = {0.3 * 255, 0.6 * 255, 0.9 * 255};
  for (int y = 243; y < 397; y += 6)
    for (int x = 138; x < 222; x += 6)
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(out.at(x, y)[c], square[c], 3) << "square at " << x << "," << y;
  int picture = 0;
  for (int y = 3; y < 637; y += 8)
    for (int x = 3; x < 357; x += 8) {
      if ((x > 130 && x < 230 && y > 235 && y < 405) || !SmoothAround(*rendered.in, x / 2, y / 2)) continue;
      ++picture;
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(out.at(x, y)[c], std::min(255.0, rendered.in->at(x / 2, y / 2)[c] * 1.5), 6)
            << "picture at " << x << "," << y;
    }
  EXPECT_GT(picture, 500);
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// A frame split into two flat halves, `left` up to column `edge` - 1 and `right` from `edge`.
gpu::Image SplitFrame(int width, int height, int edge, std::uint8_t left, std::uint8_t right) {
  gpu::Image frame = testing::Solid(width, height, left, left, left);
  for (int y = 0; y < height; ++y)
    for (int x = edge; x < width; ++x)
      for (int c = 0; c < 3; ++c) frame.at(x, y)[c] = right;
  return frame;
}

// The camera page's sharpening: InitSharpen puts "laplacesharp" on the Sharpen layer and
// SetParameterOfSharpen hands it the host's strength, of which the shader takes a fortieth. Across a
// vertical step of a to b the two pixels beside the edge become a - s (b - a) and b + s (b - a), with
// s the strength over 40 (the 4-neighbour Laplacian of a step is -(b - a) and b - a there); flat
// areas keep their value.
TEST(RenderCommand, TheCameraPageSharpensAStepByAFortiethOfTheHostsStrength) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  struct Case {
    int strength;
    std::uint8_t left, right;
    int dark, light;
  };
  const Case cases[] = {
      {10, 64, 192, 32, 224}, {20, 96, 160, 64, 192}, {40, 112, 144, 80, 176}, {0, 64, 192, 64, 192}};
  constexpr int kWidth = 40, kHeight = 24, kEdge = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    testing::TempDir dir;
    ASSERT_TRUE(gpu::WritePng(dir / "frame.png", SplitFrame(kWidth, kHeight, kEdge, c.left, c.right)));
    const HostRun run = RunHost(dir, "--frames '" + (dir / "frame.png") + "' --out '" + (dir / "out") +
                                         "' --exec 'InitSharpen()' --exec 'SetParameterOfSharpen(" +
                                         std::to_string(c.strength) + ")'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = gpu::LoadImageFile(dir / "out/frame.png");
    ASSERT_TRUE(out);
    for (int y = 2; y < kHeight - 2; ++y) {
      ASSERT_NEAR(out->at(kEdge - 1, y)[0], c.dark, 2) << "row " << y;
      ASSERT_NEAR(out->at(kEdge, y)[0], c.light, 2) << "row " << y;
      for (int x : {3, kEdge - 4, kEdge + 3, kWidth - 4}) {
        ASSERT_NEAR(out->at(x, y)[0], x < kEdge ? c.left : c.right, 1) << x << "," << y;
      }
    }
  }
}

// The example skin brightening (tools/authoring/skinbright_package.py): "mopi" keeps flat areas as
// they are, then "skinbright" lifts each channel c to c + 0.3 c (1 - c) through the package's table.
TEST(RenderCommand, TheExampleSkinBrighteningLiftsFlatAreasByItsTable) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  constexpr int kWidth = 48, kHeight = 32;
  const std::uint8_t patches[4][3] = {{200, 150, 120}, {40, 60, 90}, {128, 128, 128}, {240, 20, 180}};
  gpu::Image frame = testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) frame.at(x, y)[c] = patches[(y >= kHeight / 2) * 2 + (x >= kWidth / 2)][c];
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", frame));
  const HostRun run =
      RunHost(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/skinbright' --frames '" +
                       (dir / "frame.png") + "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  for (int y = 5; y < kHeight - 5; ++y)
    for (int x = 5; x < kWidth - 5; ++x) {
      if (std::abs(x - kWidth / 2) < 5 || std::abs(y - kHeight / 2) < 5) continue;
      for (int c = 0; c < 3; ++c) {
        const double v = frame.at(x, y)[c] / 255.0;
        ASSERT_NEAR(out->at(x, y)[c], 255 * (v + 0.3 * v * (1 - v)), 3) << x << "," << y << " channel " << c;
      }
    }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example cartoon (tools/authoring/cartoon_package.py): the library's comic with four lightness
// levels and saturation 0.6 over a grey frame of two flat areas (60 and 190) joined by a soft ramp,
// then a hard step down to 100. A grey keeps its channels equal through the comic (its Lab a and b are
// 0, the ramp table and the saturation leave greys alone), so every output grey is one of the five
// lightnesses k / 4 (k = 0..4) back in sRGB, or ink: the flat areas come out flat, the ramp in at most
// five bands, and a dark line runs along the hard step and nowhere in the flat areas.
TEST(RenderCommand, TheExampleCartoonFlattensLevelsAndInksTheStrongEdge) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  constexpr int kWidth = 160, kHeight = 48, kStep = 120;
  gpu::Image frame = testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double ramp = std::clamp((x - 40) / 40.0, 0.0, 1.0);
      const auto v = static_cast<std::uint8_t>(x >= kStep ? 100 : std::lround(60 + 130 * ramp));
      for (int c = 0; c < 3; ++c) frame.at(x, y)[c] = v;
    }
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", frame));
  const HostRun run =
      RunHost(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/cartoon' --frames '" +
                       (dir / "frame.png") + "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  // The sRGB grey of Lab lightness 100 k / 4.
  std::vector<double> levels;
  for (int k = 0; k <= 4; ++k) {
    const double l = 25.0 * k, fy = (l + 16) / 116,
                 y = fy * fy * fy > 0.008856 ? fy * fy * fy : (fy - 16.0 / 116) / 7.787;
    levels.push_back(255 * (y <= 0.0031308 ? y * 12.92 : 1.055 * std::pow(y, 1 / 2.4) - 0.055));
  }
  auto nearestLevel = [&](int v) {
    double best = 1e9;
    for (double level : levels) best = std::min(best, std::abs(v - level));
    return best;
  };
  for (int y = 6; y < kHeight - 6; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = out->at(x, y);
      ASSERT_NEAR(p[0], p[1], 2) << x;
      ASSERT_NEAR(p[1], p[2], 2) << x;
    }
    for (auto [x0, x1] : {std::pair{6, 34}, std::pair{86, 114}, std::pair{126, 154}})
      for (int x = x0; x < x1; ++x) {
        ASSERT_NEAR(out->at(x, y)[0], out->at(x0, y)[0], 2) << "flat at " << x;
        ASSERT_LT(nearestLevel(out->at(x, y)[0]), 4) << "a level at " << x;
        ASSERT_GT(out->at(x, y)[0], 40) << "no ink in the flat area at " << x;
      }
    std::set<int> bands;
    for (int x = 36; x < 84; ++x) {
      const int v = out->at(x, y)[0];
      if (nearestLevel(v) < 4) bands.insert(static_cast<int>(std::lround(v / 8.0)));
    }
    EXPECT_LE(bands.size(), 5u) << "the ramp comes out in at most five bands";
    int darkest = 255;
    for (int x = kStep - 4; x < kStep + 4; ++x) darkest = std::min<int>(darkest, out->at(x, y)[0]);
    EXPECT_LT(darkest, 40) << "ink along the step";
  }
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The distance (in pixels) from the point to the segment a-b.
double ToSegment(double px, double py, std::array<double, 2> a, std::array<double, 2> b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double t = std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (a[0] + t * dx), py - (a[1] + t * dy));
}

// An anti-aliased picture of hard edges: pixels three or more from every edge keep the frame's value
// (or the drawn value inside a shape), and some along the edges take values between the two sides.
void ExpectSoftenedAlongTheEdgesOnly(const gpu::Image& out, const std::function<double(int, int)>& fromEdge,
                                     const std::function<int(int, int)>& expected, int low, int high) {
  int between = 0;
  for (int y = 1; y < out.height - 1; ++y)
    for (int x = 1; x < out.width - 1; ++x) {
      const int v = out.at(x, y)[0];
      if (fromEdge(x, y) >= 3.0) {
        ASSERT_NEAR(v, expected(x, y), 1) << x << "," << y;
      } else if (v > low + (high - low) / 6 && v < high - (high - low) / 6) {
        ++between;
      }
    }
  EXPECT_GE(between, 10) << "intermediate values along the edges";
}

// The example anti-aliasing package (tools/authoring/antialias_package.py): a white card of half-size
// 0.4 view units turned 17 degrees over the picture (the view two units across, y up), smoothed by
// "fxaa". Over a flat grey frame of 60 the card's edges come out soft and everything else as drawn.
TEST(RenderCommand, TheExampleAntiAliasingSoftensTheTurnedCardsEdges) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  constexpr int kWidth = 96, kHeight = 96;
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", testing::Solid(kWidth, kHeight, 60, 60, 60)));
  const HostRun run =
      RunHost(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/antialias' --frames '" +
                       (dir / "frame.png") + "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  const double turn = 17.0 * M_PI / 180.0;
  std::array<std::array<double, 2>, 4> corners{};
  const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const double u = 0.4 * signs[i][0], v = 0.4 * signs[i][1];
    const double ru = u * std::cos(turn) - v * std::sin(turn), rv = u * std::sin(turn) + v * std::cos(turn);
    corners[i] = {(ru + 1) / 2 * kWidth, (1 - rv) / 2 * kHeight};
  }
  auto fromEdge = [&](int x, int y) {
    double best = 1e9;
    for (int i = 0; i < 4; ++i)
      best = std::min(best, ToSegment(x + 0.5, y + 0.5, corners[i], corners[(i + 1) % 4]));
    return best;
  };
  auto inside = [&](int x, int y) {
    // Rotate the pixel's centre back into the card's frame.
    const double u = (x + 0.5) / kWidth * 2 - 1, v = 1 - (y + 0.5) / kHeight * 2;
    const double cu = u * std::cos(turn) + v * std::sin(turn), cv = -u * std::sin(turn) + v * std::cos(turn);
    return std::abs(cu) < 0.4 && std::abs(cv) < 0.4;
  };
  ExpectSoftenedAlongTheEdgesOnly(
      *out, fromEdge, [&](int x, int y) { return inside(x, y) ? 255 : 60; }, 60, 255);
}

// The example filter package of "filter/mlaamain": "mlaa" on the filter's camera smooths the
// camera's image. Over a frame with a hard edge between 0 and 255 at 30 degrees the edge comes out
// soft and the rest unchanged.
TEST(RenderCommand, TheExampleMlaaFilterSoftensASlantedEdge) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  constexpr int kWidth = 96, kHeight = 64;
  const double slope = std::tan(M_PI / 6);
  auto white = [&](double x, double y) { return (kHeight / 2.0 - y) > slope * (x - kWidth / 2.0); };
  gpu::Image frame = testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (white(x + 0.5, y + 0.5))
        for (int c = 0; c < 3; ++c) frame.at(x, y)[c] = 255;
  ASSERT_TRUE(gpu::WritePng(dir / "frame.png", frame));
  const HostRun run =
      RunHost(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/filters/mlaa' --frames '" +
                       (dir / "frame.png") + "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  auto fromEdge = [&](int x, int y) {
    return std::abs((kHeight / 2.0 - (y + 0.5)) - slope * (x + 0.5 - kWidth / 2.0)) /
           std::sqrt(1 + slope * slope);
  };
  ExpectSoftenedAlongTheEdgesOnly(
      *out, fromEdge, [&](int x, int y) { return frame.at(x, y)[0]; }, 0, 255);
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The largest difference of a channel between the same-named frames of two folders; -1 when a frame
// of the first has no partner.
int LargestFrameDifference(const std::filesystem::path& a, const std::filesystem::path& b) {
  int largest = 0;
  for (const auto& entry : std::filesystem::directory_iterator(a)) {
    if (entry.path().extension() != ".png") continue;
    const auto one = gpu::LoadImageFile(entry.path().string());
    const auto two = gpu::LoadImageFile((b / entry.path().filename()).string());
    if (!one || !two || one->pixels.size() != two->pixels.size()) return -1;
    for (std::size_t i = 0; i < one->pixels.size(); ++i)
      largest = std::max(largest, std::abs(int{one->pixels[i]} - int{two->pixels[i]}));
  }
  return largest;
}

// The example ripple draws each ripple's strength and density at random when a finger starts it: a
// render of recorded frames seeds the draws the same every run, so the same recording gives the same
// frames; --seed gives the seed time, and a malformed one is refused.
TEST(RenderCommand, RecordedFramesRenderTheSameEveryRunWhateverTheRandomDraws) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  testing::TempDir dir;
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/gesture-walk";
  const std::string common = "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) +
                             "/filters/ripple' --frames '" + recording + "/frames' --points '" + recording +
                             "/point.txt' --size 90x160";
  const std::string runs[] = {"one", "two", "seeded"};
  for (const std::string& run : runs) {
    const HostRun host =
        RunHost(dir, common + " --out '" + (dir / run) + "'" + (run == "seeded" ? " --seed 0" : ""));
    ASSERT_EQ(host.status, 0) << run << ": " << host.err;
  }
  EXPECT_EQ(LargestFrameDifference(dir / "one", dir / "two"), 0);
  EXPECT_EQ(LargestFrameDifference(dir / "one", dir / "seeded"), 0);
  EXPECT_NE(testing::ReadText(dir / "one/render.log").find("ripplemain: sound"), std::string::npos)
      << "the ripple did not load";

  const HostRun refused = RunHost(dir, common + " --out '" + (dir / "bad") + "' --seed soon");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--seed takes a whole number of seconds, not 'soon'"), std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace glimmora::host
