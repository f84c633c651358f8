/*
 * Turns what the host delivers into log lines and colours. Initialize makes the camera and
 * registers the frame callbacks, Update keeps the clear colour in step with the screen rotation,
 * and Exit removes the callbacks and turns later updates into errors. The last rotation seen also
 * colours the picture that Capture and GetTextureStream hand out. A render target may come before
 * or after Initialize, while the sub-window has a camera of its own.
 */
#include "pages/shell/check_page.h"

#include "blueprint_nodes/user/texture_stream.h"
#include "core/logging.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/host_target.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::pages::shell {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
// Initialize and Exit both pass this table, so an entry added here is registered and removed
// without further changes.
constexpr FrameCallback kFrameCallbacks[] = {
    {Kind::SyncUpdate, kUpdate}, {Kind::Touch, kOnTouch}, {Kind::Keyboard, kOnKeyboard}};
const maths::Color kWindowColour{1.0f, 1.0f, 1.0f, 1.0f};

std::string Prefixed(const std::string& text) {
  return std::string(kShellCheck) + ": " + text;
}

const char* TouchWord(tamrixcore::TouchInfo::TouchType type) {
  switch (type) {
    case tamrixcore::TouchInfo::TT_PRESS:
      return "press";
    case tamrixcore::TouchInfo::TT_MOVE:
      return "move";
    case tamrixcore::TouchInfo::TT_RELEASE:
      return "release";
  }
  return "?";
}

}  // namespace

ShellCheckPage::ShellCheckPage(runtime::Runtime& runtime)
    : Page(runtime, kShellCheck), views_(runtime.Get<host::BridgeModule>()) {
  using Op = feature::ShellCheckEntry;
  Bind(Op::Initialize, [this] { return Initialize(); });
  Bind(Op::Update, [this] { Update(); });
  Bind(Op::OnTouch, [this](const value::Value& touches) { OnTouch(touches); });
  Bind(Op::OnKeyboard,
       [this](const value::Value& key, const value::Value& status) { OnKeyboard(key, status); });
  Bind(Op::Exit, [this] { return Exit(); });
  Bind(Op::AttachRenderTarget, [this](std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture) {
    return AttachRenderTarget(fbo, texture);
  });
  // Takes only the size from the host's arguments; the texture and its format are not used.
  Bind(Op::SetVideoTexture, [this](const value::Value& size) { return SetVideoTexture(size); });
  Bind(Op::Capture, [this] { Capture(); });
  Bind(Op::GetTextureStream, [this] { return GetTextureStream(); });
  Bind(Op::OpenWindow, [this](const std::optional<std::string>& name) { return OpenWindow(name); });
  Bind(Op::CloseWindow, [this](const std::optional<std::string>& name) { CloseWindow(name); });
}

ShellCheckPage::~ShellCheckPage() {
  if (windowCamera_) windowCamera_->Destroy();
  if (camera_) camera_->Destroy();
}

// Only the four exact values match, with no wrapping: 360 and -90 both give black.
maths::Color ShellCheckPage::RotationColour(std::int64_t degrees) {
  switch (degrees) {
    case 0:
      return {1, 0, 0, 1};
    case 90:
      return {0, 1, 0, 1};
    case 180:
      return {0, 0, 1, 1};
    case 270:
      return {1, 1, 0, 1};
    default:
      return {0, 0, 0, 1};
  }
}

// Falls back to 0 when there is no AI object or it does not offer the operation, so such a host
// looks the same as an unrotated one and gets red.
std::int64_t ShellCheckPage::ScreenRotation() {
  host::AI* ai = Runtime().Get<host::BridgeModule>().RequireAI();
  return ai && ai->Offers(host::AIOperation::GetScreenRotation) ? ai->GetScreenRotation() : 0;
}

// Can be called again after Exit: the old camera is destroyed and exited_ is cleared. The update
// count carries on, so 10 updates, Exit, Initialize and 5 more make the next Exit report 15.
bool ShellCheckPage::Initialize() {
  if (camera_) camera_->Destroy();
  camera_ = std::make_shared<render::CameraNode>();
  camera_->CreatePerspectiveProjection(1, 100);
  if (screen_) camera_->AttachRenderTarget(screen_);
  // Storing the rotation here means that the first Update logs it only if it has changed since.
  rotation_ = ScreenRotation();
  camera_->SetClearColor(RotationColour(*rotation_));
  camera_->Activate();
  AddFrameCallbacks(kFrameCallbacks);
  exited_ = false;
  core::LOG(Prefixed("initialized"));
  return true;
}

void ShellCheckPage::Update() {
  if (exited_) {
    core::ERROR(Prefixed("Update after Exit"));
    return;
  }
  ++updates_;
  const std::int64_t rotation = ScreenRotation();
  // An empty optional differs from any number, so an Update that runs before Initialize logs the
  // rotation it finds.
  if (rotation_ != rotation) {
    rotation_ = rotation;
    core::LOG(Prefixed("screen rotation " + std::to_string(rotation)));
  }
  if (camera_) camera_->SetClearColor(RotationColour(rotation));
}

// A value that holds no TouchInfo is ignored without a log line. Points count from 1, and one
// lacking a type or a position is skipped while the others are still logged.
void ShellCheckPage::OnTouch(const value::Value& touches) {
  const std::shared_ptr<tamrixcore::TouchInfo> info = touches.asHandleOf<tamrixcore::TouchInfo>();
  if (!info) return;
  for (std::int64_t i = 1; i <= info->GetPointCount(); ++i) {
    const std::optional<tamrixcore::TouchInfo::TouchType> type = info->GetTouchType(i);
    const std::optional<maths::vector2> point = info->GetTouchPoint(i);
    if (!type || !point) continue;
    core::LOG(Prefixed(std::string("touch ") + TouchWord(*type) + " " + value::NumberText(point->x) + " " +
                       value::NumberText(point->y)));
  }
}

void ShellCheckPage::OnKeyboard(const value::Value& key, const value::Value& status) {
  core::LOG(Prefixed("key " + value::ToText(key) + " " + value::ToText(status)));
}

// A repeated Exit answers true without removing or logging anything again.
bool ShellCheckPage::Exit() {
  if (exited_) return true;
  RemoveFrameCallbacks(kFrameCallbacks);
  exited_ = true;
  core::LOG(Prefixed("Exit after " + std::to_string(updates_) + " updates"));
  return true;
}

bool ShellCheckPage::AttachRenderTarget(std::optional<std::int64_t> fbo,
                                        std::optional<std::int64_t> texture) {
  if (!fbo || !texture) {
    core::ERROR(Prefixed("AttachRenderTarget needs a frame buffer and a texture"));
    return false;
  }
  const maths::vector2 size = Runtime().Get<tamrixcore::Engine>().GetFramework().GetResolution();
  tamrixcore::RenderTargetPtr target = MakeHostTarget(size, *fbo, *texture);
  // The new target is stored only once it is ready, so a failed attempt leaves the earlier one
  // with the page and its camera.
  if (!target->isReady()) {
    core::ERROR(Prefixed("the host's render target could not be taken"));
    return false;
  }
  screen_ = std::move(target);
  if (camera_) camera_->AttachRenderTarget(screen_);
  return true;
}

bool ShellCheckPage::SetVideoTexture(const value::Value& size) {
  const value::TablePtr list = size.asTable();
  // A value that is not a table gives two empty optionals, so it ends in the same error as a
  // missing or non-integer entry. The list {640, 480} is logged as 640x480.
  const std::optional<std::int64_t> width = list ? list->rawget(std::int64_t{1}).asInteger() : std::nullopt;
  const std::optional<std::int64_t> height = list ? list->rawget(std::int64_t{2}).asInteger() : std::nullopt;
  if (!width || !height) {
    core::ERROR(Prefixed("SetVideoTexture needs the frame's size {width, height}"));
    return false;
  }
  core::LOG(Prefixed("camera frame " + std::to_string(*width) + "x" + std::to_string(*height)));
  return true;
}

// Four pixels of four channels make 16 bytes. The colours use only 0 and 1, so the cast loses
// nothing: rotation 90 gives 0, 255, 0, 255 for each pixel. Before a rotation is known, 0 and so
// red is used.
tamrixcore::PixelStreamPtr ShellCheckPage::Picture() const {
  const maths::Color colour = RotationColour(rotation_.value_or(0));
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = {2, 2};
  stream->format = tamrixcore::PF_R8G8B8A8;
  for (int i = 0; i < 4; ++i)
    for (float channel : {colour.r, colour.g, colour.b, colour.a})
      stream->pixels.push_back(static_cast<std::uint8_t>(channel * 255.0f));
  return stream;
}

void ShellCheckPage::Capture() {
  views_.Capture(Picture());
}

value::Value ShellCheckPage::GetTextureStream() const {
  return value::Value(std::make_shared<blueprint::TextureStream>(Picture()));
}

// The page keeps one window at a time. The earlier one is closed before the new one is requested,
// so if opening fails, none is left open.
bool ShellCheckPage::OpenWindow(const std::optional<std::string>& name) {
  if (!name || name->empty()) {
    core::ERROR(Prefixed("OpenWindow needs a window name"));
    return false;
  }
  // With no window open this passes an empty optional, and CloseWindow returns at once. Otherwise
  // it passes a copy of the name, which stays intact when CloseWindow clears windowName_ before
  // its last use.
  CloseWindow(windowName_.empty() ? std::nullopt : std::optional<std::string>(windowName_));
  const tamrixcore::RenderTargetPtr window = views_.OpenSubWindow(*name);
  if (!window) return false;
  windowCamera_ = std::make_shared<render::CameraNode>();
  windowCamera_->CreatePerspectiveProjection(1, 100);
  windowCamera_->SetRenderWindow(window);
  windowCamera_->SetClearColor(kWindowColour);
  windowCamera_->Activate();
  windowName_ = *name;
  return true;
}

void ShellCheckPage::CloseWindow(const std::optional<std::string>& name) {
  if (!name) return;
  // The camera goes only if the name is that of the page's own window, and before the window it
  // draws into is closed. Another name leaves the camera alone but is still passed to the host
  // views.
  if (windowCamera_ && *name == windowName_) {
    windowCamera_->Destroy();
    windowCamera_.reset();
    windowName_.clear();
  }
  views_.CloseSubWindow(*name);
}

}  // namespace glimmora::pages::shell
