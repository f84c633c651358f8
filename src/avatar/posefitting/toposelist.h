#pragma once
// ToPoseList: forward kinematics. Its operand holds K local 4 × 4 transforms (K × 4 × 4); the parent
// list gives, for joints 1 … K, each joint's parent (0 for a root). Row j of the value (K × 3) is the
// translation of G_j = M_root·…·M_parent(j)·M_j, the product over the chain j, parent(j), … of one
// sequencialdot per joint, built on fresh leaves holding copies of the transforms at each evaluation.
//
// The derivative for the operand is S·Q, (3K) × (16K): S picks the translation entries of every G_j,
// Q holds, at block row j and block column chain(j)[k], PartialD(k) of G_j's product. S and Q are
// allocated at the first derivative, filled with zeros again on each call, and held apart from the
// value. A parent list of another length than K, a parent out of range and a cycle raise a
// core::Error; so does a derivative asked about a value that is not the operand's.
#include <memory>
#include <vector>

#include "avatar/posefitting/operator.h"
#include "avatar/posefitting/sequencialdot.h"

namespace glimmora::avatar::posefitting {

class ToPoseList : public UnaryOperator {
 public:
  ToPoseList(Node transforms, std::vector<int> parents);

  // Joint j's chain (from 1), the joint first and its root last.
  const std::vector<int>& Chain(int joint) const { return chains_.at(static_cast<std::size_t>(joint) - 1); }
  // Joint j's chain product, as last evaluated.
  const sequencialdot& Product(int joint) const { return *products_.at(static_cast<std::size_t>(joint) - 1); }

  Tensor Of(const Tensor& local) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "ToPoseList"; }

 private:
  void BuildChains(int joints);

  std::vector<int> parents_;
  std::vector<std::vector<int>> chains_;
  std::vector<std::shared_ptr<sequencialdot>> products_;
  Tensor s_;  // (3K) × (16K), once allocated
  Tensor q_;  // (16K) × (16K), once allocated
};

}  // namespace glimmora::avatar::posefitting
