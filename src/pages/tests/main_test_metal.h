#pragma once
// main_test_metal: the render test page, which a host loads by name ("assets/script/main_test_metal",
// or "main_test_metal") to check the basic render path: the shared parameter slots, the render queue
// with its output layer, the host's output target, a file texture with a mipmap filter on a quad in the
// main window, and one editor-made scene played as a sticker, loaded from a fixed test package at
// start-up (RenderTestSettings: "test:rendertest/scene.json" unless the host provides another). It logs
// every frame.
//
// At load it makes "test" the default scene first, writes "turn off jit" on Android or with the
// profiler switch, and sets `_NeedPause`; outside editor mode also g_callbackhandle and gMain, and
// offers the callback registry and Exec. No touch or keyboard callback, no second output target.
//
//   Initialize            the log service in immediate mode; the threshold clock; the empty image, the
//                         PBR lighting slots and the scene-time render slots; the scene loader; the
//                         scene "test"; the main camera (0.01, 20, origin, towards -z, up y); the render
//                         queue with its layer "Output" on; the test package loaded
//                         (GlimmoraLoadResource, its answer unused); the main window as the main
//                         camera's render window (a host target attached before Initialize made the
//                         queue's output instead); the quad (_CreateQuad("Default", 3)); "SyncUpdate"
//                         as the synchronous update; true;
//   _CreateQuad(layer, order)  a node of the scene "test" with a transform and a render in the named
//                         node layer, one unit before the main camera over the view's middle: the
//                         unlit material and the plane mesh, its render order, the
//                         texture of img.jpg (write usage, RGB, mipmaps, clamped, linear, its minification
//                         filter linear between mipmaps, its pixels kept) under the slot "_MainTex";
//   SyncUpdate, Update    as main_test's (the step kept by SyncUpdate), the frame work every time: the
//                         sticker scene by the step kept (nothing without one), the warning
//                         "--> main_test::_Running", the scene "test" by a fixed 0.1 s;
//   OnResizeView          nothing;
//   AttachRenderTarget(fbo, texture)  "[test::AttachRenderTarget]platform android, fbo: ID"; a new
//                         target over the host's frame buffer and texture made the queue's output; true;
//   GlimmoraLoadResource(path)  for a file that does not exist the error "GlimmoraLoadResource PATH not
//                         exist" and false; else the loader's LoadAsSticker, the clock restarted, a full
//                         collection, the loader's answer;
//   GlimmoraUnloadResource  the sticker released; true;
//   Exit                  "SyncUpdate" removed, the scene "test" deleted, the sticker released, the exit
//                         warning; no value;
//   Exec(command)         one literal call of these operations (feature/exec_command.h); any other text
//                         answers false and runs nothing; an error the operation raises is the call's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pages/shell/host_target.h"
#include "pages/tests/test_scene_page.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::tests {

inline constexpr const char* kMainTestMetal = "assets/script/main_test_metal";
inline constexpr const char* kMainTestMetalShort = "main_test_metal";
inline constexpr const char* kUnlitMaterial = "comm:documents/shaders/opaque/unlit.material";
inline constexpr const char* kPlaneMesh = "comm:documents/basicobjects/quad/data/plane001.mesh";
inline constexpr const char* kQuadImage = "comm:documents/texture/img.jpg";
inline constexpr const char* kRunningLine = "--> main_test::_Running";

// The render test page's settings, a service a host may provide before the page is made.
struct RenderTestSettings {
  std::string package = "test:rendertest/scene.json";  // the test package Initialize loads
};

class MainTestMetal : public TestScenePage, public shell::HostOutput {
 public:
  explicit MainTestMetal(runtime::Runtime& runtime);
  ~MainTestMetal() override;

  bool Initialize();
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  bool GlimmoraLoadResource(const std::string& path);
  bool GlimmoraUnloadResource();
  void Exit();
  void CreateQuad(const std::string& layer, int order);

  tamrixcore::NodePtr quad;
  tamrixcore::TexturePtr quadTexture;
  int mainTexSlot = 0;  // "_MainTex"

 private:
  void FrameWork() override;

  RenderTestSettings settings_;
};

}  // namespace glimmora::pages::tests
