// The keypoint parse services and their front-ends: frames built on the service threads arrive on the
// script thread in line order, bad lines are logged by number and take no frame, a missing file is
// reported, the photo service interleaves its files line by line up to 501 lines, and the front-ends
// check the files and take the picture ids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/services/callback_registry.h"
#include "platform/corelib/services/services_system.h"
#include "template_host_fixture.h"
#include "templates/keypoints/keypoint_file_parser.h"
#include "templates/keypoints/parse_services.h"
#include "templates/keypoints/video_keypoint_reading.h"
#include "testing/temp_dir.h"
#include "value/function.h"

namespace glimmora::templates::keypoints {
namespace {

using corelib::ServiceValue;
using testing::Platform;

// A line whose top-left corner is (n, 2n) on the reference image: frame n of a file.
std::string Line(int n) {
  // The eight numbers are four corner pairs. Line(3) gives "3 6 720 0 0 1280 720 1280", so just
  // the first corner moves with n and the other three stay on the corners of a 720 x 1280 image.
  return std::to_string(n) + " " + std::to_string(2 * n) + " 720 0 0 1280 720 1280\n";
}

// Counting starts at 1, so frame n sits on the file's line n and LineOf returns a one-based line
// number.
std::string Lines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += Line(n);
  return text;
}

// The top-left corner's x in pixels: which line a frame came from.
int LineOf(const FramePtr& frame) {
  // The corner is stored in the frame's own coordinates and turned back to pixels in floating
  // point, so the result is rounded before it is compared as an integer. The y argument is 0
  // because the x of the result is all that is read.
  return static_cast<int>(std::lround(frame->ToPixelCoordinates(frame->GetSquare()[0].x, 0).x));
}

// The order matters. Wait lets the service threads finish the tracked parses, then DeliverAnswers
// runs their queued answers on the calling thread. Delivering first could find the queue still
// empty and leave a reading without its frames.
void Deliver() {
  runtime::Runtime& rt = runtime::Current();
  rt.Get<KeypointParses>().Wait();
  rt.Get<corelib::IServicesSystem>().DeliverAnswers();
}

// The directory and the log capture are members, so each test gets fresh ones: files of the same
// name in two tests do not meet, and a log line from an earlier test cannot satisfy a later check.
class KeypointParse : public ::testing::Test {
 protected:
  runtime::Runtime& rt = runtime::Current();
  glimmora::testing::TempDir dir;
  corelib::LogCapture log;
};

TEST_F(KeypointParse, FramesArriveInLineOrderAndBadLinesKeepTheirNumbers) {
  const std::string file =
      dir.Write("720_1280_2.txt", Line(1) + "1 2 3 4 5 6 7\n" + Line(3) + Line(4) + "oops\n" + Line(6));
  VideoKeypointReading reading;
  ASSERT_TRUE(ParseKeypointFile(rt, reading, file, std::nullopt, {}));
  EXPECT_TRUE(reading.squareframes.empty()) << "nothing arrives before the script thread delivers";
  Deliver();
  ASSERT_EQ(reading.squareframes.size(), 4u);
  EXPECT_EQ(LineOf(reading.squareframes[0]), 1);
  EXPECT_EQ(LineOf(reading.squareframes[1]), 3) << "frame 2 is the file's third line";
  EXPECT_EQ(LineOf(reading.squareframes[2]), 4);
  EXPECT_EQ(LineOf(reading.squareframes[3]), 6);
  // The id is the third part of the file name, and it is set on the reading as well as on the
  // frames.
  EXPECT_EQ(reading.maskID, 2);
  EXPECT_EQ(reading.squareframes[0]->GetID(), 2);
  EXPECT_EQ(reading.squareframes[0]->vertexArray.size(), 121u);
  for (const char* line :
       {"Data file fullpath is: ", "Number count is: 7", "Keypoint data error! Line number: 2",
        "Line content is: 1 2 3 4 5 6 7", "Keypoint data error! Line number: 5", "Number count is: 0",
        "Line content is: oops"})
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, line)) << line;

  // Having no lines is not a failure: the parse is accepted and simply delivers nothing.
  const std::string empty = dir.Write("720_1280_3.txt", "");
  VideoKeypointReading none;
  ASSERT_TRUE(ParseKeypointFile(rt, none, empty, std::nullopt, {}));
  Deliver();
  EXPECT_TRUE(none.squareframes.empty()) << "an empty file gives no frame";
}

TEST_F(KeypointParse, TheFileNameGivesTheIdUnlessTheEntryConfiguresOne) {
  // A name error and a refused parse are separate outcomes. "720_1280.txt" lacks an id and
  // "720_1280_2_9.txt" has a part too many; both are reported, yet both parse because the size can
  // be read. "rect.txt" gives no size and is refused. A configured id wins over the name's (7 over
  // 2) and is set even on the refused reading. The extension is not needed.
  struct Case {
    const char* name;
    std::optional<std::int64_t> customID;
    bool nameError, parsed;
    std::optional<std::int64_t> maskID;
  } cases[] = {
      {"720_1280_2.txt", std::nullopt, false, true, 2},
      {"720_1280_2.txt", 7, false, true, 7},
      {"720_1280.txt", std::nullopt, true, true, std::nullopt},
      {"720_1280.txt", 5, true, true, 5},
      {"720_1280_2_9.txt", std::nullopt, true, true, 2},
      {"720_1280_2", std::nullopt, false, true, 2},
      {"rect.txt", 3, true, false, 3},
  };
  // The missing-file test below shows a front-end report that reaches the host on Android and not
  // on iOS, so the platform is fixed before reports are counted here.
  testing::RunAs(Platform::Android);
  auto bridge = testing::RegisterBridge(rt);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.customID ? " custom" : ""));
    // The log and the reports gather over the whole test. Without clearing them, the error of one
    // case would still be found in the next, which expects none.
    log.Clear();
    bridge->ai.errorReports.clear();
    const std::string file = dir.Write(c.name, Line(1));
    VideoKeypointReading reading;
    EXPECT_EQ(ParseKeypointFile(rt, reading, file, c.customID, {}), c.parsed);
    EXPECT_EQ(log.Contains(corelib::LogLevel::Error, "Key point file name error!"), c.nameError);
    EXPECT_EQ(bridge->ai.errorReports,
              c.nameError ? std::vector<std::int64_t>{3} : std::vector<std::int64_t>{});
    EXPECT_EQ(reading.maskID, c.maskID);
    // The reading belongs to this pass of the loop, so its frames have to be delivered before it
    // goes out of scope.
    Deliver();
    // A refused file delivers no frame, so there is nothing at index 0 to look at.
    if (c.parsed) {
      ASSERT_EQ(reading.squareframes.size(), 1u);
      EXPECT_EQ(reading.squareframes[0]->global_width, 720) << "the reference size is the name's";
      EXPECT_EQ(reading.squareframes[0]->global_height, 1280);
    }
  }
}

TEST_F(KeypointParse, AMissingFileIsReportedOnAndroidAtTheCheckAndEverywhereAtTheRead) {
  auto bridge = testing::RegisterBridge(rt);
  for (Platform platform : {Platform::Android, Platform::IOS}) {
    SCOPED_TRACE(testing::FlagOf(platform));
    testing::RunAs(platform);
    bridge->ai.errorReports.clear();
    VideoKeypointReading reading;
    const std::string missing = dir / "720_1280_4.txt";
    EXPECT_FALSE(ParseKeypointFile(rt, reading, missing, std::nullopt, {}));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, missing + " do not exist!"));
    // The name would give id 4, yet none is set: the existence check stops the parse before the id
    // is taken and before a service is kept on the reading.
    EXPECT_FALSE(reading.maskID);
    EXPECT_FALSE(reading.parseservice);
    EXPECT_EQ(bridge->ai.errorReports,
              platform == Platform::Android ? std::vector<std::int64_t>{1} : std::vector<std::int64_t>{});
  }
  // The service's own read of a file that went away: reported on every platform.
  testing::RunAs(Platform::IOS);
  bridge->ai.errorReports.clear();
  log.Clear();
  // Calling the service directly goes round the front-end's existence check, so the missing file
  // is met by the read on the service thread.
  corelib::ServiceProxyPtr service = rt.Get<corelib::IServicesSystem>().Create(kVideoParseModule);
  ASSERT_TRUE(service);
  EXPECT_EQ(service->Call("GetKeyPointCount").Get().at(0).asInteger(), 4);
  const value::FunctionPtr none =
      value::MakeFunction("none", [](const value::Values&) { return value::Values{}; });
  // The service takes its receiver as an agent and an index, not as a function, so the function
  // has to be registered before the call.
  const auto registration = rt.Get<core::CallbackRegistry>().RegisterCallback(none);
  const std::string gone = dir / "720_1280_5.txt";
  // Track makes this hand-made call known to KeypointParses. Without it the Wait inside Deliver
  // would not cover the call, and the report could come after the checks.
  rt.Get<KeypointParses>().Track(
      service->Call("PaserFile", {ServiceValue::agent(registration.agent),
                                  ServiceValue::integer(registration.index), ServiceValue::string(gone),
                                  ServiceValue::list({ServiceValue::number(720), ServiceValue::number(1280)}),
                                  ServiceValue::integer(5), ServiceValue()}));
  Deliver();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, gone + " do not exist!"));
  EXPECT_EQ(bridge->ai.errorReports, std::vector<std::int64_t>{1});
}

// With one service thread kept busy, the frames still arrive only through the script thread's
// delivery, on the script thread, in line order.
TEST_F(KeypointParse, AnswersRunOnlyOnTheScriptThread) {
  corelib::IServicesSystem& services = rt.Get<corelib::IServicesSystem>();
  // A module whose one function does nothing but hold its service thread for 100 ms.
  class Slow : public corelib::ServiceModule {
   public:
    Slow() {
      Define("Sleep", [](const corelib::ServiceValues&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return corelib::ServiceValues{};
      });
    }
  };
  services.RegisterModule("test.slow", [] { return std::make_unique<Slow>(); });
  services.SetThreadCount(1);  // when the threads have not started yet, every service shares one
  corelib::ServiceProxyPtr slow = services.Create("test.slow");
  // Sleep is called before the parse, so on a shared thread the parse has to queue behind it.
  slow->Call("Sleep");
  const std::thread::id script = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  std::vector<int> lines;
  // The lambda keeps references to the two vectors above, so they have to live until delivery is
  // over. The thread is noted before the frame is looked at, so a call without a frame is checked
  // too.
  const value::FunctionPtr receive = value::MakeFunction("receive", [&](const value::Values& args) {
    threads.push_back(std::this_thread::get_id());
    if (FramePtr frame = FrameOf(value::Arg(args, 0))) lines.push_back(LineOf(frame));
    return value::Values{value::Bool(true)};
  });
  const auto registration = rt.Get<core::CallbackRegistry>().RegisterCallback(receive);
  corelib::ServiceProxyPtr service = services.Create(kVideoParseModule);
  // The arguments are the receiver's agent and index, the path, the reference size, the id and a
  // last value left empty.
  const corelib::ServiceReply parse = service->Call(
      "PaserFile", {ServiceValue::agent(registration.agent), ServiceValue::integer(registration.index),
                    ServiceValue::string(dir.Write("720_1280_1.txt", Lines(20))),
                    ServiceValue::list({ServiceValue::number(720), ServiceValue::number(1280)}),
                    ServiceValue::integer(1), ServiceValue()});
  // This call is not tracked, so the test waits on the reply itself. The limit turns a stuck
  // service into a failed comparison below instead of a test that never ends.
  parse.WaitFor(std::chrono::seconds(10));
  EXPECT_TRUE(lines.empty()) << "the service has finished, the script thread has delivered nothing";
  services.DeliverAnswers();
  std::vector<int> expected(20);
  for (int n = 0; n < 20; ++n) expected[static_cast<std::size_t>(n)] = n + 1;
  EXPECT_EQ(lines, expected);
  // The comparison above has already shown that twenty frames came, so this loop does not pass for
  // want of calls.
  for (std::thread::id id : threads) EXPECT_EQ(id, script);
}

// A frame for a reading that has gone is passed over (the registry's slot is empty).
TEST_F(KeypointParse, AFrameForAReadingThatWentIsDiscarded) {
  // The reading is on the heap so that it can be destroyed at a chosen moment, after the parse has
  // finished and before its answers run.
  auto reading = std::make_unique<VideoKeypointReading>();
  ASSERT_TRUE(ParseKeypointFile(rt, *reading, dir.Write("720_1280_2.txt", Lines(5)), std::nullopt, {}));
  // Waiting before the reset makes sure the five frames are built and queued when the reading
  // goes. In the other order the test would depend on thread timing.
  rt.Get<KeypointParses>().Wait();
  reading.reset();
  EXPECT_NO_THROW(rt.Get<corelib::IServicesSystem>().DeliverAnswers());
}

// What the photo parser hands a photo mask sequence.
class Receiver : public PhotoKeypointReceiver {
 public:
  // The receivers of a test share one vector, which keeps the order of arrival across files; the
  // file number tells whose frame it was. The vector must outlive the receivers.
  Receiver(std::vector<std::pair<int, int>>& arrivals, int file) : arrivals_(arrivals), file_(file) {}
  void SetCustomID(std::optional<std::int64_t> id) override { customID = id; }
  void PushData(FramePtr frame) override { arrivals_.push_back({file_, LineOf(frame)}); }
  std::optional<std::int64_t> customID;
  bool customIDSet() const { return customID.has_value(); }

 private:
  std::vector<std::pair<int, int>>& arrivals_;
  int file_;
};

TEST_F(KeypointParse, ThePhotoServiceInterleavesItsFilesLineByLineUpTo501Lines) {
  std::vector<std::pair<int, int>> arrivals;
  auto first = std::make_shared<Receiver>(arrivals, 1), second = std::make_shared<Receiver>(arrivals, 2);
  KeypointFileParser& parser = rt.Get<KeypointFileParser>();
  parser.Initialize();
  // The files differ in reference size as well as in length. LineOf converts with the frame's own
  // size, so line numbers compare equally for both.
  ASSERT_TRUE(parser.ParseKeypointFile(
      {{dir.Write("720_1280_1.txt", Lines(3)), first}, {dir.Write("360_640_2.txt", Lines(600)), second}}));
  // The ids are there before Deliver: they are set on the script thread during the call, not by
  // the service.
  EXPECT_EQ(first->customID, 1);
  EXPECT_EQ(second->customID, 2);
  Deliver();
  ASSERT_GE(arrivals.size(), 6u);
  EXPECT_EQ(arrivals[0], (std::pair{1, 1}));
  EXPECT_EQ(arrivals[1], (std::pair{2, 1}));
  EXPECT_EQ(arrivals[2], (std::pair{1, 2}));
  EXPECT_EQ(arrivals[3], (std::pair{2, 2}));
  EXPECT_EQ(arrivals[4], (std::pair{1, 3}));
  EXPECT_EQ(arrivals[5], (std::pair{2, 3}));
  EXPECT_EQ(std::count_if(arrivals.begin(), arrivals.end(), [](auto a) { return a.first == 1; }), 3);
  // The second file has 600 lines but stops at 501, while the first ends after its 3. That makes
  // 504 arrivals: six alternating, then the long file alone.
  EXPECT_EQ(std::count_if(arrivals.begin(), arrivals.end(), [](auto a) { return a.first == 2; }), 501);
  EXPECT_EQ(arrivals.back(), (std::pair{2, 501}));
  const corelib::ServiceValues paths = parser.Service()->Call("GetTestData").Get();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].asList()->size(), 2u);

  // A sequence that went, and a parse after Clear, receive nothing.
  arrivals.clear();
  parser.Initialize();
  // This receiver is still alive at delivery, so its empty result comes from Clear and not from a
  // receiver that has gone.
  auto kept = std::make_shared<Receiver>(arrivals, 1);
  {
    auto going = std::make_shared<Receiver>(arrivals, 2);
    ASSERT_TRUE(parser.ParseKeypointFile({{dir / "720_1280_1.txt", kept}, {dir / "360_640_2.txt", going}}));
  }
  parser.Clear();
  Deliver();
  EXPECT_TRUE(arrivals.empty()) << "numbers the map no longer holds are passed over";
}

TEST_F(KeypointParse, ThePhotoParserRefusesAtTheFirstMissingFileAndParsesNothing) {
  testing::RunAs(Platform::Android);
  auto bridge = testing::RegisterBridge(rt);
  std::vector<std::pair<int, int>> arrivals;
  auto first = std::make_shared<Receiver>(arrivals, 1), third = std::make_shared<Receiver>(arrivals, 3);
  KeypointFileParser& parser = rt.Get<KeypointFileParser>();
  parser.Initialize();
  const std::string missing = dir / "720_1280_2.txt";
  // The files are taken in order. The third exists on disk, so its unset id shows that the walk
  // ended at the second, and the first file's id shows that ids are given out before the parse
  // starts.
  EXPECT_FALSE(parser.ParseKeypointFile({{dir.Write("720_1280_1.txt", Lines(3)), first},
                                         {missing, std::make_shared<Receiver>(arrivals, 2)},
                                         {dir.Write("720_1280_3.txt", Lines(3)), third}}));
  Deliver();
  EXPECT_EQ(first->customID, 1) << "the first has its id";
  EXPECT_FALSE(third->customID) << "the third was never reached";
  EXPECT_TRUE(arrivals.empty()) << "no file of the template is parsed";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, missing + " do not exist!"));
  EXPECT_EQ(bridge->ai.errorReports, std::vector<std::int64_t>{1});
}

// The authoring tool's file, read back through the video service: one frame a line, each corner on its
// straight path between the motion's keys.
TEST_F(KeypointParse, TheAuthoringToolWritesTheFramesOfAMotion) {
  // Two keys four frames apart move the corners by (200, 300), which is (50, 75) a frame. Five
  // frames, 0 to 4, include both keys.
  const std::string motion = dir.Write("motion.json", R"({"width": 720, "height": 1280, "id": 3, "frames": 5,
      "keys": [{"frame": 0, "corners": [[100, 200], [400, 200], [100, 600], [400, 600]]},
               {"frame": 4, "corners": [[300, 500], [600, 500], [300, 900], [600, 900]]}]})");
  const std::string tool = std::string(GLIMMORA_TEST_DATA) + "/../../tools/authoring/template_keypoints.py";
  // The command goes through a shell, so the paths are put in single quotes. A result of 0 means
  // the script ran to its end; it needs python3 on the path.
  ASSERT_EQ(
      std::system(("python3 '" + tool + "' '" + motion + "' '" + (dir / "out") + "' >/dev/null").c_str()), 0);
  VideoKeypointReading reading;
  // The tool names its file after the motion's width, height and id, so the parser reads all three
  // back from the name.
  ASSERT_TRUE(ParseKeypointFile(rt, reading, dir / "out/720_1280_3.txt", std::nullopt, {}));
  Deliver();
  ASSERT_EQ(reading.squareframes.size(), 5u);
  EXPECT_EQ(reading.maskID, 3);
  for (int frame = 0; frame < 5; ++frame) {
    const maths::vector2 topLeft = reading.squareframes[static_cast<std::size_t>(frame)]->ToPixelCoordinates(
        reading.squareframes[static_cast<std::size_t>(frame)]->GetSquare()[0].x,
        reading.squareframes[static_cast<std::size_t>(frame)]->GetSquare()[0].y);
    // Frame 2 lies halfway between the keys: 100 + 50 * 2 = 200, and for y 200 + 75 * 2 = 350.
    EXPECT_NEAR(topLeft.x, 100 + 50 * frame, 1e-3) << "frame " << frame;
    EXPECT_NEAR(topLeft.y, 200 + 75 * frame, 1e-3) << "frame " << frame;
  }
}

}  // namespace
}  // namespace glimmora::templates::keypoints
