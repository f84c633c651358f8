#pragma once
// VertexStream: per-attribute vertex data. Attributes are declared with the type the caller gives,
// the type the stream stores and a component count, then filled per attribute in vertex order.
// Single vertices and changed ranges are counted from 1, ranges inclusive. The renderer reads the
// data as floats and uploads the range marked since its last upload. An attribute stored as half
// floats keeps its values rounded to half precision, as a draw would see them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/engine_type.h"
#include "value/native_object.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

// Told after every change of a stream's values or layout (a render keeps its box until then). A
// watcher stops watching before it goes away.
class VertexStreamWatcher {
 public:
  virtual void VertexStreamChanged() = 0;

 protected:
  ~VertexStreamWatcher() = default;
};

class VertexStream : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  struct Attribute {
    VertexAttribute attribute;
    DataType givenType;
    DataType storedType;
    int components;
    std::vector<float> data;  // components floats per vertex
    std::size_t vertexCount() const { return components > 0 ? data.size() / components : 0; }
  };

  // Declares an attribute (1 to 4 components); false with a message for a second declaration of the
  // same attribute or a bad component count.
  bool SetVertexType(VertexAttribute attribute, DataType givenType, DataType storedType, int components);
  void ReserveBuffer(std::size_t vertices);
  std::size_t ReservedVertices() const { return reserved_; }

  // Appends one vertex's value of the attribute: a number or a vector of the declared size.
  bool PushVertexData(VertexAttribute attribute, const value::Value& value);
  bool PushVertexData(VertexAttribute attribute, const std::vector<float>& components);
  // The position of the attribute among the declared ones (from 0), or -1.
  int GetAttributeIndex(VertexAttribute attribute) const;
  // Replaces the value of one vertex (from 1) of the attribute at that index.
  bool ChangeVertexDataWithAttributeFast(int attributeIndex, std::int64_t vertex, const value::Value& value);
  // The same for a vector4 into an attribute of any size, which takes the first of its components (a
  // position (x, y, z, 1) into three): in place, nothing allocated.
  bool ChangeVertexDataWithAttributeFast(int attributeIndex, std::int64_t vertex,
                                         const maths::vector4& value);
  // Replaces every value of a declared attribute at once (a mesh file's stream, a deformed pose);
  // false with a message for an undeclared attribute or a size that is not whole vertices.
  bool SetAttributeData(VertexAttribute attribute, std::vector<float> data);
  // Writes the first `components` components of consecutive vertices from `first` (from 1), taken
  // from `values` in vertex order, keeps their other components and marks them for upload; false with
  // a message (nothing written) for an undeclared attribute, a bad count or vertices beyond the stream.
  bool ChangeVertexDataArray(VertexAttribute attribute, std::int64_t first, int components,
                             std::span<const float> values);
  // The same with every value multiplied by `scale` on the way in (a tracked mesh at its scale).
  bool ChangeVertexDataArray(VertexAttribute attribute, std::int64_t first, int components,
                             std::span<const float> values, float scale);
  // Takes the other stream's attributes and values and marks every vertex for upload.
  void CopyFrom(const VertexStream& other);
  // Marks vertices first..last (from 1, inclusive) for upload.
  bool SetReflushInterval(std::int64_t first, std::int64_t last);
  void Clear();
  // Replaces a declared attribute's values at once (components floats per vertex, float storage
  // only) and marks every vertex for upload: for producers that rebuild a stream every frame.
  bool AssignVertexData(VertexAttribute attribute, std::vector<float> data) {
    return SwapVertexData(attribute, data);
  }
  // The same, handing the attribute's previous values back in `data` (a producer reuses the buffer).
  bool SwapVertexData(VertexAttribute attribute, std::vector<float>& data);

  const std::vector<Attribute>& Attributes() const { return attributes_; }
  const Attribute* Find(VertexAttribute attribute) const;
  // The number of whole vertices: the smallest count among the declared attributes.
  std::size_t GetVertexCount() const;
  // The positions and the normals as (x, y, z) triples in the mesh's own coordinates, the first vertex
  // first; nothing when the stream has no such attribute of three or more components.
  std::optional<std::vector<maths::vector3>> GetVertexData() const { return Triples(ATTRIBUTE_POSITION); }
  std::optional<std::vector<maths::vector3>> GetNormalData() const { return Triples(ATTRIBUTE_NORMAL); }
  std::optional<std::vector<maths::vector3>> Triples(VertexAttribute attribute) const;
  // The vertex colours (ATTRIBUTE_COLOR0) as bytes, each channel of the stored 0..1 clamped and
  // rounded to 0..255 as a colour attribute of unsigned bytes holds it, (red, green, blue, alpha) per
  // vertex, the first vertex first; alpha 255 for a colour of three components. Nothing when the
  // stream has no colour of three or more components.
  std::optional<std::vector<maths::vector4>> GetColorData() const;
  // The vertices (from 1) marked for upload and not yet taken; {0, 0} when none.
  std::pair<std::int64_t, std::int64_t> DirtyRange() const { return {dirtyFirst_, dirtyLast_}; }
  // The renderer takes the marked range after uploading it.
  void TakeDirtyRange() { dirtyFirst_ = dirtyLast_ = 0; }
  // Changes since creation; the renderer compares it with what it uploaded.
  std::uint64_t Revision() const { return revision_; }
  void Watch(VertexStreamWatcher* watcher) { watchers_.push_back(watcher); }
  void Unwatch(VertexStreamWatcher* watcher);

 private:
  // A new revision, told to the watchers.
  void Changed();
  bool Write(Attribute& a, std::size_t vertex, std::span<const float> components);
  // The attribute at that index when it holds the vertex (from 1); null with a message.
  Attribute* WritableVertex(int attributeIndex, std::int64_t vertex);
  std::vector<Attribute> attributes_;
  std::size_t reserved_ = 0;
  std::int64_t dirtyFirst_ = 0, dirtyLast_ = 0;
  std::uint64_t revision_ = 0;
  std::vector<VertexStreamWatcher*> watchers_;
};

// IndicesStream: 16- or 32-bit vertex indices, counted from 0.
class IndicesStream : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit IndicesStream(IndicesType type = IT_UINT16) : type_(type) {}

  IndicesType GetIndicesType() const { return type_; }
  void SetIndicesType(IndicesType type) { type_ = type; }
  void ReserveBuffer(std::size_t count) { indices_.reserve(count); }
  // Appends an index; false with a message for a negative one or one beyond the 16-bit range of a
  // 16-bit stream.
  bool PushIndicesData(std::int64_t index);
  // Replaces every index at once; false with a message (and nothing changed) when one is out of range.
  bool SetIndices(std::vector<std::uint32_t> indices);
  // The same, handing the previous indices back in `indices` (a producer reuses the buffer).
  bool SwapIndices(std::vector<std::uint32_t>& indices);
  // Replaces the index at a position counted from 0.
  bool ChangeIndicesData(std::int64_t position, std::int64_t index);
  void Clear() {
    indices_.clear();
    ++revision_;
  }
  std::size_t GetIndicesCount() const { return indices_.size(); }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  // The triangle list as 0-based indices, the first index first; nothing for a stream without any.
  std::optional<std::vector<std::uint32_t>> GetIndicesData() const {
    if (indices_.empty()) return std::nullopt;
    return indices_;
  }
  std::uint64_t Revision() const { return revision_; }

 private:
  bool Check(std::int64_t index) const;
  IndicesType type_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t revision_ = 0;
};

using VertexStreamPtr = std::shared_ptr<VertexStream>;
using IndicesStreamPtr = std::shared_ptr<IndicesStream>;

// Components of a value: a number gives one, a vector its size, a colour four.
std::vector<float> ValueComponents(const value::Value& value);

}  // namespace glimmora::tamrixcore
