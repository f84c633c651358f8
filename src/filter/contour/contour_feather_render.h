#pragma once
// ContourFeatherRender: turns a segmentation mask into a contour image off screen. A node of its own,
// detached from the scene's root, carries a full-target quad ("TEXTURE_MASK" drawn by the given
// material) and a camera that sees only the quad's layer and sequence and draws into a target of the
// given size (colour and PF_DEPTH24_STENCIL8 depth-stencil, ST_SWAP_UNIQUE); the camera's post effect
// contour_extract replaces the drawn mask with the band along its edge. GetResultImage is the
// target's colour attachment.
//
// Each frame its user calls PreUpdate, SetParameter / SetPostParameter, SetShow(true) and then binds
// GetResultImage. After Clear only Clear may be called again.
#include <memory>
#include <string>
#include <string_view>

#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "value/value.h"

namespace glimmora::filter {

class ContourFeatherRender {
 public:
  // The bit of "contour_feather_layer", which is no layer of the engine's named layers: the contour
  // passes take a bit of their own, which no scene camera is given by name.
  static constexpr tamrixcore::LayerMask kLayer = tamrixcore::LayerMask{1} << 57;
  static constexpr const char* kMaterial = "comm:documents/contour_line/alpha_mask.material";
  static constexpr const char* kScript = "comm:script/tamrixengine/posteffect/contour_extract";

  ContourFeatherRender(const corelib::IFileSystem& files, tamrixcore::ScenePtr scene, int renderSequence,
                       tamrixcore::LayerMask maskLayer, const std::string& materialPath, int width,
                       int height);
  ContourFeatherRender(const ContourFeatherRender&) = delete;
  ContourFeatherRender& operator=(const ContourFeatherRender&) = delete;
  ~ContourFeatherRender();

  // Only a change touches the quad's RP_SHOW.
  void SetShow(bool show);
  // Moves camera and quad to `sequence`, hides the quad and fixes the camera's resolution; the
  // target keeps its size.
  void PreUpdate(int sequence, int frameWidth, int frameHeight);
  // A nil value (or an empty key) is logged and sets nothing.
  void SetParameter(std::string_view key, const value::Value& value);
  void SetPostParameter(std::string_view key, const value::Value& value);
  tamrixcore::TexturePtr GetResultImage() const { return image_gpu; }
  void Clear();

  bool IsShown() const { return isshow; }
  bool Initialized() const { return initialized; }
  int FrameWidth() const { return frame_width; }
  int FrameHeight() const { return frame_height; }
  const tamrixcore::NodePtr& Node() const { return node; }
  const std::shared_ptr<tamrixcore::RenderComponent>& Render() const { return render; }
  const std::shared_ptr<tamrixcore::CameraComponent>& Camera() const { return camera; }
  const tamrixcore::RenderTargetPtr& Target() const { return render_target; }
  const tamrixcore::PostEffectPtr& Post() const { return post; }
  int ShowChanges() const { return showChanges_; }

 private:
  void MakeTarget();
  void MakeCamera(int renderSequence, tamrixcore::LayerMask maskLayer);
  void MakeQuad(const std::string& materialPath, int renderSequence, tamrixcore::LayerMask maskLayer);
  void MakePost();
  static bool Refused(std::string_view key, const value::Value& value);

  const corelib::IFileSystem* files_;
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  bool isshow = true;
  int frame_width, frame_height;
  tamrixcore::RenderTargetPtr render_target;
  tamrixcore::TexturePtr image_gpu;
  tamrixcore::PostEffectPtr post;
  bool initialized = false;
  int showChanges_ = 0;
};

}  // namespace glimmora::filter
