// The makeup entries of `main`: a makeup package holding `scene` is an editor scene for the editor
// makeup manager on "EditorMakeUp"; any other is a makeup config for the makeup loader on "MakeUp",
// which wants the Face detector on desktop. Both kinds are held per type across package loads.
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/features/feature_operations.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "core/value/text_form.h"
#include "detection/defined/defined.h"
#include "detection/segment/faceseg.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

// Loads, removes and tunes makeup through two managers that may each be absent. Loading picks the
// manager from the package's content, while removal and strength changes carry only a type, so
// they ask the editor manager first and turn to the loader when it declines. The flags isedimakeup
// and isMakeup in the entry's state are raised on load and dropped once the manager concerned has
// nothing left, which is also when its layer may go off.
constexpr std::string_view kMakeupLayer = "MakeUp";
constexpr std::string_view kEditorLayer = "EditorMakeUp";

MakeupOperations* Loader(CameraEntry& entry) {
  return OperationsOf<MakeupOperations>(entry.Features(), Feature::Makeup);
}

EditorMakeupOperations* EditorMakeup(CameraEntry& entry) {
  return OperationsOf<EditorMakeupOperations>(entry.Features(), Feature::EditorMakeup);
}

void SetFaceDetector(CameraEntry& entry, bool on) {
  if (entry.Settings().Desktop())
    entry.Runtime().Get<detection::faceseg>().SetSegMark(detection::defined::detectType::Face, on);
}

// The layer goes on and the flag is set even when the editor manager is absent. The resource path
// is saved before LoadConfig and written back last, so a path set during the load does not outlast
// this call.
void LoadEditorMakeup(CameraEntry& entry, EntryParts& parts, const core::Value& type, const std::string& path,
                      const core::Value& document) {
  auto& files = entry.Runtime().Get<corelib::IFileSystem>();
  parts.PrePath = files.GetResourcePath();
  ActivateLayer(entry, kEditorLayer);
  if (EditorMakeupOperations* editor = EditorMakeup(entry)) editor->LoadConfig(path, type, document);
  entry.State().isedimakeup = true;
  files.SetResourcePath(parts.PrePath);
}

// The layer is activated before the load because the loader is handed that layer's camera.
void LoadLoaderMakeup(CameraEntry& entry, const core::Value& type, const std::string& path,
                      const core::Value& document) {
  SetFaceDetector(entry, true);
  std::shared_ptr<render::CameraNode> camera = ActivateLayer(entry, kMakeupLayer);
  if (MakeupOperations* loader = Loader(entry)) loader->LoadMakeup(type, path, document, camera);
  entry.State().isMakeup = true;
}

core::Values SetMakeupForType(CameraEntry& entry, EntryParts& parts, const core::Values& args) {
  const core::Value& type = core::Arg(args, 0);
  // A path that is no string becomes the empty string instead of dereferencing null.
  const std::string path = core::Arg(args, 1).asString() ? *core::Arg(args, 1).asString() : std::string();
  core::LOG("SetMakeup Type:" + core::ToText(type) + " Path:" + path);
  const core::Value document = core::LaodJsonFile(path);
  const core::TablePtr table = document.asTable();
  // An unreadable package (logged by the reader) loads nothing.
  if (!table) return Answer(false);
  // Only the key's presence counts; its value is not looked at here.
  if (table->has(core::Value("scene")))
    LoadEditorMakeup(entry, parts, type, path, document);
  else
    LoadLoaderMakeup(entry, type, path, document);
  // True means the package parsed to a table, not that a manager was there to take it.
  return Answer(true);
}

core::Values RemoveMakeupByType(CameraEntry& entry, const core::Values& args) {
  const core::Value& type = core::Arg(args, 0);
  core::LOG("RemoveMakeup Type:" + core::ToText(type));
  EntryState& state = entry.State();
  EditorMakeupOperations* editor = EditorMakeup(entry);
  // A type released here ends the call, so the loader is not asked: if both managers held the
  // type, a second call would be needed to reach the loader's copy.
  if (editor && editor->ReleaseResource(type)) {
    if (!editor->IsExistMakeup()) {
      state.isedimakeup = false;
      Queue(entry).Deactivate(kEditorLayer);
    }
    return Answer(true);
  }
  MakeupOperations* loader = Loader(entry);
  const std::optional<std::vector<core::Value>> left = loader ? loader->ReleaseMakeup(type) : std::nullopt;
  // An absent loader gives nullopt, which is handled like an empty list: no makeup left.
  if (!left || left->empty()) {
    state.isMakeup = false;
    // While isloaded is set, the layer and the detector stay on even though isMakeup has already
    // been cleared.
    if (!state.isloaded) {
      SetFaceDetector(entry, false);
      Queue(entry).Deactivate(kMakeupLayer);
    }
  }
  return Answer(true);
}

core::Values SetStrengthForType(CameraEntry& entry, const core::Values& args) {
  const core::Value& type = core::Arg(args, 0);
  const double strength = NumberArg(args, 1);
  core::LOG("SetStrength Type:" + core::ToText(type) + " Strength:" + core::ToText(core::Arg(args, 1)));
  EditorMakeupOperations* editor = EditorMakeup(entry);
  // A false from the editor passes the strength on to the loader. The answer is true either way,
  // even if neither manager exists.
  if (editor && editor->SetMakeupStrength(strength, type)) return Answer(true);
  if (MakeupOperations* loader = Loader(entry)) loader->SetMakeupStrength(strength, type);
  return Answer(true);
}

}  // namespace

void BindMakeupEntries(CameraEntry& entry, const PartsPtr& parts) {
  entry.Bind("SetMakeupForType",
             [&entry, parts](const core::Values& args) { return SetMakeupForType(entry, *parts, args); });
  entry.Bind("RemoveMakeupByType",
             [&entry](const core::Values& args) { return RemoveMakeupByType(entry, args); });
  entry.Bind("SetStrengthForType",
             [&entry](const core::Values& args) { return SetStrengthForType(entry, args); });
  entry.Bind("GetMakeupStrengthByType", [&entry](const core::Values& args) {
    EditorMakeupOperations* editor = EditorMakeup(entry);
    // Without an editor manager the answer holds no values at all; the loader's strengths are not
    // consulted.
    if (!editor) return core::Values{};
    return core::Values{editor->GetMakeupStrengthByType(core::Arg(args, 0))};
  });
  entry.Bind("UpdateMakeup", [&entry](const core::Values&) {
    // Requests the Face mark again while loader makeup is on; editor makeup alone does not trigger
    // it.
    if (entry.State().isMakeup) SetFaceDetector(entry, true);
    return core::Values{};
  });
}

}  // namespace glimmora::camera
