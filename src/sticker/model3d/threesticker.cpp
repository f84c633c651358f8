/*
 * Turns the model list of a sticker config into loaded, looping elements that start hidden.
 * ParseConfig reads the scene description first, as its texture and reflection maps must reach an
 * element before that element loads. The elements collect in assets, which the later calls for
 * attaching, showing, updating and releasing walk through. One bad entry makes the result false
 * without ending the loop.
 */
#include "sticker/model3d/threesticker.h"

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/entry/package_path.h"
#include "sticker/model3d/modelnode3_new.h"
#include "sticker/model3d/modelnode3_old.h"

namespace glimmora::sticker::model3d {
namespace {

// The element class for a model folder's config: the older one below version 3.
std::shared_ptr<ModelElement> ElementFor(runtime::Runtime& runtime, const value::Table& config) {
  // A missing or non-numeric version counts as old, as does 2.5; exactly 3 already takes the newer
  // class.
  const std::optional<double> version = config.rawget("version").asNumber();
  if (!version || *version < 3) return std::make_shared<modelnode3Old>(runtime);
  return std::make_shared<modelnode3New>(runtime);
}

}  // namespace

std::optional<std::vector<value::TablePtr>> threesticker::ModelEntries(const value::Value& input) {
  const value::TablePtr config = input.asTable();
  const value::TablePtr parts3d = config ? config->rawget("parts3d").asTable() : nullptr;
  if (!parts3d) return std::nullopt;
  // No parts3d table gives no value, whereas a missing modelList gives an empty vector.
  // ParseConfig succeeds at once on the former, but still reads the scene description on the
  // latter.
  std::vector<value::TablePtr> entries;
  if (const value::TablePtr list = parts3d->rawget("modelList").asTable())
    for (std::int64_t i = 1; i <= static_cast<std::int64_t>(list->length()); ++i)
      if (value::TablePtr entry = list->rawget(i).asTable()) entries.push_back(std::move(entry));
  return entries;
}

// An entry without a name gives an empty string and is not dropped, so EntryNames stays in step
// with the entries.
std::string threesticker::EntryName(const value::TablePtr& entry) {
  const std::string* name = entry->rawget("name").asString();
  return name ? *name : std::string();
}

std::vector<std::string> threesticker::EntryNames(const std::vector<value::TablePtr>& entries) {
  std::vector<std::string> names;
  for (const value::TablePtr& entry : entries) names.push_back(EntryName(entry));
  return names;
}

threesticker::threesticker(runtime::Runtime& runtime) : runtime_(runtime) {}

std::optional<std::string> threesticker::ModelFolder(const value::TablePtr& entry,
                                                     const ParseParameters& parameters) const {
  const std::string* fileName = entry->rawget("fileName").asString();
  if (!fileName) {
    core::ERROR("threesticker: a model entry has no fileName");
    return std::nullopt;
  }
  return PackageFile(runtime_.Get<corelib::IFileSystem>(), parameters.folder, *fileName);
}

void threesticker::Confine(ModelElement& element, const ParseParameters& parameters) const {
  const auto& files = runtime_.Get<corelib::IFileSystem>();
  // An empty folder stands for the current one. Trailing slashes are cut before the root is handed
  // over, "/a/b//" becoming "/a/b", while a lone "/" is kept.
  std::optional<std::string> root = files.PathAssembly(parameters.folder.empty() ? "." : parameters.folder);
  if (!root) return;
  while (root->size() > 1 && root->back() == '/') root->pop_back();
  element.ConfineTo(*root);
}

void threesticker::GiveMaps(ModelElement& element, const metascene& scene, const std::string& name) {
  // The maps are moved into the element. With no maps for this name the element is left as it was.
  std::optional<SceneMaps> maps = scene.GetSubMeshAndTex(name);
  if (maps) element.SetTexturePath(std::move(maps->textures), std::move(maps->reflections));
}

bool threesticker::ParseConfig(const value::Value& input, ParseParameters& parameters) {
  const std::optional<std::vector<value::TablePtr>> entries = ModelEntries(input);
  if (!entries) return true;
  bool result = true;
  std::optional<metascene> scene;
  if (!parameters.metascene.isAbsent()) {
    scene.emplace(runtime_.Get<corelib::IFileSystem>());
    // A failed scene description makes the result false before the first model, so the loop below
    // then loads no model resources.
    result = scene->ParseConfig3(parameters.metascene, parameters, EntryNames(*entries));
  }
  auto& queue = runtime_.Get<render::RenderQueue>();
  for (const value::TablePtr& entry : *entries) {
    const std::optional<std::string> folder = ModelFolder(entry, parameters);
    // The config is read here only to pick the element class; an entry without a folder or a
    // readable config adds no element.
    const value::TablePtr config = folder ? core::LoadJsonFile(*folder + "/config.json").asTable() : nullptr;
    if (!config) {
      result = false;
      continue;
    }
    std::shared_ptr<ModelElement> element = ElementFor(runtime_, *config);
    // Maps and package root must be set before CreateResource, which plans the model with them.
    if (scene) GiveMaps(*element, *scene, EntryName(entry));
    Confine(*element, parameters);
    // After a failure the later elements are no longer loaded, but they are still set up, queued
    // and kept.
    if (result) result = element->CreateResource(*folder);
    element->ModelNode::SetShow(false);
    // These two calls follow the load because the newer element ignores them until loading has
    // marked it as skinned.
    element->SetLoop(true);
    element->Play();
    // The queue gets the element before the move below empties the pointer.
    queue.After(element);
    assets.push_back(std::move(element));
  }
  return result;
}

void threesticker::SetRootNode(render::VirtualNode& node) {
  for (const auto& element : assets) node.AttachNode(*element);
}

void threesticker::SetShow(bool isshow) {
  // Changes visibility only, so hidden elements keep their playback position and go on being
  // updated.
  for (const auto& element : assets) element->ModelNode::SetShow(isshow);
}

void threesticker::Update(double timespan, const HeadState& /*head*/) {
  for (const auto& element : assets) element->UpdateAnimation(timespan);
}

void threesticker::ReleaseResource() {
  // Elements are destroyed before the list lets go of them; a second call finds an empty list and
  // does nothing.
  for (const auto& element : assets) element->Destroy();
  assets.clear();
}

}  // namespace glimmora::sticker::model3d
