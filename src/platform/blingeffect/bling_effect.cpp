/*
 * Turns each patch image into sparkles and writes them as pairs of triangles into one vertex
 * stream that is reused for every answer. A call ages the living sparkles, starts new ones,
 * shortens some of the new ones to a single frame and then writes the vertices. Ageing goes first
 * because it frees patches and room under the cap. The sparkle list lasts from call to call with
 * the newest in front, an order that MakeInstant depends on. The running count of sparkles made
 * drives both the size scale and the choice of texture.
 */
#include "platform/blingeffect/bling_effect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::blingeffect {
namespace {

constexpr int kVerticesPerSparkle = 6;

// Corners of the two triangles: top left, bottom left, top right; top right, bottom left, bottom right.
constexpr float kCornerX[kVerticesPerSparkle] = {-1, -1, 1, 1, -1, 1};
constexpr float kCornerY[kVerticesPerSparkle] = {1, -1, 1, 1, -1, -1};

// Reads the first of a pixel's four bytes; the caller keeps column and row inside the image.
int IntensityAt(const tamrixcore::PixelStream& image, int column, int row) {
  const int width = static_cast<int>(image.size.x);
  return image.pixels[(static_cast<std::size_t>(row) * width + column) * 4];
}

// A number in [0, 1) spread evenly over the sparkles made (the golden-ratio sequence).
double Spread(std::uint64_t index) {
  // Indices 0, 1, 2 and 3 give 0, 0.618, 0.236 and 0.854, so even a short run covers the range.
  const double v = static_cast<double>(index) * 0.6180339887498949;
  return v - std::floor(v);
}

bool Declare(tamrixcore::VertexStream& stream, tamrixcore::VertexAttribute attribute) {
  return stream.SetVertexType(attribute, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
}

}  // namespace

BlingEffect::BlingEffect(const BlingEffectConfig& config) : config_(config) {
  const char* fault = nullptr;
  usable_ = config_.IsUsable(&fault);
  if (!usable_) {
    // Leaving here keeps the stream null and usable_ false, which GetBlingBillboard tests before
    // anything else.
    corelib::LogError(std::string("BlingEffect: ") + fault + "; no sparkles");
    return;
  }
  stream_ = std::make_shared<tamrixcore::VertexStream>();
  Declare(*stream_, tamrixcore::ATTRIBUTE_POSITION);
  Declare(*stream_, tamrixcore::ATTRIBUTE_COORDNATE0);
  Declare(*stream_, tamrixcore::ATTRIBUTE_COORDNATE1);
  if (config_.GetBlingTextureNum() >= 2) Declare(*stream_, tamrixcore::ATTRIBUTE_COORDNATE2);
  const std::size_t vertices = static_cast<std::size_t>(config_.GetMaxBlingNum()) * kVerticesPerSparkle;
  stream_->ReserveBuffer(vertices);
  // The arrays are sized for the cap, not for the living sparkles: 120 sparkles need 120 x 6 x 2 =
  // 1440 floats each.
  for (auto* data : {&positions_, &textureCorners_, &centres_, &extras_}) data->assign(vertices * 2, 0.0f);
  WriteVertices();
}

tamrixcore::VertexStreamPtr BlingEffect::GetBlingBillboard(const tamrixcore::PixelStreamPtr& patchImage) {
  if (!usable_) return nullptr;
  // A refused image returns before ageing, so the sparkles and their count stay as the last good
  // frame left them.
  if (!patchImage || patchImage->format != tamrixcore::PF_R8G8B8A8 ||
      !tamrixcore::IsWellFormed(*patchImage)) {
    corelib::LogError("BlingEffect:GetBlingBillboard: no RGBA8 patch image");
    return nullptr;
  }
  AgeSparkles();
  StartSparkles(*patchImage);
  MakeInstant();
  WriteVertices();
  return stream_;
}

void BlingEffect::AgeSparkles() {
  for (Sparkle& s : sparkles_) ++s.age;
  // A lifetime of 3 is drawn at ages 0, 1 and 2; a lifetime of 1 is gone by the next frame.
  std::erase_if(sparkles_, [](const Sparkle& s) { return s.age >= s.lifetime; });
}

// Patches outside the image do not count as neighbours, so a corner has 3, an edge patch 5 and an
// inner one 8. With a fraction of 0.8 they need 3, 4 and 7 darker neighbours. A single-patch image
// has none and starts nothing. The small tolerance stops rounding from refusing a count that meets
// the fraction exactly.
bool BlingEffect::Qualifies(const tamrixcore::PixelStream& image, int column, int row) const {
  const int width = static_cast<int>(image.size.x), height = static_cast<int>(image.size.y);
  const int intensity = IntensityAt(image, column, row);
  if (intensity <= config_.GetIntensityThreshold()) return false;
  int neighbours = 0, darker = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int c = column + dx, r = row + dy;
      if ((dx == 0 && dy == 0) || c < 0 || r < 0 || c >= width || r >= height) continue;
      ++neighbours;
      if (intensity - IntensityAt(image, c, r) > config_.GetIntensityDeltaThreshold()) ++darker;
    }
  return neighbours > 0 &&
         static_cast<double>(darker) >= config_.GetNeighborCountThreshold() * neighbours - 1e-9;
}

void BlingEffect::StartSparkles(const tamrixcore::PixelStream& image) {
  const int width = static_cast<int>(image.size.x), height = static_cast<int>(image.size.y);
  struct Candidate {
    int column, row, intensity;
  };
  std::vector<Candidate> candidates;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (Qualifies(image, column, row)) candidates.push_back({column, row, IntensityAt(image, column, row)});
  // The stable sort keeps equal intensities in the reading order in which they were gathered.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.intensity > b.intensity; });
  std::vector<Sparkle> born;
  const std::size_t cap = static_cast<std::size_t>(config_.GetMaxBlingNum());
  for (const Candidate& c : candidates) {
    if (sparkles_.size() + born.size() >= cap) break;
    // Only older sparkles need the test, since each patch appears at most once among the
    // candidates.
    const bool taken = std::any_of(sparkles_.begin(), sparkles_.end(),
                                   [&](const Sparkle& s) { return s.column == c.column && s.row == c.row; });
    if (!taken) born.push_back(Make(c.column, c.row, c.intensity));
  }
  // Youngest first; among those born together the dimmer first.
  std::reverse(born.begin(), born.end());
  // Putting the new ones in front lets MakeInstant stop at the first older sparkle, and the
  // reversal means the dimmer newcomers are shortened first.
  sparkles_.insert(sparkles_.begin(), born.begin(), born.end());
}

// With the default settings an intensity of 168 gives a strength of 88 / 175 = 0.503, whose cube
// is 0.127, and so a size of about 14 of the 110 pixels.
BlingEffect::Sparkle BlingEffect::Make(int column, int row, int intensity) {
  Sparkle s;
  s.column = column;
  s.row = row;
  s.intensity = intensity;
  // The upper limit of 254 keeps the divisor below at 1 or more.
  const double threshold = std::clamp(config_.GetIntensityThreshold(), 0, 254);
  const double strength = std::clamp((intensity - threshold) / (255.0 - threshold), 0.0, 1.0);
  const double minScale = config_.GetBlingSizeMinScale(), maxScale = config_.GetBlingSizeMaxScale();
  // A largest scale below the smallest counts as equal to it, so all sizes then use the smallest.
  const double scale = minScale + (std::max(maxScale, minScale) - minScale) * Spread(made_);
  s.size = static_cast<float>(config_.GetMaxBlingSize() *
                              std::pow(strength, std::max(0.0, config_.GetBlingSizeCurveOrder())) * scale);
  s.lifetime = config_.GetBlingDuration();
  const double ratio = std::clamp(config_.GetSecondTextureRatio(), 0.0, 1.0);
  const double index = static_cast<double>(made_);
  // Takes the second texture whenever the running share passes a whole number: at a ratio of 0.25
  // these are indices 3, 7, 11 and so on.
  s.texture =
      config_.GetBlingTextureNum() >= 2 && std::floor((index + 1) * ratio) > std::floor(index * ratio);
  ++made_;
  return s;
}

void BlingEffect::MakeInstant() {
  const double ratio = std::clamp(config_.GetInstantBlingRatio(), 0.0, 1.0);
  // The share is of all living sparkles, not of the new ones: a ratio of 0.5 with 10 living asks
  // for 5, but if only 3 are new, just those 3 are shortened.
  const auto instant = static_cast<std::size_t>(std::lround(ratio * static_cast<double>(sparkles_.size())));
  // Only those born this frame can be single-frame ones.
  for (std::size_t i = 0; i < instant && i < sparkles_.size() && sparkles_[i].age == 0; ++i)
    sparkles_[i].lifetime = 1;
}

// The arrays are cleared first because they still hold values from an earlier frame, which would
// otherwise show past the last sparkle.
void BlingEffect::WriteVertices() {
  const float width = static_cast<float>(config_.GetFrameWidth());
  const float height = static_cast<float>(config_.GetFrameHeight());
  const float patch = static_cast<float>(config_.GetPatchSize());
  std::fill(positions_.begin(), positions_.end(), 0.0f);
  std::fill(textureCorners_.begin(), textureCorners_.end(), 0.0f);
  std::fill(centres_.begin(), centres_.end(), 0.0f);
  std::fill(extras_.begin(), extras_.end(), 0.0f);
  for (std::size_t k = 0; k < sparkles_.size(); ++k) {
    const Sparkle& s = sparkles_[k];
    // The centre of the patch's part of the frame (a last patch may be partial).
    const float x = (std::min((s.column + 1) * patch, width) + s.column * patch) * 0.5f;
    // With patches of 5 pixels, row 2 spans 10 to 15 and centres on 12.5; in a frame 13 high it
    // ends at 13 and centres on 11.5.
    const float y = (std::min((s.row + 1) * patch, height) + s.row * patch) * 0.5f;
    // A lifetime of 4 gives 1, 0.75, 0.5 and 0.25; it does not reach 0, since AgeSparkles drops
    // the sparkle first.
    const float opacity = 1.0f - static_cast<float>(s.age) / static_cast<float>(std::max(1, s.lifetime));
    for (int v = 0; v < kVerticesPerSparkle; ++v) {
      const std::size_t at = (k * kVerticesPerSparkle + v) * 2;
      positions_[at] = (x + kCornerX[v] * s.size * 0.5f) / width * 2.0f - 1.0f;
      // Frame rows grow downwards and clip space upwards, hence the flip: the top of the frame
      // lands on 1 and the bottom on -1.
      positions_[at + 1] = 1.0f - (y - kCornerY[v] * s.size * 0.5f) / height * 2.0f;
      textureCorners_[at] = (kCornerX[v] + 1.0f) * 0.5f;
      textureCorners_[at + 1] = (1.0f - kCornerY[v]) * 0.5f;
      centres_[at] = x / width;
      centres_[at + 1] = y / height;
      extras_[at] = static_cast<float>(s.texture);
      extras_[at + 1] = opacity;
    }
  }
  stream_->SwapVertexData(tamrixcore::ATTRIBUTE_POSITION, positions_);
  stream_->SwapVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, textureCorners_);
  stream_->SwapVertexData(tamrixcore::ATTRIBUTE_COORDNATE1, centres_);
  // The constructor declares this attribute under the same condition, so the two tests must stay
  // alike.
  if (config_.GetBlingTextureNum() >= 2) stream_->SwapVertexData(tamrixcore::ATTRIBUTE_COORDNATE2, extras_);
  // The previous values came back: size them for the next frame.
  for (auto* data : {&positions_, &textureCorners_, &centres_, &extras_})
    data->resize(static_cast<std::size_t>(config_.GetMaxBlingNum()) * kVerticesPerSparkle * 2);
}

}  // namespace glimmora::blingeffect
