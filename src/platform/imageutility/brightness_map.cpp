/*
 * Turns lip outlines and a camera frame into a highlight mask. BrightnessMap checks its input,
 * clears the mask, and passes each present face from ReadFace to MapFace. MapFace works in a small
 * box around the shrunken lips: it samples luminance, picks a cut-off from a histogram, turns
 * brightness into strength, blurs it and writes it out. Geometry is in mask pixels throughout;
 * only FrameReader converts back to frame pixels. Faces share nothing but the mask, where the
 * stronger value wins.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/imageutility/image_utility.h"

namespace glimmora::imageutility {
namespace {

using Polygon = std::array<maths::vector2, 10>;

// The widest blur: beyond it a box blur flattens any lip.
constexpr float kMaxBlurRadius = 64.0f;

// One face in mask pixels, unrounded. The corners stay as detected while the polygons are shrunk,
// so the mouth width does not depend on the shrinking.
struct Face {
  Polygon upper, lower;
  maths::vector2 left, right;
};

// A value that is not a number counts as the fallback.
float Finite(double value, float fallback) {
  // Infinities take the fallback as well.
  return std::isfinite(value) ? static_cast<float>(value) : fallback;
}

bool Fail(const std::string& text) {
  corelib::LogError("[ImageUtility] BrightnessMap: " + text);
  return false;
}

// A group in mask pixels, or false for an absent face (a negative coordinate).
bool ReadFace(std::span<const double> numbers, const maths::vector2& toMask, Face& face) {
  // Written as a negation so that a coordinate that is not a number also marks the face as absent.
  for (double n : numbers)
    if (!(n >= 0.0)) return false;
  auto at = [&](int p) {
    return maths::vector2(static_cast<float>(numbers[2 * p]) * toMask.x,
                          static_cast<float>(numbers[2 * p + 1]) * toMask.y);
  };
  for (int p = 0; p < 10; ++p) {
    face.upper[p] = at(p);
    face.lower[p] = at(10 + p);
  }
  face.left = at(20);
  face.right = at(21);
  return true;
}

// The polygon drawn towards its centroid by a share of the distance.
void Shrink(Polygon& polygon, float share) {
  // The centre is the mean of the ten vertices. Share 0 changes nothing, 1 collapses the polygon
  // onto the centre, and 0.2 moves a vertex 10 pixels away by 2.
  maths::vector2 centre(0.0f);
  for (const maths::vector2& p : polygon) centre += p;
  centre /= static_cast<float>(polygon.size());
  for (maths::vector2& p : polygon) p += (centre - p) * share;
}

// Even-odd rule: each edge crossed by a ray from q towards larger x flips the answer.
bool Inside(const Polygon& polygon, const maths::vector2& q) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const maths::vector2 &a = polygon[i], &b = polygon[j];
    // The first test skips horizontal edges, which keeps the division from hitting zero, and
    // counts a vertex shared by two edges consistently.
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// Clamping keeps every pixel of the box inside the mask. A span from 3.4 to 7.2 gives x0 3 and x1
// 9; a face wholly outside gives an empty box, which MapFace rejects.
Box BoundsOf(const Face& face, int width, int height) {
  maths::vector2 low = face.upper[0], high = face.upper[0];
  for (const Polygon* polygon : {&face.upper, &face.lower})
    for (const maths::vector2& p : *polygon) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  Box box;
  box.x0 = std::clamp(static_cast<int>(std::floor(low.x)), 0, width);
  box.y0 = std::clamp(static_cast<int>(std::floor(low.y)), 0, height);
  box.x1 = std::clamp(static_cast<int>(std::ceil(high.x)) + 1, 0, width);
  box.y1 = std::clamp(static_cast<int>(std::ceil(high.y)) + 1, 0, height);
  return box;
}

// Reads the frame pixel under a mask pixel's centre as a luminance.
class FrameReader {
 public:
  // Keeps a reference to the frame, which must outlive the reader.
  FrameReader(const tamrixcore::PixelStream& frame, const tamrixcore::PixelStream& mask)
      : frame_(frame),
        bytes_(tamrixcore::BytesPerPixel(frame.format)),
        width_(static_cast<int>(frame.size.x)),
        height_(static_cast<int>(frame.size.y)),
        sx_(frame.size.x / mask.size.x),
        sy_(frame.size.y / mask.size.y) {}

  int Luminance(int mx, int my) const {
    // With a frame four times as wide as the mask, mask column 1 reads frame column 6 (1.5 x 4).
    // The minimum guards the last column against rounding.
    const int x = std::min(static_cast<int>((mx + 0.5f) * sx_), width_ - 1);
    const int y = std::min(static_cast<int>((my + 0.5f) * sy_), height_ - 1);
    const std::uint8_t* p = frame_.pixels.data() + (static_cast<std::size_t>(y) * width_ + x) * bytes_;
    if (bytes_ == 1) return p[0];
    // The weights add up to 256 and 128 rounds, so white gives exactly 255 and the result always
    // fits the 256-entry histogram.
    return (77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8;
  }

 private:
  const tamrixcore::PixelStream& frame_;
  int bytes_, width_, height_;
  float sx_, sy_;
};

// Separable box blur of a box-sized plane, edges clamped.
void BoxBlur(std::vector<float>& plane, int width, int height, int radius) {
  // Rows are blurred first, then columns over that result, which equals a square window. The cost
  // per pixel does not grow with the radius.
  if (radius <= 0 || width <= 0 || height <= 0) return;
  std::vector<float> line;
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  auto pass = [&](int count, int length, auto index) {
    line.resize(length);
    for (int c = 0; c < count; ++c) {
      // The line is copied first because the pass overwrites the plane while the window still
      // needs the old values.
      for (int i = 0; i < length; ++i) line[i] = plane[index(c, i)];
      float sum = 0.0f;
      for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, length - 1)];
      for (int i = 0; i < length; ++i) {
        plane[index(c, i)] = sum * scale;
        // Slides the window by one: the sample entering on the right is added, the one leaving on
        // the left is taken off. For 0, 3, 6 and radius 1 the sums are 3, 9, 15, giving 1, 3, 5.
        sum += line[std::min(i + radius + 1, length - 1)] - line[std::max(i - radius, 0)];
      }
    }
  };
  pass(height, width, [width](int row, int i) { return row * width + i; });
  pass(width, height, [width](int column, int i) { return i * width + column; });
}

struct Shape {
  float percent;
  maths::vector3 threshold;
  maths::vector4 reduce;
  int radius;
};

void MapFace(const Face& face, const FrameReader& reader, tamrixcore::PixelStream& mask, const Shape& shape) {
  if (!(shape.percent > 0.0f)) return;
  const int width = static_cast<int>(mask.size.x), height = static_cast<int>(mask.size.y);
  Face shrunk = face;
  Shrink(shrunk.upper, shape.reduce.x);
  Shrink(shrunk.lower, shape.reduce.y);
  const Box box = BoundsOf(shrunk, width, height);
  if (box.width() <= 0 || box.height() <= 0) return;

  // The lip area and its brightness.
  const maths::vector2 across = face.right - face.left;
  const float mouthWidth = glm::length(across);
  // Corners that coincide have no direction; a fixed one avoids dividing by zero.
  const maths::vector2 along = mouthWidth > 0.0f ? across / mouthWidth : maths::vector2(1.0f, 0.0f);
  const float cornerCut = shape.reduce.z * mouthWidth;
  // -1 marks a pixel outside the lip area. It lies below any cut-off, so it gets no strength, and
  // the last loop uses it to drop what the blur spreads there.
  std::vector<int> brightness(static_cast<std::size_t>(box.width()) * box.height(), -1);
  std::array<int, 256> histogram{};
  int lipPixels = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const maths::vector2 q(x + 0.5f, y + 0.5f);
      if (!Inside(shrunk.upper, q) && !Inside(shrunk.lower, q)) continue;
      // The distance along the mouth line from the left corner. With a width of 40 and reduce.z
      // 0.1, pixels from 4 to 36 stay.
      const float t = glm::dot(q - face.left, along);
      if (t < cornerCut || t > mouthWidth - cornerCut) continue;
      const int b = reader.Luminance(x, y);
      brightness[static_cast<std::size_t>(y - box.y0) * box.width() + (x - box.x0)] = b;
      ++histogram[b];
      ++lipPixels;
    }
  // Shares above 1 count as 1. A share of 0.25 of 50 lip pixels gives 12.
  const int wanted = static_cast<int>(std::floor(std::min(shape.percent, 1.0f) * lipPixels));
  if (wanted <= 0) return;
  // The lowest brightness at which at most `wanted` lip pixels are as bright: ties that would take
  // more are left out.
  int cut = 0;
  // Counts down from the brightest level. With 5 wanted, 3 pixels at 250 and 4 at 249, the count
  // reaches 7 at 249 and the cut becomes 250. If the count never exceeds `wanted`, the cut stays 0
  // and all lip pixels qualify.
  for (int level = 255, seen = 0; level >= 0; --level) {
    seen += histogram[level];
    if (seen > wanted) {
      cut = level + 1;
      break;
    }
  }
  // Level 255 alone held too many pixels. This must come before the clamp, which would pull 256
  // back into range and light them all.
  if (cut > 255) return;
  const int low = static_cast<int>(std::lround(std::clamp(shape.threshold.x, 0.0f, 1.0f) * 255.0f));
  const int high = static_cast<int>(std::lround(std::clamp(shape.threshold.y, 0.0f, 1.0f) * 255.0f));
  // std::clamp needs ordered bounds, so a lower bound above the upper one wins.
  cut = std::clamp(cut, low, std::max(low, high));
  // The added 1 keeps the divisor above zero. With threshold.z 0.2 the ramp is 52: a pixel at the
  // cut gets 1/52, and one 51 levels above it gets full strength.
  const float ramp = std::max(shape.threshold.z, 0.0f) * 255.0f + 1.0f;

  std::vector<float> strength(brightness.size(), 0.0f);
  for (std::size_t i = 0; i < brightness.size(); ++i)
    if (brightness[i] >= cut) strength[i] = std::min(1.0f, (brightness[i] - cut + 1) / ramp);
  BoxBlur(strength, box.width(), box.height(), shape.radius);

  const float floor = std::max(shape.reduce.w, 0.0f);
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y - box.y0) * box.width() + (x - box.x0);
      // The zero test is needed when the floor is 0, which the last comparison alone would let
      // through.
      if (brightness[i] < 0 || strength[i] <= 0.0f || strength[i] < floor) continue;
      const auto value = static_cast<std::uint8_t>(std::lround(std::min(strength[i], 1.0f) * 255.0f));
      std::uint8_t* p = mask.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
      // Where the lips of two faces overlap, the stronger highlight stays, whatever the order of
      // the faces.
      const std::uint8_t kept = std::max(p[0], value);
      p[0] = p[1] = p[2] = kept;
    }
}

}  // namespace

// Division truncates, so a 1080 x 3 frame at factor 4 gives 270 x 1, the height being raised from
// 0.
MaskSize ImageUtility::MaskSizeFor(maths::vector2 frameSize, int downSampling) {
  const int factor = std::max(downSampling, 1);
  return {std::max(static_cast<int>(frameSize.x) / factor, 1),
          std::max(static_cast<int>(frameSize.y) / factor, 1)};
}

bool ImageUtility::BrightnessMap(const tamrixcore::PixelStream& frame, tamrixcore::PixelStream& mask,
                                 std::span<const double> points, double hightLightPercent, int downSampling,
                                 int groups, const maths::vector3& threashold,
                                 const maths::vector4& reducepara, double blurscale) {
  if (!tamrixcore::IsWellFormed(frame)) return Fail("the frame is not a well-formed pixel stream");
  if (mask.format != tamrixcore::PF_R8G8B8 || !tamrixcore::IsWellFormed(mask))
    return Fail("the mask is not a well-formed RGB8 pixel stream");
  if (downSampling < 1)
    return Fail("the down-sampling factor " + std::to_string(downSampling) + " is below 1");
  if (groups < 0) return Fail("the group count " + std::to_string(groups) + " is below 0");

  // Cleared only after the checks and before any face, since MapFace keeps the larger of old and
  // new values and would otherwise retain an earlier highlight.
  std::fill(mask.pixels.begin(), mask.pixels.end(), std::uint8_t{0});
  // An unusable upper threshold falls back to 1, which sets no limit; the other values fall back
  // to 0, which switches their effect off. A blurscale of 2.6 becomes radius 3, and 100 becomes
  // 64.
  const Shape shape{Finite(hightLightPercent, 0.0f),
                    {Finite(threashold.x, 0.0f), Finite(threashold.y, 1.0f), Finite(threashold.z, 0.0f)},
                    {Finite(reducepara.x, 0.0f), Finite(reducepara.y, 0.0f), Finite(reducepara.z, 0.0f),
                     Finite(reducepara.w, 0.0f)},
                    static_cast<int>(std::lround(std::clamp(Finite(blurscale, 0.0f), 0.0f, kMaxBlurRadius)))};
  const maths::vector2 toMask(mask.size.x / frame.size.x, mask.size.y / frame.size.y);
  const FrameReader reader(frame, mask);
  // Only whole groups are read: 100 numbers hold two groups of 44, even if three are announced.
  // The earlier check keeps a negative count from turning into a huge unsigned one.
  const std::size_t readable = std::min<std::size_t>(groups, points.size() / kGroupNumbers);
  for (std::size_t g = 0; g < readable; ++g) {
    Face face;
    if (ReadFace(points.subspan(g * kGroupNumbers, kGroupNumbers), toMask, face))
      MapFace(face, reader, mask, shape);
  }
  return true;
}

}  // namespace glimmora::imageutility
