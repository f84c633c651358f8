#pragma once
// The screen-picture behaviours: they keep the shader parameters of flat pictures in step with the
// sizes those depend on, so that a picture is never stretched when the camera's resolution, its
// texture or an off-screen target behind it changes.
//
//   ScreenImage   ("comm:script/tressel3/ScreenImageBehavior"): a picture placed by the node's screen
//                 transform (CT_SCREENTRANSFORM): each frame _WindowRatio and WindowAspect = R.x / R.y
//                 for the resolution R; TexAspect and _TextureRatio = S.x / S.y for the size S of
//                 _BlendTex, written only when that proportion differs from TexAspect.
//   ScreenImageBG ("comm:script/tressel3/ScreenImageBGBehavior"): the same for a background, and every
//                 frame _XRepeat = R.x / S.x, _YRepeat = R.y / S.y, _GaussianStep = (1 / R.x, 1 / R.y);
//                 a _BlendTex that is neither a texture nor a render target counts as 20 x 20.
//   StickerQuad   ("comm:script/tressel3/StickerQuadBehavior"): _TexAspect = width / height of
//                 _MainTex, written when it differs from the value held.
//
// Every value goes through the render component's SetParameter; a render target counts by its
// colour attachment 0. A node without the components is left alone, without a message. In editor
// mode each value is also written to the edit view's copy of the same component (edit_view.h).
// The two screen pictures hold a camera reference, hostCamera (GetCamera, SetCamera), and answer the
// photo upload's PhotoUploadRecall.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "core/behavior/native_start_behavior.h"
#include "maths/maths.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::tressel3 {

inline constexpr const char* kScreenImagePath = "comm:script/tressel3/ScreenImageBehavior";
inline constexpr const char* kScreenImageBGPath = "comm:script/tressel3/ScreenImageBGBehavior";
inline constexpr const char* kStickerQuadPath = "comm:script/tressel3/StickerQuadBehavior";

// The size of a picture a material holds: a texture's own, a render target's colour attachment 0
// (the target's size while it has none); nothing for anything else.
std::optional<maths::vector2> PictureSize(const value::Value& picture);
// The name a picture is known by: a texture's registered name (a device resource such as
// "PHOTO_UPLOAD1"), or empty.
std::string PictureName(const value::Value& picture);

// The parameter slots the behaviours read and write, found once per runtime.
struct PictureSlots {
  int blendTex, mainTex, windowRatio, textureRatio, xRepeat, yRepeat, gaussianStep, texAspect;
};

// What ScreenImage and ScreenImageBG share.
class ScreenPicture : public BoundByName<ScreenPicture, core::NativeStartBehavior> {
 public:
  std::shared_ptr<tamrixcore::CameraComponent> GetCamera() const;
  void SetCamera(std::shared_ptr<tamrixcore::CameraComponent> camera) { camera_ = std::move(camera); }

  // The camera's resolution when hostCamera is set and not released; otherwise, in editor mode, the
  // size of colour attachment 0 of the default target of the scene "glimmoraScene" (got or created
  // through the scene manager); otherwise the framework's resolution.
  maths::vector2 GetHostCameraResolution() const;
  // A new picture published under `redirectName`: when _BlendTex is known by that name, the ratios
  // follow `tex` at once (backgrounds also their repeats, from _BlendTex itself). Not on the edit view.
  void PhotoUploadRecall(const tamrixcore::TexturePtr& tex, const std::string& redirectName);

  static std::span<const BoundField<ScreenPicture>> BoundFields();

 protected:
  ScreenPicture(runtime::Runtime& runtime, bool background);  // the runtime its class is described in
  void _OnUpdate(double frameTime) override;

 private:
  runtime::Runtime& runtime_;
  bool background_;
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  const PictureSlots* slots_ = nullptr;  // the runtime's, taken at the first update
};

class ScreenImage final : public core::DescribedBehavior<ScreenImage, ScreenPicture> {
 public:
  explicit ScreenImage(runtime::Runtime& runtime) : DescribedBehavior(runtime, false) {}
};

class ScreenImageBG final : public core::DescribedBehavior<ScreenImageBG, ScreenPicture> {
 public:
  explicit ScreenImageBG(runtime::Runtime& runtime) : DescribedBehavior(runtime, true) {}
};

class StickerQuad final : public core::DescribedBehavior<StickerQuad, core::NativeStartBehavior> {
 public:
  explicit StickerQuad(runtime::Runtime& runtime);  // the runtime its class is described in

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  runtime::Runtime& runtime_;
};

// Describes the three classes in the runtime's class table and files their behaviour files.
void RegisterScreenImageBehaviors(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::tressel3
