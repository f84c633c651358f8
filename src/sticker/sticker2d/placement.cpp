/*
 * Does the arithmetic that takes a part from frame pixels to the head's space, to the screen or to
 * a hand. AnchorOf averages the entries into one anchor and ScaleOf gives the size; the corner
 * functions and LocalPositionOf build on these two results. Frame and canvas y run down while the
 * resulting y runs up, so most corner formulas flip a sign. No state is kept between calls.
 */
#include "sticker/sticker2d/placement.h"

#include <algorithm>
#include <cmath>

#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {
namespace {

namespace s2d = sticker2ddefine;

// A run of template points with a depth given by a rule over the index.
struct DepthRun {
  // Both ends are inclusive; a run for a single point has first equal to last.
  std::int64_t first, last;
  // In the run 7 to 16, index 16 gives -0.04 + 9 * 0.01 = 0.05.
  double base, perIndex;  // depth = base + (index - first) * perIndex
};
// The head's relief as the template points follow it: the outline sinks to the back, the nose stands
// out furthest, the brows and eyes a little less.
constexpr std::array<DepthRun, 20> kDepthRuns = {{
    {0, 6, -0.05, 0},     {7, 16, -0.04, 0.01}, {17, 24, 0.05 - 1.0 / 90, -1.0 / 90},
    {25, 32, -0.05, 0},   {33, 42, 0.058, 0},   {43, 43, 0.05, 0},
    {44, 44, 0.05665, 0}, {45, 46, 0.0633, 0},  {47, 51, 0.05, 0},
    {52, 52, 0.02, 0},    {53, 60, 0.05, 0},    {61, 61, 0.02, 0},
    {62, 63, 0.05, 0},    {64, 71, 0.058, 0},   {72, 73, 0.05, 0},
    {74, 74, 0.03, 0},    {75, 76, 0.05, 0},    {77, 77, 0.03, 0},
    {78, 105, 0.05, 0},   {106, 114, 0, 0},
}};

// The template list is flat, x then y for each point, so index 114 needs at least 230 numbers.
// Negative indices are refused before the cast, which would wrap them to huge unsigned values.
std::optional<facedefined::Point> TemplatePoint(std::int64_t index) {
  const auto points = facedefined::Template().faceTexPointsExt;
  if (index < 0 || static_cast<std::size_t>(index) * 2 + 1 >= points.size()) return std::nullopt;
  return facedefined::PointAt(points, static_cast<std::size_t>(index));
}

// The size test is needed as well as all_of, which is true for an empty list. Three or more
// entries are not pinned, even if all sit on the nose point.
bool IsNosePinned(std::span<const AnchorEntry> entries) {
  auto onNose = [](const AnchorEntry& e) { return e.index == s2d::nosePtIndex; };
  return (entries.size() == 1 || entries.size() == 2) && std::all_of(entries.begin(), entries.end(), onNose);
}

}  // namespace

// The runs are in order and cover 0 to 114 without gap or overlap, so the first match is the only
// one. A new run has to keep that.
std::optional<double> LandmarkDepth(std::int64_t index) {
  for (const DepthRun& run : kDepthRuns) {
    if (index >= run.first && index <= run.last)
      return run.base + static_cast<double>(index - run.first) * run.perIndex;
  }
  return std::nullopt;
}

// One entry without a point or depth fails the whole anchor, as leaving it out would shift the
// mean. Frame points (10, 20) and (30, 40) give the frameOffset (20, 30).
std::optional<Anchor> AnchorOf(std::span<const AnchorEntry> entries) {
  if (entries.empty()) return std::nullopt;
  Anchor anchor;
  for (const AnchorEntry& entry : entries) {
    const auto point = TemplatePoint(entry.index);
    const auto depth = LandmarkDepth(entry.index);
    if (!point || !depth) return std::nullopt;
    anchor.frameOffset.x += entry.x;
    anchor.frameOffset.y += entry.y;
    anchor.canvas.x += point->x + facedefined::faceTexPointsOffset.x;
    anchor.canvas.y += point->y + facedefined::faceTexPointsOffset.y;
    anchor.depth += *depth;
  }
  const double n = static_cast<double>(entries.size());
  anchor.frameOffset = {anchor.frameOffset.x / n, anchor.frameOffset.y / n};
  anchor.canvas = {anchor.canvas.x / n, anchor.canvas.y / n};
  anchor.depth /= n;
  anchor.nosePin = IsNosePinned(entries);
  return anchor;
}

// Works on squared distances and takes one root at the end. Frame points 100 pixels apart on
// template points 50 apart give 0.5. The zero test guards the division when both frame points
// coincide.
double ScaleOf(const AnchorEntry& pointA, const AnchorEntry& pointB) {
  const auto a = TemplatePoint(pointA.index);
  const auto b = TemplatePoint(pointB.index);
  if (!a || !b) return 1.0;
  const double templateSq = std::pow(a->x - b->x, 2) + std::pow(a->y - b->y, 2);
  const double frameSq = std::pow(pointA.x - pointB.x, 2) + std::pow(pointA.y - pointB.y, 2);
  return frameSq == 0 ? 1.0 : std::sqrt(templateSq / frameSq);
}

// The anchor becomes the origin, and y is flipped. With k = 1, a 200 by 100 frame anchored at (50,
// 20) gets left -50, right 150, top 20 and bottom -80.
Corners ScaledCorners(FrameSize frame, facedefined::Point o, double s) {
  const double k = s * s2d::stickerScaleMod;
  const double left = -o.x * k, right = (frame.width - o.x) * k;
  const double top = o.y * k, bottom = -(frame.height - o.y) * k;
  return {static_cast<float>(left),  static_cast<float>(top),   static_cast<float>(right),
          static_cast<float>(top),   static_cast<float>(left),  static_cast<float>(bottom),
          static_cast<float>(right), static_cast<float>(bottom)};
}

Corners ToWorld(const Corners& templatePixels) {
  Corners world{};
  std::transform(templatePixels.begin(), templatePixels.end(), world.begin(),
                 [](float v) { return static_cast<float>(v * facedefined::ModelToWorldVal); });
  return world;
}

// x and y are measured from the face centre and converted to world units; depth is already in
// world units and is passed on unscaled.
LocalPosition LocalPositionOf(const Anchor& anchor) {
  const double k = facedefined::ModelToWorldVal;
  return {(anchor.canvas.x - facedefined::faceCenter.x) * k,
          (facedefined::faceCenter.y + s2d::faceCenterOffset.y - anchor.canvas.y) * k, anchor.depth};
}

double AspectRatio(FrameSize screen, FrameSize canvas) {
  return (screen.height / screen.width) / (canvas.height / canvas.width);
}

Corners ForegroundCorners(const Anchor& anchor, FrameSize frame, double s, FrameSize canvas, double as) {
  const facedefined::Point& o = anchor.frameOffset;
  // The frame's centre as a fraction of the canvas: the anchor, moved back by its offset to the
  // top-left corner, then on by half the frame, all at scale s.
  const double xp = (anchor.canvas.x - o.x * s + frame.width / 2 * s) / canvas.width;
  const double yp = (anchor.canvas.y - o.y * s + frame.height / 2 * s) / canvas.height;
  // Maps 0..1 to the clip range -1..1 with y turned up: a centre at (0.25, 0.25) becomes (-0.5,
  // 0.5).
  const double xc = 2 * xp - 1, yc = 1 - 2 * yp;
  // These are half extents. Clip space is 2 wide, so a 200 pixel frame on an 800 pixel canvas
  // spans 0.5, half of which is 200 / 800 = 0.25.
  double dx = frame.width * s / canvas.width, dy = frame.height * s / canvas.height;
  // Only one axis is stretched, and never shrunk: with as = 1.25 a dx of 0.25 becomes 0.3125,
  // while with as = 0.5 dy doubles. The centre is not corrected.
  if (as < 1) {
    dy /= as;
  } else {
    dx *= as;
  }
  constexpr double kLeftShift = 0.008;
  const double left = xc - dx - kLeftShift, right = xc + dx;
  return {static_cast<float>(left),    static_cast<float>(yc + dy), static_cast<float>(right),
          static_cast<float>(yc + dy), static_cast<float>(left),    static_cast<float>(yc - dy),
          static_cast<float>(right),   static_cast<float>(yc - dy)};
}

// Covers the whole screen and lets the excess run over the edge. With as = 0.5 the top stays at 1
// and the bottom goes to 1 - 2 / 0.5 = -3; with as = 1.25 the sides go to -1.25 and 1.25.
Corners BackgroundCorners(double as) {
  if (as < 1) {
    const float bottom = static_cast<float>(1 - 2 / as);
    return {-1, 1, 1, 1, -1, bottom, 1, bottom};
  }
  const float half = static_cast<float>(as);
  return {-half, 1, half, 1, -half, -1, half, -1};
}

std::optional<facedefined::Point> NosePinOffset(std::optional<facedefined::Point> noseTip,
                                                facedefined::Point anchorClip) {
  if (!noseTip) return std::nullopt;
  if (std::abs(noseTip->x) > s2d::nilfacejudge || std::abs(noseTip->y) > s2d::nilfacejudge)
    return std::nullopt;
  return facedefined::Point{noseTip->x - anchorClip.x, noseTip->y - anchorClip.y};
}

// With a width factor of 0.3 and a height factor of 0.2, Love takes 0.3 and covers the rectangle,
// IndexFinger takes the width's 0.3, and FingerHeart takes 0.2 and fits inside.
double HandFactor(std::int64_t gesture, double rw, double rh, facedefined::Size handSize) {
  namespace hand = s2d::positionTypeHand;
  const double fw = rw / handSize.width, fh = rh / handSize.height;
  if (gesture == hand::Love) return std::max(fw, fh);
  if (gesture == hand::IndexFinger || gesture == hand::Holdup) return fw;
  return std::min(fw, fh);  // FingerHeart and every other gesture
}

// The absolute sizes let the rectangle's edges come in either order. Only the y offset is divided
// by the aspect, not the centre: a scaled corner (100, 50) with f = 0.002, aspect 2 and centre
// (0.5, 0.5) lands on (0.7, 0.55).
Corners HandCorners(const Corners& scaled, std::int64_t gesture, const HandRect& rect,
                    facedefined::Size handSize, double screenAspect) {
  const double f = HandFactor(gesture, std::abs(rect.r - rect.l), std::abs(rect.t - rect.b), handSize);
  const facedefined::Point middle{(rect.l + rect.r) / 2, (rect.t + rect.b) / 2};
  const double cx = rect.centre.value_or(middle).x, cy = rect.centre.value_or(middle).y;
  Corners corners{};
  for (std::size_t k = 0; k < corners.size(); k += 2) {
    corners[k] = static_cast<float>(scaled[k] * f + cx);
    corners[k + 1] = static_cast<float>(scaled[k + 1] * f / screenAspect + cy);
  }
  return corners;
}

std::int64_t RenderOffset(std::int64_t positionType) {
  return positionType == s2d::positionType::Background ? -3000 : -2000;
}

// The background offset counts only together with a zPosition. A background part with zPosition 5
// gets -2995; without one and with addIndex 5 it gets -1995, like any other part.
double RenderOrder(std::int64_t positionType, std::optional<double> zPosition, std::int64_t addIndex) {
  if (zPosition) return *zPosition + static_cast<double>(RenderOffset(positionType));
  return -2000.0 + static_cast<double>(addIndex);
}

}  // namespace glimmora::sticker::sticker2d
