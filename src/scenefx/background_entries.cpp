// The background entries of `main`: a background is an editor scene (a document holding `scene`)
// for the background manager on the "Background" layer; the package's resource path is kept.
#include "scenefx/background_entries.h"

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "feature/entry_steps.h"
#include "feature/feature_modules.h"
#include "feature/host_entries.h"
#include "feature/operations.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::scenefx {
namespace {

constexpr std::string_view kLayer = "Background";

// A path that is no text is the empty one.
value::Values SetBackground(feature::HostEntries& entry, const std::optional<std::string>& given) {
  const std::string path = given.value_or(std::string());
  core::LOG("SetBackground Path:" + path);
  const value::Value document = core::LoadJsonFile(path);
  const value::TablePtr table = document.asTable();
  if (!table || !table->has(value::Value("scene"))) {
    core::WARNING("SetBackground failed: scene not found");
    return feature::Answer(false);
  }
  auto& files = entry.Runtime().Get<corelib::IFileSystem>();
  const std::string previous = files.GetResourcePath();
  ActivateLayer(entry, kLayer);
  if (auto* manager = entry.Features().As<feature::DocumentOperations>(feature::modules::kBackground))
    manager->LoadConfig(path, document);
  entry.State().isbackground = true;
  files.SetResourcePath(previous);
  return feature::Answer(true);
}

value::Values RemoveBackground(feature::HostEntries& entry) {
  core::LOG("RemoveBackground");
  const bool released = entry.Features()[feature::modules::kBackground].ReleaseResource();
  entry.State().isbackground = false;
  Queue(entry).Deactivate(kLayer);
  CollectGarbage(entry);
  return feature::Answer(released);
}

}  // namespace

void BindBackgroundEntries(feature::HostEntries& entry) {
  entry.Bind(feature::Entry::SetBackground, value::Unpacked([&entry](const std::optional<std::string>& path) {
               return SetBackground(entry, path);
             }));
  entry.Bind(feature::Entry::RemoveBackground,
             [&entry](const value::Values&) { return RemoveBackground(entry); });
}

}  // namespace glimmora::scenefx
