#pragma once
// FaceliftOptimize: the four-type face-lift driver `facelift_dovra`. Host levels by type number go to
// one warp module each (1 round eye, level / 220; 2 face slimming, / 140; 3 nose, / 100; 4 mouth,
// / 50); every detection update reshapes up to three faces on the per-face chain (face_chain.h) with
// "docs:material/facelift_dovra.material". Each face quad is a 50 x floor(50 a) grid placed by
// UNIFORM_ZOOMSCALE on the face's box (FaceShin's _Bbox, padded by a tenth), so the grid is spent on
// the face. The modules are called in the order face, nose, mouth, round eye. The same warp moves the
// landmarks (on the combined list when the face has its 134 extra points, dovra_points.h); complete
// lists are written back and the landmarks sent to the host once a frame.
//
// The side-face fades: `rate` from `FallOff` (40 when absent), the face-slimming pair from
// `FaceFallOff` and the round-eye factor from `EyescaleFallOff`, each `rate` when its key is absent.
//
// The editor side draws one face quad for an editor's camera from landmarks it is given (pixels),
// routes parameter edits by key to the modules and saves the parameter table ("temp_params.json").
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "beauty/face_lift_driver.h"
#include "facelift/dovra_points.h"
#include "facelift/face_chain.h"
#include "facelift/module_args.h"
#include "facelift/shader_params.h"
#include "value/value.h"

namespace glimmora::runtime {
class Runtime;
}
namespace glimmora::render {
class QuadNode;
class RenderQueue;
}  // namespace glimmora::render

namespace glimmora::facelift {

class FaceShin;
class NoseShin;
class MouthScale;
class RoundEye;
class WarpModule;

inline constexpr std::string_view kDovraMaterial = "docs:material/facelift_dovra.material";
inline constexpr std::string_view kDovraOverlayMaterial = "docs:material/imageblit_queue_overlay.material";
inline constexpr std::string_view kDovraParams = "docs:facelift/params_dovra.json";
inline constexpr std::string_view kDovraTempParams = "temp_params.json";

class FaceliftOptimize final : public beauty::FaceLiftDriver, public FaceChain {
 public:
  explicit FaceliftOptimize(runtime::Runtime& runtime);

  beauty::FaceLiftKind Kind() const override { return beauty::FaceLiftKind::PerType; }
  void Initialize(std::shared_ptr<render::CameraNode> camera) override;
  value::FunctionPtr NewframeCallback() override;
  value::FunctionPtr GetNewframeCallback() const override { return newframecallback_; }
  void Release() override;
  void Enable() override { isShow = true; }
  void Disable() override { isShow = false; }
  void OnResizeView(float w, float h) override;
  // This driver has no coefficient list: logged.
  void setWarpLevel(const std::vector<double>& coefficients) override;
  void setEyeParam(double) override;
  void setFaceParam(double) override;
  void setChinParam(double) override;
  // Type 1..4 to round eye, face, nose, mouth; other types are ignored.
  void setWarpLevelforType(std::int64_t typeId, double level, std::int64_t version) override;

  // The per-frame step the callback runs.
  void Update();

  // Editor side.
  std::shared_ptr<render::QuadNode> EditorInitialize(std::shared_ptr<render::CameraNode> camera, float ratio);
  void EditorUpdate(LandmarkList keypoints, std::optional<maths::vector3> picthrollyaw,
                    tamrixcore::TexturePtr texture, maths::vector2 resolution);
  void EditorImageUpdate();
  void UpdateParaValue(int key_index, const std::string& attribute, double value);
  void UpdateCoeff(double value);
  // Loads the parameter file again (unsaved edits are dropped) and answers the editor's record.
  value::Value GetParams();
  void _Switch(std::string_view lib, bool on);
  void _SetTempCoef(std::string_view lib, double coef);
  void _SetFallOff(double v);
  void _SetFaceFallOff1(double v);
  void _SetFaceFallOff2(double v);
  void _SetEyescaleFallOff(double v);

  // What the driver holds.
  static constexpr int maxFaceNum = 3;
  bool inited = false;
  bool isShow = false;
  float rate = 1.0f;
  std::array<float, 2> faceRate{1.0f, 1.0f};
  float eyescaleRate = 1.0f;
  float aspect_ratio = 1.0f;
  maths::vector2 resolution{0.0f};
  value::Value config;
  std::shared_ptr<render::QuadNode> face;  // the editor's face quad
  bool Initialized() const { return inited; }
  // The four modules, in calling order.
  std::array<WarpModule*, 4> Modules() const;

 private:
  struct Slots {
    int ratioAspect = 0, zoomScale = 0, diffuse = 0;
  };
  void LoadConfig();
  void _InitParams();
  std::shared_ptr<render::QuadNode> _InitQuad(const std::string& name, int sequence);
  bool _AllModuleOff() const;
  // Steps of one face: fades, window, the modules' slots; answers the warped list.
  void DrawModules(render::QuadNode& quad, const DovraPoints& points,
                   const std::optional<maths::vector3>& pose);
  LandmarkList _DrawQuad(render::QuadNode& quad, const DovraPoints& points,
                         const std::optional<maths::vector3>& pose);
  LandmarkList _getWarpedKeyPoints(const LandmarkList& list);
  FaceArgs Args(const LandmarkList& list) const;

  runtime::Runtime& runtime_;
  render::RenderQueue& queue_;
  FaceShin& faceShin_;
  NoseShin& nose_;
  MouthScale& mouth_;
  RoundEye& roundEye_;
  Slots slots_;
  std::optional<ShaderParams> shaderParams_;
  value::FunctionPtr newframecallback_;
  std::shared_ptr<render::CameraNode> layerCamera_;
  LayerView view_;
  std::optional<DovraPoints> keypoints_backup_;
  std::optional<maths::vector3> picthrollyaw_;
};

}  // namespace glimmora::facelift
