/*
 * Keeps vertex attributes as separate float arrays, and indices as a list checked against the
 * index type's limit. An attribute has to be declared before data can be written to it, and values
 * stored as half floats are rounded on the way in. Writes to vertex data end in a step that raises
 * the revision and tells the watchers, while block writes and swaps also keep a range of touched
 * vertices, counted from 1 with 0 meaning none. A refused write is logged, returns false and
 * leaves the held data as it was.
 */
#include "platform/tamrixcore/vertex_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/packing.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/corelib/log.h"

namespace glimmora::tamrixcore {
namespace {

// A float as a half float stores it, as glm packs it (to nearest, ties away from zero). Numbers well
// inside the half floats' normal range are rounded on their bits; the others (near or past its ends,
// infinite, NaN) go through glm itself.
inline float HalfRounded(float f) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
  const std::uint32_t exponent = (bits >> 23) & 0xffu;
  // Exponent fields 114 to 141 cover magnitudes from 2^-13 up to just below 2^15, one step inside
  // the half floats' normal range at either end.
  if (exponent >= 114 && exponent <= 141) {
    // A half float keeps 10 of the 23 mantissa bits. Adding 0x1000, half of the last kept bit, and
    // clearing the low 13 bits rounds the magnitude, with the sign bit untouched: 1.00048828125
    // (0x3f801000) becomes 1.0009765625 (0x3f802000).
    bits = (bits + 0x1000u) & ~0x1fffu;
    // The addition can carry into the exponent, as when 1.99999 becomes 2, so the exponent is
    // tested again; a result that reached 142 is left to glm.
    if (((bits >> 23) & 0xffu) <= 141) return std::bit_cast<float>(bits);
  }
  return glm::unpackHalf1x16(glm::packHalf1x16(f));
}

// Four consecutive values, each multiplied by `scale` and rounded as HalfRounded rounds it. On x86-64
// the four are rounded at once on their bits when all lie well inside the half floats' normal range
// (the common case: positions and coordinates); otherwise, and elsewhere, one by one.
inline void HalfRoundedFour(const float* from, float scale, float* to) {
#if defined(__SSE2__)
  const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(from), _mm_set1_ps(scale));
  const __m128i bits = _mm_castps_si128(scaled);
  const __m128i exponentMask = _mm_set1_epi32(0xff);
  const __m128i exponent = _mm_and_si128(_mm_srli_epi32(bits, 23), exponentMask);
  // The same add and mask as in HalfRounded, on four lanes; the two must stay in step, or a
  // value's result would depend on its neighbours.
  const __m128i rounded = _mm_and_si128(_mm_add_epi32(bits, _mm_set1_epi32(0x1000)), _mm_set1_epi32(~0x1fff));
  const __m128i roundedExponent = _mm_and_si128(_mm_srli_epi32(rounded, 23), exponentMask);
  // Rounding raises an exponent by one at most, so a rounded exponent of 141 or less bounds both.
  const __m128i inside = _mm_and_si128(_mm_cmpgt_epi32(exponent, _mm_set1_epi32(113)),
                                       _mm_cmplt_epi32(roundedExponent, _mm_set1_epi32(142)));
  // A lane that passes has all its bits set, so 0xffff means that all four passed. A single 0.0,
  // whose exponent field is 0, sends the whole group to the loop below.
  if (_mm_movemask_epi8(inside) == 0xffff) {
    _mm_storeu_ps(to, _mm_castsi128_ps(rounded));
    return;
  }
#endif
  for (int i = 0; i < 4; ++i) to[i] = HalfRounded(from[i] * scale);
}

// Writes `values` (Components a vertex) into consecutive vertices of `stride` floats from `to`, each
// rounded as a half float holds it: four values at a time, the rest one by one.
template <int Components>
void WriteHalfRounded(std::span<const float> values, float scale, float* to, int stride) {
  // A group of four must hold whole vertices, which rules out three components;
  // ChangeVertexDataArray handles those in its own loop.
  static_assert(4 % Components == 0);
  constexpr int kVerticesAFour = 4 / Components;
  const std::size_t size = values.size();
  const float* from = values.data();
  std::size_t i = 0;
  // With two components and a stride of 4, each group fills two vertices and moves the target on
  // by 8 floats.
  for (; i + 4 <= size; i += 4, to += kVerticesAFour * stride) {
    // The four results go through a local array because the target has gaps when the stride
    // exceeds Components; the floats in those gaps must keep their values.
    float rounded[4];
    HalfRoundedFour(from + i, scale, rounded);
    for (int v = 0; v < kVerticesAFour; ++v)
      for (int c = 0; c < Components; ++c) to[v * stride + c] = rounded[v * Components + c];
  }
  // At most three values are left. The groups ended on a vertex boundary, so c starts at 0 and the
  // target moves on after each full vertex.
  for (int c = 0; i < size; ++i) {
    to[c] = HalfRounded(from[i] * scale);
    if (++c == Components) {
      c = 0;
      to += stride;
    }
  }
}

void Error(const std::string& text) {
  corelib::LogError(text);
}
}  // namespace

const value::NativeTypeRecord& VertexStream::Type() {
  // Made on the first call and held by the static pointer, so the returned reference stays valid
  // for later calls.
  static const value::NativeTypePtr record = MakeEngineType("VertexStream", nullptr);
  return *record;
}

const value::NativeTypeRecord& IndicesStream::Type() {
  static const value::NativeTypePtr record = MakeEngineType("IndicesStream", nullptr);
  return *record;
}

// The length of the result is the width of the value's kind. An unsupported kind gives an empty
// list, which Write refuses because a declared attribute has at least one component.
std::vector<float> ValueComponents(const value::Value& value) {
  if (auto n = value.asNumber()) return {static_cast<float>(*n)};
  if (const auto* v = value.as<maths::vector1>()) return {v->x};
  if (const auto* v = value.as<maths::vector2>()) return {v->x, v->y};
  if (const auto* v = value.as<maths::vector3>()) return {v->x, v->y, v->z};
  if (const auto* v = value.as<maths::vector4>()) return {v->x, v->y, v->z, v->w};
  if (const auto* c = value.as<maths::Color>()) return {c->r, c->g, c->b, c->a};
  return {};
}

bool VertexStream::SetVertexType(VertexAttribute attribute, DataType givenType, DataType storedType,
                                 int components) {
  if (components < 1 || components > 4) {
    Error("VertexStream: attribute " + std::to_string(attribute) + " needs 1 to 4 components, not " +
          std::to_string(components));
    return false;
  }
  // Lookups stop at the first match, so a second declaration of the same attribute could never be
  // reached.
  if (Find(attribute)) {
    Error("VertexStream: attribute " + std::to_string(attribute) + " is declared already");
    return false;
  }
  // Appending keeps the indices of earlier attributes but may move the attributes themselves, so
  // pointers from Find do not outlive a declaration.
  attributes_.push_back({attribute, givenType, storedType, components, {}});
  // Applies a ReserveBuffer call made before this declaration: 100 vertices of three components
  // reserve 300 floats.
  if (reserved_) attributes_.back().data.reserve(reserved_ * components);
  Changed();
  return true;
}

void VertexStream::ReserveBuffer(std::size_t vertices) {
  // Remembered for attributes declared later. Only capacity is set aside; the vertex count does
  // not change.
  reserved_ = vertices;
  for (auto& a : attributes_) a.data.reserve(vertices * a.components);
}

const VertexStream::Attribute* VertexStream::Find(VertexAttribute attribute) const {
  for (const auto& a : attributes_)
    if (a.attribute == attribute) return &a;
  return nullptr;
}

int VertexStream::GetAttributeIndex(VertexAttribute attribute) const {
  for (std::size_t i = 0; i < attributes_.size(); ++i)
    if (attributes_[i].attribute == attribute) return static_cast<int>(i);
  return -1;
}

bool VertexStream::PushVertexData(VertexAttribute attribute, const value::Value& value) {
  return PushVertexData(attribute, ValueComponents(value));
}

bool VertexStream::PushVertexData(VertexAttribute attribute, const std::vector<float>& components) {
  const int index = GetAttributeIndex(attribute);
  if (index < 0) {
    Error("VertexStream: attribute " + std::to_string(attribute) + " is not declared");
    return false;
  }
  Attribute& a = attributes_[index];
  // The current vertex count, taken as an index from 0, names the place just past the last vertex,
  // which makes Write append.
  return Write(a, a.vertexCount(), components);
}

// The vertex counts from 0 here and must be a held one or the one right after the last, since the
// array grows by a single vertex at most.
bool VertexStream::Write(Attribute& a, std::size_t vertex, std::span<const float> components) {
  if (static_cast<int>(components.size()) != a.components) {
    Error("VertexStream: attribute " + std::to_string(a.attribute) + " takes " +
          std::to_string(a.components) + " components, the value has " + std::to_string(components.size()));
    return false;
  }
  const std::size_t at = vertex * a.components;
  // With three components and six floats held, vertex 2 starts at 6 and grows the array, while
  // vertex 1 starts at 3 and overwrites.
  if (at == a.data.size()) a.data.resize(at + components.size());
  for (std::size_t c = 0; c < components.size(); ++c)  // what the stream holds is what a draw reads back
    a.data[at + c] = a.storedType == DT_HALF_FLOAT ? HalfRounded(components[c]) : components[c];
  Changed();
  return true;
}

// Attribute indices count from 0 but vertices from 1, so callers subtract one before they pass the
// vertex to Write.
VertexStream::Attribute* VertexStream::WritableVertex(int attributeIndex, std::int64_t vertex) {
  if (attributeIndex < 0 || attributeIndex >= static_cast<int>(attributes_.size())) {
    Error("VertexStream: no attribute at index " + std::to_string(attributeIndex));
    return nullptr;
  }
  Attribute& a = attributes_[attributeIndex];
  if (vertex < 1 || static_cast<std::size_t>(vertex) > a.vertexCount()) {
    Error("VertexStream: vertex " + std::to_string(vertex) + " is outside 1.." +
          std::to_string(a.vertexCount()));
    return nullptr;
  }
  return &a;
}

bool VertexStream::ChangeVertexDataWithAttributeFast(int attributeIndex, std::int64_t vertex,
                                                     const value::Value& value) {
  Attribute* a = WritableVertex(attributeIndex, vertex);
  return a && Write(*a, static_cast<std::size_t>(vertex - 1), ValueComponents(value));
}

bool VertexStream::ChangeVertexDataWithAttributeFast(int attributeIndex, std::int64_t vertex,
                                                     const maths::vector4& value) {
  Attribute* a = WritableVertex(attributeIndex, vertex);
  if (!a) return false;
  const std::array<float, 4> components{value.x, value.y, value.z, value.w};
  // Passes just as many components as the attribute has, so Write's width check holds: a
  // two-component attribute takes x and y and ignores the rest.
  return Write(*a, static_cast<std::size_t>(vertex - 1),
               std::span<const float>(components.data(), static_cast<std::size_t>(a->components)));
}

bool VertexStream::SetAttributeData(VertexAttribute attribute, std::vector<float> data) {
  const int index = GetAttributeIndex(attribute);
  // Empty data counts as whole vertices and empties the attribute. The new length need not match
  // the old one.
  if (index < 0 || data.size() % static_cast<std::size_t>(attributes_[index].components) != 0) {
    Error("VertexStream: attribute " + std::to_string(attribute) +
          " is not declared or the data is not whole vertices");
    return false;
  }
  Attribute& a = attributes_[index];
  if (a.storedType == DT_HALF_FLOAT)
    for (float& f : data) f = HalfRounded(f);
  a.data = std::move(data);
  Changed();
  return true;
}

bool VertexStream::ChangeVertexDataArray(VertexAttribute attribute, std::int64_t first, int components,
                                         std::span<const float> values) {
  return ChangeVertexDataArray(attribute, first, components, values, 1.0f);
}

// Overwrites held vertices and never adds any. Fewer components than the attribute has are
// allowed: they fill the leading ones of each vertex and leave the others alone.
bool VertexStream::ChangeVertexDataArray(VertexAttribute attribute, std::int64_t first, int components,
                                         std::span<const float> values, float scale) {
  const int index = GetAttributeIndex(attribute);
  Attribute* a = index < 0 ? nullptr : &attributes_[static_cast<std::size_t>(index)];
  if (!a || components < 1 || components > a->components || values.size() % components != 0) {
    Error("VertexStream: attribute " + std::to_string(attribute) + " is not declared or takes no " +
          std::to_string(components) + "-component array");
    return false;
  }
  const auto count = static_cast<std::int64_t>(values.size() / static_cast<std::size_t>(components));
  // With five vertices held and first at 3, three vertices end at 5 and fit, while four would end
  // at 6 and are refused.
  if (first < 1 || first - 1 + count > static_cast<std::int64_t>(a->vertexCount())) {
    Error("VertexStream: vertices " + std::to_string(first) + ".." + std::to_string(first - 1 + count) +
          " are outside 1.." + std::to_string(a->vertexCount()));
    return false;
  }
  const bool half = a->storedType == DT_HALF_FLOAT;
  const float* from = values.data();
  // Equal widths mean that source and target are both packed, so no stride is needed.
  if (!half && components == a->components) {
    // Whole vertices of float storage: one pass over the block.
    float* to = a->data.data() + static_cast<std::ptrdiff_t>((first - 1) * components);
    const std::size_t size = values.size();
    if (scale == 1.0f)
      std::copy(values.begin(), values.end(), to);
    else
      for (std::size_t i = 0; i < size; ++i) to[i] = from[i] * scale;
  } else if (half && (components == 1 || components == 2 || components == 4)) {
    // The attribute's own width is the stride, so a narrower array skips the components it does
    // not supply.
    float* to = a->data.data() + static_cast<std::ptrdiff_t>((first - 1) * a->components);
    if (components == 1)
      WriteHalfRounded<1>(values, scale, to, a->components);
    else if (components == 2)
      WriteHalfRounded<2>(values, scale, to, a->components);
    else
      WriteHalfRounded<4>(values, scale, to, a->components);
  } else {
    // Left for this loop are three-component arrays into half floats and arrays narrower than an
    // attribute of float storage.
    for (std::int64_t v = 0; v < count; ++v) {
      float* to = &a->data[static_cast<std::size_t>((first - 1 + v) * a->components)];
      for (int c = 0; c < components; ++c, ++from) {
        const float value = *from * scale;
        to[c] = half ? HalfRounded(value) : value;
      }
    }
  }
  if (count > 0) {
    // A first of 0 means no range yet and must not enter the minimum. Otherwise the ranges merge
    // into one that spans both: 4..6 and then 2..3 gives 2..6. An empty array leaves the range
    // alone.
    dirtyFirst_ = dirtyFirst_ ? std::min(dirtyFirst_, first) : first;
    dirtyLast_ = std::max(dirtyLast_, first - 1 + count);
  }
  Changed();
  return true;
}

void VertexStream::CopyFrom(const VertexStream& other) {
  // The watchers stay with their own stream; only the attributes and the reserved count are
  // copied. The whole content then counts as touched, in place of any earlier range.
  if (&other == this) return;
  attributes_ = other.attributes_;
  reserved_ = other.reserved_;
  const auto count = static_cast<std::int64_t>(GetVertexCount());
  dirtyFirst_ = count ? 1 : 0;
  dirtyLast_ = count;
  Changed();
}

bool VertexStream::SetReflushInterval(std::int64_t first, std::int64_t last) {
  const auto count = static_cast<std::int64_t>(GetVertexCount());
  if (first < 1 || last < first || last > count) {
    Error("VertexStream: range " + std::to_string(first) + ".." + std::to_string(last) + " is outside 1.." +
          std::to_string(count));
    return false;
  }
  // Widens the pending range instead of replacing it. No data changes here, so the revision stays
  // and no watcher is called.
  dirtyFirst_ = dirtyFirst_ ? std::min(dirtyFirst_, first) : first;
  dirtyLast_ = std::max(dirtyLast_, last);
  return true;
}

void VertexStream::Clear() {
  // Declarations and reserved capacity stay, so the stream can be filled again without declaring
  // its attributes anew.
  for (auto& a : attributes_) a.data.clear();
  dirtyFirst_ = dirtyLast_ = 0;
  Changed();
}

bool VertexStream::SwapVertexData(VertexAttribute attribute, std::vector<float>& data) {
  const int index = GetAttributeIndex(attribute);
  // Swapped data is taken as it is, without rounding, so attributes stored as half floats are
  // refused.
  if (index < 0 || attributes_[index].storedType != DT_FLOAT) {
    Error("VertexStream: attribute " + std::to_string(attribute) + " is not declared as stored floats");
    return false;
  }
  Attribute& a = attributes_[index];
  // Cuts off an incomplete last vertex: 10 floats for three components become 9. The caller gets
  // the previous array back in exchange.
  data.resize(data.size() - data.size() % static_cast<std::size_t>(a.components));
  a.data.swap(data);
  const auto count = static_cast<std::int64_t>(GetVertexCount());
  dirtyFirst_ = count ? 1 : 0;
  dirtyLast_ = count;
  Changed();
  return true;
}

void VertexStream::Changed() {
  // Counted up before the calls, so a watcher already sees the new revision. A watcher must not
  // remove itself during its call, because erasing would invalidate this loop's iteration.
  ++revision_;
  for (VertexStreamWatcher* watcher : watchers_) watcher->VertexStreamChanged();
}

void VertexStream::Unwatch(VertexStreamWatcher* watcher) {
  auto it = std::find(watchers_.begin(), watchers_.end(), watcher);
  // Takes out one entry a call and ignores a watcher that is not in the list.
  if (it != watchers_.end()) watchers_.erase(it);
}

std::optional<std::vector<maths::vector3>> VertexStream::Triples(VertexAttribute attribute) const {
  const Attribute* a = Find(attribute);
  // Nothing is returned for an attribute that is undeclared or too narrow; a declared one without
  // vertices gives an empty list. A fourth component is dropped.
  if (!a || a->components < 3) return std::nullopt;
  std::vector<maths::vector3> out(a->vertexCount());
  const auto stride = static_cast<std::size_t>(a->components);
  for (std::size_t v = 0; v < out.size(); ++v)
    out[v] = maths::vector3(a->data[v * stride], a->data[v * stride + 1], a->data[v * stride + 2]);
  return out;
}

std::optional<std::vector<maths::vector4>> VertexStream::GetColorData() const {
  const Attribute* a = Find(ATTRIBUTE_COLOR0);
  if (!a || a->components < 3) return std::nullopt;
  const auto byte = [](float channel) {
    // NaN has to go before the clamp, which would let it through; infinities become 0 as well. A
    // channel of 0.5 gives 127.5 and rounds to 128.
    return std::round(std::clamp(std::isfinite(channel) ? channel : 0.0f, 0.0f, 1.0f) * 255.0f);
  };
  std::vector<maths::vector4> out(a->vertexCount());
  const auto stride = static_cast<std::size_t>(a->components);
  for (std::size_t v = 0; v < out.size(); ++v) {
    const float* c = &a->data[v * stride];
    // The channels remain floats, now from 0 to 255, and a colour without alpha gets 255.
    out[v] = maths::vector4(byte(c[0]), byte(c[1]), byte(c[2]), stride > 3 ? byte(c[3]) : 255.0f);
  }
  return out;
}

std::size_t VertexStream::GetVertexCount() const {
  if (attributes_.empty()) return 0;
  std::size_t count = attributes_.front().vertexCount();
  // Attributes are filled separately, so a vertex counts once all of them hold it: 10 positions
  // and 8 colours make 8 vertices, and a declared but empty attribute makes 0.
  for (const auto& a : attributes_) count = std::min(count, a.vertexCount());
  return count;
}

// Takes 64 bits so that negative and oversized indices are seen before they are narrowed. For
// IT_UINT16, 65535 passes and 65536 is refused.
bool IndicesStream::Check(std::int64_t index) const {
  const std::int64_t limit = type_ == IT_UINT16 ? 0xFFFF : 0xFFFFFFFFll;
  if (index < 0 || index > limit) {
    Error("IndicesStream: index " + std::to_string(index) + " is outside 0.." + std::to_string(limit));
    return false;
  }
  return true;
}

bool IndicesStream::PushIndicesData(std::int64_t index) {
  if (!Check(index)) return false;
  indices_.push_back(static_cast<std::uint32_t>(index));
  ++revision_;
  return true;
}

bool IndicesStream::SwapIndices(std::vector<std::uint32_t>& indices) {
  // Other index types need no check, since a 32-bit element cannot exceed their limit. On a
  // refusal nothing is swapped and the caller keeps its list.
  if (type_ == IT_UINT16)
    for (std::uint32_t i : indices)
      if (!Check(i)) return false;
  indices_.swap(indices);
  ++revision_;
  return true;
}

bool IndicesStream::SetIndices(std::vector<std::uint32_t> indices) {
  // The whole list is checked before the move, so one bad index leaves the held list and the
  // revision as they were.
  for (std::uint32_t index : indices)
    if (!Check(index)) return false;
  indices_ = std::move(indices);
  ++revision_;
  return true;
}

bool IndicesStream::ChangeIndicesData(std::int64_t position, std::int64_t index) {
  // Positions count from 0, unlike the vertex numbers of VertexStream. The sign is tested before
  // the cast, which would turn a negative position into a huge one.
  if (position < 0 || static_cast<std::size_t>(position) >= indices_.size()) {
    Error("IndicesStream: position " + std::to_string(position) + " is outside the stream");
    return false;
  }
  if (!Check(index)) return false;
  indices_[static_cast<std::size_t>(position)] = static_cast<std::uint32_t>(index);
  ++revision_;
  return true;
}

}  // namespace glimmora::tamrixcore
