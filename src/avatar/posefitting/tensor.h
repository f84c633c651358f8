#pragma once
// Tensor: a dense array of doubles with one to three dimensions, its elements in row-major order (the
// last index runs fastest), indexed from 1. Copies of a tensor, and the views that Reshape, Flatten
// and Column answer, share its elements: a write through one shows in all of them. Copy (or
// Contiguous) gives a tensor of its own. Eigen works on the elements in place (Matrix, Vector), with
// row-major storage, so a matrix's element (i, j) is element c(i − 1) + j of its row-major list.
//
// Sizes that do not fit an operation, an index out of range and a tensor of more than three
// dimensions raise a core::Error naming the operation.
#include <Eigen/Core>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace glimmora::avatar::posefitting {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The sizes of a tensor, one per dimension, held in place (a tensor is copied often).
class TensorSizes {
 public:
  static constexpr int kCapacity = 4;  // one more than a tensor holds, so that a fourth is refused, not lost

  TensorSizes() = default;
  TensorSizes(std::initializer_list<int> sizes) : TensorSizes(sizes.begin(), sizes.end()) {}
  template <typename It>
  TensorSizes(It first, It last) {
    for (; first != last; ++first) push_back(static_cast<int>(*first));
  }

  void push_back(int size);
  std::size_t size() const { return static_cast<std::size_t>(count_); }
  bool empty() const { return count_ == 0; }
  int operator[](std::size_t d) const { return sizes_[d]; }
  int back() const { return sizes_[count_ - 1]; }
  const int* begin() const { return sizes_.data(); }
  const int* end() const { return sizes_.data() + count_; }
  bool operator==(const TensorSizes& other) const {
    return count_ == other.count_ && std::equal(begin(), end(), other.begin());
  }

 private:
  std::array<int, kCapacity> sizes_{};
  int count_ = 0;
};

class Tensor {
 public:
  using Sizes = TensorSizes;

  // An empty vector (one dimension of size 0).
  Tensor();
  // Zeros of the given sizes (one to three, none negative).
  explicit Tensor(Sizes sizes);
  Tensor(Sizes sizes, double value);
  // A tensor of these sizes whose elements are not set yet, for code that writes every one of them.
  static Tensor Uninitialized(Sizes sizes);
  // From nested lists: a vector, a matrix (rows of equal length) or a three-dimensional block. Rows
  // of one number each ({{1}, {2}}) read as either; write a column as Of({1, 2}).Column().
  static Tensor Of(std::initializer_list<double> values);
  static Tensor Of(std::initializer_list<std::initializer_list<double>> rows);
  static Tensor Of(std::initializer_list<std::initializer_list<std::initializer_list<double>>> blocks);
  // A tensor of these sizes holding a copy of the values, in row-major order.
  static Tensor FromValues(Sizes sizes, const std::vector<double>& values);
  static Tensor FromMatrix(const Eigen::Ref<const RowMatrix>& matrix);
  static Tensor FromVector(const Eigen::Ref<const Eigen::VectorXd>& vector);  // a vector
  static Tensor Identity(int n);
  // The square matrix with the vector's elements on its diagonal (any tensor, taken flattened).
  static Tensor Diag(const Tensor& vector);

  int Dim() const { return static_cast<int>(sizes_.size()); }
  const Sizes& Size() const { return sizes_; }
  int Size(int dimension) const;  // 1-based dimension
  int Elements() const { return elements_; }

  // Elements by their 1-based indices, one per dimension.
  double& operator()(int i);
  double& operator()(int i, int j);
  double& operator()(int i, int j, int k);
  double operator()(int i) const;
  double operator()(int i, int j) const;
  double operator()(int i, int j, int k) const;
  // Row i of a matrix as a vector, or block i of a three-dimensional tensor as a matrix (a copy).
  Tensor Row(int i) const;
  void SetRow(int i, const Tensor& row);

  double* Data() { return data_.get(); }
  const double* Data() const { return data_.get(); }
  bool SharesElements(const Tensor& other) const { return data_ == other.data_; }

  Tensor& Fill(double value);
  Tensor& Zero() { return Fill(0.0); }
  Tensor Copy() const;
  Tensor Contiguous() const { return Copy(); }

  // Views on the same elements in other sizes (the counts must agree); Flatten gives a vector and
  // Column an n × 1 matrix.
  Tensor Reshape(Sizes sizes) const;
  Tensor Flatten() const;
  Tensor Column() const;

  // Element by element (equal sizes).
  Tensor operator+(const Tensor& other) const;
  Tensor operator-(const Tensor& other) const;
  Tensor operator-() const;
  Tensor operator*(double factor) const;
  Tensor CMul(const Tensor& other) const;
  Tensor Pow(double exponent) const;
  Tensor Sqrt() const;
  Tensor Abs() const;
  Tensor Sign() const;  // −1, 0 or 1
  Tensor Exp() const;
  // Masks of 1 where the comparison with the value holds and 0 elsewhere.
  Tensor Gt(double value) const;
  Tensor Lt(double value) const;
  Tensor Eq(double value) const;
  // Writes the value where the mask (of the same sizes) is not 0.
  Tensor& MaskedFill(const Tensor& mask, double value);
  // Same sizes and every element equal.
  bool operator==(const Tensor& other) const;

  // The elements in place: a matrix, or a vector as an n × 1 column.
  Eigen::Map<RowMatrix> Matrix();
  Eigen::Map<const RowMatrix> Matrix() const;
  Eigen::Map<Eigen::VectorXd> Vector();  // every element, in row-major order
  Eigen::Map<const Eigen::VectorXd> Vector() const;

  // Nested brackets, rows on lines of their own: "[[1, 2],\n [3, 4]]".
  std::string ToString() const;

 private:
  Tensor(Sizes sizes, std::shared_ptr<double[]> data);
  int Offset(std::initializer_list<int> indices) const;

  Sizes sizes_;
  int elements_ = 0;
  std::shared_ptr<double[]> data_;
};

inline Tensor operator*(double factor, const Tensor& tensor) {
  return tensor * factor;
}

// The matrix product of a matrix with a matrix (m × n by n × p) or with a vector of n elements (a
// vector of m).
Tensor MatMul(const Tensor& a, const Tensor& b);
Tensor Transpose(const Tensor& matrix);  // a vector turns into a 1 × n row
// The Kronecker product of two matrices (a vector counts as a column).
Tensor Kron(const Tensor& a, const Tensor& b);
// The Euclidean norm, and the p-norm: the p-th root of the sum of the p-th powers of the absolute
// elements.
double Norm(const Tensor& tensor);
double Norm(const Tensor& tensor, double p);
double Dot(const Tensor& a, const Tensor& b);  // over every element (equal counts)
// Matrices (or vectors, as columns) stacked along their rows; the column counts must agree.
Tensor ConcatRows(const std::vector<Tensor>& parts);

}  // namespace glimmora::avatar::posefitting
