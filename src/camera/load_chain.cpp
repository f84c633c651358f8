// The package load chain: GlimmoraLoadResource hands the package's config.json to each loader of the
// chain in the order the modules declare, stopping at the first that fails, always tries the loaders
// after the chain (the scripted video effects), and marks the package loaded so that the frame loop
// updates it; GlimmoraUnloadResource releases the package features in their release order. The package
// queries answer from the features that hold them.
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>

#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "core/global_flags.h"
#include "core/helpers/unbuilt_features.h"
#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "feature/capabilities.h"
#include "feature/entry_steps.h"
#include "platform/corelib/file_system.h"
#include "render/nodes/camera_node.h"
#include "render/particles/particle_update_service.h"
#include "render/queue/render_queue.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::camera {
namespace {

detection_sources::basevideodetect& Source(CameraEntry& entry) {
  return entry.Runtime().Get<detection_sources::videodecet>().Source();
}

// The loaders of the chain in turn, up to the first refusal.
bool RunChain(CameraEntry& entry, const std::string& path) {
  for (const feature::ModuleSpec* spec : entry.Features().Schedule().loadChain)
    if (!entry.Features()[*spec].LoadConfig(path)) return false;
  return true;
}

// The loaders after the chain, each asked whatever the chain answered: true when one loaded.
bool RunAfterChain(CameraEntry& entry, const std::string& path) {
  bool loaded = false;
  for (const feature::ModuleSpec* spec : entry.Features().Schedule().afterChain)
    loaded = entry.Features()[*spec].LoadConfig(path) || loaded;
  return loaded;
}

void AfterLoad(CameraEntry& entry, bool loaded) {
  if (loaded)
    if (auto* particles = entry.Runtime().Find<render::ParticleUpdateService>())
      entry.Profiler().Step("particleupdateservice:AsyncUpdate", [particles] { particles->AsyncUpdate(); });
  entry.State().isloaded = loaded;
  Source(entry).launchDetectFlag();
  entry.State().begintime = entry.Now();
  CollectGarbage(entry);
}

// The folder of the package's config becomes a package folder of the file service: every file the
// package names below it is opened inside it, whichever feature reads it. It is also "proj:", the
// folder of the effect being run (absolute, links resolved: one folder has one name however the
// host names it), by which stickers key what they keep across loads (the editor keeps its project
// there).
void ConfineToPackage(corelib::IFileSystem& files, const std::string& configPath) {
  const std::optional<std::string> config = files.PathAssembly(configPath);
  if (!config) return;
  const std::size_t slash = config->rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  files.AddPackageFolder(config->substr(0, slash));
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(config->substr(0, slash), ec);
  if (!core::Flags().editor && !ec) files.SetRoot("proj:", folder.string());
}

// A config that is JSON but no object (an array, a number, ...) configures nothing: the load is
// refused with the reason. A config that is not JSON at all is left to the loaders, which say why.
bool ConfigIsARecord(const corelib::IFileSystem& files, const std::string& path) {
  const std::optional<std::string> text = files.ReadEntryFile(path);
  if (!text) return false;
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || json.is_object()) return true;
  core::ERROR("GlimmoraLoadResource " + path + ": the config is a JSON " + json.type_name() +
              ", not an object of package keys");
  return false;
}

value::Values Unload(CameraEntry& entry);

value::Values Load(CameraEntry& entry, const std::optional<std::string>& path) {
  const corelib::IFileSystem& files = entry.Runtime().Get<corelib::IFileSystem>();
  // The config is opened beneath its own folder, as the package's other files are: one that links out
  // of the package is refused before it is read.
  const std::string why = path ? files.WhyNoEntryFile(*path) : std::string("the path is no text");
  if (!why.empty()) {
    core::ERROR("GlimmoraLoadResource " + (path ? *path : std::string()) + " not exist (" + why + ")");
    return {value::Bool(false)};
  }
  if (!ConfigIsARecord(entry.Runtime().Get<corelib::IFileSystem>(), *path)) return {value::Bool(false)};
  ConfineToPackage(entry.Runtime().Get<corelib::IFileSystem>(), *path);
  entry.Runtime().Get<core::UnbuiltFeatures>().BeginLoad();
  Source(entry).resetDetectFlag();
  bool loaded = false;
  try {
    const bool chain = RunChain(entry, *path);
    const bool after = RunAfterChain(entry, *path);
    loaded = after || chain;
  } catch (const std::bad_alloc&) {
    // A package that asks for more memory than there is is refused, and what it loaded is let go.
    core::ERROR("GlimmoraLoadResource " + *path + ": the memory ran short while the package loaded: refused");
    Unload(entry);
    return {value::Bool(false)};
  }
  AfterLoad(entry, loaded);
  return {value::Bool(loaded)};
}

value::Values Unload(CameraEntry& entry) {
  runtime::Runtime& runtime = entry.Runtime();
  if (entry.MainCamera()) entry.MainCamera()->Activate();
  feature::EntryState& state = entry.State();
  state.isloaded = false;
  state.stickerSceneHeld = false;
  state.recordStartCnt = state.recordStopCnt = 0;
  render::AsyncTexture::Wait();
  Source(entry).resetDetectFlag();
  entry.Features().ForEachIn(
      entry.Features().Schedule().release,
      [](const feature::ModuleSpec&, feature::FeatureModule& module) { module.ReleaseResource(); });
  runtime.Get<render::RenderQueue>().Deactivate("Sticker");
  render::AsyncTexture::Clear();
  if (auto* particles = runtime.Find<render::ParticleUpdateService>()) particles->Clear();
  runtime.Get<corelib::IFileSystem>().SetResourcePath("");
  runtime.Get<corelib::IFileSystem>().ForgetPackageFolders();
  CollectGarbage(entry);
  return {value::Bool(true)};
}

// The mini-game's result text; "" without one.
std::string GameResultText(CameraEntry& entry) {
  auto* game = entry.Features().As<feature::GameResult>(feature::modules::kLightGame);
  return game ? game->GetStickerResult() : "";
}

bool ResetTimeline(CameraEntry& entry) {
  auto* comic = entry.Features().As<feature::StagedSticker>(feature::modules::kComic);
  return comic ? comic->ResetTimeline() : true;
}

}  // namespace

void BindLoadChainEntries(CameraEntry& entry) {
  entry.Bind(feature::Entry::GlimmoraLoadResource,
             value::Unpacked([&entry](const std::optional<std::string>& path) { return Load(entry, path); }));
  entry.Bind(feature::Entry::GlimmoraUnloadResource, [&entry](const value::Values&) {
    value::Values answer = Unload(entry);
    entry.AfterClosingHook([&entry] {
      if (entry.IsBound(feature::Entry::UpdateMakeup)) entry.CallEntry(feature::Entry::UpdateMakeup);
    });
    return answer;
  });
  entry.Bind(feature::Entry::GetStickerResult,
             [&entry](const value::Values&) { return value::Values{value::Value(GameResultText(entry))}; });
  entry.Bind(feature::Entry::ResetStickerEffect, [&entry](const value::Values&) {
    auto* comic = entry.Features().As<feature::StagedSticker>(feature::modules::kComic);
    const std::optional<bool> answer = comic ? comic->ResetStickerEffect() : std::nullopt;
    return answer ? value::Values{value::Bool(*answer)} : value::Values{};
  });
  entry.Bind(feature::Entry::ResetTimeline,
             [&entry](const value::Values&) { return value::Values{value::Bool(ResetTimeline(entry))}; });
}

}  // namespace glimmora::camera
