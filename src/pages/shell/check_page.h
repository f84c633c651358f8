#pragma once
// shell_check: the shell's check page, which a host developer loads by name (HostOptions::entry,
// `glimmora render --entry shell_check`) to see that the host's frames, touches, keys, screen
// rotation, captures and sub-windows reach a page, and that the page ends cleanly. Its operations:
//   Initialize           a camera that clears the host's target in the colour of the screen rotation
//                        (0: red, 90: green, 180: blue, 270: yellow), the page's Update as the
//                        framework's synchronous update and its OnTouch and OnKeyboard as its touch and
//                        keyboard callbacks; logs "shell_check: initialized" and answers true;
//   Update               reads the bridge's screen rotation (GetScreenRotation, when offered) and logs
//                        "shell_check: screen rotation R" when it changes;
//   OnTouch, OnKeyboard  log "shell_check: touch press|move|release X Y" per point and
//                        "shell_check: key KEY STATUS";
//   Exit                 removes its callbacks and logs "shell_check: Exit after N updates";
//   AttachRenderTarget   (frame buffer, texture) the host's target the camera clears;
//   SetVideoTexture      ({width, height}, texture, format) the host's camera frame: logs
//                        "shell_check: camera frame WxH";
//   Capture              hands the host a 2x2 picture of the current colour (onCaptureCallback);
//   GetTextureStream     answers that picture as a pixel stream (a TextureStream value);
//   OpenWindow(name)     opens the host's sub-window and clears it white each frame; CloseWindow(name)
//                        closes it.
// Initialize, Update, OnKeyboard and Exit run between the debug hooks; outside editor mode the page
// offers the shell's registry and Exec as well.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "pages/shell/host_views.h"
#include "pages/shell/page.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::shell {

inline constexpr const char* kShellCheck = "shell_check";

class ShellCheckPage : public Page {
 public:
  explicit ShellCheckPage(runtime::Runtime& runtime);
  ~ShellCheckPage() override;

  // The colour of a screen rotation in degrees (another value: black).
  static maths::Color RotationColour(std::int64_t degrees);

  bool Initialize();
  void Update();
  void OnTouch(const value::Value& touches);
  void OnKeyboard(const value::Value& key, const value::Value& status);
  bool Exit();
  bool AttachRenderTarget(std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture);
  bool SetVideoTexture(const value::Value& size);
  void Capture();
  value::Value GetTextureStream() const;
  bool OpenWindow(const std::optional<std::string>& name);
  void CloseWindow(const std::optional<std::string>& name);

 private:
  std::int64_t ScreenRotation();
  tamrixcore::PixelStreamPtr Picture() const;

  HostViews views_;
  std::shared_ptr<render::CameraNode> camera_;
  std::shared_ptr<render::CameraNode> windowCamera_;
  std::string windowName_;
  tamrixcore::RenderTargetPtr screen_;  // the host's target
  std::optional<std::int64_t> rotation_;
  std::int64_t updates_ = 0;
  bool exited_ = false;
};

}  // namespace glimmora::pages::shell
