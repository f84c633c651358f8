/*
 * Turns glTF accessor bytes into flat vectors, element after element. A read first resolves
 * accessor, view and buffer into a checked Layout, then sizes its output from the checked count,
 * and last walks the elements, decoding each component through a double. The model is only read,
 * and a bad layout throws before the output is allocated.
 */
#include "meshimport/accessors.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>

namespace glimmora::meshimport {
namespace {

const tinygltf::Accessor& AccessorAt(const tinygltf::Model& model, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
    throw ImportError("accessor " + std::to_string(index) + " does not exist");
  return model.accessors[static_cast<std::size_t>(index)];
}

// The address may be unaligned, hence memcpy into a local instead of a pointer cast. A double
// holds every unnormalised value of these types exactly, 32-bit unsigned ones included, so
// ReadIntegers loses nothing on the way.
double Component(const unsigned char* at, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, at, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? *at / 255.0 : *at;
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      // A signed byte reaches -128, and -128 / 127 is about -1.008, so the clamp keeps the result
      // within -1..1.
      return normalized ? std::max(static_cast<std::int8_t>(*at) / 127.0, -1.0)
                        : static_cast<std::int8_t>(*at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t v;
      std::memcpy(&v, at, 2);
      return normalized ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      std::int16_t v;
      std::memcpy(&v, at, 2);
      return normalized ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      std::uint32_t v;
      std::memcpy(&v, at, 4);
      return v;
    }
    default:
      throw ImportError("unsupported accessor component type " + std::to_string(type));
  }
}

// Where an accessor's elements lie, checked against its view and buffer before anything is read
// (so that a count the buffer cannot hold allocates nothing).
struct Layout {
  // Points into the model's own buffer, so a Layout must not outlive the model.
  const unsigned char* data = nullptr;
  std::size_t count = 0;
  std::size_t stride = 0;
  std::size_t size = 0;  // bytes of one component
  int componentType = 0;
  bool normalized = false;
};

Layout Locate(const tinygltf::Model& model, int index, int components) {
  const tinygltf::Accessor& a = AccessorAt(model, index);
  const std::string name = "accessor " + std::to_string(index);
  const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  if (have != components)
    throw ImportError(name + " has " + std::to_string(have) + " components, " + std::to_string(components) +
                      " are wanted");
  if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
    throw ImportError(name + " has no buffer view");
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
    throw ImportError("buffer view " + std::to_string(a.bufferView) + " has no buffer");
  const auto& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  // ByteStride gives the packed element size when the view sets no stride, and -1 for a layout it
  // rejects.
  const int stride = a.ByteStride(view);
  if (size <= 0 || stride <= 0) throw ImportError(name + " has a bad layout");
  const std::size_t start = view.byteOffset + a.byteOffset;
  // A view that claims more bytes than its buffer holds is cut at the buffer's real end.
  const std::size_t end = std::min(data.size(), view.byteOffset + view.byteLength);
  const std::size_t element = static_cast<std::size_t>(size) * static_cast<std::size_t>(components);
  // Testing start > end first keeps the unsigned end - start from wrapping. The last element needs
  // only its own bytes, not a full stride: 4 elements of 12 bytes at stride 16 take 3 * 16 + 12 =
  // 60, and with 60 left (60 - 12) / 16 = 3 just passes. Dividing avoids the overflow that count *
  // stride could have.
  if (start > end ||
      (a.count > 0 &&
       (end - start < element || (end - start - element) / static_cast<std::size_t>(stride) < a.count - 1)))
    throw ImportError(name + " runs past the end of its buffer");
  return {data.data() + start, a.count,     static_cast<std::size_t>(stride), static_cast<std::size_t>(size),
          a.componentType,     a.normalized};
}

// Calls read(element, component, pointer, type, normalized) for every component of every element.
template <class Read>
void Walk(const Layout& at, int components, Read read) {
  for (std::size_t e = 0; e < at.count; ++e)
    for (int c = 0; c < components; ++c)
      read(e, c, at.data + e * at.stride + static_cast<std::size_t>(c) * at.size, at.componentType,
           at.normalized);
}

}  // namespace

std::vector<float> ReadFloats(const tinygltf::Model& model, int accessor, int components) {
  const Layout at = Locate(model, accessor, components);
  std::vector<float> out(at.count * static_cast<std::size_t>(components));
  Walk(at, components, [&](std::size_t e, int c, const unsigned char* at, int type, bool normalized) {
    out[e * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
        static_cast<float>(Component(at, type, normalized));
  });
  return out;
}

std::vector<std::uint32_t> ReadIntegers(const tinygltf::Model& model, int accessor, int components) {
  const Layout at = Locate(model, accessor, components);
  std::vector<std::uint32_t> out(at.count * static_cast<std::size_t>(components));
  Walk(at, components, [&](std::size_t e, int c, const unsigned char* at, int type, bool) {
    // Throws at the first component of a float accessor rather than truncating fractions.
    if (type == TINYGLTF_COMPONENT_TYPE_FLOAT) throw ImportError("whole numbers are stored as floats");
    // Passing false ignores the normalised flag, so a stored byte 255 stays 255 instead of
    // becoming 1.
    out[e * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
        static_cast<std::uint32_t>(Component(at, type, false));
  });
  return out;
}

// Checks only the index; the count is the one the model declares, not yet held against the buffer.
std::size_t ElementCount(const tinygltf::Model& model, int accessor) {
  return AccessorAt(model, accessor).count;
}

}  // namespace glimmora::meshimport
