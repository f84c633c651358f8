/*
 * Three filters that smooth rows of numbers from frame to frame, each with its own stored past.
 * The first adapts its smoothing to the speed of change, the second rebuilds the newest sample
 * from a few low harmonics of a window, and the third takes a weighted mean of recent samples.
 * Calls must come in time order, one per frame. Input of a new shape restarts a filter, since the
 * stored values are indexed by the positions of the new rows.
 */
#include "platform/posepipeline/filters.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace glimmora::posepipeline {
namespace {

double Smoothing(double cutoff, double frameTime) {
  if (cutoff <= 0) return 0;  // no cutoff: the value holds
  const double tau = 1.0 / (2.0 * std::numbers::pi * cutoff);
  return 1.0 / (1.0 + tau / frameTime);
}

}  // namespace

bool SameShape(const Rows& a, const Rows& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].size() != b[i].size()) return false;
  return true;
}

void lowpassfilter::Initialize(double t0, double minCutoff, double beta, double derivativeCutoff) {
  time_ = t0;
  minCutoff_ = minCutoff;
  beta_ = beta;
  derivativeCutoff_ = derivativeCutoff;
  started_ = false;
  last_.clear();
  lastRate_.clear();
}

Rows lowpassfilter::Filter(const Rows& rows) {
  time_ += kFrameTime;
  if (!started_ || !SameShape(rows, last_)) {
    started_ = true;
    last_ = rows;
    lastRate_ = rows;
    for (std::vector<double>& row : lastRate_)
      for (double& v : row) v = 0;
    return rows;
  }
  const double rateSmoothing = Smoothing(derivativeCutoff_, kFrameTime);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      // The rate is measured against the previous filtered value, so it must be taken before last_
      // is updated below.
      const double rate = (rows[i][k] - last_[i][k]) / kFrameTime;
      double& smoothRate = lastRate_[i][k];
      smoothRate += rateSmoothing * (rate - smoothRate);
      // With a positive beta, fast motion raises the cutoff and lags less, while slow motion is
      // smoothed more.
      const double cutoff = minCutoff_ + beta_ * std::abs(smoothRate);
      last_[i][k] += Smoothing(cutoff, kFrameTime) * (rows[i][k] - last_[i][k]);
    }
  return last_;
}

void fourier_filtering::Initialize(std::size_t window, std::size_t harmonics) {
  // A window of at least one keeps the newest sample in the history, so the mean never divides by
  // zero.
  window_ = window == 0 ? 1 : window;
  harmonics_ = harmonics;
  history_.clear();
}

Rows fourier_filtering::Filter(const Rows& rows) {
  if (!history_.empty() && !SameShape(rows, history_.back())) history_.clear();
  history_.push_back(rows);
  while (history_.size() > window_) history_.pop_front();
  const std::size_t n = history_.size();
  // Harmonics above n / 2 mirror lower ones. The first sample has n = 1 and no terms, so it comes
  // back as its own mean.
  const std::size_t terms = std::min(harmonics_, n / 2);
  Rows out = rows;
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      double mean = 0;
      for (const Rows& sample : history_) mean += sample[i][k];
      mean /= static_cast<double>(n);
      double value = mean;
      const double newest = static_cast<double>(n - 1);
      for (std::size_t h = 1; h <= terms; ++h) {
        double re = 0, im = 0;
        for (std::size_t t = 0; t < n; ++t) {
          const double angle = 2.0 * std::numbers::pi * static_cast<double>(h * t) / static_cast<double>(n);
          re += history_[t][i][k] * std::cos(angle);
          im -= history_[t][i][k] * std::sin(angle);
        }
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(h) * newest / static_cast<double>(n);
        // The term and its mirror (n - h) together; the middle term of an even window counts once.
        const double scale = (2 * h == n ? 1.0 : 2.0) / static_cast<double>(n);
        // The inverse transform is evaluated at the newest sample alone, the only one answered.
        value += scale * (re * std::cos(angle) - im * std::sin(angle));
      }
      out[i][k] = value;
    }
  return out;
}

void exp_moving_avg::Initialize(std::vector<double> weights) {
  weights_ = std::move(weights);
  history_.clear();
}

Rows exp_moving_avg::Filter(const Rows& rows) {
  if (!history_.empty() && !SameShape(rows, history_.front())) history_.clear();
  history_.push_front(rows);
  while (history_.size() > weights_.size() && history_.size() > 1) history_.pop_back();
  // The history keeps one sample even without weights, so this return must precede the sum that
  // reads weights_[0].
  if (weights_.empty()) return rows;
  Rows out = rows;
  double total = 0;
  // Only weights that have a sample count, so a short history is not pulled toward zero: weights
  // 3, 2, 1 with samples 10 (newest) and 5 give 40 / 5 = 8.
  for (std::size_t t = 0; t < history_.size(); ++t) total += weights_[t];
  if (total == 0) return rows;
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      double sum = 0;
      for (std::size_t t = 0; t < history_.size(); ++t) sum += weights_[t] * history_[t][i][k];
      out[i][k] = sum / total;
    }
  return out;
}

}  // namespace glimmora::posepipeline
