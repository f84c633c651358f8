/*
 * Supplies the steps a layer's manager goes through to show a package: find its bundle, read it
 * into the default scene, bind the layer's image and switch the objects' visibility. PackageOf
 * only works out paths; its caller sets the returned folder as the resource path before
 * ReadIntoDefaultScene resolves the bundle. Failures come back as an empty optional or a null
 * table, so callers test the result.
 */
#include "scenefx/layer_scene_parts.h"

#include "bundle_loading/bundle_loader.h"
#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "scenefx/package_paths.h"

namespace glimmora::scenefx {

bool HoldsScene(const value::Value& document) {
  // A document that is not a table gives a null pointer and counts as holding no scene.
  const value::Table* table = document.tablePointer();
  return table && !table->rawget("scene").isAbsent();
}

std::optional<EditorPackage> PackageOf(runtime::Runtime& runtime, const std::string& path,
                                       const value::Value& document, const std::string& caller) {
  const value::Table* table = document.tablePointer();
  if (!table) return std::nullopt;
  const value::Value scene = table->rawget("scene");
  // Returns without a log line: a document with no scene entry is treated as not being a package.
  // An entry that is present but not text is logged below.
  if (scene.isAbsent()) return std::nullopt;
  const std::string* text = scene.asString();
  if (!text) {
    core::ERROR(caller + ": the scene of " + path + " is not a path");
    return std::nullopt;
  }
  const std::optional<std::string> folder = PackageFolder(runtime.Get<corelib::IFileSystem>(), path);
  if (!folder) {
    core::ERROR(caller + ": no package folder for " + path);
    return std::nullopt;
  }
  const std::optional<std::string> bundle = BundleInside(*folder, *text, caller);
  // The caller's name was passed to BundleInside, so nothing more is logged here.
  if (!bundle) return std::nullopt;
  return EditorPackage{*folder, *bundle};
}

value::TablePtr ReadIntoDefaultScene(runtime::Runtime& runtime, const std::string& bundle,
                                     core::bundle::DeserializeMode mode) {
  // Depends on the resource path at the time of the call, so changing that path later does not
  // affect this read.
  const std::optional<std::string> resolved = runtime.Get<corelib::IFileSystem>().PathAssembly(bundle);
  const tamrixcore::ScenePtr scene = DefaultScene();
  value::TablePtr objects;
  // The body only: the default scene keeps its own name, sequence and identity.
  if (resolved && scene)
    objects =
        runtime.Get<bundle_loading::BundleLoader>().DeSerializeNodes(*resolved, value::Value(scene), mode);
  // One message covers three cases: the path did not resolve, there is no default scene, or the
  // bundle gave no objects.
  if (!objects) core::ERROR("Error!!!!! Scene is nil");
  return objects;
}

void RedirectAndPush(runtime::Runtime& runtime, std::string_view stageName,
                     const tamrixcore::TexturePtr& texture) {
  // The redirection is made even when the texture is null; only the binding that follows is
  // skipped then.
  runtime.Get<tamrixcore::Engine>().GetResourceSystem().ResourcekeyRedirect(
      std::string(engine::DeviceResource::LAST_QUEUE_TEXTURE), std::string(stageName));
  PushUnderName(stageName, texture);
}

void PushUnderName(std::string_view name, const tamrixcore::TexturePtr& texture) {
  // A null texture leaves whatever the name was bound to before.
  if (texture) engine::DeviceResource::PushDeviceResource(name, value::Value(texture));
}

void ShowObjects(const value::TablePtr& objects, bool show) {
  if (!objects) return;
  // Script lists count from 1, so a list of three objects is visited as 1, 2, 3.
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr node = NativeNodeOf(objects->at(i));
    // Entries without a live node are passed over, and the rest of the list is still switched.
    if (IsGone(node)) continue;
    if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)) {
      render->SwitchRenderProperty(tamrixcore::RP_SHOW, show);
    }
    // Tested apart from the render, since one node may carry both components and then both are
    // switched.
    if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)) {
      if (show)
        camera->Activate();
      else
        camera->Deactivate();
    }
  }
}

}  // namespace glimmora::scenefx
