#pragma once
// The shape both full-screen face-lift post effects share (`pfacelifting`, `pfaceliftingMicroShaping`):
// each frame the picture drawn so far is redrawn into the cleared Output through a static grid of
// cells with a warp material, which the face-lift driver feeds through the parameters it registers on
// the effect. The effect creates the uniform slots, the grid and the drawable, sets the slots' start
// values, keeps the aspect ratio current and draws, the picture sampled clamped while it is drawn.
//
// Its values and the driver's are one set: every value the effect writes after its start goes
// through the engine's material of the effect, where the driver's registered parameters write too, so
// the later write wins.
//
// A grid effect whose warp says where it can move the picture (MovingArea) draws the grid's cells
// only round that area: the rest of the picture, sampled where it lies, is drawn as at most four
// rectangles whose corners are grid vertices, so no pixel between them and the cells is left out.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/gpu/mesh_data.h"
#include "platform/gpu/uniform_value.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "posteffect/effect.h"

namespace glimmora::facelift {

// Tesslate's grid of columns x rows cells over [-1, 1], not flat, flipped (v = 0 at y = -1).
gpu::MeshData WarpGrid(int columns, int rows);
// A tessellated grid's positions (z 0), first texture coordinates and indices; empty when it lacks one.
gpu::MeshData MeshOf(const tamrixcore::VertexStreamPtr& vertices,
                     const tamrixcore::IndicesStreamPtr& indices);

// What tells one grid effect from the other.
struct GridWarpShape {
  std::string_view material;
  std::span<const std::string_view> slots;  // in the order the effect creates them
  int columns = 0, rows = 0;
};

class GridWarpEffect : public posteffect::Effect {
 public:
  GridWarpEffect(const posteffect::EffectServices& services, GridWarpShape shape, int queue)
      : Effect(services), shape_(shape), queue_(queue) {}

  std::optional<int> Initialize(posteffect::EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override { return posteffect::kSceneOnly; }

  float aspect_ratio() const { return aspect_ratio_; }
  // Draws through a grid of its own from the next frame on (a finer one follows the warp more closely
  // between the vertices; the effect's own grid is the coarsest within half a pixel of a fine one).
  void SetGrid(int columns, int rows);
  // Draws every cell of the grid, whatever the warp moves (the picture is the same).
  void DrawEveryCell(bool every) {
    every_cell_ = every;
    drawn_ = {};
  }
  // The cells of the grid the last frame drew (columns and rows of vertices, first to last).
  struct CellBand {
    int first_column = 0, last_column = 0, first_row = 0, last_row = 0;
    bool empty() const { return first_column >= last_column || first_row >= last_row; }
    friend bool operator==(const CellBand&, const CellBand&) = default;
  };
  std::optional<CellBand> DrawnCells() const { return drawn_; }
  tamrixcore::TextureWrap WrapS = tamrixcore::TW_CLAMP_TO_EDGE;
  tamrixcore::TextureWrap WrapT = tamrixcore::TW_CLAMP_TO_EDGE;

 protected:
  // The start value of a slot (the aspect slot gets the target's aspect ratio); none leaves it unset.
  virtual std::optional<value::Value> StartValue(std::string_view slot, float aspect) const = 0;
  // The box (min x, min y, max x, max y, in the grid's coordinates) outside which the warp leaves
  // every point where it is, for the values the next draw uses; a box with min above max: it moves
  // nothing; none: it may move any point.
  virtual std::optional<maths::vector4> MovingArea() { return std::nullopt; }
  // The value the next draw gives a uniform of the material.
  std::optional<gpu::UniformValue> MaterialValue(std::string_view name);

 private:
  // Writes a slot through the engine's material once the effect runs, else on its GPU material.
  void Write(std::size_t slot, const value::Value& value);
  // The cells round the moving area (all of them when it is not known).
  CellBand BandFor(const std::optional<maths::vector4>& area) const;
  // Makes the drawable draw that band; false when the mesh cannot be changed.
  bool DrawBand(const CellBand& band);

  GridWarpShape shape_;
  int queue_;
  gpu::MaterialHandle material_{};
  gpu::RenderObject drawable_{};
  gpu::MeshData grid_;  // every cell
  int columns_ = 0, rows_ = 0;
  bool every_cell_ = false;
  std::optional<CellBand> drawn_;  // what the drawable draws now
  std::vector<int> slots_;
  int diffuseSlot_ = 0;
  float aspect_ratio_ = 1.0f;
};

// Registers a grid warp effect of type E under its script path.
template <typename E>
void RegisterGridWarpEffect(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials, std::string_view scriptPath) {
  tamrixcore::IMaterialSystem* slots = &materials;
  catalogue.Register(std::string(scriptPath),
                     [slots](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
                       return std::make_unique<E>(posteffect::EffectServices{entity, resources, *slots});
                     });
}

}  // namespace glimmora::facelift
