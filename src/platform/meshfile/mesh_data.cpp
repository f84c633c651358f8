/*
 * Lookups and measurements over the plain mesh and skeleton values, by linear search with the
 * first match winning.
 */
#include "platform/meshfile/mesh_data.h"

#include <glm/common.hpp>

namespace glimmora::meshfile {

// The pointer leads into streams and is invalid once that vector grows.
const Stream* Mesh::Find(int attribute) const {
  for (const Stream& s : streams)
    if (s.attribute == attribute) return &s;
  return nullptr;
}

Stream* Mesh::Find(int attribute) {
  for (Stream& s : streams)
    if (s.attribute == attribute) return &s;
  return nullptr;
}

std::size_t Mesh::VertexCount() const {
  const Stream* p = Find(kPosition);
  // The test for zero components prevents a division by zero; 12 floats of 3 components give 4.
  return p && p->components > 0 ? p->data.size() / static_cast<std::size_t>(p->components) : 0;
}

Box Mesh::PositionBox() const {
  Box box;
  const Stream* p = Find(kPosition);
  if (!p || p->components != 3 || p->data.size() < 3) return box;
  // Starts from the first vertex, not from zero, so the origin is not drawn in: x values 2 and 5
  // give 2 to 5.
  box.min = box.max = {p->data[0], p->data[1], p->data[2]};
  for (std::size_t i = 3; i + 3 <= p->data.size(); i += 3) {
    const maths::vector3 v{p->data[i], p->data[i + 1], p->data[i + 2]};
    box.min = glm::min(box.min, v);
    box.max = glm::max(box.max, v);
  }
  return box;
}

int Skeleton::Find(const std::string& name) const {
  for (std::size_t i = 0; i < joints.size(); ++i)
    if (joints[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace glimmora::meshfile
