// The camera host file's face-morph pictures: the statement read (the landmark text's indexes
// skipped), the bridge's answers and the calls it notes in host.log, the statements refused with
// their line, and a run whose morph image cannot be read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "render_host/camera_host_file.h"
#include "render_host/host_file_bridge.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

// An unreadable file gives an empty string, which fails the comparisons and searches below instead
// of throwing.
std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// 129 triples "k x y" with x = k + 0.5 and y = 2k.
std::string LandmarkText(int triples = 129) {
  // Separators are mixed on purpose of the format: k = 0 gives "0 0.5", a tab, "0" and a newline,
  // while k = 1 gives "1 1.5", a tab, "2" and a space. A reader that relied on one triple a line
  // would fail.
  std::string text;
  for (int k = 0; k < triples; ++k)
    text +=
        std::to_string(k) + " " + std::to_string(k) + ".5\t" + std::to_string(2 * k) + (k % 3 ? " " : "\n");
  return text;
}

class HostFileMorph : public ::testing::Test {
 protected:
  // host/me.png is not written, so a host file naming it can be read only if the statement does
  // not open the image. The landmark files do exist, because they are read together with the
  // statement.
  void SetUp() override {
    fs::create_directories(dir / "host");
    fs::create_directories(dir / "elsewhere");
    dir.Write("host/face.txt", LandmarkText());
    dir.Write("host/short.txt", LandmarkText(128));
    dir.Write("host/words.txt", "0 1 two\n");
    // A complete landmark file outside the host folder, so that refusing it can only be about
    // where it lies, not about its content.
    dir.Write("elsewhere/face.txt", LandmarkText());
  }
  // The temporary stream is closed at the end of its statement, so the text is on disk before the
  // file is read. Each call replaces the previous host.txt.
  std::optional<CameraHostFile> ReadHost(const std::string& text, std::string& error) {
    std::ofstream(dir / "host/host.txt") << text;
    return ReadCameraHostFile(dir / "host/host.txt", error);
  }
  testing::TempDir dir;
};

TEST_F(HostFileMorph, APictureAndItsLandmarksAreAnsweredAndNoted) {
  std::string error;
  const std::optional<CameraHostFile> file = ReadHost("morph-picture 2 me.png face.txt\n", error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->morphPictures.count(2), 1u);
  const HostMorphPicture& picture = file->morphPictures.at(2);
  // weakly_canonical accepts a path whose last part does not exist, as here; canonical would
  // report an error.
  EXPECT_EQ(picture.image, fs::weakly_canonical(dir / "host/me.png").string());
  EXPECT_EQ(picture.line, 1);
  // 129 triples lose their index and leave 129 x 2 = 258 numbers, with x of point k at 2k and y at
  // 2k + 1. Point 64 is therefore 64.5 at index 128 and 128 at index 129.
  ASSERT_EQ(picture.landmarks.size(), 258u);
  for (int k : {0, 1, 64, 128}) {
    EXPECT_DOUBLE_EQ(picture.landmarks[2 * k], k + 0.5) << k;
    EXPECT_DOUBLE_EQ(picture.landmarks[2 * k + 1], 2.0 * k) << k;
  }
  EXPECT_NE(std::find(file->Images().begin(), file->Images().end(), picture.image), file->Images().end());

  HostFileBridge bridge(*file);
  AI& ai = *bridge.GetAI();
  ASSERT_TRUE(ai.Offers(AIOperation::GetMorphTexture));
  ASSERT_TRUE(ai.Offers(AIOperation::GetMorphLandmarks));
  // The bridge is handed the pixels and landmarks separately, since the host file holds just the
  // image's path.
  bridge.SetMorphPicture(2, MakePixelStream(1, 1, PixelLayout::RGBA, {1, 2, 3, 4}), picture.landmarks);
  bridge.SetFrame(0);
  EXPECT_TRUE(ViewOf(ai.GetMorphTexture(2)).data);
  EXPECT_EQ(ai.GetMorphLandmarks(2), picture.landmarks);
  // A number without a picture answers null or nullopt, and the question is still logged, as none.
  EXPECT_EQ(ai.GetMorphTexture(1), nullptr);
  EXPECT_EQ(ai.GetMorphLandmarks(1), std::nullopt);
  ASSERT_TRUE(bridge.WriteLog(dir / "host.log"));
  EXPECT_EQ(Read(dir / "host.log"),
            "frame 0: morph picture 2 asked: given\nframe 0: morph landmarks 2 asked: given\n"
            "frame 0: morph picture 1 asked: none\nframe 0: morph landmarks 1 asked: none\n");
}

TEST_F(HostFileMorph, ABadStatementIsRefusedNamingItsLine) {
  // Where a reason starts with the landmark file's name, the message has a folder in front of it,
  // so only the tail is pinned. short.txt has 128 x 3 = 384 numbers against 129 x 3 = 387.
  // words.txt is too short as well, yet the word that is no number is what gets reported.
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"morph-picture one me.png face.txt\n",
       "host.txt:1: the morph picture number 'one' is not a whole number"},
      {"morph-picture 0 me.png face.txt\n", "host.txt:1: morph picture numbers count from 1"},
      {"morph-picture 1 me.png\n",
       "host.txt:1: morph-picture needs the picture's image and its landmark file"},
      {"morph-picture 1 me.png face.txt more\n", "host.txt:1: 'more' follows the statement"},
      {"\nmorph-picture 1 me.png face.txt\nmorph-picture 1 me.png face.txt\n",
       "host.txt:3: morph picture 1 is given on line 2"},
      {"morph-picture 1 ../elsewhere/me.png face.txt\n",
       "host.txt:1: the morph picture ../elsewhere/me.png leads out of the host file's folder"},
      {"morph-picture 1 me.png ../elsewhere/face.txt\n",
       "host.txt:1: the landmark file ../elsewhere/face.txt leads out of the host file's folder"},
      {"morph-picture 1 me.png missing.txt\n", "missing.txt cannot be read"},
      {"morph-picture 1 me.png short.txt\n", "short.txt holds 384 numbers, not 387"},
      {"morph-picture 1 me.png words.txt\n", "words.txt holds \"two\", not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_FALSE(ReadHost(c.file, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The landmark-file reasons above carry no line prefix themselves; this check makes sure their
    // messages name the host file too.
    EXPECT_NE(error.find("host.txt:"), std::string::npos) << error;
  }
}

TEST_F(HostFileMorph, AMorphImageThatCannotBeReadEndsTheRunNamingItsLine) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the run");
  fs::create_directories(dir / "frames");
  ASSERT_TRUE(gpu::WritePng(dir / "frames/f0.png", glimmora::testing::Gradient(32, 48)));
  // The file exists but does not decode, so the failure comes from loading the image and not from
  // a missing path.
  dir.Write("host/broken.png", "not a picture");
  std::ofstream(dir / "host/host.txt") << "# morph\nmorph-picture 1 broken.png face.txt\n";
  const std::string err = dir / "stderr.txt";
  // The run starts inside the temporary folder so that its relative arguments resolve there;
  // stderr goes to a full path.
  const std::string command = "cd '" + dir.path().string() + "' && '" + std::string(GLIMMORA_HOST) +
                              "' render --frames frames --host host/host.txt --out out 2>'" + err +
                              "' >/dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. A run killed by a signal becomes -1 and
  // cannot pass for the orderly refusal, which is 1.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  const std::string text = Read(err);
  EXPECT_NE(text.find("host.txt:2: "), std::string::npos) << text;
  EXPECT_NE(text.find("broken.png"), std::string::npos) << text;
  // The image has to be read before the first frame is written, or a failed run would leave output
  // behind.
  EXPECT_FALSE(fs::exists(dir / "out/f0.png"));
}

}  // namespace
}  // namespace glimmora::host
