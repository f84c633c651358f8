#pragma once
// The tensor file: a data-only record of named tensors, numbers, texts and lists of them, the way the
// library stores what it loads (a mixture prior). Reading it checks every length against the bytes
// left and runs nothing. Its byte layout is described in docs/formats.md ("Tensor file").
//
// A malformed or truncated file, and a file that cannot be read or written, raise a core::Error naming
// the path.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "avatar/posefitting/tensor.h"

namespace glimmora::avatar::posefitting {

struct TensorFileValue {
  enum class Kind : std::uint8_t { Null = 0, Number = 1, Text = 2, Tensor = 3, List = 4, Record = 5 };

  static TensorFileValue OfNumber(double number);
  static TensorFileValue OfText(std::string text);
  static TensorFileValue OfTensor(Tensor tensor);
  static TensorFileValue OfList(std::vector<TensorFileValue> items);
  static TensorFileValue OfRecord(std::vector<std::pair<std::string, TensorFileValue>> fields);

  // The field of a record by its name; nullptr when absent (or not a record).
  const TensorFileValue* Field(std::string_view name) const;
  bool operator==(const TensorFileValue& other) const;

  Kind kind = Kind::Null;
  double number = 0.0;
  std::string text;
  posefitting::Tensor tensor;
  std::vector<TensorFileValue> items;
  std::vector<std::pair<std::string, TensorFileValue>> fields;
};

std::vector<std::uint8_t> EncodeTensorFile(const TensorFileValue& value);
// `source` names the bytes in the error of a malformed file.
TensorFileValue DecodeTensorFile(const std::vector<std::uint8_t>& bytes, std::string_view source);

// Writes the file at an operating-system path (resolve a prefixed one with the file service first).
void SaveTensorFile(const std::string& path, const TensorFileValue& value);

}  // namespace glimmora::avatar::posefitting
