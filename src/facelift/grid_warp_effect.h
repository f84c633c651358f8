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
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/mesh_data.h"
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
  tamrixcore::TextureWrap WrapS = tamrixcore::TW_CLAMP_TO_EDGE;
  tamrixcore::TextureWrap WrapT = tamrixcore::TW_CLAMP_TO_EDGE;

 protected:
  // The start value of a slot (the aspect slot gets the target's aspect ratio); none leaves it unset.
  virtual std::optional<value::Value> StartValue(std::string_view slot, float aspect) const = 0;

 private:
  // Writes a slot through the engine's material once the effect runs, else on its GPU material.
  void Write(std::size_t slot, const value::Value& value);

  GridWarpShape shape_;
  int queue_;
  gpu::MaterialHandle material_{};
  gpu::RenderObject drawable_{};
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
