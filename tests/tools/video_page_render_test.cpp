// `glimmora render --video-page` run as a user runs it over the example video page
// (tools/authoring/videopage_example.py): its tint shows on the frames of its range only, the sparkle
// brush leaves its particles along the stroke and draws it again when the video goes back into it;
// the subtitle page (examples/videopage/subtitles.txt, make_subtitle_template.py) draws its glyphs
// inside their background at the asked point over its time range only, and hands the host its
// information and cache clears; a page file that is not one is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "testing/bounded_run.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr int kVideoHeight = 320, kBarRows = 12;
constexpr double kTint[3] = {240, 60, 170}, kTintAlpha = 0.5;
constexpr double kSparkle[3] = {255, 215, 80};
// The stroke's touches in output pixels, frame 12 to frame 22; the brush emits while it moves, and the
// last move (21 to 22) comes with the stop.
constexpr double kFromX = 90, kFromY = 200, kStepX = 18, kStepY = 24;

using testing::HostRun;

HostRun RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render " + args;
  return testing::RunShell(command, err);
}

// The video at output pixel (x, y): the generator's gradient (red 30, green 60 + 150 r / 319 at video
// row r, blue 170), the video stretched to twice its size with linear filtering.
void Video(int y, double rgb[3]) {
  const double row = std::clamp((y + 0.5) * kVideoHeight / kHeight - 0.5, 0.0, kVideoHeight - 1.0);
  rgb[0] = 30;
  rgb[1] = 60 + 150 * row / (kVideoHeight - 1);
  rgb[2] = 170;
}

// A page file of examples/videopage played once for a suite's tests (a GPU being there), its frames
// read back by index at the page's size.
class PagePlay : public ::testing::Test {
 protected:
  struct Played {
    testing::TempDir dir;
    HostRun run;
    int width = 0, height = 0;
  };
  // On the phone road: the host hands the frames and their index and time drive the items.
  static std::unique_ptr<Played> Play(const char* file, int width, int height) {
    if (!testing::SharedDeviceIfAny()) return nullptr;
    auto played = std::make_unique<Played>();
    const std::string page = std::string(GLIMMORA_EXAMPLES_DIR) + "/videopage/" + file;
    played->run = RunHost(
        played->dir, "--video-page '" + page + "' --platform android --out '" + (played->dir / "out") + "'");
    played->width = width;
    played->height = height;
    return played;
  }
  static void Check(const Played* played) { ASSERT_EQ(played->run.status, 0) << played->run.err; }
  static gpu::Image FrameOf(const Played& played, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%04d.png", index);
    std::optional<gpu::Image> image = gpu::LoadImageFile(played.dir / name);
    EXPECT_TRUE(image) << name;
    EXPECT_EQ(image ? image->width : 0, played.width);
    EXPECT_EQ(image ? image->height : 0, played.height);
    return image.value_or(gpu::Image{});
  }
};

class VideoPage : public PagePlay {
 protected:
  static void SetUpTestSuite() { played_ = Play("page.txt", kWidth, kHeight); }
  static void TearDownTestSuite() { played_.reset(); }
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the video page");
    Check(played_.get());
  }
  static gpu::Image Frame(int index) { return FrameOf(*played_, index); }

  static std::unique_ptr<Played> played_;
};

std::unique_ptr<PagePlay::Played> VideoPage::played_;

TEST_F(VideoPage, TheTintShowsOnTheFramesOfItsRangeOnly) {
  for (const int index : {3, 4, 9, 10}) {
    SCOPED_TRACE(index);
    const bool inRange = index >= 4 && index <= 9;
    const gpu::Image frame = Frame(index);
    if (frame.pixels.empty()) return;
    for (int y = 4; y < kHeight - 2 * kBarRows - 4; y += 9)
      for (int x = 4; x < kWidth - 4; x += 11) {
        if (std::abs(y - kHeight / 2) < 3) continue;  // the tint's edge
        double expected[3];
        Video(y, expected);
        const bool tinted = inRange && y < kHeight / 2;
        for (int c = 0; c < 3; ++c) {
          const double want = tinted ? expected[c] * (1 - kTintAlpha) + kTint[c] * kTintAlpha : expected[c];
          ASSERT_NEAR(frame.at(x, y)[c], want, 3) << (tinted ? "tinted" : "video") << " at " << x << "," << y;
        }
      }
  }
}

bool Sparkles(const gpu::Image& image, double x, double y) {
  const std::uint8_t* p = image.at(static_cast<int>(x), static_cast<int>(y));
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - kSparkle[c]) > 6) return false;
  return true;
}

// The point a fraction t of the way from the first touch to the tenth (frames 12 to 21).
double StrokeX(double t) {
  return kFromX + t * 9 * kStepX;
}
double StrokeY(double t) {
  return kFromY + t * 9 * kStepY;
}

// Of 19 points evenly along the way (away from its ends): how many sparkle up to the fraction
// `reached`, and whether none does beyond it (by a margin).
void ExpectStrokeUpTo(const gpu::Image& image, double reached, const char* what) {
  SCOPED_TRACE(what);
  int sparkling = 0, before = 0;
  for (int step = 1; step <= 19; ++step) {
    const double t = 0.05 * step;
    if (t <= reached - 0.05) {
      ++before;
      sparkling += Sparkles(image, StrokeX(t), StrokeY(t)) ? 1 : 0;
    }
    if (t > reached + 0.1) {
      EXPECT_FALSE(Sparkles(image, StrokeX(t), StrokeY(t)))
          << "not there yet, at " << StrokeX(t) << "," << StrokeY(t);
    }
  }
  EXPECT_EQ(sparkling, before) << "the way so far carries particles";
}

TEST_F(VideoPage, TheBrushLeavesItsParticlesAlongTheStroke) {
  const gpu::Image before = Frame(11), during = Frame(17), after = Frame(25);
  if (before.pixels.empty() || during.pixels.empty() || after.pixels.empty()) return;
  ExpectStrokeUpTo(before, 0.0, "before the stroke");
  ExpectStrokeUpTo(during, 5.0 / 9.0, "at frame 17, five touches of nine");
  ExpectStrokeUpTo(after, 1.0, "after the stroke");
  // Away from the stroke (40 pixels to either side across it) the video shows unchanged.
  const double length = std::hypot(kStepX, kStepY), nx = -kStepY / length, ny = kStepX / length;
  for (const double t : {0.1, 0.3, 0.5, 0.7, 0.9})
    for (const double side : {-40.0, 40.0}) {
      const double x = StrokeX(t) + side * nx, y = StrokeY(t) + side * ny;
      double expected[3];
      Video(static_cast<int>(y), expected);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(after.at(static_cast<int>(x), static_cast<int>(y))[c], expected[c], 3) << x << "," << y;
    }
}

// The particles live half a second: by frame 37 the stroke is gone. At frame 38 the video goes back
// to its frame 12, and the stroke draws itself again as the video plays through it.
TEST_F(VideoPage, TheStrokePlaysAgainWhenTheVideoComesBackIntoIt) {
  const gpu::Image gone = Frame(37), again = Frame(43), whole = Frame(47);
  if (gone.pixels.empty() || again.pixels.empty() || whole.pixels.empty()) return;
  ExpectStrokeUpTo(gone, 0.0, "the particles have died");
  ExpectStrokeUpTo(again, 5.0 / 9.0, "video frame 17 again");
  ExpectStrokeUpTo(whole, 1.0, "video frame 21 again");
}

// The smart enhancement switched on at frame 30 with a reveal of 300 ms: the step of frame 30 is
// discarded, then each frame adds 1/30 s, so frame 30 + k shows the enhanced picture over the share
// k x 33.3 / 300 of the view from its left edge, and the video as it is to the right of it. Rows above
// the stroke (which starts at y 200) are compared, the bar at the bottom left out.
TEST_F(VideoPage, TheSmartEnhancementRevealsItsShareFromTheLeftAndLeavesTheRestAsTheVideo) {
  for (const int k : {2, 4, 6}) {
    SCOPED_TRACE(k);
    const gpu::Image frame = Frame(30 + k);
    if (frame.pixels.empty()) return;
    const double edge = kWidth * (k * 1000.0 / 30.0) / 300.0;
    int inside = 0, differs = 0;
    for (int y = 4; y < 190; y += 3)
      for (int x = 2; x < kWidth - 2; x += 3) {
        if (std::abs(x - edge) < 4) continue;
        double expected[3];
        Video(y, expected);
        double difference = 0;
        for (int c = 0; c < 3; ++c)
          difference = std::max(difference, std::abs(frame.at(x, y)[c] - expected[c]));
        if (x < edge) {
          ++inside;
          differs += difference > 3;
        } else {
          ASSERT_LE(difference, 3) << "the video outside the share at " << x << "," << y;
        }
      }
    EXPECT_GT(differs, inside / 3) << "the share is enhanced";
  }
  const gpu::Image before = Frame(29);
  if (before.pixels.empty()) return;
  double expected[3];
  Video(100, expected);
  EXPECT_NEAR(before.at(20, 100)[1], expected[1], 3) << "nothing enhanced before the switch";
}

// The subtitle page: 640 x 360 pixels for the template's view of 16 x 9 units (40 pixels a unit), 30
// frames a second; the subtitle "HHHH" in red at scale 1.25 centred on (0.4, 0.6) of the screen, its
// white background (600 + 2 x 20) x (120 + 2 x 10) layout units, 0.01 of a unit each; shown over the
// times 400 to 900 ms (frames 12 to 27), removed at frame 19 inside an edit rolled back at frame 21.
constexpr int kPageWidth = 640, kPageHeight = 360, kBottomBarFrom = 330;
constexpr double kAskedX = 0.4, kAskedY = 0.6, kSubtitleScale = 1.25, kUnitPixels = kPageWidth / 16.0;
constexpr double kBoxWidth = (600 + 2 * 20) * 0.01 * kSubtitleScale * kUnitPixels;   // 320 pixels
constexpr double kBoxHeight = (120 + 2 * 10) * 0.01 * kSubtitleScale * kUnitPixels;  // 70 pixels

class SubtitlePage : public PagePlay {
 protected:
  static void SetUpTestSuite() { played_ = Play("subtitles.txt", kPageWidth, kPageHeight); }
  static void TearDownTestSuite() { played_.reset(); }
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the subtitle page");
    Check(played_.get());
  }
  static gpu::Image Frame(int index) { return FrameOf(*played_, index); }

  static std::unique_ptr<Played> played_;
};

std::unique_ptr<PagePlay::Played> SubtitlePage::played_;

bool Red(const std::uint8_t* p) {
  return p[0] > 150 && p[1] < 100 && p[2] < 100;
}
bool White(const std::uint8_t* p) {
  return p[0] > 230 && p[1] > 230 && p[2] > 230;
}

struct SubtitleSeen {
  int red = 0, redOutside = 0, whiteOutside = 0, filledInside = 0, inside = 0;
  double redX = 0, redY = 0;
};

// The frame against the background's box around the asked point (one pixel of slack at its edges);
// the video's own white, its progress bar along the bottom, is left out.
SubtitleSeen LookAtSubtitle(const gpu::Image& frame) {
  const double cx = kAskedX * kPageWidth, cy = (1.0 - kAskedY) * kPageHeight;
  auto inside = [&](int x, int y, double slack) {
    return std::abs(x + 0.5 - cx) <= kBoxWidth / 2 + slack &&
           std::abs(y + 0.5 - cy) <= kBoxHeight / 2 + slack;
  };
  SubtitleSeen seen;
  for (int y = 0; y < kBottomBarFrom; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t* p = frame.at(x, y);
      const bool in = inside(x, y, -1), near = inside(x, y, 1);
      seen.inside += in ? 1 : 0;
      if (Red(p)) {
        ++seen.red, seen.redX += x + 0.5, seen.redY += y + 0.5;
        seen.redOutside += in ? 0 : 1;
      }
      if (in && (Red(p) || White(p))) ++seen.filledInside;
      if (!near && White(p)) ++seen.whiteOutside;
    }
  return seen;
}

TEST_F(SubtitlePage, TheGlyphsDrawInsideTheirBackgroundAtTheAskedPointWithinTheTimeRange) {
  // Shown: frames 12 to 27 but for the removal (19, 20) that the roll-back at 21 undoes.
  for (const int index : {11, 12, 13, 18, 19, 20, 21, 27, 28, 35}) {
    SCOPED_TRACE(index);
    const bool shown = index >= 12 && index <= 27 && index != 19 && index != 20;
    const gpu::Image frame = Frame(index);
    if (frame.pixels.empty()) return;
    const SubtitleSeen seen = LookAtSubtitle(frame);
    EXPECT_EQ(seen.whiteOutside, 0);
    if (!shown) {
      EXPECT_EQ(seen.red, 0) << "no glyphs outside the time range";
      EXPECT_LT(seen.filledInside, seen.inside / 10) << "no background outside the time range";
      continue;
    }
    EXPECT_GT(seen.red, 100) << "the glyphs are drawn";
    EXPECT_EQ(seen.redOutside, 0) << "every glyph pixel lies inside the background";
    EXPECT_GT(seen.filledInside, seen.inside * 9 / 10) << "the background fills its box";
    if (seen.red == 0) continue;
    EXPECT_NEAR(seen.redX / seen.red, kAskedX * kPageWidth, 6.0) << "the text is centred on the asked point";
    EXPECT_NEAR(seen.redY / seen.red, (1.0 - kAskedY) * kPageHeight, 6.0);
  }
}

TEST_F(SubtitlePage, TheHostIsHandedTheInformationAndTheCacheClearsOfTheRollBack) {
  EXPECT_EQ(testing::ReadText(played_->dir / "out/host.log"),
            "SDFInfo:SetSDFSubtitleInfo 1\n"
            "SDFInfo:ClearSDFInfos\nTextureStreamRepo:Clear\nFontIndex:Clear\n");
}

// A line that is no statement refuses the file (status 1, nothing rendered); a call that answers
// false, whatever the page logged before it, is said and the page plays on (status 3, every frame).
TEST(VideoPageFile, AFileThatIsNotAPageFileIsRefusedWithItsLine) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the video page");
  testing::TempDir dir;
  const std::string video = std::string("video ") + GLIMMORA_EXAMPLES_DIR + "/videopage/video\nframes 5\n";
  struct Case {
    std::string text;
    int status;
    const char* reason;
  } cases[] = {
      {"frames 3\n", 1, "no video line"},
      {"video v\nwhat is this\n", 1, ":2: not a statement"},
      {"video v\n3: touch tap 1 2\n", 1, ":2: a touch is"},
      {"video v\n3: touch press nan 2\n", 1,
       ":2: a touch is 'touch press|move|release X Y' with X and Y finite numbers"},
      {"video v\n3: touch move 1 inf\n", 1, ":2: a touch is"},
      {"video v\nframes 0\n", 1, ":2: frames takes"},
      {"video v\n3: seek back\n", 1, ":2: a seek is"},
      {"video v\nsize 0x10\n", 1, ":2: size takes"},
      {"video v\n2: SetMixeffect(\n", 1, "v: "},
      {video + "4: NoSuchEntry()\n", 3, "glimmora render: frame 4: NoSuchEntry() answered false\n"},
      {video + "1: SetCurMixeffectRange('a', 2)\n", 3,
       "glimmora render: frame 1: SetCurMixeffectRange('a', 2) answered false\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove_all(dir / "out");
    std::ofstream(dir / "page.txt") << c.text;
    const HostRun run =
        RunHost(dir, "--video-page '" + (dir / "page.txt") + "' --out '" + (dir / "out") + "'");
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::exists(dir / "out/frame0004.png"), c.status == 3);
  }
  const HostRun mixed = RunHost(dir, "--video-page x --frames y --out z");
  EXPECT_EQ(mixed.status, 1);
  EXPECT_NE(mixed.err.find("--video-page takes only"), std::string::npos) << mixed.err;
}

// The page's audio calls reach the engine's audio player, whose calls the host lists in host.log after
// what the bridge was handed; a smart enhancement switched on answers true.
TEST(VideoPageFile, TheAudioPlayersCallsAreListedInTheHostLog) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the video page");
  testing::TempDir dir;
  std::ofstream(dir / "page.txt") << "video " << GLIMMORA_EXAMPLES_DIR
                                  << "/videopage/video\nsize 36x64\nframes 3\n"
                                  << "0: CreartAudioStretch()\n0: AudioStretchSetParam('comm:a.wav', 1.5)\n"
                                  << "1: AudioStretchStart()\n1: EnableSmartEnhance(true, 2, 300)\n"
                                  << "2: AudioStretchStop()\n2: AudioStretchClear()\n";
  const HostRun run = RunHost(
      dir, "--video-page '" + (dir / "page.txt") + "' --platform android --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = testing::ReadText(dir / "out/host.log");
  for (const char* line : {"audio AudioStretch: Mode = 3\n", "audio AudioStretch: SetDriverType(2)\n",
                           "audio AudioStretch: setSpeed(1.5)\naudio AudioStretch: path = comm:a.wav\n"
                           "audio AudioStretch: Play()\naudio AudioStretch: Stop() -> true\n"
                           "audio AudioStretch: Stop() -> false\naudio AudioStretch: SetDriverType(1)\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  EXPECT_EQ(log.rfind("audio AudioStretch: SetSceneID(", 0), 0u) << "the bridge was handed nothing:\n" << log;
}

// By default the page runs as on Windows: it plays the page's video itself, laid out as "test:palm/"
// in frames named "output%04d.jpg" (JPEG: a little off the video), and no frame is handed to it.
TEST(VideoPageFile, OnWindowsThePagePlaysTheVideoFolderItself) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the video page");
  testing::TempDir dir;
  std::ofstream(dir / "page.txt") << "video " << GLIMMORA_EXAMPLES_DIR << "/videopage/video\nsize " << kWidth
                                  << "x" << kHeight << "\nframes 4\n";
  const HostRun run = RunHost(dir, "--video-page '" + (dir / "page.txt") + "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_NE(log.find("test data laid out: test:palm/ (30 files)"), std::string::npos) << log;
  EXPECT_EQ(log.find("windows platform: "), std::string::npos) << "no host texture is handed";
  const std::optional<gpu::Image> frame = gpu::LoadImageFile(dir / "out/frame0003.png");
  ASSERT_TRUE(frame);
  for (int y = 4; y < kHeight - 2 * kBarRows - 4; y += 13)
    for (int x = 4; x < kWidth - 4; x += 17) {
      double expected[3];
      Video(y, expected);
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(frame->at(x, y)[c], expected[c], 6) << "the video at " << x << "," << y;
    }
}

// The same page by its entry's name, driven by a camera host file over the video's images, handed
// as the phone's camera frames: the tint the host file sets over every frame covers the top half.
TEST(VideoPageFile, TheEntryMainCutterPlaysACameraHostFile) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the video page");
  testing::TempDir dir;
  std::filesystem::copy(std::string(GLIMMORA_EXAMPLES_DIR) + "/videopage/tint", dir / "tint",
                        std::filesystem::copy_options::recursive);
  std::ofstream(dir / "host.txt") << "0: SetMixeffect('$DIR/tint/config.json')\n"
                                     "0: SetCurMixeffectRange(0, 100)\n0: UpdateFrameIndexAndPts(1, 33)\n";
  const HostRun run =
      RunHost(dir, "--entry main_cutter --host '" + (dir / "host.txt") + "' --platform android --frames '" +
                       GLIMMORA_EXAMPLES_DIR + "/videopage/video' --size 360x640 --count 3 --out '" +
                       (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::optional<gpu::Image> frame = gpu::LoadImageFile(dir / "out/frame0002.png");
  ASSERT_TRUE(frame);
  for (int y = 4; y < kHeight - 2 * kBarRows - 4; y += 13)
    for (int x = 4; x < kWidth - 4; x += 17) {
      if (std::abs(y - kHeight / 2) < 3) continue;  // the tint's edge
      double expected[3];
      Video(y, expected);
      const bool tinted = y < kHeight / 2;
      for (int c = 0; c < 3; ++c) {
        const double want = tinted ? expected[c] * (1 - kTintAlpha) + kTint[c] * kTintAlpha : expected[c];
        ASSERT_NEAR(frame->at(x, y)[c], want, 3) << (tinted ? "tinted" : "video") << " at " << x << "," << y;
      }
    }
}

// A page file or an iris file that is a FIFO (no writer: a plain open would wait for ever), a folder
// or a device is refused at once, before the run starts, naming the file.
TEST(VideoPageFile, AFifoAFolderOrADeviceIsRefusedWithoutWaiting) {
  testing::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "page.fifo").c_str(), 0600), 0);
  std::filesystem::create_directories(dir.path() / "folder");
  struct Case {
    std::string args, reason;
  } cases[] = {
      {"--video-page '" + (dir / "page.fifo") + "'",
       "page.fifo: the video page file cannot be read: it is not a regular file"},
      {"--video-page '" + (dir / "folder") + "'",
       "folder: the video page file cannot be read: it is a folder"},
      {"--video-page /dev/zero", "/dev/zero: the video page file cannot be read: it is not a regular file"},
      {std::string("--frames '") + GLIMMORA_EXAMPLES_DIR + "/recordings/face-walk/frames' --host '" +
           (dir / "page.fifo") + "'",
       "page.fifo: no such host file (it is not a regular file)"},
      {std::string("--frames '") + GLIMMORA_EXAMPLES_DIR + "/recordings/face-walk/frames' --iris '" +
           (dir / "page.fifo") + "'",
       "page.fifo: no such iris point file (it is not a regular file)"},
  };
  testing::FinishWithin(std::chrono::seconds(120), [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args);
      const HostRun run = RunHost(dir, c.args + " --out '" + (dir / "out") + "'");
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
  });
}

}  // namespace
}  // namespace glimmora::host
