/*
 * Stores a leaf's value with its change flag: each setter replaces the value and raises the flag,
 * R lowers it.
 */
#include "avatar/posefitting/autotensor.h"

namespace glimmora::avatar::posefitting {

void AutoTensor::V(Tensor::Sizes sizes) {
  resultcache = Tensor(std::move(sizes));
  changed = true;
}

void AutoTensor::V(std::initializer_list<double> values) {
  resultcache = Tensor::Of(values);
  changed = true;
}

void AutoTensor::V(std::initializer_list<std::initializer_list<double>> rows) {
  resultcache = Tensor::Of(rows);
  changed = true;
}

void AutoTensor::VFromRaw(const Tensor& t) {
  resultcache = t.Contiguous();
  changed = true;
}

const Tensor& AutoTensor::R() {
  changed = false;
  return *resultcache;
}

Jacobian AutoTensor::D2(const AutoTensor&) {
  return Jacobian(1.0);
}

bool AutoTensor::HaveParam(bool, Params params) const {
  // A list of two never matches, even if this node is in it.
  return params.size() == 1 && *params.begin() == this;
}

std::string AutoTensor::ToString() {
  // Reading through R clears the flag, so printing can hide a change from the node's consumer.
  return R().ToString();
}

}  // namespace glimmora::avatar::posefitting
