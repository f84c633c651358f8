/*
 * Redraws the scene through a vertex grid with a warp material, rebuilding the mesh only when the
 * set of cells worth drawing changes. Initialize creates the slots, material, grid and drawable;
 * drawing, resizing and grid changes do nothing until there is a material. Each Process turns the
 * moving area into a band of vertex lines, has the mesh hold single cells inside that band and
 * large rectangles round it, then draws. drawn_ records the band the mesh holds, so whatever
 * replaces the mesh must set it too.
 */
#include "facelift/grid_warp_effect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/logging.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/material_entity.h"
#include "posteffect/passes.h"
#include "render/nodes/node_utility.h"

namespace glimmora::facelift {
namespace {

constexpr std::string_view kAspectSlot = "UNIFORM_RATIOASPECT";

// Height over width: 1000 x 500 gives 0.5. A width of zero gives 1 instead of a division by zero.
float AspectOf(maths::vector2 size) {
  return size.x > 0.0f ? size.y / size.x : 1.0f;
}

// The vertex line at or before (first) or at or after (last) a coordinate of the grid's [-1, 1], one
// line further out, within 0 to `cells`.
int LineBefore(float at, int cells) {
  // With 10 cells, 0.25 lies at 6.25, so this gives 6 - 1 = 5 and LineAfter gives 7 + 1 = 8. The
  // clamp keeps a box that reaches past the picture on lines the grid has.
  return std::clamp(static_cast<int>(std::floor((at + 1.0f) * 0.5f * static_cast<float>(cells))) - 1, 0,
                    cells);
}
int LineAfter(float at, int cells) {
  return std::clamp(static_cast<int>(std::ceil((at + 1.0f) * 0.5f * static_cast<float>(cells))) + 1, 0,
                    cells);
}

// A mesh of some of a grid's vertices and triangles: vertices are taken over as they are first named.
class PartOfGrid {
 public:
  PartOfGrid(const gpu::MeshData& grid, int columns) : grid_(grid), stride_(columns + 1) {
    index_.assign(grid.positions.size(), -1);
  }
  // The rectangle between vertex columns c0 < c1 and rows r0 < r1 as two triangles, split as the
  // grid splits its cells.
  void Rectangle(int c0, int r0, int c1, int r1) {
    // DrawBand passes rectangles without width or height when the band touches the grid's edge;
    // they add nothing.
    if (c0 >= c1 || r0 >= r1) return;
    const uint32_t a = Vertex(c0, r0), b = Vertex(c0, r1), c = Vertex(c1, r1), d = Vertex(c1, r0);
    for (uint32_t i : {a, b, c, a, c, d}) mesh_.indices.push_back(i);
  }
  // Ends the use of this object: index_ would still name vertices that have been moved out.
  gpu::MeshData Take() { return std::move(mesh_); }

 private:
  uint32_t Vertex(int column, int row) {
    // A row holds columns + 1 vertices: with 10 columns, column 3 of row 2 is 2 * 11 + 3 = 25.
    const std::size_t at =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(column);
    if (index_[at] < 0) {
      index_[at] = static_cast<int>(mesh_.positions.size());
      mesh_.positions.push_back(grid_.positions[at]);
      if (!grid_.uvs.empty()) mesh_.uvs.push_back(grid_.uvs[at]);
    }
    return static_cast<uint32_t>(index_[at]);
  }

  // Held by reference, so the grid must outlive this object.
  const gpu::MeshData& grid_;
  int stride_;
  // Per grid vertex its place in mesh_, or -1 until a rectangle first names it; shared corners are
  // thus stored once.
  std::vector<int> index_;
  gpu::MeshData mesh_;
};

}  // namespace

gpu::MeshData WarpGrid(int columns, int rows) {
  const render::NodeUtility::Grid grid =
      render::NodeUtility::Tesslate(columns, rows, /*flat=*/false, /*flip=*/true);
  return MeshOf(grid.vertices, grid.indices);
}

gpu::MeshData MeshOf(const tamrixcore::VertexStreamPtr& vertices,
                     const tamrixcore::IndicesStreamPtr& indices) {
  gpu::MeshData mesh;
  if (!vertices || !indices) return mesh;
  const auto* positions = vertices->Find(tamrixcore::ATTRIBUTE_POSITION);
  const auto* coords = vertices->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  if (!positions || !coords) return mesh;
  const std::size_t count = positions->vertexCount();
  mesh.positions.reserve(count);
  mesh.uvs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Steps by the stream's own component count but reads two values, so a stream with three
    // components per vertex works as well.
    const float* p = &positions->data[i * static_cast<std::size_t>(positions->components)];
    const float* t = &coords->data[i * static_cast<std::size_t>(coords->components)];
    mesh.positions.emplace_back(p[0], p[1], 0.0f);
    mesh.uvs.emplace_back(t[0], t[1]);
  }
  mesh.indices = indices->Indices();
  return mesh;
}

std::optional<int> GridWarpEffect::Initialize(posteffect::EffectHost& host, maths::vector2 size) {
  WrapS = WrapT = tamrixcore::TW_CLAMP_TO_EDGE;
  slots_.clear();
  // slots_ runs parallel to shape_.slots: one index serves both, here and in Resizeview and Write.
  for (std::string_view slot : shape_.slots)
    slots_.push_back(host.NewParameterSlot(tamrixcore::UNIFORM, slot));
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  columns_ = shape_.columns;
  rows_ = shape_.rows;
  grid_ = WarpGrid(columns_, rows_);
  material_ = host.CreateMaterial(shape_.material);
  if (!material_) {
    core::ERROR("facelift: the warp material " + std::string(shape_.material) + " does not load");
    return std::nullopt;
  }
  drawable_ = host.CreateRenderObject(grid_);
  // The new drawable already holds the full grid, so a first frame that needs every cell uploads
  // nothing.
  drawn_ = CellBand{0, columns_, 0, rows_};
  aspect_ratio_ = AspectOf(size);
  for (std::size_t i = 0; i < shape_.slots.size(); ++i)
    if (const auto start = StartValue(shape_.slots[i], aspect_ratio_))
      host.SetParameter(material_, slots_[i], *start);
  return queue_;
}

void GridWarpEffect::SetGrid(int columns, int rows) {
  if (!material_) return;
  gpu::MeshData grid = WarpGrid(columns, rows);
  // An empty tessellation leaves the current grid in use. Counts, grid, drawable and drawn_ change
  // together, since DrawBand indexes grid_ by the counts.
  if (grid.positions.empty()) return;
  columns_ = columns;
  rows_ = rows;
  grid_ = std::move(grid);
  drawable_ = Host().CreateRenderObject(grid_);
  drawn_ = CellBand{0, columns_, 0, rows_};
}

std::optional<gpu::UniformValue> GridWarpEffect::MaterialValue(std::string_view name) {
  if (!material_) return std::nullopt;
  return Host().Device().GetParameter(material_, name);
}

GridWarpEffect::CellBand GridWarpEffect::BandFor(const std::optional<maths::vector4>& area) const {
  if (!area || every_cell_) return {0, columns_, 0, rows_};
  // The comparisons are negated so that a NaN bound also ends here. The empty band makes DrawBand
  // cover the picture with one rectangle.
  if (!(area->x <= area->z) || !(area->y <= area->w)) return {};  // nothing moves (or no box at all)
  return {LineBefore(area->x, columns_), LineAfter(area->z, columns_), LineBefore(area->y, rows_),
          LineAfter(area->w, rows_)};
}

bool GridWarpEffect::DrawBand(const CellBand& band) {
  if (drawn_ && *drawn_ == band) return true;
  PartOfGrid part(grid_, columns_);
  if (band.empty()) {
    part.Rectangle(0, 0, columns_, rows_);
  } else {
    for (int row = band.first_row; row < band.last_row; ++row)
      for (int column = band.first_column; column < band.last_column; ++column)
        part.Rectangle(column, row, column + 1, row + 1);
    // Two full-width strips before and after the band's rows, then the pieces beside it, kept to
    // those rows so that nothing overlaps. On 10 x 10 cells with columns 3 to 6 and rows 2 to 5:
    // rows 0 to 2, rows 5 to 10, then columns 0 to 3 and 6 to 10 of rows 2 to 5.
    part.Rectangle(0, 0, columns_, band.first_row);
    part.Rectangle(0, band.last_row, columns_, rows_);
    part.Rectangle(0, band.first_row, band.first_column, band.last_row);
    part.Rectangle(band.last_column, band.first_row, columns_, band.last_row);
  }
  if (!drawable_.mesh || !Host().Device().UpdateMesh(drawable_.mesh, part.Take())) return false;
  // Set only after the update succeeded, so a band that failed is tried again at the next frame.
  drawn_ = band;
  return true;
}

void GridWarpEffect::Write(std::size_t slot, const value::Value& value) {
  if (tamrixcore::MaterialPtr engineSide = Host().Entity().GetMaterial(shape_.material)) {
    engineSide->SetParameter(slots_[slot], value);
    return;
  }
  Host().SetParameter(material_, slots_[slot], value);
}

void GridWarpEffect::Resizeview(maths::vector2 size) {
  if (!material_) return;
  aspect_ratio_ = AspectOf(size);
  for (std::size_t i = 0; i < shape_.slots.size(); ++i)
    if (shape_.slots[i] == kAspectSlot) Write(i, value::Value(maths::vector1{aspect_ratio_}));
}

void GridWarpEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                             gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!material_) return;
  posteffect::EffectHost& host = Host();
  const gpu::TextureHandle picture = host.GetAttachment(scene, tamrixcore::TA_COLOR_0);
  gpu::IDevice& device = host.Device();
  // The picture is sampled clamped while it is drawn, and gets its own wrap modes back afterwards.
  const std::optional<gpu::Sampling> before = device.GetSampling(picture);
  if (before) {
    gpu::Sampling during = *before;
    during.wrap_s = posteffect::GpuWrap(WrapS);
    during.wrap_t = posteffect::GpuWrap(WrapT);
    device.SetSampling(picture, during);
  }
  // When the narrow band cannot be uploaded, every cell is asked for instead, which needs no
  // upload if the mesh still holds them all.
  if (!DrawBand(BandFor(MovingArea()))) DrawBand(BandFor(std::nullopt));
  if (posteffect::BeginRenderPass(context, output, tamrixcore::CF_COLOR)) {
    host.SetParameter(material_, diffuseSlot_, gpu::UniformValue(picture));
    context.Draw(drawable_, material_);
    context.EndRenderPass();
  }
  // Stands outside the pass's branch, so the picture gets its sampling back even when no pass
  // began.
  if (before) device.SetSampling(picture, *before);
}

}  // namespace glimmora::facelift
