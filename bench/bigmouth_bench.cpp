// The big-mouth game's three mouth crops of a frame, measured two ways in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_MouthCrops_Game    three facecropmouth elements' Render: the opening angle and its de-jitter,
//                         the yaw factor, the outline's centre and de-jitter, its extension and Bezier
//                         smoothing, the 49 positions written into the dynamic vertex stream and handed
//                         to the render, the uniforms set;
//   BM_MouthCrops_Plain   a plain C++ loop computing the same 49 points (and angle and scale) of the
//                         same three faces into arrays of its own.
//
//   BM_MouthCrops_Paired  both in alternating turns within one benchmark (paired_turns.h).
//
// Game / plain is the figure (goal: within 1.2). The faces' lips move a little every frame, so the
// de-jitter blends. Each reports the x of vertex 0 of the third crop.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bench_runtime.h"
#include "detection/records/face_info.h"
#include "minigame/bigmouth/facecropmouth.h"
#include "minigame/bigmouth/game_modules.h"
#include "paired_turns.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/parse_parameters.h"

namespace glimmora::minigame::bigmouth {
namespace {

constexpr int kCrops = 3;

// Face k's landmarks at frame f: the mouth outline on an ellipse, the inner points opening by about
// 50 degrees, all moving a little from frame to frame.
void PlaceFace(std::vector<maths::vector2>& k, int face, int frame) {
  const float wobble = 0.002f * static_cast<float>(frame % 7);
  const float cx = -0.5f + 0.5f * static_cast<float>(face) + wobble, cy = -0.3f;
  k.assign(106, maths::vector2(cx, cy + 0.3f));
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 12;
    k[84 + i] = maths::vector2(cx + 0.1f * std::cos(a), cy + 0.05f * std::sin(a));
  }
  const float half = (25.0f + 2 * wobble * 100) * 3.1415926f / 180;
  k[97] = k[99] = maths::vector2(cx - 0.05f, cy);
  k[98] = maths::vector2(cx - 0.05f + 0.05f * std::cos(half), cy + 0.05f * std::sin(half));
  k[102] = maths::vector2(cx - 0.05f + 0.05f * std::cos(half), cy - 0.05f * std::sin(half));
}

// The game's side: three crops over three moving faces.
class GameCrops {
 public:
  GameCrops() : runtime_(bench::Composed(owned_)) {
    runtime_.Get<GameModules>().table.filePrefix = "docs:lightgame/bigmouth/game";
    sticker::ParseParameters parameters;
    for (int c = 0; c < kCrops; ++c) {
      crops_.push_back(std::make_shared<facecropmouth>(runtime_, nullptr));
      crops_.back()->ParseConfig(value::Value(value::Table::Make()), parameters);
      faces_.push_back(std::make_shared<detection::faceinfo>(detection::FrameSize(720, 1280),
                                                             runtime_.Get<detection::FaceFrameSize>()));
      faces_.back()->picthrollyaw = maths::vector3(0, 0, 10);
    }
  }
  void Enter() {}
  void Frame() {  // the runtime is current from its making (OwnedRuntime)
    ++frame_;
    for (int c = 0; c < kCrops; ++c) {
      PlaceFace(faces_[c]->Keypoint, c, frame_);
      crops_[c]->face = faces_[c];
      crops_[c]->Render();
      crops_[c]->vertexStream->TakeDirtyRange();  // what the renderer's upload does
    }
  }
  float LastX() const { return crops_.back()->vertexStream->Find(tamrixcore::ATTRIBUTE_POSITION)->data[0]; }

 private:
  runtime::OwnedRuntime owned_;
  runtime::Runtime& runtime_;
  std::vector<std::shared_ptr<facecropmouth>> crops_;
  std::vector<std::shared_ptr<detection::faceinfo>> faces_;
  int frame_ = 0;
};

void BM_MouthCrops_Game(benchmark::State& state) {
  GameCrops game;
  for (auto _ : state) game.Frame();
  state.counters["vertex 0 x"] = game.LastX();
}
BENCHMARK(BM_MouthCrops_Game);

struct PlainCrop {
  double cx = 0, cy = 0, angle = 0;
  bool first = true;
  std::array<float, 98> xy{};
  float scale = 1;
};

double PlainAngle(const maths::vector2& v, const maths::vector2& a, const maths::vector2& b) {
  const double ux = a.x - v.x, uy = a.y - v.y, wx = b.x - v.x, wy = b.y - v.y;
  const double l = std::sqrt(ux * ux + uy * uy) * std::sqrt(wx * wx + wy * wy);
  if (l < 0.0000001) return 0;
  double c = (ux * wx + uy * wy) / l;
  c = c < -1 ? -1 : (c > 1 ? 1 : c);
  return std::acos(c) * 180 / 3.1415926;
}

void PlainFrame(PlainCrop& crop, const std::vector<maths::vector2>& k, double yaw) {
  double angle = (PlainAngle(k[97], k[98], k[102]) + PlainAngle(k[99], k[98], k[102])) / 2;
  if (!crop.first && std::abs(angle - crop.angle) < 5) angle = 0.7 * angle + 0.3 * crop.angle;
  crop.angle = angle;
  crop.first = false;
  angle *= std::cos(yaw * 3.1415926 / 180);
  crop.scale = static_cast<float>(std::max(0.036 * angle, 1.0));
  double cx = 0, cy = 0;
  for (int i = 84; i <= 95; ++i) {
    cx += k[i].x;
    cy += k[i].y;
  }
  cx /= 12;
  cy /= 12;
  if (std::hypot(cx - crop.cx, cy - crop.cy) < 0.02) {
    cx = 0.7 * cx + 0.3 * crop.cx;
    cy = 0.7 * cy + 0.3 * crop.cy;
  }
  crop.cx = cx;
  crop.cy = cy;
  double ex[12], ey[12], inx[12], iny[12], outx[12], outy[12];
  for (int i = 0; i < 12; ++i) {
    ex[i] = cx + (k[84 + i].x - cx) * 1.25;
    ey[i] = cy + (k[84 + i].y - cy) * 1.25;
  }
  for (int i = 0; i < 12; ++i) {
    const int p = (i + 11) % 12, n = (i + 1) % 12;
    const double m1x = (ex[p] + ex[i]) / 2, m1y = (ey[p] + ey[i]) / 2, m2x = (ex[i] + ex[n]) / 2,
                 m2y = (ey[i] + ey[n]) / 2;
    const double l1 = std::hypot(ex[i] - ex[p], ey[i] - ey[p]), l2 = std::hypot(ex[n] - ex[i], ey[n] - ey[i]);
    const double r = l2 < 0.0000001 ? 1 : l1 / l2;
    const double qx = (m1x + r * m2x) / (1 + r), qy = (m1y + r * m2y) / (1 + r);
    const double dx = ex[i] - qx, dy = ey[i] - qy;
    inx[i] = ex[i] + 0.6 * (m1x + dx - ex[i]);
    iny[i] = ey[i] + 0.6 * (m1y + dy - ey[i]);
    outx[i] = ex[i] + 0.6 * (m2x + dx - ex[i]);
    outy[i] = ey[i] + 0.6 * (m2y + dy - ey[i]);
  }
  for (int i = 0; i < 12; ++i) {
    const int n = (i + 1) % 12;
    for (int s = 0; s < 4; ++s) {
      const double t = s * 0.25, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      crop.xy[(i * 4 + s) * 2] = static_cast<float>(a * ex[i] + b * outx[i] + c * inx[n] + d * ex[n]);
      crop.xy[(i * 4 + s) * 2 + 1] = static_cast<float>(a * ey[i] + b * outy[i] + c * iny[n] + d * ey[n]);
    }
  }
  crop.xy[96] = static_cast<float>(cx);
  crop.xy[97] = static_cast<float>(cy);
}

// The plain side: the same points of the same three faces.
class PlainCrops {
 public:
  void Enter() {}
  void Frame() {
    ++frame_;
    for (int c = 0; c < kCrops; ++c) {
      PlaceFace(faces_[c], c, frame_);
      PlainFrame(crops_[c], faces_[c], 10);
    }
    benchmark::DoNotOptimize(crops_);
  }
  float LastX() const { return crops_.back().xy[0]; }

 private:
  std::array<PlainCrop, kCrops> crops_;
  std::array<std::vector<maths::vector2>, kCrops> faces_;
  int frame_ = 0;
};

void BM_MouthCrops_Plain(benchmark::State& state) {
  PlainCrops plain;
  for (auto _ : state) plain.Frame();
  state.counters["vertex 0 x"] = plain.LastX();
}
BENCHMARK(BM_MouthCrops_Plain);

// Both sides in turns of 200 frames (paired_turns.h): "ratio_cpu" is game / plain.
void BM_MouthCrops_Paired(benchmark::State& state) {
  GameCrops game;
  PlainCrops plain;
  bench::PairedTurns(state, game, plain, 200);
}
BENCHMARK(BM_MouthCrops_Paired);

}  // namespace
}  // namespace glimmora::minigame::bigmouth
