// The host API: a Glimmora owns its runtime, calls entries by name and typed, takes the host's
// bridge, and the README's embedding example compiles and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"
#include "platform/host/recording_dovrapp.h"

// Drives the public host API as an embedding host would, with Glimmora objects made inside each
// test so that no state passes between tests. Initialize comes first where frames, user calls or
// pushed responses follow, while the entry and mask tests work on an object that was never
// initialized. Results are judged by return values, by what the log sink or stderr received, and
// by the bridge the test shares with the runtime. The README test instead compares two source
// texts cut out by the same markers.
int RunCameraPage(std::int64_t fbo, std::int64_t outputTexture, std::int64_t cameraTexture);

namespace glimmora {
namespace {

std::string Read(const std::filesystem::path& path) {
  // Binary mode keeps line endings as stored, which matters because the begin marker ends in "\n".
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The text between the example markers.
std::string ExampleBlock(const std::string& text) {
  const std::string begin = "// --- example ---\n", end = "// --- end ---";
  const auto from = text.find(begin), to = text.find(end);
  // A missing or reversed marker gives an empty block, so two unmarked files would compare equal;
  // the caller therefore asserts that the compiled block is not empty.
  if (from == std::string::npos || to == std::string::npos || to < from) return {};
  return text.substr(from + begin.size(), to - from - begin.size());
}

TEST(HostApi, TheEmbeddingExampleRuns) {
  EXPECT_EQ(RunCameraPage(0, 1, 2), 0);
}

TEST(HostApi, TheReadmeShowsTheExampleThatIsCompiled) {
  // Two parent steps turn root/tests/data into root. A trailing slash in the macro would use up
  // one of them.
  const std::filesystem::path root = std::filesystem::path(GLIMMORA_TEST_DATA).parent_path().parent_path();
  const std::string compiled = ExampleBlock(Read(root / "tests/camera/embedding_example.cpp"));
  ASSERT_FALSE(compiled.empty());
  EXPECT_EQ(ExampleBlock(Read(root / "README.md")), compiled);
}

TEST(HostApi, EntriesAnswerByNameWithTheirValues) {
  Glimmora effects;
  EXPECT_TRUE(effects.HasEntry("SetParameterOfSharpen"));
  EXPECT_FALSE(effects.HasEntry("_Running"));
  EXPECT_EQ(effects.Call("SetParameterOfSharpen", {0.5}), EntryValues{false});
  EXPECT_EQ(effects.Call("GetStickerResult"), EntryValues{std::string()});
  EXPECT_EQ(effects.Call("NoSuchEntry"), std::nullopt);
  EXPECT_TRUE(effects.Exec("SetStrengthForFilter(0.5)"));
  EXPECT_FALSE(effects.Exec("SetStrengthForFilter(x)"));
  const auto landmarks = effects.Call("GetNewFaceLandMark");
  ASSERT_TRUE(landmarks);
  // One value that is an empty list, which differs from an entry that answers with no values at
  // all.
  EXPECT_EQ(*landmarks, EntryValues{std::vector<double>{}});
}

TEST(HostApi, TheHostsBridgeTakesTheRequestsAndTheEditorModeHasNoExec) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  {
    Glimmora effects({.platform = HostPlatform::IOS, .bridge = bridge});
    EXPECT_TRUE(effects.Initialize());
    EXPECT_TRUE(effects.UserCall(1, 0.5));
    effects.PushResponse(2, 5, "{}");  // nobody waits: logged and dropped
  }
  Glimmora editor({.editor = true});
  EXPECT_FALSE(editor.HasEntry("Exec"));
  EXPECT_FALSE(editor.Exec("SetStrengthForFilter(0.5)"));
}

TEST(HostApi, InitializeRegistersTheFrameCallbacksUnderMain) {
  ::testing::internal::CaptureStderr();  // the Glimmora's own runtime logs there
  {
    // The inner scope destroys the runtime before the capture is read, so its shutdown messages
    // are captured too.
    Glimmora effects;
    EXPECT_TRUE(effects.Initialize());
    EXPECT_TRUE(effects.Exit());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("initialize done"), std::string::npos) << err;
  EXPECT_EQ(err.find("a callback needs an agent"), std::string::npos) << err;
}

TEST(HostApi, ASegmentationMaskIsTakenWhenItHasPixels) {
  std::vector<std::string> errors;
  // Start-up may log errors of its own, so the sink keeps only those naming the mask call. The
  // vector is declared first and so outlives the runtime that writes to it.
  Glimmora effects({.graphics = Graphics::None, .log = [&errors](LogLevel level, std::string_view text) {
                      if (level == LogLevel::Error &&
                          text.find("SetSegmentationMask") != std::string_view::npos)
                        errors.emplace_back(text);
                    }});
  const std::uint8_t pixels[6] = {0, 255, 0, 0, 200, 0};
  using Kind = SegmentationMask::Kind;
  EXPECT_TRUE(effects.SetSegmentationMask({.kind = Kind::Hair, .width = 3, .height = 2, .data = pixels}));
  // Rows of 2 pixels, 3 bytes apart: the second row covers bytes 3 and 4, inside the six.
  EXPECT_TRUE(effects.SetSegmentationMask(
      {.kind = Kind::Hair, .width = 2, .height = 2, .data = pixels, .stride = 3}));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(effects.SetSegmentationMask({.kind = Kind::Hair, .width = 0, .height = 2, .data = pixels}));
  EXPECT_FALSE(effects.SetSegmentationMask({.kind = Kind::Hair, .width = 3, .height = 2, .data = nullptr}));
  EXPECT_FALSE(effects.SetSegmentationMask(
      {.kind = Kind::Hair, .width = 3, .height = 2, .data = pixels, .stride = 2}));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("SetSegmentationMask: a mask of 0x2 has no pixels"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[2].find("shorter than its width"), std::string::npos) << errors[2];
}

TEST(HostApi, TwoRuntimesLiveSideBySide) {
  Glimmora first, second;
  EXPECT_TRUE(first.Initialize());
  EXPECT_TRUE(second.Initialize());
  first.Frame();
  second.Frame();
  EXPECT_TRUE(first.Exit());
}

}  // namespace
}  // namespace glimmora
