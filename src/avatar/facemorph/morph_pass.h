#pragma once
// MorphPass: the pass that makes the face morph's output. It draws the two slot pictures over the
// 169-point morph mesh (defined.h): the vertices interpolated between the two faces, "TEXTURE0" (the
// SOURCE picture) sampled at the first texture coordinate and "TEXTURE1" (TARGET) at the second, the
// colours mixed by "ALPHA" (facemorph.material). Positions are normalised device coordinates, drawn
// as they stand, into the pass's target (RenderPassBase::SetFboSize).
//
// A slot's `points` after ResetBuffer are its 169 points in device coordinates (x, y flat) and its
// `texCoords` the same points as texture coordinates. The streams are made once, with all 169
// vertices; every change rewrites attribute values in place and marks vertices 1-169 for upload.
#include <map>
#include <span>
#include <string>

#include "avatar/facemorph/render_pass.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::avatar::facemorph {

class MorphPass : public RenderPassBase {
 public:
  static constexpr const char* kMaterial = "docs:facemorph/material/facemorph.material";

  // The streams (zero), the parameter names and the hidden render node at defined::SEQUENCE.
  MorphPass();

  // Rebuilds the slot from its picture's size and landmark list: its points, texture coordinates and
  // device positions. With texture coordinates and a texture, the slot's coordinate attribute and
  // texture parameter take them; a list that is not 258 numbers leaves the slot without points, and
  // the attribute and parameter keep what they had. The texture becomes the slot's either way.
  void ResetBuffer(int slot, const tamrixcore::TexturePtr& texture, maths::vector2 size,
                   std::span<const float> landmarks) override;
  // "ALPHA" = alpha; with points in both slots, the positions: exactly 0 the SOURCE points, exactly 1
  // the TARGET points, else SOURCE x (1 - alpha) + TARGET x alpha.
  void Update(float alpha);
  void UpdateBlendfactor(float alpha);
  // The base's Clear, and the parameter names are emptied.
  void Clear() override;

  std::map<int, std::string> texSlots;  // SOURCE "TEXTURE0", TARGET "TEXTURE1"
  std::string alphaSlot;                // "ALPHA"
  tamrixcore::VertexStreamPtr vtxStream;
  tamrixcore::IndicesStreamPtr idxStream;

 private:
  void WriteAttribute(tamrixcore::VertexAttribute attribute, std::span<const float> values);
  std::vector<float> positions_;  // the positions being written, reused frame to frame
};

}  // namespace glimmora::avatar::facemorph
