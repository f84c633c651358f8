// The past-frame atlas on the GPU device: the three waiting updates, one tile written per update
// cycling through the tiles, tiles that keep their pixels because the atlas cameras stop clearing,
// unwritten tiles opaque black; the grid from the sizes, the default size after Clear, and the
// cameras following the layer's sequence.
#include "filter/vfx/historical_frame_splice.h"

#include <gtest/gtest.h>

#include "past_frame_fixture.h"
#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::filter {
namespace {

// Renders numbered input frames through the layer and reads the splice's atlases back from the GPU
// to see which tile holds which frame. For pixels the order matters: the input is chosen first,
// Update moves the ring on, and Output draws the queue so that the tile reaches its atlas. Tests
// of sizes, visibility and sequence numbers skip the drawing. The helpers number tiles from 0, row
// by row within an atlas and then into the next, while the splice's newframe counts from 1.
class SpliceTest : public testing::PastFrameTest {
 protected:
  static constexpr int kTile = 16;
  static constexpr std::array<std::uint8_t, 3> kBlack{0, 0, 0};

  HistoricalFrameSplice Splice(int frames, maths::vector2 atlas = {kSize, kSize}) {
    return HistoricalFrameSplice(*queue, kLayer, frames, 0, 1, kBlit, maths::vector2(kTile, kTile), atlas);
  }
  // The centre of tile t (from 0) of the splice's atlases: its atlas's picture and the point there.
  gpu::Image AtlasOf(const HistoricalFrameSplice& splice, int t) {
    const int perAtlas = splice.wcount * splice.hcount;
    return Read(*splice.AtlasTargets()[static_cast<std::size_t>(t / perAtlas)]);
  }
  static std::pair<int, int> CentreOf(const HistoricalFrameSplice& splice, int t) {
    // Drops the whole atlases before tile t. With a 4 by 4 grid, tile 17 gives p = 1, column 1 and
    // row 0, so the point is (24, 8).
    const int p = t % (splice.wcount * splice.hcount);
    return {(p % splice.wcount) * kTile + kTile / 2, (p / splice.wcount) * kTile + kTile / 2};
  }
};

TEST_F(SpliceTest, WaitsThreeUpdatesThenWritesOneTilePerUpdateKeepingTheOlderOnes) {
  struct Case {
    int frames;
    int atlases;
    int updates;  // after the three waiting ones
  };
  // A ring inside one atlas, not yet round; once round; over two atlases, round and a bit.
  for (const Case c : {Case{6, 1, 4}, Case{6, 1, 9}, Case{20, 2, 23}}) {
    SCOPED_TRACE(c.frames);
    SCOPED_TRACE(c.updates);
    HistoricalFrameSplice splice = Splice(c.frames);
    ASSERT_TRUE(splice.Usable());
    EXPECT_EQ(splice.bigtexnum, c.atlases);
    EXPECT_EQ(splice.newframe, c.frames);
    splice.SetShow(true);
    const int total = HistoricalFrameSplice::waitframe + c.updates;
    for (int u = 0; u < total; ++u) {
      ShowFrame(u);
      const SpliceFrame answer = splice.Update();
      Output();
      const bool writing = u >= HistoricalFrameSplice::waitframe;
      ASSERT_EQ(answer.isBegin, writing) << u;
      ASSERT_EQ(answer.atlases.size(), static_cast<std::size_t>(c.atlases));
      if (writing) {
        // The number counts from 1 and wraps: with 6 frames, u = 3 answers 1, u = 8 answers 6 and
        // u = 9 answers 1 again.
        EXPECT_EQ(answer.newframe, (u - HistoricalFrameSplice::waitframe) % c.frames + 1) << u;
      }
    }
    // Tile (newframe - 1 - k) mod N holds the frame k updates back; the others are black.
    const int newest = total - 1;
    const int written = std::min(c.updates, c.frames);
    for (int k = 0; k < written; ++k) {
      // C++ keeps the sign of a negative remainder, hence the added c.frames. With 6 frames and 9
      // writes newframe ends at 3, so k = 3 gives -1, which becomes tile 5.
      const int t = ((splice.newframe - 1 - k) % c.frames + c.frames) % c.frames;
      const auto [x, y] = CentreOf(splice, t);
      EXPECT_TRUE(Holds(AtlasOf(splice, t), x, y, FrameColour(newest - k))) << "tile " << t << " k " << k;
    }
    const int tiles = c.atlases * splice.wcount * splice.hcount;
    for (int t = 0; t < tiles; ++t) {
      // The same formula solved for the age of tile t. After 4 writes into 6 tiles newframe is 4:
      // tile 3 has age 0, tile 5 has age 4 and was not reached. The test against c.frames keeps
      // out the spare tiles at the end of the grid.
      const bool holds =
          t < c.frames && ((splice.newframe - 1 - t) % c.frames + c.frames) % c.frames < written;
      if (holds) continue;
      const auto [x, y] = CentreOf(splice, t);
      const gpu::Image atlas = AtlasOf(splice, t);
      EXPECT_TRUE(Holds(atlas, x, y, kBlack)) << "unwritten tile " << t;
      // Holds compares red, green and blue alone, so a transparent black tile would pass it;
      // opacity needs a check of its own.
      EXPECT_EQ(atlas.at(x, y)[3], 255) << "unwritten tile " << t;
    }
    splice.Clear();
  }
}

TEST_F(SpliceTest, ATileShowsItsFrameUprightAndWhole) {
  HistoricalFrameSplice splice = Splice(4);
  splice.SetShow(true);
  // A picture with a red top half and a blue bottom half.
  gpu::Image split = glimmora::testing::Solid(kSize, kSize, 230, 20, 20);
  for (int y = kSize / 2; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = split.at(x, y);
      p[0] = 20;
      p[2] = 230;
    }
  auto quad = Textured(split);
  ASSERT_TRUE(queue->Prev(quad));
  for (int u = 0; u < 4; ++u) {
    splice.Update();
    Output();
  }
  ASSERT_EQ(splice.newframe, 1);
  const gpu::Image atlas = Read(*splice.AtlasTargets()[0]);
  // Sampled at rows 4 and 12 of the tile, well away from the seam at row 8, where scaling may mix
  // the halves.
  EXPECT_TRUE(Holds(atlas, kTile / 2, kTile / 4, {230, 20, 20}));
  EXPECT_TRUE(Holds(atlas, kTile / 2, kTile * 3 / 4, {20, 20, 230}));
  // Nothing of the tile spills over its neighbours.
  EXPECT_TRUE(Holds(atlas, kTile + 1, kTile / 4, kBlack));
  EXPECT_TRUE(Holds(atlas, 1, kTile + 1, kBlack));
  splice.Clear();
}

TEST_F(SpliceTest, TheGridFollowsTheSizesAndClearRestoresTheDefaultAtlas) {
  struct Case {
    int frames;
    maths::vector2 tile, atlas;
    int wcount, hcount, bigtexnum;
  };
  // The atlas count is the frames over the tiles per atlas, rounded up: 60 over 16 gives 4, 64
  // over 16 gives exactly 4, and 9 over 8 gives 2. The 64 by 32 atlas tells wcount from hcount.
  const Case cases[] = {
      {60, {180, 320}, {720, 1280}, 4, 4, 4},
      {64, {180, 320}, {720, 1280}, 4, 4, 4},
      {5, {16, 16}, {64, 32}, 4, 2, 1},
      {9, {16, 16}, {64, 32}, 4, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    HistoricalFrameSplice splice(*queue, kLayer, c.frames, 0, 1, kBlit, c.tile, c.atlas);
    ASSERT_TRUE(splice.Usable());
    EXPECT_EQ(splice.framNum, c.frames);
    EXPECT_EQ(splice.wcount, c.wcount);
    EXPECT_EQ(splice.hcount, c.hcount);
    EXPECT_EQ(splice.bigtexnum, c.bigtexnum);
    EXPECT_EQ(splice.AtlasCameras().size(), static_cast<std::size_t>(c.bigtexnum));
    EXPECT_EQ(splice.TileQuads().size(), static_cast<std::size_t>(c.bigtexnum * c.wcount * c.hcount));
    EXPECT_EQ(splice.AtlasCameras()[0]->GetCameraResolution(), c.atlas);
    splice.Clear();
    EXPECT_FALSE(splice.Usable());
    EXPECT_TRUE(splice.TileQuads().empty());
    // The cases with a 64 by 32 atlas give this its meaning, since the others already had the
    // default size.
    EXPECT_EQ(splice.atlasSize, maths::vector2(720.0f, 1280.0f));
  }
}

TEST_F(SpliceTest, TilesBeyondTheFrameCountAreNeverShown) {
  HistoricalFrameSplice splice(*queue, kLayer, 60, 0, 1, kBlit, {180, 320});
  ASSERT_EQ(splice.TileQuads().size(), 64u);
  splice.SetShow(true);
  // Two full rounds after the waiting updates, so the step from tile 60 back to tile 1 is covered,
  // where tiles 61 to 64 must be passed over.
  for (int u = 0; u < 3 + 2 * 60; ++u) {
    splice.Update();
    int shown = 0;
    for (std::size_t t = 0; t < 64; ++t) {
      const bool visible = splice.TileQuads()[t]->IsRenderProperty(tamrixcore::RP_SHOW);
      shown += visible ? 1 : 0;
      if (t >= 60) {
        ASSERT_FALSE(visible) << "tile " << t + 1 << " at update " << u + 1;
      }
    }
    ASSERT_EQ(shown, u < 3 ? 0 : 1) << u;
    if (u == 3 + 60) {
      EXPECT_EQ(splice.newframe, 1);
    }
  }
  splice.Clear();
}

TEST_F(SpliceTest, TheAtlasCamerasAndTilesFollowTheLayersSequence) {
  HistoricalFrameSplice splice = Splice(20);
  const int offset = 0;
  const auto expectFollowing = [&](const char* when) {
    // Read afresh on each call, so the second check compares with the layer's new number and not
    // the one from construction.
    const int base = queue->GetCamera(kLayer)->GetSequence() + offset;
    for (std::size_t n = 0; n < splice.AtlasCameras().size(); ++n) {
      EXPECT_EQ(splice.AtlasCameras()[n]->GetSequence(), base + static_cast<int>(n) + 1) << when;
      for (std::size_t k = n * 16; k < (n + 1) * 16; ++k) {
        ASSERT_EQ(splice.TileQuads()[k]->GetSequence(), base + static_cast<int>(n) + 1) << when;
      }
    }
  };
  expectFollowing("at construction");
  const int before = queue->GetCamera(kLayer)->GetSequence();
  ASSERT_TRUE(queue->Activate("Sticker"));
  // Without a changed number the check below would pass even if the splice followed nothing.
  ASSERT_NE(queue->GetCamera(kLayer)->GetSequence(), before) << "the queue did not renumber";
  splice.Update();
  expectFollowing("after the layer moved");
  splice.Clear();
}

TEST_F(SpliceTest, AFrameThatDoesNotDivideTheAtlasIsRefused) {
  log.Clear();
  // 64 leaves 13 over when divided by 17, while the height of 16 fits, so the width alone causes
  // the refusal.
  HistoricalFrameSplice splice(*queue, kLayer, 8, 0, 1, kBlit, {17, 16}, maths::vector2(64, 64));
  EXPECT_FALSE(splice.Usable());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "does not divide the atlas"));
  EXPECT_EQ(splice.Update().atlases.size(), 0u);
}

}  // namespace
}  // namespace glimmora::filter
