#pragma once
// HairColorBehavior: hair colour in an editor-made scene, a behaviour (base OrvelBehavior) on a node
// that carries a hair segmentation component, a face recognition component and two child renders,
// "render_kuai" (default mode: strength and brightness) and "render_base" (blend mode: one of 27
// blend modes and an opacity). Every late update the hair box pass draws the colour source (the
// colour texture through a window of it) over the hair box turned by the first face's roll into the
// colour image, and one of the two children recolours the hair with it.
//
// Members, in this order: Default_mode (true), offset (0), ClearColor (colour 1, 0, 0, 0) with the
// default descriptor; Strength (0.24), Bright (1.31), U, V (0), Scale (1), Mask_ratio (1) as reals;
// Texture_path (a texture file); Color_mode (a choice, "pure color" 1, "texutre color" 2);
// hairSegment (a reference to a segmentation component); Blend_opacity (1); Overlay_mode (a choice
// over the 27 blend modes, kBlendModes). The setters store and do nothing else, except
// SetTexturePath (reloads the colour texture) and SetOverlayMode (a mode of 22 or more loads its LUT
// image; any other keeps the LUT). Member values reach the materials with the next frame.
//
//   _OnAwake        Initialize: the placeholder mask, the colour and LUT textures; the hair box pass
//                   (sequence -500 - offset, "hair_bbox_layer", 360 x 640) in the node's scene; the
//                   two children wrapped and hidden; "[Hair seg Render] create success " on standard
//                   output; the segmentation (GetSegmentComponent) and recognition; the awake
//                   parameters on both children.
//   _OnLateUpdate   uninitialised: "[hairSegment] not initialized" on standard output. Without a
//                   segmentation: nothing. Else everything hidden, then with a mask, a box and a
//                   recognition, and a roll within +-90 degrees: the pass placed and the child of the
//                   mode shown with the frame parameters.
//   _OnDestroy      the children's nodes deleted, the pass cleared, everything dropped.
//
// Mends: a roll that is not a number is out of range; a frame without mask, box or recognition keeps
// everything hidden; a missing child leaves its wrapper uninitialised and the behaviour draws with
// the other.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "beauty/haircolor/haircolor_bbox_render.h"
#include "beauty/haircolor/haircolor_render.h"
#include "core/behavior/orvel_behavior.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

// The behaviour file scene bundles name the behaviour by.
inline constexpr const char* kHairColorBehaviorPath = "comm:script/behavior/haircolor_behavior.lua";

inline constexpr const char* kHairBoxMaterial =
    "comm:documents/editor_shaders/haircolor/haircolor_boundingbox_rotate.material";
inline constexpr const char* kHairKuaiMaterial =
    "comm:documents/editor_shaders/haircolor/haircolor_changecolor_kuai.material";
inline constexpr const char* kHairBaseMaterial =
    "comm:documents/editor_shaders/haircolor/haircolor_changecolor_base.material";
inline constexpr const char* kHairPlaceholderMask = "test:hair/standardface_hair.png";

// A blend mode: the key the editor lists and the number stored.
struct HairBlendMode {
  std::string_view key;
  int value;
};
extern const std::array<HairBlendMode, 27> kBlendModes;
// The LUT images of the modes 22 to 27, in that order: those of the face-part blend modes drawn
// through a look-up table (beauty/face_parts/blend_modes.h), in the face-part table's order; each in
// kBlendLutFolder.
extern const std::array<std::string_view, 6> kBlendLuts;

class HairColorBehavior : public core::OrvelBehavior {
 public:
  // Registered as "HairColorBehavior" (base OrvelBehavior) with the fourteen members.
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  explicit HairColorBehavior(runtime::Runtime& runtime);  // the runtime its class is described in

  void Initialize();
  tamrixcore::TexturePtr LoadTexture(const std::string& texture_path) const;
  void GetSegmentComponent();
  void SetResourceType(int resourceId);
  std::optional<int> GetResourceType() const;
  // bbox (x, y, w, h) in mask pixels, roll in degrees.
  void UpdateBboxRender(const maths::vector4& bbox, double roll);
  void UpdateHairColorRender(double isEditor);

  double GetStrength() const { return Strength; }
  void SetStrength(double v) { Strength = v; }
  double GetBright() const { return Bright; }
  void SetBright(double v) { Bright = v; }
  double GetU() const { return U; }
  void SetU(double v) { U = v; }
  double GetV() const { return V; }
  void SetV(double v) { V = v; }
  double GetScale() const { return Scale; }
  void SetScale(double v) { Scale = v; }
  double GetMaskRatio() const { return Mask_ratio; }
  void SetMaskRatio(double v) { Mask_ratio = v; }
  double GetBlendOpacityMode() const { return Blend_opacity; }
  void SetBlendOpacityMode(double v) { Blend_opacity = v; }
  double GetColorMode() const { return Color_mode; }
  void SetColorMode(double v) { Color_mode = v; }
  std::shared_ptr<vision::SegmentComponent> GetSegment() const { return hairSegment; }
  void SetSegment(std::shared_ptr<vision::SegmentComponent> segment) { hairSegment = std::move(segment); }
  std::string GetTexturePath() const { return Texture_path; }
  void SetTexturePath(const std::string& path);
  double GetOverlayMode() const { return Overlay_mode; }
  void SetOverlayMode(double mode);

  // The members kept by the object's fields (default descriptor), read afresh each time.
  bool DefaultMode() const;
  double Offset() const;
  maths::Color ClearColor() const;

  double Strength = 0.24, Bright = 2 - 0.69, U = 0, V = 0, Scale = 1, Mask_ratio = 1.0;
  std::string Texture_path = tamrixcore::kBlankTexture;
  double Color_mode = 1;
  std::shared_ptr<vision::SegmentComponent> hairSegment;
  double Blend_opacity = 1.0, Overlay_mode = 1.0;

  int sequence = -500;
  std::string lut_map = "comm:documents/make_up/lut/darken.png";
  bool initialized = false;
  tamrixcore::TexturePtr mask_tex, color_tex, lut_tex, haircolor_tex;
  std::unique_ptr<HairColorBboxRender> bbox_render;
  std::unique_ptr<HairColorRender> rendernode, renderbasenode;
  std::shared_ptr<vision::RecognitionComponent> recognition;

 protected:
  void _OnAwake() override { Initialize(); }
  void _OnStart() override {}
  void _OnLateUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  runtime::Runtime& runtime_;  // the one it was made in: its file service and detection

  tamrixcore::NodePtr Node() const;
  std::shared_ptr<vision::RecognitionComponent> FindRecognition() const;
  int PassSequence() const;
  void HideAll();
  // Both children hidden, their render order the offset.
  void HideChildren();
  // The parameters of the table on one child: awake (no isEditor) or frame.
  void SetKuaiParameters(HairColorRender& render, std::optional<double> isEditor);
  void SetBaseParameters(HairColorRender& render, std::optional<double> isEditor);
};

// Describes the script class of HairColorBehavior in the runtime's class table (when its library installs).
void DescribeHairColorBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes);

// Registers the behaviour file (kHairColorBehaviorPath): a script component stored with it makes the
// behaviour when its scene bundle is read.
void RegisterHairColorBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
