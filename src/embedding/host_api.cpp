// The host API (include/glimmora/glimmora.h) over the camera entry: one runtime per Glimmora, made
// current on the host's thread for the length of each call.
#include "glimmora/glimmora.h"

#include "camera/camera_entry.h"
#include "composition/composition.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora {
namespace {

camera::Platform ToPlatform(HostPlatform platform) {
  switch (platform) {
    case HostPlatform::Windows:
      return camera::Platform::Windows;
    case HostPlatform::MacOS:
      return camera::Platform::MacOS;
    case HostPlatform::Android:
      return camera::Platform::Android;
    case HostPlatform::IOS:
      return camera::Platform::IOS;
  }
  return camera::Platform::Windows;
}

value::Value ToValue(const EntryValue& value) {
  struct Convert {
    value::Value operator()(std::monostate) const { return {}; }
    value::Value operator()(bool b) const { return value::Bool(b); }
    value::Value operator()(std::int64_t i) const { return value::Int(i); }
    value::Value operator()(double d) const { return value::Num(d); }
    value::Value operator()(const std::string& s) const { return value::Value(s); }
    value::Value operator()(const std::vector<double>& list) const {
      value::TablePtr table = value::Table::Make();
      std::int64_t index = 1;
      for (double number : list) table->rawset(index++, value::Num(number));
      return value::Value(table);
    }
  };
  return std::visit(Convert{}, value);
}

// A list of numbers, or nothing for any other table.
EntryValue FromTable(const value::Table& table) {
  std::vector<double> list;
  const std::int64_t length = table.length();
  for (std::int64_t index = 1; index <= length; ++index) {
    const std::optional<double> number = table.rawget(index).asNumber();
    if (!number) return std::monostate{};
    list.push_back(*number);
  }
  return list;
}

EntryValue FromValue(const value::Value& value) {
  if (value.isBoolean()) return *value.asBoolean();
  if (value.isInteger()) return *value.asInteger();
  if (value.isNumber()) return *value.asNumber();
  if (const std::string* text = value.asString()) return *text;
  if (value::TablePtr table = value.asTable()) return FromTable(*table);
  return std::monostate{};
}

}  // namespace

struct Glimmora::Impl {
  runtime::Runtime runtime;
  std::unique_ptr<camera::CameraEntry> entry;
};

Glimmora::Glimmora(HostOptions options) : impl_(std::make_unique<Impl>()) {
  runtime::RuntimeScope scope(impl_->runtime);
  camera::HostSettings settings;
  settings.editor = options.editor;
  settings.platform = ToPlatform(options.platform);
  settings.appQam = options.appQam;
  settings.profiler = options.profiler;
  composition::Install(impl_->runtime, {.settings = settings, .bridge = options.bridge});
  impl_->entry = std::make_unique<camera::CameraEntry>(impl_->runtime, settings);
  // The engine addresses main through `_Agent`, which a host sets before Initialize (in editor mode
  // main is its own agent already).
  if (impl_->entry->Agent().isNil()) impl_->entry->SetAgent(value::Value(impl_->entry->Object()));
}

Glimmora::~Glimmora() {
  runtime::RuntimeScope scope(impl_->runtime);
  impl_->entry.reset();
  impl_->runtime.Shutdown();
}

bool Glimmora::HasEntry(std::string_view name) const {
  return impl_->entry->HasEntry(name);
}

std::optional<EntryValues> Glimmora::Call(std::string_view name, const EntryValues& args) {
  runtime::RuntimeScope scope(impl_->runtime);
  value::Values values;
  for (const EntryValue& arg : args) values.push_back(ToValue(arg));
  std::optional<value::Values> answer = impl_->entry->CallEntry(name, values);
  if (!answer) return std::nullopt;
  EntryValues out;
  for (const value::Value& value : *answer) out.push_back(FromValue(value));
  return out;
}

bool Glimmora::Exec(std::string_view command) {
  runtime::RuntimeScope scope(impl_->runtime);
  const value::Values answer = impl_->entry->Exec(command);
  return !answer.empty() && answer.front().truthy();
}

void Glimmora::SetNeedPause(std::function<void()> needPause) {
  impl_->entry->SetNeedPause(std::move(needPause));
}

bool Glimmora::Initialize() {
  return impl_->entry->Initialize();
}

bool Glimmora::Exit() {
  return impl_->entry->Exit();
}

bool Glimmora::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  return impl_->entry->AttachRenderTarget(fbo, texture);
}

bool Glimmora::SetVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                               std::int64_t pixelFormat) {
  return impl_->entry->SetVideoTexture(width, height, textureId, pixelFormat);
}

void Glimmora::Frame() {
  impl_->entry->SyncUpdate();
}

bool Glimmora::LoadPackage(const std::string& configPath) {
  return impl_->entry->GlimmoraLoadResource(configPath);
}

bool Glimmora::UnloadPackage() {
  return impl_->entry->GlimmoraUnloadResource();
}

bool Glimmora::SetStrengthForFilter(double strength) {
  return impl_->entry->SetStrengthForFilter(strength);
}

bool Glimmora::OnRecordStart() {
  return impl_->entry->OnRecordStart();
}

bool Glimmora::OnRecordStop() {
  return impl_->entry->OnRecordStop();
}

bool Glimmora::UserCall(std::int64_t eventType, double extraInfo) {
  return impl_->entry->UserCall(value::Int(eventType), value::Num(extraInfo));
}

void Glimmora::PushResponse(std::int64_t requestType, std::int64_t requestId, const std::string& json) {
  impl_->entry->PushResponse(requestType, requestId, json);
}

}  // namespace glimmora
