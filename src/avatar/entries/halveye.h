#pragma once
// halveye: the eye-model test entry (the module "assets/script/halvine3d/halveye", reached by the test
// host under the names "halveye" and "scrs:halvine3d/halveye"). It dresses a doll from the test
// packages below the test-case root in front of a sky, lights it with an ambient and a
// shadow-casting directional light, puts the fixed-size bloom on the camera and turns the doll about
// the vertical axis at pi/8 radians (22.5 degrees) a second, whatever the frame rate. No skeleton is
// loaded: the meshes stay as they were modelled, and the entry calls no update of the avatar facade.
//
// The host sets `_Agent`, calls Initialize once and Abort at the end; the framework calls Update every
// frame and OnTouch on touches (both registered by Initialize for the agent). Its operations:
//   CreateCameras(near, far, pos, lookat, up)  the main camera over the framework's resolution (a
//               two-value perspective projection, looking from pos at lookat, activated) with a new
//               post effect into which the bloom kBloomScript is loaded;
//   Initialize  between the debug hooks: the cameras (1, 5, (0, 0, 1) at the origin, up y), the
//               ambient light (0.5 grey), the scene's pipeline (the main camera's node, shadows to 5.0,
//               SQ_HIGH, shadows on), the directional light (0.294 grey along (0.27, -0.452, -0.85)
//               normalised, opaque shadows), the avatar facade, texture loader, empty image and render
//               queue, the turn at identity, the packages (background first; a package that does not
//               load is logged by the facade and the others load on), the timer, the callbacks, then
//               "initialize done"; true;
//   Update      the turn by Timespan's step, handed to the node manager's parentNode as its local
//               rotation;
//   Timespan    the seconds since the previous call (since Initialize for the first), from the core
//               timer; no frame-rate line;
//   OnTouch     between the debug hooks, the first point only: a press remembers it, a move once a
//               press was remembered replaces it; nothing else changes (the camera stays);
//   Abort       removes "Update" from the framework, then asks the application to end.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "feature/page_entry.h"
#include "maths/maths.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/light_node.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::entries {

inline constexpr const char* kHalveye = "halveye";
inline constexpr const char* kHalveyeModule = "scrs:halvine3d/halveye";

class halveye : public feature::PageEntry {
 public:
  static constexpr const char* kBloomScript = "comm:script/tamrixutility/posteffect/halvine_blur";
  // Radians a second about (0, 1, 0).
  static constexpr float kTurnRate = 3.14159265358979f / 8.0f;
  static constexpr maths::vector3 kAmbientColour{0.5f, 0.5f, 0.5f};
  static constexpr maths::vector3 kLightColour{0.294f, 0.294f, 0.294f};
  static constexpr maths::vector3 kLightDirection{0.27f, -0.452f, -0.85f};  // normalised when set
  static constexpr float kMaxShadowDistance = 5.0f;
  static constexpr std::string_view kBackground =
      "docs:../../testcase/documents/tavia/IBLSkybox/Halvine3D.json";
  // The dressing, in load order: of two packages of one item type the later is worn.
  static constexpr std::array<std::string_view, 14> kPackages{
      "docs:../../testcase/documents/tavia/DollEye/Halvine3D.json",
      "docs:../../testcase/documents/tavia/ClothBottom/Halvine3D1.json",
      "docs:../../testcase/documents/tavia/ClothBottom/Halvine3D2.json",
      "docs:../../testcase/documents/tavia/ClothTop/Halvine3D1.json",
      "docs:../../testcase/documents/tavia/ClothTop1/Halvine3D1.json",
      "docs:../../testcase/documents/tavia/ClothTop2/Halvine3D1.json",
      "docs:../../testcase/documents/tavia/ClothTop2/Halvine3D2.json",
      "docs:../../testcase/documents/tavia/ClothTop3/Halvine3D1.json",
      "docs:../../testcase/documents/tavia/DollSkin/Halvine3D1.json",
      "docs:../../testcase/documents/tavia/DollSkin/Halvine3D2.json",
      "docs:../../testcase/documents/tavia/DollSkin/Halvine3D3.json",
      "docs:../../testcase/documents/tavia/DollSkin/Halvine3D4.json",
      "docs:../../testcase/documents/tavia/DollSkin1/Halvine3D1.json",
      "docs:../../testcase/documents/tavia/DollHair/Halvine3D.json",
  };

  explicit halveye(runtime::Runtime& runtime);
  // The cameras and lights leave the scene with the entry.
  ~halveye() override;

  bool Initialize();
  void Update();
  double Timespan();
  void OnTouch(const tamrixcore::TouchInfo& touch);
  void Abort();
  void CreateCameras(float nearPlane, float farPlane, const maths::vector3& pos, const maths::vector3& lookat,
                     const maths::vector3& up);

  std::shared_ptr<render::CameraNode> maincamera;
  std::shared_ptr<render::PostEffect> bloom;  // the main camera's post effect
  bool bloomLoaded = false;                   // whether the bloom script loaded into it
  std::shared_ptr<render::LightNode> ambient;
  std::shared_ptr<render::LightNode> directional;
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the turn so far
  std::optional<maths::vector2> touchPoint;            // the remembered touch point

 private:
  void SetUpPipeline();
  void LoadPackages();

  runtime::Runtime& runtime_;
  double last_ = 0;  // the timer's reading at the previous step
};

}  // namespace glimmora::avatar::entries
