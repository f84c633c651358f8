/*
 * Stores, checks and combines dense arrays of doubles held in one shared, reference-counted block.
 * Construction ends in the private constructor, where CountOf validates the sizes; Uninitialized
 * allocates a fresh block for it, while Reshape passes on the existing one. Element access goes
 * through Offset, which turns 1-based indices into a position in the block. Element-wise
 * arithmetic runs through Map and Zip, and matrix work through Eigen views laid over the same
 * memory. Results of arithmetic have blocks of their own, whereas Fill, SetRow and MaskedFill
 * write in place and so change every tensor that shares the block.
 */
#include "avatar/posefitting/tensor.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

std::string SizesText(const Tensor::Sizes& sizes) {
  std::string text;
  for (std::size_t d = 0; d < sizes.size(); ++d) text += (d ? " x " : "") + std::to_string(sizes[d]);
  return text;
}

[[noreturn]] void Fail(const std::string& what) {
  throw value::Error("tensor: " + what);
}

// Gives the element count, refusing counts that do not fit an int. A size of 0 is allowed and
// gives an empty tensor.
int CountOf(const Tensor::Sizes& sizes) {
  if (sizes.empty() || sizes.size() > 3)
    Fail("a tensor has one to three dimensions, not " + std::to_string(sizes.size()));
  long long count = 1;
  for (int size : sizes) {
    if (size < 0) Fail("negative size in " + SizesText(sizes));
    count *= size;
    // Tested after each factor, so the next product of two values below 2^31 still fits a long
    // long. Sizes 65536 x 32768 give 2^31 and are refused, one past the limit.
    if (count > (1LL << 31) - 1) Fail("too many elements in " + SizesText(sizes));
  }
  return static_cast<int>(count);
}

void ExpectSameSizes(const Tensor& a, const Tensor& b, const char* operation) {
  if (a.Size() != b.Size())
    Fail(std::string(operation) + " of " + SizesText(a.Size()) + " and " + SizesText(b.Size()));
}

// Applies f to each element and writes the results to a new block, so the input and its views stay
// as they are.
template <typename F>
Tensor Map(const Tensor& in, F f) {
  Tensor out = Tensor::Uninitialized(in.Size());
  const double* from = in.Data();
  double* to = out.Data();
  for (int n = 0; n < in.Elements(); ++n) to[n] = f(from[n]);
  return out;
}

// Pairs elements by position after requiring identical sizes: there is no broadcasting, and a
// vector of 3 does not combine with a 3 x 1 matrix. The operation name serves only the error text.
template <typename F>
Tensor Zip(const Tensor& a, const Tensor& b, const char* operation, F f) {
  ExpectSameSizes(a, b, operation);
  Tensor out = Tensor::Uninitialized(a.Size());
  const double* x = a.Data();
  const double* y = b.Data();
  double* to = out.Data();
  for (int n = 0; n < a.Elements(); ++n) to[n] = f(x[n], y[n]);
  return out;
}

// Ten significant digits: values that differ further on print alike, so the text is not an exact
// copy. The longest finite form, such as -1.234567891e+308, has 17 characters and fits the buffer.
void AppendNumber(std::string& text, double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  text += buffer;
}

// The elements from `data` in the sizes from dimension d on, one bracket per dimension.
void AppendBrackets(std::string& text, const double* data, const Tensor::Sizes& sizes, std::size_t d) {
  text += "[";
  if (d + 1 == sizes.size()) {
    for (int i = 0; i < sizes[d]; ++i) {
      if (i) text += ", ";
      AppendNumber(text, data[i]);
    }
  } else {
    // The number of elements under one index of dimension d. For sizes 2 x 3 x 4 it is 12 at d = 0
    // and 4 at d = 1.
    const int stride = std::accumulate(sizes.begin() + d + 1, sizes.end(), 1, std::multiplies<>());
    for (int i = 0; i < sizes[d]; ++i) {
      // The d + 1 spaces match the brackets already open, so that nested brackets line up.
      if (i) text += ",\n" + std::string(d + 1, ' ');
      AppendBrackets(text, data + static_cast<std::size_t>(i) * stride, sizes, d + 1);
    }
  }
  text += "]";
}

// The rows and columns of a tensor taken as a matrix (a vector as a column).
std::pair<int, int> MatrixSizes(const Tensor& t, const char* operation) {
  if (t.Dim() == 1) return {t.Size(1), 1};
  if (t.Dim() == 2) return {t.Size(1), t.Size(2)};
  Fail(std::string(operation) + " of a tensor of " + SizesText(t.Size()));
}

}  // namespace

// A fourth size is still stored, for CountOf to refuse with the full count in its message; a fifth
// is stopped here before it would write past sizes_.
void TensorSizes::push_back(int size) {
  if (count_ == kCapacity) Fail("a tensor has one to three dimensions, not more");
  sizes_[count_++] = size;
}

Tensor::Tensor() : Tensor(Sizes{0}) {}

Tensor::Tensor(Sizes sizes) : Tensor(std::move(sizes), 0.0) {}

Tensor::Tensor(Sizes sizes, double value) : Tensor(Uninitialized(std::move(sizes))) {
  Fill(value);
}

// Adopts the block without copying or checking its length, so callers must pass one with at least
// CountOf(sizes) elements. sizes_ is declared before elements_, so the count is taken from the
// member already set.
Tensor::Tensor(Sizes sizes, std::shared_ptr<double[]> data)
    : sizes_(std::move(sizes)), elements_(CountOf(sizes_)), data_(std::move(data)) {}

// Counting first refuses a negative size before it could become a huge unsigned length. The
// elements are indeterminate, and reading one before it is written is undefined behaviour.
Tensor Tensor::Uninitialized(Sizes sizes) {
  const int count = CountOf(sizes);
  return Tensor(std::move(sizes), std::make_shared_for_overwrite<double[]>(static_cast<std::size_t>(count)));
}

Tensor Tensor::Of(std::initializer_list<double> values) {
  return FromValues({static_cast<int>(values.size())}, std::vector<double>(values));
}

// The first row sets the column count that the other rows must match; an empty list gives a 0 x 0
// matrix.
Tensor Tensor::Of(std::initializer_list<std::initializer_list<double>> rows) {
  const int columns = rows.size() ? static_cast<int>(rows.begin()->size()) : 0;
  std::vector<double> values;
  for (const auto& row : rows) {
    if (static_cast<int>(row.size()) != columns) Fail("rows of unequal length in a nested list");
    values.insert(values.end(), row.begin(), row.end());
  }
  return FromValues({static_cast<int>(rows.size()), columns}, values);
}

Tensor Tensor::Of(std::initializer_list<std::initializer_list<std::initializer_list<double>>> blocks) {
  const int rows = blocks.size() ? static_cast<int>(blocks.begin()->size()) : 0;
  // Looks into the first block only if it has rows, since an empty block has no first row to ask
  // for its length.
  const int columns = rows ? static_cast<int>(blocks.begin()->begin()->size()) : 0;
  std::vector<double> values;
  for (const auto& block : blocks) {
    if (static_cast<int>(block.size()) != rows) Fail("blocks of unequal size in a nested list");
    for (const auto& row : block) {
      if (static_cast<int>(row.size()) != columns) Fail("rows of unequal length in a nested list");
      values.insert(values.end(), row.begin(), row.end());
    }
  }
  return FromValues({static_cast<int>(blocks.size()), rows, columns}, values);
}

Tensor Tensor::FromValues(Sizes sizes, const std::vector<double>& values) {
  Tensor out(std::move(sizes));
  // Must come before the copy, which would otherwise run past the block when there are too many
  // values.
  if (static_cast<int>(values.size()) != out.elements_)
    Fail(std::to_string(values.size()) + " values for " + SizesText(out.sizes_));
  std::copy(values.begin(), values.end(), out.Data());
  return out;
}

// Eigen passes a column-major argument to this Ref through a row-major temporary, so the elements
// arrive in row-major order either way.
Tensor Tensor::FromMatrix(const Eigen::Ref<const RowMatrix>& matrix) {
  Tensor out = Uninitialized({static_cast<int>(matrix.rows()), static_cast<int>(matrix.cols())});
  out.Matrix() = matrix;
  return out;
}

Tensor Tensor::FromVector(const Eigen::Ref<const Eigen::VectorXd>& vector) {
  Tensor out = Uninitialized({static_cast<int>(vector.size())});
  out.Vector() = vector;
  return out;
}

Tensor Tensor::Identity(int n) {
  Tensor out({n, n});
  // Diagonal element i lies at i·n + i, for n = 3 at 0, 4 and 8. The cast makes the product run in
  // std::size_t.
  for (int i = 0; i < n; ++i) out.data_[static_cast<std::size_t>(i) * n + i] = 1.0;
  return out;
}

Tensor Tensor::Diag(const Tensor& vector) {
  const int n = vector.Elements();
  Tensor out({n, n});
  for (int i = 0; i < n; ++i) out.data_[static_cast<std::size_t>(i) * n + i] = vector.Data()[i];
  return out;
}

int Tensor::Size(int dimension) const {
  if (dimension < 1 || dimension > Dim())
    Fail("dimension " + std::to_string(dimension) + " of " + SizesText(sizes_));
  return sizes_[dimension - 1];
}

// Folds the indices from the left, multiplying by each size in turn. In 2 x 3 x 4 the indices (2,
// 1, 3) give 1, then 1·3 + 0 = 3, then 3·4 + 2 = 14. The number of indices must equal the number
// of dimensions, so a matrix cannot be read with one running index.
int Tensor::Offset(std::initializer_list<int> indices) const {
  if (static_cast<int>(indices.size()) != Dim())
    Fail(std::to_string(indices.size()) + " indices into " + SizesText(sizes_));
  int offset = 0;
  int d = 0;
  for (int index : indices) {
    if (index < 1 || index > sizes_[d])
      Fail("index " + std::to_string(index) + " out of " + SizesText(sizes_));
    offset = offset * sizes_[d] + (index - 1);
    ++d;
  }
  return offset;
}

// The reference points into the shared block and stays valid only while some tensor still holds
// that block.
double& Tensor::operator()(int i) {
  return data_[Offset({i})];
}
double& Tensor::operator()(int i, int j) {
  return data_[Offset({i, j})];
}
double& Tensor::operator()(int i, int j, int k) {
  return data_[Offset({i, j, k})];
}
double Tensor::operator()(int i) const {
  return data_[Offset({i})];
}
double Tensor::operator()(int i, int j) const {
  return data_[Offset({i, j})];
}
double Tensor::operator()(int i, int j, int k) const {
  return data_[Offset({i, j, k})];
}

Tensor Tensor::Row(int i) const {
  if (Dim() < 2) Fail("a row of a vector");
  if (i < 1 || i > sizes_[0]) Fail("row " + std::to_string(i) + " of " + SizesText(sizes_));
  // Drops the first dimension and keeps the others. Row 2 of a 2 x 3 x 4 tensor is a 3 x 4 matrix
  // copied from position 12.
  Tensor row = Uninitialized(Sizes(sizes_.begin() + 1, sizes_.end()));
  std::copy_n(Data() + static_cast<std::size_t>(i - 1) * row.elements_, row.elements_, row.Data());
  return row;
}

void Tensor::SetRow(int i, const Tensor& row) {
  if (Dim() < 2) Fail("a row of a vector");
  if (i < 1 || i > sizes_[0]) Fail("row " + std::to_string(i) + " of " + SizesText(sizes_));
  // The sizes must match exactly, not just the count: a 1 x 3 matrix is refused as a row of a 2 x
  // 3 matrix, where a vector of 3 fits.
  if (row.Size() != Sizes(sizes_.begin() + 1, sizes_.end()))
    Fail("a row of " + SizesText(row.Size()) + " into " + SizesText(sizes_));
  std::copy_n(row.Data(), row.elements_, Data() + static_cast<std::size_t>(i - 1) * row.elements_);
}

Tensor& Tensor::Fill(double value) {
  std::fill_n(Data(), elements_, value);
  return *this;
}

Tensor Tensor::Copy() const {
  Tensor out = Uninitialized(sizes_);
  std::copy_n(Data(), elements_, out.Data());
  return out;
}

// Keeps the row-major order, so a 2 x 3 matrix seen as 3 x 2 is regrouped, not transposed.
// Although the method is const, the result allows writes to this tensor's elements.
Tensor Tensor::Reshape(Sizes sizes) const {
  if (CountOf(sizes) != elements_) Fail("reshape of " + SizesText(sizes_) + " to " + SizesText(sizes));
  return Tensor(std::move(sizes), data_);
}

Tensor Tensor::Flatten() const {
  return Reshape({elements_});
}

Tensor Tensor::Column() const {
  return Reshape({elements_, 1});
}

Tensor Tensor::operator+(const Tensor& other) const {
  return Zip(*this, other, "sum", [](double a, double b) { return a + b; });
}
Tensor Tensor::operator-(const Tensor& other) const {
  return Zip(*this, other, "difference", [](double a, double b) { return a - b; });
}
Tensor Tensor::operator-() const {
  return Map(*this, [](double a) { return -a; });
}
Tensor Tensor::operator*(double factor) const {
  return Map(*this, [factor](double a) { return a * factor; });
}
Tensor Tensor::CMul(const Tensor& other) const {
  return Zip(*this, other, "element-wise product", [](double a, double b) { return a * b; });
}
Tensor Tensor::Pow(double exponent) const {
  // Squares by a plain multiplication instead of calling std::pow for each element.
  if (exponent == 2.0) return Map(*this, [](double a) { return a * a; });
  return Map(*this, [exponent](double a) { return std::pow(a, exponent); });
}
Tensor Tensor::Sqrt() const {
  return Map(*this, [](double a) { return std::sqrt(a); });
}
Tensor Tensor::Abs() const {
  return Map(*this, [](double a) { return std::fabs(a); });
}
// NaN fails both comparisons and so gives 0.
Tensor Tensor::Sign() const {
  return Map(*this, [](double a) { return a > 0.0 ? 1.0 : (a < 0.0 ? -1.0 : 0.0); });
}
Tensor Tensor::Exp() const {
  return Map(*this, [](double a) { return std::exp(a); });
}
Tensor Tensor::Gt(double value) const {
  return Map(*this, [value](double a) { return a > value ? 1.0 : 0.0; });
}
Tensor Tensor::Lt(double value) const {
  return Map(*this, [value](double a) { return a < value ? 1.0 : 0.0; });
}
// Compares exactly, with no tolerance: a value that is off by rounding gets 0.
Tensor Tensor::Eq(double value) const {
  return Map(*this, [value](double a) { return a == value ? 1.0 : 0.0; });
}

// Changes this tensor itself and returns it for chaining. Any nonzero mask element selects, not
// only the 1 that Gt, Lt and Eq write.
Tensor& Tensor::MaskedFill(const Tensor& mask, double value) {
  ExpectSameSizes(*this, mask, "masked fill");
  for (int n = 0; n < elements_; ++n)
    if (mask.Data()[n] != 0.0) Data()[n] = value;
  return *this;
}

bool Tensor::operator==(const Tensor& other) const {
  if (sizes_ != other.sizes_) return false;
  // The sizes are equal here, so both ranges have the same length. A shared block answers without
  // a scan, so a tensor holding NaN equals its own view of the same sizes but not its Copy.
  return data_ == other.data_ || std::equal(Data(), Data() + elements_, other.Data());
}

// The map does not own the elements: it must not be used after the last tensor holding the block
// is gone. A three-dimensional tensor is refused, whereas Vector accepts any number of dimensions.
Eigen::Map<RowMatrix> Tensor::Matrix() {
  const auto [rows, columns] = MatrixSizes(*this, "a matrix view");
  return Eigen::Map<RowMatrix>(Data(), rows, columns);
}
Eigen::Map<const RowMatrix> Tensor::Matrix() const {
  const auto [rows, columns] = MatrixSizes(*this, "a matrix view");
  return Eigen::Map<const RowMatrix>(Data(), rows, columns);
}
Eigen::Map<Eigen::VectorXd> Tensor::Vector() {
  return Eigen::Map<Eigen::VectorXd>(Data(), elements_);
}
Eigen::Map<const Eigen::VectorXd> Tensor::Vector() const {
  return Eigen::Map<const Eigen::VectorXd>(Data(), elements_);
}

std::string Tensor::ToString() const {
  std::string text;
  AppendBrackets(text, Data(), sizes_, 0);
  return text;
}

Tensor MatMul(const Tensor& a, const Tensor& b) {
  if (a.Dim() != 2) Fail("matrix product with a left side of " + SizesText(a.Size()));
  // A vector b passes as a column, with its length as Size(1). A 2 x 3 matrix therefore takes a
  // vector of 3 and gives a vector of 2, not a 2 x 1 matrix.
  if (b.Dim() > 2 || a.Size(2) != b.Size(1))
    Fail("matrix product of " + SizesText(a.Size()) + " and " + SizesText(b.Size()));
  if (b.Dim() == 1) {
    Tensor out = Tensor::Uninitialized({a.Size(1)});
    // noalias lets Eigen write straight into out without a temporary, which is correct only
    // because out is a new block that neither operand shares.
    out.Vector().noalias() = a.Matrix() * b.Vector();
    return out;
  }
  Tensor out = Tensor::Uninitialized({a.Size(1), b.Size(2)});
  out.Matrix().noalias() = a.Matrix() * b.Matrix();
  return out;
}

Tensor Transpose(const Tensor& matrix) {
  // Copies before reshaping, because Reshape alone would return a row that still shares the
  // vector's elements; the matrix branch also returns a block of its own.
  if (matrix.Dim() == 1) return matrix.Copy().Reshape({1, matrix.Elements()});
  if (matrix.Dim() != 2) Fail("transpose of " + SizesText(matrix.Size()));
  Tensor out = Tensor::Uninitialized({matrix.Size(2), matrix.Size(1)});
  out.Matrix() = matrix.Matrix().transpose();
  return out;
}

Tensor Kron(const Tensor& a, const Tensor& b) {
  const auto [m, n] = MatrixSizes(a, "Kronecker product");
  const auto [p, q] = MatrixSizes(b, "Kronecker product");
  Tensor out({m * p, n * q});
  auto left = a.Matrix();
  auto right = b.Matrix();
  auto to = out.Matrix();
  // Block (i, j) of the result is a(i, j)·b. With a 2 x 2 and b 3 x 3, the block for i = 1, j = 0
  // starts at row 3, column 0 (counted from 0) of the 6 x 6 result.
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) to.block(i * p, j * q, p, q) = left(i, j) * right;
  return out;
}

double Norm(const Tensor& tensor) {
  return tensor.Vector().norm();
}

// Takes the shorter way through Eigen for p = 2. For the elements 3 and −4, p = 1 gives 7 and p =
// 2 gives 5.
double Norm(const Tensor& tensor, double p) {
  if (p == 2.0) return Norm(tensor);
  double sum = 0.0;
  for (int n = 0; n < tensor.Elements(); ++n) sum += std::pow(std::fabs(tensor.Data()[n]), p);
  return std::pow(sum, 1.0 / p);
}

double Dot(const Tensor& a, const Tensor& b) {
  // Only the counts must agree, so a 2 x 3 matrix can be paired with a vector of 6; elements are
  // matched in row-major order.
  if (a.Elements() != b.Elements())
    Fail("dot product of " + SizesText(a.Size()) + " and " + SizesText(b.Size()));
  return a.Vector().dot(b.Vector());
}

// Goes over the parts twice: first to check the columns and add up the rows, then to copy. A
// vector of 3 and a 2 x 1 matrix give a 5 x 1 matrix, and no parts give a 0 x 0 one.
Tensor ConcatRows(const std::vector<Tensor>& parts) {
  if (parts.empty()) return Tensor({0, 0});
  const int columns = MatrixSizes(parts.front(), "row concatenation").second;
  int rows = 0;
  for (const Tensor& part : parts) {
    const auto [r, c] = MatrixSizes(part, "row concatenation");
    if (c != columns)
      Fail("row concatenation of " + std::to_string(c) + " columns to " + std::to_string(columns));
    rows += r;
  }
  Tensor out = Tensor::Uninitialized({rows, columns});
  double* to = out.Data();
  // Row-major order puts whole parts one after another, so each is copied in one piece; copy_n
  // returns the position where the next part starts.
  for (const Tensor& part : parts) to = std::copy_n(part.Data(), part.Elements(), to);
  return out;
}

}  // namespace glimmora::avatar::posefitting
