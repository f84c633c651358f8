/*
 * Turns a tree of TensorFileValue nodes into a flat byte sequence and back, and writes that
 * sequence to disk. Encode walks the tree depth first, giving each node one kind byte followed by
 * its payload. Reader::Value mirrors it case by case, so a change to the layout has to be made in
 * both. Reader holds a single position that moves forward through the bytes, and a failed check
 * raises a value::Error carrying that position. Decoding runs Header, then Value, then End.
 */
#include "avatar/posefitting/tensorfile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

constexpr char kMagic[8] = {'G', 'L', 'M', 'T', 'E', 'N', 'S', '1'};
// Bounds the recursion of Reader::Value. An extra list level costs a file only five bytes (kind
// and count), so without a limit a small file could exhaust the stack.
constexpr int kMaxDepth = 64;

// Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
// Reader::U32 reverses it.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
}

void PutF64(std::vector<std::uint8_t>& out, double d) {
  std::uint64_t v = 0;
  // Copies the bit pattern rather than converting the number, so F64 restores exactly the same
  // double.
  std::memcpy(&v, &d, sizeof v);
  for (int b = 0; b < 8; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void Encode(std::vector<std::uint8_t>& out, const TensorFileValue& v) {
  out.push_back(static_cast<std::uint8_t>(v.kind));
  switch (v.kind) {
    case TensorFileValue::Kind::Null:
      break;
    case TensorFileValue::Kind::Number:
      PutF64(out, v.number);
      break;
    case TensorFileValue::Kind::Text:
      PutText(out, v.text);
      break;
    case TensorFileValue::Kind::Tensor: {
      // The dimension count takes one byte and each size four; the elements follow in the order of
      // Data(), which TensorValue refills in the same order.
      out.push_back(static_cast<std::uint8_t>(v.tensor.Dim()));
      for (int size : v.tensor.Size()) PutU32(out, static_cast<std::uint32_t>(size));
      const double* data = v.tensor.Data();
      for (int n = 0; n < v.tensor.Elements(); ++n) PutF64(out, data[n]);
      break;
    }
    case TensorFileValue::Kind::List:
      PutU32(out, static_cast<std::uint32_t>(v.items.size()));
      for (const TensorFileValue& item : v.items) Encode(out, item);
      break;
    case TensorFileValue::Kind::Record:
      PutU32(out, static_cast<std::uint32_t>(v.fields.size()));
      for (const auto& [name, field] : v.fields) {
        PutText(out, name);
        Encode(out, field);
      }
      break;
  }
}

class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, std::string_view source) : bytes_(bytes), source_(source) {}

  [[noreturn]] void Fail(const std::string& why) const {
    throw value::Error("tensor file " + source_ + ": " + why + " at byte " + std::to_string(pos_));
  }
  void Need(std::size_t count) const {
    // Compares with the bytes left instead of computing pos_ + count, which could wrap for a huge
    // count. The subtraction itself cannot wrap because pos_ never passes the end.
    if (bytes_.size() - pos_ < count) Fail("truncated");
  }
  std::uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * b);
    return v;
  }
  double F64() {
    Need(8);
    std::uint64_t v = 0;
    for (int b = 0; b < 8; ++b) v |= static_cast<std::uint64_t>(bytes_[pos_++]) << (8 * b);
    double d = 0.0;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }
  std::string Text() {
    const std::uint32_t size = U32();
    Need(size);
    std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + size));
    pos_ += size;
    return text;
  }
  // A count of entries, each of which takes at least `least` bytes: more than the bytes left is a
  // malformed file (and no allocation is made for it).
  std::uint32_t Count(std::size_t least) {
    const std::uint32_t count = U32();
    if (static_cast<std::uint64_t>(count) * least > bytes_.size() - pos_) Fail("count beyond the end");
    return count;
  }

  TensorFileValue Value(int depth) {
    if (depth > kMaxDepth) Fail("nested too deeply");
    TensorFileValue v;
    const std::uint8_t kind = U8();
    // Record is the highest enumerator, so a byte of 6 or more is refused before the cast and the
    // switch sees only named kinds.
    if (kind > static_cast<std::uint8_t>(TensorFileValue::Kind::Record)) Fail("unknown kind");
    v.kind = static_cast<TensorFileValue::Kind>(kind);
    switch (v.kind) {
      case TensorFileValue::Kind::Null:
        break;
      case TensorFileValue::Kind::Number:
        v.number = F64();
        break;
      case TensorFileValue::Kind::Text:
        v.text = Text();
        break;
      case TensorFileValue::Kind::Tensor:
        v.tensor = TensorValue();
        break;
      case TensorFileValue::Kind::List: {
        const std::uint32_t count = Count(1);
        v.items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) v.items.push_back(Value(depth + 1));
        break;
      }
      case TensorFileValue::Kind::Record: {
        // A record entry takes at least five bytes: four for the length of its name and one for
        // the kind of its value. With 12 bytes left a count of 2 passes (10) and 3 fails (15). A
        // list entry needs only its kind byte, hence Count(1) above.
        const std::uint32_t count = Count(5);
        v.fields.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
          // The name is read in its own statement because the evaluation order of function
          // arguments is unspecified; inside the emplace_back call, the value could be read before
          // its name.
          std::string name = Text();
          v.fields.emplace_back(std::move(name), Value(depth + 1));
        }
        break;
      }
    }
    return v;
  }

  Tensor TensorValue() {
    const std::uint8_t dims = U8();
    if (dims < 1 || dims > 3) Fail("a tensor of " + std::to_string(dims) + " dimensions");
    Tensor::Sizes sizes;
    std::uint64_t count = 1;
    for (int d = 0; d < dims; ++d) {
      const std::uint32_t size = U32();
      count *= size;
      // A coarse limit applied after each size, so that the running product is stopped before the
      // next factor multiplies it. The exact check is the Need below: a 2 × 3 tensor must have 48
      // bytes left.
      if (count > (bytes_.size() - pos_) / 8 + 1) Fail("tensor beyond the end");
      sizes.push_back(static_cast<int>(size));
    }
    Need(static_cast<std::size_t>(count) * 8);
    Tensor t = Tensor::Uninitialized(sizes);
    for (int n = 0; n < t.Elements(); ++n) t.Data()[n] = F64();
    return t;
  }

  // Has to run first: it compares from the start of the bytes, not from pos_, and then places pos_
  // on the kind byte of the root value.
  void Header() {
    Need(sizeof kMagic);
    if (std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0) Fail("not a tensor file");
    pos_ = sizeof kMagic;
  }
  void End() const {
    if (pos_ != bytes_.size()) Fail("bytes after the record");
  }

 private:
  // Held by reference, so the byte vector must outlive the Reader; the source name is copied.
  const std::vector<std::uint8_t>& bytes_;
  std::string source_;
  std::size_t pos_ = 0;
};

}  // namespace

// Like the other factories, sets kind together with the one member that kind selects. The rest
// keep their defaults, and Encode and operator== ignore them.
TensorFileValue TensorFileValue::OfNumber(double number) {
  TensorFileValue v;
  v.kind = Kind::Number;
  v.number = number;
  return v;
}

TensorFileValue TensorFileValue::OfText(std::string text) {
  TensorFileValue v;
  v.kind = Kind::Text;
  v.text = std::move(text);
  return v;
}

TensorFileValue TensorFileValue::OfTensor(posefitting::Tensor tensor) {
  TensorFileValue v;
  v.kind = Kind::Tensor;
  v.tensor = std::move(tensor);
  return v;
}

TensorFileValue TensorFileValue::OfList(std::vector<TensorFileValue> items) {
  TensorFileValue v;
  v.kind = Kind::List;
  v.items = std::move(items);
  return v;
}

TensorFileValue TensorFileValue::OfRecord(std::vector<std::pair<std::string, TensorFileValue>> fields) {
  TensorFileValue v;
  v.kind = Kind::Record;
  v.fields = std::move(fields);
  return v;
}

// Scans in stored order, so the first of several equal names wins. The pointer refers into this
// value's fields and is valid only while they are neither changed nor destroyed.
const TensorFileValue* TensorFileValue::Field(std::string_view name) const {
  for (const auto& [key, field] : fields)
    if (key == name) return &field;
  return nullptr;
}

// Only the member selected by kind is compared. Records are equal only with the same fields in the
// same order, and a NaN number makes a value unequal even to itself.
bool TensorFileValue::operator==(const TensorFileValue& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Null:
      return true;
    case Kind::Number:
      return number == other.number;
    case Kind::Text:
      return text == other.text;
    case Kind::Tensor:
      return tensor == other.tensor;
    case Kind::List:
      return items == other.items;
    case Kind::Record:
      return fields == other.fields;
  }
  return false;
}

std::vector<std::uint8_t> EncodeTensorFile(const TensorFileValue& value) {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Encode(out, value);
  return out;
}

TensorFileValue DecodeTensorFile(const std::vector<std::uint8_t>& bytes, std::string_view source) {
  Reader reader(bytes, source);
  reader.Header();
  TensorFileValue value = reader.Value(0);
  reader.End();
  return value;
}

void SaveTensorFile(const std::string& path, const TensorFileValue& value) {
  const std::vector<std::uint8_t> bytes = EncodeTensorFile(value);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test flushes the buffered bytes, so a write that fails only at that point
  // is reported too.
  out.close();
  if (!out) throw value::Error("tensor file " + path + ": cannot be written");
}

}  // namespace glimmora::avatar::posefitting
