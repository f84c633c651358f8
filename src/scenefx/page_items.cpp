/*
 * Creates, numbers and deletes the nodes of page items that share one scene. ReadPageBundle turns
 * a config into a table of scene objects, and PageNumbering::Number walks such a table to give its
 * components a common resource type and its cameras a place after those numbered before. The
 * counters in PageNumbering carry over from call to call, so the order of the Number calls decides
 * the order of the camera sequences. ReadPageBundle also changes the resource path of the
 * runtime's file service and leaves it changed when it returns.
 */
#include "scenefx/page_items.h"

#include <algorithm>
#include <regex>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "scenefx/layer_scene_parts.h"

namespace glimmora::scenefx {
namespace {

void AtOrigin(const tamrixcore::NodePtr& node) {
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  if (tamrixcore::TransformComponent* transform = node->GetTransform())
    transform->SetLocalPosition(maths::vector3(0.0f, 0.0f, 0.0f));
}

// A folder, a "/", a file name, a dot and an extension of letters and digits.
bool HasConfigForm(const std::string& path) {
  // Static, so the expression is built once, on the first call. "fx/config.json" matches;
  // "config.json" has no "/", "fx/config" no extension and "fx/.json" no name before the dot, so
  // these fail.
  static const std::regex form(R"(^.*/[^/]+\.[A-Za-z0-9]+$)");
  return std::regex_match(path, form);
}

}  // namespace

// With a base of 10, cameras at 0 and 3 move to 10 and 13 and the next base is 14. An item without
// cameras leaves a base of 10 alone, but turns a base of 0 into 1, because highest starts at 0.
int PageNumbering::Number(const value::TablePtr& objects, bool clearNothing, bool trails) {
  // Taken before the table is looked at, so a null or empty table still uses up a resource type.
  const int type = ++resourceType;
  const int base = sequenceBase;
  int highest = 0;
  // Table indices start at 1; a null table counts as length 0.
  for (std::int64_t i = 1, n = objects ? objects->length() : 0; i <= n; ++i) {
    const tamrixcore::NodePtr node = NativeNodeOf(objects->at(i));
    if (IsGone(node)) continue;
    if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)) {
      camera->SetResourceType(type);
      camera->SetSequence(camera->GetSequence() + base);
      // Reads the sequence back after the shift, so highest already includes the base.
      highest = std::max(highest, camera->GetSequence());
      camera->SetSequenceCulling(false);
      if (clearNothing) camera->SetClearFlag(0);
    }
    if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER))
      render->SetResourceType(type);
    if (auto particles = node->GetComponentAs<tamrixcore::ParticleComponent>(tamrixcore::CT_PARTICLE))
      particles->SetResourceType(type);
    if (!trails) continue;
    if (auto trail = node->GetComponentAs<tamrixcore::TrailsRenderComponent>(tamrixcore::CT_TRAILSRENDER))
      trail->SetResourceType(type);
  }
  // Never back below the base the item got: a camera-less item must not make later items draw
  // before the earlier ones.
  sequenceBase = std::max(base, highest + 1);
  return type;
}

tamrixcore::NodePtr EnsurePageRoot(tamrixcore::NodePtr& root, const tamrixcore::ScenePtr& scene,
                                   const std::string& name) {
  // Without a scene the caller gets back what root held, which may be null or gone. A new node is
  // written through the reference, so the next call with the same variable finds it.
  if (!IsGone(root) || !scene) return root;
  root = scene->CreateNode(tamrixcore::CT_NODE);
  root->SetName(name);
  AtOrigin(root);
  return root;
}

std::pair<tamrixcore::NodePtr, value::TablePtr> MakePageItemNode(const tamrixcore::ScenePtr& scene,
                                                                 const std::string& name,
                                                                 const char* behaviorPath) {
  // The scene must not be null here, as it is used without the test EnsurePageRoot makes.
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(name);
  AtOrigin(node);
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
  value::TablePtr behavior = core::LoadBehavior(behaviorPath);
  if (!behavior)
    core::LOG(std::string("[_LoadBehavior] load failed. ") + behaviorPath);
  else if (script)
    script->InsertInstance(value::Value(behavior), behaviorPath);
  // The node comes back even when the behaviour is null, so callers have to check the second value
  // on its own.
  return {node, behavior};
}

value::TablePtr ReadPageBundle(runtime::Runtime& runtime, const tamrixcore::ScenePtr& scene,
                               const std::string& path, const value::Value& config,
                               const std::string& caller) {
  // These checks and PackageOf come before the resource path is set, so a refused config leaves
  // that path as it was.
  if (!scene || !HoldsScene(config) || !HasConfigForm(path)) return nullptr;
  const std::optional<EditorPackage> package = PackageOf(runtime, path, config, caller);
  if (!package) return nullptr;
  auto& files = runtime.Get<corelib::IFileSystem>();
  // Has to precede PathAssembly: a bundle named with ress: is resolved against the resource path.
  files.SetResourcePath(package->folder);
  const std::optional<std::string> resolved = files.PathAssembly(package->bundle);
  // The body only: the page scene keeps its own name and identity.
  value::TablePtr objects = resolved
                                ? runtime.Get<bundle_loading::BundleLoader>().DeSerializeNodes(
                                      *resolved, value::Value(scene), core::bundle::DeserializeMode::Prefab)
                                : nullptr;
  // Reached both when the path does not resolve and when the bundle cannot be read; the earlier
  // returns do not log this line.
  if (!objects) core::ERROR("Error!!!!! Scene is nil");
  return objects;
}

void DeletePageNode(const tamrixcore::NodePtr& root, const tamrixcore::ScenePtr& scene,
                    const tamrixcore::NodePtr& node) {
  if (IsGone(node)) return;
  // A root that is gone only skips the detaching; the node is deleted from the scene either way.
  if (!IsGone(root)) root->DetachNode(node);
  engine::DeleteNode(scene, value::Value(node));
}

}  // namespace glimmora::scenefx
