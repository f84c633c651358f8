#pragma once
// WrinkleRenderer: warps the live portrait's wrinkle map and its three masks onto the portrait photo's
// face shape, so that the portrait material samples them at the photo's pixels. Each source texture
// is drawn as the 169-point morph mesh (avatar/facemorph/defined.h: its point order and triangle
// table) with the reference coordinates of the wrinkle coordinate file as texture coordinates and
// the photo's landmarks as positions, into a target of the photo's size.
//
//   WrinkleRenderer wrinkle(runtime, coords, {wrinkleMap, foreheadMask, leftFoldMask, rightFoldMask});
//   wrinkle.SetRenderSequence(defined::SEQUENCE);       // pass i at SEQUENCE - i
//   at each build: wrinkle.WarpImage(photoSize, face212, forehead46);
//   wrinkle.GetWrinkleTex(2);                            // the warped forehead mask
//
// Textures and passes are numbered 1 to 4: the wrinkle map, the forehead mask, the left and the
// right nasolabial-fold masks.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::liveportrait {

using WrinkleTextures = std::array<tamrixcore::TexturePtr, 4>;

// The 169 warp vertex positions for a photo of the size: its 106 face landmarks (212 numbers) and
// 23 forehead points (46), then the frame points of the size, each normalised to
// (2x / w - 1, 2y / h - 1), the y axis not flipped. Empty for lists of other lengths.
std::vector<maths::vector2> WarpPositions(maths::vector2 size, std::span<const float> faceLandmarks,
                                          std::span<const float> foreheadLandmarks);

class WrinkleRenderer {
 public:
  // Keeps the coordinates and the textures and makes one hidden warp node a texture (positions
  // (0, 0), texture coordinates from `coords`, the triangle table, the face-warp material with the
  // texture on "TEXTURE_DIFFUSE"). No cameras yet.
  WrinkleRenderer(runtime::Runtime& runtime, std::vector<maths::vector2> coords, WrinkleTextures textures);

  std::vector<maths::vector2> wrinkle_coords;
  WrinkleTextures wrinkle_texs;
  std::vector<std::shared_ptr<render::RenderNode>> wrinkle_nodes;
  std::vector<tamrixcore::VertexStreamPtr> vtx_streams;
  std::vector<std::shared_ptr<render::CameraNode>> render_cams;
  std::vector<tamrixcore::TexturePtr> warped_wrinkle_texs;
  std::optional<int> sequence;

  // Node i and camera i at seq - i; kept for later cameras.
  void SetRenderSequence(int seq);
  // The previous warp's cameras destroyed; per texture a target of the photo's size, cleared to
  // (0, 0, 0, 1), at the base sequence - i once one is known; the positions written and node i shown.
  void WarpImage(maths::vector2 size, std::span<const float> faceLandmarks,
                 std::span<const float> foreheadLandmarks);
  // Nothing outside 1 to 4; the warped texture after a warp, the source texture before.
  tamrixcore::TexturePtr GetWrinkleTex(int index) const;
  // Forgets the textures, destroys the four nodes and the latest warp's cameras.
  void Clear();

 private:
  void DestroyCameras();

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::avatar::liveportrait
