// The shape-model head's demo page as a desktop test host drives it: made by name with its agent,
// Initialize over a head and a test expression of the test's own (below "docs:"), the sweep by Update
// and by the core timer on a clock driven by hand, the host's pushes, Abort; and its pixels: the
// blended marker and the turned pupil where the formulas put them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "avatar/entries/blendshapetransfer_main.h"
#include "avatar/heads/shapehead_fixture.h"
#include "feature/page_entry.h"
#include "platform/corelib/application.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::avatar::entries {
namespace {

namespace files = heads::testing::shapehead;

// Half of the camera's vertical field of 60 degrees; Pixel and Area use it to scale a depth to
// half the height of the view.
constexpr float kTan30 = 0.57735027f;

// The form in which the host pushes an expression: a table from target name to weight. A name
// given twice keeps its last weight.
value::Value Weights(const std::vector<std::pair<std::string, double>>& entries) {
  value::TablePtr map = value::Table::Make();
  for (const auto& [name, w] : entries) map->rawset(name, value::Value::number(w));
  return value::Value(map);
}

// The form in which the host pushes a gaze point (three numbers) or a matrix (sixteen), in the
// order given.
value::Value List(std::initializer_list<double> numbers) {
  value::TablePtr list = value::Table::Make();
  for (double n : numbers) list->push(value::Value::number(n));
  return value::Value(list);
}

// Where a rotation turns the axis (0, 0, 1).
maths::vector3 Turned(const maths::Quaternion& q) {
  // Comparing directions and not quaternions avoids the sign, since q and -q are the same
  // rotation. A roll about the axis itself does not show here.
  return q * maths::vector3(0, 0, 1);
}

class BlendshapeTransferMain : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    // The root is set before the page is made and initialized, so "docs:" paths lead into this
    // test's own folder.
    runtime.Get<corelib::IFileSystem>().SetRoot("docs:", folder.path().string() + "/");
    entry = runtime.Get<feature::PageEntries>().Make(kBlendshapeTransferMain, runtime);
    ASSERT_TRUE(entry);
    entry->SetAgent(value::Value(entry->Object()));
  }
  // The cast is unchecked; it holds because the tests make their entry under the name
  // kBlendshapeTransferMain.
  blendshapetransfer_main& Main() { return static_cast<blendshapetransfer_main&>(*entry); }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  corelib::ITimerSystem& Timer() { return runtime.Get<corelib::ITimerSystem>(); }
  // The head below docs:girlHead and the test expression below docs:Girl_blendshape.
  void WriteDocuments(const files::HeadSpec& spec, const std::string& expression) {
    // Both documents must be written before Initialize, which loads the head and applies the
    // expression. An empty result means that the head was not written.
    ASSERT_FALSE(files::WriteShapeHead(folder, "girlHead", spec).empty());
    folder.Write("Girl_blendshape/test_weight_1.json", expression);
  }
  static files::HeadSpec JawHead() {
    files::HeadSpec spec;
    // The order matters: a target's place here is its index in the head's weights, so jawOpen is
    // weights[0] and smile is weights[4].
    spec.targets = {{"jawOpen", {0.0f, -0.2f, 0.0f}},
                    {"jawLeft", {-0.2f, 0.0f, 0.0f}},
                    {"jawRight", {0.2f, 0.0f, 0.0f}},
                    {"jawForward", {0.0f, 0.0f, 0.1f}},
                    {"smile", {0.6f, 0.3f, 0.0f}}};
    return spec;
  }
  bool Initialize() {
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    // No answer, an empty one, more than one value and a false value all count as a failed start.
    return answer && answer->size() == 1 && answer->front().truthy();
  }
  // One host frame `seconds` after the last: the timers due, then the framework's frame.
  void Frame(double seconds) {
    now += seconds;
    // Timers fire after the clock has moved and before the framework's frame, so a step that falls
    // due within these seconds is taken in this very frame.
    Timer().FireTimers();
    Framework().Frame(0);
  }
  heads::shapehead::orvelblendshape& Head() { return Main().head; }
  // The node found by name is used without a check, so this needs a head that has loaded.
  maths::vector3 Gaze(const char* eye) { return Turned(Head().Named(eye)->GetLocalRotation()); }

  runtime::Runtime& runtime = runtime::Current();
  ::glimmora::testing::TempDir folder;
  double now = 500;
  // Declared last and so destroyed first, before the folder with its documents is removed.
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(BlendshapeTransferMain, InitializeMakesTheCamerasTheHeadAppliesTheTestExpressionAndStartsTheTimer) {
  // "unknown" has no target in the head; the page must pass over it and still apply the other two
  // weights.
  WriteDocuments(JawHead(), R"({"smile": 0.5, "jawOpen": 0.25, "unknown": 1})");
  ASSERT_TRUE(Framework().SetResolution({96, 64}));
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "initialize done"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "main:ReceiveBlendShapeDatas"));
  // The start time is read from the test's clock, which has not moved yet.
  EXPECT_DOUBLE_EQ(Main().begintime, 500);
  EXPECT_EQ(Main().count1, 0);

  ASSERT_TRUE(Main().maincamera);
  const tamrixcore::CameraPtr camera = Main().maincamera->GetNode();
  EXPECT_TRUE(camera->isActivated());
  EXPECT_EQ(camera->GetProjectionType(), tamrixcore::PJ_PERSPECTIVE);
  EXPECT_FLOAT_EQ(camera->GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(camera->GetFar(), 1000.0f);
  EXPECT_EQ(Main().maincamera->GetPosition(), maths::vector3(0, 0, 1));
  EXPECT_NEAR(Main().maincamera->GetForward().z, -1.0f, 1e-6f);
  ASSERT_TRUE(Main().rendertarget);
  // The same texture object as the target's colour attachment, so what is drawn into the target is
  // what the page hands out.
  EXPECT_EQ(Main().outputtexture, Main().rendertarget->GetAttachment(tamrixcore::TA_COLOR_0));
  ASSERT_TRUE(Main().outputtexture);
  ASSERT_TRUE(Main().outputcamera);
  EXPECT_EQ(Main().outputcamera->GetAttachedRenderTarget(), Main().rendertarget);
  // One later in sequence than the main camera, which keeps a fixed order between the two.
  EXPECT_EQ(Main().outputcamera->GetSequence(), Main().maincamera->GetSequence() + 1);
  EXPECT_EQ(Main().outputcamera->GetPosition(), maths::vector3(0, 0, 1));
  EXPECT_EQ(Main().outputcamera->GetNode()->GetProjectionType(), tamrixcore::PJ_PERSPECTIVE);

  ASSERT_TRUE(Head().HasHead());
  // The map names two of the five targets; the others get a weight of 0 and are not left out.
  ASSERT_EQ(Head().weights.size(), Head().model.size()) << "every index has a weight";
  EXPECT_DOUBLE_EQ(Head().weights[4], 0.5) << "smile, target 5";
  EXPECT_DOUBLE_EQ(Head().weights[0], 0.25) << "jawOpen";
  EXPECT_DOUBLE_EQ(Head().weights[1], 0.0) << "jawLeft: not in the map";
  EXPECT_EQ(Timer().TimerCount(), 1u);
}

// The sweep from start-up: (1, 1, 6), (0, 1, 6), (0, 0, 6), (-1, 1, 6), ... and round again, both eyes.
TEST_F(BlendshapeTransferMain, EveryUpdateTurnsTheEyesToTheNextPointOfTheSweep) {
  WriteDocuments(JawHead(), R"({"smile": 1})");
  ASSERT_TRUE(Initialize());
  // Nine points, then the first again: the tenth entry checks that the sweep closes. The points
  // are directions from the eye, so they are compared normalised: (1, 1, 6) becomes about (0.162,
  // 0.162, 0.973).
  const std::vector<maths::vector3> expected = {{1, 1, 6},   {0, 1, 6},  {0, 0, 6},  {-1, 1, 6}, {-1, 0, 6},
                                                {-1, -1, 6}, {0, -1, 6}, {1, -1, 6}, {1, 0, 6},  {1, 1, 6}};
  for (std::size_t step = 0; step < expected.size(); ++step) {
    SCOPED_TRACE(step + 1);
    // Called directly with the clock standing still, so a step depends on the call and not on the
    // time passed.
    entry->CallEntry("Update");
    const maths::vector3 want = glm::normalize(expected[step]);
    for (const char* eye : {"left_eye", "right_eye"}) {
      const maths::vector3 got = Gaze(eye);
      EXPECT_NEAR(got.x, want.x, 1e-5f) << eye;
      EXPECT_NEAR(got.y, want.y, 1e-5f) << eye;
      EXPECT_NEAR(got.z, want.z, 1e-5f) << eye;
    }
    EXPECT_DOUBLE_EQ(Head().weights[4], 1.0) << "the test expression applied again";
  }
  EXPECT_EQ(Main().count1, 1) << "ten steps: 1, 2, 3, -5, ..., 0, 1";
}

TEST_F(BlendshapeTransferMain, TheTimerStepsTheSweepOncePerSecondAndNeverAfterAbort) {
  WriteDocuments(JawHead(), R"({})");
  std::vector<std::size_t> timersAtTheEnd;
  // Notes the number of timers at the moment the application ends; 0 shows that the page took its
  // timer off first.
  runtime.Get<corelib::IApplication>().SetAbortHandler(
      [&] { timersAtTheEnd.push_back(Timer().TimerCount()); });
  ASSERT_TRUE(Initialize());
  struct Step {
    double seconds;
    // The counter after that frame. 0.5 + 0.5 s makes the first step, and 0.25 + 0.75 s the
    // second. The frame of 3 s takes three steps at once, from 3 through -5 and -4 to -3.
    int count1;
  } steps[] = {{0.5, 0}, {0.5, 1}, {0.25, 1}, {0.75, 2}, {1, 3}, {3, -3}};
  for (const Step& s : steps) {
    Frame(s.seconds);
    EXPECT_EQ(Main().count1, s.count1) << "at " << now - 500;
  }
  entry->CallEntry("Abort");
  EXPECT_EQ(timersAtTheEnd, std::vector<std::size_t>{0}) << "unregistered, then the application ends";
  EXPECT_TRUE(runtime.Get<corelib::IApplication>().Aborted());
  // Four more seconds would take the counter on to 1 if the timer were still there.
  for (int i = 0; i < 4; ++i) Frame(1);
  EXPECT_EQ(Main().count1, -3);
}

// The jaw parts pitch by tongue_rot x w(jawOpen) degrees and, with all three jaw targets, move from
// their rest by the tongue's weights; the lower teeth's own weights are not applied.
TEST_F(BlendshapeTransferMain, TheJawPartsFollowTheTonguesJawWeights) {
  struct Case {
    const char* name;
    bool jawTargets;
    double jawOpen, jawLeft, jawRight, jawForward;
  } cases[] = {
      {"open", true, 0.5, 0, 0, 0},
      {"closed: no rotation", true, 0, 0.4, 0, 0.5},
      {"sideways both ways and forward", true, 1, 0.2, 0.7, 0.9},
      {"no jaw targets: only turned", false, 0.8, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files::HeadSpec spec = JawHead();
    // With jawOpen as the one target, the jaw can still turn, but the targets for moving it are
    // missing, so the offset must stay zero even though the push names them with weight 1.
    if (!c.jawTargets) spec.targets = {{"jawOpen", {0.0f, -0.2f, 0.0f}}};
    // Values far from the tongue's, so that using them by mistake would move or turn the lower
    // teeth well outside the tolerances.
    spec.teethLeft = 9;  // never read
    spec.teethForward = 9;
    spec.teethRot = 90;
    WriteDocuments(spec, "{}");
    ASSERT_TRUE(Initialize());
    const value::Value weights = Weights({{"jawOpen", c.jawOpen},
                                          {"jawLeft", c.jawLeft},
                                          {"jawRight", c.jawRight},
                                          {"jawForward", c.jawForward}});
    for (int push = 0; push < 2; ++push) {  // the same push twice: the offset does not accumulate
      SCOPED_TRACE(push + 1);
      entry->CallEntry("ReceiveBlendShapeDatas", {weights});
      // Degrees to radians: the weight scales the tongue's full angle, so jawOpen 0.5 gives half
      // of it and 0 gives none.
      const float pitch = static_cast<float>(spec.tongueRot * c.jawOpen * std::numbers::pi / 180.0);
      const maths::vector3 turnedTo(0.0f, -std::sin(pitch), std::cos(pitch));  // (0, 0, 1) pitched about x
      const maths::vector3 offset =
          c.jawTargets ? maths::vector3(
                             static_cast<float>(-spec.tongueLeft * c.jawLeft + spec.tongueLeft * c.jawRight),
                             0.0f, static_cast<float>(spec.tongueForward * c.jawForward))
                       : maths::vector3(0.0f);
      // Both parts are held to the same turn and offset, computed from the tongue's numbers; they
      // differ in their rest positions alone.
      for (const auto& [name, rest] :
           {std::pair{"tongue", spec.tongue}, std::pair{"lower_teeth", spec.teeth}}) {
        const render::MeshNode* part = Head().Named(name);
        const maths::vector3 got = Turned(part->GetLocalRotation());
        EXPECT_NEAR(got.y, turnedTo.y, 1e-5f) << name;
        EXPECT_NEAR(got.z, turnedTo.z, 1e-5f) << name;
        EXPECT_NEAR(got.x, 0.0f, 1e-6f) << name;
        const maths::vector3 at = part->GetLocalPosition();
        // Measured from rest and not from the last position: an offset added to the current place
        // would be twice as large on the second push.
        EXPECT_NEAR(at.x, rest.x + offset.x, 1e-5f) << name;
        EXPECT_NEAR(at.y, rest.y + offset.y, 1e-5f) << name;
        EXPECT_NEAR(at.z, rest.z + offset.z, 1e-5f) << name;
      }
    }
  }
}

// A head without a target "jawOpen" reads weight 0: its jaw parts stay unrotated.
TEST_F(BlendshapeTransferMain, AHeadWithoutJawOpenLeavesTheJawPartsUnrotated) {
  files::HeadSpec spec;
  spec.targets = {{"smile", {0.6f, 0.3f, 0.0f}}};
  WriteDocuments(spec, "{}");
  ASSERT_TRUE(Initialize());
  // jawOpen is pushed at full weight but has no target here, so it must not reach the jaw parts.
  entry->CallEntry("ReceiveBlendShapeDatas", {Weights({{"jawOpen", 1}, {"smile", 1}})});
  for (const char* name : {"tongue", "lower_teeth"}) {
    const maths::vector3 got = Turned(Head().Named(name)->GetLocalRotation());
    // A z of 1 means that the axis did not tilt; a pitch in either direction would make it
    // smaller.
    EXPECT_NEAR(got.z, 1.0f, 1e-6f) << name;
  }
  // Smile is the sole target and so has index 0; its weight shows that the push itself was
  // applied.
  EXPECT_DOUBLE_EQ(Head().weights[0], 1.0);
}

TEST_F(BlendshapeTransferMain, AMissingDocumentIsNamedAndThePageRunsOnWithoutWhatItLacks) {
  struct Case {
    const char* name;
    bool head, expression;
    // What the error in the log must contain: the name of the document that is absent.
    const char* named;
  } cases[] = {
      {"no head", false, true, kShapeModelHead},
      {"no test expression", true, false, kTestExpression},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::glimmora::testing::TempDir docs;
    // The root moves to a fresh folder for each case, so a document left from the case before
    // cannot be found.
    runtime.Get<corelib::IFileSystem>().SetRoot("docs:", docs.path().string() + "/");
    if (c.head) {
      ASSERT_FALSE(files::WriteShapeHead(docs, "girlHead", JawHead()).empty());
    }
    if (c.expression) docs.Write("Girl_blendshape/test_weight_1.json", R"({"smile": 1})");
    // A new page for each case, since a head or weights kept from the one before would hide what
    // is missing.
    entry = runtime.Get<feature::PageEntries>().Make(kBlendshapeTransferMain, runtime);
    entry->SetAgent(value::Value(entry->Object()));
    corelib::LogCapture log;
    ASSERT_TRUE(Initialize()) << "the page still comes up";
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.named));
    EXPECT_TRUE(log.Contains("initialize done"));
    EXPECT_EQ(Head().HasHead(), c.head);
    // Weights need both a head and an expression, so either gap leaves the list empty.
    EXPECT_TRUE(Head().weights.empty()) << "no expression applied";
    // Later pushes and steps do not fail.
    entry->CallEntry("ReceiveBlendShapeDatas", {Weights({{"smile", 1}})});
    entry->CallEntry("ReceiveLookAtPoints", {List({1, 0, 6})});
    entry->CallEntry("ReceiveTransMatrix", {List({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})});
    entry->CallEntry("Update");
    Frame(1);
    if (!c.head) {
      EXPECT_FALSE(Head().HasHead());
    }
    // Abort unregisters the page's timer, so it does not go on stepping into the next case.
    entry->CallEntry("Abort");
  }
}

TEST_F(BlendshapeTransferMain, TheHeadTransformGoesToTheShapeModelAndMovesNothing) {
  WriteDocuments(JawHead(), "{}");
  ASSERT_TRUE(Initialize());
  // The place before the push, to compare with afterwards: the matrix holds a translation that
  // would show if it were applied to the nodes.
  const maths::vector3 tongue = Head().Named("tongue")->GetLocalPosition();
  corelib::LogCapture log;
  // Sixteen numbers, four to a column: the last four, 3, 4, 5, 1, are the fourth column, the
  // translation. Read by rows they would end up in the bottom row.
  entry->CallEntry("ReceiveTransMatrix", {List({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1})});
  EXPECT_TRUE(log.Contains("main:ReceiveTransMatrix"));
  ASSERT_TRUE(Head().bs->TransMatrix());
  EXPECT_EQ((*Head().bs->TransMatrix())[3], maths::vector4(3, 4, 5, 1)) << "column by column";
  EXPECT_EQ(Head().Named("tongue")->GetLocalPosition(), tongue);
  EXPECT_EQ(Head().model_face->GetLocalPosition(), maths::vector3(0.0f));
  // Two numbers cannot fill a matrix; the page logs an error that names the size it needs.
  entry->CallEntry("ReceiveTransMatrix", {List({1, 2})});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "4x4"));
}

TEST_F(BlendshapeTransferMain, TimespanAnswersTheStepAndLogsTheFrameRateEveryFiveSeconds) {
  WriteDocuments(JawHead(), "{}");
  ASSERT_TRUE(Initialize());
  corelib::LogCapture log;
  for (int i = 0; i < 5; ++i) {
    now += 1;
    // Timespan is asked directly and no frame is run, so these calls are the frames that the rate
    // counts.
    const std::optional<value::Values> step = entry->CallEntry("Timespan");
    ASSERT_TRUE(step && !step->empty());
    EXPECT_DOUBLE_EQ(step->front().asNumber().value_or(0), 1);
  }
  EXPECT_FALSE(log.Contains("FPS ")) << "5 s is not past 5 s";
  now += 0.5;
  entry->CallEntry("Timespan");
  // Six calls over 5.5 s, about 1.09. The sixth passes the limit and is itself counted.
  EXPECT_TRUE(log.Contains("FPS " + std::to_string(6 / 5.5)));
  // Both restart at 0, so the step that caused the log line is not carried into the next five
  // seconds.
  EXPECT_DOUBLE_EQ(Main().cumtime, 0);
  EXPECT_DOUBLE_EQ(Main().fps, 0);
}

// Pixels of the off-screen copy, predicted from the camera's formula: (x, y, z) seen from (0, 0, 1)
// down -z with a vertical field of 60 degrees at pixel ((x / (d t a) + 1) W / 2, (1 - y / (d t)) H / 2),
// d = 1 - z, t = tan 30 degrees, a = W / H, rows from the top.
class BlendshapeTransferPixels : public BlendshapeTransferMain {
 protected:
  // The sides differ, an aspect of 1.2, so a formula that left the aspect out would miss in x.
  static constexpr int kWidth = 192, kHeight = 160;
  void SetUp() override {
    // The base makes the page without initializing it; the render device is installed afterwards,
    // before a test calls Initialize and creates its target.
    BlendshapeTransferMain::SetUp();
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the demo's pixels");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(Framework().SetResolution({kWidth, kHeight}));
  }
  void TearDown() override {
    // TearDown also runs for a skipped test, where no device was installed and there is nothing to
    // take off.
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
  }
  static maths::vector2 Pixel(const maths::vector3& p) {
    const float d = 1.0f - p.z, aspect = static_cast<float>(kWidth) / kHeight;
    // The origin is at d = 1 and lands in the middle, (96, 80). Rows count from the top, so a
    // larger y gives a smaller row.
    return {(p.x / (d * kTan30 * aspect) + 1.0f) * kWidth / 2.0f,
            (1.0f - p.y / (d * kTan30)) * kHeight / 2.0f};
  }
  gpu::Image Draw() {
    Framework().Draw();
    // A failed read gives an empty image; the tests check the width before they look at pixels.
    return device->ReadPixels(gpu->TargetOf(*Main().rendertarget)).value_or(gpu::Image{});
  }
  // The pixels a square of half size `half` facing the camera at depth z covers.
  static float Area(float half, float z) {
    // At depth z half the view is (1 - z) tan 30 high and covers 80 rows. A half size of 0.1 at z
    // = 0 gives a side of about 27.7 pixels, an area of 768.
    const float side = 2.0f * half * (kHeight / 2.0f) / ((1.0f - z) * kTan30);
    return side * side;
  }
  // The centre of the dark pixels within `radius` of `around`, when they cover `area` pixels (within
  // 40 %): a square of that size is there, not a dark picture.
  static std::optional<maths::vector2> DarkCentre(const gpu::Image& image, maths::vector2 around, int radius,
                                                  float area) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = static_cast<int>(around.y) - radius; y <= static_cast<int>(around.y) + radius; ++y)
      for (int x = static_cast<int>(around.x) - radius; x <= static_cast<int>(around.x) + radius; ++x) {
        // Parts of the window outside the image are left out and not read.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        const std::uint8_t* p = image.at(x, y);
        if (p[0] < 60 && p[1] < 60 && p[2] < 80) {
          // The middle of a pixel is half a unit past its index, which is how Pixel counts too.
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
        }
      }
    // This also covers n = 0, which differs from the area by all of it, so the division below has
    // pixels to divide by.
    if (std::abs(static_cast<float>(n) - area) > 0.4f * area) {
      ADD_FAILURE() << n << " dark pixels where a square of " << area << " pixels should be";
      return std::nullopt;
    }
    return maths::vector2(static_cast<float>(sx / n), static_cast<float>(sy / n));
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

TEST_F(BlendshapeTransferPixels, TheMarkerIsDrawnWhereTheBlendOfItsTargetPutsIt) {
  const maths::vector3 offset(0.6f, 0.3f, 0.0f);
  files::HeadSpec spec;
  // "other" comes first and pushes the marker to the opposite side in x, so a weight given to the
  // wrong index shows at once.
  spec.targets = {{"other", {-0.5f, 0.5f, 0.0f}}, {"smile", offset}};
  WriteDocuments(spec, "{}");
  ASSERT_TRUE(Initialize());
  for (const double w : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(w);
    entry->CallEntry("ReceiveBlendShapeDatas", {Weights({{"smile", w}})});
    const gpu::Image image = Draw();
    ASSERT_EQ(image.width, kWidth);
    // A linear blend: weight 0.5 moves the marker by (0.3, 0.15, 0). The offset has no z, so the
    // depth, and with it the expected area, is the same for all three weights.
    const maths::vector2 want = Pixel(files::kMarker + static_cast<float>(w) * offset);
    const std::optional<maths::vector2> got =
        DarkCentre(image, want, 12, Area(files::kMarkerHalf, files::kMarker.z));
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->x, want.x, 1.0f);
    EXPECT_NEAR(got->y, want.y, 1.0f);
    const std::uint8_t* corner = image.at(1, 1);
    EXPECT_NEAR(corner[0], 128, 2) << "grey around the head";
    EXPECT_NEAR(corner[1], 128, 2);
    // Four rows below the middle of the picture, where the face itself is expected and not the
    // marker or the grey.
    const std::uint8_t* skin = image.at(kWidth / 2, kHeight / 2 + 4);
    EXPECT_NEAR(skin[0], files::kPalette[files::kSkin][0], 3) << "the face";
  }
}

TEST_F(BlendshapeTransferPixels, ThePupilLiesWhereTheEyesTurnOntoTheGazePointPutsIt) {
  WriteDocuments(JawHead(), "{}");
  ASSERT_TRUE(Initialize());
  const maths::vector3 point(1, 0, 6);
  entry->CallEntry("ReceiveLookAtPoints", {List({point.x, point.y, point.z})});
  const gpu::Image image = Draw();
  ASSERT_EQ(image.width, kWidth);
  for (const maths::vector3& eye : {files::kLeftEye, files::kRightEye}) {
    // The turn takes the pupil's offset (0, 0, depth) onto the direction of the point.
    const maths::vector3 pupil = eye + files::kPupilDepth * glm::normalize(point);
    const maths::vector3 rest = eye + maths::vector3(0, 0, files::kPupilDepth);
    const maths::vector2 want = Pixel(pupil);
    // Guards the test itself: turned and resting pupil must lie more than 3 pixels apart, or an
    // eye that never turned could pass the tolerance of 1.
    ASSERT_GT(std::abs(want.x - Pixel(rest).x), 3.0f) << "the turn shows";
    // The turn also changes the pupil's depth, so the expected area is taken at its turned place.
    const std::optional<maths::vector2> got = DarkCentre(image, want, 8, Area(files::kPupilHalf, pupil.z));
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->x, want.x, 1.0f);
    EXPECT_NEAR(got->y, want.y, 1.0f);
  }
}

}  // namespace
}  // namespace glimmora::avatar::entries
