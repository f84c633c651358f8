// The fifteen-type face lift's processor side for one face: the landmark step of the driver's modules
// over the combined list of 263 points (106 landmarks, 134 extra points, 23 forehead points), every
// type at its highest level, with the rates and the parameter table the driver's editor update left.
//
// - BM_FaceliftKolvPoints_Engine: all fourteen modules in the driver's landmark order, as its frame
//   step runs them (one fresh DisplacementList, each module's _getWarpedKeyPointsDisplacement, the
//   landmarks minus the list). The other five modules (the eye and mouth ellipse scales, the lips,
//   the eye angle and distance, the round eye) are no push lenses: this figure has no flat side.
// - BM_FaceliftKolvPoints_PushLensEngine: the same for the nine push-lens modules alone (the
//   other five switched off, as the frame step skips a module that is off).
// - BM_FaceliftKolvPoints_FlatLoop: those nine modules' arithmetic as one flat loop over plain
//   arrays: per lens its source, target, push, radius factor and strength, the push lens's set-up
//   and evaluation at its source written out, then the spread of each lens's move over the points
//   (the modules' interpolation and follower weights as a table of {point, lens, weight}). The table
//   is read off the modules once, outside the timing (ReadFlatLenses), and holds for this face: an
//   interpolation's anchors are the lenses that move it.
// BM_FaceliftKolvPoints_SameLandmarks runs both push-lens sides once and fails when a moved point
// differs by more than 1e-5. Compare PushLensEngine against FlatLoop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "beauty/detection_feed.h"
#include "bench_runtime.h"
#include "facelift/displacement_list.h"
#include "facelift/dovra_points.h"
#include "facelift/facelift_kolv.h"
#include "facelift/len.h"
#include "facelift/warp_module.h"
#include "full_screen_lift.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

using facelift::LandmarkList;
using facelift::Point;
using facelift::kolv::FaceliftOptimize;
using facelift::kolv::ModuleEntry;

// The driver's landmark order, by editor name.
constexpr std::array<std::string_view, facelift::kolv::kModuleCount> kLandmarkOrder{
    "faceshin",      "noseshin",   "eyescale",     "mouthscale",   "lipscale", "eyeangle", "chinscale",
    "philtrumscale", "noselength", "innercanthus", "outercanthus", "eyebrow",  "hairline", "roundeye"};

using PushLensModule = facelift::LensModule<facelift::Len>;

// The first face's landmarks and forehead points in pixels, as the editor passes them.
LandmarkList EditorPixels() {
  LandmarkList pixels;
  const std::vector<LandmarkList> faces = lift::ThreeFaces();
  for (const Point& p : faces.front())
    pixels.emplace_back((p.x + 1) * 0.5f * lift::kWidth, (1 - p.y) * 0.5f * lift::kHeight);
  for (const maths::vector2& p : beauty::ForeheadPoints(pixels)) pixels.push_back(p);
  return pixels;
}

// 134 extra points drawn from the landmarks: the eyes' points (52 to 73) and then the mouth ring (84
// to 103), each pulled a little towards the next so that no two coincide.
LandmarkList ExtraPoints(const LandmarkList& landmarks) {
  LandmarkList extra;
  for (std::size_t e = 0; e < 134; ++e) {
    const bool eye = e < 44;
    const std::size_t first = eye ? 52 : 84, count = eye ? 22 : 20;
    const std::size_t k = eye ? e : e - 44;
    const Point& a = landmarks[first + k % count];
    const Point& b = landmarks[first + (k + 1) % count];
    const float t = 0.1f * static_cast<float>(k / count) + 0.05f;
    extra.push_back(a + (b - a) * t);
  }
  return extra;
}

// One face set up in the driver: every type at its highest level, the editor's landmarks drawn once.
class KolvFace {
 public:
  KolvFace() : driver_(Composed(rt_).Get<FaceliftOptimize>()) {
    driver_.GetParams();
    quad_ = driver_.EditorInitialize(nullptr, lift::kAspect);
    for (const auto& [type, level] : lift::kKolvFullLevels) driver_.setWarpLevelforType(type, level, 0);
    driver_.EditorUpdate(EditorPixels(), maths::vector3(0.0f), nullptr, {lift::kWidth, lift::kHeight});
    if (const LandmarkList* keypoints = driver_.EditorKeypoints(); keypoints && keypoints->size() == 129) {
      const LandmarkList landmarks(keypoints->begin(), keypoints->begin() + 106);
      const LandmarkList forehead(keypoints->begin() + 106, keypoints->end());
      points_ = facelift::BuildDovraPoints(landmarks, ExtraPoints(landmarks), forehead).extrapoints;
    }
    for (std::string_view name : kLandmarkOrder)
      for (const ModuleEntry& entry : driver_.Modules())
        if (entry.editorName == name) order_.push_back(&entry);
  }
  ~KolvFace() {
    if (quad_) quad_->Destroy();
  }
  KolvFace(const KolvFace&) = delete;
  KolvFace& operator=(const KolvFace&) = delete;

  bool ready() const {
    return quad_ && points_.size() == 263 && order_.size() == facelift::kolv::kModuleCount;
  }
  const LandmarkList& points() const { return points_; }
  float aspect() const { return driver_.aspect_ratio; }
  const std::vector<const ModuleEntry*>& order() const { return order_; }
  facelift::FaceArgs Args(const ModuleEntry& entry) const {
    return facelift::FaceArgs{points_, driver_.aspect_ratio, driver_.config, driver_.RatesOf(entry.fade)};
  }

  // The landmark step of the modules that are on, in the driver's order.
  LandmarkList Moved() const {
    facelift::DisplacementList displacement(points_.size());
    for (const ModuleEntry* entry : order_)
      entry->module->_getWarpedKeyPointsDisplacement(Args(*entry), displacement);
    return facelift::WarpedLandmarks(points_, displacement);
  }

  // Everything but the push-lens modules switched off (the eye angle and distance included).
  void PushLensesOnly() {
    for (const ModuleEntry* entry : order_)
      if (!dynamic_cast<PushLensModule*>(entry->module)) entry->module->SetCoef(0.0);
    driver_.setWarpLevelforType(12, 0, 0);
    driver_.setWarpLevelforType(13, 0, 0);
  }

 private:
  runtime::OwnedRuntime rt_;
  FaceliftOptimize& driver_;
  std::shared_ptr<render::QuadNode> quad_;
  LandmarkList points_;
  std::vector<const ModuleEntry*> order_;
};

// The push lenses of the nine modules and their spread, as plain arrays.
struct FlatLenses {
  std::vector<std::size_t> source, target;
  std::vector<float> paramX, paramY, radiusfactor, strength;
  struct Spread {
    std::size_t point, lens;
    float weight;
  };
  std::vector<Spread> spread;
  std::size_t left = 0, right = 0;  // the face direction's landmarks 74 and 77
  float aspect = 1.0f;

  std::size_t size() const { return source.size(); }
};

// The index of the point the lens's set-up took as its source (the hairline's lenses sit on shifted
// indices), found by its aspect-scaled copy; none when the lens was not set up.
std::optional<std::size_t> SourceOf(const facelift::Len& lens, const LandmarkList& points, float aspect) {
  for (std::size_t k = 0; k < points.size(); ++k)
    if (points[k].x == lens.srcToUse.x && points[k].y * aspect == lens.srcToUse.y) return k;
  return std::nullopt;
}

// The strength the set-up used, from what it left: the push length over the source-target distance
// is |strength| times the push's length, and the push direction is minus the push times its sign.
std::optional<float> StrengthOf(const facelift::Len& lens, float aspect) {
  if (!(lens.radius > 0.0f) || lens.radiusfactor == 0.0f) return std::nullopt;
  const float push = std::sqrt(lens.paramX * lens.paramX + lens.paramY * lens.paramY * aspect * aspect);
  if (!(push > 0.0f)) return std::nullopt;
  const float dirLen = lens.radius / lens.radiusfactor;
  const float magnitude = lens.delta / dirLen / push;
  const float along =
      std::abs(lens.paramX) > std::abs(lens.paramY) ? lens.deltax / lens.paramX : lens.deltay / lens.paramY;
  return along > 0.0f ? -magnitude : magnitude;
}

// Reads the lenses and their spread off the push-lens modules of `face` (already set up). The
// modules spread a lens's move linearly once the set of lenses that move is fixed (an interpolation
// takes every entry that moves as an anchor), so each lens's weights are read as the change of the
// points' displacements over the change of the lens's own move when its push alone doubles.
FlatLenses ReadFlatLenses(const KolvFace& face) {
  FlatLenses flat;
  const LandmarkList& points = face.points();
  flat.aspect = face.aspect();
  flat.left = 74;
  flat.right = 77;
  for (const ModuleEntry* entry : face.order()) {
    auto* module = dynamic_cast<PushLensModule*>(entry->module);
    if (!module || module->coef == 0.0) continue;
    const facelift::FaceArgs args = face.Args(*entry);
    const std::vector<facelift::Len> saved = module->lens;
    const auto run = [&] {
      for (facelift::Len& lens : module->lens) lens.srcToUse = Point(std::nanf(""), std::nanf(""));
      facelift::DisplacementList displacement(points.size());
      module->_getWarpedKeyPointsDisplacement(args, displacement);
      return displacement;
    };
    const facelift::DisplacementList all = run();
    const std::vector<facelift::Len> asRun = module->lens;
    for (std::size_t i = 0; i < asRun.size(); ++i) {
      const facelift::Len& lens = asRun[i];
      const std::optional<std::size_t> source = SourceOf(lens, points, flat.aspect);
      const std::optional<float> strength = StrengthOf(lens, flat.aspect);
      if (!source || !strength) continue;
      const std::size_t index = flat.size();
      flat.source.push_back(*source);
      flat.target.push_back(lens.GetDstIdx());
      flat.paramX.push_back(lens.paramX);
      flat.paramY.push_back(lens.paramY);
      flat.radiusfactor.push_back(lens.radiusfactor);
      flat.strength.push_back(*strength);
      const Point own = lens.TransformWarp(points[*source], flat.aspect).displacement;
      if (own.x == 0.0f && own.y == 0.0f) continue;
      module->lens = saved;
      module->lens[i].paramX *= 2.0f;
      module->lens[i].paramY *= 2.0f;
      const facelift::DisplacementList pushed = run();
      const Point change = module->lens[i].TransformWarp(points[*source], flat.aspect).displacement - own;
      const bool byX = std::abs(change.x) >= std::abs(change.y);
      const float ownChange = byX ? change.x : change.y;
      if (ownChange == 0.0f) continue;
      for (std::size_t k = 0; k < points.size(); ++k) {
        const float part = byX ? pushed[k].x - all[k].x : pushed[k].y - all[k].y;
        if (part != 0.0f) flat.spread.push_back({k, index, part / ownChange});
      }
    }
    module->lens = saved;
  }
  return flat;
}

// The flat loop: the face direction, each lens set up and evaluated at its source, the moves spread,
// the points minus their displacements. `moves` and `out` are the caller's, sized once.
void FlatStep(const FlatLenses& flat, const LandmarkList& points, std::vector<Point>& moves,
              std::vector<Point>& displacement, LandmarkList& out) {
  constexpr float kRef = facelift::Len::aspect_ratio_ref, kGuard = facelift::Len::guard,
                  kEps = facelift::Len::eps;
  const float a = flat.aspect;
  float fx = points[flat.left].x - points[flat.right].x,
        fy = (points[flat.left].y - points[flat.right].y) * a;
  const float faceLen = std::sqrt(fx * fx + fy * fy);
  if (faceLen > 0.0f) {
    fx /= faceLen;
    fy /= faceLen;
  } else {
    fx = 1.0f;
    fy = 0.0f;
  }
  for (std::size_t i = 0; i < flat.size(); ++i) {
    const Point& s = points[flat.source[i]];
    const Point& t = points[flat.target[i]];
    const float dx = flat.paramX[i] * flat.strength[i], dy = flat.paramY[i] * flat.strength[i];
    const float deltaFactor = std::sqrt(dx * dx + dy * dy * a * a);
    const float pushX = -dx / (deltaFactor + kGuard), pushY = -dy / (deltaFactor + kGuard);
    float vx = t.x - s.x, vy = (t.y - s.y) * a / kRef;
    const float dirLen = std::sqrt(vx * vx + vy * vy);
    const float delta = deltaFactor * dirLen, radius = flat.radiusfactor[i] * dirLen;
    if (dirLen > kEps) {
      vx /= dirLen;
      vy /= dirLen;
    } else {
      vx = vy = 0.0f;
    }
    const float along = vx * fx + vy * fy;
    const float ax = along * fx, ay = along * fy, cx = vx - ax, cy = vy - ay;
    // Evaluated at its own source: r = 0.
    if (std::abs(radius) < kEps || radius < 0.0f) {
      moves[i] = Point(0.0f, 0.0f);
      continue;
    }
    const float dist = radius * radius;
    const float share = dist + delta * delta > 0.0f ? dist / (dist + delta * delta) : 0.0f;
    const float alpha = share * share;
    const float wx = alpha * delta * pushX, wy = alpha * delta * pushY;
    moves[i] = Point(wx * ax + wy * cx, (wx * ay + wy * cy) / a * kRef);
  }
  std::fill(displacement.begin(), displacement.end(), Point(0.0f, 0.0f));
  for (const FlatLenses::Spread& s : flat.spread) displacement[s.point] += moves[s.lens] * s.weight;
  for (std::size_t k = 0; k < points.size(); ++k) out[k] = points[k] - displacement[k];
}

void BM_FaceliftKolvPoints_Engine(benchmark::State& state) {
  KolvFace face;
  if (!face.ready()) {
    state.SkipWithError("the face did not set up");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(face.Moved());
}

void BM_FaceliftKolvPoints_PushLensEngine(benchmark::State& state) {
  KolvFace face;
  if (!face.ready()) {
    state.SkipWithError("the face did not set up");
    return;
  }
  face.PushLensesOnly();
  for (auto _ : state) benchmark::DoNotOptimize(face.Moved());
}

void BM_FaceliftKolvPoints_FlatLoop(benchmark::State& state) {
  FlatLenses flat;
  LandmarkList points;
  {
    KolvFace face;
    if (!face.ready()) {
      state.SkipWithError("the face did not set up");
      return;
    }
    face.PushLensesOnly();
    flat = ReadFlatLenses(face);
    points = face.points();
  }
  std::vector<Point> moves(flat.size()), displacement(points.size());
  LandmarkList out(points.size());
  for (auto _ : state) {
    FlatStep(flat, points, moves, displacement, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["lenses"] = static_cast<double>(flat.size());
}

void BM_FaceliftKolvPoints_SameLandmarks(benchmark::State& state) {
  KolvFace face;
  if (!face.ready()) {
    state.SkipWithError("the face did not set up");
    return;
  }
  face.PushLensesOnly();
  const FlatLenses flat = ReadFlatLenses(face);
  const LandmarkList engine = face.Moved();
  const LandmarkList& points = face.points();
  std::vector<Point> moves(flat.size()), displacement(points.size());
  LandmarkList out(points.size());
  for (auto _ : state) FlatStep(flat, points, moves, displacement, out);
  float largest = 0.0f, largestMove = 0.0f;
  std::size_t moved = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    largest = std::max({largest, std::abs(engine[k].x - out[k].x), std::abs(engine[k].y - out[k].y)});
    const float move = std::max(std::abs(engine[k].x - points[k].x), std::abs(engine[k].y - points[k].y));
    largestMove = std::max(largestMove, move);
    if (move > 1e-6f) ++moved;
  }
  state.counters["largest_difference"] = largest;
  state.counters["largest_move"] = largestMove;
  state.counters["points_moved"] = static_cast<double>(moved);
  state.counters["lenses"] = static_cast<double>(flat.size());
  state.counters["spread_entries"] = static_cast<double>(flat.spread.size());
  if (!(largest <= 1e-5f)) state.SkipWithError("the flat loop moves the landmarks otherwise");
  if (moved == 0) state.SkipWithError("no landmark moved");
}

BENCHMARK(BM_FaceliftKolvPoints_SameLandmarks)->Iterations(1);
BENCHMARK(BM_FaceliftKolvPoints_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceliftKolvPoints_PushLensEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceliftKolvPoints_FlatLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::bench
