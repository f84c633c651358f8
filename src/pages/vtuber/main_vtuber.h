#pragma once
// main_vtuber: the avatar app's entry, which the avatar app's host page loads in place of the camera
// entry (Page::Avatar, `glimmora render --entry main_vtuber`). It shows one editor-made avatar scene
// on the host's render target, drives it frame by frame and answers the host's calls by name. It owns
// no avatar logic: the scene carries its behaviours (the avatar manager, the photo manager and what
// they own), which the entry reaches by their operations' names only (any behaviour offering them
// serves). It does not start the render queue: the scene draws through its own cameras, the main one
// into the host's target.
//
// At load (the page, pages/shell/page.h): the shared random generator seeded from the wall clock
// (core::TimeSeed of the whole seconds); "turn off jit" on Android or with _PROFILER; `_NeedPause` in
// every mode; outside editor mode `g_callbackhandle`, `gMain`, the registry (servicecallbacks by index
// from callbackindex 1, held weakly; an empty index answers true) and Exec; in editor mode `_Agent` is
// the entry itself. The Windows and macOS collector settings (pause 200, step multiplier 3000) have
// nothing to set: the script host keeps its own collector.
//
// The host contract and the frame loop:
//   Initialize    "main_vtuber Initialize" (warning); on Windows and macOS with _DEBUG the remote
//                 debugger stand-in started, its two switches the debug hooks; isloaded false; the
//                 texture loader, the empty image and the scene loader initialised; SyncUpdate,
//                 OnKeyboard, OnTouch and AfterRender registered for `_Agent`; running false, begintime
//                 now, cumtime and fps 0; "initialize done"; on Windows and macOS the desktop test
//                 scene (SetRootPath with "test:../../vtuberscene2nd/vtuberscene/", AvatarTestRoot) and
//                 an empty configuration; the 16 x 16 RGB placeholder camera texture pushed as
//                 DEVICE_CAPTURE; true;
//   SyncUpdate    the threshold clock (a step of 0.1 s or more becomes 0.03) into def, then the frame
//                 body; Update and Ontime run the body with the stored def (0 before the first
//                 SyncUpdate) without reading the clock. The body: the pinch, the screen-rotation and
//                 the gesture events, then the scene loader's UpdateSticker(def) while a switch has run
//                 and no pass is running, between the debug hooks;
//   AfterRender   the scene's after-render pass, guarded the same way;
//   AttachRenderTarget(fbo, texture)  a new 2D target over the host's frame buffer at the framework's
//                 resolution, attached to the scene's main camera (now, and after every switch); true;
//   SetVideoTexture({w, h}, video, format)  the host's texture by reference (OpenGL) or the
//                 framework's input texture, pushed as DEVICE_CAPTURE, its stream to the bridge's
//                 OnUpdateStream; a full collection; true;
//   Exit          "main_vtuber Exit"; the four callbacks removed; the scene loader's release; the
//                 scene named by default_scene_name deleted; true;
//   ThreadExit    a full collection, true; ScriptGC a full collection; OnResizeView nothing.
// Scenes, configuration and avatar operations: vtuber_scene.cpp; touches, gestures and keys:
// vtuber_input.cpp (both described at their operations below).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "pages/shell/frame_clock.h"
#include "pages/shell/host_target.h"
#include "pages/shell/page.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::pages::vtuber {

inline constexpr const char* kMainVtuber = "main_vtuber";
// The desktop test scene of Initialize on Windows and macOS.
inline constexpr const char* kDesktopScene = "test:../../vtuberscene2nd/vtuberscene/";
// What the script paths of the scene's two managers contain.
inline constexpr const char* kAvatarManagerScript = "vtuberManager_behavior";
inline constexpr const char* kPhotoManagerScript = "vtuberPhotoMgr_behavior";

struct VtuberOptions {
  // Whole seconds since the epoch, what the random generator is seeded from; the wall clock when none.
  std::function<std::int64_t()> seconds{};
  // The debug switch _DEBUG; the build's when none.
  std::optional<bool> debugSwitch{};
};

// The remote script debugger's stand-in: started by Initialize on the desktops with _DEBUG; its two
// switches for the running coroutine count their calls.
struct RemoteDebugger {
  bool started = false;
  std::int64_t on = 0;
  std::int64_t off = 0;
};

class main_vtuber : public shell::Page, public shell::HostOutput {
 public:
  // The game modes' view configurations.
  static constexpr double kGameModeTime = 0.5;

  explicit main_vtuber(runtime::Runtime& runtime, VtuberOptions options = {});
  ~main_vtuber() override;

  // ---- host contract and frame loop ----
  bool Initialize();
  bool Exit();
  void SyncUpdate();
  void Update();
  void AfterRender();
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  bool SetVideoTexture(const value::Value& size, std::int64_t video, std::int64_t pixelFormat);
  bool ThreadExit();
  void ScriptGC();

  // ---- scenes and configuration (vtuber_scene.cpp) ----
  // The folder is bundlePath, or sandboxPath directly followed by it; its "scene.json" is loaded as the
  // scene loader's sticker scene; the managers are the script instances of the root's descendants
  // (depth first, the root's own not taken) whose paths contain kAvatarManagerScript or
  // kPhotoManagerScript. True when an avatar manager was found (then the view "Prepare" with 0).
  bool SwitchScene(const std::optional<std::string>& sandboxPath,
                   const std::optional<std::string>& bundlePath);
  bool SetRootPath(const std::optional<std::string>& scenePath);
  // basescene (with its sandbox prefix) switched when it differs from scenecache; on the desktops the
  // test keys put in; the configuration handed to the manager's LoadConfig.
  bool SetConfig(const value::Value& config);
  bool SetConfigStr(const value::Value& text);
  // The decoded object; nothing (logged) for a text that is absent or decodes to no object.
  value::Value String2Config(const value::Value& text);
  value::Value GetConfig();
  value::Value GetConfigStr();
  value::Value SetSignalFlag(const value::Value& flag);
  bool SwitchGameMode(std::int64_t mode);
  bool SwitchViewConfig(const value::Value& key, const value::Value& time);
  value::Value SwitchModel(const value::Value& modelPath, const value::Value& modelIndex);
  value::Value PlayAnimation(const value::Value& aniIdx);
  bool KneadFaceConfig(const value::Value& faceAttr);
  bool EnterEditFaceMode();
  bool ExitEditFaceMode();
  bool KneadFace(const value::Value& key, const value::Value& value);
  value::Value TakePhoto(const value::Value& configstr, const value::Value& width,
                         const value::Value& height);
  value::Value GetTextureStream();
  void SwitchCameraType(const value::Value& typeidx);
  bool Sleep(const value::Value& isSleep);
  bool SetTracking(const value::Value& isActive);
  std::string GetBlendShapeWeights();
  std::int64_t GetBlendShapeNum();
  std::string GetVtuberSendingMsg();
  void PutVtuberReceivingMsg(const std::string& msg);
  // The view-configuration key of a game mode (10 Prepare, 100 Dressing, 101 FaceEdit, 200 ViewBG,
  // 1000 Living, any other Prepare).
  static const char* GameModeKey(std::int64_t mode);

  // ---- touches, gestures and keys (vtuber_input.cpp) ----
  // The drag first, then the touch events of the event bus.
  void OnTouch(const value::Value& touchinfo);
  // One finger turns (x) and raises (y) the avatar by the step since the last one-finger callback.
  void VtuberHandleTouch(const tamrixcore::TouchInfo& touch);
  bool OnKeyboard(const value::Value& key, const value::Value& status);
  // One scale record a frame: the product of its factors since the pinch began, minus 1, to MoveCamera.
  void _DispatchVtuberTouchGesture();
  void _DispatchScreenRotation();
  void _DispatchTouchGesture();

  // ---- the entry's state ----
  bool isloaded = false;
  bool running = false;
  double def = 0;
  shell::FrameClock clock;  // begintime, cumtime, fps
  tamrixcore::TexturePtr mCamTexEntity;
  tamrixcore::PixelStreamPtr mCamTexStream;
  tamrixcore::ScenePtr defScene;
  std::shared_ptr<tamrixcore::Node> rootNode;
  value::Value vtuberManager;
  value::Value photoManager;
  std::optional<std::string> scenecache;
  value::Value modelIndex;
  double startmove = 1;
  std::optional<double> currentmove;
  std::optional<maths::vector2> lastpos;
  std::optional<maths::vector2> currentpos;
  std::optional<int> CurCtrlState;
  std::optional<int> LastCtrlState;
  RemoteDebugger debugger;
  std::uint64_t seed = 0;  // what the random generator was seeded with

 private:
  void BindFrameLoop();
  void BindSceneOperations();
  void BindInputOperations();
  void FrameBody();
  // `pass` between running on and off while a switch has run and no pass runs.
  void GuardedPass(const std::function<void()>& pass);
  void DebugOn();
  void DebugOff();
  void MakePlaceholderCamera();
  void PushCamera(const tamrixcore::TexturePtr& texture);
  void AttachOutput();
  void FindManagers();
  // The manager's answer to `name`, or nothing (logged) when it offers no such operation.
  std::optional<value::Values> Ask(const value::Value& manager, const char* name, value::Values args = {});
  value::Value First(const value::Value& manager, const char* name, value::Values args = {});
  value::Value ViewController();
  value::Value FaceManager();
  bool OnFaceManager(const char* name, value::Values args);
  void PutDesktopKeys(value::Table& config);

  VtuberOptions options_;
  bool desktop_ = false;
};

}  // namespace glimmora::pages::vtuber
