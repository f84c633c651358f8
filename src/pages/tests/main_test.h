#pragma once
// main_test: the camera and sub-window test page, which a host loads by name ("assets/script/main_test",
// or "main_test") in place of the camera entry to check a device's camera path, an editor-made sticker
// scene over the camera image, and a second host window.
//
// At load it makes "test" the default scene (defiend.default_scene_name), writes "turn off jit" on
// Android or with the profiler switch, and sets `_NeedPause`; outside editor mode also g_callbackhandle
// and gMain, and offers the callback registry (weak: RegisterCallback, CallbackFunction, an empty index
// answering true). It takes no commands (no Exec), no touches or keys and no host target: the main
// camera, last in the render queue, draws into the engine's own output.
//
//   Initialize            between the debug hooks: "[test::initialize]"; the threshold clock; the
//                         scene "test"; the main camera (CreateCR 0.01, 20, origin, towards -z, up y);
//                         the scene loader and the render queue (its layers "Input" and "Output" on);
//                         "SyncUpdate" as the synchronous update; the camera texture (by the name
//                         DEVICE_CAPTURE) and the empty redirect texture pushed under that name
//                         (linkEmptyTexture); the background quad (imageblit, the main camera's
//                         sequence, TEXTURE_DIFFUSE the camera texture) filed in "Input";
//                         "[test::initialize] done"; true;
//   SyncUpdate            the clock's step (0.1 s or more counts as 0.03 s) kept, then the frame work;
//   Update                the frame work with the step kept: the sticker scene by that step while one
//                         is loaded, the scene "test" by a fixed 0.1 s;
//   GlimmoraLoadResource  (path) false, silently, for a file that does not exist; else the loader's
//                         LoadAsSticker, the clock restarted, a full collection, the load's answer;
//   GlimmoraUnloadResource  the error "main_test GlimmoraUnLoadSticker", the sticker released; true;
//   Exit                  "SyncUpdate" removed, the scene "test" deleted, the sub-window's render
//                         window unregistered when there is one, the host asked to destroy
//                         "test_window" (always), the camera closed, a loaded sticker released, the
//                         exit warning; true;
//   the camera operations CamOpen(id), CamClose, CamStartPreview, GetCameraStatus,
//                         ExecuteParameter(p), CamGetDevice, QueryParameter(type), CamGetAPI and
//                         CamSetListener(listener) answer cam.CameraSystem's answer; SetOutputSize(w, h),
//                         SetFaceSmoothParams(strength, level) and SetVornParams(enableVnr,
//                         vnrLightValue, enableVls, vlsScale, vlsFullRange) answer nothing;
//   _SetupSubViewAndScene one step of the sub-window test: the 400th call opens "test_window" through
//                         the bridge's view proxy and sets up the scene "SubViewScene" (a camera on its
//                         root into the window, registered as a render window; a lit PBR box, a
//                         directional light); each later call advances it by 0.03 s and turns the box
//                         by 2/180 x 3.14 rad about y. Its state is never reset: it survives Exit, as
//                         does "SubViewScene".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "pages/shell/host_views.h"
#include "pages/tests/test_scene_page.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::cam {
class CameraSystem;
}

namespace glimmora::pages::tests {

inline constexpr const char* kMainTest = "assets/script/main_test";
inline constexpr const char* kMainTestShort = "main_test";
inline constexpr const char* kSubViewScene = "SubViewScene";
inline constexpr const char* kTestWindow = "test_window";
inline constexpr const char* kBoxMaterial = "comm:documents/editor_shaders/3d/standardpbr.material";
inline constexpr const char* kBoxMesh = "comm:documents/basicobjects/box/data/box001.mesh";
inline constexpr const char* kBoxTexture = "comm:documents/texture/particle/particle.png";

class MainTest : public TestScenePage {
 public:
  static constexpr std::int64_t kSubWindowCall = 400;  // the call of the sub-window test that opens it
  static constexpr double kSubSceneStep = 0.03;
  // The angles, with 3.14 for pi as the page has them: 45 degrees for the box's tilt, 2 per turn.
  static constexpr float kBoxTilt = 45.0f / 180.0f * 3.14f;
  static constexpr float kBoxTurn = 2.0f / 180.0f * 3.14f;

  explicit MainTest(runtime::Runtime& runtime);
  ~MainTest() override;

  bool Initialize();
  bool GlimmoraLoadResource(const std::string& path);
  bool GlimmoraUnloadResource();
  bool Exit();
  void SetupSubViewAndScene();
  void linkEmptyTexture();

  tamrixcore::TexturePtr mCamTexEntity;    // by the name DEVICE_CAPTURE
  tamrixcore::TexturePtr mRedirectEntity;  // the empty texture pushed under DEVICE_CAPTURE
  std::shared_ptr<render::QuadNode> node;  // the background quad
  bool stickerLoaded = false;

  // The sub-window test's state: never reset.
  struct SubWindow {
    std::int64_t calls = 0;
    tamrixcore::RenderTargetPtr window;
    tamrixcore::ScenePtr scene;
    std::shared_ptr<tamrixcore::CameraComponent> camera;
    std::shared_ptr<tamrixcore::TransformComponent> box;
  };
  const SubWindow& SubWindowTest() const { return subWindow_; }

 private:
  void FrameWork() override;
  void OpenSubWindow();
  void BindCameraOperations();

  cam::CameraSystem& camera_;
  shell::HostViews views_;
  SubWindow subWindow_;
};

}  // namespace glimmora::pages::tests
