// The camera host file's template statements: what its bridge answers frame by frame (the template
// video's frame index, the user pictures and their change flags, the photo count, the error codes in
// host.log), the template's play time, the statements refused with their line, $TEX images, nested lists
// reaching their entry, the mask video handed each frame, and a phone platform's camera frames.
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
#include "render_host/camera_host_file.h"
#include "render_host/host_file_bridge.h"
#include "render_host/host_files.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

// Returns an empty string when the file cannot be opened. Searches for a required text then fail,
// but a search that expects nothing to be found would pass, so the runs below check their exit
// status first.
std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The host file written into DIR/host.txt and read.
CameraHostFile ReadFile(const testing::TempDir& dir, const std::string& text) {
  // The temporary stream closes at the end of the statement, which flushes the text before it is
  // read back. A second call in the same test replaces the file.
  std::ofstream(dir / "host.txt") << text;
  std::string error;
  std::optional<CameraHostFile> file = ReadCameraHostFile(dir / "host.txt", error);
  EXPECT_TRUE(file) << error;
  // A refused file is recorded as a failure above, and the test goes on with an empty
  // CameraHostFile instead of dereferencing an empty optional.
  return file.value_or(CameraHostFile{});
}

TEST(HostFileTemplates, TheFrameIndexIsTheFrameUnlessSetAndPlaysOnFromWhereItIsSet) {
  testing::TempDir dir;
  const CameraHostFile file = ReadFile(dir, "3: frame-index 10\n5: frame-index none\n7: frame-index 0\n");
  HostFileBridge bridge(file);
  AI& ai = *bridge.GetAI();
  ASSERT_TRUE(ai.Offers(AIOperation::GetFrameIndex));
  // From a set frame the index is the set value plus the frames since: frame 4 gives 10 + (4 - 3)
  // = 11, and frame 8 gives 0 + (8 - 7) = 1. none lasts until the next statement, so frame 6 has
  // no index either.
  const std::optional<std::int64_t> expected[] = {0, 1, 2, 10, 11, std::nullopt, std::nullopt, 0, 1};
  for (int frame = 0; frame < 9; ++frame) {
    bridge.SetFrame(frame);
    EXPECT_EQ(ai.GetFrameIndex(), expected[frame]) << "frame " << frame;
  }
}

// The template's play time: F x STEP before frame F, none without the statement; a step that is
// missing, not a number, negative or given twice is refused with its line.
TEST(HostFileTemplates, TheElapsedTimeIsTheFrameTimesItsStepOrRefusedWithItsLine) {
  testing::TempDir dir;
  // Without the statement the answer is an empty optional, which is different from the 0.0 that a
  // step of 0 gives.
  EXPECT_FALSE(ReadFile(dir, "").ElapsedTimeAt(3));
  const CameraHostFile file = ReadFile(dir, "# play time\nelapsed-time 0.5\n");
  const std::optional<double> expected[] = {0.0, 0.5, 1.0, 3.5};
  // min(frame, 3) maps the frames 0, 1, 2 and 7 to the four table entries; frame 7 takes the last
  // one, 7 x 0.5 = 3.5.
  for (int frame : {0, 1, 2, 7})
    EXPECT_EQ(file.ElapsedTimeAt(frame), expected[std::min(frame, 3)]) << "frame " << frame;
  // A step of 0 is valid and holds the time still: 9 x 0 = 0.
  EXPECT_EQ(ReadFile(dir, "elapsed-time 0\n").ElapsedTimeAt(9), 0.0);
  // The last case pins just the line: the statement takes no frame number, and the rest of the
  // message is left open.
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"elapsed-time\n", "host.txt:1: the elapsed-time step is missing (elapsed-time STEP)"},
      {"\nelapsed-time soon\n", "host.txt:2: the elapsed-time step 'soon' is not a number"},
      {"elapsed-time -1\n", "host.txt:1: the elapsed-time step is 0 or more"},
      {"elapsed-time 1 2\n", "host.txt:1: '2' follows the statement"},
      {"elapsed-time 1\nelapsed-time 2\n", "host.txt:2: the elapsed time is given on line 1 already"},
      {"3: elapsed-time 1\n", "host.txt:1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Written here and not through ReadFile, which would record the expected refusal as a failure.
    std::ofstream(dir / "host.txt") << c.text;
    std::string error;
    EXPECT_FALSE(ReadCameraHostFile(dir / "host.txt", error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The desktop host has no visibility detector: every landmark of the first face counts as seen.
TEST(HostFileTemplates, TheBridgeAnswersEveryLandmarkSeen) {
  testing::TempDir dir;
  HostFileBridge bridge(ReadFile(dir, ""));
  AI& ai = *bridge.GetAI();
  ASSERT_TRUE(ai.Offers(AIOperation::GetFaceVisibility));
  // One 1.0 for each of the 106 landmarks; the whole list is compared, so its length counts too.
  EXPECT_EQ(ai.GetFaceVisibility(), Numbers(106, 1.0));
}

TEST(HostFileTemplates, AChangedPictureAnswersTrueOnceInItsFrameOnly) {
  testing::TempDir dir;
  // The statement alone sets no flag in the bridge. The flag is raised by MarkChanged, which the
  // test calls itself in frame 2.
  const CameraHostFile file = ReadFile(dir, "2: changed 1\n");
  HostFileBridge bridge(file);
  AI& ai = *bridge.GetAI();
  bridge.SetFrame(1);
  EXPECT_FALSE(ai.IsCustomTextureChanged(1));
  bridge.SetFrame(2);
  bridge.MarkChanged(1);  // as the render applies the frame's statement
  // Asking about picture 2 must not use up the flag of picture 1, which is read next.
  EXPECT_FALSE(ai.IsCustomTextureChanged(2)) << "another picture";
  EXPECT_TRUE(ai.IsCustomTextureChanged(1));
  EXPECT_FALSE(ai.IsCustomTextureChanged(1)) << "read once";
  // Raised again after it was read, so that the following SetFrame has a flag to drop.
  bridge.MarkChanged(1);
  bridge.SetFrame(3);
  EXPECT_FALSE(ai.IsCustomTextureChanged(1)) << "a change not read in its frame is gone";
}

TEST(HostFileTemplates, PicturesPhotosAndErrorCodesAreTheHostFilesAndGoIntoHostLog) {
  testing::TempDir dir;
  ASSERT_TRUE(gpu::WritePng(dir / "me.png", glimmora::testing::Solid(4, 2, 10, 20, 30)));
  // One path is relative and the other starts with $DIR; the relative one is resolved against the
  // host file's folder.
  const CameraHostFile file = ReadFile(dir, "picture 1 me.png\npicture-gl 2 $DIR/me.png\nphotos 4\n");
  ASSERT_EQ(file.pictures.size(), 2u);
  EXPECT_FALSE(file.pictures.at(1).gl);
  EXPECT_TRUE(file.pictures.at(2).gl);
  EXPECT_EQ(file.pictures.at(1).image, fs::weakly_canonical(dir / "me.png").string());
  EXPECT_EQ(file.photos, 4);
  HostFileBridge bridge(file);
  AI& ai = *bridge.GetAI();
  // The bridge answers with what it is handed and not with the file's image: these are 1x1 pixels,
  // while me.png is 4x2.
  bridge.SetPicture(1, MakePixelStream(1, 1, PixelLayout::RGBA, {1, 2, 3, 4}));
  // No GL context exists in this test. The 7 is a plain number that has to come back unchanged as
  // textureId.
  bridge.SetGlPicture(2, {7, 4, 2});
  EXPECT_TRUE(ViewOf(ai.GetCustomTexture(1)).data);
  // An id without a picture answers null.
  EXPECT_EQ(ai.GetCustomTexture(3), nullptr);
  EXPECT_FALSE(ai.CustomTextureIsGLResource(1));
  EXPECT_TRUE(ai.CustomTextureIsGLResource(2));
  ASSERT_TRUE(ai.GetCustomTextureGLResource(2));
  EXPECT_EQ(ai.GetCustomTextureGLResource(2)->textureId, 7);
  EXPECT_EQ(ai.GetPhotoNumOfPhotoVideo(), 4);
  bridge.SetFrame(2);
  ai.OnErrorReport(4);
  ai.OnErrorReport(2);
  ASSERT_TRUE(bridge.WriteLog(dir / "host.log"));
  // The comparison is exact, so it also pins that the picture and photo questions above leave no
  // lines in the log; the error reports do, in call order.
  EXPECT_EQ(Read(dir / "host.log"), "frame 2: error report 4\nframe 2: error report 2\n");

  const CameraHostFile none = ReadFile(dir, "");
  HostFileBridge without(none);
  // Without the statement the operation is not offered at all, so a caller has to ask Offers first
  // and does not get a count of 0.
  EXPECT_FALSE(without.GetAI()->Offers(AIOperation::GetPhotoNumOfPhotoVideo)) << "no photos statement";
}

// The live portrait's statements: the photo, mask and record files, the model files by name; the
// bridge answers them (portrait 0 only) and notes every call in host.log.
TEST(HostFileTemplates, ThePortraitAndItsResourcesAreTheHostFilesAndEveryCallGoesIntoHostLog) {
  testing::TempDir dir;
  // None of these files exist in the folder: reading the statements resolves the paths but opens
  // nothing.
  const CameraHostFile file = ReadFile(dir,
                                       "portrait photo.png hair.png photo.record\n"
                                       "portrait-resource lower_teeth $DIR/mouth/lower\n"
                                       "portrait-resource config_track.json track.json\n");
  ASSERT_TRUE(file.portrait);
  EXPECT_EQ(file.portrait->image, fs::weakly_canonical(dir / "photo.png").string());
  EXPECT_EQ(file.portrait->mask, fs::weakly_canonical(dir / "hair.png").string());
  EXPECT_EQ(file.portrait->record, fs::weakly_canonical(dir / "photo.record").string());
  // Images lists the photo and the mask, in that order; the record is text and is left out.
  EXPECT_EQ(file.Images(), (std::vector<std::string>{file.portrait->image, file.portrait->mask}));
  ASSERT_EQ(file.portraitResources.size(), 2u);
  HostFileBridge bridge(file);
  AI& ai = *bridge.GetAI();
  for (AIOperation op : {AIOperation::GetTessalyImageTexture, AIOperation::GetTessalyMaskTexture,
                         AIOperation::GetTessalyFaceData, AIOperation::GetTessalyResourcePath})
    EXPECT_TRUE(ai.Offers(op)) << static_cast<int>(op);
  // Asked before SetPortrait and before the first SetFrame. The operation is offered although its
  // answer is still null, and the log marks the call with "load" instead of a frame.
  EXPECT_EQ(ai.GetTessalyImageTexture(0), nullptr) << "not handed yet";
  // The photo is 2 wide and the mask 1 wide, so the width checks below would notice the two being
  // swapped.
  bridge.SetPortrait(MakePixelStream(2, 1, PixelLayout::RGBA, std::vector<std::uint8_t>(8, 9)),
                     MakePixelStream(1, 1, PixelLayout::RGBA, {1, 2, 3, 4}), Numbers(626, 0.5));
  bridge.SetFrame(0);
  EXPECT_EQ(ViewOf(ai.GetTessalyImageTexture(0)).width, 2);
  EXPECT_EQ(ai.GetTessalyImageTexture(1), nullptr);
  EXPECT_EQ(ViewOf(ai.GetTessalyMaskTexture(0)).width, 1);
  // This question and the one below each reach the bridge, which is why the log holds the record
  // line twice.
  ASSERT_TRUE(ai.GetTessalyFaceData(0));
  EXPECT_EQ(ai.GetTessalyFaceData(0)->size(), 626u);
  EXPECT_EQ(ai.GetTessalyResourcePath("lower_teeth"), fs::weakly_canonical(dir / "mouth/lower").string());
  // The operation is offered as soon as resources are given, yet a name without a statement still
  // answers nullopt, logged as none.
  EXPECT_EQ(ai.GetTessalyResourcePath("wrinkle.jpg"), std::nullopt);
  ASSERT_TRUE(bridge.WriteLog(dir / "host.log"));
  // The comparison covers the whole log, so adding, removing or reordering a question above
  // changes the expected text.
  EXPECT_EQ(Read(dir / "host.log"),
            "load: portrait image 0: none\n"
            "frame 0: portrait image 0: 2x1\n"
            "frame 0: portrait image 1: none\n"
            "frame 0: portrait mask 0: 1x1\n"
            "frame 0: portrait record 0: 626 numbers\n"
            "frame 0: portrait record 0: 626 numbers\n"
            "frame 0: portrait resource lower_teeth: " +
                fs::weakly_canonical(dir / "mouth/lower").string() +
                "\n"
                "frame 0: portrait resource wrinkle.jpg: none\n");

  const CameraHostFile none = ReadFile(dir, "");
  HostFileBridge without(none);
  EXPECT_FALSE(without.GetAI()->Offers(AIOperation::GetTessalyFaceData)) << "no portrait statement";
  EXPECT_FALSE(without.GetAI()->Offers(AIOperation::GetTessalyResourcePath));
}

TEST(HostFileTemplates, APortraitRecordFileIsReadWholeOrRefusedWithItsReason) {
  testing::TempDir dir;
  std::string numbers;
  // Ten numbers to a line, separated by spaces and newlines, so the reader has to take both. The
  // values run from 0 to 625, which makes the last one show that nothing was cut off.
  for (int i = 0; i < 626; ++i) numbers += std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
  std::string error;
  const std::optional<std::vector<double>> record =
      ReadPortraitRecord(dir.Write("good.record", numbers), error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->size(), 626u);
  EXPECT_EQ(record->back(), 625);
  // The position in the message counts from 0: in "1 two 3", 1 is value 0 and two is value 1. That
  // text is also too short, but the bad number is reported rather than the count.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {{"1 2 3", "at least 626 numbers, this one 3"}, {"1 two 3", "'two' is not a number (value 1)"}};
  for (const auto& c : cases) {
    // Cleared so that the message of the case before cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(ReadPortraitRecord(dir.Write("bad.record", c.text), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // error still holds the last case's message here, but none of those name missing.record, so the
  // check below sees a new one.
  EXPECT_FALSE(ReadPortraitRecord(dir / "missing.record", error));
  EXPECT_NE(error.find("missing.record"), std::string::npos) << error;
}

TEST(HostFileTemplates, TextureImagesAreMadeAbsoluteInTheirCall) {
  testing::TempDir dir;
  const CameraHostFile file = ReadFile(
      dir, "1: SetLyric([$TEX(a.png), $TEX($DIR/b.png)], [[255, 255, 255, 100]])\n2: F($TEX(a.png))\n");
  const std::string a = fs::weakly_canonical(dir / "a.png").string();
  const std::string b = fs::weakly_canonical(dir / "b.png").string();
  // a.png is used in both steps and listed once; the order is that of first use.
  EXPECT_EQ(file.textures, (std::vector<std::string>{a, b})) << "each image once";
  ASSERT_EQ(file.steps.size(), 2u);
  // The stored call text itself is rewritten with the absolute paths, and the remaining text,
  // nested list included, stays as it was. std::get throws if the step is not a call, which fails
  // the test.
  EXPECT_EQ(std::get<CallStep>(file.steps[0].action).call,
            "SetLyric([$TEX(" + a + "), $TEX(" + b + ")], [[255, 255, 255, 100]])");
}

// The status stays -1 unless the program ended by itself, so a crash is told apart from a refusal
// with status 1.
struct RenderRun {
  int status = -1;
  std::string err;
};

// `glimmora render` in DIR with the arguments, its stderr kept.
RenderRun Render(const testing::TempDir& dir, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  // The shell enters DIR first, so relative arguments resolve there and messages can show paths as
  // short as host/host.txt. Single quotes protect the paths against spaces; args is passed
  // unquoted because it holds several arguments.
  const std::string command = "cd '" + dir.path().string() + "' && '" + std::string(GLIMMORA_HOST) +
                              "' render " + args + " 2>'" + err + "' >/dev/null";
  // The result is a wait status that has to be decoded. The call returns after the program has
  // ended, so stderr.txt is complete when it is read.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(err)};
}

// Lays out a small project for each test: three frames, a host folder with masks and a picture,
// and a sibling folder that host files must not reach.
class HostFileTemplateRun : public ::testing::Test {
 protected:
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the runs");
    fs::create_directories(dir / "frames");
    fs::create_directories(dir / "host/masks");
    fs::create_directories(dir / "elsewhere");
    for (int i = 0; i < 3; ++i) {
      // Frames of a gradient, so that a frame shown shifted or scaled differs.
      ASSERT_TRUE(gpu::WritePng(dir / ("frames/f" + std::to_string(i) + ".png"),
                                glimmora::testing::Gradient(64, 96)));
      // One mask for each frame, at 32x48 half the frame's size in both directions.
      ASSERT_TRUE(gpu::WritePng(dir / ("host/masks/m" + std::to_string(i) + ".png"),
                                glimmora::testing::Solid(32, 48, 255, 0, 0)));
    }
    ASSERT_TRUE(gpu::WritePng(dir / "host/me.png", glimmora::testing::Solid(8, 8, 0, 255, 0)));
    // A readable picture outside the host folder, so that refusing it can only be about its place.
    ASSERT_TRUE(gpu::WritePng(dir / "elsewhere/me.png", glimmora::testing::Solid(8, 8, 0, 255, 0)));
    // Exists but does not decode; missing.png, used below, is not written at all. Together they
    // cover both ways an image can fail to load.
    dir.Write("host/broken.png", "not a picture");
  }
  RenderRun WithHost(const std::string& hostFile, const std::string& more = "") {
    // Paths inside the host file are relative to host/, while the arguments are relative to DIR:
    // "picture 1 me.png" finds host/me.png. The output folder is the same for every call, so a
    // test with several runs has to clear it in between.
    std::ofstream(dir / "host/host.txt") << hostFile;
    return Render(dir, "--frames frames --host host/host.txt --out out " + more);
  }
  testing::TempDir dir;
};

TEST_F(HostFileTemplateRun, ABadTemplateStatementEndsTheRunNamingItsLine) {
  // Some reasons stop early where a path or a system's wording would follow, and then pin the file
  // and line alone or with a few words. The $DIR case shows that writing the folder out does not
  // get around the folder check. me.record does not exist, so the repeated portrait has to be
  // found before any record is read.
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"mask\n", "host/host.txt:1: mask needs the folder"},
      {"mask masks\nmask masks\n", "host/host.txt:2: the mask video is given twice"},
      {"mask ../elsewhere\n",
       "host/host.txt:1: the mask folder ../elsewhere leads out of the host file's folder"},
      {"mask nothere\n", "host/host.txt:1: "},
      {"picture one me.png\n", "host/host.txt:1: the picture id 'one' is not a whole number"},
      {"picture 0 me.png\n", "host/host.txt:1: picture ids count from 1"},
      {"picture 1\n", "host/host.txt:1: the picture's image is missing"},
      {"# pictures\npicture 1 me.png\npicture-gl 1 me.png\n",
       "host/host.txt:3: picture 1 is given on line 2"},
      {"portrait me.png me.png\n", "host/host.txt:1: the portrait's record is missing"},
      {"portrait me.png me.png me.record\nportrait me.png me.png me.record\n",
       "host/host.txt:2: the portrait is given on line 1 already"},
      {"portrait ../elsewhere/me.png me.png me.record\n",
       "host/host.txt:1: the portrait's photo ../elsewhere/me.png leads out of the host file's folder"},
      {"portrait-resource lower_teeth\n", "host/host.txt:1: the portrait resource's path is missing"},
      {"portrait-resource tongue t\nportrait-resource tongue u\n",
       "host/host.txt:2: the portrait resource tongue is given on line 1 already"},
      {"picture 2 ../elsewhere/me.png\n",
       "host/host.txt:1: the picture ../elsewhere/me.png leads out of the host file's folder"},
      {"\npicture-gl 2 $DIR/../elsewhere/me.png\n", "host/host.txt:2: the picture "},
      {"photos many\n", "host/host.txt:1: the photo count 'many' is not a whole number"},
      {"photos 2\nphotos 3\n", "host/host.txt:2: the photo count is given twice"},
      {"1: changed\n", "host/host.txt:1: the picture id is missing"},
      {"1: changed 1 2\n", "host/host.txt:1: '2' follows the statement"},
      {"1: frame-index -2\n", "host/host.txt:1: the frame index is 0 or more, or none"},
      {"1: frame-index soon\n", "host/host.txt:1: the frame index 'soon' is not a whole number"},
      {"1: frame-index none 2\n", "host/host.txt:1: '2' follows the statement"},
      {"1: F($TEX(../elsewhere/me.png))\n",
       "host/host.txt:1: the texture image ../elsewhere/me.png leads out"},
      {"changed 1\n", "host/host.txt:1: 'changed' needs a frame number: F: changed ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Removed so that a frame found after the run can only come from this case.
    fs::remove_all(dir / "out");
    const RenderRun run = WithHost(c.file);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // A bad statement has to stop the run before the first frame is written, not when its own
    // frame is reached.
    EXPECT_FALSE(fs::exists(dir / "out/f0.png"));
  }
}

TEST_F(HostFileTemplateRun, AnImageThatCannotBeReadEndsTheRunWithItsPath) {
  // These statements are well formed, so the failure comes from loading. The first two portrait
  // cases pass me.png as the record, which is no list of numbers either; since broken.png must be
  // named, the bad image has to be reported even so.
  for (const char* file : {"1: F($TEX(broken.png))\n", "picture 1 broken.png\n", "picture-gl 1 broken.png\n",
                           "1: F($TEX(missing.png))\n", "portrait broken.png me.png me.png\n",
                           "portrait me.png broken.png me.png\n", "portrait me.png me.png missing.png\n"}) {
    SCOPED_TRACE(file);
    fs::remove_all(dir / "out");
    const RenderRun run = WithHost(file);
    // Status 1 is an orderly refusal; a crash would give -1.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("host/"), std::string::npos) << run.err;
    // Either name will do, because each case uses just one of the two files.
    EXPECT_TRUE(run.err.find("broken.png") != std::string::npos ||
                run.err.find("missing.png") != std::string::npos)
        << run.err;
    // Even an image first used in frame 1 is loaded up front, so frame 0 must not have been
    // written.
    EXPECT_FALSE(fs::exists(dir / "out/f0.png"));
  }
}

// The calls of a template host: the mask video every frame, a lyric call with nested lists and host
// textures; every one answers true and nothing is refused.
TEST_F(HostFileTemplateRun, TheTemplateCallsOfAHostReachTheirEntriesWhole) {
  // Frame 1 raises the change flag and makes the lyric call, and frame 2 drops the frame index and
  // sets a mask texture by call, so the statements are mixed with calls in one run of three
  // frames.
  const RenderRun run = WithHost(
      "mask masks\npicture 1 me.png\npicture-gl 2 me.png\nphotos 2\n"
      "1: changed 1\n2: frame-index none\n"
      "1: SetLyric([$TEX(me.png)], [[255, 255, 255, 100]], [2.5], [[8, 8]], [[0, 0]], [true])\n"
      "2: SetMaskVideoTexture($TEX(me.png), [8, 8])\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // A refused call would be noted in the log, so the exit status alone is not taken as proof.
  const std::string log = Read(dir / "out/render.log");
  EXPECT_EQ(log.find("Exec:"), std::string::npos) << log;
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
  for (const char* name : {"out/f0.png", "out/f1.png", "out/f2.png"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// Without a package the frames pass through the layer chain unchanged, on a phone as on the desktop.
TEST_F(HostFileTemplateRun, APhonePlatformPassesTheFramesThroughAsTheDesktopDoes) {
  // The reference run names no platform. Its output has its own folder, which the phone runs below
  // leave untouched.
  const RenderRun desktop = Render(dir, "--frames frames --out desktop");
  ASSERT_EQ(desktop.status, 0) << desktop.err;
  for (const char* platform : {"android", "ios"}) {
    SCOPED_TRACE(platform);
    const std::string out = std::string("phone-") + platform;
    const RenderRun phone =
        Render(dir, "--frames frames --platform " + std::string(platform) + " --out " + out);
    ASSERT_EQ(phone.status, 0) << phone.err;
    for (const char* name : {"f0.png", "f1.png", "f2.png"}) {
      const std::optional<gpu::Image> a = gpu::LoadImageFile(dir / ("desktop/" + std::string(name)));
      const std::optional<gpu::Image> b = gpu::LoadImageFile(dir / (out + "/" + name));
      // Both images are dereferenced next, so a missing one has to end the test here.
      ASSERT_TRUE(a && b) << name;
      // The bytes must be equal, with no tolerance: a pass that rounded a colour by one step would
      // fail.
      EXPECT_EQ(a->pixels, b->pixels) << name;
    }
  }
  // f0.png is no points file, yet the message has to be about the platform, so the combination is
  // refused before the file's content matters.
  const RenderRun refused = Render(dir, "--frames frames --platform android --points frames/f0.png --out x");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--points and --landmarks go with a desktop platform"), std::string::npos)
      << refused.err;
}

// --test-data: every sub-folder of the folder is found under test: through the runtime's file service,
// beside the laid-out recording on the desktop and in a folder of its own on a phone.
TEST_F(HostFileTemplateRun, TheTestDataIsFoundUnderTestWithAndWithoutARecording) {
  // The file counts below belong to the shipped example folders: adding a file to customtexture or
  // mask changes the 3 or the 30.
  const std::string data = std::string(GLIMMORA_EXAMPLES_DIR) + "/templatetest";
  for (const char* platform : {"windows", "android"}) {
    SCOPED_TRACE(platform);
    const std::string out = std::string("data-") + platform;
    const RenderRun run = Render(dir, "--frames frames --platform " + std::string(platform) +
                                          " --test-data '" + data + "' --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = Read(dir / (out + "/render.log"));
    EXPECT_NE(log.find("test data laid out: test:customtexture/ (3 files)"), std::string::npos) << log;
    EXPECT_NE(log.find("test data laid out: test:mask/ (30 files)"), std::string::npos) << log;
  }
  const RenderRun without = Render(dir, "--frames frames --out plain");
  ASSERT_EQ(without.status, 0) << without.err;
  // Without the option the log must not mention test data at all. This is a search for absence, so
  // it relies on the status check above to show that the run took place.
  EXPECT_EQ(Read(dir / "plain/render.log").find("test data"), std::string::npos);
  const RenderRun missing = Render(dir, "--frames frames --test-data nothere --out none");
  EXPECT_EQ(missing.status, 1);
  // The whole of stderr is compared: one line, with the folder named as it was given and nothing
  // else printed.
  EXPECT_EQ(missing.err, "glimmora render: nothere: no such test data folder\n");
}

}  // namespace
}  // namespace glimmora::host
