// The face reshape over a recording reshaper: what it sends the reshaper (rounded levels, stretch
// handles, deform ids and offsets on the template's face axes), what it remembers across Destroy,
// the result codes it logs, the not-initialised state and the stretch file's bad entries.
#include "facelift/face_reshape.h"

#include <gtest/gtest.h>

#include <deque>
#include <tuple>

#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "facelift/stretch_config.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::facelift {
namespace {

using corelib::LogLevel;
// The one type that is handled as a stretch. Its neighbours on both sides are passed to the
// reshaper as plain levels.
constexpr int kStretch = face::ReshapeManager::STRETCH_DEFORM_INDEX;

// Keeps every call and answers the codes it is given (0 once they run out).
class RecordingReshaper : public face::ReshapeManager {
 public:
  // A code other than 0 leaves the bridge not initialised, although Create still runs its other
  // steps.
  int InitRenderNode(const tamrixcore::ScenePtr& scene, int sequence) override {
    initScene = scene;
    initSequence = sequence;
    return initCode;
  }
  // Each prepared frame uses up one code, so a test can script a run of results frame by frame.
  int PreUpdateRenderNode(const vision::RecognitionComponent* recognition) override {
    preparedWith = recognition;
    return Next(prepareCodes);
  }
  int UpdateRenderNode(const vision::RecognitionComponent* recognition, const tamrixcore::TexturePtr& input,
                       int sequence) override {
    drawnWith = recognition;
    drawn.emplace_back(input, sequence);
    return Next(drawCodes);
  }
  // The level comes first and the type second, the reverse of the bridge's method of the same
  // name. The recorded pairs keep this order.
  void SetFaceReshapeStrengthWithType(std::int64_t level, std::int64_t type) override {
    levels.emplace_back(level, type);
  }
  // Calls are added to the list and not overwritten, so tests can count them as well as look at
  // the last one.
  void SetStretchParams(const std::vector<std::int64_t>& handles, const std::vector<std::int64_t>& deforms,
                        const std::vector<double>& offsets) override {
    stretches.push_back({handles, deforms, offsets});
  }
  void SetShow(bool show) override { shows.push_back(show); }
  void ReleaseRenderNode() override { ++releases; }

  struct Stretch {
    std::vector<std::int64_t> handles, deforms;
    std::vector<double> offsets;
  };
  int initCode = 0;
  std::deque<int> prepareCodes, drawCodes;
  tamrixcore::ScenePtr initScene;
  // A sequence of -1 means that the set-up was not called.
  int initSequence = -1;
  // These two pointers are kept to compare addresses and own nothing. Null means that no frame has
  // reached the reshaper.
  const vision::RecognitionComponent* preparedWith = nullptr;
  const vision::RecognitionComponent* drawnWith = nullptr;
  std::vector<std::pair<tamrixcore::TexturePtr, int>> drawn;
  std::vector<std::pair<std::int64_t, std::int64_t>> levels;
  std::vector<Stretch> stretches;
  std::vector<bool> shows;
  int releases = 0;

 private:
  // Takes the code from the front of the queue; an empty queue means success, so tests that don't
  // care about codes leave it alone.
  static int Next(std::deque<int>& codes) {
    if (codes.empty()) return 0;
    const int code = codes.front();
    codes.pop_front();
    return code;
  }
};

// One stretch on handles 7 and 20: PosDelta (1, 0) and (0, 1), NegDelta (0, 2) and (3, 0).
constexpr const char* kOneStretch = R"([{"Name": "FengChun", "Handles": [7, 20], "DeformIds": [4, 2],
  "PosDelta": [1, 0, 0, 1], "NegDelta": [0, 2, 3, 0]}])";

// Gives each test a stretch file in a temporary directory, a log capture and a bridge whose
// detection step only counts its calls. Bridge must come before Create, because the file's path is
// handed over when the bridge is built, while the config is looked at after Create.
class FaceReshapeTest : public ::testing::Test {
 protected:
  FaceReshapeTest() : scene(Scene()) {}

  static tamrixcore::ScenePtr Scene() { return render::GetDefaultScene(); }

  // A second call replaces the earlier bridge, so references to the old one are no longer valid.
  FaceReshape& Bridge(std::string_view stretchJson = kOneStretch) {
    const std::string file = dir.Write("params_stretch.json", stretchJson);
    bridge = std::make_unique<FaceReshape>(
        runtime::Current().Get<core::OrvelJson>(), [this](vision::RecognitionComponent&) { ++detections; },
        file);
    return *bridge;
  }
  // The returned pointer shares ownership with the bridge. That keeps the reshaper alive after
  // Destroy, when tests still read its release count and recorded calls.
  std::shared_ptr<RecordingReshaper> Create(FaceReshape& reshape, int initCode = 0) {
    auto reshaper = std::make_shared<RecordingReshaper>();
    reshaper->initCode = initCode;
    reshape.Create(40, scene, reshaper);
    return reshaper;
  }

  testing::TempDir dir;
  tamrixcore::ScenePtr scene;
  corelib::LogCapture log;
  // Declared after the directory, the scene and the log, so it is destroyed before them and can
  // still use them while it shuts down.
  std::unique_ptr<FaceReshape> bridge;
  int detections = 0;
};

TEST_F(FaceReshapeTest, CreateSetsTheReshaperAndARecognitionOfFacesAndForeheadsOnTheCameraPicture) {
  FaceReshape& reshape = Bridge();
  auto reshaper = Create(reshape);
  EXPECT_EQ(reshaper->initScene, scene);
  EXPECT_EQ(reshaper->initSequence, 40);
  EXPECT_TRUE(reshape.initialized());
  ASSERT_NE(reshape.recognition(), nullptr);
  ASSERT_NE(reshape.virtual_node(), nullptr);
  const vision::RecognitionComponent& recognition = *reshape.recognition();
  EXPECT_TRUE(recognition.Enable);
  EXPECT_EQ(recognition.Mode, vision::IVisionComponent::VIDEO);
  // An exact comparison: a further detection type would fail it as much as a missing one.
  EXPECT_EQ(recognition.GetDetectTypes(),
            vision::RecognitionComponent::cvFace | vision::RecognitionComponent::cvForeheadDetection);
  EXPECT_TRUE(recognition.ShareCV);
  ASSERT_NE(reshape.CaptureInput(), nullptr);
  // The recognition looks at the very texture that CaptureInput returns, not at a second capture.
  EXPECT_EQ(recognition.GetTexture(), reshape.CaptureInput());
  EXPECT_EQ(reshape.config().count("FengChun"), 1u);
  // These lines report normal progress, yet they are logged at the Error level, and the check
  // includes the level.
  for (const char* text :
       {"[FaceReshape]: Create", "set config:", "config FengChun", "[FaceReshape]: Create done!"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << text;

  // Both reach the reshaper the recognition, the draw the input and the sequence.
  EXPECT_TRUE(reshape.PreUpdate(0.03));
  EXPECT_EQ(detections, 1);
  EXPECT_EQ(reshaper->preparedWith, &recognition);
  auto input = std::make_shared<tamrixcore::TextureEntity>();
  reshape.Update(input, 41);
  EXPECT_EQ(reshaper->drawnWith, &recognition);
  ASSERT_EQ(reshaper->drawn.size(), 1u);
  EXPECT_EQ(reshaper->drawn[0].first, input);
  EXPECT_EQ(reshaper->drawn[0].second, 41);

  // The node is held here because Destroy takes the bridge's own reference away, and the test
  // still has to ask whether the node left the scene.
  tamrixcore::NodePtr node = reshape.virtual_node()->node;
  reshape.Destroy();
  EXPECT_EQ(reshaper->releases, 1);
  EXPECT_TRUE(render::IsGone(node));
  EXPECT_EQ(reshape.reshaper(), nullptr);
  EXPECT_EQ(reshape.recognition(), nullptr);
  EXPECT_FALSE(reshape.initialized());
}

TEST_F(FaceReshapeTest, WithoutAReshaperCreateMakesTheOtherReshaperOfItsOwn) {
  FaceReshape& reshape = Bridge();
  // An explicit null and a left-out argument are different requests: null makes a BrisquelManager,
  // the two-argument form makes a reshaper of another kind.
  reshape.Create(40, scene, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<face::BrisquelManager>(reshape.reshaper()), nullptr);
  reshape.Create(40, scene);  // the entries' form: a reshaper of the first kind
  EXPECT_EQ(std::dynamic_pointer_cast<face::BrisquelManager>(reshape.reshaper()), nullptr);
  // The cast above also gives null for a missing reshaper, so this check is needed to show that
  // there is one.
  EXPECT_NE(reshape.reshaper(), nullptr);
}

// Create may be called again without Destroy. The first reshaper is released exactly once and its
// node leaves the scene, so two set-ups don't run side by side.
TEST_F(FaceReshapeTest, ASecondCreateReleasesTheFirstSetUp) {
  FaceReshape& reshape = Bridge();
  auto first = Create(reshape);
  tamrixcore::NodePtr node = reshape.virtual_node()->node;
  auto second = Create(reshape);
  EXPECT_EQ(first->releases, 1);
  EXPECT_TRUE(render::IsGone(node));
  EXPECT_EQ(reshape.reshaper(), second);
  EXPECT_TRUE(reshape.initialized());
}

// Levels are whole numbers, and the strength is rounded towards positive infinity: 12.2 gives 13,
// -2.5 gives -2 and -0.1 gives 0. There is no clamp to 100, as 220 passes unchanged, and negative
// types go through as well.
TEST_F(FaceReshapeTest, TheReshapersOwnTypesGetTheStrengthRoundedUp) {
  FaceReshape& reshape = Bridge();
  auto reshaper = Create(reshape);
  const struct {
    std::int64_t type;
    double strength;
    std::int64_t level;
  } cases[] = {{3, 12.2, 13}, {3, -2.5, -2},           {1, 220, 220},
               {2, 0.0, 0},   {kStretch + 1, 7.01, 8}, {-4, -0.1, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(c.type, c.strength));
    ASSERT_FALSE(reshaper->levels.empty());
    EXPECT_EQ(reshaper->levels.back(), std::make_pair(c.level, c.type)) << c.strength;
  }
  EXPECT_TRUE(reshaper->stretches.empty());
  // The log shows the strength as it was given, before rounding.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceReshape] SetFaceReshapeStrengthWithType 3, 12.2"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceReshape] SetFaceReshapeStrengthWithType 1, 220"));
}

// The strength divided by 100 is the coefficient. Its sign picks PosDelta or NegDelta and its size
// scales it, giving (dx, dy) for each handle. The face axes then turn this into x = 15.649832 dx -
// 0.260100 dy and y = 0.472007 dx + 27.148807 dy. At -30, handle 7 has NegDelta (0, 2), so (0,
// 0.6), which gives about (-0.156, 16.289).
TEST_F(FaceReshapeTest, AStretchSendsItsOffsetsScaledByTheCoefficientOnTheFaceAxes) {
  FaceReshape& reshape = Bridge();
  auto reshaper = Create(reshape);
  const struct {
    double strength;
    std::vector<double> offsets;  // handles 7 and 20
  } cases[] = {
      // PosDelta (1, 0), (0, 1): the two axes.
      {100, {15.649832, 0.472007, -0.260100, 27.148807}},
      {50, {0.5 * 15.649832, 0.5 * 0.472007, 0.5 * -0.260100, 0.5 * 27.148807}},
      // NegDelta (0, 2), (3, 0) by the magnitude.
      {-30, {0.3 * 2 * -0.260100, 0.3 * 2 * 27.148807, 0.3 * 3 * 15.649832, 0.3 * 3 * 0.472007}},
      // A later 0 keeps the handles and deform ids with zero offsets.
      {0, {0, 0, 0, 0}},
  };
  // The cases run on one bridge and each strength replaces the one before: 50 after 100 gives half
  // the offsets, not one and a half times. The order also matters for the last case, whose 0 has
  // to cancel a stretch already sent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strength);
    EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(kStretch, c.strength));
    ASSERT_FALSE(reshaper->stretches.empty());
    const RecordingReshaper::Stretch& sent = reshaper->stretches.back();
    EXPECT_EQ(sent.handles, (std::vector<std::int64_t>{7, 20}));
    // The file lists the deform ids as 4, 2; they are sent in ascending order.
    EXPECT_EQ(sent.deforms, (std::vector<std::int64_t>{2, 4}));
    ASSERT_EQ(sent.offsets.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(sent.offsets[i], c.offsets[i], 1e-9) << i;
    // The bridge keeps the lists it sent last, and these are what remains readable after Destroy.
    EXPECT_EQ(reshape.handleIds(), sent.handles);
    EXPECT_EQ(reshape.deformIds(), sent.deforms);
    EXPECT_EQ(reshape.handleDeltas(), sent.offsets);
    EXPECT_DOUBLE_EQ(reshape.stretchCoefs().at("FengChun"), c.strength / 100);
  }
  // A stretch doesn't also go out as a level.
  EXPECT_TRUE(reshaper->levels.empty());
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "[FaceReshape] SetFaceReshapeStrengthWithType " + std::to_string(kStretch) + ", 50"));
}

// The coefficients belong to the bridge and not to the reshaper, so they can be set before Create
// and after Destroy. A new reshaper starts without them: neither Create nor a plain level passes
// them on, and the caller has to set a stretch once more.
TEST_F(FaceReshapeTest, StretchesOutlastDestroyAndTheFirstStretchAfterANewCreateSendsThemAll) {
  FaceReshape& reshape = Bridge();
  // Before any reshaper: remembered, true.
  EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(kStretch, 40));
  EXPECT_DOUBLE_EQ(reshape.stretchCoefs().at("FengChun"), 0.4);
  auto first = Create(reshape);
  EXPECT_TRUE(first->stretches.empty());  // Create sends nothing
  reshape.Destroy();
  EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(kStretch, 60));  // after Destroy: remembered
  // Unlike a strength, this call has no reshaper to reach, and the destroyed one must not receive
  // it.
  reshape.SetShow(false);
  EXPECT_TRUE(first->shows.empty());
  EXPECT_TRUE(first->stretches.empty());
  auto second = Create(reshape);
  EXPECT_TRUE(second->stretches.empty());
  EXPECT_EQ(reshape.handleIds(), (std::vector<std::int64_t>{7, 20}));  // the last lists are kept
  EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(3, 10));
  EXPECT_TRUE(second->stretches.empty());
  EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(kStretch, 20));
  // One call carries the current state: the earlier 40 and 60 are not replayed, and the offset
  // comes from 20 alone, 0.2 * 15.649832.
  ASSERT_EQ(second->stretches.size(), 1u);
  EXPECT_NEAR(second->stretches[0].offsets[0], 0.2 * 15.649832, 1e-9);
}

TEST_F(FaceReshapeTest, ComputingStretchesSumsSharedHandlesAndSendsEachIdOnce) {
  std::map<std::string, StretchEntry> config;
  // The fields are the name, handles, deform ids, PosDelta and NegDelta. A has only positive
  // offsets and B only negative ones, so reading the wrong side would give zeros.
  config["A"] = {"A", {5, 9}, {1, 3}, {1, 0, 0, 2}, {0, 0, 0, 0}};
  config["B"] = {"B", {9, 2}, {3, 8}, {0, 0, 0, 0}, {1, 1, 4, 0}};
  // A coefficient whose name has no config entry adds nothing and is no error.
  const StretchParams params = ComputeStretch({{"A", 0.5}, {"B", -0.25}, {"absent", 1.0}}, config);
  // Handle 9 and deform id 3 occur in both entries and are sent once, and the ids come out in
  // ascending order whatever the order in the entries.
  EXPECT_EQ(params.handleIds, (std::vector<std::int64_t>{2, 5, 9}));
  EXPECT_EQ(params.deformIds, (std::vector<std::int64_t>{1, 3, 8}));
  // Summed template offsets: 2 (1, 0); 5 (0.5, 0); 9 (0, 1) + (0.25, 0.25).
  const std::vector<std::pair<double, double>> summed = {{1, 0}, {0.5, 0}, {0.25, 1.25}};
  ASSERT_EQ(params.handleDeltas.size(), 6u);
  // Offsets are summed on the template first and turned onto the face axes afterwards. Handle 9
  // has (0.25, 1.25), so x = 3.912458 - 0.325125 = 3.587333 and y = 0.118002 + 33.936009 =
  // 34.054011. Entries 2i and 2i + 1 belong to the i-th handle.
  for (std::size_t i = 0; i < summed.size(); ++i) {
    const auto [dx, dy] = summed[i];
    EXPECT_NEAR(params.handleDeltas[2 * i], 15.649832 * dx - 0.260100 * dy, 1e-9);
    EXPECT_NEAR(params.handleDeltas[2 * i + 1], 0.472007 * dx + 27.148807 * dy, 1e-9);
  }
}

// A handle must be a whole number from 0 to 464, both delta lists need two numbers for each
// handle, and an entry needs a name. An entry that breaks a rule is logged and left out, and
// Create still succeeds. A file whose top level is an object instead of a list gives no entries.
TEST_F(FaceReshapeTest, TheStretchFilesEntriesAreKeptByNameAndBadOnesRefused) {
  const struct {
    const char* json;
    bool kept;
    std::vector<std::int64_t> handles;
    const char* logged;
  } cases[] = {
      // The later of two entries of one name wins.
      {R"([{"Name": "FengChun", "Handles": [1], "DeformIds": [], "PosDelta": [1, 0], "NegDelta": [0, 0]},
           {"Name": "FengChun", "Handles": [3], "DeformIds": [], "PosDelta": [1, 0], "NegDelta": [0, 0]}])",
       true,
       {3},
       "config FengChun"},
      {R"([{"Name": "FengChun", "Handles": [465], "DeformIds": [], "PosDelta": [1, 0], "NegDelta": [0, 0]}])",
       false,
       {},
       "Handles must be whole numbers from 0 to 464"},
      {R"([{"Name": "FengChun", "Handles": [-1], "DeformIds": [], "PosDelta": [1, 0], "NegDelta": [0, 0]}])",
       false,
       {},
       "Handles must be whole numbers from 0 to 464"},
      {R"([{"Name": "FengChun", "Handles": [2.5], "DeformIds": [], "PosDelta": [1, 0], "NegDelta": [0, 0]}])",
       false,
       {},
       "Handles must be whole numbers from 0 to 464"},
      {R"([{"Name": "FengChun", "Handles": [1, 2], "DeformIds": [], "PosDelta": [1, 0, 1], "NegDelta": [0, 0, 0, 0]}])",
       false,
       {},
       "two numbers per handle"},
      {R"([{"Name": "FengChun", "Handles": [1], "DeformIds": [], "PosDelta": [1, 0], "NegDelta": [0]}])",
       false,
       {},
       "two numbers per handle"},
      {R"([{"Handles": [1], "DeformIds": [], "PosDelta": [1, 0], "NegDelta": [0, 0]}])",
       false,
       {},
       "a stretch entry without a Name"},
      {R"({"Name": "FengChun"})", false, {}, "set config:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Without this, a message from an earlier case could satisfy the check on the logged text.
    log.Clear();
    FaceReshape& reshape = Bridge(c.json);
    auto reshaper = Create(reshape);
    EXPECT_EQ(reshape.config().count("FengChun"), c.kept ? 1u : 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    EXPECT_TRUE(reshape.initialized());
    EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(kStretch, 100));
    // Even without a usable entry the stretch is sent, with empty lists.
    ASSERT_EQ(reshaper->stretches.size(), 1u);
    EXPECT_EQ(reshaper->stretches[0].handles, c.handles);
    // The bridge goes before the next case builds its own, so two set-ups don't share the scene.
    bridge.reset();
  }
}

TEST_F(FaceReshapeTest, AMissingStretchFileLeavesTheReshapeWithoutStretches) {
  auto reshape =
      std::make_unique<FaceReshape>(runtime::Current().Get<core::OrvelJson>(), nullptr, dir / "absent.json");
  auto reshaper = std::make_shared<RecordingReshaper>();
  reshape->Create(40, scene, reshaper);
  EXPECT_TRUE(log.Contains("json file:"));
  EXPECT_TRUE(log.Contains(" not exist"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceReshape]: Create done!"));
  EXPECT_TRUE(reshape->initialized());
  EXPECT_TRUE(reshape->config().empty());
  // The strength is accepted even with no entry to apply it to, and one call with empty lists goes
  // out.
  EXPECT_TRUE(reshape->SetFaceReshapeStrengthWithType(kStretch, 100));
  ASSERT_EQ(reshaper->stretches.size(), 1u);
  EXPECT_TRUE(reshaper->stretches[0].handles.empty());
}

// The comparison is with the code just before, zeros included. Ten codes of 3 log one line, while
// 3, 0, 3 log two, because the 0 in between makes the second 3 a change. In 3, 5, 5, 3 only the
// repeated 5 is silent.
TEST_F(FaceReshapeTest, ACodeIsLoggedWhenItIsNotZeroAndDiffersFromTheOneBefore) {
  const struct {
    std::deque<int> codes;
    std::size_t lines;
  } cases[] = {{std::deque<int>(10, 3), 1}, {{3, 0, 3}, 2}, {{0, 0, 0}, 0}, {{3, 5, 5, 3}, 3}};
  // Preparation and drawing each keep a last code of their own and log under their own text, so
  // the same sequences are run through both.
  for (bool drawing : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << (drawing ? "drawing " : "preparation ") << c.codes.size());
      log.Clear();
      FaceReshape& reshape = Bridge();
      auto reshaper = Create(reshape);
      (drawing ? reshaper->drawCodes : reshaper->prepareCodes) = c.codes;
      for (int code : c.codes) {
        if (drawing) {
          reshape.Update(nullptr, 40);
          EXPECT_EQ(reshape.updateResult(), code);
        } else {
          // PreUpdate returns true for code 0 only; Update's code has to be read through
          // updateResult.
          EXPECT_EQ(reshape.PreUpdate(0.03), code == 0);
          EXPECT_EQ(reshape.preUpdateResult(), code);
        }
      }
      const char* text =
          drawing ? "[FaceReshape] Update return value: " : "[FaceReshape] PreUpdate return value: ";
      EXPECT_EQ(log.Count(text), c.lines);
      if (c.lines > 0) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(text) + "3"));
      }
      // Destroy and Create start again from 0.
      reshape.Destroy();
      EXPECT_EQ(reshape.preUpdateResult(), 0);
      EXPECT_EQ(reshape.updateResult(), 0);
      bridge.reset();
    }
}

TEST_F(FaceReshapeTest, AReshaperThatFailsToSetUpLeavesTheReshapeNotInitialisedButStillTakesStrengths) {
  FaceReshape& reshape = Bridge();
  auto reshaper = Create(reshape, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceReshape] InitRenderNode return value: 2"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceReshape]: Create done!"));
  EXPECT_FALSE(reshape.initialized());
  EXPECT_EQ(reshape.config().count("FengChun"), 1u);  // the other steps ran
  EXPECT_NE(reshape.recognition(), nullptr);
  // Unlike repeated result codes, this message comes on each call: 3 frames with 2 calls each make
  // 6 lines.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(reshape.PreUpdate(0.03));
    reshape.Update(nullptr, 40);
  }
  EXPECT_EQ(log.Count("[FaceReshape] not initialized"), 6u);
  // The frames stop at the bridge: the reshaper is neither prepared nor drawn, and no detection
  // runs.
  EXPECT_EQ(reshaper->preparedWith, nullptr);
  EXPECT_TRUE(reshaper->drawn.empty());
  EXPECT_EQ(detections, 0);
  // Strengths and the show state depend on there being a reshaper, not on its set-up having
  // succeeded. 5.5 arrives as level 6, recorded as (6, 1).
  EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(1, 5.5));
  EXPECT_TRUE(reshape.SetFaceReshapeStrengthWithType(kStretch, 50));
  reshape.SetShow(false);
  EXPECT_EQ(reshaper->levels, (std::vector<std::pair<std::int64_t, std::int64_t>>{{6, 1}}));
  EXPECT_EQ(reshaper->stretches.size(), 1u);
  EXPECT_EQ(reshaper->shows, std::vector<bool>{false});
}

// The flag is read on each frame, so it takes effect on a bridge that is already running: the
// count stays at the 1 from before it was set, and PreUpdate still returns true.
TEST_F(FaceReshapeTest, InTheEffectEditorTheRecognitionIsNotUpdated) {
  FaceReshape& reshape = Bridge();
  auto reshaper = Create(reshape);
  EXPECT_TRUE(reshape.PreUpdate(0.03));
  EXPECT_EQ(detections, 1);
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(reshape.PreUpdate(0.03));
  EXPECT_EQ(detections, 1);
  EXPECT_EQ(reshaper->preparedWith, reshape.recognition().get());  // the preparation still runs
}

TEST_F(FaceReshapeTest, AStrengthThatIsNotANumberIsRefused) {
  FaceReshape& reshape = Bridge();
  auto reshaper = Create(reshape);
  // Both ways are tried, the plain level and the stretch, because they turn the strength into a
  // result in different places.
  for (std::int64_t type : {std::int64_t{1}, std::int64_t{kStretch}})
    EXPECT_FALSE(reshape.SetFaceReshapeStrengthWithType(type, std::nan("")));
  EXPECT_TRUE(reshaper->levels.empty());
  EXPECT_TRUE(reshaper->stretches.empty());
  // The coefficient must not be remembered either, as a stored NaN would spread into the sums of
  // later stretches.
  EXPECT_TRUE(reshape.stretchCoefs().empty());
}

// The name is the key under which the stretch is looked up in the config. The numbers directly
// before and after have none, which keeps them on the plain level path.
TEST(StretchConfig, OnlyTheTypeAfterTheReshapersOwnIsAStretch) {
  EXPECT_EQ(StretchName(kStretch), "FengChun");
  EXPECT_EQ(StretchName(kStretch - 1), std::nullopt);
  EXPECT_EQ(StretchName(kStretch + 1), std::nullopt);
  EXPECT_EQ(StretchName(0), std::nullopt);
}

}  // namespace
}  // namespace glimmora::facelift
