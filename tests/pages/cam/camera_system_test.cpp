// The camera system wrapper over the engine's camera system: its fixed answers without one, the order
// of its native calls and trace lines, the pre-processing component it makes once and the parameters
// that reach it, and the stand-in camera's frames, face points and scaled delivery.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/cam/camera_device_manager.h"
#include "pages/cam/camera_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_system.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/runtime_per_test.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::pages::cam {
namespace {

using corelib::LogLevel;
using value::Value;

// A 4 x 2 picture whose pixel (x, y) is (x * 60, y * 100, 7, 255).
tamrixcore::PixelStreamPtr Gradient() {
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = {4, 2};
  // Rows are the outer loop, so pixel (x, y) begins at byte (y * 4 + x) * 4. The largest values,
  // 180 and 100, fit a byte, so the casts lose nothing.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      stream->pixels.insert(stream->pixels.end(),
                            {static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 100), 7, 255});
  return stream;
}

// Keeps the texts of exactly one level in the order they were logged. Comparing the result with a
// whole vector therefore checks wording, order and number at once, and an extra line of that level
// fails the test too.
std::vector<std::string> Texts(const corelib::LogCapture& log, LogLevel level) {
  std::vector<std::string> texts;
  for (const corelib::LogCapture::Line& line : log.Lines())
    if (line.level == level) texts.push_back(line.text);
  return texts;
}

// Pairs a native camera system over a counting device with a wrapper that points at it. This
// wrapper is not the one the runtime hands out: that one has no native system and is used where
// the fixed answers are tested.
class CameraSystemTest : public ::testing::Test {
 protected:
  // The capture function holds this fixture's address, so a device made here, and a camera system
  // built from it, must not outlive the fixture. Each capture raises the count, which lets a test
  // tell a pull that reached the device from one refused earlier.
  tamrixcore::CameraDevice Device() {
    tamrixcore::CameraDevice device;
    device.capture = [this]() -> std::optional<tamrixcore::CameraFrame> {
      ++pulls;
      return tamrixcore::CameraFrame{Gradient(), {{1, 2}, {3, 4}}};
    };
    return device;
  }

  CameraDeviceManager& devices = runtime::Current().Get<CameraDeviceManager>();
  int pulls = 0;
  // The order of these members matters. The wrapper takes the address of the native system and a
  // reference to the manager, so both stand before it, and the reverse order of destruction
  // removes the wrapper first.
  tamrixcore::CameraSystem native{Device()};
  CameraSystem camera{runtime::Current(), &native, devices};
};

TEST_F(CameraSystemTest, WithoutNativeSystemEveryOperationGivesItsFixedAnswer) {
  CameraSystem& absent = runtime::Current().Get<CameraSystem>();  // this runtime's host has none
  ASSERT_EQ(absent.Native(), nullptr);
  corelib::LogCapture log;
  EXPECT_FALSE(absent.CamOpen("0"));
  // With a native system CamOpen logs three lines. Here the first is written and the method
  // returns before the status line, so the check for the native system comes after the opening
  // trace.
  EXPECT_EQ(Texts(log, LogLevel::Error), std::vector<std::string>{"[main:CamOpen]"})
      << "its first trace only";
  EXPECT_FALSE(absent.CamClose());
  EXPECT_FALSE(absent.CamStartPreview());
  // A closed camera has status 0, so -1 lets a caller tell a missing native system from a closed
  // camera.
  EXPECT_EQ(absent.GetCameraStatus(), -1);
  EXPECT_FALSE(absent.ExecuteParameter(Value("p")));
  // The kind of the answer changes here: an empty table without a native system, but the device's
  // text with one. A caller has to accept both.
  const value::TablePtr device = absent.CamGetDevice().asTable();
  EXPECT_TRUE(device && device->empty());
  EXPECT_TRUE(absent.QueryParameter(Value("q")).isText(""));
  EXPECT_EQ(absent.CamGetAPI(), 0);
  EXPECT_FALSE(absent.CamSetListener(Value("l")));
  EXPECT_TRUE(absent.Render());
  absent.SetOutputSize(720, 1280);
  EXPECT_EQ(absent.Preprocess(), nullptr) << "no start made a component";
  // The list also shows which calls stay silent at this level: CamClose, GetCameraStatus,
  // ExecuteParameter, CamGetAPI, Render and SetOutputSize add nothing. CamGetDevice still writes
  // its closing trace although there is no device to ask.
  EXPECT_EQ(Texts(log, LogLevel::Error),
            (std::vector<std::string>{"[main:CamOpen]", "[main:CamStartPreview]", "main:CamGetDevice4",
                                      "CamQueryParameters parameterType:q", "CamSetListener 0:l"}));
  EXPECT_TRUE(Texts(log, LogLevel::Warning).empty());
}

TEST_F(CameraSystemTest, OpenPreviewAndCloseCallTheNativeSystemInOrder) {
  corelib::LogCapture log;
  EXPECT_TRUE(camera.CamOpen("0"));
  EXPECT_EQ(camera.GetCameraStatus(), tamrixcore::CameraSystem::kOpened);
  EXPECT_TRUE(camera.CamStartPreview());
  EXPECT_EQ(camera.GetCameraStatus(), tamrixcore::CameraSystem::kPreviewing);
  // CamStartPreview does two things on the native system: it starts the preview, which the status
  // shows, and it starts the processing pipeline, which has to be asked for separately.
  EXPECT_TRUE(native.PipelineRuns());
  // The answer is that of the pipeline's stop, not of the closing itself. The failure test closes
  // without a running pipeline and gets false.
  EXPECT_TRUE(camera.CamClose()) << "the running pipeline stopped";
  EXPECT_EQ(camera.GetCameraStatus(), tamrixcore::CameraSystem::kClosed);
  EXPECT_FALSE(native.PipelineRuns());
  // The status lines hold the state before the native call: 0 before the opening and 1 before the
  // preview. A successful CamClose adds no line.
  EXPECT_EQ(Texts(log, LogLevel::Error),
            (std::vector<std::string>{"[main:CamOpen]", "camera status = 0", "main:CamOpen",
                                      "[main:CamStartPreview]", "camera status = 1", "main:StartPreview"}));
}

TEST_F(CameraSystemTest, FailuresAreLoggedButOpenAndPreviewStillAnswerTrue) {
  corelib::LogCapture log;
  // The answer does not depend on the native result, so a caller who needs to know whether the
  // camera opened must read the status afterwards.
  EXPECT_TRUE(camera.CamOpen("9")) << "an id the device has not: the status tells";
  EXPECT_EQ(camera.GetCameraStatus(), tamrixcore::CameraSystem::kClosed);
  EXPECT_TRUE(camera.CamStartPreview()) << "nothing previews, the pipeline does not start";
  EXPECT_FALSE(native.PipelineRuns());
  EXPECT_FALSE(camera.CamClose()) << "no pipeline ran: the stop fails";
  EXPECT_TRUE(camera.Render()) << "a refresh of a closed camera fails, Render answers true";
  // The error of the failed start lies between the status line and the closing trace, so
  // CamStartPreview runs to its end after a failure. CamClose and Render log a line here that they
  // do not log on success.
  EXPECT_EQ(Texts(log, LogLevel::Error),
            (std::vector<std::string>{"[main:CamOpen]", "camera status = 0", "main:CamOpen",
                                      "[main:CamStartPreview]", "camera status = 0", "camSystem:Start ERROR",
                                      "main:StartPreview", "camSystem:PiplineStop ERROR",
                                      "camSystem:RefreshBufferToRender"}));
}

TEST_F(CameraSystemTest, TwoStartsMakeOneComponentAndAddTheEntitiesTwice) {
  camera.CamOpen("0");
  camera.CamStartPreview();
  // Holding the component by shared pointer keeps it alive over the close. The later comparison of
  // pointers then proves that the same object is used again, not a new one at the same address.
  const std::shared_ptr<tamrixcore::PreprocessComponent> first = camera.Preprocess();
  ASSERT_NE(first, nullptr);
  camera.CamClose();
  camera.CamOpen("0");
  camera.CamStartPreview();
  EXPECT_EQ(camera.Preprocess(), first);
  const std::vector<tamrixcore::ProcessEntityInfo>& entities = native.PipelineEntities();
  // Each start adds a transform and a face-point entity, and closing does not remove them: 2
  // starts x 2 entities = 4. The ASSERT stops the test before the loop could read past a shorter
  // list.
  ASSERT_EQ(entities.size(), 4u);
  // The loop steps over pairs, the even index being the transform and the odd one the face points.
  // The face points name the transform as their dependency, while the transform depends on
  // nothing.
  for (std::size_t i = 0; i < entities.size(); i += 2) {
    EXPECT_EQ(entities[i].GetType(), tamrixcore::PET_TRANSFORM);
    EXPECT_TRUE(entities[i].GetDependTypes().empty());
    EXPECT_EQ(entities[i + 1].GetType(), tamrixcore::PET_FACE_POINT106);
    EXPECT_EQ(entities[i + 1].GetDependTypes(),
              std::vector<tamrixcore::ProcessEntityType>{tamrixcore::PET_TRANSFORM});
  }
  EXPECT_EQ(first->Parameters().resultCallBack, "");
  EXPECT_EQ(first->GetComponentType(), tamrixcore::CT_PREPROCESS);
}

TEST_F(CameraSystemTest, ParametersReachTheComponentOnlyOnceAStartMadeIt) {
  corelib::LogCapture log;
  camera.SetOutputSize(720, 1280);
  camera.SetFaceSmoothParams(0.5f, 2);
  camera.SetVornParams(true, 1, true, 1, true);
  // This looks at lines of every level, so the setters return before their warning trace as long
  // as no component exists.
  EXPECT_TRUE(log.Lines().empty()) << "before the first start: nothing, no log";
  camera.CamOpen("0");
  camera.CamStartPreview();
  // The camera is closed again on purpose: the component outlives the close, so the setters below
  // must still reach it.
  camera.CamClose();
  // Drops what open, preview and close have logged, so that the comparison below sees the setters
  // alone.
  log.Clear();
  camera.SetOutputSize(720, 1280);
  camera.SetFaceSmoothParams(0.5f, 2);
  camera.SetVornParams(false, 0.25f, true, 1.5f, false);
  // The texts are compared exactly, including the six decimals and the space that ends the
  // SetFaceSmoothParams line. SetVornParams takes five arguments but its trace shows just the
  // first.
  EXPECT_EQ(Texts(log, LogLevel::Warning),
            (std::vector<std::string>{"[SetOutputSize] w = 720.000000 h = 1280.000000",
                                      "[SetFaceSmoothParams] strength 0.500000 modelLevel 2.000000 ",
                                      "[SetVornParams] enableVnr false "}));
  const tamrixcore::PreprocessParameters& p = camera.Preprocess()->Parameters();
  EXPECT_EQ(p.outputSize, maths::vector2(720, 1280)) << "reached the component with the camera closed";
  // The values 0.5, 0.25 and 1.5 are exact in binary floating point, so they can be compared for
  // equality without a tolerance.
  EXPECT_EQ(p.smoothStrength, 0.5f);
  EXPECT_EQ(p.smoothModelLevel, 2.0f);
  EXPECT_FALSE(p.enableVnr);
  EXPECT_EQ(p.vnrLightValue, 0.25f);
  EXPECT_TRUE(p.enableVls);
  EXPECT_EQ(p.vlsScale, 1.5f);
  EXPECT_FALSE(p.vlsFullRange);
}

TEST_F(CameraSystemTest, PassThroughOperationsAreTracedAndRecorded) {
  corelib::LogCapture log;
  EXPECT_TRUE(camera.ExecuteParameter(Value("iso=200")));
  // The query gives the whole recorded text, name and value, not the bare value 200.
  EXPECT_TRUE(camera.QueryParameter(Value("iso")).isText("iso=200"));
  EXPECT_TRUE(camera.CamSetListener(Value("onFrame")));
  EXPECT_EQ(camera.CamGetAPI(), 2);
  // One parameter was executed and one queried; the size of 1 shows that a query records nothing.
  EXPECT_EQ(native.Parameters().size(), 1u);
  ASSERT_EQ(native.Listeners().size(), 1u);
  EXPECT_TRUE(native.Listeners()[0].isText("onFrame"));
  // ExecuteParameter and CamGetAPI leave no line at this level. CamSetListener logs three numbered
  // steps here; without a native system it gets no further than step 0.
  EXPECT_EQ(Texts(log, LogLevel::Error),
            (std::vector<std::string>{"CamQueryParameters parameterType:iso",
                                      "CamQueryParameters parameter:iso=200", "CamSetListener 0:onFrame",
                                      "CamSetListener 1", "CamSetListener 2"}));
}

TEST_F(CameraSystemTest, CamGetDeviceLogsTheZoomsOfTheDeviceText) {
  // One row gives the device text and the expected beginnings of the error lines, in order. The
  // first member is the label printed when a check fails.
  struct Case {
    const char* what;
    std::string description;
    std::vector<std::string> lines;
  };
  const std::string good = tamrixcore::CameraDevice::DefaultDescription();
  const Case cases[] = {
      {"the stand-in's own description",
       good,
       {"GetCameraDevice device:" + good, "GetCameraDevice defaultZoom:1", "GetCameraDevice maxZoom:8",
        "main:CamGetDevice4"}},
      {"a text that does not decode reads as an empty device",
       "{\"chs\": ",
       {"GetCameraDevice device:{\"chs\": ", "LoadJsonString: not valid JSON",
        "GetCameraDevice defaultZoom:0", "GetCameraDevice maxZoom:0", "main:CamGetDevice4"}},
  };
  for (const Case& c : cases) {
    // A camera system takes its device when it is built, so each row needs its own system and
    // wrapper. The system is declared first because the wrapper points at it.
    tamrixcore::CameraDevice device = Device();
    device.description = c.description;
    tamrixcore::CameraSystem other(device);
    CameraSystem wrapper(runtime::Current(), &other, devices);
    corelib::LogCapture log;
    // Even the text that cannot be decoded comes back unchanged. Decoding serves the two zoom
    // lines, which read 0 when it fails.
    EXPECT_TRUE(wrapper.CamGetDevice().isText(c.description)) << c.what << ": the text, not its decoding";
    const std::vector<std::string> lines = Texts(log, LogLevel::Error);
    // The sizes must agree before the loop, which uses one index for both vectors.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
    // Finding the expected text at position 0 means that the line starts with it. A line may go on
    // after that, so the test does not fix whatever detail follows the beginning.
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << c.what << ": " << lines[i];
  }
}

TEST_F(CameraSystemTest, TheStandInDeliversFramesWhilePreviewingAtTheAppliedOutputSize) {
  tamrixcore::PixelStream stream;
  EXPECT_FALSE(native.UpdateTextureStream(stream)) << "closed";
  camera.CamOpen("0");
  EXPECT_FALSE(native.UpdateTextureStream(stream)) << "open, not previewing";
  // Both refusals came before the device was asked: the capture function has not run at all.
  EXPECT_EQ(pulls, 0);
  camera.CamStartPreview();
  ASSERT_TRUE(native.UpdateTextureStream(stream));
  EXPECT_EQ(stream.size, maths::vector2(4, 2));
  EXPECT_EQ(stream.pixels, Gradient()->pixels);
  // The points belong to the frame just pulled. They are read from the native system because the
  // stream carries nothing but size and pixels.
  EXPECT_EQ(native.FacePoints(), (std::vector<maths::vector2>{{1, 2}, {3, 4}}))
      << "the face-point entity runs";

  camera.SetOutputSize(2, 4);
  ASSERT_TRUE(native.UpdateTextureStream(stream));
  EXPECT_EQ(stream.size, maths::vector2(4, 2)) << "the size applies at the next refresh";
  // Render performs the refresh that makes the camera take over the component's output size.
  // Without it the next pull would still deliver 4 x 2.
  EXPECT_TRUE(camera.Render());
  ASSERT_TRUE(native.UpdateTextureStream(stream));
  ASSERT_EQ(stream.size, maths::vector2(2, 4));
  // Each pixel is the source pixel under its centre: x in {0.5, 1.5} of 2 -> source x 1, 3; y in
  // {0.5 .. 3.5} of 4 -> source y 0, 0, 1, 1.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) {
      // The delivered picture is 2 pixels wide with 4 bytes each, so pixel (1, 3) begins at byte
      // (3 * 2 + 1) * 4 = 28.
      const std::uint8_t* p = &stream.pixels[(y * 2 + x) * 4];
      // For the last pixel, x = 1 gives (2 * 1 + 1) * 60 = 180, the red of source column 3. In the
      // next check y = 3 gives 3 / 2 = 1 by integer division, so 100, the green of source row 1.
      EXPECT_EQ(p[0], (2 * x + 1) * 60) << x << "," << y;
      EXPECT_EQ(p[1], (y / 2) * 100) << x << "," << y;
    }
  // Three pulls succeeded, one before the new size, one before the refresh and one after it. Each
  // took exactly one frame from the device, and scaling did not ask for a second.
  EXPECT_EQ(pulls, 3);
}

TEST_F(CameraSystemTest, WithoutAFrameThePullAnswersFalseAndLeavesTheStream) {
  tamrixcore::CameraDevice device;
  device.capture = [] { return std::optional<tamrixcore::CameraFrame>(); };
  tamrixcore::CameraSystem empty(device);
  // The native system is driven directly here, so a preview without a pipeline is enough for a
  // pull to reach the device.
  empty.Open("0");
  empty.StartPreview();
  // The stream starts with known pixels, because with an empty one a pull that cleared it would go
  // unnoticed.
  tamrixcore::PixelStream stream = *Gradient();
  EXPECT_FALSE(empty.UpdateTextureStream(stream));
  EXPECT_EQ(stream.pixels, Gradient()->pixels);
}

// The shared pull hands the device's own frame over; a scaled frame is the camera's, and a frame that
// someone still shows (the quad's texture) is never written over by a later pull.
TEST_F(CameraSystemTest, TheSharedPullHandsTheFrameOverAndNeverRewritesAHeldScaledFrame) {
  // The capture function writes to these two variables by reference, so they are declared before
  // the device and the systems that may call it.
  tamrixcore::PixelStreamPtr last;
  std::uint8_t value = 0;
  tamrixcore::CameraDevice device;
  device.capture = [&]() -> std::optional<tamrixcore::CameraFrame> {
    // Every frame is filled with its own number, beginning at 1. Scaling cannot change a uniform
    // picture, so the value of any delivered byte tells which pull it came from.
    last = tamrixcore::MakeConstStream(4, 2, tamrixcore::PF_R8G8B8A8, ++value);
    return tamrixcore::CameraFrame{last, {}};
  };
  tamrixcore::CameraSystem other(device);
  CameraSystem wrapper(runtime::Current(), &other, devices);
  tamrixcore::PixelStreamPtr stream = Gradient();
  // A second pointer to the same stream makes it possible to see whether a refused pull replaced
  // the pointer itself, not just the content.
  const tamrixcore::PixelStreamPtr before = stream;
  EXPECT_FALSE(other.UpdateTextureStream(stream)) << "closed";
  EXPECT_EQ(stream, before) << "the stream untouched";
  wrapper.CamOpen("0");
  wrapper.CamStartPreview();
  ASSERT_TRUE(other.UpdateTextureStream(stream));
  EXPECT_EQ(stream, last) << "the device's frame, not a copy";

  wrapper.SetOutputSize(2, 4);
  EXPECT_TRUE(wrapper.Render());
  std::vector<tamrixcore::PixelStreamPtr> shown;  // each scaled frame, held as a texture would
  // The pulls 0 to 3 take device frames 2 to 5, as frame 1 went to the unscaled pull. Holding
  // pulls 0 and 2 while letting pull 1 go gives the camera both a buffer it may use again and
  // buffers it must leave alone.
  for (int pull = 0; pull < 4; ++pull) {
    ASSERT_TRUE(other.UpdateTextureStream(stream));
    ASSERT_EQ(stream->size, maths::vector2(2, 4));
    if (pull % 2 == 0) shown.push_back(stream);  // every other one let go again
  }
  ASSERT_EQ(shown.size(), 2u);
  // Had a later pull written into a held frame, its bytes would show a higher number than 2. The
  // count 2 * 4 * 4 is width, height and bytes per pixel, 32 in all.
  EXPECT_EQ(shown[0]->pixels, std::vector<std::uint8_t>(2 * 4 * 4, 2)) << "the first scaled frame";
  EXPECT_EQ(shown[1]->pixels, std::vector<std::uint8_t>(2 * 4 * 4, 4)) << "the third";
  EXPECT_EQ(stream->pixels, std::vector<std::uint8_t>(2 * 4 * 4, 5)) << "the last";
}

// The module as a script requires it: the wrapper of this runtime, without native system here.
TEST_F(CameraSystemTest, ScriptsRequireTheWrapper) {
  script::ScriptHost& host = runtime::Current().Get<script::ScriptHost>();
  // The calls mix dot and colon, and both forms must reach the same operation. Booleans pass
  // through tostring because table.concat accepts strings and numbers but raises an error for a
  // boolean.
  const script::CompileResult compiled = host.CompileText("test:camsys.lua", R"(
      local C = require "cam.CameraSystem"
      return table.concat({tostring(C.CamOpen("0")), tostring(C:CamStartPreview()), C.GetCameraStatus(),
                           C.QueryParameter("x"), C.CamGetAPI(), tostring(C.Render())}, ","))");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<Value> answer = host.Run(compiled.chunk);
  ASSERT_TRUE(answer && answer->isString());
  // The fields follow the order of the calls: open and preview refused, status -1, then the text
  // of the query, which adds nothing between its commas, API 0 and Render's true.
  EXPECT_EQ(*answer->asString(), "false,false,-1,,0,true");
}

// The module's parameter operations read what is no number as 0 and a switch as the truth of what it
// gets, with a dot or a colon; a call of another operation with the wrong kind changes nothing.
TEST_F(CameraSystemTest, TheModulesParameterOperationsReadTheirArgumentsLeniently) {
  script::ScriptHost& host = runtime::Current().Get<script::ScriptHost>();
  // Registers a module made from the fixture's own wrapper under a separate name. Requiring
  // cam.CameraSystem would give the runtime's wrapper, which has no component to receive the
  // parameters.
  host.RegisterModule("test.camsys", Value(camera.MakeModule(runtime::Current().Get<value::ClassTable>())));
  camera.CamOpen("0");
  // The start has to come before the script, since the setters do nothing until a component
  // exists.
  camera.CamStartPreview();
  const script::CompileResult compiled = host.CompileText("test:camparams.lua", R"(
      local C = require "test.camsys"
      C:SetOutputSize("wide", 640)
      C.SetFaceSmoothParams(0.5)
      C:SetVornParams(1, nil, false, "2", {})
      return tostring(C:CamOpen({}))
  )");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<Value> answer = host.Run(compiled.chunk);
  ASSERT_TRUE(answer && answer->isString());
  const tamrixcore::PreprocessParameters& p = camera.Preprocess()->Parameters();
  // The text "wide" is no number and becomes 0, while 640 passes through. A bad argument does not
  // make the call drop the good one beside it.
  EXPECT_EQ(p.outputSize, maths::vector2(0, 640));
  EXPECT_EQ(p.smoothStrength, 0.5f);
  // The script passes one argument, so the missing level is read as 0 like any other value that is
  // no number.
  EXPECT_EQ(p.smoothModelLevel, 0.0f);
  // The five arguments 1, nil, false, "2" and {} give true, 0, false, 0 and true. Truth follows
  // Lua, where everything but nil and false counts as true, and the text "2" is not converted to a
  // number.
  EXPECT_TRUE(p.enableVnr);
  EXPECT_EQ(p.vnrLightValue, 0.0f);
  EXPECT_FALSE(p.enableVls);
  EXPECT_EQ(p.vlsScale, 0.0f);
  EXPECT_TRUE(p.vlsFullRange);
}

}  // namespace
}  // namespace glimmora::pages::cam
