/*
 * Finds the connected white spots of a black and white map and answers them as billboards, and
 * separately works out a brightness threshold for a frame. GetSmoothBlingBillboard gathers the
 * spots, keeps the largest, sizes them, eases their centres towards those of the previous call and
 * writes the vertices. The glares kept from one call are what the next is smoothed against, so
 * maps should come in frame order. One stream is refilled for every answer.
 */
#include "platform/blingeffect/glare_effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/corelib/log.h"

namespace glimmora::blingeffect {
namespace {

constexpr int kVerticesPerGlare = 6;
// Corners of the two triangles: top left, bottom left, top right; top right, bottom left, bottom right.
constexpr float kCornerX[kVerticesPerGlare] = {-1, -1, 1, 1, -1, 1};
constexpr float kCornerY[kVerticesPerGlare] = {1, -1, 1, 1, -1, -1};

bool Readable(const tamrixcore::PixelStreamPtr& stream) {
  return stream && stream->format == tamrixcore::PF_R8G8B8A8 && tamrixcore::IsWellFormed(*stream);
}

}  // namespace

GlareEffect::GlareEffect(const GlareEffectConfig& config) : config_(config) {
  stream_ = std::make_shared<tamrixcore::VertexStream>();
  stream_->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  for (auto attribute :
       {tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::ATTRIBUTE_COORDNATE1, tamrixcore::ATTRIBUTE_COORDNATE2})
    stream_->SetVertexType(attribute, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  stream_->ReserveBuffer(static_cast<std::size_t>(config_.GetMaxBlingNum()) * kVerticesPerGlare);
}

// Otsu's method: tries each split of the grey histogram and keeps the one with the largest
// variance between the two classes. The result is the lowest grey of the upper class. A frame half
// 10 and half 200 gives 11, the first of many equal splits. A frame of a single grey gives 0,
// because no split fills both classes.
int GlareEffect::GetThreshold(const tamrixcore::PixelStreamPtr& frame) {
  if (!Readable(frame)) {
    corelib::LogError("GlareEffect:GetThreshold: no RGBA8 frame");
    return 0;
  }
  std::array<double, 256> histogram{};
  const std::vector<std::uint8_t>& p = frame->pixels;
  // The three weights add up to 1, so the rounded grey stays within the 256 bins.
  for (std::size_t i = 0; i + 3 < p.size(); i += 4)
    histogram[static_cast<std::size_t>(std::lround(0.299 * p[i] + 0.587 * p[i + 1] + 0.114 * p[i + 2]))] += 1;
  double total = 0, sum = 0;
  for (int g = 0; g < 256; ++g) {
    total += histogram[g];
    sum += g * histogram[g];
  }
  // Classes below t and from t on: w0 = weight below, s0 = sum below.
  double w0 = 0, s0 = 0, best = 0;
  int threshold = 0;
  for (int t = 1; t < 256; ++t) {
    w0 += histogram[t - 1];
    s0 += (t - 1) * histogram[t - 1];
    const double w1 = total - w0;
    // An empty class has no mean, and going on would divide by zero.
    if (w0 == 0 || w1 == 0) continue;
    const double m0 = s0 / w0, m1 = (sum - s0) / w1;
    const double between = w0 * w1 * (m0 - m1) * (m0 - m1);
    // The tiny margin stops rounding noise between equal splits from moving the threshold upwards.
    if (between > best * (1 + 1e-12)) {
      best = between;
      threshold = t;
    }
  }
  return threshold;
}

// Flood fill over all eight neighbours, so pixels touching only at a corner join one spot. In
// seen_, 0 is black, 1 is white and still free, and 2 is already claimed. The explicit stack keeps
// a large spot from causing deep recursion.
void GlareEffect::FindSpots(const tamrixcore::PixelStream& map) {
  const int width = static_cast<int>(map.size.x), height = static_cast<int>(map.size.y);
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  seen_.assign(pixels, 0);
  spots_.clear();
  const std::uint8_t* data = map.pixels.data();
  for (std::size_t i = 0; i < pixels; ++i)
    if (data[i * 4] >= 128) seen_[i] = 1;  // white, not yet in a spot
  for (int start = 0; start < static_cast<int>(pixels); ++start) {
    if (seen_[start] != 1) continue;
    Spot spot;
    spot.first = start;
    spot.left = spot.right = start % width;
    spot.top = spot.bottom = start / width;
    seen_[start] = 2;
    stack_.assign(1, start);
    while (!stack_.empty()) {
      const int at = stack_.back();
      stack_.pop_back();
      const int x = at % width, y = at / width;
      ++spot.area;
      // Half a pixel is added to measure from pixel centres: a spot of the single column 3 centres
      // on 3.5.
      spot.sumX += x + 0.5;
      spot.sumY += y + 0.5;
      spot.left = std::min(spot.left, x);
      spot.right = std::max(spot.right, x);
      spot.top = std::min(spot.top, y);
      spot.bottom = std::max(spot.bottom, y);
      for (int dy = -1; dy <= 1; ++dy) {
        const int ny = y + dy;
        if (ny < 0 || ny >= height) continue;
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          if (nx < 0 || nx >= width) continue;
          const int next = ny * width + nx;
          if (seen_[next] != 1) continue;
          // Claiming a pixel when it is pushed, not when it is popped, keeps it from entering the
          // stack twice and being counted twice in the area.
          seen_[next] = 2;
          stack_.push_back(next);
        }
      }
    }
    // The limits are applied only after the fill, so a rejected spot is fully claimed and is not
    // scanned again from another of its pixels.
    if (spot.area >= config_.GetMinDetectionArea() && spot.area <= config_.GetMaxDetectionArea())
      spots_.push_back(spot);
  }
}

// Pairs each new glare with the nearest unclaimed old one within half its size, and moves it
// halfway back. From 100 to 104 with a size of 20, the centre becomes 102. Since that eased centre
// is what gets stored, a glare that then rests at 104 goes to 103 next. Larger glares choose
// first, as the list comes sorted by area.
void GlareEffect::Smooth(std::vector<Glare>& found) const {
  std::vector<bool> taken(glares_.size(), false);
  for (Glare& glare : found) {
    std::size_t nearest = glares_.size();
    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < glares_.size(); ++k) {
      if (taken[k]) continue;
      const maths::vector2 d = glares_[k].centre - glare.centre;
      const float distance = std::hypot(d.x, d.y);
      if (distance <= glare.size * 0.5f && distance < best) {
        best = distance;
        nearest = k;
      }
    }
    // With no old glare in reach, the new one keeps its measured centre.
    if (nearest == glares_.size()) continue;
    taken[nearest] = true;
    glare.centre = glares_[nearest].centre + (glare.centre - glares_[nearest].centre) * 0.5f;
  }
}

tamrixcore::VertexStreamPtr GlareEffect::GetSmoothBlingBillboard(
    const tamrixcore::PixelStreamPtr& binaryMap) {
  if (!Readable(binaryMap)) {
    corelib::LogError("GlareEffect:GetSmoothBlingBillboard: no RGBA8 map");
    // Forgetting the old glares means that the next good map starts without smoothing.
    glares_.clear();
    return nullptr;
  }
  FindSpots(*binaryMap);
  std::stable_sort(spots_.begin(), spots_.end(),
                   [](const Spot& a, const Spot& b) { return a.area > b.area; });
  if (spots_.size() > static_cast<std::size_t>(config_.GetMaxBlingNum()))
    spots_.resize(static_cast<std::size_t>(config_.GetMaxBlingNum()));
  // Clamping needs a lower bound no greater than the upper one, even if the two settings are
  // swapped.
  const float smallest = std::min(config_.GetMinBlingSize(), config_.GetMaxBlingSize());
  std::vector<Glare> found;
  found.reserve(spots_.size());
  for (const Spot& s : spots_) {
    Glare glare;
    glare.area = s.area;
    glare.centre = {static_cast<float>(s.sumX / s.area), static_cast<float>(s.sumY / s.area)};
    // Both ends are inclusive: columns 4 to 6 make a width of 3.
    const float extent = static_cast<float>(std::max(s.right - s.left + 1, s.bottom - s.top + 1));
    glare.size = std::clamp(extent, smallest, config_.GetMaxBlingSize());
    found.push_back(glare);
  }
  // This has to run before the next line replaces the previous glares it compares with.
  Smooth(found);
  glares_ = std::move(found);
  if (glares_.empty()) return nullptr;
  WriteVertices(binaryMap->size);
  return stream_;
}

// Unlike BlingEffect's fixed arrays, these are sized to the glares found, so there are no blank
// vertices at the end.
void GlareEffect::WriteVertices(maths::vector2 mapSize) {
  const std::size_t vertices = glares_.size() * kVerticesPerGlare;
  positions_.assign(vertices * 4, 0.0f);
  corners_.assign(vertices * 2, 0.0f);
  centres_.assign(vertices * 2, 0.0f);
  extras_.assign(vertices * 2, 0.0f);
  for (std::size_t k = 0; k < glares_.size(); ++k) {
    const Glare& g = glares_[k];
    for (int v = 0; v < kVerticesPerGlare; ++v) {
      const std::size_t at = k * kVerticesPerGlare + v;
      const float x = g.centre.x + kCornerX[v] * g.size * 0.5f;
      const float y = g.centre.y - kCornerY[v] * g.size * 0.5f;
      positions_[at * 4] = x / mapSize.x * 2.0f - 1.0f;
      positions_[at * 4 + 1] = 1.0f - y / mapSize.y * 2.0f;
      // Depth stays at the 0 it was filled with; w is 1, so the position passes through the
      // perspective divide unchanged.
      positions_[at * 4 + 3] = 1.0f;
      corners_[at * 2] = (kCornerX[v] + 1.0f) * 0.5f;
      corners_[at * 2 + 1] = (1.0f - kCornerY[v]) * 0.5f;
      centres_[at * 2] = g.centre.x / mapSize.x;
      centres_[at * 2 + 1] = g.centre.y / mapSize.y;
      extras_[at * 2] = g.size;
      // The index is also the rank by area, 0 being the largest, since smoothing keeps the sorted
      // order.
      extras_[at * 2 + 1] = static_cast<float>(k);
    }
  }
  stream_->SwapVertexData(tamrixcore::ATTRIBUTE_POSITION, positions_);
  stream_->SwapVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, corners_);
  stream_->SwapVertexData(tamrixcore::ATTRIBUTE_COORDNATE1, centres_);
  stream_->SwapVertexData(tamrixcore::ATTRIBUTE_COORDNATE2, extras_);
}

}  // namespace glimmora::blingeffect
