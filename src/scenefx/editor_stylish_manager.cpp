/*
 * Reads one editor scene from a package config, activates its layer in the render queue and passes
 * that layer's texture on to the scene's stage. LoadConfig and Update share lastTex_, the texture
 * passed on last, so a texture is pushed again only when it is another object. Initialize sets the
 * layer name both of them look up, so it has to run before either.
 */
#include "scenefx/editor_stylish_manager.h"

#include "core/json/orvel_json.h"
#include "engine/resources/device_resource.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/layer_scene_parts.h"

namespace glimmora::scenefx {
namespace {
constexpr const char* kCaller = "EditorStyishManager";
constexpr std::string_view kStage = engine::DeviceResource::LAST_QUEUE_TEXTURE_FILTER;
}  // namespace

void EditorStyishManager::Initialize(std::string layer, int resourceType) {
  ResetScene(std::move(layer), resourceType);
  lastTex_ = nullptr;
}

bool EditorStyishManager::LoadConfig(const std::string& path) {
  const value::Value document = runtime_.Get<core::OrvelJson>().LoadJsonFile(path);
  if (!HoldsScene(document)) return true;
  const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller);
  if (!package) return true;
  auto& queue = runtime_.Get<render::RenderQueue>();
  queue.Activate(layer_);
  // A layer that has no texture yet leaves lastTex_ unchanged, and Update pushes the first one
  // that differs.
  if (tamrixcore::TexturePtr texture = queue.GetTexture(layer_)) {
    lastTex_ = texture;
    RedirectAndPush(runtime_, kStage, texture);
  }
  LoadHeldScene(*package);
  return true;
}

void EditorStyishManager::Update(double frameTime) {
  if (!scene()) return;
  const tamrixcore::TexturePtr texture = runtime_.Get<render::RenderQueue>().GetTexture(layer_);
  if (texture && texture != lastTex_) {
    lastTex_ = texture;
    RedirectAndPush(runtime_, kStage, texture);
  }
  UpdateHeldScene(frameTime);
}

void EditorStyishManager::SetShow(bool show) {
  ShowObjects(baseObjects_, show);
  // Hidden, the filter's cameras draw nothing: the layers after it take the unfiltered picture.
  if (scene() && baseObjects_) scene()->SetPassThrough(!show);
}

}  // namespace glimmora::scenefx
