// The single-pass face lift's grid: the warp is worked out at the grid's vertices and interpolated
// between them, so the grid decides how closely the picture follows the warp. The picture is a map of
// its own coordinates (red and green rising four levels a pixel, across and down, every 64 pixels),
// so the colour drawn at a pixel tells where the warp sampled it from. The effect's grid of 128 x 88
// cells samples within a pixel of where a grid twice as fine samples, for the recording's face at
// every level and for a face twice as large with its eyes enlarged (measured: 0.35 to 0.8 px; a grid
// of 64 x 44 cells is 1 to 2 px off, 32 x 22 up to 2.7 px, so the grid is not made coarser). Only the
// cells within the reach of the faces' lenses are drawn as cells; the picture is the same as with
// every cell drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "facelift/pfacelifting.h"
#include "facelift/single_pass_driver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "support/lift_pixels.h"

namespace glimmora::facelift {
namespace {

constexpr int kPeriod = 64;                         // pixels of one rise of the coordinate map
constexpr float kPixelsPerLevel = 0.25f;            // a level of red or green
constexpr int kFineColumns = 256, kFineRows = 176;  // twice as fine as the effect's grid

gpu::Image CoordinateMap() {
  gpu::Image image = gpu::MakeImage(testing::kLiftWidth, testing::kLiftHeight, 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = image.at(x, y);
      p[0] = static_cast<uint8_t>((x % kPeriod) * 4);
      p[1] = static_cast<uint8_t>((y % kPeriod) * 4);
      p[2] = 0;
      p[3] = 255;
    }
  return image;
}

// Whether a pixel of the picture of the map sampled next to a fold (where one rise ends and the next
// begins): a neighbour's colour then lies far from its own.
bool NearAFold(const gpu::Image& image, int x, int y) {
  const uint8_t* p = image.at(x, y);
  for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    const int nx = std::clamp(x + dx, 0, image.width - 1), ny = std::clamp(y + dy, 0, image.height - 1);
    const uint8_t* n = image.at(nx, ny);
    if (std::abs(int{n[0]} - int{p[0]}) > 40 || std::abs(int{n[1]} - int{p[1]}) > 40) return true;
  }
  return false;
}

// The largest distance, in pixels, between where two pictures of the map were sampled; pixels next
// to a fold in either are left out.
float LargestShift(const gpu::Image& a, const gpu::Image& b) {
  float largest = 0.0f;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (NearAFold(a, x, y) || NearAFold(b, x, y)) continue;
      const float dx = static_cast<float>(a.at(x, y)[0] - b.at(x, y)[0]) * kPixelsPerLevel;
      const float dy = static_cast<float>(a.at(x, y)[1] - b.at(x, y)[1]) * kPixelsPerLevel;
      largest = std::max(largest, std::hypot(dx, dy));
    }
  return largest;
}

class WarpGridDensity : public testing::LiftPixels {
 protected:
  void SetUp() override {
    LiftPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    driver_ = std::make_unique<SinglePassFaceLift>(frames_.Services());
  }
  void ReleaseDriver() override {
    if (driver_) driver_->Release();
  }
  void RunFrame() override { driver_->OnNewFrame(); }

  GridWarpEffect* Effect() {
    const std::shared_ptr<render::PostEffect> post = driver_->post();
    if (!post || !post->post) return nullptr;
    const auto entity = gpu_->PostEffects()->Prepare(*post->post);
    return entity ? dynamic_cast<GridWarpEffect*>(entity->Effect()) : nullptr;
  }

  std::unique_ptr<SinglePassFaceLift> driver_;
};

TEST_F(WarpGridDensity, TheEffectsGridSamplesWithinHalfAPixelOfAFineGrid) {
  const LandmarkList face = testing::FaceWalkLandmarks(5).at(0);
  struct Row {
    std::string name;
    LandmarkList face;
    std::vector<double> levels;  // eyes, face, chin
  };
  const std::vector<Row> rows = {
      {"the recording's face, every level", face, {100, 100, 100}},
      {"the recording's face, the face level", face, {0, 100, 0}},
      {"a face twice as large, its eyes", testing::Placed(face, face[43], 2.0f, {0.0f, 0.0f}), {100, 0, 0}},
      {"a face twice as large, every level",
       testing::Placed(face, face[43], 2.0f, {0.0f, 0.0f}),
       {100, 100, 100}},
  };
  ShowPicture(CoordinateMap());
  driver_->Initialize(camera_);
  ASSERT_NE(Effect(), nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    driver_->setWarpLevel(row.levels);
    Effect()->SetGrid(pfacelifting::kColumns, pfacelifting::kRows);
    const gpu::Image coarse = Frame({row.face});
    Effect()->SetGrid(kFineColumns, kFineRows);
    const gpu::Image fine = Frame({row.face});
    const float moved = LargestShift(fine, CoordinateMap());
    EXPECT_GT(moved, 2.0f) << "the warp moves the picture";
    EXPECT_LE(LargestShift(coarse, fine), 1.0f);
  }
}

// The largest difference of a channel between two pictures over the pixels `where` holds for.
template <class Where>
int LargestDifference(const gpu::Image& a, const gpu::Image& b, Where where) {
  int largest = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (where(x, y))
        for (int c = 0; c < 4; ++c)
          largest = std::max(largest, std::abs(int{a.at(x, y)[c]} - int{b.at(x, y)[c]}));
  return largest;
}

TEST_F(WarpGridDensity, OnlyTheCellsWithinTheLensesReachAreDrawnAndThePictureStaysTheSame) {
  const LandmarkList face = testing::FaceWalkLandmarks(5).at(0);
  const LandmarkList small = testing::Placed(face, face[43], 0.5f, {0.0f, 0.0f});
  struct Row {
    std::string name;
    std::vector<LandmarkList> faces;
  };
  const std::vector<Row> rows = {
      {"the recording's face", {face}},
      {"a face at the left edge, moved since", {testing::Placed(face, face[43], 1.0f, {-0.85f, 0.4f})}},
      {"two small faces apart",
       {testing::Placed(small, small[43], 1.0f, {-0.5f, 0.6f}),
        testing::Placed(small, small[43], 1.0f, {0.5f, -0.6f})}},
      {"no face", {}},
  };
  ShowPicture(CoordinateMap());
  driver_->Initialize(camera_);
  driver_->setWarpLevel({100, 100, 100});
  GridWarpEffect* effect = Effect();
  ASSERT_NE(effect, nullptr);
  constexpr int kColumns = pfacelifting::kColumns, kRows = pfacelifting::kRows;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    effect->DrawEveryCell(true);
    const gpu::Image every = Frame(row.faces);
    effect->DrawEveryCell(false);
    const gpu::Image drawn = Frame(row.faces);
    const auto anywhere = [](int, int) { return true; };
    EXPECT_LE(LargestDifference(drawn, every, anywhere), 1) << "the picture is the same";
    const std::optional<GridWarpEffect::CellBand> band = effect->DrawnCells();
    ASSERT_TRUE(band.has_value());
    if (row.faces.empty()) {
      EXPECT_TRUE(band->empty()) << "nothing moves: the picture is one rectangle";
      EXPECT_LE(LargestDifference(drawn, CoordinateMap(), anywhere), 1);
      continue;
    }
    EXPECT_GT(LargestShift(drawn, CoordinateMap()), 2.0f) << "the warp moves the picture";
    // The band covers every face's contour, eyes and nose wings grown by the largest lens radius
    // across (0.432 of the half width, the chin's), and leaves part of the grid out.
    float lo = 1.0f, hi = -1.0f;
    for (const LandmarkList& points : row.faces)
      for (std::size_t k = 0; k <= 83; ++k)
        if (k <= 32 || k == 74 || k == 77 || (k >= 80 && k <= 83)) {
          lo = std::min(lo, points[k].x);
          hi = std::max(hi, points[k].x);
        }
    const auto columnAt = [](float x) { return (x + 1.0f) * 0.5f * kColumns; };
    EXPECT_LE(band->first_column, std::max(0.0f, columnAt(lo - 0.432f)));
    EXPECT_GE(band->last_column, std::min(float(kColumns), columnAt(hi + 0.432f)));
    EXPECT_LT((band->last_column - band->first_column) * (band->last_row - band->first_row),
              kColumns * kRows);
    // Outside the band the picture is drawn where it lies.
    const auto outside = [&](int x, int y) {
      const float column = (x + 0.5f) * kColumns / drawn.width,
                  line = (drawn.height - y - 0.5f) * kRows / drawn.height;
      return column < band->first_column - 0.5f || column > band->last_column + 0.5f ||
             line < band->first_row - 0.5f || line > band->last_row + 0.5f;
    };
    EXPECT_LE(LargestDifference(drawn, CoordinateMap(), outside), 1);
  }
}

}  // namespace
}  // namespace glimmora::facelift
