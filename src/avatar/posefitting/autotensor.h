#pragma once
// AutoTensor: the leaf of an expression graph (a parameter or a constant), and the root class of every
// node. A node holds its value (`resultcache`) and whether it changed since its consumer last read it
// (`changed`). Nodes are held through Node handles; an expression holds its operands, so a node lives
// as long as the expressions built on it.
//
// The usage rule of every expression: the change flag is cleared by the first consumer that reads the
// node, so a node that feeds two consumers reports a change to one of them only. Give each node a
// single consumer (build a second expression on leaves of its own).
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "avatar/posefitting/jacobian.h"
#include "avatar/posefitting/tensor.h"

namespace glimmora::avatar::posefitting {

class AutoTensor;
using Node = std::shared_ptr<AutoTensor>;
using Params = std::initializer_list<const AutoTensor*>;

class AutoTensor {
 public:
  // Construction is V with the same arguments.
  AutoTensor() : AutoTensor(Tensor()) {}
  explicit AutoTensor(Tensor::Sizes sizes) { V(std::move(sizes)); }
  explicit AutoTensor(const Tensor& value) { VFromRaw(value); }
  virtual ~AutoTensor() = default;
  AutoTensor(const AutoTensor&) = delete;
  AutoTensor& operator=(const AutoTensor&) = delete;

  // The value becomes a new tensor: zeros of these sizes, or the nested list. Marks the node changed.
  void V(Tensor::Sizes sizes);
  void V(std::initializer_list<double> values);
  void V(std::initializer_list<std::initializer_list<double>> rows);
  // The value becomes a copy of t, of its own. Marks the node changed.
  void VFromRaw(const Tensor& t);

  // The value; clears the change flag.
  virtual const Tensor& R();
  // The derivative with respect to the leaf p: a leaf answers the number 1.
  virtual Jacobian D2(const AutoTensor& p);
  // Whether the node is the one parameter given (by identity, not by value).
  virtual bool HaveParam(bool recursive, Params params) const;
  virtual bool IsChanged() const { return changed; }
  // The value's text form, read as R reads it.
  std::string ToString();
  // The value as last computed or set, without reading it (absent before an operator's first R).
  const Tensor* Cached() const { return resultcache ? &*resultcache : nullptr; }

 protected:
  struct NoValue {};
  explicit AutoTensor(NoValue) {}

  std::optional<Tensor> resultcache;
  bool changed = true;
};

// A leaf holding a copy of the value, or zeros of the sizes.
inline Node Leaf(const Tensor& value) {
  return std::make_shared<AutoTensor>(value);
}
inline Node Leaf(Tensor::Sizes sizes) {
  return std::make_shared<AutoTensor>(std::move(sizes));
}

}  // namespace glimmora::avatar::posefitting
