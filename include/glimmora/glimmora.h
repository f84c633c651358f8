#pragma once
// Glimmora's host API: what a host app includes to embed the effect runtime.
//
// A host makes one Glimmora per camera page. It hands over, at creation, its platform, its modes
// and its bridge (the host-app bridge `dovrapp`, platform/host/dovrapp.h: the AI object that takes
// requests and the camera stream and hands detector results, and the Sound object that plays
// clips); then it calls the host entries of the camera entry `main`, by name (Call, Exec) or
// through the typed forms below, always from the one thread it made the Glimmora on.
//
//   auto bridge = std::make_shared<MyBridge>();           // implements glimmora::host::Dovrapp
//   glimmora::Glimmora runtime({.platform = glimmora::HostPlatform::Android, .bridge = bridge});
//   runtime.Initialize();
//   runtime.AttachRenderTarget(fbo, colourTexture);       // where the effect is drawn
//   runtime.SetVideoTexture(1280, 720, cameraTexture, pixelFormat);
//   while (running) runtime.Frame();                      // once per host frame
//   runtime.Exec("SetStrengthForFilter(0.5)");            // a host entry written as text
//
// Entries whose feature this build does not hold answer as for an absent feature (false from a
// setter that needs it, true from a release...) and log once that the feature is not built.
// Arguments and answers cross as EntryValues: no value, booleans, whole numbers, reals, texts, and
// (answers only) lists of numbers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/host/dovrapp.h"

namespace glimmora {

using EntryValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<double>>;
using EntryValues = std::vector<EntryValue>;

enum class HostPlatform { Windows, MacOS, Android, IOS };

struct HostOptions {
  HostPlatform platform = HostPlatform::Windows;
  bool editor = false;    // inside the effect editor (the editor's substitute bridge serves)
  bool appQam = false;    // the product flag APP_QAM_ORVEL
  bool profiler = false;  // profiler scopes around the per-frame operations
  std::shared_ptr<host::Dovrapp> bridge{};  // none: the runtime goes without the host's services
};

class Glimmora {
 public:
  explicit Glimmora(HostOptions options = {});
  ~Glimmora();
  Glimmora(const Glimmora&) = delete;
  Glimmora& operator=(const Glimmora&) = delete;

  // Whether `name` is a host entry of this runtime.
  bool HasEntry(std::string_view name) const;
  // A host entry by name; nothing (logged) when the name is none.
  std::optional<EntryValues> Call(std::string_view name, const EntryValues& args = {});
  // One call written as text: Name(literal, ...) with numbers, quoted texts, true and false. The
  // entry's first answer when it is true; false for a malformed command or an unknown name.
  bool Exec(std::string_view command);

  // The operation that suspends a package load until the host's next frame (`_NeedPause`).
  void SetNeedPause(std::function<void()> needPause);

  bool Initialize();
  bool Exit();
  // The host's output frame buffer and its colour texture.
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  // The camera frame of this host frame: its size, texture id and pixel format.
  bool SetVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                       std::int64_t pixelFormat);
  // One frame (the engine's synchronous update).
  void Frame();
  // An effect package by the path of its config.json.
  bool LoadPackage(const std::string& configPath);
  bool UnloadPackage();
  bool SetStrengthForFilter(double strength);
  bool OnRecordStart();
  bool OnRecordStop();
  bool UserCall(std::int64_t eventType, double extraInfo);
  // The host's answer to a request it was handed through the bridge's OnRequest.
  void PushResponse(std::int64_t requestType, std::int64_t requestId, const std::string& json);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glimmora
