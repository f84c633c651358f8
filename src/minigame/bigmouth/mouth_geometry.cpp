#include "minigame/bigmouth/mouth_geometry.h"

#include <algorithm>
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

bool Holds(const Points& landmarks, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < landmarks.size();
}

double TripleAngle(const Points& landmarks, const std::array<int, 3>& triple, const paradef& p) {
  for (int index : triple)
    if (!Holds(landmarks, index)) return 0;
  return AngleAt(landmarks[triple[0]], landmarks[triple[1]], landmarks[triple[2]], p);
}

Point Cubic(const Point& p0, const Point& c0, const Point& c1, const Point& p1, double t) {
  const double u = 1 - t;
  return p0 * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) + p1 * (t * t * t);
}

}  // namespace

double AngleAt(const Point& vertex, const Point& a, const Point& b, const paradef& p) {
  const Point u = a - vertex, v = b - vertex;
  const double lengths = Length(u) * Length(v);
  if (lengths < p.zeroJudge) return 0;
  const double cosine = std::clamp((u.x * v.x + u.y * v.y) / lengths, -1.0, 1.0);
  return std::acos(cosine) * p.ArcToDeg;
}

double OpeningAngle(const Points& landmarks, const paradef& p) {
  return (TripleAngle(landmarks, p.mouthAngleRefIndex, p) +
          TripleAngle(landmarks, p.mouthAngleRefIndexAdd, p)) /
         2;
}

double DejitterAngle(CropState& state, double angle, const paradef& p) {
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

maths::vector2 CropScale(double angle, const paradef& p) {
  return maths::vector2(static_cast<float>(std::max(p.mouthAngleRatio[0] * angle, 1.0)),
                        static_cast<float>(std::max(p.mouthAngleRatio[1] * angle, 1.0)));
}

Points ExtendedOutline(const Points& landmarks, CropState& state, const paradef& p) {
  if (p.faceMouthIndex.empty()) return {};
  Point sum;
  for (int index : p.faceMouthIndex) {
    if (!Holds(landmarks, index)) return {};
    sum = sum + landmarks[index];
  }
  const Point c = DejitterCentre(state, sum * (1.0 / static_cast<double>(p.faceMouthIndex.size())), p);
  Points extended;
  extended.reserve(p.faceMouthIndex.size() + 1);
  for (int index : p.faceMouthIndex) {
    const Point d = landmarks[index] - c;
    extended.push_back({c.x + d.x * p.mouthExtendScale[0], c.y + d.y * p.mouthExtendScale[1]});
  }
  extended.push_back(c);
  return extended;
}

Points SmoothedOutline(const Points& extended, const paradef& p) {
  if (extended.size() < 2) return {};
  const std::size_t n = extended.size() - 1;  // the outline points; the centre last
  const auto at = [&](std::size_t i) -> const Point& { return extended[i % n]; };
  std::vector<Point> incoming(n), outgoing(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point& prev = at(i + n - 1);
    const Point& e = at(i);
    const Point& next = at(i + 1);
    const Point mid1 = (prev + e) * 0.5, mid2 = (e + next) * 0.5;
    const double l1 = Length(e - prev), l2 = Length(next - e);
    const double r = l2 < p.zeroJudge ? 1.0 : l1 / l2;
    const Point q = (mid1 + mid2 * r) * (1 / (1 + r));
    const Point d = e - q;
    incoming[i] = e + (mid1 + d - e) * kSmoothing;
    outgoing[i] = e + (mid2 + d - e) * kSmoothing;
  }
  const int m = p.SamplesPerSegment();
  Points points;
  points.reserve(n * static_cast<std::size_t>(m) + 1);
  for (std::size_t i = 0; i < n; ++i)
    for (int s = 0; s < m; ++s)
      points.push_back(
          Cubic(at(i), outgoing[i], incoming[(i + 1) % n], at(i + 1), static_cast<double>(s) / m));
  points.push_back(extended.back());
  return points;
}

Points FaceCoods(const Points& landmarks, CropState& state, const paradef& p) {
  return SmoothedOutline(ExtendedOutline(landmarks, state, p), p);
}

Points ToPoints(const std::vector<maths::vector2>& landmarks) {
  Points points;
  points.reserve(landmarks.size());
  for (const maths::vector2& l : landmarks) points.push_back({l.x, l.y});
  return points;
}

}  // namespace glimmora::minigame::bigmouth
