#pragma once
// Framework: the view (resolution and viewport), the host's callbacks by agent and method name
// (synchronous update, asynchronous update, after-render, touch, keyboard), and the frame: the
// synchronous updates, the asynchronous updates (once a frame, on the script thread, like the
// synchronous ones), the drawing of every scene through the device, then the after-render callbacks. An agent
// that is a table is held weakly: a callback whose agent is gone is dropped. The engine keeps an agent and a
// method name only: calling the agent's method is the script side's business, so the engine layer hands the
// framework its method caller.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_device.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::corelib {
class ILogSystem;
}

namespace glimmora::tamrixcore {

class IResourceSystem;
class RenderTargetEntity;
class SceneManager;
class TextureEntity;

class Framework {
 public:
  enum class CallbackKind { SyncUpdate, Touch, Keyboard, AfterRender, AsynchronousUpdate };

  // The engine's framework: it draws the engine's scenes, resizes its resources with the view and
  // starts each frame of its runtime's log.
  Framework(SceneManager& scenes, IResourceSystem& resources, corelib::ILogSystem& log);
  // A framework of its own over the runtime's engine scenes, resources and log (a test's).
  explicit Framework(runtime::Runtime& runtime);

  maths::vector2 GetResolution() const { return resolution_; }
  // Sets the resolution and the full viewport of it; targets that follow the view are resized.
  // False with a message for an empty size.
  bool SetResolution(maths::vector2 size);
  maths::vector4 GetViewport() const { return viewport_; }
  void SetViewport(maths::vector4 viewport) { viewport_ = viewport; }

  // Registration by agent and method name; a second registration of the same pair is ignored.
  bool AddCallback(CallbackKind kind, const value::Value& agent, std::string method);
  bool RemoveCallback(CallbackKind kind, const value::Value& agent, std::string_view method);
  bool AddSynchronizeUpdateCallback(const value::Value& agent, std::string method) {
    return AddCallback(CallbackKind::SyncUpdate, agent, std::move(method));
  }
  bool RemoveSynchronizeUpdateCallback(const value::Value& agent, std::string_view method) {
    return RemoveCallback(CallbackKind::SyncUpdate, agent, method);
  }
  bool AddTouchCallback(const value::Value& agent, std::string method) {
    return AddCallback(CallbackKind::Touch, agent, std::move(method));
  }
  bool RemoveTouchCallback(const value::Value& agent, std::string_view method) {
    return RemoveCallback(CallbackKind::Touch, agent, method);
  }
  // Called with the agent alone once the frame's drawing is done.
  bool AddAfterRenderCallback(const value::Value& agent, std::string method) {
    return AddCallback(CallbackKind::AfterRender, agent, std::move(method));
  }
  bool RemoveAfterRenderCallback(const value::Value& agent, std::string_view method) {
    return RemoveCallback(CallbackKind::AfterRender, agent, method);
  }
  // Called with the frame time once a frame, after the synchronous updates and before the drawing.
  bool AddAsynchronousUpdateCallback(const value::Value& agent, std::string method) {
    return AddCallback(CallbackKind::AsynchronousUpdate, agent, std::move(method));
  }
  bool RemoveAsynchronousUpdateCallback(const value::Value& agent, std::string_view method) {
    return RemoveCallback(CallbackKind::AsynchronousUpdate, agent, method);
  }
  bool AddKeyboardCallback(const value::Value& agent, std::string method) {
    return AddCallback(CallbackKind::Keyboard, agent, std::move(method));
  }
  bool RemoveKeyboardCallback(const value::Value& agent, std::string_view method) {
    return RemoveCallback(CallbackKind::Keyboard, agent, method);
  }
  std::size_t CallbackCount(CallbackKind kind) const;

  // Calls `method` of `agent` with the agent first, then `args` (the engine layer installs one that
  // goes through the dynamic layer). Without one, a dispatch logs an error and calls nothing.
  using MethodCaller =
      std::function<void(const value::Value& agent, const std::string& method, const value::Values& args)>;
  void SetMethodCaller(MethodCaller caller) { caller_ = std::move(caller); }
  bool HasMethodCaller() const { return static_cast<bool>(caller_); }
  // How an agent's method is found once (the engine layer installs one): the function, or absent
  // when the agent has none (the method caller then raises as a call by name would). A callback's
  // function is resolved on its first dispatch and again only when `version()` has changed since
  // (the class table's count of changed operations), so replacing an engine class's operation
  // is honoured on the next dispatch.
  using MethodResolver = std::function<value::Value(const value::Value& agent, std::string_view method)>;
  void SetMethodResolver(MethodResolver resolve, std::function<int()> version) {
    resolver_ = std::move(resolve);
    resolverVersion_ = std::move(version);
  }

  // Calls every live callback of the kind with its agent first, then the arguments, in
  // registration order. An error raised by one callback is logged and the others still run.
  void Dispatch(CallbackKind kind, const value::Values& args);
  // A touch event: every touch callback gets the record after its agent.
  void DispatchTouch(const std::shared_ptr<TouchInfo>& touches);
  // One frame: the synchronous and then the asynchronous updates with the frame time, the drawing,
  // then the after-render callbacks.
  void Frame(double timespan);
  void Draw();

  IRenderDevice& GetDevice() const { return *device_; }
  // Null puts the null device back.
  void SetDevice(std::shared_ptr<IRenderDevice> device);
  bool IsUsingOpenGL() const { return device_->IsUsingOpenGL(); }
  // The editor's advanced shading (the colour-space setting an effect was authored with): the editor
  // build sets it, and so does a package scene that asks for it while it is loaded; off otherwise.
  bool IsEditorAdvancedShading() const { return editorAdvancedShading_; }
  void SetEditorAdvancedShading(bool on) { editorAdvancedShading_ = on; }
  // The advanced shading in force for the scenes drawn now (a VR scene switches it off for itself).
  bool IsCurrentAdvancedShading() const { return currentAdvancedShading_; }
  void SetCurrentAdvancedShading(bool on) { currentAdvancedShading_ = on; }

  // The camera texture a host that does not draw with OpenGL hands the engine directly (a Metal host
  // sets it at each new camera frame); null until it does.
  std::shared_ptr<TextureEntity> GetOrvelInputTex() const { return inputTexture_; }
  void SetOrvelInputTex(std::shared_ptr<TextureEntity> texture) { inputTexture_ = std::move(texture); }

  // The render target the host reads a gift's finished picture from when it does not hand its own
  // (gift_target.cpp): a 2D target of the view with one colour attachment, made on the first ask
  // and answered until it is released, then made anew. DropGiftRT releases it (the engine's Reset).
  std::shared_ptr<RenderTargetEntity> GetGiftRT();
  void DropGiftRT();

 private:
  struct Callback {
    CallbackKind kind;
    value::Value agent;  // a non-table agent, held as it is
    std::weak_ptr<value::Table> weakAgent;
    bool weak = false;
    std::string method;
    bool removed = false;   // removed while a dispatch runs: erased when it ends
    value::Value function;  // the resolved method, at resolvedAt
    int resolvedAt = -1;
    value::Value Agent() const;
  };
  bool Live(const Callback& c) const { return !c.removed && !c.Agent().isNil(); }
  void EraseGone();

  SceneManager& scenes_;
  IResourceSystem& resources_;
  corelib::ILogSystem& log_;
  maths::vector2 resolution_{720.0f, 1280.0f};
  maths::vector4 viewport_{0.0f, 0.0f, 720.0f, 1280.0f};
  std::vector<Callback> callbacks_;
  int dispatching_ = 0;  // dispatches running: while any does, the list only grows
  MethodCaller caller_;
  MethodResolver resolver_;
  std::function<int()> resolverVersion_;
  std::shared_ptr<IRenderDevice> device_;
  bool editorAdvancedShading_ = false;
  bool currentAdvancedShading_ = false;
  std::shared_ptr<RenderTargetEntity> giftTarget_;
  std::shared_ptr<TextureEntity> inputTexture_;
};

}  // namespace glimmora::tamrixcore
