#pragma once
// SubMesh: a part of a render's mesh to draw. A render with sub-meshes draws the draw range of its
// first one: `count` vertices (indices, for an indexed mesh) from `start`, kept within the mesh; a new
// sub-mesh draws nothing until its range is set. Producers that swap a stream of fixed capacity into
// a render every frame set the range to the part they filled.
#include <cstdint>
#include <memory>

namespace glimmora::tamrixcore {

class SubMesh {
 public:
  struct DrawRange {
    std::int64_t start = 0;
    std::int64_t count = 0;
  };

  // Negative numbers count as 0.
  void SetDrawRange(std::int64_t start, std::int64_t count) {
    range_ = {start < 0 ? 0 : start, count < 0 ? 0 : count};
  }
  DrawRange GetDrawRange() const { return range_; }

 private:
  DrawRange range_;
};

using SubMeshPtr = std::shared_ptr<SubMesh>;

}  // namespace glimmora::tamrixcore
