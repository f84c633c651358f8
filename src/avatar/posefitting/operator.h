#pragma once
// Operator: an interior node of an expression graph. It holds its operands (`paramcache`), caches its
// value (`resultcache`, absent until first computed) and recomputes it only when it or a node below it
// changed. Each concrete operator supplies Caculate (its value from its operands' values; an operator
// of one or two operands supplies Of, and its base checks the count) and Derivative (its local
// derivative with respect to one operand).
//
// D2(p), the derivative with respect to the leaf p: the node is read (R), the operands that are p or
// hold p below them are found (FindDParam: one or two), and the result is the sum, over those operands,
// of the operator's Derivative with respect to that operand times the operand's own D2(p). The base
// names the operand by its position, so two operands of equal value each get their own rule.
#include <string>
#include <utility>
#include <vector>

#include "avatar/posefitting/autotensor.h"

namespace glimmora::avatar::posefitting {

class Operator : public AutoTensor {
 public:
  explicit Operator(std::vector<Node> operands);

  // Replaces the operands; marks the node changed.
  void V(std::vector<Node> operands);
  const std::vector<Node>& Operands() const { return paramcache; }

  // When changed: the operands read with R in order, Caculate over their values, the result stored
  // and the flag cleared. The stored value either way.
  const Tensor& R() override;
  // Its own flag, or any operand's (in order, stopping at the first true).
  bool IsChanged() const override;
  // Raises a core::Error when no operand depends on p.
  Jacobian D2(const AutoTensor& p) override;
  // Every p a direct operand; otherwise, when recursive, any operand holding them below it.
  bool HaveParam(bool recursive, Params params) const override;
  // The operands (in order) that are the parameters or hold them below; more than two raise an error.
  std::vector<Node> FindDParam(Params params) const;
  // Whether operand number `index` (from 1) holds a value equal to one of the values.
  bool HasParamForD(int index, std::initializer_list<const Tensor*> values) const;
  // The nodes' values, each read with R.
  static std::vector<Tensor> ValueOnlyList(const std::vector<Node>& nodes);

  // The node's value from its operands' values.
  virtual Tensor Caculate(const std::vector<Tensor>& values) = 0;
  // The local derivative with respect to the operand whose value is `value`. `operand` (from 1) says
  // which operand is meant when the caller knows (D2 does); 0 leaves the operator to tell by value,
  // testing its first operand before its second.
  virtual Jacobian Derivative(const Tensor& value, int operand = 0) = 0;

  // The operator's name in its messages.
  virtual const char* Name() const = 0;

 protected:
  // The operand the Derivative call is about: `operand` when it holds `value`, else the first of
  // operands 1 .. count holding that value; 0 when none does.
  int OperandFor(const Tensor& value, int operand, int count) const;
  // Raises the error of a Derivative asked about a value that is none of its operands'.
  [[noreturn]] void NoOperandFor() const;
  // Raises a core::Error unless Caculate was given `count` values (V may have replaced the operands).
  void ExpectOperands(const std::vector<Tensor>& values, std::size_t count) const;

  std::vector<Node> paramcache;
};

// An operator of one operand: Caculate checks that it was given one value and answers Of it.
class UnaryOperator : public Operator {
 public:
  explicit UnaryOperator(Node x) : Operator({std::move(x)}) {}
  Tensor Caculate(const std::vector<Tensor>& values) final;
  // The node's value from its operand's value.
  virtual Tensor Of(const Tensor& x) = 0;
};

// An operator of two operands: Caculate checks that it was given two values and answers Of them.
class BinaryOperator : public Operator {
 public:
  BinaryOperator(Node a, Node b) : Operator({std::move(a), std::move(b)}) {}
  Tensor Caculate(const std::vector<Tensor>& values) final;
  // The node's value from its operands' values, in order.
  virtual Tensor Of(const Tensor& a, const Tensor& b) = 0;
};

}  // namespace glimmora::avatar::posefitting
