#pragma once
// Length: the distances between pairs of joints (bone lengths). Its operand holds K × 3 positions;
// the pairs (a, b) count joints from 1. Entry i of the m-vector value is ‖p_a − p_b‖ for pair i; the
// node creates that vector once and rewrites it at every computation (the value is that tensor).
// Its derivative, m × (3K), holds (p_a − p_b)/ℓ_i in columns 3a − 2 … 3a and the negative in
// 3b − 2 … 3b, ℓ_i being the entry last computed; a pair whose points coincide gets a zero row. It
// answers every request with the derivative for its operand.
//
// A pair out of range raises a core::Error at construction; positions of another count than the
// operand's at construction raise one at computation.
#include <utility>
#include <vector>

#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Length : public UnaryOperator {
 public:
  Length(Node positions, std::vector<std::pair<int, int>> pairs);

  int Coordinates() const { return coordinates_; }  // K·3, from the operand at construction
  int Pairs() const { return pairs_count_; }        // m

  Tensor Of(const Tensor& positions) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Length"; }

 private:
  std::vector<std::pair<int, int>> pairs_;
  int coordinates_ = 0;
  int pairs_count_ = 0;
  Tensor lengths_;
};

}  // namespace glimmora::avatar::posefitting
