#pragma once
// One Euro low-pass filters: a first-order low-pass filter whose cut-off frequency rises with the
// filtered speed of the signal, so slow motion is smoothed strongly and fast motion follows with
// little lag. One object filters one signal: a real number, a rotation quaternion, or an array of
// real numbers (element by element). Times are in seconds.
#include <optional>
#include <vector>

#include "core/value_names.h"
#include "maths/maths.h"

namespace glimmora::core {

struct OneEuroParameters {
  double min_cutoff = 1.0;  // cut-off at zero speed, in hertz
  double beta = 0.0;        // how fast the cut-off rises with the filtered speed
  double d_cutoff = 1.0;    // cut-off used to filter the speed
};

// r / (r + 1) with r = 2π · cutoff · t_e.
double smoothing_factor(double t_e, double cutoff);
// a · x + (1 − a) · x_prev.
double exponential_smoothing(double a, double x, double x_prev);

class OneEuroFilter {  // oneeurofilter
 public:
  OneEuroFilter(double t0, double x0, double dx0 = 0.0, OneEuroParameters p = {});
  // The filtered value of the sample; a step of at most 1e-6 s answers the previous value unchanged.
  double filter(double t, double x);

  double x_prev() const { return x_prev_; }
  double dx_prev() const { return dx_prev_; }
  double t_prev() const { return t_prev_; }

 private:
  OneEuroParameters p_;
  double x_prev_, dx_prev_, t_prev_;
};

class OneEuroFilterQuat {  // oneeurofilter_quat
 public:
  OneEuroFilterQuat(double t0, const maths::Quaternion& x0, OneEuroParameters p = {});
  maths::Quaternion filter(double t, const maths::Quaternion& q);

  // Spherical interpolation from x_prev towards x by a, normalised.
  static maths::Quaternion smoothing_quat(double a, const maths::Quaternion& x,
                                          const maths::Quaternion& x_prev);
  // The rotation angle of a change, 2 · acos(w), in radians.
  static double computeDerivativeMagnitude(const maths::Quaternion& dq);

  const maths::Quaternion& x_prev() const { return x_prev_; }
  const maths::Quaternion& dx_prev() const { return dx_prev_; }

 private:
  OneEuroParameters p_;
  maths::Quaternion x_prev_, dx_prev_;
  double t_prev_;
};

class OneEuroFilterTensor {  // oneeurofilter_tensor
 public:
  using Tensor = std::vector<double>;
  // Without dx0 the speed starts at zero, one element per element of x0.
  OneEuroFilterTensor(double t0, Tensor x0, std::optional<Tensor> dx0 = std::nullopt,
                      OneEuroParameters p = {});
  Tensor filter(double t, const Tensor& x);

  // The same factor for every element (one number), as the speed uses it.
  static double smoothing_factor_tensor(double t_e, double cutoff) { return smoothing_factor(t_e, cutoff); }
  static Tensor exponential_smoothing_tensor(const Tensor& a, const Tensor& x, const Tensor& x_prev);

  const Tensor& x_prev() const { return x_prev_; }
  const Tensor& dx_prev() const { return dx_prev_; }

 private:
  OneEuroParameters p_;
  Tensor x_prev_, dx_prev_;
  double t_prev_;
};

}  // namespace glimmora::core
