/*
 * Evaluates and differentiates an expression graph. R pulls values up from the operands and stores
 * the result, while D2 walks down to a leaf by the chain rule. D2 reads the node first, because
 * concrete Derivative methods use the operands' held values and what their own last computation
 * kept. UnaryOperator and BinaryOperator turn the list of values into a call of Of.
 */
#include "avatar/posefitting/operator.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

Operator::Operator(std::vector<Node> operands) : AutoTensor(NoValue{}), paramcache(std::move(operands)) {}

void Operator::V(std::vector<Node> operands) {
  paramcache = std::move(operands);
  // New operands may report no change of their own, so without the flag R would return the old
  // operands' result.
  changed = true;
}

const Tensor& Operator::R() {
  if (IsChanged()) {
    // Set until the computation succeeds: a failed one is tried again at the next read, whose
    // operands no longer report their change.
    changed = true;
    resultcache = Caculate(ValueOnlyList(paramcache));
    changed = false;
  }
  return *resultcache;
}

bool Operator::IsChanged() const {
  if (changed) return true;
  for (const Node& operand : paramcache)
    if (operand->IsChanged()) return true;
  return false;
}

Jacobian Operator::D2(const AutoTensor& p) {
  R();
  std::vector<int> dependent;
  // Positions are stored from 1, as Derivative counts them.
  for (std::size_t i = 0; i < paramcache.size(); ++i)
    if (paramcache[i]->HaveParam(true, {&p})) dependent.push_back(static_cast<int>(i) + 1);
  if (dependent.empty()) throw value::Error(std::string(Name()) + ": no operand depends on the parameter");
  if (dependent.size() > 2)
    throw value::Error(std::string(Name()) + ": more than two operands depend on the parameter");
  std::optional<Jacobian> sum;
  for (int operand : dependent) {
    AutoTensor& node = *paramcache[operand - 1];
    // The local derivative stands on the left, its rows being this node's elements. For x ∘ x at x
    // = 3 both operands depend on x, and the terms 3 and 3 add up to 6.
    Jacobian term = Derivative(node.R(), operand) * node.D2(p);
    sum = sum ? *sum + term : term;
  }
  return *sum;
}

bool Operator::HaveParam(bool recursive, Params params) const {
  // An empty list does not count as held directly.
  bool all = params.size() > 0;
  for (const AutoTensor* p : params) {
    bool direct = false;
    // Parameters are matched by identity, not by value, so two leaves with equal contents stay
    // distinct.
    for (const Node& operand : paramcache) direct = direct || operand.get() == p;
    all = all && direct;
  }
  if (all || !recursive) return all;
  // Each operand is asked about the whole list; parameters are not gathered across operands.
  for (const Node& operand : paramcache)
    if (operand->HaveParam(true, params)) return true;
  return false;
}

std::vector<Node> Operator::FindDParam(Params params) const {
  std::vector<Node> found;
  for (const Node& operand : paramcache)
    if (operand->HaveParam(true, params)) found.push_back(operand);
  if (found.size() > 2)
    throw value::Error(std::string(Name()) + ": more than two operands depend on the parameter");
  return found;
}

bool Operator::HasParamForD(int index, std::initializer_list<const Tensor*> values) const {
  if (index < 1 || index > static_cast<int>(paramcache.size())) return false;
  const Tensor* held = paramcache[index - 1]->Cached();
  // An operand not yet computed matches nothing.
  if (!held) return false;
  for (const Tensor* value : values)
    if (*held == *value) return true;
  return false;
}

std::vector<Tensor> Operator::ValueOnlyList(const std::vector<Node>& nodes) {
  std::vector<Tensor> values;
  values.reserve(nodes.size());
  for (const Node& node : nodes) values.push_back(node->R());
  return values;
}

int Operator::OperandFor(const Tensor& value, int operand, int count) const {
  // The caller's position is tried first because values can tie: with both operands equal, operand
  // 2 gives 2, while 0 falls through to the search and gives 1.
  if (operand >= 1 && operand <= count && HasParamForD(operand, {&value})) return operand;
  for (int index = 1; index <= count; ++index)
    if (HasParamForD(index, {&value})) return index;
  return 0;
}

void Operator::NoOperandFor() const {
  throw value::Error(std::string(Name()) + ": derivative asked about a value that is none of its operands'");
}

void Operator::ExpectOperands(const std::vector<Tensor>& values, std::size_t count) const {
  if (values.size() != count)
    throw value::Error(std::string(Name()) + ": " + std::to_string(values.size()) + " operands, not " +
                       std::to_string(count));
}

Tensor UnaryOperator::Caculate(const std::vector<Tensor>& values) {
  // V can leave the node with no operands, and values[0] would then read past the end.
  ExpectOperands(values, 1);
  return Of(values[0]);
}

Tensor BinaryOperator::Caculate(const std::vector<Tensor>& values) {
  ExpectOperands(values, 2);
  return Of(values[0], values[1]);
}

}  // namespace glimmora::avatar::posefitting
