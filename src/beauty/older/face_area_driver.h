#pragma once
// The older face-area beauty drivers `beauty_blackcircles`, `beauty_brighteyes` and
// `beauty_nasolabial`: each draws a mask of its face region (left and right quads of up to three
// faces, from the frame's landmarks) with a camera of its own into a target of the output size, and
// feeds that mask and a strength to its effect on the main camera ("blackcircles", "brighteyes",
// "nasolabial" of the post-effect library, queue 100).
//
// Scripts reach a driver as the module "beauty.<name>" with Initialize(maincamera), Update(def),
// SetStrength(strength) and Release(). Release deletes the effect from the main camera and the mask
// quads from the scene, so that a driver made again does not leave its first effect running.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

// One vertex of a mask quad: the landmark it sits on and its coordinate in the mask image.
struct MaskVertex {
  int landmark;
  maths::vector2 coordinate;
};

struct FaceAreaDriverKind {
  std::string_view name;                // the module name, "beauty_blackcircles"
  std::string_view effect;              // the library effect, "blackcircles"
  std::string_view maskField;           // the effect field that takes the mask
  int sequence;                         // of the mask camera and its quads
  bool maskImage;                       // the quads show "docs:beauty/mask.png" (else plain white)
  double strengthDivisor;               // `strengh` = strength / this
  bool textureCoordinates;              // the vertices carry mask-image coordinates
  std::vector<MaskVertex> left, right;  // the vertices of a face's two quads
  std::vector<int> leftIndices, rightIndices;
};

const FaceAreaDriverKind& BlackCirclesKind();
const FaceAreaDriverKind& BrightEyesKind();
const FaceAreaDriverKind& NasolabialKind();

class FaceAreaDriver {
 public:
  static constexpr int facemax = 3;
  static constexpr std::string_view kMaskImage = "docs:beauty/mask.png";

  FaceAreaDriver(runtime::Runtime& runtime, const FaceAreaDriverKind& kind);
  ~FaceAreaDriver();
  FaceAreaDriver(const FaceAreaDriver&) = delete;
  FaceAreaDriver& operator=(const FaceAreaDriver&) = delete;

  // Builds the driver on the main camera; false (logged) without one or when a part cannot be made.
  // A driver built already is released first.
  bool Initialize(const std::shared_ptr<render::CameraNode>& maincamera);
  // The masks of the frame's first three faces; the mask texture goes to the effect every frame,
  // with no face too. Nothing before Initialize or after Release.
  void Update(double def);
  void SetStrength(double strength);
  void Release();

  bool Initialized() const { return static_cast<bool>(effect_); }
  const std::vector<std::shared_ptr<render::maskRender>>& Quads() const { return quads_; }
  tamrixcore::TexturePtr MaskTexture() const { return maskTexture_; }
  const std::shared_ptr<render::CameraNode>& MaskCamera() const { return maskCamera_; }
  const std::shared_ptr<render::PostEffect>& Effect() const { return effect_; }
  const FaceAreaDriverKind& Kind() const { return kind_; }

 private:
  bool _CreatRenderTarget();
  bool _CreateTexture();
  tamrixcore::VertexStreamPtr Stream(const std::vector<maths::vector2>& landmarks,
                                     const std::vector<MaskVertex>& vertices) const;

  runtime::Runtime& runtime_;
  const FaceAreaDriverKind& kind_;
  std::shared_ptr<render::CameraNode> mainCamera_, maskCamera_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::TexturePtr maskTexture_, maskImage_;
  std::vector<std::shared_ptr<render::maskRender>> quads_;
  std::shared_ptr<render::PostEffect> effect_;
};

}  // namespace glimmora::beauty
