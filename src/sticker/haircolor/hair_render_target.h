#pragma once
// hairtarget (the module hairrendertarget): the one object of a runtime that renders the hair
// recolouring (a service of the runtime: Get<hairtarget>()). It owns three off-screen passes, each a
// camera with a target of its own, drawn before every camera of the render queue (haircolordefined's
// sequences), and the sharpen quad it files in the queue's Input layer, where the recoloured and
// sharpened hair joins the camera picture ahead of every other layer:
//
//   denoise      (-10002)  the camera picture denoised under the hair mask    -> head_denoise_tex
//   bounding box (-10001)  the colour box's faces (the node given to Queue)  -> head_boundingbox_tex
//   change colour (-10000) the hair recoloured from the two pictures above    -> head_changecolor_tex
//   sharpen (Input layer)  the recoloured picture sharpened, over the hair only
//
// The sticker entry initialises it once with the main camera: cameras and targets are made then, at
// the view's size, and serve every package. The hair colour element enables it, makes its quads and
// sets its colours when it reads a package, feeds it the mask, the camera picture and the hair's
// rectangle every frame and shows it, and clears it at the package's release (the quads go, the
// cameras, targets and look-up texture stay). The quads are shown only once it is enabled and has
// been updated; a SetShow that changes nothing does nothing.
//
// The three quads cover only the part of the view the hair can change (hair_region.h): the sharpen
// quad the blocks of 4 x 4 pixels that can read the mask's lit texels (holes, such as the face inside
// a ring of hair, left out), the denoise and change-colour quads those blocks and the blocks round
// them, so every pixel the sharpen reads is drawn; those two passes' targets are not cleared, as
// nothing reads what their quads leave, and the colour box's is cleared only where the change colour
// reads it. limitToHair false draws them over the whole view.
//
// Without a main camera nothing is made (logged) and every later operation does nothing. The cameras
// and targets keep the size the view had at Initialize, as the render queue's blitters do; the
// sharpen quad is placed again to fill the main camera's view when that view's size changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/haircolor/hair_region.h"
#include "sticker/haircolor/haircolordefined.h"

namespace glimmora::sticker {

class hairtarget {
 public:
  explicit hairtarget(runtime::Runtime& runtime);

  // The parameter slots, each registered by its shader name and published in the engine's
  // shader-entity vocabulary under its own name (TEXTURE_HAIR_MASK is the shader's "TEXTURE_MASK").
  struct Slots {
    int PIXEL_OFFSETS = 0, SQUARE_COORDNATE = 0, TEXTURE_HAIR_MASK = 0, TEXTURE_DIFFUSE = 0;
    int TEXTURE_TO_HAIR_COLOR = 0, TEXTURE_LUT = 0, BRIGHTNESS = 0, BRIGHTNESS_RANGE = 0;
    int BRIGHTNESS_CURVECOEF = 0, SATURATION_CURVECOEF = 0, XYMIN = 0, XYMAX = 0;
    int TEXTURE_SIZE = 0, SHAPREN_STREGTH = 0, LAPLACE_COORDNATE = 0;
    int LEVELS_POWER = 0, LUT_TILES = 0;
  };

  // The cameras and their targets (bounding box, change colour, denoise), from the main camera.
  void Initialize(const std::shared_ptr<render::CameraNode>& maincamera);
  // The three quads over the change-colour material given, hidden, with their fixed parameters; the
  // sharpen quad filed in the Input layer. A second call without Clear replaces the first's quads.
  void CreateQuad(const std::string& changecolor_material);
  // The cameras switched on and the quads hidden.
  void Active();
  void Enable() { enable = true; }
  void Disable() { enable = false; }

  void SetHairMask(const tamrixcore::TexturePtr& texture);
  void SetSharpStregth(double ratio);
  void SetBrightness(double brightness);
  // BRIGHTNESS_RANGE becomes (low, mid, high): the reverse of the arguments; LEVELS_POWER the
  // mid-tone's exponent (hair_shade_constants.h).
  void SetBrightnessRange(double high, double mid, double low);
  void SetBrightnessCurveCoef(double coef1, double coef2, double coef3, double coef4);
  void SetSaturationCurveCoef(double coef1, double coef2, double coef3, double coef4);
  // lut_map from the image file (static, clamped, nearest filtering), and TEXTURE_LUT and its layout
  // LUT_TILES on the change-colour quad; a file that cannot be read is logged and lut_map stays as it
  // was.
  void SetLuttable(const std::string& lut);
  // Gives a node (one with SetSequence and SetCamera: the colour box) the bounding-box pass.
  template <class Node>
  void Queue(Node& node) const {
    node.SetSequence(haircolordefined::hair_boundingbox_sequence);
    node.SetCamera(head_boundingbox_camera);
  }
  // The frame's inputs: the mask on the three quads, the camera picture on the denoise quad, the
  // rectangle (picture coordinates 0..1, y up; absent: as it was) on the change-colour quad, and the
  // view's size on the denoise and sharpen quads.
  void Update(const tamrixcore::TexturePtr& hair_mask_texture,
              const tamrixcore::TexturePtr& video_image_texture,
              std::optional<maths::vector2> xymin = std::nullopt,
              std::optional<maths::vector2> xymax = std::nullopt);
  void SetShow(bool show);
  // Releases the quads of the package; hidden, not updated, disabled.
  void Clear();

  const Slots& slots() const { return slots_; }

  bool enabledenoise = true;
  bool limitToHair = true;
  bool enable = false;
  bool updated = false;
  std::optional<bool> isShow;
  tamrixcore::TexturePtr lut_map;

  std::shared_ptr<render::CameraNode> head_denoise_camera, head_boundingbox_camera, head_changecolor_camera;
  tamrixcore::RenderTargetPtr head_denoise_rt, head_boundingbox_rt, head_changecolor_rt;
  tamrixcore::TexturePtr head_denoise_tex, head_boundingbox_tex, head_changecolor_tex;
  std::shared_ptr<render::QuadNode> quad_denoise, quadnode, quad_laplace;

 private:
  struct Pass {
    std::shared_ptr<render::CameraNode> camera;
    tamrixcore::RenderTargetPtr target;
    tamrixcore::TexturePtr texture;
  };
  Pass MakePass(int sequence, bool depthStencil) const;
  int Register(tamrixcore::ParameterSlotKind kind, std::string_view handle, std::string_view shaderName);
  std::shared_ptr<render::QuadNode> MakeQuad(const std::string& material, std::optional<int> sequence);
  void MakeDenoiseQuad();
  void MakeChangeColorQuad(const std::string& material);
  void MakeSharpenQuad();
  void DestroyQuad(std::shared_ptr<render::QuadNode>& quad);
  // Each quad placed to fill its camera's view (the sharpen quad the main camera's).
  void PlaceQuads();
  // The quads' vertices over the part of the view the mask can change.
  void CoverHair(const tamrixcore::TexturePtr& mask);
  maths::vector2 Resolution() const;

  runtime::Runtime& runtime_;
  std::shared_ptr<render::CameraNode> maincamera_;
  Slots slots_;
  maths::vector2 placedFor_{0.0f};
  // What the quads' vertices cover now, and the mask and view size it was found for.
  struct Covered {
    std::weak_ptr<const tamrixcore::TextureEntity> mask;
    std::uint64_t revision = 0;
    maths::vector2 view{0.0f};
    bool limited = true;
    ViewPixels region;
    std::vector<ViewPixels> sharpened, reads;
  };
  std::optional<Covered> covered_;
};

}  // namespace glimmora::sticker
