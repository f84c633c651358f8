// The two-pass renderer's timeline: boundaries, segments, progress and easing; the slots it fills
// from the host (each picture asked once) or from the caller; the passes it shows.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/morph_renderer_v2.h"
#include "avatar/facemorph/morph_timeline.h"
#include "morph_fixture.h"
#include "platform/corelib/log.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::avatar::facemorph {
namespace {

using namespace testing;
using Indices = std::vector<std::int64_t>;
using Times = std::vector<double>;

// Each position adds two entries, the start and the end of its show, and the gap up to the next
// start is the transition. With shows of 1000 and transitions of 3000 the list runs 0, 1000, then
// 1000 + 3000 = 4000, 5000 and so on. The transition given for the last position adds nothing, as
// no show follows it.
TEST(MorphTimeline, BoundariesFollowShowsAndTransitions) {
  struct Case {
    const char* name;
    std::size_t positions;
    Times shows, transitions, expected;
  };
  const Case cases[] = {
      {"three pictures", 3, {1000, 1000, 1000}, {3000, 3000, 3000}, {0, 1000, 4000, 5000, 8000, 9000}},
      {"defaults for missing entries", 2, {}, {}, {0, 1000, 4000, 5000}},
      {"a transition of length 0", 3, {500, 500, 500}, {0, 2000}, {0, 500, 500, 1000, 3000, 3500}},
      {"times below 0 count as 0", 2, {-50, 200}, {-10}, {0, 0, 0, 200}},
      {"no positions", 0, {1, 2}, {3}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MorphBoundaries(c.positions, c.shows, c.transitions, 1000, 3000), c.expected) << c.name;
}

TEST(MorphTimeline, SearchFindsTheSegmentAndItsProgress) {
  // Positions count from 1: position 1 shows over 0 to 1000 and moves to position 2 over 1000 to
  // 4000.
  const Times b = {0, 1000, 4000, 5000, 8000, 9000};
  struct Case {
    double t;
    std::pair<int, int> positions;
    double progress;  // during a transition
  };
  // A boundary belongs to the segment that starts there, so 1000 is already {1, 2} and 4000
  // already {2, 2}. Times before 0 give the first show and times past the end the last one. At
  // 7250 the progress is (7250 - 5000) / 3000 = 0.75.
  const Case cases[] = {
      {-20, {1, 1}, 0},     {0, {1, 1}, 0},    {999, {1, 1}, 0},  {1000, {1, 2}, 0},
      {2500, {1, 2}, 0.5},  {3999, {1, 2}, 0}, {4000, {2, 2}, 0}, {5000, {2, 3}, 0},
      {7250, {2, 3}, 0.75}, {9000, {3, 3}, 0}, {1e9, {3, 3}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchPositions(b, c.t), c.positions) << c.t;
    // A progress of 0 in the table means that it is not compared; the value at 3999 is checked
    // after the loop.
    if (c.positions.first != c.positions.second && c.progress > 0) {
      EXPECT_DOUBLE_EQ(TransitionProgress(b, c.positions.first, c.t), c.progress) << c.t;
    }
  }
  EXPECT_DOUBLE_EQ(TransitionProgress(b, 1, 3999), 2999.0 / 3000.0);
  // The 0-length transition is never shown: picture 2 follows picture 1 at once.
  const Times zero = {0, 500, 500, 1000, 3000, 3500};
  EXPECT_EQ(SearchPositions(zero, 499), (std::pair{1, 1}));
  EXPECT_EQ(SearchPositions(zero, 500), (std::pair{2, 2}));
  EXPECT_EQ(SearchPositions(zero, 1000), (std::pair{2, 3}));
  EXPECT_EQ(SearchPositions(zero, 3000), (std::pair{3, 3}));
  // With no boundaries both positions are 0, which names no position since they count from 1.
  EXPECT_EQ(SearchPositions({}, 10), (std::pair{0, 0}));
}

TEST(MorphTimeline, EasingIsTheSineCurve) {
  // The values fit (1 - cos(pi p)) / 2, so 0.25 gives (1 - 0.7071) / 2 = 0.1464. They are rounded
  // to four digits, which the tolerance of 1e-4 allows for.
  const std::pair<double, double> cases[] = {{0, 0}, {0.25, 0.1464}, {0.5, 0.5}, {0.75, 0.8536}, {1, 1}};
  for (const auto& [p, eased] : cases) EXPECT_NEAR(EaseProgress(p), eased, 1e-4) << p;
}

// Gives each test a recording host that holds pictures 1 to 3, all 48 x 64 with the same
// landmarks. No GPU device is installed, so the tests read the renderer's nodes, slots and
// parameters, not pixels.
class MorphRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    bridge = RegisterRecordingBridge();
    for (std::int64_t picture : {1, 2, 3}) {
      const auto shade = static_cast<std::uint8_t>(60 * picture);
      ai().morphPictures[picture] = FlatPicture(48, 64, {shade, 0, 0, 255});
      ai().morphLandmarks[picture] = Numbers(TemplateLandmarks(48, 64));
    }
  }
  void TearDown() override { renderer.ReleaseResource(); }

  host::RecordingAI& ai() { return bridge->ai; }
  static host::Numbers Numbers(const std::vector<float>& values) { return {values.begin(), values.end()}; }
  // The blend factor is read back from the morph pass's own render parameter, so it is the value
  // the pass would draw with.
  value::Value Alpha() const {
    return renderer.Morph().renderNode->render->GetParameter(render::UniformSlot("ALPHA"));
  }
  bool MorphShown() const { return renderer.Morph().renderNode->IsRenderProperty(tamrixcore::RP_SHOW); }
  // An empty slot reads as 0, which no filled slot can hold because picture numbers below 1 are
  // refused.
  std::pair<std::int64_t, std::int64_t> Slots() const {
    const auto slot = [&](int s) {
      const auto found = renderer.curTexid.find(s);
      return found == renderer.curTexid.end() ? std::int64_t{0} : found->second;
    };
    return {slot(defined::SOURCE), slot(defined::TARGET)};
  }

  std::shared_ptr<host::RecordingDovrapp> bridge;
  // The member is built before SetUp registers the recording bridge. The renderer is handed the
  // bridge module, and its later requests still reach the recording.
  MorphRendererV2 renderer{runtime::Current().Get<host::BridgeModule>(), 3000, 1000};
};

TEST_F(MorphRendererTest, ATimelineOfThreePictures) {
  renderer.SetFboSize({48, 64});
  ASSERT_TRUE(renderer.InitMorph(Indices{1, 2, 3}, Times{1000, 1000, 1000}, Times{3000, 3000, 3000}));
  EXPECT_EQ(renderer.interval, (Times{0, 1000, 4000, 5000, 8000, 9000}));
  // A new timeline leaves the morph pass hidden; the first Update shows it.
  EXPECT_FALSE(MorphShown());

  // During a show both slots hold the same picture and the blend factor stays 0.
  renderer.Update(500);
  EXPECT_EQ(Slots(), (std::pair<std::int64_t, std::int64_t>{1, 1}));
  EXPECT_EQ(Alpha(), value::Num(0));
  EXPECT_TRUE(MorphShown());

  // The first transition frame: the warp is reset and the progress is not eased.
  renderer.Update(1750);
  EXPECT_EQ(Slots(), (std::pair<std::int64_t, std::int64_t>{1, 2}));
  // (1750 - 1000) / 3000 = 0.25, passed on as it is.
  EXPECT_EQ(Alpha(), value::Num(0.25f));
  EXPECT_EQ(renderer.Morph().texs.at(defined::TARGET)->GetSize(), maths::vector2(48, 64));
  for (int slot : {defined::SOURCE, defined::TARGET}) {
    ASSERT_TRUE(renderer.Warp().filters.count(slot));
    EXPECT_TRUE(renderer.Warp().filters.at(slot)->renderNode->IsRenderProperty(tamrixcore::RP_SHOW));
  }
  // Later frames: eased, and the morph pass reads the warp outputs.
  renderer.Update(2500);
  EXPECT_NEAR(Alpha().asNumber().value_or(-1), 0.5, 1e-6);
  // The same moment as the first transition frame now gives the eased 0.1464 instead of 0.25, so
  // what counts is which frame of the transition it is, not its time.
  renderer.Update(1750);
  EXPECT_NEAR(Alpha().asNumber().value_or(-1), 0.1464, 1e-4);
  renderer.Update(3250);
  EXPECT_NEAR(Alpha().asNumber().value_or(-1), 0.8536, 1e-4);
  for (int slot : {defined::SOURCE, defined::TARGET})
    EXPECT_EQ(renderer.Morph().texs.at(slot), renderer.Warp().GetWarpTexture(slot));

  // The last boundary is 9000; from there on the last picture stays.
  for (double t : {9000.0, 9500.0, 100000.0}) {
    renderer.Update(t);
    EXPECT_EQ(Slots(), (std::pair<std::int64_t, std::int64_t>{3, 3})) << t;
    EXPECT_EQ(Alpha(), value::Num(0)) << t;
    EXPECT_TRUE(MorphShown()) << t;
  }
  // Each picture was asked for once.
  EXPECT_EQ(ai().morphPictureCalls, (Indices{1, 2, 3}));
  EXPECT_EQ(ai().morphLandmarkCalls, (Indices{1, 2, 3}));
}

TEST_F(MorphRendererTest, PicturesHandedInAreNotAskedFor) {
  ASSERT_TRUE(renderer.InitMorph(Indices{2, 1}, Times{}, Times{}));
  // This has to follow InitMorph, which empties the stores. The maps are keyed by picture number,
  // not by position in the timeline.
  renderer.SetMorphTextureInfos(
      {{1, FlatPicture(48, 64, {1, 1, 1, 255})}, {2, FlatPicture(48, 64, {2, 2, 2, 255})}},
      {{1, TemplateLandmarks(48, 64)}, {2, TemplateLandmarks(48, 64)}});
  for (double t : {0.0, 1000.0, 2000.0, 4000.0}) renderer.Update(t);
  EXPECT_TRUE(ai().morphPictureCalls.empty());
  EXPECT_TRUE(ai().morphLandmarkCalls.empty());
  // A new timeline empties the stores: the pictures come from the host again.
  ASSERT_TRUE(renderer.InitMorph(Indices{2, 1}, Times{}, Times{}));
  EXPECT_TRUE(renderer.imagelist.empty());
  EXPECT_TRUE(renderer.curTexid.empty());
  renderer.Update(0);
  // Pictures are fetched when a frame first needs them: time 0 shows only the first position,
  // picture 2, so picture 1 is not asked for yet.
  EXPECT_EQ(ai().morphPictureCalls, (Indices{2}));
}

TEST_F(MorphRendererTest, AMissingListEmptiesTheTimeline) {
  ASSERT_TRUE(renderer.InitMorph(Indices{1, 2}, Times{}, Times{}));
  // Fills the stores and slots, so the first refused call below has something to empty.
  renderer.Update(0);
  struct Case {
    std::optional<Indices> indices;
    std::optional<Times> shows, transitions;
  };
  // Each list is left out in turn. An absent list is refused, while an empty list of times is
  // accepted and takes the defaults.
  for (const Case& c : {Case{std::nullopt, Times{}, Times{}}, Case{Indices{1}, std::nullopt, Times{}},
                        Case{Indices{1}, Times{}, std::nullopt}}) {
    EXPECT_FALSE(renderer.InitMorph(c.indices, c.shows, c.transitions));
    EXPECT_TRUE(renderer.indiceslist.empty());
    EXPECT_TRUE(renderer.interval.empty());
    EXPECT_TRUE(renderer.imagelist.empty());
    EXPECT_TRUE(renderer.landmarklist.empty());
    EXPECT_TRUE(renderer.curTexid.empty());
  }
  // No timeline: a frame changes nothing and still shows the passes.
  renderer.Update(500);
  EXPECT_TRUE(renderer.curTexid.empty());
  EXPECT_TRUE(MorphShown());
  // A picture number below 1 fills no slot.
  ASSERT_TRUE(renderer.InitMorph(Indices{0}, Times{}, Times{}));
  renderer.Update(0);
  EXPECT_TRUE(renderer.curTexid.empty());
  // The one call is for picture 1 in the first Update; neither the refused timelines nor picture 0
  // asked the host.
  EXPECT_TRUE(ai().morphPictureCalls.size() == 1u);
}

TEST_F(MorphRendererTest, APictureTheHostLacksLeavesItsSlotWithoutGeometry) {
  ai().morphPictures.erase(2);
  ai().morphLandmarks.erase(3);
  corelib::LogCapture log;
  ASSERT_TRUE(renderer.InitMorph(Indices{1, 2, 3}, Times{100, 100, 100}, Times{100, 100}));
  // The boundaries are 0, 100, 200, 300, 400 and 500, so these frames pass through each show and
  // transition.
  for (double t : {0.0, 100.0, 150.0, 200.0, 250.0, 300.0, 350.0, 400.0, 450.0, 500.0}) renderer.Update(t);
  // Picture 2 is needed in several frames, yet the failed request is neither repeated nor logged
  // again.
  EXPECT_EQ(log.Count("MorphRendererV2: the host has no image for picture 2"), 1u);
  EXPECT_EQ(log.Count("MorphRendererV2: the host has no landmarks for picture 3"), 1u);
  EXPECT_EQ(ai().morphPictureCalls, (Indices{1, 2, 3}));
  EXPECT_EQ(Slots(), (std::pair<std::int64_t, std::int64_t>{3, 3}));
  // At 500 both slots hold picture 3, whose landmarks are missing, so there are no points to build
  // geometry from.
  EXPECT_TRUE(renderer.Morph().points.at(defined::SOURCE).empty());
}

TEST_F(MorphRendererTest, ATransitionFromAPictureWithoutImageWarpsNothing) {
  ai().morphPictures.erase(1);
  corelib::LogCapture log;
  ASSERT_TRUE(renderer.InitMorph(Indices{1, 2}, Times{100, 100}, Times{1000}));
  for (double t : {0.0, 100.0, 200.0, 600.0}) renderer.Update(t);
  EXPECT_FALSE(log.Contains("could not be made"));
  // Without a source image no warp camera is made, although the slots still record pictures 1 and
  // 2.
  EXPECT_TRUE(renderer.Warp().seqCams.empty());
  EXPECT_EQ(Slots(), (std::pair<std::int64_t, std::int64_t>{1, 2}));
}

TEST_F(MorphRendererTest, ATransitionBetweenTheSamePictureIsAShow) {
  ASSERT_TRUE(renderer.InitMorph(Indices{1, 1}, Times{100, 100}, Times{1000}));
  renderer.Update(50);
  // Hidden by hand, so that the check below proves that Update shows the pass again.
  renderer.Morph().SetShow(false);
  // 600 is half way through the transition from 100 to 1100. The positions differ but both name
  // picture 1, so the factor is 0, not 0.5, and no warp filter is made.
  renderer.Update(600);
  EXPECT_EQ(Slots(), (std::pair<std::int64_t, std::int64_t>{1, 1}));
  EXPECT_EQ(Alpha(), value::Num(0));
  EXPECT_TRUE(MorphShown());
  EXPECT_TRUE(renderer.Warp().filters.empty());
}

}  // namespace
}  // namespace glimmora::avatar::facemorph
