// The keyframe player over the face library's portrait animation file, and the portrait detector
// over the record and hair mask recorded beside a photo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "avatar/liveportrait/portrait_anim.h"
#include "avatar/liveportrait/portrait_ml.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/face/tolmi/portrait_animation.h"
#include "platform/gpu/image.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::liveportrait {
namespace {

// The test runtime's file system, which the loaders read through.
const corelib::IFileSystem& Files() {
  return runtime::Current().Get<corelib::IFileSystem>();
}

// Captures the runtime's log while it lives.
class LogCapture {
 public:
  // SetSink hands back the sink it replaces, which is kept for the destructor. The new sink
  // captures this, so the object must stay where it was built. Because lines is declared before
  // previous_, it already exists when the sink goes in.
  LogCapture()
      : previous_(runtime::Current().Get<corelib::ILogSystem>().SetSink(
            [this](corelib::LogLevel level, std::string_view text) { lines.emplace_back(level, text); })) {}
  // Puts the earlier sink back while lines still exists, so nothing is logged into a dead vector.
  // Nested captures have to end in reverse order of their start.
  ~LogCapture() { runtime::Current().Get<corelib::ILogSystem>().SetSink(previous_); }
  bool Has(corelib::LogLevel level, const std::string& text) const {
    for (const auto& [l, t] : lines)
      if (l == level && t == text) return true;
    return false;
  }
  std::vector<std::pair<corelib::LogLevel, std::string>> lines;

 private:
  corelib::LogSink previous_;
};

// The live portrait's channels of a model with two blendshapes.
std::map<std::string, int> Channels() {
  return {{"jawOpen", 1},  {"eyeBlink_L", 2}, {"pitch", 3},    {"yaw", 4},      {"roll", 5},
          {"l_iris_x", 6}, {"l_iris_y", 7},   {"r_iris_x", 8}, {"r_iris_y", 9}, {"scale", 10}};
}

// Frames count from 1 and may be fractional. Between two frames the value is interpolated, and
// outside the range the nearest end frame is held.
TEST(PortraitAnimationFile, FramesAreHeldAndInterpolated) {
  face::tolmi::PortraitAnimation anim;
  std::string error;
  ASSERT_TRUE(anim.Parse(R"({"frames": 3, "channels": [{"name": "a", "values": [0, 1, 3]},
                                                       {"name": "b", "values": [5]},
                                                       {"name": "c", "values": []}]})",
                         error))
      << error;
  EXPECT_EQ(anim.GetFrameNumber(), 3);
  ASSERT_EQ(anim.GetChannelNumber(), 3);
  EXPECT_EQ(anim.GetChannelName(1), "a");
  EXPECT_EQ(anim.GetChannelName(3), "c");
  // Channel numbers run from 1 to 3 here, so 0 and 4 fall just outside and give an empty name.
  EXPECT_EQ(anim.GetChannelName(0), "");
  EXPECT_EQ(anim.GetChannelName(4), "");
  // Channel "a" holds 0, 1, 3. Frame 2.25 lies a quarter of the way from 1 to 3, so it reads 1 +
  // 0.25 * 2 = 1.5. Frames 0 and -7 read as frame 1, frame 100 as frame 3, and NAN as frame 1.
  struct Case {
    double frame;
    double a;
  } cases[] = {{1, 0}, {1.5, 0.5}, {2, 1},   {2.25, 1.5}, {3, 3},
               {0, 0}, {-7, 0},    {3.5, 3}, {100, 3},    {NAN, 0}};
  for (const Case& c : cases) {
    const std::vector<double> values = anim.GetChannelValues(c.frame);
    ASSERT_EQ(values.size(), 3u) << c.frame;
    EXPECT_DOUBLE_EQ(values[0], c.a) << "frame " << c.frame;
    EXPECT_DOUBLE_EQ(values[1], 5) << "a short channel holds its last value, frame " << c.frame;
    EXPECT_DOUBLE_EQ(values[2], 0) << "an empty channel reads 0, frame " << c.frame;
  }
}

TEST(PortraitAnimationFile, RefusesWhatIsNoAnimation) {
  // Beyond broken JSON, a text is refused for a frame count that is missing, zero or fractional,
  // for missing channels, and for a channel without a name, without values or with a value that is
  // no number. An empty values array is accepted, as the test above shows.
  const char* texts[] = {
      "not json",
      "[]",
      R"({"channels": []})",
      R"({"frames": 0, "channels": []})",
      R"({"frames": 2.5, "channels": []})",
      R"({"frames": 2})",
      R"({"frames": 2, "channels": [{"values": [1]}]})",
      R"({"frames": 2, "channels": [{"name": "a", "values": [1, "x"]}]})",
      R"({"frames": 2, "channels": [{"name": "a"}]})",
  };
  for (const char* text : texts) {
    face::tolmi::PortraitAnimation anim;
    std::string error;
    EXPECT_FALSE(anim.Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    // A refused text leaves the object empty: zero frames, and no values even for frame 1.
    EXPECT_EQ(anim.GetFrameNumber(), 0) << text;
    EXPECT_TRUE(anim.GetChannelValues(1).empty()) << text;
  }
}

TEST(KeyframePlayer, AnUnknownChannelIsLoggedWithTheFileAndSkipped) {
  testing::TempDir dir;
  const std::string path = dir.Write("anim.json", R"({"frames": 2, "channels": [
      {"name": "jawOpen", "values": [0.25, 0.75]},
      {"name": "pitch", "values": [-4, 8]},
      {"name": "browRaise", "values": [1, 1]}]})");
  portraitAnim anim;
  EXPECT_EQ(anim.last_frame, 0);
  anim.Initialize(Channels());
  // Initialize only supplies the names and ids to match against. The frame count stays 0 until a
  // file is loaded.
  EXPECT_EQ(anim.last_frame, 0);
  LogCapture log;
  ASSERT_TRUE(anim.LoadAnim(Files(), path));
  EXPECT_TRUE(log.Has(corelib::LogLevel::Info,
                      "Warning: failed to find channel browRaise in blendshape "
                      "model, animation file: " +
                          path));
  EXPECT_EQ(anim.last_frame, 2);
  // The count covers the channels in the file, so the skipped "browRaise" is included. It is
  // missing only from what Play returns.
  EXPECT_EQ(anim.channel_file_number, 3);
  const std::map<int, double> first = anim.Play(1);
  EXPECT_EQ(first, (std::map<int, double>{{1, 0.25}, {3, -4.0}}));
  // Results are keyed by the ids of Channels(), not by file position. Halfway between the frames,
  // "jawOpen" is 0.25 + 0.5 * 0.5 = 0.5 under id 1, and "pitch" is -4 + 0.5 * 12 = 2 under id 3.
  const std::map<int, double> between = anim.Play(1.5);
  EXPECT_EQ(between, (std::map<int, double>{{1, 0.5}, {3, 2.0}}));
}

TEST(KeyframePlayer, ALaterChannelOfOneNameWins) {
  testing::TempDir dir;
  const std::string path = dir.Write("anim.json", R"({"frames": 1, "channels": [
      {"name": "scale", "values": [2]}, {"name": "yaw", "values": [3]}, {"name": "scale", "values": [0.5]}]})");
  portraitAnim anim;
  anim.Initialize(Channels());
  ASSERT_TRUE(anim.LoadAnim(Files(), path));
  // The map leads from a channel's id to its 1-based place in the file. "scale" has id 10 and
  // stands first and third, and the third entry replaces the first, so Play gives 0.5 and not 2.
  EXPECT_EQ(anim.channel_file_map.at(10), 3);
  EXPECT_EQ(anim.Play(1), (std::map<int, double>{{4, 3.0}, {10, 0.5}}));
}

TEST(KeyframePlayer, AFileTheLoaderRefusesFailsTheLoad) {
  testing::TempDir dir;
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {{"missing", dir / "none.json"}, {"broken", dir.Write("broken.json", "{\"frames\": ")}};
  // Each path is tried before and after Initialize, so the second refusal comes from the file
  // itself and not from the absent channel map.
  for (const Case& c : cases) {
    portraitAnim anim;
    EXPECT_FALSE(anim.LoadAnim(Files(), c.path)) << c.what << ": before Initialize";
    anim.Initialize(Channels());
    EXPECT_FALSE(anim.LoadAnim(Files(), c.path)) << c.what;
    EXPECT_EQ(anim.last_frame, 0) << c.what;
    EXPECT_TRUE(anim.Play(1).empty()) << c.what;
  }
}

TEST(KeyframePlayer, ClearDropsTheMapsAndTheAnimation) {
  testing::TempDir dir;
  const std::string path =
      dir.Write("anim.json", R"({"frames": 1, "channels": [{"name": "yaw", "values": [3]}]})");
  portraitAnim anim;
  anim.Initialize(Channels());
  ASSERT_TRUE(anim.LoadAnim(Files(), path));
  anim.Clear();
  EXPECT_TRUE(anim.channel_map.empty());
  EXPECT_TRUE(anim.channel_file_map.empty());
  EXPECT_FALSE(anim.portrait_anim);
  EXPECT_TRUE(anim.Play(1).empty());
  // The same file loaded a moment ago. It is refused now because Clear dropped the channel map, so
  // Initialize has to run again first.
  EXPECT_FALSE(anim.LoadAnim(Files(), path));
}

// A photo with its recorded record and hair mask beside it.
struct RecordedPhoto {
  std::string path;
  std::vector<float> record;
};

// The numbers are multiples of 0.5 from 0 to 312.5, which survive the trip through text exactly.
// They are returned even when no record file is written. The photo itself is never written, only
// its path is used.
RecordedPhoto WritePhoto(const testing::TempDir& dir, bool withRecord, bool withMask) {
  RecordedPhoto photo{dir / "portrait.jpg", {}};
  std::string text;
  for (int i = 0; i < 626; ++i) {
    photo.record.push_back(static_cast<float>(i) * 0.5f);
    text += std::to_string(i * 0.5) + (i % 10 == 9 ? "\n" : " ");
  }
  if (withRecord) dir.Write("portrait.record", text);
  if (withMask) {
    // The buffer is 4 * 2 pixels of 4 channels, 32 bytes.
    gpu::Image mask{4, 2, 4, std::vector<std::uint8_t>(32, 255)};
    EXPECT_TRUE(gpu::WritePng(dir / "portrait_hair.png", mask));
  }
  return photo;
}

TEST(PortraitDetector, ReadsTheRecordAndMaskBesideThePhoto) {
  testing::TempDir dir;
  struct Case {
    bool record, mask;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("record ") + (c.record ? "yes" : "no") + ", mask " + (c.mask ? "yes" : "no"));
    // A new folder for each case, so a record or mask written for an earlier case cannot be found
    // by a later one.
    testing::TempDir photoDir;
    const RecordedPhoto photo = WritePhoto(photoDir, c.record, c.mask);
    portraitml ml;
    EXPECT_TRUE(ml.Initialize(720, 960));
    ASSERT_TRUE(ml.Run(Files(), {photo.path, nullptr}));
    if (c.record) {
      ASSERT_EQ(ml.landmarks.size(), 626u);
      for (std::size_t i = 0; i < 626; ++i) ASSERT_FLOAT_EQ(ml.landmarks[i], photo.record[i]) << i;
    } else {
      // A missing record does not fail the run; it only leaves the landmarks empty. The mask is
      // independent of it.
      EXPECT_TRUE(ml.landmarks.empty());
    }
    ASSERT_EQ(ml.hair_mask != nullptr, c.mask);
    if (c.mask) {
      EXPECT_EQ(ml.hair_mask->GetSize(), maths::vector2(4, 2));
    }
  }
}

TEST(PortraitDetector, RunsOnlyWhileStarted) {
  testing::TempDir dir;
  const RecordedPhoto photo = WritePhoto(dir, true, false);
  portraitml ml;
  // GetInitStatus answers true even when nothing is started, so it cannot tell whether Run will
  // work. Run's own answer does.
  EXPECT_TRUE(ml.GetInitStatus()) << "before Initialize";
  EXPECT_FALSE(ml.Run(Files(), {photo.path, nullptr})) << "before Initialize";
  ASSERT_TRUE(ml.Initialize(0, 0));
  EXPECT_TRUE(ml.Run(Files(), {photo.path, nullptr}));
  EXPECT_EQ(ml.landmarks.size(), 626u);
  ml.Clear();
  EXPECT_TRUE(ml.GetInitStatus()) << "after Clear";
  EXPECT_FALSE(ml.Run(Files(), {photo.path, nullptr})) << "after Clear";
  // The 626 numbers of the earlier run must not remain after Clear and a refused run.
  EXPECT_TRUE(ml.landmarks.empty());
  // A photo the host handed without its file gives an empty record.
  ASSERT_TRUE(ml.Initialize(0, 0));
  EXPECT_TRUE(ml.Run(Files(), {"", nullptr}));
  EXPECT_TRUE(ml.landmarks.empty());
  EXPECT_FALSE(ml.hair_mask);
}

TEST(PortraitDetector, ARecordStopsAtAWordThatIsNoNumber) {
  // Reading ends at "x", so the 4 behind it is dropped while the numbers before it are kept.
  const std::vector<float> numbers = face::tolmi::ParsePortraitRecord("1 2.5\n-3e1 x 4");
  EXPECT_EQ(numbers, (std::vector<float>{1.0f, 2.5f, -30.0f}));
  // Only the file name's extension is replaced. The dot in the folder "b.c" is left alone, and a
  // name without an extension just gets the new one appended.
  EXPECT_EQ(face::tolmi::PortraitRecordPath("a/b.c/photo.jpg"), "a/b.c/photo.record");
  EXPECT_EQ(face::tolmi::PortraitRecordPath("a/b.c/photo"), "a/b.c/photo.record");
  EXPECT_EQ(face::tolmi::PortraitHairMaskPath("photo.png"), "photo_hair.png");
}

}  // namespace
}  // namespace glimmora::avatar::liveportrait
