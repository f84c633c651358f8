#pragma once
// kolv::FaceliftOptimize: the fifteen-type face-lift driver `facelift_kolv`. Fourteen warp modules
// (EyeAngDis serves the eye angle and the eye distance types) write into one warp material,
// "docs:material/facelift_kolv.material", on the face quad of each face, and move the landmarks by
// the same lenses. The editor's pictures (a test image, the camera picture) hold their top row
// first, the layer inputs their bottom row first: the editor quad reads its texture the way up it
// holds. The run-time side is the four-type driver's pipeline (the per-face chain of
// face_chain.h, the point lists of dovra_points.h, face quads on the padded face window), over
// "docs:facelift/params_kolv.json"; after the write-back the landmarks and then the extra points of
// every face go to the host. The editor side draws one face quad for an editor's camera from
// landmarks given in pixels, edits single lens parameters by key and saves the table
// ("temp_params.json").
//
// Side-face fades of the face drawn last: `rate` from `FallOff` (40 when absent), `faceRate` from
// `FaceFallOff`, `eyescaleRate` from `EyescaleFallOff` (each `rate` when absent) and
// `outercanthusRate`, the yaw fade times the pitch fade of `OutercanthusFallOff`. A fall-off of 0
// gives 1 head-on and 0 otherwise.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "facelift/dovra_points.h"
#include "facelift/face_chain.h"
#include "facelift/module_args.h"
#include "facelift/shader_params.h"
#include "value/value.h"

namespace glimmora::runtime {
class Runtime;
}
namespace glimmora::render {
class CameraNode;
class QuadNode;
class RenderQueue;
}  // namespace glimmora::render

namespace glimmora::tamrixcore {
class CameraComponent;
}

namespace glimmora::facelift {
class WarpModule;
class EyeAngDis;
}  // namespace glimmora::facelift

namespace glimmora::facelift::kolv {

inline constexpr std::string_view kMaterial = "docs:material/facelift_kolv.material";
inline constexpr std::string_view kOverlayMaterial = "docs:material/imageblit_queue_overlay.material";
inline constexpr std::string_view kParams = "docs:facelift/params_kolv.json";
inline constexpr std::string_view kTempParams = "temp_params.json";
inline constexpr std::size_t kModuleCount = 14;

// What every load of the parameter table does: a lone LipParam number v becomes {0, v, v, 1, 1}, an
// absent FallOff 40.
void CompleteParams(value::Value& config);

// Which side-face factor a module draws and displaces with.
enum class Fade { Rate, FaceRate, EyescaleRate, OutercanthusRate };

struct ModuleEntry {
  WarpModule* module;
  std::string_view editorName;
  Fade fade;
};

class FaceliftOptimize : public FaceChain {
 public:
  explicit FaceliftOptimize(runtime::Runtime& runtime);
  ~FaceliftOptimize();
  FaceliftOptimize(const FaceliftOptimize&) = delete;
  FaceliftOptimize& operator=(const FaceliftOptimize&) = delete;

  void Initialize(std::shared_ptr<render::CameraNode> camera);
  value::FunctionPtr NewframeCallback();
  value::FunctionPtr GetNewframeCallback() const { return newframecallback_; }
  // Level / the type's divisor to the type's module; 12 and 13 are the angle and distance halves of
  // EyeAngDis; other types change nothing.
  void setWarpLevelforType(std::int64_t typeId, double level, std::int64_t versionnum);
  void Enable() { isShow = true; }
  void Disable() { isShow = false; }
  void OnResizeView(float w, float h);
  void Release();
  // The per-frame step the callback runs.
  void Update();

  // Editor side.
  value::Value GetParams();
  std::shared_ptr<render::QuadNode> EditorInitialize(std::shared_ptr<render::CameraNode> camera, float ratio);
  // The same for a camera component of an editor scene (the face quad draws at its sequence).
  std::shared_ptr<render::QuadNode> EditorInitialize(const tamrixcore::CameraComponent& camera, float ratio);
  void EditorUpdate(LandmarkList keypoints, std::optional<maths::vector3> picthrollyaw,
                    tamrixcore::TexturePtr texture, maths::vector2 resolution);
  void EditorImageUpdate();
  void UpdateParaValue(int key_index, const std::string& attribute, double value);
  void UpdateCoeff(double value);
  // UpdateCoeff's switching without the save: every module at that strength.
  void SetEveryCoeff(double value);
  void _Switch(std::string_view lib, bool on);
  void _SetTempCoef(std::string_view lib, double coef);
  void _SetFallOff(double v);
  void _SetFaceFallOff1(double v);
  void _SetFaceFallOff2(double v);
  void _SetOutercanthusFallOff(double v);
  void _SetEyescaleFallOff(double v);

  // What the driver holds.
  static constexpr int maxFaceNum = 3;
  bool inited = false;
  bool isShow = false;
  float rate = 1.0f;
  std::array<float, 2> faceRate{1.0f, 1.0f};
  float eyescaleRate = 1.0f;
  float outercanthusRate = 1.0f;
  float aspect_ratio = 1.0f;
  value::Value config;
  std::shared_ptr<render::QuadNode> face;  // the editor's face quad
  // The stored editor landmarks (relative), when there are any.
  const LandmarkList* EditorKeypoints() const { return keypoints_ ? &keypoints_->keypoints : nullptr; }
  // The stored editor landmarks moved as the modules move them now (empty without landmarks).
  LandmarkList EditorWarpedKeypoints();
  // The modules in set-up and draw order.
  const std::array<ModuleEntry, kModuleCount>& Modules() const { return modules_; }
  // The side-face factor a fade names, as last computed.
  Rates RatesOf(Fade fade) const;

 private:
  struct Slots {
    int ratioAspect = 0, zoomScale = 0, diffuse = 0, topRowFirst = 0;
  };
  void LoadConfig();
  void _InitParams();
  std::shared_ptr<render::QuadNode> EditorInitializeAt(int sequence, float ratio);
  std::shared_ptr<render::QuadNode> _InitQuad(const std::string& name, int sequence);
  bool _AllModuleOff() const;
  // Steps 1 to 7 of one face: fades, window, every module's slots; the quad shown.
  void DrawModules(render::QuadNode& quad, const DovraPoints& points,
                   const std::optional<maths::vector3>& pose);
  LandmarkList _DrawQuad(render::QuadNode& quad, const DovraPoints& points,
                         const std::optional<maths::vector3>& pose);
  LandmarkList _getWarpedKeyPoints(const LandmarkList& list);

  runtime::Runtime& runtime_;
  render::RenderQueue& queue_;
  EyeAngDis& eyeAngDis_;
  std::array<ModuleEntry, kModuleCount> modules_;
  Slots slots_;
  std::optional<ShaderParams> shaderParams_;
  value::FunctionPtr newframecallback_;
  std::shared_ptr<render::CameraNode> layerCamera_;
  LayerView view_;
  std::optional<DovraPoints> keypoints_;
  std::optional<DovraPoints> keypoints_backup_;
  std::optional<maths::vector3> picthrollyaw_;
};

}  // namespace glimmora::facelift::kolv
