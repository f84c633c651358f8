/*
 * Computes a frame's mouth measures along two paths that share one CropState. OpeningAngle gives
 * the raw angle, DejitterAngle steadies it and CropScale turns an angle into a magnification; the
 * outline path averages the outline landmarks, steadies that centre, scales the landmarks about it
 * and rounds the result with Bezier segments. The de-jitter calls overwrite the stored angle and
 * centre, so a second call for the same frame would blend against that frame's own result.
 */
#include "minigame/bigmouth/mouth_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmora::minigame::bigmouth {
namespace {

constexpr double kSmoothing = 0.6;

Point operator+(const Point& a, const Point& b) {
  return {a.x + b.x, a.y + b.y};
}
Point operator-(const Point& a, const Point& b) {
  return {a.x - b.x, a.y - b.y};
}
Point operator*(const Point& a, double k) {
  return {a.x * k, a.y * k};
}
double Length(const Point& a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}

bool Holds(const Landmarks& landmarks, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < landmarks.size();
}

// The first index of a triple is the vertex and the other two end the arms: {97, 98, 102} measures
// the angle at landmark 97 between 98 and 102.
double TripleAngle(const Landmarks& landmarks, const std::array<int, 3>& triple, const paradef& p) {
  for (int index : triple)
    if (!Holds(landmarks, index)) return 0;
  return AngleAt(landmarks[triple[0]], landmarks[triple[1]], landmarks[triple[2]], p);
}

}  // namespace

double AngleAt(const Point& vertex, const Point& a, const Point& b, const paradef& p) {
  const Point u = a - vertex, v = b - vertex;
  const double lengths = Length(u) * Length(v);
  if (lengths < p.zeroJudge) return 0;
  // Rounding can push the quotient just past 1 for parallel arms, and acos would then return NaN.
  const double cosine = std::clamp((u.x * v.x + u.y * v.y) / lengths, -1.0, 1.0);
  return std::acos(cosine) * p.ArcToDeg;
}

double OpeningAngle(Landmarks landmarks, const paradef& p) {
  return (TripleAngle(landmarks, p.mouthAngleRefIndex, p) +
          TripleAngle(landmarks, p.mouthAngleRefIndexAdd, p)) /
         2;
}

double DejitterAngle(CropState& state, double angle, const paradef& p) {
  // With the default limit 5 and weight 0.7, a stored 20 and a new 23 give 0.7 * 23 + 0.3 * 20 =
  // 22.1, while a new 26 is taken unchanged, so large moves show no lag.
  if (!state.firstFrame && std::abs(angle - state.angle) < p.jerkMouthAngle)
    angle = p.jerkWeight * angle + (1 - p.jerkWeight) * state.angle;
  state.angle = angle;
  state.firstFrame = false;
  return angle;
}

Point DejitterCentre(CropState& state, const Point& centre, const paradef& p) {
  Point c = centre;
  if (Length(c - state.centre) < p.jerkLenCenter) c = c * p.jerkWeight + state.centre * (1 - p.jerkWeight);
  state.centre = c;
  return c;
}

// The default ratio is 1.8 * 0.9 / 45 = 0.036, so 45 degrees gives 1.62, while 20 degrees gives
// 0.72, which is raised to 1.
maths::vector2 CropScale(double angle, const paradef& p) {
  return maths::vector2(static_cast<float>(std::max(p.mouthAngleRatio[0] * angle, 1.0)),
                        static_cast<float>(std::max(p.mouthAngleRatio[1] * angle, 1.0)));
}

void ExtendedOutline(Landmarks landmarks, CropState& state, const paradef& p, Points& extended) {
  extended.clear();
  if (p.faceMouthIndex.empty()) return;
  Point sum;
  for (int index : p.faceMouthIndex) {
    // Leaving before DejitterCentre keeps the stored centre of the last complete outline.
    if (!Holds(landmarks, index)) return;
    sum = sum + landmarks[index];
  }
  const Point c = DejitterCentre(state, sum * (1.0 / static_cast<double>(p.faceMouthIndex.size())), p);
  for (int index : p.faceMouthIndex) {
    const Point d = landmarks[index] - c;
    extended.push_back({c.x + d.x * p.mouthExtendScale[0], c.y + d.y * p.mouthExtendScale[1]});
  }
  extended.push_back(c);
}

Points ExtendedOutline(Landmarks landmarks, CropState& state, const paradef& p) {
  Points extended;
  ExtendedOutline(landmarks, state, p, extended);
  return extended;
}

void SmoothedOutline(const Points& extended, const paradef& p, Points& points) {
  // This also guards n below, since an empty list's size minus one would wrap around.
  if (extended.size() < 2) {
    points.clear();
    return;
  }
  const std::size_t n = extended.size() - 1;  // the outline points; the centre last
  const int m = p.SamplesPerSegment();
  // With the defaults, twelve outline points at four samples each give 48 vertices, plus the
  // centre: 49.
  points.resize(n * static_cast<std::size_t>(m) + 1);
  // The cubic's weights at t = s / m (interPtCount is at most 64, so m at most 32).
  std::array<std::array<double, 4>, 32> weights{};
  for (int s = 0; s < m; ++s) {
    const double t = static_cast<double>(s) / m, u = 1 - t;
    weights[static_cast<std::size_t>(s)] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  }
  // Point i's incoming and outgoing control points.
  const auto controls = [&](std::size_t i, Point& incoming, Point& outgoing) {
    const Point& prev = extended[i == 0 ? n - 1 : i - 1];
    const Point& e = extended[i];
    const Point& next = extended[i + 1 == n ? 0 : i + 1];
    const Point mid1 = (prev + e) * 0.5, mid2 = (e + next) * 0.5;
    const double l1 = Length(e - prev), l2 = Length(next - e);
    const double r = l2 < p.zeroJudge ? 1.0 : l1 / l2;
    // The weighted midpoint splits the line from mid1 to mid2 in the ratio l1 : l2; with lengths 1
    // and 3 it lies a quarter of the way along. Shifting by d brings it onto e, which puts both
    // control points on one line through e and so avoids a corner there.
    const Point d = e - (mid1 + mid2 * r) * (1 / (1 + r));
    incoming = e + (mid1 + d - e) * kSmoothing;
    outgoing = e + (mid2 + d - e) * kSmoothing;
  };
  Point firstIn, out, nextIn, nextOut;
  controls(0, firstIn, out);
  Point* written = points.data();
  for (std::size_t i = 0; i < n; ++i) {
    // Segment i needs the incoming control of point i + 1; the last segment closes the loop with
    // the one saved from point 0.
    if (i + 1 < n)
      controls(i + 1, nextIn, nextOut);
    else
      nextIn = firstIn;
    const Point& p0 = extended[i];
    const Point& p1 = extended[i + 1 == n ? 0 : i + 1];
    for (int s = 0; s < m; ++s) {
      const auto& w = weights[static_cast<std::size_t>(s)];
      *written++ = {w[0] * p0.x + w[1] * out.x + w[2] * nextIn.x + w[3] * p1.x,
                    w[0] * p0.y + w[1] * out.y + w[2] * nextIn.y + w[3] * p1.y};
    }
    out = nextOut;
  }
  *written = extended.back();
}

Points SmoothedOutline(const Points& extended, const paradef& p) {
  Points points;
  SmoothedOutline(extended, p, points);
  return points;
}

Points FaceCoods(Landmarks landmarks, CropState& state, const paradef& p) {
  return SmoothedOutline(ExtendedOutline(landmarks, state, p), p);
}

}  // namespace glimmora::minigame::bigmouth
