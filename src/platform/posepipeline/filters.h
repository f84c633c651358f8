#pragma once
// The pose filters of the avatar test entries: "avatar.filter.lowpassfilter" (lowpassfilter),
// "avatar.filter.fourier_filtering" (fourier_filtering) and "avatar.filter.exp_moving_avg"
// (exp_moving_avg). Each filters a list of rows (a pose: one row of numbers per joint) frame by frame
// and answers a list of the same shape; a list of another shape than the previous one starts the
// filter again from it. Every value is filtered on its own.
//
// lowpassfilter, Initialize(t0, minCutoff, beta, derivativeCutoff): the one-euro form of a first-order
// low-pass, one Filter call per frame of kFrameTime seconds from the time t0. A value x becomes
//   y = y' + a (x - y'),  a = 1 / (1 + tau / T),  tau = 1 / (2 pi fc),  fc = minCutoff + beta |dx|
// with y' the previous output, T the frame time and dx the value's rate of change (per second),
// itself low-passed at derivativeCutoff. With beta 0 (as the dressed-avatar entry sets it) the cutoff
// is minCutoff hertz whatever the motion. The first list passes unchanged.
//
// fourier_filtering, Initialize(window, harmonics): keeps the last `window` lists (kWindow and
// kHarmonics by default) and answers each value rebuilt at the newest sample from the mean and the
// lowest `harmonics` terms of the window's discrete Fourier series.
//
// exp_moving_avg, Initialize(weights): the weighted mean of the last lists, weights[0] for the
// newest, weights[1] for the one before and so on, normalised over the lists held (fewer at first).
// No weights: the newest list passes unchanged.
#include <cstddef>
#include <deque>
#include <vector>

namespace glimmora::posepipeline {

using Rows = std::vector<std::vector<double>>;

class lowpassfilter {
 public:
  static constexpr double kFrameTime = 1.0 / 30.0;

  void Initialize(double t0, double minCutoff, double beta, double derivativeCutoff);
  Rows Filter(const Rows& rows);

  double Time() const { return time_; }
  double MinCutoff() const { return minCutoff_; }

 private:
  double time_ = 0, minCutoff_ = 1, beta_ = 0, derivativeCutoff_ = 1;
  Rows last_, lastRate_;
  bool started_ = false;
};

class fourier_filtering {
 public:
  static constexpr std::size_t kWindow = 16;
  static constexpr std::size_t kHarmonics = 3;

  void Initialize(std::size_t window = kWindow, std::size_t harmonics = kHarmonics);
  Rows Filter(const Rows& rows);

 private:
  std::size_t window_ = kWindow, harmonics_ = kHarmonics;
  std::deque<Rows> history_;
};

class exp_moving_avg {
 public:
  void Initialize(std::vector<double> weights);
  Rows Filter(const Rows& rows);

  const std::vector<double>& Weights() const { return weights_; }

 private:
  std::vector<double> weights_;
  std::deque<Rows> history_;  // newest first
};

// Whether two lists have the same shape.
bool SameShape(const Rows& a, const Rows& b);

}  // namespace glimmora::posepipeline
