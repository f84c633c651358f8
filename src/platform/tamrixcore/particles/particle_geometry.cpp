// The geometry of the particles: billboard quads and mesh copies, written into the render's
// streams in one go per frame.
#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/particles/particle_renderer.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::tamrixcore {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// A unit quad round the origin, anticlockwise from the lower left. SheetUV and the index pattern
// in BuildBillboards both rely on this order.
constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

void Upload(const RenderPtr& render, std::vector<float>& positions, std::vector<float>& uvs,
            std::vector<float>& colors, std::vector<std::uint32_t>& indices) {
  // Without a render or one of its streams nothing is swapped, and the caller's vectors keep their
  // contents.
  if (!render) return;
  VertexStreamPtr vertices = render->GetVertexStream();
  IndicesStreamPtr list = render->GetIndexStream();
  if (!vertices || !list) return;
  // The streams' previous buffers come back and are filled again next frame.
  vertices->SwapVertexData(ATTRIBUTE_POSITION, positions);
  vertices->SwapVertexData(ATTRIBUTE_COORDNATE0, uvs);
  vertices->SwapVertexData(ATTRIBUTE_COLOR0, colors);
  list->SwapIndices(indices);
}

void PushColor(std::vector<float>& colors, const maths::vector4& c) {
  colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
}

// The corner offset of a billboard: sized, stretched along the motion, turned, disturbed.
maths::vector2 Corner(int k, const maths::vector2& extent, const maths::vector2& along, float stretch,
                      float cosA, float sinA) {
  // The turn comes before the stretch, so a billboard lengthens along its motion however it is
  // rotated. With the corner at (0.5, 0.5), motion (1, 0) and stretch 3, the part along the
  // motion, 0.5, is added twice more: (1.5, 0.5).
  maths::vector2 c(kCorners[k][0] * extent.x, kCorners[k][1] * extent.y);
  c = {c.x * cosA - c.y * sinA, c.x * sinA + c.y * cosA};
  if (stretch != 1.0f && along != maths::vector2(0.0f)) c += along * (glm::dot(c, along) * (stretch - 1.0f));
  return c;
}

// Texture coordinates of a billboard's corner within frame f of a sheet of tiles (row 0 on top).
maths::vector2 SheetUV(int k, float frame, const maths::vector2& tiles) {
  // The fraction of the frame is dropped and tiles are counted along the rows. Frame 5 of a 4 by 2
  // sheet is column 1, row 1; its lower left corner gets (0.25, 1) and its upper right (0.5, 0.5).
  // The column count must be at least 1, which SetTiles ensures.
  const int f = static_cast<int>(frame), columns = static_cast<int>(tiles.x);
  const float col = static_cast<float>(f % columns), row = static_cast<float>(f / columns);
  const float u = kCorners[k][0] + 0.5f, top = kCorners[k][1] > 0.0f ? 0.0f : 1.0f;
  return {(col + u) / tiles.x, (row + top) / tiles.y};
}

}  // namespace

void ParticleRenderer::BuildBillboards(const ParticlePool& pool, const EmitterSettings& settings,
                                       float time) {
  const std::size_t n = pool.Count();
  const ParticleAffector* anim = settings.Of(EA_PARTICLE_ANIMATION);
  const maths::vector2 tiles = anim ? anim->AnimationTiles() : maths::vector2(1.0f);
  // After the last upload these vectors hold the stream's former buffers. Resizing keeps old
  // contents, so the loop below has to write every element: 4 corners of 3, 2 and 4 reals, and 6
  // indices, for each particle.
  positions_.resize(n * 12), uvs_.resize(n * 8), colors_.resize(n * 16), indices_.resize(n * 6);
  for (std::size_t i = 0; i < n; ++i) {
    const maths::vector3& p = pool.position[i];
    const float a = pool.rotation[i].z * kDegrees, cosA = std::cos(a), sinA = std::sin(a);
    const maths::vector2 v(pool.velocity[i]);
    // Normalising a zero vector would give NaN, so a particle at rest gets a zero direction, which
    // Corner takes as no stretch.
    const maths::vector2 along = glm::length(v) > 0.0f ? glm::normalize(v) : maths::vector2(0.0f);
    const maths::vector2 extent = dimensions_ * pool.size[i];
    for (int k = 0; k < 4; ++k) {
      maths::vector2 c = Corner(k, extent, along, pool.stretch[i], cosA, sinA);
      // The phase differs for each corner and particle, so the quad is warped and not merely
      // shifted, and neighbours do not move in step.
      if (pool.disturbance[i] != 0.0f)
        c += pool.disturbance[i] *
             maths::vector2(std::sin(time * 17.0f + i * 4 + k), std::cos(time * 13.0f + i * 4 + k));
      float* out = &positions_[(i * 4 + k) * 3];
      // All four corners share the particle's z: the quad lies in the xy plane, and only the z
      // rotation and the x and y of the velocity shape it.
      out[0] = p.x + c.x, out[1] = p.y + c.y, out[2] = p.z;
      const maths::vector2 uv = SheetUV(k, pool.frame[i], tiles);
      uvs_[(i * 4 + k) * 2] = uv.x, uvs_[(i * 4 + k) * 2 + 1] = uv.y;
      std::copy_n(&pool.color[i].r, 4, &colors_[(i * 4 + k) * 4]);
    }
    const auto base = static_cast<std::uint32_t>(i * 4);
    std::uint32_t* out = &indices_[i * 6];
    // Two triangles share the diagonal from corner 0 to corner 2. Particle 2 has base 8 and gives
    // 8, 9, 10 and 8, 10, 11.
    out[0] = base, out[1] = base + 1, out[2] = base + 2, out[3] = base, out[4] = base + 2, out[5] = base + 3;
  }
  Upload(GetBillboardRender(), positions_, uvs_, colors_, indices_);
  // Empty buffers go to the other render, or meshes from an earlier frame would stay beside the
  // billboards. What comes back is freed with these locals.
  if (mesh_) {
    std::vector<float> none, noUV, noColor;
    std::vector<std::uint32_t> noIndex;
    Upload(mesh_, none, noUV, noColor, noIndex);
  }
}

void ParticleRenderer::BuildMeshes(const ParticlePool& pool) {
  // Each mesh vertex needs a texture coordinate at the same index, as meshUVs_ is read without a
  // check.
  const std::size_t n = pool.Count(), m = meshPositions_.size();
  positions_.clear(), uvs_.clear(), colors_.clear(), indices_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const maths::vector3 r = pool.rotation[i] * kDegrees;
    const maths::Quaternion turn = maths::Quaternion(r);
    const auto base = static_cast<std::uint32_t>(i * m);
    for (std::size_t v = 0; v < m; ++v) {
      // Scaled, then turned about the mesh's own origin, then moved; another order would swing or
      // scale the particle's position too.
      const maths::vector3 p = pool.position[i] + turn * (meshPositions_[v] * pool.size[i]);
      positions_.insert(positions_.end(), {p.x, p.y, p.z});
      uvs_.insert(uvs_.end(), {meshUVs_[v].x, meshUVs_[v].y});
      PushColor(colors_, pool.color[i]);
    }
    // Mesh indices count from 0 within one copy, so each copy is shifted by the vertices before
    // it: with 24 vertices, particle 2 adds 48.
    for (std::uint32_t index : meshIndices_) indices_.push_back(base + index);
  }
  Upload(GetMeshRender(), positions_, uvs_, colors_, indices_);
  if (billboard_) {
    std::vector<float> none, noUV, noColor;
    std::vector<std::uint32_t> noIndex;
    Upload(billboard_, none, noUV, noColor, noIndex);
  }
}

}  // namespace glimmora::tamrixcore
