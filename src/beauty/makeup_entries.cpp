// The makeup entries of `main`: a makeup package holding `scene` is an editor scene for the editor
// makeup manager on "EditorMakeUp"; any other is a makeup config for the makeup loader on "MakeUp",
// which wants the Face detector on desktop. Both kinds are held per type across package loads.
#include "beauty/makeup_entries.h"

#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "feature/entry_steps.h"
#include "feature/feature_modules.h"
#include "feature/host_entries.h"
#include "feature/operations.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/text_form.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kMakeupLayer = "MakeUp";
constexpr std::string_view kEditorLayer = "EditorMakeUp";

feature::MakeupOperations* Loader(feature::HostEntries& entry) {
  return entry.Features().As<feature::MakeupOperations>(feature::modules::kMakeup);
}

feature::EditorMakeupOperations* EditorMakeup(feature::HostEntries& entry) {
  return entry.Features().As<feature::EditorMakeupOperations>(feature::modules::kEditorMakeup);
}

void SetFaceDetector(feature::HostEntries& entry, bool on) {
  if (core::Flags().Desktop())
    entry.Runtime().Get<detection::faceseg>().SetSegMark(detection_defined::detectType::Face, on);
}

void LoadEditorMakeup(feature::HostEntries& entry, const value::Value& type, const std::string& path,
                      const value::Value& document) {
  auto& files = entry.Runtime().Get<corelib::IFileSystem>();
  const std::string previous = files.GetResourcePath();
  ActivateLayer(entry, kEditorLayer);
  if (feature::EditorMakeupOperations* editor = EditorMakeup(entry)) editor->LoadConfig(path, type, document);
  entry.State().isedimakeup = true;
  files.SetResourcePath(previous);
}

// The loader's answer; true without a loader (the absent feature has said so).
bool LoadLoaderMakeup(feature::HostEntries& entry, const value::Value& type, const std::string& path,
                      const value::Value& document) {
  SetFaceDetector(entry, true);
  std::shared_ptr<render::CameraNode> camera = ActivateLayer(entry, kMakeupLayer);
  feature::MakeupOperations* loader = Loader(entry);
  const bool loaded = !loader || loader->LoadMakeup(type, path, document, camera);
  entry.State().isMakeup = true;
  return loaded;
}

// (type, path): a path that is no text is the empty one.
value::Values SetMakeupForType(feature::HostEntries& entry, const value::Value& type,
                               const std::optional<std::string>& given) {
  const std::string path = given.value_or(std::string());
  core::LOG("SetMakeup Type:" + value::ToText(type) + " Path:" + path);
  // The makeup config is its package's entry file: one that links out of its folder is refused before
  // it is read (a missing one is left to the reader, which says so).
  const std::string why = entry.Runtime().Get<corelib::IFileSystem>().WhyNoEntryFile(path);
  if (why.find("leads out") != std::string::npos) {
    core::ERROR("SetMakeupForType: the makeup config " + path + " is refused: " + why);
    return feature::Answer(false);
  }
  const value::Value document = core::LoadJsonFile(path);
  const value::TablePtr table = document.asTable();
  // An unreadable package (logged by the reader) loads nothing.
  if (!table) return feature::Answer(false);
  // A config that is JSON but a list (or anything but an object of makeup keys) configures nothing.
  if (table->length() > 0) {
    core::ERROR("SetMakeupForType: the makeup config " + path +
                " is a JSON array, not an object of makeup keys");
    return feature::Answer(false);
  }
  if (table->has(value::Value("scene"))) {
    LoadEditorMakeup(entry, type, path, document);
    return feature::Answer(true);
  }
  // A makeup that failed to load stays listed by the loader and is released as usual.
  return feature::Answer(LoadLoaderMakeup(entry, type, path, document));
}

value::Values RemoveMakeupByType(feature::HostEntries& entry, const value::Value& type) {
  core::LOG("RemoveMakeup Type:" + value::ToText(type));
  feature::EntryState& state = entry.State();
  feature::EditorMakeupOperations* editor = EditorMakeup(entry);
  if (editor && editor->ReleaseResource(type)) {
    if (!editor->IsExistMakeup()) {
      state.isedimakeup = false;
      Queue(entry).Deactivate(kEditorLayer);
    }
    return feature::Answer(true);
  }
  feature::MakeupOperations* loader = Loader(entry);
  const std::optional<std::vector<value::Value>> left = loader ? loader->ReleaseMakeup(type) : std::nullopt;
  if (!left || left->empty()) {
    state.isMakeup = false;
    if (!state.isloaded) {
      SetFaceDetector(entry, false);
      Queue(entry).Deactivate(kMakeupLayer);
    }
  }
  return feature::Answer(true);
}

// (type, strength): a strength that is no number is 0.
value::Values SetStrengthForType(feature::HostEntries& entry, const value::Value& type,
                                 const value::Value& given) {
  const double strength = given.asNumber().value_or(0);
  core::LOG("SetStrength Type:" + value::ToText(type) + " Strength:" + value::ToText(given));
  feature::EditorMakeupOperations* editor = EditorMakeup(entry);
  if (editor && editor->SetMakeupStrength(strength, type)) return feature::Answer(true);
  if (feature::MakeupOperations* loader = Loader(entry)) loader->SetMakeupStrength(strength, type);
  return feature::Answer(true);
}

}  // namespace

void BindMakeupEntries(feature::HostEntries& entry) {
  entry.Bind(feature::Entry::SetMakeupForType,
             value::Unpacked([&entry](const value::Value& type, const std::optional<std::string>& path) {
               return SetMakeupForType(entry, type, path);
             }));
  entry.Bind(feature::Entry::RemoveMakeupByType,
             value::Unpacked([&entry](const value::Value& type) { return RemoveMakeupByType(entry, type); }));
  entry.Bind(feature::Entry::SetStrengthForType,
             value::Unpacked([&entry](const value::Value& type, const value::Value& strength) {
               return SetStrengthForType(entry, type, strength);
             }));
  entry.Bind(feature::Entry::GetMakeupStrengthByType, value::Unpacked([&entry](const value::Value& type) {
               feature::EditorMakeupOperations* editor = EditorMakeup(entry);
               if (!editor) return value::Values{};
               // A type not held answers nothing, as an absent manager does.
               const value::Value strength = editor->GetMakeupStrengthByType(type);
               return strength.isAbsent() ? value::Values{} : value::Values{strength};
             }));
  entry.Bind(feature::Entry::UpdateMakeup, [&entry](const value::Values&) {
    if (entry.State().isMakeup) SetFaceDetector(entry, true);
    return value::Values{};
  });
}

}  // namespace glimmora::beauty
