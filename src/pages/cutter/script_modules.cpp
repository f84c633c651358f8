/*
 * Puts the page's C++ objects within reach of scripts as module tables. A chain of ModuleTable
 * calls fills one table per module, and each operation's lambda forwards the script's arguments to
 * an object the runtime holds. The three video modules share one builder and differ only in how
 * they find their source: two answer a fixed object, the third asks the selector on each call. The
 * lambdas keep plain pointers and own nothing, so the runtime's objects must outlive any use of
 * the tables.
 */
#include "pages/cutter/script_modules.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "pages/cutter/android_ios_video_cutter.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "pages/cutter/video_cutter.h"
#include "pages/cutter/windows_video_cutter.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/table_operation.h"

namespace glimmora::pages::cutter {
namespace {

using tamrixcore::CameraPtr;
using tamrixcore::ScenePtr;
using value::Value;

// A module table and its typed operations (value/table_operation.h), with its constants.
class ModuleTable {
 public:
  ModuleTable(const value::ClassTable& classes, std::string owner)
      : table_(value::Table::Make()), operations_(classes, table_, std::move(owner)) {}

  // Answers the builder itself so that calls chain; the body's parameter and return types are what
  // give the script operation its signature.
  template <class F>
  ModuleTable& Operation(const char* name, F body) {
    operations_(name, std::move(body));
    return *this;
  }
  // Written straight into the same table as the operations, so a constant and an operation must
  // not share a name.
  ModuleTable& Constant(const char* name, std::int64_t number) {
    table_->rawset(name, value::Int(number));
    return *this;
  }
  Value Done() const { return Value(table_); }

 private:
  // Must stay declared before operations_: members are initialised in declaration order, and
  // operations_ is constructed over this table.
  value::TablePtr table_;
  value::TableOperations operations_;
};

// The answer has two places even when a texture is null, which becomes an absent value. A source
// with alpha but no colour would thus still give its alpha as the second result.
value::Values Textures(const VideoTextures& textures) {
  auto of = [](const tamrixcore::TexturePtr& texture) { return texture ? Value(texture) : Value(); };
  return {of(textures.first), of(textures.second)};
}

// The four operations of a video source, on the source `find` answers (none: nothing happens).
template <class Find>
Value VideoSourceModule(const value::ClassTable& classes, const std::string& owner, Find find) {
  // Every lambda holds its own copy of `find` and runs it per call, so the source is looked up
  // when a script calls, not when the table is built. `find` must therefore be cheap to copy and
  // to repeat.
  return ModuleTable(classes, owner)
      .Operation("Initialize",
                 [find](const CameraPtr& camera, const std::optional<std::string>& folder,
                        const std::optional<std::string>& pattern, const std::optional<std::string>& points) {
                   // Absent strings reach the source as empty ones, so a script may leave out
                   // trailing arguments, such as a point file the source does not use.
                   if (VideoSource* source = find())
                     source->Initialize(camera, folder.value_or(""), pattern.value_or(""),
                                        points.value_or(""));
                 })
      .Operation("Update",
                 [find](std::optional<double> dt) {
                   // An absent dt counts as a step of 0 seconds. With no source the answer is
                   // false, which lets a script tell that case from a source that answers true.
                   VideoSource* source = find();
                   return source ? source->Update(dt.value_or(0.0)) : false;
                 })
      .Operation("GetVideoTexture",
                 [find]() {
                   // No source gives an empty result list, unlike a source without textures, which
                   // gives two absent values.
                   VideoSource* source = find();
                   return source ? Textures(source->GetVideoTexture()) : value::Values{};
                 })
      .Operation("SetTexture",
                 [find](const Value& size, const Value& texid) {
                   if (VideoSource* source = find()) source->SetTexture(size, texid);
                 })
      .Done();
}

Value AudioStretchModule(const value::ClassTable& classes, AudioStretch& stretch) {
  // The lambdas copy this pointer, not the object, so all calls act on the one AudioStretch that
  // the caller passed in.
  AudioStretch* self = &stretch;
  return ModuleTable(classes, "AudioStretch")
      .Operation("Initialize",
                 [self](const std::optional<ScenePtr>& scene) { self->Initialize(scene.value_or(nullptr)); })
      .Operation("CreartAudioStretch",
                 [self](const std::optional<ScenePtr>& scene) {
                   return self->CreartAudioStretch(scene.value_or(nullptr));
                 })
      .Operation("SetParam",
                 [self](const std::string& path, double speed) { return self->SetParam(path, speed); })
      .Operation("Start", [self]() { return self->Start(); })
      .Operation("Stop", [self]() { return self->Stop(); })
      .Operation(
          "Clear",
          [self](const std::optional<ScenePtr>& scene) { return self->Clear(scene.value_or(nullptr)); })
      .Done();
}

Value AudioRecordModule(const value::ClassTable& classes, AudioRecord& record) {
  AudioRecord* self = &record;
  return ModuleTable(classes, "AudioRecord")
      .Operation("Initialize",
                 [self](const std::optional<ScenePtr>& scene) { self->Initialize(scene.value_or(nullptr)); })
      .Operation("CreartAudioRecord",
                 [self](const std::optional<ScenePtr>& scene) {
                   return self->CreartAudioRecord(scene.value_or(nullptr));
                 })
      .Operation("StartRecord", [self]() { return self->StartRecord(); })
      .Operation("StopRecord", [self]() { return self->StopRecord(); })
      .Operation(
          "Clear",
          [self](const std::optional<ScenePtr>& scene) { return self->Clear(scene.value_or(nullptr)); })
      .Done();
}

// The constants carry the numbers of the State enum: DISABLE 0, TRANSITION 1, ENABLE 2.
Value ProxyModule(const value::ClassTable& classes, SmartEnhanceProxy& proxy) {
  SmartEnhanceProxy* self = &proxy;
  return ModuleTable(classes, "SmartEnhanceProxy")
      .Constant("DISABLE", SmartEnhanceProxy::DISABLE)
      .Constant("TRANSITION", SmartEnhanceProxy::TRANSITION)
      .Constant("ENABLE", SmartEnhanceProxy::ENABLE)
      .Operation("Init", [self](const CameraPtr& camera) { self->Init(camera); })
      .Operation("IsInit", [self]() { return self->IsInit(); })
      .Operation("Enable", [self](double level, double shiftMs) { self->Enable(level, shiftMs); })
      .Operation("Disable", [self]() { self->Disable(); })
      .Operation("OnUpdated", [self](double deltaTs) { self->OnUpdated(deltaTs); })
      .Done();
}

}  // namespace

void RegisterScriptModules(runtime::Runtime& runtime) {
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  script::ScriptHost& scripts = runtime.Get<script::ScriptHost>();
  // Under its path and under its dotted name ("assets.script.audio.audio_stretch").
  struct Host {
    script::ScriptHost& scripts;
    // Both names are given the same module value, so a script reaches the same object whichever it
    // requires. For example "assets/script/smartEnhanceProxy" is registered again as
    // "assets.script.smartEnhanceProxy".
    void RegisterModule(const std::string& path, const Value& module) const {
      std::string dotted = path;
      std::replace(dotted.begin(), dotted.end(), '/', '.');
      scripts.RegisterModule(path, module);
      scripts.RegisterModule(dotted, module);
    }
  } host{scripts};
  AndroidIosVideoCutter* phones = &runtime.Get<AndroidIosVideoCutter>();
  WindowsVideoCutter* windows = &runtime.Get<WindowsVideoCutter>();
  VideoCutter* selector = &runtime.Get<VideoCutter>();
  host.RegisterModule(
      kAndroidIosVideoCutterModule,
      VideoSourceModule(classes, "android_ios_video_cutter", [phones]() -> VideoSource* { return phones; }));
  host.RegisterModule(
      kWindowsVideoCutterModule,
      VideoSourceModule(classes, "windows_video_cutter", [windows]() -> VideoSource* { return windows; }));
  // Load runs inside the operations, not here, so registering the module does not yet choose a
  // source; the first operation called does, by the platform flags of that moment.
  host.RegisterModule(kVideoCutterModule,
                      VideoSourceModule(classes, "video_cutter", [selector] { return selector->Load(); }));
  host.RegisterModule(kAudioStretchModule, AudioStretchModule(classes, runtime.Get<AudioStretch>()));
  host.RegisterModule(kAudioRecordModule, AudioRecordModule(classes, runtime.Get<AudioRecord>()));
  host.RegisterModule(kSmartEnhanceProxyModule, ProxyModule(classes, runtime.Get<SmartEnhanceProxy>()));
}

}  // namespace glimmora::pages::cutter
