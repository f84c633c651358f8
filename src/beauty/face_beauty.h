#pragma once
// FaceBeauty: the face beauty of the "FaceBeautify" layer (a service of the runtime:
// Get<FaceBeauty>()), driven by the camera entry and by face-beauty behaviours of editor scenes.
// Seven adjustments, each with its own strength (beauty_typeid): clarity and whitening are look-up
// tables over the whole frame, drawn by the clear/whiten pass; the five face items are drawn by the
// face-beauty renderer (face::BrisquelFaceBeauty) from the detected faces, with a half-size and a
// half-size blurred copy of the frame that the passes below prepare. S is the layer's sequence:
//
//   S-8 "clear_whiten"             the input through the clarity and whitening tables (W x H)
//   S-7 "face_beauty_identity"     the beauty input at half size (the scaler)
//   S-6 "face_beauty_vertical"     that box-blurred vertically
//   S-5 "face_beauty_horizontal"   and horizontally: the renderer's blurred input
//   S   "identity render"          the clear/whiten result over the layer (render order 0), drawn
//                                  by the layer's camera; the renderer's items lie above it
//
// The beauty input is the clear/whiten result when that pass ran, else the layer's input. The faces
// come from a recognition component of its own (with a classify component beside it) on the camera
// frame (DEVICE_CAPTURE), run every frame outside the editor build.
//
// The product build (host flag APP_QAM_ORVEL, read at Create) has no face items: only clarity and
// whitening; the renderer is made but never initialised.
//
// Drivers: the entry and each behaviour call Create and Destroy. The first Create builds everything
// (strengths 0, default paths, show on); a Create while built counts one more driver and reuses what
// is built; each Destroy counts one off and the last releases everything.
//
// The strength table exists from construction (all 0.0): strengths are stored unchecked, whatever the
// type; only types 0 to 4 reach the renderer, 5 and 6 switch the clear/whiten pass.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "beauty/passes/face_beauty_quad_render.h"
#include "platform/face/brisquel_face_beauty.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/virtual_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

enum class beauty_typeid : std::int64_t {
  HIGHLIGHT = 0,
  BRIGHT_EYE = 1,
  NASOLABIAL = 2,
  EYEBAG = 3,
  WHITEN_TEETH = 4,
  CLEAR = 5,
  WHITEN = 6,
};
inline constexpr std::size_t kBeautyTypeCount = 7;

inline constexpr const char* kHighlightMaskPath = "docs:facebeauty/resource/shadow_light_mask511.png";
inline constexpr const char* kFaceMaskPath = "docs:facebeauty/resource/standard_face_v4.png";
inline constexpr const char* kTeethLookupPath = "docs:facebeauty/resource/whiten_teeth_lut.png";
inline constexpr const char* kEyeMaskPath = "docs:facebeauty/resource/eye_face_mask.png";
inline constexpr const char* kClearLookupPath = "docs:facebeauty/resource/clear_lut.png";
inline constexpr const char* kWhitenLookupPath = "docs:facebeauty/resource/whiten_lut.png";

class FaceBeauty {
 public:
  // Without a detector: its recognition answers what the host feeds.
  FaceBeauty();
  // Its recognition detects on the runtime's detection input (DetectionFeed).
  explicit FaceBeauty(runtime::Runtime& runtime);
  ~FaceBeauty();
  FaceBeauty(const FaceBeauty&) = delete;
  FaceBeauty& operator=(const FaceBeauty&) = delete;

  // No scene: the renderer's nodes go to the default scene.
  void Create(int layer_sequence, tamrixcore::ScenePtr scene);
  void SetShow(bool is_show);
  bool PreUpdate(double def = 0);
  bool Update(int sequence, const tamrixcore::TexturePtr& texture);
  bool SetBeautyStrength(std::int64_t beauty_type, double strength);
  // 0.0 for a type never set.
  double GetBeautyStrength(std::int64_t beauty_type) const;
  const std::string& GetMaskTexturePath() const { return mask_texture_path; }
  const std::string& GetTeethLookupTexturePath() const { return teeth_lookup_texture_path; }
  const std::string& GetEyeMaskTexturePath() const { return eye_mask_texture_path; }
  void SetMaskTexturePath(const std::string& value);
  void SetTeethLookupTexturePath(const std::string& value);
  void SetEyeMaskTexturePath(const std::string& value);
  void Destroy();

  bool Created() const { return initialized; }
  int Drivers() const { return drivers_; }
  bool ProductBuild() const { return qam_product_; }
  double Strength(beauty_typeid type) const { return GetBeautyStrength(static_cast<std::int64_t>(type)); }
  int RenderedFrames() const { return frames_; }
  const tamrixcore::TexturePtr& LastInput() const { return lastInput_; }

  // The chain and its inputs, for the host's inspection and the tests.
  struct Passes {
    std::unique_ptr<FaceBeautyQuadRender> clear_whiten, scaler, vertical, horizontal;
    std::shared_ptr<render::QuadNode> output;
  };
  const Passes& passes() const { return passes_; }
  face::BrisquelFaceBeauty* renderer() const { return renderer_.get(); }
  vision::RecognitionComponent* recognition() const { return recognition_.get(); }
  vision::ClassifyComponent* classify() const { return classify_.get(); }
  struct Images {
    tamrixcore::TexturePtr highlight, mask, teeth, eye, clear, whiten;
  };
  const Images& images() const { return images_; }

  std::map<std::int64_t, double> beauty_strengths;
  double scaled_factor = 0.5;
  double offset_factor = 2.8958829;
  int max_face_num = 4;
  bool need_clear_or_whiten = false;
  bool need_brisquel_items = false;
  bool is_show = true;
  bool initialized = false;
  int preUpdateResult = 0, updateResult = 0;
  std::string mask_texture_path = kFaceMaskPath;
  std::string teeth_lookup_texture_path = kTeethLookupPath;
  std::string eye_mask_texture_path = kEyeMaskPath;

 private:
  void ResetFields();
  void LoadImages();
  void CreatePasses(int s);
  void BindBlurChain(double half_width, double half_height);
  void CreateRecognition();
  void InitRenderer(int s, tamrixcore::ScenePtr scene);
  void HideBlurChain();
  void DrawClearWhiten(int s, double width, double height, const tamrixcore::TexturePtr& texture);
  void UpdateItems(int s, double width, double height, const tamrixcore::TexturePtr& beauty_input);

  vision::RecognitionComponent::Detector detector_;
  Passes passes_;
  Images images_;
  std::unique_ptr<face::BrisquelFaceBeauty> renderer_;
  tamrixcore::TexturePtr capture_texture_;
  std::unique_ptr<render::VirtualNode> recognition_node_;
  std::shared_ptr<vision::ClassifyComponent> classify_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;
  bool qam_product_ = false;
  int drivers_ = 0;
  int frames_ = 0;
  tamrixcore::TexturePtr lastInput_;
};

}  // namespace glimmora::beauty
