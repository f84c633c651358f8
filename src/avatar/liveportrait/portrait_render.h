#pragma once
// portraitRender: draws the live portrait's textured face mesh into an off-screen target whose colour
// texture the video templates show. It owns the target and its camera, the mesh's render node and
// vertex data, and the wrinkle renderer whose warped maps it binds to the portrait material
// (docs:liveportrait/material/liveportrait.material; what the material does with the projection flags,
// the anchors and the wrinkle maps is written beside it).
//
//   portraitRender render(runtime);
//   render.EnableWrinkle(true, coords, wrinkle, forehead, ldecree, rdecree, 0.6, 0.8);
//   render.SetFboSize({720, 1280});
//   at each build: render.SetParams(photo, points, texCoords, flags, six anchors, triangles);
//                  render.UpdateWrinkleTexture(face212, forehead46);
//   every frame:   render.Update(def, points, six anchors, modelview);
//   render.GetPortraitTex();
//
// The mesh's vertices: position (three floats), first texture coordinate (two), first colour
// attribute (one float, the projection flag); 16-bit indices, so at most 65,536 vertices.
#include <memory>
#include <span>
#include <vector>

#include "avatar/liveportrait/utility.h"
#include "avatar/liveportrait/wrinkle_renderer.h"
#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::liveportrait {

// The photo projection for a photo of w x h: rows (2/w, 0, 0, 0), (0, 2/h, 0, 0), (0, 0, -2/2000, 0),
// (-1, -1, 0, 1), the translation in the fourth row: x 0..w and y 0..h onto -1..1, z onto -z/1000.
maths::Matrix44 PhotoProjection(float width, float height);

// The six anchors of the portrait model: the head and forehead centres, the left face centre and
// mouth corner, the right face centre and mouth corner.
struct PortraitAnchors {
  maths::vector3 headCenter{0.0f}, foreheadCenter{0.0f};
  maths::vector3 lfaceCenter{0.0f}, lmouthCorner{0.0f};
  maths::vector3 rfaceCenter{0.0f}, rmouthCorner{0.0f};
};

inline constexpr std::size_t kMostPortraitVertices = 65536;

class portraitRender {
 public:
  explicit portraitRender(runtime::Runtime& runtime) : runtime_(runtime) {}

  bool enableWrinkle = false;
  double foreheadFactor = 0.0, decreeFactor = 0.0;
  std::shared_ptr<WrinkleRenderer> wrinkle;
  tamrixcore::TexturePtr tex;
  maths::vector2 size{0.0f};
  std::vector<maths::vector3> points;
  std::vector<maths::vector2> texCoords;
  std::vector<float> enableFP;
  maths::vector3 headCenter{0.0f}, foreheadCenter{0.0f}, lfaceCenter{0.0f}, lmouthCorner{0.0f},
      rfaceCenter{0.0f}, rmouthCorner{0.0f};
  tamrixcore::VertexStreamPtr vtxStream;
  tamrixcore::IndicesStreamPtr idxStream;
  std::shared_ptr<render::RenderNode> renderNode;
  // The slots set after creation: model-view, the four wrinkle textures, the wrinkle switch and the
  // three current anchor pairs.
  int modelviewSlot = -1, wrinkleSlot = -1, foreheadMaskSlot = -1, ldecreeMaskSlot = -1, rdecreeMaskSlot = -1,
      enableWrinkleSlot = -1, curForeheadSlot = -1, curLmouthSlot = -1, curRmouthSlot = -1;
  std::shared_ptr<render::CameraNode> portraitCamera;
  tamrixcore::TexturePtr portraitTex;

  // Keeps the switch and the factors; the first call that switches wrinkles on makes the wrinkle
  // renderer (at sequence defined::SEQUENCE); a later call never replaces it.
  void EnableWrinkle(bool enable, std::vector<maths::vector2> coords,
                     const tamrixcore::TexturePtr& wrinkleTex, const tamrixcore::TexturePtr& foreheadMask,
                     const tamrixcore::TexturePtr& ldecreeMask, const tamrixcore::TexturePtr& rdecreeMask,
                     double foreheadFactor, double decreeFactor);
  // The portrait texture from the photo, its size, the mesh data and anchors, then the render
  // contexts: the mesh's node made anew (hidden, sequence defined::SEQUENCE). A mesh of more than
  // 65,536 vertices, or of points, coordinates and flags of different counts, is refused (logged).
  bool SetParams(const tamrixcore::PixelStreamPtr& photo, std::vector<maths::vector3> points,
                 std::vector<maths::vector2> texCoords, std::vector<float> flags,
                 const PortraitAnchors& anchors, std::span<const std::uint32_t> triangles);
  // With a wrinkle renderer: warps its maps for the photo size and the landmarks (212 and 46 numbers)
  // and binds its textures 1 to 4; nothing otherwise.
  void UpdateWrinkleTexture(std::span<const float> faceLandmarks, std::span<const float> foreheadLandmarks);
  // The previous camera destroyed; a new target with depth and its camera, activated, clear colour
  // (0, 0, 0, 1), sequence defined::SEQUENCE.
  void SetFboSize(maths::vector2 fboSize);
  // Positions rewritten in place, the current anchors and the model-view set, the mesh shown. `def`
  // is not used.
  void Update(double def, std::span<const maths::vector3> positions, const PortraitAnchors& anchors,
              const maths::Matrix44& modelview);
  void SetShow(bool show);
  void Reset() { SetShow(false); }
  tamrixcore::TexturePtr GetPortraitTex() const { return portraitTex; }
  // A texture over the pixel source (write use, 1, false, clamp-to-edge, linear both ways), created at
  // once; null for none.
  static tamrixcore::TexturePtr _GenerateTexture(const tamrixcore::PixelStreamPtr& source);
  // Clears the wrinkle renderer, destroys the mesh's node and the camera, drops the textures.
  void Clear();

 private:
  void MakeRenderContexts(std::span<const std::uint32_t> triangles);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::avatar::liveportrait
