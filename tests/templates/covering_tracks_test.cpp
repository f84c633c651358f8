// The stretches of frames a keyframed chain's tracks cover: every frame, at each track's first and
// last frame and beside them, in any order, gives the tracks whose range holds it (in list order) and
// each effect's switch; lists too long are not worked out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "templates/quillmere/covering_tracks.h"

namespace glimmora::templates::quillmere {
namespace {

using Range = CoveringTracks::Range;

// A stretch hands out a pointer and a count, so its tracks are copied into a vector that compares
// by value and prints on failure.
std::vector<std::uint32_t> Tracks(const CoveringTracks::Stretch& stretch) {
  return {stretch.tracks, stretch.tracks + stretch.count};
}

// The reference answer, by looking at every range. Both ends belong to the range, a range whose
// last lies before its first holds no frame, and walking by index gives list order.
std::vector<std::uint32_t> Expected(const std::vector<Range>& ranges, std::int64_t f) {
  std::vector<std::uint32_t> tracks;
  for (std::size_t t = 0; t < ranges.size(); ++t)
    if (ranges[t].first <= f && f <= ranges[t].last) tracks.push_back(static_cast<std::uint32_t>(t));
  return tracks;
}

// Each track's first and last frame and the frames beside them, forward, then backward, then at random.
std::vector<std::int64_t> FramesAround(const std::vector<Range>& ranges, std::mt19937& random) {
  // Six candidates per range. The guards leave out first - 1 at the least 64-bit value and last +
  // 1 at the greatest, where the addition would overflow.
  std::vector<std::int64_t> frames;
  for (const Range& range : ranges)
    for (const std::int64_t f : {range.first, range.last})
      for (const std::int64_t d : {-1, 0, 1})
        if ((d < 0 && f > std::numeric_limits<std::int64_t>::min()) ||
            (d > 0 && f < std::numeric_limits<std::int64_t>::max()) || d == 0)
          frames.push_back(f + d);
  std::sort(frames.begin(), frames.end());
  std::vector<std::int64_t> all = frames;
  all.insert(all.end(), frames.rbegin(), frames.rend());
  // The modulo needs at least one frame, so callers must not pass an empty list of ranges.
  for (int k = 0; k < 300; ++k) all.push_back(frames[random() % frames.size()]);
  return all;
}

// One object is asked all the frames in turn, so an answer that wrongly leaned on the frame asked
// before would show up here.
void ExpectCovering(CoveringTracks& covering, const std::vector<Range>& ranges, std::size_t effects,
                    const std::vector<std::int64_t>& frames) {
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const std::int64_t f = frames[k];
    SCOPED_TRACE("step " + std::to_string(k) + ", frame " + std::to_string(f));
    const CoveringTracks::Stretch stretch = covering.At(f);
    const std::vector<std::uint32_t> expected = Expected(ranges, f);
    ASSERT_EQ(Tracks(stretch), expected);
    for (std::size_t e = 0; e < effects; ++e) {
      const bool on = std::any_of(expected.begin(), expected.end(),
                                  [&](std::uint32_t t) { return ranges[t].effect == e; });
      EXPECT_EQ(stretch.on[e] != 0, on) << "effect " << e;
    }
  }
}

TEST(CoveringTracks, EachFrameGetsTheTracksWhoseRangeHoldsItInListOrder) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  // In the third case frame 10 belongs to tracks 0 and 1, frame 20 to tracks 1, 2 and 5 (so
  // effects 0, 1 and 2 are on), and frame 21 to track 6 alone.
  const struct {
    const char* name;
    std::size_t effects;
    std::vector<Range> ranges;
  } cases[] = {
      {"no tracks", 2, {}},
      {"one frame", 1, {{3, 3, 0}}},
      {"ranges meeting, sharing ends, nested, one inside another's last frame",
       3,
       {{0, 10, 0}, {10, 20, 1}, {11, 20, 2}, {0, 0, 2}, {5, 9, 0}, {20, 20, 0}, {21, 30, 1}}},
      {"the same range twice and an empty one", 2, {{4, 8, 1}, {4, 8, 0}, {9, 2, 1}, {4, 8, 1}}},
      {"before the first frame and to the last there is", 2, {{-40, -2, 0}, {kLeast, -30, 1}, {7, kMost, 1}}},
      {"an effect no track names", 4, {{1, 2, 3}, {2, 3, 1}}},
  };
  std::mt19937 random(5u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoveringTracks covering;
    ASSERT_TRUE(covering.Build(c.ranges, c.effects));
    EXPECT_TRUE(covering.Built());
    // Without ranges there are no frames to gather around, so three fixed ones are asked.
    std::vector<std::int64_t> frames =
        c.ranges.empty() ? std::vector<std::int64_t>{-1, 0, 5} : FramesAround(c.ranges, random);
    ExpectCovering(covering, c.ranges, c.effects, frames);
  }
}

TEST(CoveringTracks, RandomTracksAreFoundWhereverTheFramesGo) {
  std::mt19937 random(23u);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::size_t effects = 1 + random() % 6;
    std::vector<Range> ranges;
    for (std::size_t t = 0, n = random() % 30; t < n; ++t) {
      // First frames run from -5 to 54 and last ones from first - 2 to first + 22, so some ranges
      // come out empty. The furthest last frame is 76, which the sweep from -8 to 90 passes on
      // both sides.
      const auto first = static_cast<std::int64_t>(random() % 60) - 5;
      ranges.push_back({first, first + static_cast<std::int64_t>(random() % 25) - 2,
                        static_cast<std::uint32_t>(random() % effects)});
    }
    CoveringTracks covering;
    ASSERT_TRUE(covering.Build(ranges, effects));
    std::vector<std::int64_t> frames;
    for (std::int64_t f = -8; f <= 90; ++f) frames.push_back(f);
    if (!ranges.empty()) {
      const std::vector<std::int64_t> around = FramesAround(ranges, random);
      frames.insert(frames.end(), around.begin(), around.end());
    }
    ExpectCovering(covering, ranges, effects, frames);
  }
}

// Lists longer than the limit are not worked out; built again, small lists are.
TEST(CoveringTracks, ListsTooLongAreNotWorkedOutAndABuildStartsAfresh) {
  std::vector<Range> nested;
  // Track t runs from t to 1000 - t, so frames 399 to 601 lie in all 400. Listing the tracks of
  // each stretch would take 1 + 2 + ... + 400 + ... + 1 = 160,000 entries.
  for (std::int64_t t = 0; t < 400; ++t) nested.push_back({t, 1000 - t, 0});
  CoveringTracks covering;
  const std::vector<Range> small = {{0, 4, 0}, {2, 6, 1}};
  ASSERT_TRUE(covering.Build(small, 2));
  EXPECT_EQ(Tracks(covering.At(3)), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_FALSE(covering.Build(nested, 1));
  // A refused build also ends the earlier successful one: nothing of the small lists may be asked
  // for after it.
  EXPECT_FALSE(covering.Built());
  const std::vector<Range> other = {{10, 12, 1}};
  ASSERT_TRUE(covering.Build(other, 2));
  std::mt19937 random(3u);
  ExpectCovering(covering, other, 2, FramesAround(other, random));
  // Frame 3 lay in both small ranges but lies outside 10 to 12.
  EXPECT_TRUE(Tracks(covering.At(3)).empty()) << "nothing left of the first build";
  // As many effects as the limit leave no room for any stretch.
  EXPECT_FALSE(covering.Build(small, CoveringTracks::kMostEntries));
}

}  // namespace
}  // namespace glimmora::templates::quillmere
