#pragma once
// Mat: the neural-network module's matrix, a flat list of floats (a blob's values), empty when new.
#include <cstddef>
#include <span>
#include <vector>

namespace glimmora::nnmodule {

class Mat {
 public:
  Mat() = default;
  explicit Mat(std::vector<float> values) : values_(std::move(values)) {}

  // Takes the numbers as the matrix's values, in their order (replacing what it held).
  void Fill(std::span<const double> numbers) { values_.assign(numbers.begin(), numbers.end()); }
  void Fill(std::vector<float> values) { values_ = std::move(values); }
  void Clear() { values_.clear(); }

  bool empty() const { return values_.empty(); }
  std::size_t size() const { return values_.size(); }
  const std::vector<float>& Values() const { return values_; }
  float operator[](std::size_t i) const { return values_[i]; }

 private:
  std::vector<float> values_;
};

}  // namespace glimmora::nnmodule
