// The photo template's keyframed post effects: the engine curve, which effects a frame switches on and
// the values their parameters take, the main-camera chain, and the picture rectangles' mask sequences
// that run their photo through the blit and the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/json/json_value.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/curve.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "render/defaults/defined.h"
#include "render/filter/filter_queue.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "template_host_fixture.h"
#include "template_stage.h"
#include "templates/quillmere/custom_texture.h"
#include "templates/quillmere/maincamera_sequence.h"
#include "templates/quillmere/mask_sequence.h"
#include "templates/quillmere/post_effect_render.h"
#include "testing/gpu_builders.h"

namespace glimmora::templates::quillmere {
namespace {

using testing::Platform;

// Gives the chains their configuration as script values. JSON arrays become tables counted from 1,
// which the rawget calls further down rely on.
value::Value Parse(const char* json) {
  return core::JsonToValue(core::Json::parse(json));
}

// ---- The engine curve ----

TEST(EngineCurve, RunsStraightBetweenKeysAndHoldsTheEndValuesOutside) {
  tamrixcore::Curve curve;
  EXPECT_EQ(curve.Evaluate(0.5), 0.0) << "no keys";
  // The keys come out of order and are still found by position: 0.25 is halfway from 0 to 10, so
  // 5, and 0.75 halfway from 10 to 4, so 7.
  curve.AddPoint(0.5, 10.0);
  curve.AddPoint(0.0, 0.0);
  curve.AddPoint(1.0, 4.0);
  const struct {
    double at, value;
  } cases[] = {{-1.0, 0.0}, {0.0, 0.0}, {0.25, 5.0}, {0.5, 10.0}, {0.75, 7.0}, {1.0, 4.0}, {2.0, 4.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(curve.Evaluate(c.at), c.value) << "at " << c.at;
  // Replacing the middle key bends the segments beside it: 0.25 is now halfway from 0 to 2, so 1
  // where it was 5.
  curve.AddPoint(0.5, 2.0);
  EXPECT_EQ(curve.Points().size(), 3u) << "a key at a held position replaces it";
  EXPECT_DOUBLE_EQ(curve.Evaluate(0.25), 1.0);

  tamrixcore::Curve held;
  // A key has a mode for each side. The last argument rules the side towards the next key: it is
  // Constant here and holds 1 up to 0.9, although the mode before it is Linear.
  held.AddPoint(0.0, 1.0, 0.0, 0.0, tamrixcore::CurveMode::Linear, tamrixcore::CurveMode::Constant);
  held.AddPoint(1.0, 3.0);
  EXPECT_DOUBLE_EQ(held.Evaluate(0.9), 1.0) << "a constant side holds";
  tamrixcore::Curve smooth;
  smooth.AddPoint(0.0, 0.0, 0.0, 0.0, tamrixcore::CurveMode::Cubic, tamrixcore::CurveMode::Cubic);
  smooth.AddPoint(1.0, 1.0, 0.0, 0.0, tamrixcore::CurveMode::Cubic, tamrixcore::CurveMode::Cubic);
  // With t = 0.25 that is 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125.
  EXPECT_DOUBLE_EQ(smooth.Evaluate(0.25), 0.15625) << "flat tangents: 3t^2 - 2t^3";
}

TEST(StepValues, HoldEachKeyUntilTheNext) {
  const std::vector<std::pair<double, value::Value>> steps = {
      {0.2, value::Value("a")}, {0.5, value::Value("b")}, {0.8, value::Value("c")}};
  // A key counts from its own position on: 0.49 still reads a and 0.5 already b. Position 0.0 lies
  // before the first key and takes that key's value, so a list with keys has an answer there too.
  const struct {
    double p;
    const char* value;
  } cases[] = {{0.0, "a"}, {0.2, "a"}, {0.49, "a"}, {0.5, "b"}, {0.79, "b"}, {0.8, "c"}, {1.0, "c"}};
  for (const auto& c : cases) EXPECT_TRUE(StepValue(steps, c.p).isText(c.value)) << "at " << c.p;
  // Without keys there is no value to hold, and the result is an absent value, not an empty text.
  EXPECT_TRUE(StepValue({}, 0.5).isAbsent());
}

// ---- The tracks ----

class EffectTracks : public ::testing::Test {
 protected:
  // The queue gets the main camera and two spare cameras. A chain made with kRectRender takes a
  // spare one, so a test can make two such chains before it has to initialise the queue again.
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    main = std::make_shared<render::CameraNode>();
    main->SetName("MainCamera");
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
    queue().Initialize(main, 2, maths::vector2(16, 16));
  }
  // The queue is reached through the runtime and is not a member of the fixture, so it has to be
  // cleared explicitly to let go of the main camera made in SetUp.
  void TearDown() override { queue().Clear(); }
  render::FilterQueue& queue() { return render::filterqueue(rt); }
  // Chains keep assembled paths, so expected ones must go through the same assembly before they
  // are compared. The result is dereferenced directly: the path has to be one that can be
  // assembled.
  std::string Full(const char* path) { return *rt.Get<corelib::IFileSystem>().PathAssembly(path); }
  // Here m counts from 0, while MaterialIndex in the configurations counts from 1: material 4 is
  // effect 3.
  static bool On(const PostEffectRender& render, std::size_t m) {
    return render.effects[m]->post->isEnabled();
  }
  static value::Value Field(const PostEffectRender& render, std::size_t m, const char* name) {
    return render.effects[m]->post->GetParameter(name);
  }

  runtime::Runtime& rt = runtime::Current();
  std::shared_ptr<render::CameraNode> main;
  corelib::LogCapture log;
};

// Four effects: invert (keyed 0 to 100 over 10..20, and on alone at frame 0), a "lut" with a path of
// its own (texts keyed at 10 and 20 of 10..30), an effect no track names, and fastblur keyed 0 to 1
// over 0..10 with a later frame-by-frame track over 5..9 on the same parameter.
constexpr const char* kMaterials = R"([
  {"Name": "invert", "Parameters": ["blendFactor"]},
  {"Name": "lut", "Path": "comm:script/elsewhere/mylut", "Parameters": ["LutPath"]},
  {"Name": "mine", "Path": "comm:script/tamrixengine/posteffect/tunes", "Parameters": ["Amount"]},
  {"Name": "fastblur", "Parameters": ["Blurriness"]}])";
// MaterialIndex and ParameterIndex count from 1. In the last track the Times 70 to 74 lie outside
// its range of 5 to 9 and place nothing: with FrameByFrame the values are taken in turn from the
// track's first frame, so frame 5 reads 10 and frame 9 reads 14.
constexpr const char* kTracks = R"([
  {"MaterialIndex": 1, "Track": [0, 0], "ParameterValues": []},
  {"MaterialIndex": 1, "Track": [10, 20], "ParameterValues": [
    {"ParameterIndex": 1, "Times": [10, 20], "Values": {"ComponentCount": 1, "Value": [0, 100]}}]},
  {"MaterialIndex": 2, "Track": [10, 30], "ParameterValues": [
    {"ParameterIndex": 1, "Times": [10, 20], "Values": {"ComponentCount": 1, "Value": ["comm:a.png", "comm:b.png"]}}]},
  {"MaterialIndex": 4, "Track": [0, 10], "ParameterValues": [
    {"ParameterIndex": 1, "Times": [0, 10], "Values": {"ComponentCount": 1, "Value": [0, 1]}}]},
  {"MaterialIndex": 4, "Track": [5, 9], "ParameterValues": [
    {"ParameterIndex": 1, "Times": [70, 71, 72, 73, 74], "FrameByFrame": true,
     "Values": {"ComponentCount": 1, "Value": [10, 11, 12, 13, 14]}}]}])";

TEST_F(EffectTracks, EachFrameSwitchesOnExactlyTheEffectsOfTheTracksCoveringIt) {
  PostEffectRender render(rt, Parse(kMaterials), Parse(kTracks), kRectRender);
  ASSERT_EQ(render.effects.size(), 4u);
  EXPECT_EQ(render.paths[0], Full("comm:script/tamrixengine/posteffect/invert"));
  EXPECT_EQ(render.paths[1], Full("comm:script/tamrixengine/posteffect/lut")) << "the table's row wins";
  EXPECT_EQ(render.paths[2], Full("comm:script/tamrixengine/posteffect/tunes"));
  EXPECT_EQ(render.parameters[3], (std::vector<std::string>{"Blurriness"}));
  // The camera's number counts from 1 and the queue's textures from 0, so camera 1 goes with
  // textures[0] as the chain's output.
  EXPECT_EQ(render.cameraIndex, 1);
  EXPECT_EQ(render.GetPostEffectOutput(), queue().textures[0]);
  for (std::size_t m = 0; m < 4; ++m) EXPECT_FALSE(On(render, m)) << "disabled until a frame";
  // The invert publishes a plain number, fastblur a vector: each keeps its kind.
  render.effects[0]->post->SetParameter("blendFactor", value::Num(100));
  render.effects[3]->post->SetParameter("Blurriness", maths::vector1(0.0f));

  // Fastblur at frame 4 has just its long track, 4 / 10 = 0.4. From 5 to 9 the later track
  // overwrites it with 10 to 14, and at 10 that track has ended, so the first one's 1.0 is back.
  // Invert at 15 is halfway through 10 to 20, so 50. The lut's texts are not mixed: comm:a.png
  // holds through 19 and comm:b.png starts at 20, lasting to the track's end at 30.
  const struct {
    std::int64_t f;  // the configuration's frame: Update is handed f + 1
    bool on[4];
    double blendFactor, blurriness;  // checked where the effect is on
    const char* lut;
  } cases[] = {
      {-1, {false, false, false, false}, 0, 0, nullptr},
      {0, {true, false, false, true}, 0, 0.0, nullptr},
      {1, {false, false, false, true}, 0, 0.1, nullptr},
      {4, {false, false, false, true}, 0, 0.4, nullptr},
      {5, {false, false, false, true}, 0, 10, nullptr},  // the later track's value stands
      {9, {false, false, false, true}, 0, 14, nullptr},
      {10, {true, true, false, true}, 0, 1.0, "comm:a.png"},
      {11, {true, true, false, false}, 10, 0, "comm:a.png"},
      {15, {true, true, false, false}, 50, 0, "comm:a.png"},
      {19, {true, true, false, false}, 90, 0, "comm:a.png"},
      {20, {true, true, false, false}, 100, 0, "comm:b.png"},
      {21, {false, true, false, false}, 0, 0, "comm:b.png"},
      {30, {false, true, false, false}, 0, 0, "comm:b.png"},
      {31, {false, false, false, false}, 0, 0, nullptr},
      {400, {false, false, false, false}, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.f));
    render.Update(c.f + 1);
    for (std::size_t m = 0; m < 4; ++m) EXPECT_EQ(On(render, m), c.on[m]) << "effect " << m + 1;
    // Frame 0 is left out because the track that switches invert on there has no parameter values,
    // so nothing is written.
    if (c.on[0] && c.f != 0) {
      const value::Value v = Field(render, 0, "blendFactor");
      EXPECT_TRUE(v.isNumber()) << "a plain number to a plain number";
      EXPECT_NEAR(v.asNumber().value_or(-1), c.blendFactor, 1e-9);
    }
    if (c.on[3]) {
      // The kind is asserted before the value is read, as the pointer from as<vector1> is
      // dereferenced on the next line.
      const value::Value v = Field(render, 3, "Blurriness");
      ASSERT_EQ(v.kind(), value::Kind::Vector1) << "a vector1 to a vector";
      EXPECT_NEAR(v.as<maths::vector1>()->x, c.blurriness, 1e-6);
    }
    if (c.lut) {
      EXPECT_TRUE(Field(render, 1, "LutPath").isText(Full(c.lut))) << "resolved as a path";
    }
  }
}

TEST_F(EffectTracks, ComponentsMakeTheValueKindTheEffectIsSet) {
  constexpr const char* materials = R"([{"Name": "mine", "Path": "comm:script/none/mine",
      "Parameters": ["Two", "Three", "Four", "Flag", "Lone", "Five"]}])";
  // Components lie key by key in one flat list. For Two, [0, 10, 4, 20] means (0, 10) at frame 0
  // and (4, 20) at frame 4, so frame 1, a quarter of the way, gives (1, 12.5).
  constexpr const char* tracks = R"([{"MaterialIndex": 1, "Track": [0, 4], "ParameterValues": [
      {"ParameterIndex": 1, "Times": [0, 4], "Values": {"ComponentCount": 2, "Value": [0, 10, 4, 20]}},
      {"ParameterIndex": 2, "Times": [0], "Values": {"ComponentCount": 3, "Value": [1, 2, 3]}},
      {"ParameterIndex": 3, "Times": [0], "Values": {"ComponentCount": 4, "Value": [1, 2, 3, 4]}},
      {"ParameterIndex": 4, "Times": [0, 2], "Values": {"ComponentCount": 1, "Value": [false, true]}},
      {"ParameterIndex": 5, "Times": [0], "Values": {"ComponentCount": 1, "Value": [7]}},
      {"ParameterIndex": 6, "Times": [0], "Values": {"ComponentCount": 5, "Value": [1, 2, 3, 4, 5]}}]}])";
  PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
  ASSERT_EQ(render.effects.size(), 1u);
  render.Update(2);  // frame 1
  EXPECT_EQ(Field(render, 0, "Two"), value::Value(maths::vector2(1, 12.5f)));
  EXPECT_EQ(Field(render, 0, "Three"), value::Value(maths::vector3(1, 2, 3)));
  EXPECT_EQ(Field(render, 0, "Four"), value::Value(maths::vector4(1, 2, 3, 4)));
  // Booleans are held like texts and not mixed: frame 1 lies between the keys at 0 and 2 and still
  // reads false, frame 2 reads true.
  EXPECT_EQ(Field(render, 0, "Flag").asBoolean(), false);
  EXPECT_EQ(Field(render, 0, "Lone").kind(), value::Kind::Vector1) << "nothing published: a vector1";
  // Five components fit no value kind. The parameter is left unset with an error, and the other
  // five of the same track are written all the same.
  EXPECT_TRUE(Field(render, 0, "Five").isAbsent());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Unsupported parameter type!"));
  render.Update(3);
  EXPECT_EQ(Field(render, 0, "Flag").asBoolean(), true) << "a boolean unchanged";
}

TEST_F(EffectTracks, FaultyKeysAreSaidAndTheRestPlays) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["blendFactor"]}])";
  // Three kinds of fault: a third key without a value, a frame-by-frame list of two values for a
  // track of five frames, and a track naming effect 7 where the chain has one.
  constexpr const char* tracks = R"([
    {"MaterialIndex": 1, "Track": [0, 10], "ParameterValues": [
      {"ParameterIndex": 1, "Times": [0, 5, 10], "Values": {"ComponentCount": 1, "Value": [0, 50]}}]},
    {"MaterialIndex": 1, "Track": [20, 24], "ParameterValues": [
      {"ParameterIndex": 1, "Times": [20, 21], "FrameByFrame": true, "Values": {"ComponentCount": 1, "Value": [1, 2]}}]},
    {"MaterialIndex": 7, "Track": [0, 30], "ParameterValues": []}])";
  PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
  // Both numbers in the message count from 1: the first track and its first parameter entry.
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "Data configure error! Track index: 1 Parameter index: 1"));
  // The track naming effect 7 stays in the list, so the tracks keep their places. It covers frames
  // 0 to 30, and each update below has to pass over it.
  ASSERT_EQ(render.tracks.size(), 3u);
  render.effects[0]->post->SetParameter("blendFactor", value::Num(0));
  // The key at 10 has no value and drops out, which leaves 0 at frame 0 and 50 at frame 5. Frame 3
  // gives 50 * 3 / 5 = 30, and frame 8 already holds the end value of 50.
  render.Update(4);  // frame 3: between the keys 0 and 5 that have values
  EXPECT_NEAR(Field(render, 0, "blendFactor").asNumber().value_or(-1), 30, 1e-9);
  render.Update(9);  // beyond the last valued key: its value
  EXPECT_NEAR(Field(render, 0, "blendFactor").asNumber().value_or(-1), 50, 1e-9);
  render.Update(22);  // frame 21: the second value
  EXPECT_NEAR(Field(render, 0, "blendFactor").asNumber().value_or(-1), 2, 1e-9);
  // The log is emptied because the messages of the faults met so far would otherwise satisfy the
  // checks below.
  log.Clear();
  // Frame 22 is the third of the track that starts at 20, and the list has two values. Nothing is
  // written, so the parameter keeps the 2 of frame 21.
  render.Update(23);  // frame 22: past the frame-by-frame list
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Unsupported parameter type!"));
  EXPECT_TRUE(On(render, 0)) << "the effect is still on; its parameter is not set";
  EXPECT_NEAR(Field(render, 0, "blendFactor").asNumber().value_or(-1), 2, 1e-9);
}

TEST_F(EffectTracks, ATrackOfOneFramePutsItsKeysAtTheStart) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["blendFactor"]}])";
  // First and last frame are the same, so a key's place within the track, (time - first) / (last -
  // first), would be 0 / 0. The key is put at position 0 instead and its 42 is what frame 3 reads.
  constexpr const char* tracks = R"([{"MaterialIndex": 1, "Track": [3, 3], "ParameterValues": [
      {"ParameterIndex": 1, "Times": [3], "Values": {"ComponentCount": 1, "Value": [42]}}]}])";
  PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
  render.effects[0]->post->SetParameter("blendFactor", value::Num(0));
  render.Update(4);
  EXPECT_TRUE(On(render, 0));
  EXPECT_NEAR(Field(render, 0, "blendFactor").asNumber().value_or(-1), 42, 1e-9);
  // Update(5) is frame 4, one past the track: being off after a single frame shows that the last
  // frame is included and the next is not.
  render.Update(5);
  EXPECT_FALSE(On(render, 0));
}

// Keyed numbers are the engine curve's values of the same keys, to the bit, whichever way the frames
// go: forward a frame at a time, across several keys at once, back, onto keys, before the first key and
// beyond the last, out of the track and into it again.
TEST_F(EffectTracks, KeyedNumbersAreTheEngineCurvesValuesWhereverTheFramesGo) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["blendFactor", "Pair"]}])";
  constexpr const char* tracks = R"([{"MaterialIndex": 1, "Track": [10, 40], "ParameterValues": [
      {"ParameterIndex": 1, "Times": [12, 15, 16, 23, 31, 37],
       "Values": {"ComponentCount": 1, "Value": [3.5, -1.25, 8, 0.1, 7.7, 2]}},
      {"ParameterIndex": 2, "Times": [10, 25, 40], "Values": {"ComponentCount": 2, "Value": [0, 1, 10, -5, 2.5, 3]}}]}])";
  PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
  ASSERT_EQ(render.effects.size(), 1u);
  render.effects[0]->post->SetParameter("blendFactor", value::Num(0));
  // The same scaling as the chain's, from the track's 10 to 40 onto 0 to 1: time 25 becomes 0.5.
  // Because the values are compared exactly, the order of the arithmetic matters and a rearranged
  // formula could differ in the last bit.
  const auto at = [](double t) { return (t - 10.0) / 30.0; };
  tamrixcore::Curve uneven, pairX, pairY;
  const double times[] = {12, 15, 16, 23, 31, 37}, values[] = {3.5, -1.25, 8, 0.1, 7.7, 2};
  // The first key sits at 12 and the last at 37, so frames 10 and 11 read 3.5 and frames 38 to 40
  // read 2, although the track covers them.
  for (int k = 0; k < 6; ++k) uneven.AddPoint(at(times[k]), values[k]);
  for (const auto& [t, x, y] : {std::tuple{10.0, 0.0, 1.0}, {25.0, 10.0, -5.0}, {40.0, 2.5, 3.0}}) {
    pairX.AddPoint(at(t), x);
    pairY.AddPoint(at(t), y);
  }

  std::vector<std::int64_t> frames;
  for (std::int64_t f = 10; f <= 40; ++f) frames.push_back(f);
  // After the steady run forward these jump: 25 to 24 goes back over a key, 24 to 12 over several
  // at once, and 5 and 45 leave the track before it is entered again.
  for (std::int64_t f : {39, 25, 24, 12, 11, 37, 38, 16, 15, 10, 40, 23, 5, 31, 30, 45, 13, 36, 14})
    frames.push_back(f);
  std::mt19937 random(7u);
  // Frames 8 to 42, so the random walk also steps outside the track on both sides.
  for (int k = 0; k < 200; ++k) frames.push_back(8 + static_cast<std::int64_t>(random() % 35u));
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const std::int64_t f = frames[k];
    SCOPED_TRACE("step " + std::to_string(k) + ", frame " + std::to_string(f));
    render.Update(f + 1);
    ASSERT_EQ(On(render, 0), f >= 10 && f <= 40);
    // Outside the track the parameters are not written and keep values of an earlier frame, so
    // there is nothing to compare.
    if (!On(render, 0)) continue;
    const double p = at(static_cast<double>(f));
    EXPECT_EQ(Field(render, 0, "blendFactor"), value::Num(uneven.Evaluate(p)));
    // The vector holds floats, so the curves' doubles are narrowed before the comparison;
    // blendFactor above stays a double and is compared as one.
    EXPECT_EQ(Field(render, 0, "Pair"), value::Value(maths::vector2(static_cast<float>(pairX.Evaluate(p)),
                                                                    static_cast<float>(pairY.Evaluate(p)))));
  }
}

// Keyed numbers whose parameters share their key frames (found once for all of them) or not, in one
// track and in two covering tracks of one effect, in a short track (its places kept for every frame)
// and in a long one (found frame by frame), are the engine curves' values of the same keys to the bit,
// frame after frame, back and at random.
TEST_F(EffectTracks, KeyedNumbersSharingTheirKeyFramesAreTheEngineCurvesValues) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["A", "B", "C", "D"]}])";
  // In the first case A, B and D share the key frames 0, 7, 19 and 30 while C has its own. In the
  // second, B is keyed by both tracks, so frames 10 to 20 have two candidates for it.
  const struct {
    const char* name;
    std::int64_t last;  // the last frame a track covers; all cover frame 0
    const char* tracks;
  } cases[] = {
      {"one track", 30, R"([{"MaterialIndex": 1, "Track": [0, 30], "ParameterValues": [
          {"ParameterIndex": 1, "Times": [0, 7, 19, 30], "Values": {"ComponentCount": 1, "Value": [0.1, 0.7, -3.3, 2.9]}},
          {"ParameterIndex": 2, "Times": [0, 7, 19, 30], "Values": {"ComponentCount": 1, "Value": [1e-3, 1e3, 0.3, 0.6]}},
          {"ParameterIndex": 3, "Times": [2, 11, 27], "Values": {"ComponentCount": 3,
              "Value": [0.2, 0.4, 0.8, 1.1, 1.3, 1.7, -0.9, 5.5, 0.01]}},
          {"ParameterIndex": 4, "Times": [0, 7, 19, 30], "Values": {"ComponentCount": 2,
              "Value": [0.3, 0.6, 0.9, 0.1, 0.7, 0.2, 1.9, 7.3]}}]}])"},
      {"two covering tracks", 30, R"([
        {"MaterialIndex": 1, "Track": [0, 30], "ParameterValues": [
          {"ParameterIndex": 1, "Times": [0, 13, 30], "Values": {"ComponentCount": 1, "Value": [0.1, 0.7, 0.2]}},
          {"ParameterIndex": 2, "Times": [0, 13, 30], "Values": {"ComponentCount": 1, "Value": [3.1, 0.3, 9.7]}}]},
        {"MaterialIndex": 1, "Track": [10, 20], "ParameterValues": [
          {"ParameterIndex": 2, "Times": [0, 13, 30], "Values": {"ComponentCount": 1, "Value": [5.3, 0.9, 0.11]}},
          {"ParameterIndex": 3, "Times": [10, 13, 20], "Values": {"ComponentCount": 1, "Value": [0.3, 0.1, 0.7]}}]}])"},
      {"a long track", 9000, R"([{"MaterialIndex": 1, "Track": [0, 9000], "ParameterValues": [
          {"ParameterIndex": 1, "Times": [0, 77, 4001, 9000], "Values": {"ComponentCount": 1, "Value": [0.1, 0.7, -3.3, 2.9]}},
          {"ParameterIndex": 2, "Times": [0, 77, 4001, 9000], "Values": {"ComponentCount": 2,
              "Value": [0.3, 0.6, 0.9, 0.1, 0.7, 0.2, 1.9, 7.3]}}]}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue is started afresh with one spare camera for each case: the chain below takes it,
    // and the next case's chain would find none left.
    queue().Clear();
    queue().Initialize(main, 1, maths::vector2(16, 16));
    // Kept in a variable because the table references taken from it below stay valid just as long
    // as it holds the tables.
    const value::Value stored = Parse(c.tracks);
    PostEffectRender render(rt, Parse(materials), stored, kRectRender);
    ASSERT_EQ(render.effects.size(), 1u);
    // Published as plain numbers first, so that one-component keys come back as plain numbers; an
    // effect that has published nothing would be given a vector1 and the comparison would fail on
    // the kind.
    for (const char* name : {"A", "B", "C", "D"}) render.effects[0]->post->SetParameter(name, value::Num(0));
    // The engine curves of the same keys, per track and parameter entry, one per component.
    struct Reference {
      // One entry per track and parameter, with a curve for each component; entries are kept in
      // the order of the tracks, which the lookup below needs.
      std::int64_t first, last;
      std::string name;
      std::vector<tamrixcore::Curve> components;
    };
    std::vector<Reference> references;
    const value::Table& list = *stored.tablePointer();
    for (std::int64_t t = 1; t <= list.length(); ++t) {
      const value::Table& track = *list.rawget(t).tablePointer();
      const value::Table& range = *track.rawget("Track").tablePointer();
      const std::int64_t first = *range.rawget(1).asInteger(), last = *range.rawget(2).asInteger();
      const value::Table& entries = *track.rawget("ParameterValues").tablePointer();
      for (std::int64_t j = 1; j <= entries.length(); ++j) {
        const value::Table& entry = *entries.rawget(j).tablePointer();
        const value::Table& times = *entry.rawget("Times").tablePointer();
        const value::Table& values = *entry.rawget("Values").tablePointer();
        const value::Table& flat = *values.rawget("Value").tablePointer();
        const std::int64_t count = *values.rawget("ComponentCount").asInteger();
        // The name is worked out from the index: 1 gives A and 4 gives D. This holds as long as
        // the material lists its parameters as single letters in alphabetical order.
        Reference reference{
            first, last,
            std::string(1, static_cast<char>('A' - 1 + *entry.rawget("ParameterIndex").asInteger())),
            std::vector<tamrixcore::Curve>(static_cast<std::size_t>(count))};
        // Component m of key k is entry (k - 1) * count + m, all counted from 1: for C, component
        // 1 of key 2 is entry 4, the 1.1. A key outside its track is kept: times 0, 13 and 30 in
        // the track 10 to 20 become -1, 0.3 and 2, and still shape the curve inside it. The
        // division needs a track of more than one frame.
        for (std::int64_t k = 1; k <= times.length(); ++k)
          for (std::int64_t m = 1; m <= count; ++m)
            reference.components[static_cast<std::size_t>(m - 1)].AddPoint(
                (*times.rawget(k).asNumber() - static_cast<double>(first)) /
                    static_cast<double>(last - first),
                *flat.rawget((k - 1) * count + m).asNumber());
        references.push_back(std::move(reference));
      }
    }
    std::vector<std::int64_t> frames;
    // The run ends one frame past the track, so that switching off is met while going forward; the
    // random frames reach two past it.
    for (std::int64_t f = 0; f <= c.last + 1; ++f) frames.push_back(f);
    for (std::int64_t f : {19, 7, 6, 30, 0, 12, 11, 27, 2, 1, 20, 10, 9, 21}) frames.push_back(f);
    std::mt19937 random(11u);
    for (int k = 0; k < 150; ++k) frames.push_back(static_cast<std::int64_t>(random() % (c.last + 3)));
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const std::int64_t f = frames[k];
      SCOPED_TRACE("step " + std::to_string(k) + ", frame " + std::to_string(f));
      render.Update(f + 1);
      ASSERT_EQ(On(render, 0), f <= c.last);
      // The later covering track's values stand.
      std::map<std::string, value::Value> expected;
      // References are visited in track order and written into the map by name, so a later
      // covering track replaces an earlier one's value, just as the chain is expected to do.
      for (const Reference& reference : references) {
        if (f < reference.first || f > reference.last) continue;
        const double p =
            static_cast<double>(f - reference.first) / static_cast<double>(reference.last - reference.first);
        // Room for four components, the most that a vector value here holds; the configurations
        // above use up to three.
        double numbers[4];
        for (std::size_t m = 0; m < reference.components.size(); ++m)
          numbers[m] = reference.components[m].Evaluate(p);
        expected[reference.name] = tamrixcore::NumbersValue(numbers, reference.components.size(), true);
      }
      // Parameters that no covering track names are not compared: C of the two-track case keeps
      // its last value once its track has ended at 20.
      for (const auto& [name, value] : expected) EXPECT_EQ(Field(render, 0, name.c_str()), value) << name;
    }
  }
}

// Switches set from outside between two frames are put right by the next: every effect off but those
// the frame's tracks cover, whichever were switched which way.
TEST_F(EffectTracks, EachFrameSetsEverySwitchWhateverWasSwitchedBetweenFrames) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["blendFactor"]},
      {"Name": "hsladj", "Parameters": []}, {"Name": "mosaic", "Parameters": []}])";
  // The second track has no ParameterValues at all, which is allowed: it just switches its effect
  // on. Mosaic has no track and must be off at each frame tried.
  constexpr const char* tracks = R"([{"MaterialIndex": 1, "Track": [0, 10], "ParameterValues": [
      {"ParameterIndex": 1, "Times": [0, 10], "Values": {"ComponentCount": 1, "Value": [0, 10]}}]},
      {"MaterialIndex": 2, "Track": [5, 10]}])";
  PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
  ASSERT_EQ(render.effects.size(), 3u);
  render.effects[0]->post->SetParameter("blendFactor", value::Num(0));
  const struct {
    std::int64_t f;
    bool outside[3];  // the switches set from outside before the frame
    bool on[3];
  } cases[] = {
      {2, {false, true, true}, {true, false, false}},     {2, {true, false, false}, {true, false, false}},
      {6, {false, false, true}, {true, true, false}},     {6, {false, false, false}, {true, true, false}},
      {6, {true, true, true}, {true, true, false}},       {11, {true, true, true}, {false, false, false}},
      {11, {false, false, false}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.f));
    // The same frame is run before and after the switches are disturbed. An update that took the
    // repeated frame, or the unchanged set of covering tracks, as a reason to leave the switches
    // alone would fail here.
    render.Update(c.f + 1);
    for (std::size_t m = 0; m < 3; ++m) {
      if (c.outside[m])
        render.effects[m]->Enable();
      else
        render.effects[m]->Disable();
    }
    render.Update(c.f + 1);
    for (std::size_t m = 0; m < 3; ++m) EXPECT_EQ(On(render, m), c.on[m]) << "effect " << m + 1;
  }
  // The last two cases were frame 11, past the track, where nothing is written. The parameter
  // therefore still holds the 6 of the last covered frame.
  EXPECT_NEAR(Field(render, 0, "blendFactor").asNumber().value_or(-1), 6, 1e-9);
}

// A host that hears writes: at each write, which effects of the chain are switched on.
class SwitchWatchingHost : public tamrixcore::IPostEffectScriptHost {
 public:
  bool Initialize(tamrixcore::PostEffectEntity&) override { return true; }
  void SetParameter(tamrixcore::PostEffectEntity&, std::string_view name, const value::Value&) override {
    // Builds one word per write, the parameter's name followed by the state of the whole chain in
    // effect order: "Second off on" is a write of Second while the first effect is off and the
    // second on.
    std::string seen(name);
    for (const auto& effect : *chain) seen += effect->post->isEnabled() ? " on" : " off";
    heard.push_back(seen);
  }
  void Release(tamrixcore::PostEffectEntity&) override {}
  // A plain pointer to the chain's own list, read at each write. It has to be set before the host
  // is given to the service, and the chain must live as long as the host hears writes.
  const render::PostEffectChain* chain = nullptr;
  std::vector<std::string> heard;
};

// With a host that hears the writes, a frame runs step by step: every effect off, then each covering
// track switches its effect on and writes, so that the host hears each write with the effects switched
// as those steps leave them.
TEST_F(EffectTracks, AHostHearsEachWriteWithTheSwitchesTheStepsLeave) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["First"]},
      {"Name": "hsladj", "Parameters": ["Second"]}])";
  // The first track belongs to the second effect, so the order of the tracks and the order of the
  // effects can be told apart in what the host hears.
  constexpr const char* tracks = R"([
      {"MaterialIndex": 2, "Track": [0, 10], "ParameterValues": [
        {"ParameterIndex": 1, "Times": [0, 10], "Values": {"ComponentCount": 1, "Value": [0, 10]}}]},
      {"MaterialIndex": 1, "Track": [0, 10], "ParameterValues": [
        {"ParameterIndex": 1, "Times": [0, 10], "Values": {"ComponentCount": 1, "Value": ["comm:a.png", "comm:b.png"]}}]},
      {"MaterialIndex": 1, "Track": [4, 10], "ParameterValues": [
        {"ParameterIndex": 1, "Times": [4, 10], "Values": {"ComponentCount": 1, "Value": [4, 10]}}]}])";
  PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
  ASSERT_EQ(render.effects.size(), 2u);
  auto host = std::make_shared<SwitchWatchingHost>();
  host->chain = &render.effects;
  tamrixcore::PostEffectService& service = rt.Get<tamrixcore::Engine>().GetPostEffectService();
  service.SetScriptHost(host);
  render.Update(4);  // frame 3: the first two tracks
  render.Update(6);  // frame 5: all three
  // Frame 3 switches both effects off, then the first track switches the second effect on and
  // writes, then the second track does so for the first effect. Frame 5 repeats this and adds the
  // third track, which writes First once more with both on.
  EXPECT_EQ(host->heard, (std::vector<std::string>{"Second off on", "First on on", "Second off on",
                                                   "First on on", "First on on"}));
  // Without a host the writes still reach the effects, they are just not heard: frame 6 of the
  // third track, keyed 4 to 10 over 4 to 10, leaves 6 in First.
  service.SetScriptHost(nullptr);
  host->heard.clear();
  render.Update(7);
  EXPECT_TRUE(host->heard.empty());
  EXPECT_TRUE(On(render, 0) && On(render, 1));
  EXPECT_EQ(Field(render, 0, "First"), value::Value(maths::vector1(6.0f)));
}

// A host that releases the effect it hears a write for: the writes after it are refused.
class ReleasingHost : public tamrixcore::IPostEffectScriptHost {
 public:
  explicit ReleasingHost(std::string name) : name_(std::move(name)) {}
  bool Initialize(tamrixcore::PostEffectEntity&) override { return true; }
  void SetParameter(tamrixcore::PostEffectEntity& effect, std::string_view name,
                    const value::Value&) override {
    // The release happens inside the write being heard. That write has already been stored (the
    // test below expects 5), while the write of the next parameter in the same track finds the
    // effect gone.
    if (name == name_) effect.Release();
  }
  void Release(tamrixcore::PostEffectEntity&) override {}

 private:
  std::string name_;
};

// A track's number writes go where the wrapper sends them, with its messages, also when the effect's
// route changed between two frames (released, deleted by its camera, replaced on the wrapper, bound to
// a material's slot, unbound) or in the middle of a track (a script host that hears a write releases
// the effect).
TEST_F(EffectTracks, NumberWritesFollowTheEffectsRouteWhenItChanges) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["blendFactor", "Second"]}])";
  constexpr const char* tracks = R"([{"MaterialIndex": 1, "Track": [0, 10], "ParameterValues": [
      {"ParameterIndex": 1, "Times": [0, 10], "Values": {"ComponentCount": 1, "Value": [0, 10]}},
      {"ParameterIndex": 2, "Times": [0, 10], "Values": {"ComponentCount": 1, "Value": [0, 100]}}]}])";
  constexpr const char* kMaterialPath = "comm:documents/material/flatcolor.material";
  enum class Change { None, Released, Deleted, Replaced, ToMaterial, Unbound, ReleasedWhileHeard };
  // At frame 5 an undisturbed effect reads 5 and 50. Where the effect itself is gone both stay at
  // frame 1's 1 and 10. Where blendFactor alone was rerouted it stays at 1 while Second goes on to
  // 50. A replaced effect still gets both, as the setters were bound to it.
  const struct {
    Change change;
    const char* message;               // logged at the frame after the change; none: nothing logged
    value::Value blendFactor, second;  // the effect's fields then
  } cases[] = {
      {Change::None, nullptr, value::Num(5), maths::vector1(50.0f)},
      {Change::Released, "no post effect of handle", value::Num(1), maths::vector1(10.0f)},
      {Change::Deleted, "no post effect of handle", value::Num(1), maths::vector1(10.0f)},
      {Change::Replaced, nullptr, value::Num(5), maths::vector1(50.0f)},
      {Change::ToMaterial, nullptr, value::Num(1), maths::vector1(50.0f)},
      {Change::Unbound, "no parameter blendFactor has been registered", value::Num(1), maths::vector1(50.0f)},
      {Change::ReleasedWhileHeard, "no post effect of handle", value::Num(5), maths::vector1(10.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("change " + std::to_string(static_cast<int>(c.change)));
    // Each change needs an untouched effect and wrapper, so the chain is built anew on a queue
    // with its one spare camera free again.
    queue().Clear();
    queue().Initialize(main, 1, maths::vector2(16, 16));
    PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
    ASSERT_EQ(render.effects.size(), 1u);
    render::PostEffect& wrapper = *render.effects[0];
    // An own reference to the engine's effect: two of the changes clear or replace the wrapper's,
    // and the fields have to be readable afterwards.
    const tamrixcore::PostEffectPtr native = wrapper.post;
    native->SetParameter("blendFactor", value::Num(0));
    render.Update(2);  // frame 1: 1 and 10
    ASSERT_EQ(native->GetParameter("blendFactor"), value::Num(1));
    ASSERT_EQ(native->GetParameter("Second"), value::Value(maths::vector1(10.0f)));

    tamrixcore::PostEffectPtr other;
    tamrixcore::MaterialPtr material;
    switch (c.change) {
      case Change::None:
        break;
      case Change::Released:
        native->Release();
        break;
      case Change::Deleted:
        // The chain took the first spare camera, which is cameras[0]. Deleting through the camera
        // also empties the wrapper, which the assertion confirms before the next frame runs.
        queue().cameras[0]->DeletePostEffect(wrapper);
        ASSERT_FALSE(wrapper.post);
        break;
      case Change::Replaced:
        // A second effect of the same script is put on the wrapper, but its setters are not
        // registered again. The -1 marks it, so that a write landing there would be seen.
        other = std::make_shared<tamrixcore::PostEffectEntity>();
        other->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(render.paths[0]));
        ASSERT_TRUE(other->CreateResource());
        other->SetParameter("blendFactor", value::Num(-1));
        wrapper.post = other;
        break;
      case Change::ToMaterial:
        material = std::make_shared<tamrixcore::MaterialEntity>();
        material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kMaterialPath));
        ASSERT_TRUE(material->CreateResource());
        // The material has to be on the effect before the parameter is registered to its path. The
        // next case makes the same call with a path that none of the effect's materials has, and
        // the parameter ends up unregistered.
        native->AddMaterial(material);
        wrapper.RegisterParameter("blendFactor", std::string(kMaterialPath));
        break;
      case Change::Unbound:
        wrapper.RegisterParameter("blendFactor", std::string("comm:documents/material/none.material"));
        break;
      case Change::ReleasedWhileHeard:
        // The host is put in after frame 1, so that frame has run undisturbed and the release
        // falls between the two writes of frame 5.
        rt.Get<tamrixcore::Engine>().GetPostEffectService().SetScriptHost(
            std::make_shared<ReleasingHost>("blendFactor"));
        break;
    }
    // Frame 1 and the change itself may log; emptied here, the log holds what frame 5 says.
    log.Clear();
    render.Update(6);  // frame 5: 5 and 50
    if (c.message) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message));
    } else {
      // Just errors are refused; lines of other levels may appear.
      for (const corelib::LogCapture::Line& line : log.Lines())
        EXPECT_NE(line.level, corelib::LogLevel::Error) << line.text;
    }
    EXPECT_EQ(native->GetParameter("blendFactor"), c.blendFactor);
    EXPECT_EQ(native->GetParameter("Second"), c.second);
    if (other) {
      EXPECT_EQ(other->GetParameter("blendFactor"), value::Num(-1))
          << "the setters keep the effect they bound";
      EXPECT_TRUE(other->GetParameter("Second").isAbsent());
    }
    if (material) {
      EXPECT_EQ(material->GetParameter(render::UniformSlot("blendFactor")), value::Num(5))
          << "the slot's now";
    }
    // Taken out again, since this host would release an effect whenever it heard a write of
    // blendFactor.
    if (c.change == Change::ReleasedWhileHeard)
      rt.Get<tamrixcore::Engine>().GetPostEffectService().SetScriptHost(nullptr);
  }
}

// While one effect keeps the frames step by step (its wrapper's setters still write the effect it had
// before), the tracks of another effect, whose route no host hears, write the curves' values in those
// frames too, and follow that route when it changes between frames (a parameter moved to a material's
// slot).
TEST_F(EffectTracks, AQuietEffectsTracksInStepByStepFramesWriteTheCurvesAndFollowItsRoute) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["blendFactor"]},
      {"Name": "hsladj", "Parameters": ["Amount", "Mix"]}])";
  constexpr const char* tracks = R"([
      {"MaterialIndex": 1, "Track": [0, 10], "ParameterValues": [
        {"ParameterIndex": 1, "Times": [0, 10], "Values": {"ComponentCount": 1, "Value": [0, 10]}}]},
      {"MaterialIndex": 2, "Track": [0, 10], "ParameterValues": [
        {"ParameterIndex": 1, "Times": [0, 4, 10], "Values": {"ComponentCount": 1, "Value": [0, 8, 2]}},
        {"ParameterIndex": 2, "Times": [0, 4, 10], "Values": {"ComponentCount": 1, "Value": [1, -3, 5]}}]}])";
  constexpr const char* kMaterialPath = "comm:documents/material/flatcolor.material";
  PostEffectRender render(rt, Parse(materials), Parse(tracks), kRectRender);
  ASSERT_EQ(render.effects.size(), 2u);
  auto other = std::make_shared<tamrixcore::PostEffectEntity>();
  other->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(render.paths[0]));
  ASSERT_TRUE(other->CreateResource());
  // Swapping the wrapper's effect leaves its setters on the former one. WritesAnotherEffect
  // reports that state, and as long as it lasts the whole chain's frames run step by step, which
  // is the condition this test needs.
  render.effects[0]->post = other;
  ASSERT_TRUE(render.effects[0]->WritesAnotherEffect());
  const tamrixcore::PostEffectPtr quiet = render.effects[1]->post;
  // Both are published as plain numbers, so the values written later can be compared with
  // value::Num.
  quiet->SetParameter("Amount", value::Num(0));
  quiet->SetParameter("Mix", value::Num(0));
  tamrixcore::Curve amount, mix;
  // The key times 0, 4 and 10 of a track from 0 to 10, already scaled to 0, 0.4 and 1.
  for (const auto& [t, a, m] : {std::tuple{0.0, 0.0, 1.0}, {0.4, 8.0, -3.0}, {1.0, 2.0, 5.0}}) {
    amount.AddPoint(t, a);
    mix.AddPoint(t, m);
  }
  // Frames between keys, on a key, back and at the end. At frame 3, three quarters of the way to
  // the first inner key, Amount is 6 and Mix is -2.
  for (const std::int64_t f : {0, 3, 4, 9, 2, 10}) {
    SCOPED_TRACE("frame " + std::to_string(f));
    render.Update(f + 1);
    ASSERT_TRUE(On(render, 1));
    EXPECT_EQ(Field(render, 1, "Amount"), value::Num(amount.Evaluate(static_cast<double>(f) / 10.0)));
    EXPECT_EQ(Field(render, 1, "Mix"), value::Num(mix.Evaluate(static_cast<double>(f) / 10.0)));
  }

  auto material = std::make_shared<tamrixcore::MaterialEntity>();
  material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kMaterialPath));
  ASSERT_TRUE(material->CreateResource());
  // From here Mix goes to the material. At frame 5 Amount still lands on the effect (8 - 6 / 6 =
  // 7), while the effect's Mix stays at the 5 of frame 10 and the material's slot gets the new
  // value.
  quiet->AddMaterial(material);
  render.effects[1]->RegisterParameter("Mix", std::string(kMaterialPath));
  render.Update(6);  // frame 5
  EXPECT_EQ(Field(render, 1, "Amount"), value::Num(amount.Evaluate(0.5)));
  EXPECT_EQ(Field(render, 1, "Mix"), value::Num(mix.Evaluate(1.0))) << "the frame before's";
  EXPECT_EQ(material->GetParameter(render::UniformSlot("Mix")), value::Num(mix.Evaluate(0.5)));
}

// Each frame switches on the effects of the tracks whose range holds it and the later covering track's
// values stand, at every track's first and last frame and beside them, forward, back and at random:
// with a few tracks (the stretches of frames they cover worked out once), with ranges meeting at one
// frame and one-frame tracks, and with too many nested tracks for that (each frame looks at every
// track). Each chain is made again from tracks read anew.
TEST_F(EffectTracks, TracksSwitchOnAndSetTheirValuesFromTheirFirstFrameToTheirLast) {
  constexpr const char* materials = R"([{"Name": "invert", "Parameters": ["A"]},
      {"Name": "hsladj", "Parameters": ["A"]}, {"Name": "mosaic", "Parameters": ["A"]}])";
  struct Stored {
    std::int64_t first, last;
    int material;  // from 1
  };
  std::mt19937 random(31u);
  // Among these six, frame 10 lies in the first two tracks, both on effect 1, so the second one's
  // value stands; frame 20 switches on all three effects, and frame 21 is the second effect's
  // alone.
  std::vector<Stored> few = {{0, 10, 1}, {10, 20, 1}, {11, 20, 2}, {20, 20, 3}, {21, 21, 2}, {5, 9, 3}};
  for (int t = 0; t < 10; ++t) {
    const auto first = static_cast<std::int64_t>(random() % 40);
    // Between 1 and 12 frames long, starting at 0 to 39, so the random tracks overlap the fixed
    // ones and each other.
    few.push_back(
        {first, first + static_cast<std::int64_t>(random() % 12), 1 + static_cast<int>(random() % 3)});
  }
  std::vector<Stored> nested;
  // The materials take turns, so each effect has over 130 tracks nested in one another, and the
  // standing one changes at nearly every step inwards or outwards.
  for (std::int64_t t = 0; t < 400; ++t) nested.push_back({t, 1000 - t, 1 + static_cast<int>(t % 3)});
  const struct {
    const char* name;
    std::vector<Stored> stored;
  } cases[] = {{"a few tracks", few}, {"the same read anew", few}, {"too many nested tracks", nested}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    queue().Clear();
    queue().Initialize(main, 1, maths::vector2(16, 16));
    // Track t keys its effect's A from t at its first frame to t + 0.5 at its last.
    std::string json = "[";
    std::vector<tamrixcore::Curve> curves(c.stored.size());
    for (std::size_t t = 0; t < c.stored.size(); ++t) {
      const Stored& s = c.stored[t];
      const std::string a = std::to_string(s.first), b = std::to_string(s.last);
      json += std::string(t ? "," : "") + R"({"MaterialIndex": )" + std::to_string(s.material) +
              R"(, "Track": [)" + a + "," + b + R"(], "ParameterValues": [{"ParameterIndex": 1, "Times": [)" +
              a + "," + b + R"(], "Values": {"ComponentCount": 1, "Value": [)" + std::to_string(t) + "," +
              std::to_string(t) + ".5]}}]}";
      curves[t].AddPoint(0.0, static_cast<double>(t));
      // In a one-frame track both keys fall on position 0 and the second replaces the first: the
      // track 20 to 20, number 3 from 0, reads 3.5 and not 3.
      curves[t].AddPoint(s.last == s.first ? 0.0 : 1.0, static_cast<double>(t) + 0.5);
    }
    json += "]";
    PostEffectRender render(rt, Parse(materials), Parse(json.c_str()), kRectRender);
    ASSERT_EQ(render.effects.size(), 3u);
    for (const auto& effect : render.effects) effect->post->SetParameter("A", value::Num(-1));
    std::vector<std::int64_t> frames;
    // The frame before a track that starts at 0 is -1, which reaches Update as 0, so frames before
    // the configuration's first are tried too.
    for (const Stored& s : c.stored)
      for (const std::int64_t f : {s.first - 1, s.first, s.first + 1, s.last - 1, s.last, s.last + 1})
        frames.push_back(f);
    std::sort(frames.begin(), frames.end());
    std::vector<std::int64_t> order = frames;
    order.insert(order.end(), frames.rbegin(), frames.rend());
    for (int k = 0; k < 200; ++k) order.push_back(frames[random() % frames.size()]);
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::int64_t f = order[k];
      SCOPED_TRACE("step " + std::to_string(k) + ", frame " + std::to_string(f));
      render.Update(f + 1);
      for (std::size_t m = 0; m < 3; ++m) {
        // The loop goes on to the end of the list, so the last match remains. This is the rule
        // that the later covering track wins, written without any shortcut.
        std::optional<std::size_t> standing;  // the last track on the effect covering f
        for (std::size_t t = 0; t < c.stored.size(); ++t) {
          const Stored& s = c.stored[t];
          if (s.material == static_cast<int>(m) + 1 && s.first <= f && f <= s.last) standing = t;
        }
        ASSERT_EQ(On(render, m), standing.has_value()) << "effect " << m + 1;
        if (!standing) continue;
        const Stored& s = c.stored[*standing];
        // A one-frame track has no length to divide by, and its keys are at position 0.
        const double p = s.last == s.first
                             ? 0.0
                             : static_cast<double>(f - s.first) / static_cast<double>(s.last - s.first);
        EXPECT_EQ(Field(render, m, "A"), value::Num(curves[*standing].Evaluate(p))) << "effect " << m + 1;
      }
    }
  }
}

TEST_F(EffectTracks, WithoutASpareCameraThereAreNoEffectsAndTracksArePassedOver) {
  // The fixture's queue has two spare cameras: the first two chains take them, and the third is
  // the one that goes without.
  PostEffectRender first(rt, Parse(kMaterials), Parse(kTracks), kRectRender);
  PostEffectRender second(rt, Parse(kMaterials), Parse(kTracks), kRectRender);
  EXPECT_EQ(second.cameraIndex, 2);
  PostEffectRender third(rt, Parse(kMaterials), Parse(kTracks), kRectRender);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "there are no spare cameras "));
  EXPECT_TRUE(third.effects.empty());
  EXPECT_FALSE(third.GetPostEffectOutput());
  // The tracks are read even though there are no effects, so the list is full while the chain is
  // empty.
  EXPECT_EQ(third.tracks.size(), 5u);
  third.SetCustomTexture(queue().textures[0]);
  EXPECT_FALSE(queue().tex) << "no camera of its own: the queue's input is left alone";
  // These are frames 0, 10 and 20, which the tracks do cover: each names an effect that the empty
  // chain does not have, and the update has to pass over it.
  for (std::int64_t n : {1, 11, 21}) third.Update(n);
}

TEST_F(EffectTracks, TheMainCameraChainFollowsTheHostsFrameIndex) {
  testing::RunAs(Platform::Android);
  auto bridge = testing::RegisterBridge(rt);
  constexpr const char* materials =
      R"([{"Name": "hsladj", "Parameters": []}, {"Name": "invert", "Parameters": []}])";
  constexpr const char* tracks =
      R"([{"MaterialIndex": 1, "Track": [10, 20]}, {"MaterialIndex": 2, "Track": [0, 0]}])";
  // This kind of chain hangs on the main camera itself and not on one of the queue's spare
  // cameras, which is why both effects show up among the main camera's own below.
  MainCameraSequence sequence(rt, Parse(materials), Parse(tracks));
  const PostEffectRender& render = *sequence.render;
  ASSERT_EQ(render.effects.size(), 2u);
  EXPECT_FALSE(render.GetPostEffectOutput()) << "the main camera's chain has no output of its own";
  EXPECT_EQ(main->camera->PostEffects().size(), 2u);
  // The host's index is the configuration's frame as it stands: index 0 switches on the track of
  // frame 0 and index 10 the one starting at 10. The sequence makes up for the 1 that a caller of
  // Update on the chain adds by hand.
  const struct {
    std::int64_t index;
    bool hsladj, invert;
  } cases[] = {{0, false, true}, {9, false, false}, {10, true, false}, {20, true, false}, {21, false, false}};
  for (const auto& c : cases) {
    bridge->ai.frameIndex = c.index;
    sequence.Update();
    EXPECT_EQ(On(render, 0), c.hsladj) << "index " << c.index;
    EXPECT_EQ(On(render, 1), c.invert) << "index " << c.index;
  }
  // The queue takes the effects off the main camera, although the sequence that made them is still
  // there.
  queue().ClearMaincameraAttach();
  EXPECT_TRUE(main->camera->PostEffects().empty());
}

TEST_F(EffectTracks, AQueueGivenTheMainCameraWithoutRectanglesHangsTheChainOnIt) {
  queue().Clear();
  render::FilterQueue fresh;  // as after start-up: no main camera yet
  EXPECT_TRUE(
      fresh.CreatePostEffectFromMainCamera({"comm:script/tamrixengine/posteffect/invert"}, {{}}).empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "can't get maincamera"));
  // The message just provoked must not count in the last check, which expects none from the second
  // queue.
  log.Clear();
  // With no rectangles the queue makes no spare cameras, but it still has to take the main camera,
  // because that is all the main camera's chain needs.
  queue().Initialize(main, 0, maths::vector2(16, 16));
  EXPECT_TRUE(queue().cameras.empty());
  EXPECT_EQ(queue().maincamera, main);
  MainCameraSequence sequence(rt, Parse(R"([{"Name": "invert", "Parameters": []}])"),
                              Parse(R"([{"MaterialIndex": 1, "Track": [0, 5]}])"));
  EXPECT_EQ(sequence.render->effects.size(), 1u);
  EXPECT_EQ(log.Count("can't get maincamera"), 0u);
}

// ---- The mask sequences ----

tamrixcore::PixelStreamPtr Stream(int width, int height) {
  // Four bytes per pixel, all 200. The width is converted before multiplying so that the product
  // is worked out in size_t; tests tell pictures apart by their size, not by their content.
  return host::MakePixelStream(width, height, host::PixelLayout::RGBA,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200));
}

// A frame record whose top-left corner is (n, 2n) of a 720 x 1280 reference: frame n.
keypoints::FramePtr Frame(int n) {
  // The corner's place carries the frame's number, which Shown reads back from the mesh.
  auto frame = std::make_shared<keypoints::squareinfo>(keypoints::kPhotoGrid, maths::vector2(720, 1280));
  frame->PushSquare(n, 2 * n, 720, 0, 0, 1280, 720, 1280);
  return frame;
}

int Shown(const MaskSequenceBase& sequence) {
  // Undoes the mapping of 0 to 720 onto -1 to 1 for the first vertex: frame 4 lies at 4 / 720 * 2
  // - 1 = -0.9889, and (x + 1) / 2 * 720 is 4 again. Rounding takes up the float's error.
  const float x = sequence.maskrender->vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data[0];
  return static_cast<int>(std::lround((x + 1.0f) / 2.0f * 720.0f));
}

class PhotoSequences : public EffectTracks {
 protected:
  void SetUp() override {
    // The base comes first because it sets up the main camera and the queue. The platform has to
    // be a phone before Make is called, since the selector picks the class by platform and Make
    // expects the mobile one.
    EffectTracks::SetUp();
    testing::RunAs(Platform::Android);
    rt.Get<CustomTexture>().Initialize();
  }
  // Fills in the camera and a video size of 72 x 128 over whatever the caller gave, so tests set
  // just the fields they are about.
  std::shared_ptr<MobileMaskSequence> Make(MaskSequenceParameters parameters = {}) {
    parameters.mainCamera = main;
    parameters.videoWidth = 72;
    parameters.videoHeight = 128;
    auto made = std::dynamic_pointer_cast<MobileMaskSequence>(MakeMaskSequence(rt, std::move(parameters)));
    EXPECT_TRUE(made);
    return made;
  }
  // Initialised after the base's rt, which it needs, and before SetUp. The tests play the host by
  // changing its ai fields between updates.
  std::shared_ptr<host::RecordingDovrapp> bridge = testing::RegisterBridge(rt);
};

TEST_F(PhotoSequences, ThePhotosAreUsedInTurnByPictureId) {
  // Picture id is id pixels wide, so the width of the sequence's texture tells which photo was
  // taken.
  for (int id = 1; id <= 4; ++id) bridge->ai.pictures[id] = Stream(id, 1);
  bridge->ai.frameIndex = 0;
  const struct {
    // Ids beyond the count start over, as ((id - 1) mod photos) + 1: id 5 of 3 photos takes (4 mod
    // 3) + 1 = 2, and id 3 takes 3, not 0.
    std::int64_t photos, maskID;
    int photo;
  } cases[] = {{3, 5, 2}, {3, 3, 3}, {3, 1, 1}, {4, 4, 4}, {4, 6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.photos) + " photos, id " + std::to_string(c.maskID));
    auto sequence = Make({.channel = "R"});
    sequence->SetCustomID(c.maskID);
    sequence->PushData(Frame(1));
    bridge->ai.photoCount = c.photos;
    sequence->Update(0.05);
    EXPECT_EQ(sequence->custom_texture_size, maths::vector2(static_cast<float>(c.photo), 1));
    EXPECT_EQ(sequence->isShow, true);
    sequence->Clear();
  }
}

TEST_F(PhotoSequences, NoPhotoCountHidesTheRectangleAndSaysWhy) {
  bridge->ai.pictures[1] = Stream(4, 4);
  bridge->ai.frameIndex = 0;
  // A count of 0 and no answer at all must end alike. Picture 1 is there in both turns, so it is
  // the count that hides the rectangle, not a photo that cannot be fetched.
  for (std::optional<std::int64_t> count : {std::optional<std::int64_t>(0), std::optional<std::int64_t>()}) {
    auto sequence = Make();
    sequence->SetCustomID(1);
    sequence->PushData(Frame(1));
    bridge->ai.photoCount = count;
    log.Clear();
    sequence->Update(0.05);
    EXPECT_EQ(sequence->isShow, false);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "No photo for the rectangle: the host holds "));
    sequence->Clear();
  }
}

TEST_F(PhotoSequences, TheHostsIndexPicksTheFrameClampedAtTheStartWithTheError) {
  auto sequence = Make({.customID = 1, .channel = "G"});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "CustomID is: 1"));
  sequence->SetCustomID(9);
  EXPECT_EQ(sequence->maskID, 1) << "the entry's id wins over the file name's";
  bridge->ai.pictures[1] = Stream(4, 4);
  bridge->ai.photoCount = 1;
  for (int n = 1; n <= 5; ++n) sequence->PushData(Frame(n));
  // Index i shows record i + 1. Index 9 would be record 10 of 5 and takes the last without a word;
  // index -1 gives record number 0, the number the message names, and takes the first.
  const struct {
    std::int64_t index;
    int shown;
    const char* error;
  } cases[] = {
      {0, 1, nullptr}, {3, 4, nullptr}, {9, 5, nullptr}, {-1, 1, "Frame index error! TheFrameIndex is: 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    log.Clear();
    bridge->ai.frameIndex = c.index;
    sequence->Update(0.05);
    EXPECT_EQ(Shown(*sequence), c.shown);
    if (c.error)
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.error));
    else
      EXPECT_EQ(log.Count("Frame index error!"), 0u);
  }
}

TEST_F(PhotoSequences, WithoutAPictureIdEveryUpdateReportsItAndNothingIsDrawn) {
  auto sequence = Make();
  sequence->SetCustomID(std::nullopt);
  sequence->PushData(Frame(1));
  bridge->ai.frameIndex = 0;
  // The report is made again at each update and not just once, hence three equal entries below.
  for (int frame = 0; frame < 3; ++frame) sequence->Update(0.05);
  EXPECT_EQ(bridge->ai.errorReports, (std::vector<std::int64_t>{4, 4, 4}));
  EXPECT_EQ(sequence->maskrender->vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data[3], 0.0f)
      << "the mesh never written";
  // With an id given and the frame index taken away, the update fails for the other reason, and
  // both the reported code and the message change.
  sequence->SetCustomID(2);
  bridge->ai.frameIndex.reset();
  sequence->Update(0.05);
  EXPECT_EQ(bridge->ai.errorReports.back(), 2);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "The frame index is null"));
}

TEST_F(PhotoSequences, TheFirstPhotoLogsItsSizeOnceAndTheMaskIsWrappedOncePerId) {
  auto sequence = Make();
  sequence->SetCustomID(1);
  sequence->PushData(Frame(1));
  bridge->ai.pictures[1] = Stream(6, 4);
  bridge->ai.photoCount = 1;
  bridge->ai.frameIndex = 0;
  for (int frame = 0; frame < 3; ++frame) sequence->Update(0.05);
  EXPECT_EQ(log.Count("Old Custom Texture Size is: "), 1u);
  EXPECT_EQ(log.Count("New Custom Texture Size is: "), 1u);
  EXPECT_EQ(sequence->first_texture_size, maths::vector2(6, 4)) << "picture 1 is the first photo";

  // The size comes as a script table of width and height counted from 1, the form in which
  // SetMaskTexture takes it.
  value::TablePtr size = value::Table::Make();
  size->rawset(1, value::Int(720));
  size->rawset(2, value::Int(1280));
  sequence->SetMaskTexture(value::Int(9), value::Value(size));
  const tamrixcore::TexturePtr first = sequence->mask_texture;
  ASSERT_NE(first, sequence->empty_mask_texture);
  EXPECT_EQ(first->GetInternelID(), 9);
  // The same id must not be wrapped a second time: the texture object stays the same, and a new
  // one is made when the id changes to 10.
  sequence->SetMaskTexture(value::Int(9), value::Value(size));
  EXPECT_EQ(sequence->mask_texture, first) << "one texture for one id";
  sequence->SetMaskTexture(value::Int(10), value::Value(size));
  EXPECT_NE(sequence->mask_texture, first);
  EXPECT_EQ(sequence->mask_texture->GetInternelID(), 10);
  const tamrixcore::TexturePtr kept = sequence->mask_texture;
  // A missing id is refused with an error and leaves the mask of id 10 in place, without falling
  // back to the empty one.
  sequence->SetMaskTexture(value::Value(), value::Value(size));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "empty size or texid"));
  EXPECT_EQ(sequence->mask_texture, kept);
}

tamrixcore::TexturePtr RenderPicture(const MaskSequenceBase& sequence) {
  // Reads what the rectangle's material would draw. The cast gives null when the slot holds no
  // texture, so a comparison with a real one fails instead of crashing.
  const value::Value v = sequence.maskrender->render->GetParameter(render::UniformSlot("CUSTOM_TEXTURE"));
  return std::dynamic_pointer_cast<tamrixcore::TextureEntity>(v.asHandle());
}

TEST_F(PhotoSequences, ThePhotoReachesTheRenderThroughTheBlitAndTheChainWhenThereIsOne) {
  bridge->ai.pictures[1] = Stream(4, 4);
  bridge->ai.photoCount = 1;
  bridge->ai.frameIndex = 0;
  // A chain needs both Materials and Tracks; with one of them missing the sequence is made without
  // a chain and draws the blit's result directly.
  const struct {
    const char* what;
    const char* materials;
    const char* tracks;
    bool chained;
  } cases[] = {{"no Tracks", R"([{"Name": "invert", "Parameters": []}])", nullptr, false},
               {"no Materials", nullptr, R"([{"MaterialIndex": 1, "Track": [0, 0]}])", false},
               {"both", R"([{"Name": "invert", "Parameters": []}])",
                R"([{"MaterialIndex": 1, "Track": [0, 0]}])", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sequence = Make({.materials = c.materials ? Parse(c.materials) : value::Value(),
                          .tracks = c.tracks ? Parse(c.tracks) : value::Value()});
    sequence->SetCustomID(1);
    sequence->PushData(Frame(1));
    sequence->Update(0.05);
    ASSERT_EQ(static_cast<bool>(sequence->posteffector_render), c.chained);
    ASSERT_TRUE(sequence->custom_blit);
    if (c.chained) {
      // With a chain the photo passes through two stages: the blit's result is the queue's input,
      // and the chain's output is what the rectangle draws.
      EXPECT_EQ(RenderPicture(*sequence), sequence->posteffector_render->GetPostEffectOutput());
      EXPECT_EQ(queue().tex, sequence->custom_blit->GetCustomTextureResult()) << "the chain's input";
      EXPECT_TRUE(sequence->posteffector_render->effects[0]->post->isEnabled()) << "frame 1: configuration 0";
    } else {
      EXPECT_EQ(RenderPicture(*sequence), sequence->custom_blit->GetCustomTextureResult());
    }
    sequence->Clear();
  }
}

TEST(PhotoSequenceSelector, GivesTheDesktopClassOnWindowsThePhonesOnPhonesAndNoneElsewhere) {
  runtime::Runtime& rt = runtime::Current();
  corelib::LogCapture log;
  const struct {
    Platform platform;
    bool desktop, phone;
  } cases[] = {{Platform::Windows, true, false},
               {Platform::Android, false, true},
               {Platform::IOS, false, true},
               {Platform::MacOS, false, false}};
  for (const auto& c : cases) {
    // The platform has to be set before the selector is called, as it chooses when the sequence is
    // made. On macOS it returns null, and both casts of a null pointer are null too.
    testing::RunAs(c.platform);
    std::shared_ptr<MaskSequenceBase> made = MakeMaskSequence(rt, {});
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<WindowsMaskSequence>(made)), c.desktop);
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<MobileMaskSequence>(made)), c.phone);
  }
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "quillmere.mask_sequence: no mask sequence on macOS"));
}

TEST_F(EffectTracks, TheDesktopSequencePlaysItsTestMasksAndTheEmptyMaskOnceStopped) {
  testing::RunAs(Platform::Windows);
  auto made =
      MakeMaskSequence(rt, {.channel = "R", .mainCamera = main, .videoWidth = 72, .videoHeight = 128});
  // A plain pointer for the desktop class's own members; made keeps the ownership and has to live
  // until the end of the test.
  auto* sequence = dynamic_cast<WindowsMaskSequence*>(made.get());
  ASSERT_TRUE(sequence);
  EXPECT_EQ(sequence->custom_texture_size, maths::vector2(256, 256)) << "0374.png of the documents";
  sequence->SetCustomID(1);
  for (int n = 1; n <= 5; ++n) sequence->PushData(Frame(n));
  // Masks load in the background: an update asks for one, Wait lets the loading finish and
  // DeliverAnswers hands over the result. The extra update after the loop is the first that can
  // use what the last round delivered.
  for (int frame = 0; frame < 3; ++frame) {
    sequence->Update(0.05);
    render::AsyncTexture::Wait();
    rt.Get<corelib::IServicesSystem>().DeliverAnswers();
  }
  sequence->Update(0.05);
  EXPECT_EQ(sequence->isShow, true);
  EXPECT_NE(sequence->mask_texture, sequence->empty_mask_texture) << "a test mask of the documents";
  EXPECT_EQ(sequence->first_texture_size, kFirstTextureSize);
  // A sequence that stops: reloaded to play its last frame once, without repeating.
  ASSERT_TRUE(sequence->mask_imagereader.SequentialLoad(20, false, 4, "comm:documents/mask/%04d.jpg"));
  // Four rounds carry the reloaded, non-repeating sequence past its end, after which the empty
  // mask has to replace the last test mask.
  for (int frame = 0; frame < 4; ++frame) {
    sequence->Update(0.05);
    render::AsyncTexture::Wait();
    rt.Get<corelib::IServicesSystem>().DeliverAnswers();
  }
  EXPECT_EQ(sequence->mask_texture, sequence->empty_mask_texture);
  sequence->Clear();
}

// ---- On pixels ----

using TrackPixels = templates::testing::TemplateStage;

// Rectangle 1 covers the view where its mask's red channel is set (everywhere); its photo is one flat
// colour c, so its fit over its blurred copy is c throughout, and an "invert" at full strength (its
// default) over configuration frames 10 to 20 turns it into 1 - c.
TEST_F(TrackPixels, AnInvertTrackTurnsTheRectanglesPictureIntoItsInverseOverItsFrames) {
  testing::RunAs(Platform::Android);
  auto bridge = testing::RegisterBridge(rt_);
  rt_.Get<CustomTexture>().Initialize();
  // One spare camera, for the rectangle's chain, at the size of the view.
  render::filterqueue(rt_).Initialize(main_, 1, maths::vector2(kWidth, kHeight));
  // Bytes scaled to 0 to 1; the inverse is 55, 195 and 235 as bytes. All three channels differ
  // between the two colours by far more than the tolerance of 3.
  const templates::testing::Rgb c{200 / 255.0, 60 / 255.0, 20 / 255.0}, inverse{1 - c.r, 1 - c.g, 1 - c.b};
  bridge->ai.pictures[1] = host::MakePixelStream(kWidth, kHeight, host::PixelLayout::RGBA, [] {
    std::vector<std::uint8_t> pixels;
    for (int k = 0; k < kWidth * kHeight; ++k) pixels.insert(pixels.end(), {200, 60, 20, 255});
    return pixels;
  }());
  bridge->ai.photoCount = 1;
  auto made = MakeMaskSequence(rt_, {.channel = "R",
                                     .materials = Parse(R"([{"Name": "invert", "Parameters": []}])"),
                                     .tracks = Parse(R"([{"MaterialIndex": 1, "Track": [10, 20]}])"),
                                     .mainCamera = main_,
                                     .videoWidth = kWidth,
                                     .videoHeight = kHeight});
  ASSERT_TRUE(made);
  made->After();
  made->SetCustomID(1);
  // Thirty equal records over the whole view, more than the highest index of 21 needs, so the
  // geometry is the same in each case and a change of colour comes from the track alone.
  for (int n = 0; n < 30; ++n) {
    auto frame = std::make_shared<keypoints::squareinfo>(keypoints::kPhotoGrid, maths::vector2(720, 1280));
    frame->PushSquare(0, 0, 720, 0, 0, 1280, 720, 1280);
    made->PushData(frame);
  }
  // Set directly, without a host's mask: full red makes the R channel cover the whole rectangle.
  made->mask_texture = templates::testing::ImageTexture(glimmora::testing::Solid(4, 4, 255, 0, 0));
  // Both ends of the track from 10 to 20 and the frames just outside, where the picture has to be
  // the plain photo again.
  const struct {
    std::int64_t index;
    bool inverted;
  } cases[] = {{9, false}, {10, true}, {15, true}, {20, true}, {21, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE("host index " + std::to_string(k.index));
    bridge->ai.frameIndex = k.index;
    made->Update(0.05);
    // This is the stage's Frame, which renders and reads the picture back; inside the test it
    // hides the function of that name above, which makes a record.
    const gpu::Image image = Frame();
    for (double u : {0.2, 0.5, 0.8})
      for (double v : {0.2, 0.5, 0.8})
        templates::testing::ExpectRgb(image, u, v, k.inverted ? inverse : c, 3, k.inverted ? "1 - c" : "c");
  }
  made->Clear();
  // This fixture is not EffectTracks, whose TearDown would do it, so the queue initialised above
  // is cleared by hand.
  render::filterqueue(rt_).Clear();
}

}  // namespace
}  // namespace glimmora::templates::quillmere
