// `glimmora render --entry NAME` run as a user runs it: a test entry loaded by name in place of the
// camera entry, its frames written on the frame clock, its Abort at the end, and the refusals of a
// name or options that do not go with it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

using testing::HostRun;

HostRun RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render " + args + " >/dev/null";
  return testing::RunShell(command, err);
}

std::vector<std::string> Pngs(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& file : std::filesystem::directory_iterator(folder, ec))
    if (file.path().extension() == ".png") names.push_back(file.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr const char* kEnd = "the application is asked to end";

TEST(EntryPageRender, AnUnknownEntryEndsTheRunNamingIt) {
  testing::TempDir dir;
  const HostRun run = RunHost(dir, "--entry facemorph_mian --count 3 --out '" + (dir / "out") + "'");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("'facemorph_mian'"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(the entries: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("blendshapetransfer_main, denoise_test, facemorph_main"), std::string::npos)
      << "the names in order: " << run.err;
  EXPECT_NE(run.err.find("RigidCollision"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("modeltool"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("shell_check"), std::string::npos) << run.err;
  EXPECT_TRUE(Pngs(dir / "out").empty()) << "nothing rendered";
}

TEST(EntryPageRender, OptionsThatDoNotGoWithAnEntryAreRefused) {
  testing::TempDir dir;
  const std::string out = " --out '" + (dir / "out") + "'";
  struct Case {
    std::string args, says;
  };
  const Case cases[] = {
      {"--entry facemorph_main --package '" + (dir / "p") + "'" + out, "--entry takes"},
      {"--entry facemorph_main --camera" + out, "--entry takes"},
      {"--entry facemorph_main --points '" + (dir / "p.txt") + "'" + out, "--points goes with --frames"},
      {"--entry facemorph_main --body '" + (dir / "b.txt") + "'" + out, "--body goes with --frames"},
      {"--entry facemorph_main", "--entry needs a name and --out"},
      {"--entry ''" + out, "--entry needs a name and --out"},
  };
  for (const Case& c : cases) {
    const HostRun run = RunHost(dir, c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
  EXPECT_TRUE(Pngs(dir / "out").empty());
}

// The face morph's test page draws nothing by itself: blank frames, "initialize done", and the
// application ended once, by the Abort the host calls at the end.
TEST(EntryPageRender, TheFaceMorphPageRunsToACleanAbort) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the entry page");
  testing::TempDir dir;
  const HostRun run =
      RunHost(dir, "--entry facemorph_main --count 3 --size 24x40 --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Pngs(dir / "out"), (std::vector<std::string>{"frame0000.png", "frame0001.png", "frame0002.png"}));
  std::optional<gpu::Image> first;
  for (const std::string& name : Pngs(dir / "out")) {
    const std::optional<gpu::Image> frame = gpu::LoadImageFile(dir / ("out/" + name));
    ASSERT_TRUE(frame) << name;
    EXPECT_EQ(frame->width, 24);
    EXPECT_EQ(frame->height, 40);
    if (!first) first = frame;
    EXPECT_EQ(frame->pixels, first->pixels) << name << ": every frame the same";
    for (std::size_t i = 4; i < frame->pixels.size(); ++i)
      ASSERT_EQ(frame->pixels[i], frame->pixels[i % 4]) << name << ": one colour all over, byte " << i;
  }
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_EQ(Count(log, "initialize done"), 1u) << log;
  EXPECT_EQ(Count(log, kEnd), 1u) << log;
  EXPECT_GT(log.find(kEnd), log.find("initialize done"));
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
}

// The host file's calls reach the entry's operations: an Abort after frame 1's update ends the run
// after that frame, and the host does not call Abort again; a touch reaches the page without fault.
TEST(EntryPageRender, TheEntryEndingTheApplicationEndsTheRunEarly) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the entry page");
  testing::TempDir dir;
  const std::string host = dir.Write("host.txt", "0: touch press 4 4\n1: Abort()\n");
  const HostRun run = RunHost(dir, "--entry facemorph_main --count 5 --size 16x16 --host '" + host +
                                       "' --out '" + (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Pngs(dir / "out"), (std::vector<std::string>{"frame0000.png", "frame0001.png"}));
  EXPECT_EQ(Count(testing::ReadText(dir / "out/render.log"), kEnd), 1u);
}

TEST(EntryPageRender, ExecReachesTheEntrysOperationsByName) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the entry page");
  testing::TempDir dir;
  const HostRun run = RunHost(dir,
                              "--entry facemorph_main --count 2 --size 16x16 --exec 'Initialize()' --exec "
                              "'SetFboSize(16, 16)' --out '" +
                                  (dir / "out") + "'");
  EXPECT_EQ(run.status, 3) << "a name the entry has not answers false: " << run.err;
  EXPECT_NE(run.err.find("--exec: SetFboSize(16, 16) answered false"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Initialize() answered false"), std::string::npos) << run.err;
  EXPECT_NE(testing::ReadText(dir / "out/render.log").find("facemorph_main has no entry SetFboSize"),
            std::string::npos);
  EXPECT_EQ(Pngs(dir / "out").size(), 2u);
}

// The shape-model head's demo page over its shipped head: the head on grey in every frame, the host's
// gaze push, and the core timer's first sweep step at one second (frame 30 on the 1/30 s frame clock)
// turning the eyes again; a clean end.
TEST(EntryPageRender, TheShapeModelHeadsDemoPageDrawsItsHeadAndSweepsOnItsTimer) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the entry page");
  testing::TempDir dir;
  const HostRun run = RunHost(dir,
                              "--entry blendshapetransfer_main --count 32 --size 90x160 --exec "
                              "'ReceiveLookAtPoints([3, 0, 6])' --out '" +
                                  (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Pngs(dir / "out").size(), 32u);
  const std::optional<gpu::Image> pushed = gpu::LoadImageFile(dir / "out/frame0005.png");
  const std::optional<gpu::Image> swept = gpu::LoadImageFile(dir / "out/frame0031.png");
  ASSERT_TRUE(pushed && swept);
  ASSERT_EQ(pushed->width, 90);
  for (const gpu::Image* frame : {&*pushed, &*swept}) {
    const std::uint8_t* corner = frame->at(1, 1);
    EXPECT_NEAR(corner[0], 128, 2) << "grey around the head";
    const std::uint8_t* face = frame->at(45, 80);
    EXPECT_GT(face[0], 200) << "the skin of the face at the middle";
  }
  EXPECT_NE(pushed->pixels, swept->pixels) << "the sweep's step turned the eyes";
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_EQ(Count(log, "main:ReceiveLookAtPoints"), 2u) << "the push and one timer step: " << log;
  EXPECT_EQ(Count(log, "main:ReceiveBlendShapeDatas"), 2u) << "at start-up and with the step: " << log;
  EXPECT_EQ(Count(log, kEnd), 1u) << log;
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
}

// The model tool's jobs on the example test data: every output lands in the run's copy of the test
// data below the output folder, the examples stay as they are, and the audit's lines reach the log.
TEST(EntryPageRender, TheModelToolWritesIntoTheCopyOfTheTestDataUnderItsOutputFolder) {
  testing::TempDir dir;
  const std::string examples = std::string(GLIMMORA_EXAMPLES_DIR) + "/modeltool/test";
  const auto tree = [](const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      paths.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(paths.begin(), paths.end());
    return paths;
  };
  const std::vector<std::string> before = tree(examples);
  const HostRun run =
      RunHost(dir, "--entry modeltool --test-data '" + examples +
                       "' --exec \"ExportModels('test:models', false)\" --exec \"ExportFaceBs('face')\""
                       " --exec \"ShowResourceUsage('test:models/mesh/a')\" --count 1 --out '" +
                       (dir / "out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tree(examples), before) << "nothing is written into the examples";

  const std::string test = dir / "out/test";
  for (const char* file :
       {"models/orvel/a/config.json", "models/obj/a/mesh_list.json", "models/mesh/a/a.json",
        "models/mesh/a/data/a.mesh", "models/mesh/a/data/cube.tga", "models/mesh/a/data/cube_g.tga",
        "models/mesh/a/data/env.tga", "models/obj/a/a.obj", "models/obj/b/b.obj",
        "models/mesh/b/data/env.tga", "face/orvel/config.json", "face/tolmiran/1/base.obj",
        "face/tolmiran/1/expression/eyeBlink_L.obj", "face/tolmiran/1/expression/jawOpenMouthClose.obj",
        "face/tolmiran/1/other/eyeBlink_L.obj", "face/tolmiran/mesh_list.json"})
    EXPECT_TRUE(std::filesystem::exists(test + "/" + file)) << file;
  EXPECT_FALSE(std::filesystem::exists(test + "/models/mesh/b/data/cube.tga"))
      << "b is not in the texture map";
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_NE(log.find("data resource is not in use: env.tga"), std::string::npos) << log;
  EXPECT_NE(log.find("data file doesn't exist: data/a.json configured in a.json"), std::string::npos) << log;
}

}  // namespace
}  // namespace glimmora::host
