// `glimmora render --host FILE` run as an author runs it: a camera host file's touches, gestures, user
// calls, recording calls, loads and answers reach the package at their frames, host.log lists what the
// runtime handed the host, bad host files are refused naming their line, and false answers are said
// without ending the run. With them, the render's paths and its progress line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

using testing::HostRun;

// The host run in `folder` with the arguments (already quoted), its stderr kept.
HostRun RunHost(const testing::TempDir& dir, const std::string& folder, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command =
      "cd '" + folder + "' && '" + std::string(GLIMMORA_HOST) + "' render " + args + " >/dev/null";
  return testing::RunShell(command, err);
}

// host.log's lines with the transaction ids (the runtime's own numbers) written as N.
std::vector<std::string> HostLog(const std::string& file) {
  std::istringstream in(testing::ReadText(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(std::regex_replace(line, std::regex("id [0-9]+"), "id N"));
  return lines;
}

std::string Examples() {
  return GLIMMORA_EXAMPLES_DIR;
}

std::string Checkout() {
  return fs::path(GLIMMORA_EXAMPLES_DIR).parent_path().string();
}

// The example's square (tools/authoring/hostcalls_package.py): colour (40, 200, 250), half-size 0.1 of
// a view two units wide and high, so 0.1 * W / 2 by 0.1 * H / 2 pixels.
constexpr int kSquare[3] = {40, 200, 250};
constexpr double kHalf = 0.1;

bool IsSquare(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - kSquare[c]) > 6) return false;
  return true;
}

gpu::Image Frame(const std::string& file) {
  std::optional<gpu::Image> image = gpu::LoadImageFile(file);
  EXPECT_TRUE(image) << file;
  return image.value_or(gpu::Image{});
}

// The square seen centred at (cx, cy) with half extents (hx, hy): its inside, a pixel within its edges
// on every side, and nothing of it a few pixels past them.
void ExpectSquareAt(const gpu::Image& image, double cx, double cy, double hx, double hy,
                    const std::string& what) {
  SCOPED_TRACE(what);
  constexpr double kIn = 0.7, kOut = 1.25;
  for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {kIn, 0.0}, {-kIn, 0.0}, {0.0, kIn}, {0.0, -kIn}})
    EXPECT_TRUE(IsSquare(image, static_cast<int>(cx + dx * hx), static_cast<int>(cy + dy * hy)))
        << "inside at " << dx << "," << dy;
  for (const auto& [dx, dy] : {std::pair{kOut, 0.0}, {-kOut, 0.0}, {0.0, kOut}, {0.0, -kOut}})
    EXPECT_FALSE(IsSquare(image, static_cast<int>(cx + dx * hx), static_cast<int>(cy + dy * hy)))
        << "outside at " << dx << "," << dy;
}

// The example's host file over face-walk, every path relative to the checkout: the press puts the
// square under the finger at frame 3, the user call of frame 6 doubles it at that frame, the pinch
// and the recording start notify the host at theirs (once each), and the name the blueprint asks at
// its start is answered two frames after the load.
TEST(HostFile, TheExampleHostCallsDriveItsBlueprintAtTheirFrames) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  constexpr int kWidth = 360, kHeight = 640;
  const HostRun run = RunHost(dir, Checkout(),
                              "--package examples/hostcalls --frames examples/recordings/face-walk/frames "
                              "--points examples/recordings/face-walk/point.txt --size 360x640 "
                              "--host examples/hostcalls/host.txt --out '" +
                                  (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HostLog(dir / "out/host.log"),
            (std::vector<std::string>{
                "load: request type 7, id N, time-out -1 ms, body {}: answered at frame 1",
                "frame 1: trigger 7", "frame 1: trigger 2", "frame 3: trigger 3", "frame 8: trigger 1",
                "frame 8: request type 9, id N, time-out -1 ms, body {}: no answer"}));
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_EQ(log.find("Not Start"), std::string::npos);
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;

  const double hx = kHalf * kWidth / 2, hy = kHalf * kHeight / 2;  // 18 x 32 pixels
  const double touchX = 90, touchY = 480;                          // host.txt, frame 3
  const auto frame = [&](int index) {  // output frame i is the recording's frame i + 1
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%02d.png", index + 1);
    return Frame(dir / name);
  };
  EXPECT_FALSE(IsSquare(frame(2), static_cast<int>(touchX), static_cast<int>(touchY))) << "before the press";
  ExpectSquareAt(frame(2), kWidth / 2.0, kHeight / 2.0, hx, hy, "frame 2: at the origin");
  ExpectSquareAt(frame(3), touchX, touchY, hx, hy, "frame 3: under the finger");
  ExpectSquareAt(frame(5), touchX, touchY, hx, hy, "frame 5: not grown yet");
  ExpectSquareAt(frame(6), touchX, touchY, 2 * hx, 2 * hy, "frame 6: grown by the user call");
  ExpectSquareAt(frame(11), touchX, touchY, 2 * hx, 2 * hy, "frame 11");
}

// Three small frames of one colour, and the example package copied beside the host file (a host
// file's paths stay in its folder).
constexpr int kFrameWidth = 100, kFrameHeight = 150;
constexpr double kHalfX = kHalf * kFrameWidth / 2, kHalfY = kHalf * kFrameHeight / 2;  // 5 x 7.5 pixels

class HostFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the runs");
    fs::create_directories(dir.path() / "frames");
    fs::create_directories(dir.path() / "host");
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(gpu::WritePng(dir / ("frames/f" + std::to_string(i) + ".png"),
                                testing::Solid(kFrameWidth, kFrameHeight, 200, 40, 90)));
    fs::copy(Examples() + "/hostcalls", dir / "host/hostcalls", fs::copy_options::recursive);
  }
  HostRun Render(const std::string& hostFile, const std::string& more = "") {
    std::ofstream(dir / "host/host.txt") << hostFile;
    return RunHost(dir, dir.path().string(), "--frames frames --host host/host.txt --out out " + more);
  }
  testing::TempDir dir;
};

// Each request of a type the file answers gets its answer N frames after the frame it came in (the
// blueprint asks at its start, during the load); one the file does not answer is listed as such.
TEST_F(HostFileRun, AnswersComeTheirFramesLaterAndUnansweredRequestsAreListed) {
  struct Case {
    const char* answer;
    std::vector<std::string> log;
  } cases[] = {
      {"answer NICK_NAME {\"name\": \"Ada\"}\n",
       {"load: request type 7, id N, time-out -1 ms, body {}: answered at load", "load: trigger 7"}},
      {"answer 7 after 3 {\"name\": \"Ada\"}\n",
       {"load: request type 7, id N, time-out -1 ms, body {}: answered at frame 2", "frame 2: trigger 7"}},
      {"answer 7 after 9 {\"name\": \"Ada\"}\n",
       {"load: request type 7, id N, time-out -1 ms, body {}: its answer falls due after the last frame"}},
      {"answer PHOTO {\"path\": \"$DIR/none.png\"}\n",
       {"load: request type 7, id N, time-out -1 ms, body {}: no answer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const HostRun run = Render(c.answer, "--package host/hostcalls");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(HostLog(dir / "out/host.log"), c.log);
  }
}

// A package loaded and unloaded by the host file at its frames: the square (at the view's centre)
// shows on the frames between, and the load's request is answered as any other.
TEST_F(HostFileRun, LoadAndUnloadTakeThePackageInAndOutAtTheirFrames) {
  const HostRun run = Render("1: load $DIR/hostcalls\n2: unload\nanswer 7 after 1 {\"name\": \"Ada\"}\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(IsSquare(Frame(dir / "out/f0.png"), kFrameWidth / 2, kFrameHeight / 2));
  ExpectSquareAt(Frame(dir / "out/f1.png"), kFrameWidth / 2, kFrameHeight / 2, kHalfX, kHalfY, "loaded");
  EXPECT_FALSE(IsSquare(Frame(dir / "out/f2.png"), kFrameWidth / 2, kFrameHeight / 2));
  EXPECT_EQ(
      HostLog(dir / "out/host.log"),
      (std::vector<std::string>{"frame 1: request type 7, id N, time-out -1 ms, body {}: answered at frame 2",
                                "frame 2: trigger 7"}))
      << "the answer comes before the frame's unload";
}

// A call that answers false mid-run is said with its frame; every frame is still written, and the run
// ends with status 3.
TEST_F(HostFileRun, AFalseAnswerMidRunIsSaidAndTheRunCompletes) {
  const HostRun run = Render("1: NoSuchEntry(1)\n2: SetStrengthForFilter(0.5)\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "glimmora render: frame 1: NoSuchEntry(1) answered false\n");
  for (const char* name : {"out/f0.png", "out/f1.png", "out/f2.png"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_EQ(HostLog(dir / "out/host.log"),
            (std::vector<std::string>{"frame 1: error: Exec: no host entry NoSuchEntry",
                                      "frame 1: NoSuchEntry(1) answered false"}));
}

// A host file that does not hold: one line on stderr naming the file's line, status 1, no frame.
TEST_F(HostFileRun, ABadHostFileIsRefusedNamingItsLineAndNothingRenders) {
  fs::create_directories(dir / "host/empty");
  dir.Write("elsewhere/config.json", "{}");
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"1: wave 1 2\n", "host/host.txt:1: 'wave 1 2' is no statement, nor a call"},
      {"# the last frame is 2\n3: user 1 0\n",
       "host/host.txt:2: frame 3 lies outside the 3 frames rendered (0 to 2)"},
      {"100000: user 1 0\n", "host/host.txt:1: the frame number 100000 lies outside 0 to 99999"},
      {"-1: user 1 0\n", "host/host.txt:1: the frame number -1 lies outside"},
      {"2: touch press 1O 20\n", "host/host.txt:1: the x coordinate '1O' is not a number"},
      {"\n2: touch press 10\n", "host/host.txt:2: the y coordinate is missing"},
      {"2: touch tap 10 20\n", "host/host.txt:1: the touch is press|move|release, not 'tap'"},
      {"2: touch press 10 20 1 2\n", "host/host.txt:1: '2' follows the statement"},
      {"2: gesture pinch begin 1\n", "host/host.txt:1: the gesture is scale|rotate, not 'pinch'"},
      {"2: gesture rotate keep 5 10\n", "host/host.txt:1: the y coordinate is missing"},
      {"2: user one 0\n", "host/host.txt:1: the user event type 'one' is not a whole number"},
      {"2: record begin\n", "host/host.txt:1: the recording call is start|stop, not 'begin'"},
      {"2: rotate 45\n", "host/host.txt:1: the rotation is 0, 90, 180 or 270 degrees"},
      {"1: load ../elsewhere\n",
       "host/host.txt:1: the package folder ../elsewhere leads out of the host file's folder"},
      {"1: load $DIR/../elsewhere\n", "leads out of the host file's folder"},
      {"1: load empty\n", "host/host.txt:1: the package folder empty holds no config.json"},
      {"1: load missing\n", "host/host.txt:1: the package folder missing holds no config.json"},
      {"touch press 1 2\n", "host/host.txt:1: 'touch' needs a frame number: F: touch press|move|release X Y"},
      {"answer SOMETHING {}\n",
       "host/host.txt:1: the request type 'SOMETHING' is neither a number nor a name"},
      {"answer 7 after 2\n", "host/host.txt:1: the answer's JSON text is missing"},
      {"answer 7 after soon {}\n",
       "host/host.txt:1: the frame count after 'after' 'soon' is not a whole number"},
      {"answer 7 {}\nanswer NICK_NAME {}\n",
       "host/host.txt:2: requests of type 7 are answered on line 1 already"},
      {"2:\n", "host/host.txt:1: no statement after the frame number"},
      {"2: key\n", "host/host.txt:1: the key is missing (F: key KEY STATUS)"},
      {"2: key 65\n", "host/host.txt:1: the key status is missing"},
      {"2: key A 1\n", "host/host.txt:1: the key 'A' is not a whole number"},
      {"2: key 65 1 2\n", "host/host.txt:1: '2' follows the statement"},
      {"2: SetStrengthForFilter($FB)\n",
       "host/host.txt:1: '$FB' is none of $DIR, $FBO, $FBOTEX and $TEX(PATH)"},
      {"2: AttachRenderTarget($FBO, $FBOTEXT)\n", "host/host.txt:1: '$FBOTEXT' is none of"},
      {"2: Name('$HOME')\n", "host/host.txt:1: '$HOME' is none of"},
      {"2: Name($TEX)\n", "host/host.txt:1: '$TEX' is none of"},
      {"2: Name($)\n", "host/host.txt:1: '$' is none of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dir / "out");
    const HostRun run = Render(c.file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("glimmora render: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out/f0.png"));
  }
  const HostRun missing = RunHost(dir, dir.path().string(), "--frames frames --host none.txt --out out");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "glimmora render: none.txt: no such host file\n");
}

// Every path argument given relative to the current folder renders what its absolute form renders.
TEST_F(HostFileRun, RelativeAndAbsolutePathsRenderAlike) {
  std::ofstream(dir / "host/host.txt") << "1: touch press 30 40\n";
  const std::string root = dir.path().string() + "/";
  const HostRun relative =
      RunHost(dir, root + "host",
              "--package hostcalls --frames ../frames --seg-masks ../frames --host host.txt "
              "--out ../relative");
  ASSERT_EQ(relative.status, 0) << relative.err;
  const HostRun absolute =
      RunHost(dir, "/",
              "--package '" + root + "host/hostcalls' --frames '" + root + "frames' --seg-masks '" + root +
                  "frames' --host '" + root + "host/host.txt' --out '" + root + "absolute'");
  ASSERT_EQ(absolute.status, 0) << absolute.err;
  for (const char* name : {"f0.png", "f1.png", "f2.png"})
    EXPECT_EQ(testing::ReadText(dir / ("relative/" + std::string(name))),
              testing::ReadText(dir / ("absolute/" + std::string(name))))
        << name;
  ExpectSquareAt(Frame(dir / "relative/f1.png"), 30, 40, kHalfX, kHalfY, "pressed");
}

// The progress line: on a terminal one line rewritten in place; --quiet silences it; a pipe never has it.
TEST_F(HostFileRun, TheProgressLineShowsOnATerminalOnly) {
  const auto onTerminal = [&](const std::string& more) {
    const std::string command = "cd '" + dir.path().string() + "' && script -qec \"'" +
                                std::string(GLIMMORA_HOST) + "' render --frames frames --out out " + more +
                                "\" /dev/null > '" + (dir / "terminal.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testing::ReadText(dir / "terminal.txt");
  };
  const std::string shown = onTerminal("");
  EXPECT_NE(shown.find("\rframe 1 of 3, "), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rframe 3 of 3, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" fps, into out"), std::string::npos) << shown;
  EXPECT_EQ(onTerminal("--quiet").find("frame 1 of 3"), std::string::npos);
  const HostRun piped = RunHost(dir, dir.path().string(), "--frames frames --out out");
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace glimmora::host
