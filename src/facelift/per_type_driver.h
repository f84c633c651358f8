#pragma once
// PerTypeDriver: what the per-type face-lift drivers (four-type and fifteen-type) are made of. A
// driver is a list of warp modules and a profile: its names and files, the order in which its
// modules take each step, which module a host type and an editor key reach, and the editor's record.
//
// Run-time side: the per-face chain of face_chain.h with one warp material; each face quad is a
// 50 x floor(50 a) grid placed by UNIFORM_ZOOMSCALE on the face's box (widened by the box modules'
// reach, padded by a tenth); every detection update reshapes up to three faces, the modules drawing
// in list order and moving the landmarks in the profile's landmark order (per_type_frame.h).
//
// Side-face fades of the face drawn last: `rate` from `FallOff` (40 when absent), `faceRate` from
// `FaceFallOff`, `eyescaleRate` from `EyescaleFallOff` (each `rate` when absent) and
// `outercanthusRate`, the yaw fade times the pitch fade of `OutercanthusFallOff`. A fall-off of 0
// gives 1 head-on and 0 otherwise.
//
// Editor side: one face quad for an editor's camera, drawn from landmarks given in pixels; edits of
// single parameters routed by key, module switches by editor name, the fall-off setters and the
// saved table (the profile's temporary file).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "facelift/dovra_points.h"
#include "facelift/face_chain.h"
#include "facelift/module_args.h"
#include "facelift/shader_params.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::facelift {

class LandmarkTables;
class WarpModule;

// Which side-face factor a module draws and displaces with.
enum class Fade { Rate, FaceRate, EyescaleRate, OutercanthusRate };

struct ModuleEntry {
  WarpModule* module;
  std::string_view editorName;
  Fade fade;
};

// A host type's module (a position in the module list) and the level's divisor.
struct TypeLevel {
  std::int64_t typeId;
  std::size_t position;
  double divisor;
};

// How the editor's record holds a module's parameter lists.
enum class FieldForm {
  // One list per field; a module with one field whose answer is several values gives them as a list.
  Spread,
  // The whole answer as one list under the one field.
  Listed,
};
struct ParamFields {
  std::size_t position;
  std::array<std::string_view, 3> fields;
  FieldForm form = FieldForm::Spread;
};

struct PerTypeProfile {
  std::string_view name;  // in the log, the quad names and the callback's name
  std::string_view material;
  std::string_view overlayMaterial;
  std::string_view params;
  std::string_view tempParams;
  const LandmarkTables& (*tables)();
  // What every load of the parameter table completes.
  void (*completeParams)(value::Value& config);
  // The module an editor key selects (none: the edit is ignored).
  std::optional<std::size_t> (*moduleForKey)(const LandmarkTables& tables, int key);
  // Positions in the module list.
  std::span<const std::size_t> boxModules;
  std::span<const std::size_t> landmarkOrder;
  std::span<const std::size_t> releaseOrder;
  std::span<const std::size_t> coeffOrder;
  std::span<const TypeLevel> typeLevels;
  // The editor's record: the fade keys read besides FallOff and FaceFallOff, then the modules' lists
  // in the record's order.
  std::span<const std::string_view> fallOffKeys;
  std::span<const ParamFields> paramFields;
  // Initialize without a parameter table leaves the driver off.
  bool refuseWithoutTable = false;
  // The material reads UNIFORM_TOPROWFIRST: the editor's pictures hold their top row first, the
  // layer inputs their bottom row first.
  bool topRowFirst = false;
  // The source's extra points go back to the host after the landmarks.
  bool sendExtraPoints = false;
};

// An absent `FallOff` becomes 40.
void CompleteFallOff(value::Value& config);

class PerTypeDriver : public FaceChain {
 public:
  PerTypeDriver(runtime::Runtime& runtime, const PerTypeProfile& profile, std::vector<ModuleEntry> modules);
  virtual ~PerTypeDriver();
  PerTypeDriver(const PerTypeDriver&) = delete;
  PerTypeDriver& operator=(const PerTypeDriver&) = delete;

  void Initialize(std::shared_ptr<render::CameraNode> camera);
  value::FunctionPtr NewframeCallback();
  value::FunctionPtr GetNewframeCallback() const { return newframecallback_; }
  void Enable() { isShow = true; }
  void Disable() { isShow = false; }
  void OnResizeView(float w, float h);
  // Every slot and the overlay destroyed, the modules' lenses emptied; their strengths stay.
  virtual void Release();
  // The per-frame step the callback runs.
  void Update();

  // Editor side.
  // Loads the parameter file again (unsaved edits are dropped) and answers the editor's record.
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
  maths::vector2 resolution{0.0f};
  value::Value config;
  std::shared_ptr<render::QuadNode> face;  // the editor's face quad
  bool Initialized() const { return inited; }
  // The stored editor landmarks (relative), when there are any.
  const LandmarkList* EditorKeypoints() const { return keypoints_ ? &keypoints_->keypoints : nullptr; }
  // The stored editor landmarks moved as the modules move them now (empty without landmarks).
  LandmarkList EditorWarpedKeypoints();
  // The side-face factor a fade names, as last computed.
  Rates RatesOf(Fade fade) const;

 protected:
  // The modules in set-up and draw order.
  std::span<const ModuleEntry> Entries() const { return modules_; }
  // Level / the type's divisor to the type's module; other types change nothing.
  void SetTypeLevel(std::int64_t typeId, double level);
  // The editor quad's aspect slot.
  void SendAspect(render::QuadNode& quad) const;
  // Forgets the editor landmarks.
  void ForgetEditorKeypoints() { keypoints_.reset(); }
  // A driver whose module has strengths of its own (beside `coef`) answers and resets them here.
  virtual bool OwnStrengthsOff() const { return true; }
  virtual void ResetOwnStrengths() {}

 private:
  struct Slots {
    int ratioAspect = 0, zoomScale = 0, diffuse = 0, topRowFirst = 0;
  };
  void LoadConfig();
  void _InitParams();
  std::shared_ptr<render::QuadNode> EditorInitializeAt(int sequence, float ratio);
  std::shared_ptr<render::QuadNode> _InitQuad(const std::string& name, int sequence);
  bool _AllModuleOff() const;
  // One face: fades, window, every module's slots; the quad shown.
  void DrawModules(render::QuadNode& quad, const DovraPoints& points,
                   const std::optional<maths::vector3>& pose);
  LandmarkList _DrawQuad(render::QuadNode& quad, const DovraPoints& points,
                         const std::optional<maths::vector3>& pose);
  LandmarkList _getWarpedKeyPoints(const LandmarkList& list);
  std::string Named(std::string_view suffix) const;

  runtime::Runtime& runtime_;
  const PerTypeProfile& profile_;
  render::RenderQueue& queue_;
  std::vector<ModuleEntry> modules_;
  // The profile's orders, the module list's where the profile gives none.
  std::vector<std::size_t> landmarkOrder_, releaseOrder_, coeffOrder_;
  Slots slots_;
  std::optional<ShaderParams> shaderParams_;
  value::FunctionPtr newframecallback_;
  std::shared_ptr<render::CameraNode> layerCamera_;
  LayerView view_;
  std::optional<DovraPoints> keypoints_;
  std::optional<maths::vector3> picthrollyaw_;
};

}  // namespace glimmora::facelift
