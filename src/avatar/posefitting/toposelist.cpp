/*
 * Computes joint positions by multiplying local transforms along each joint's chain of parents,
 * and the derivative of those positions. Of builds the chains on first use and leaves one product
 * per joint in products_; Derivative reads both, so it has to follow a successful Of. The scratch
 * matrices s_ and q_ are reused between derivative calls.
 */
#include "avatar/posefitting/toposelist.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

ToPoseList::ToPoseList(Node transforms, std::vector<int> parents)
    : UnaryOperator(std::move(transforms)), parents_(std::move(parents)) {}

// Chains depend only on parents_, so they are built once. For parents {0, 1, 1}, joint 3 gets the
// chain {3, 1}.
void ToPoseList::BuildChains(int joints) {
  if (static_cast<int>(parents_.size()) != joints)
    throw value::Error("ToPoseList: " + std::to_string(parents_.size()) + " parents for " +
                       std::to_string(joints) + " transforms");
  if (static_cast<int>(chains_.size()) == joints) return;
  chains_.assign(static_cast<std::size_t>(joints), {});
  for (int j = 1; j <= joints; ++j) {
    std::vector<int>& chain = chains_[static_cast<std::size_t>(j) - 1];
    for (int at = j; at != 0; at = parents_[static_cast<std::size_t>(at) - 1]) {
      if (at < 0 || at > joints) {
        // chains_ already has its full size here; left in place, it would pass the size test above
        // on the next call and be taken as complete.
        chains_.clear();
        throw value::Error("ToPoseList: joint " + std::to_string(j) + " has a parent out of range");
      }
      // A chain without repeats holds at most `joints` entries, so needing one more proves that a
      // joint came round again.
      if (static_cast<int>(chain.size()) == joints) {
        chains_.clear();
        throw value::Error("ToPoseList: the parents of joint " + std::to_string(j) + " form a cycle");
      }
      chain.push_back(at);
    }
  }
}

Tensor ToPoseList::Of(const Tensor& local) {
  if (local.Dim() != 3 || local.Size(2) != 4 || local.Size(3) != 4)
    throw value::Error("ToPoseList: the local transforms are K × 4 × 4");
  const int joints = local.Size(1);
  BuildChains(joints);
  std::vector<Node> leaves;
  leaves.reserve(static_cast<std::size_t>(joints));
  // One leaf per joint, shared by all the chains that pass through it.
  for (int i = 1; i <= joints; ++i) leaves.push_back(Leaf(local.Row(i)));
  products_.clear();
  Tensor out({joints, 3});
  for (int j = 1; j <= joints; ++j) {
    std::vector<Node> factors;
    for (int at : Chain(j)) factors.push_back(leaves[static_cast<std::size_t>(at) - 1]);
    auto product = std::make_shared<sequencialdot>(std::move(factors));
    const Tensor& g = *product->Cached();
    for (int a = 1; a <= 3; ++a) out(j, a) = g(a, 4);
    products_.push_back(std::move(product));
  }
  return out;
}

Jacobian ToPoseList::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  const int joints = static_cast<int>(products_.size());
  // The sizes of the first call still fit later, because BuildChains accepts only as many joints
  // as parents_ has entries.
  if (s_.Elements() == 0) {
    s_ = Tensor({3 * joints, 16 * joints});
    q_ = Tensor({16 * joints, 16 * joints});
  } else {
    s_.Zero();
    q_.Zero();
  }
  const std::ptrdiff_t width = 16 * joints;
  // Selects the fourth column of the top three rows of each flattened 4 × 4 block. Counting from
  // 0, i = 1 and a = 2 put a one in row 5, column 27.
  for (int i = 0; i < joints; ++i)
    for (int a = 0; a < 3; ++a) s_.Data()[(3 * i + a) * width + 16 * i + 4 * a + 3] = 1.0;
  for (int j = 1; j <= joints; ++j) {
    const std::vector<int>& chain = Chain(j);
    for (int k = 1; k <= static_cast<int>(chain.size()); ++k) {
      const int column = chain[static_cast<std::size_t>(k) - 1];
      // A chain never repeats a joint, so each k has its own block; joints outside the chain keep
      // zero blocks. `width` is the row stride of the whole of q_, not of the block.
      double* block = q_.Data() + static_cast<std::ptrdiff_t>(16 * (j - 1)) * width + 16 * (column - 1);
      Product(j).PartialDInto(k, block, width);
    }
  }
  Tensor out = Tensor::Uninitialized({3 * joints, 16 * joints});
  out.Matrix().noalias() = s_.Matrix() * q_.Matrix();
  return Jacobian(std::move(out));
}

}  // namespace glimmora::avatar::posefitting
