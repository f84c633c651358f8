/*
 * Smooths a signal in two passes per sample: first its rate of change, then the value, with a
 * cut-off raised by the smoothed change. The number, quaternion and array filters share the
 * smoothing factor and each carry the previous output, the previous change and its time from call
 * to call. Samples must therefore reach a filter in time order, one object per signal.
 */
#include "core/filters/one_euro_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace glimmora::core {

double smoothing_factor(double t_e, double cutoff) {
  // At a cut-off of 1 and a step of 0.1, r is about 0.628 and the factor about 0.386; a longer
  // step or higher cut-off moves it towards 1, so the new sample weighs more.
  const double r = 2.0 * std::numbers::pi * cutoff * t_e;
  return r / (r + 1.0);
}

double exponential_smoothing(double a, double x, double x_prev) {
  return a * x + (1.0 - a) * x_prev;
}

OneEuroFilter::OneEuroFilter(double t0, double x0, double dx0, OneEuroParameters p)
    : p_(p), x_prev_(x0), dx_prev_(dx0), t_prev_(t0) {}

double OneEuroFilter::filter(double t, double x) {
  const double t_e = t - t_prev_;
  // Guards the division by t_e below and also catches times that run backwards. The state stays
  // untouched, so the next step is measured from the last accepted sample.
  if (t_e <= 0.000001) return x_prev_;
  const double a_d = smoothing_factor(t_e, p_.d_cutoff);
  // The change is taken against the previous filtered value, not the previous raw sample, so
  // x_prev_ may be overwritten only after both smoothing steps.
  const double dx = (x - x_prev_) / t_e;
  const double dx_hat = exponential_smoothing(a_d, dx, dx_prev_);
  // From 0 to 1 in 0.1 s with default cut-offs and beta 1: dx is 10, dx_hat about 3.86, the
  // cut-off 4.86 and the result about 0.753; with beta 0 it would be about 0.386.
  const double cutoff = p_.min_cutoff + p_.beta * std::abs(dx_hat);
  const double a = smoothing_factor(t_e, cutoff);
  const double x_hat = exponential_smoothing(a, x, x_prev_);
  x_prev_ = x_hat;
  dx_prev_ = dx_hat;
  t_prev_ = t;
  return x_hat;
}

// The starting change is the identity rotation (w is given first), which means no motion.
OneEuroFilterQuat::OneEuroFilterQuat(double t0, const maths::Quaternion& x0, OneEuroParameters p)
    : p_(p), x_prev_(x0), dx_prev_(1.0f, 0.0f, 0.0f, 0.0f), t_prev_(t0) {}

maths::Quaternion OneEuroFilterQuat::smoothing_quat(double a, const maths::Quaternion& x,
                                                    const maths::Quaternion& x_prev) {
  // The result is fed back as the next x_prev, so normalising keeps rounding from building up over
  // many samples.
  return glm::normalize(glm::slerp(x_prev, x, static_cast<float>(a)));
}

double OneEuroFilterQuat::computeDerivativeMagnitude(const maths::Quaternion& dq) {
  // Rounding can leave |w| a hair above 1; the angle of such a change is 0, not NaN.
  return 2.0 * std::acos(std::clamp(static_cast<double>(dq.w), -1.0, 1.0));
}

maths::Quaternion OneEuroFilterQuat::filter(double t, const maths::Quaternion& q) {
  const double t_e = t - t_prev_;
  const double a_d = smoothing_factor(t_e, p_.d_cutoff);
  // The rotation that takes the previous output to q, in the previous output's own frame: x_prev_
  // * dq equals q.
  const maths::Quaternion dq = glm::inverse(x_prev_) * q;
  const maths::Quaternion dq_hat = smoothing_quat(a_d, dq, dx_prev_);
  const double cutoff = p_.min_cutoff + p_.beta * computeDerivativeMagnitude(dq_hat);
  const double a = smoothing_factor(t_e, cutoff);
  const maths::Quaternion q_hat = smoothing_quat(a, q, x_prev_);
  x_prev_ = q_hat;
  dx_prev_ = dq_hat;
  t_prev_ = t;
  return q_hat;
}

OneEuroFilterTensor::OneEuroFilterTensor(double t0, Tensor x0, std::optional<Tensor> dx0, OneEuroParameters p)
    : p_(p), x_prev_(std::move(x0)), t_prev_(t0) {
  // Sized from x_prev_ because x0 has already been moved from.
  dx_prev_ = dx0 ? *dx0 : Tensor(x_prev_.size(), 0.0);
}

OneEuroFilterTensor::Tensor OneEuroFilterTensor::exponential_smoothing_tensor(const Tensor& a,
                                                                              const Tensor& x,
                                                                              const Tensor& x_prev) {
  Tensor out(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // Elements beyond the end of a shorter array count as 0, so a missing factor keeps the
    // previous value.
    const double ai = i < a.size() ? a[i] : 0.0;
    const double prev = i < x_prev.size() ? x_prev[i] : 0.0;
    out[i] = x[i] * ai + prev * (1.0 - ai);
  }
  return out;
}

OneEuroFilterTensor::Tensor OneEuroFilterTensor::filter(double t, const Tensor& x) {
  const double t_e = t - t_prev_;
  const double a_d = smoothing_factor_tensor(t_e, p_.d_cutoff);
  const size_t n = x.size();
  Tensor dx_hat(n), a(n);
  for (size_t i = 0; i < n; ++i) {
    const double prev = i < x_prev_.size() ? x_prev_[i] : 0.0;
    const double dprev = i < dx_prev_.size() ? dx_prev_[i] : 0.0;
    const double dx = (x[i] - prev) / t_e;
    dx_hat[i] = dx * a_d + dprev * (1.0 - a_d);
    const double cutoff = p_.min_cutoff + std::abs(dx_hat[i]) * p_.beta;
    const double r = cutoff * 2.0 * std::numbers::pi * t_e;
    a[i] = r / (r + 1.0);
  }
  Tensor x_hat = exponential_smoothing_tensor(a, x, x_prev_);
  // Copied, since x_hat is still returned; dx_hat is no longer needed and can be moved.
  x_prev_ = x_hat;
  dx_prev_ = std::move(dx_hat);
  t_prev_ = t;
  return x_hat;
}

}  // namespace glimmora::core
