#pragma once
// FaceEditor ("comm:script/tressel3/FaceEditorBehavior"): face liquify. Its host node draws the
// picture (the camera frame, or `Texture`) through a full-view grid with the face-liquify material;
// each child node with a face-liquify component (CT_FACELIQUIFY) is one lens, turned every frame into
// six shader parameters of its slot (and of its mirror slot, six further), placed on a human or cat
// face by the template geometry (liquify_function.h) or at a fixed screen point.
//
// Stored members, in order: Texture (a file path; empty: "DEVICE_CAPTURE"), Subject ("human" or "cat":
// one value shared by every FaceEditor of the runtime, "cat" again at every construction; only the
// editor's setter changes it, and each frame the first lens child's FaceType decides it).
//
// The first update builds the grid (60 x floor(60 a) cells, a the framework's height over width), the
// material (liquifyFaceEditor.mat with the shader faceliquify2.material) and the picture; every later
// one writes the lenses. The detectors' landmarks are taken into the camera's pixels
// (recognition/camera_pixels.h). Lens slots count from 0 (face_liquify_component.h).
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "behaviors/bound_fields.h"
#include "behaviors/tressel3/liquify_config.h"
#include "behaviors/tressel3/liquify_function.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/face_liquify_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tessellated_grid.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::tressel3 {

inline constexpr const char* kFaceEditorPath = "comm:script/tressel3/FaceEditorBehavior";
inline constexpr const char* kLiquifyMaterial = "comm:documents/material/liquifyFaceEditor.mat";
inline constexpr const char* kLiquifyShader = "comm:documents/editor_shaders/2d/faceliquify2.material";

// The six parameters of one lens slot, in the order they are written.
struct LensParameters {
  glm::dvec2 radiusRatio{0.0};
  glm::dvec2 direction{1.0, 0.0};
  glm::dvec2 point{0.0};
  double scaleX = 1, scaleY = 1;
  glm::dvec2 radius{0.0};
};

// The parameter name of a slot: the prefix and the slot number in decimal ("UNIFORM_RADIUS3").
const std::string& LensParameterName(std::string_view prefix, int slot);

// Registered as "FaceEditor" (base OrvelBehavior).
class FaceEditor : public BoundBehavior<FaceEditor> {
 public:
  explicit FaceEditor(runtime::Runtime& runtime);  // the runtime its class is described in

  // Texture: stored as given; bound at once only when the render is known (Init binds a value set
  // before).
  const std::string& GetTexture() const { return texture_; }
  void SetTexture(const value::Value& text);
  // Subject: the shared value; the setter changes it (and feeds the editor's panel) in editor mode only.
  std::string FaceType() const { return GetFaceType(runtime_); }
  static std::string GetFaceType(runtime::Runtime& runtime);
  void SetFaceType(const value::Value& subject);

  bool Init();
  // The frame's landmark sets (at most kMaxFaceId faces).
  LandmarkSet GetHumanRecogResult(const vision::RecognitionComponent& recognition) const;
  LandmarkSet GetCatRecogResult(const vision::CatFaceComponent& cat) const;
  void UpdateLenses();

  const std::shared_ptr<tamrixcore::RenderComponent>& rendercomponent() const { return render_; }
  const std::shared_ptr<tamrixcore::CameraComponent>& cameracomponent() const { return camera_; }
  bool inited() const { return inited_; }
  // What the picture is bound to (a texture, or a render target's colour), null before.
  const tamrixcore::TexturePtr& Picture() const { return picture_; }
  const tamrixcore::RenderTargetPtr& PictureTarget() const { return pictureTarget_; }

  static std::span<const BoundField<FaceEditor>> BoundFields();

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;

 private:
  friend value::ClassPtr MakeFaceEditorClass(runtime::Runtime& runtime, value::ClassTable& classes);
  void BindPicture();
  void Write(int slot, const LensParameters& lens);
  void SetRadius(int slot, const glm::dvec2& radius);
  void SetPoint(int slot, const glm::dvec2& point);
  // One face-bound lens; false when the frame's update ends here (no landmark set for the subject).
  bool FaceLens(const tamrixcore::FaceLiquifyComponent& lens, const LiquifySubject& subject,
                const std::optional<LandmarkSet>& set, const maths::vector2& resolution);
  tamrixcore::NodePtr HostNode() const;

  std::string texture_;
  runtime::Runtime& runtime_;
  std::shared_ptr<tamrixcore::RenderComponent> render_;
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  bool inited_ = false;
  tamrixcore::TexturePtr picture_;
  tamrixcore::RenderTargetPtr pictureTarget_;
};

// Registers the class and its file.
// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterFaceEditor(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::tressel3
