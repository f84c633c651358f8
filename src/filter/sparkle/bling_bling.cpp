/*
 * Runs the sparkle effect from a package's configuration. LoadConfig reads the settings and the
 * texture path and calls Build, which makes the detector and a hidden render node; Update then
 * draws each frame and rebuilds when the framework's resolution changes. Until a load succeeds,
 * and again after ReleaseResource, initialized_ is false and both Update and SetShow do nothing.
 */
#include "filter/sparkle/bling_bling.h"

#include "core/logging.h"
#include "filter/sparkle/sparkle_draw.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/framework.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "value/table.h"

namespace glimmora::filter {

std::optional<std::string> PackageTexturePath(const corelib::IFileSystem& files,
                                              const std::string& packageFolder, const std::string& path) {
  const bool prefixed = path.find(':') != std::string::npos;
  if (prefixed) return files.PathAssembly(path);
  return corelib::IFileSystem::PackagePath(packageFolder, path);
}

BlingBling::BlingBling(StylishSlotServices services) : StylishSlotModule("blingbling", std::move(services)) {}

BlingBling::~BlingBling() = default;

void BlingBling::Initialize(const feature::FeatureSetup& setup) {
  StylishSlotModule::Initialize(setup);
  showing_ = true;
}

// The new settings are read and checked in full before the stored ones are replaced, so a load
// that fails on the way leaves settings_ and texturePath_ as they were.
bool BlingBling::LoadConfig(const std::string& configPath) {
  const std::optional<PackageSection> package = ReadPackageSection(configPath, "bling");
  if (!package) return false;
  const std::string* texture = package->section->rawget("texture").asString();
  if (!texture) return false;
  const std::optional<blingeffect::BlingEffectConfig> settings = ReadSparkleSettings(package->config);
  if (!settings) return false;
  const std::optional<std::string> packageFolder = EnterPackageFolder(package->folder);
  if (!packageFolder) return false;
  // Resolved only after EnterPackageFolder, because a "ress:" path depends on the folder entered.
  const std::optional<std::string> path = PackageTexturePath(services_.files, *packageFolder, *texture);
  if (!path) {
    core::ERROR("blingbling: the sparkle texture " + *texture + " is not inside the package");
    return false;
  }
  if (initialized_) ReleaseResource();  // the entry releases first; a second load replaces the first
  settings_ = *settings;
  texturePath_ = *path;
  resolution_ = services_.framework.GetResolution();
  initialized_ = true;
  Build();
  return true;
}

// Empty when the layer has no camera; the callers then leave the node's sequence as it is.
std::optional<int> BlingBling::LayerSequence() const {
  const std::shared_ptr<render::CameraNode> camera = services_.queue.GetCamera(cameraLayer_);
  if (!camera) return std::nullopt;
  return camera->GetSequence();
}

// Does not tear down earlier parts itself, so callers must do that first. The frame size is put
// into a copy, and settings_ stays as loaded.
void BlingBling::Build() {
  blingeffect::BlingEffectConfig config = settings_;
  config.SetFrameWidth(static_cast<int>(resolution_.x));
  config.SetFrameHeight(static_cast<int>(resolution_.y));
  sparkles_.MakeDetector(services_.framework, config, kPatchSequence);
  const auto node = std::make_shared<render::RenderNode>();
  sparkles_.rendernode = node;
  node->SetName("bling stream node");
  if (const std::optional<int> sequence = LayerSequence()) node->SetSequence(*sequence);
  node->SetCull(false);  // clip-space billboards: a view test would measure the wrong space
  pointTextureSlot_ = render::UniformSlot("POINT_TEXTURE");
  render::UniformSlot("FRAME_TEXTURE");
  node->PushTextureMetadata(pointTextureSlot_, texturePath_);
  sparkles_.dummy_stream = BillboardRoom(config.GetMaxBlingNum(), /*twoTextures=*/false);
  node->SetShow(false);
  node->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  node->CreateResource(kMaterial, tamrixcore::RM_TRIANGLES, sparkles_.dummy_stream);
  sparkles_.subMesh = node->render->CreateSubMesh();
  ++builds_;
}

void BlingBling::Update(double) {
  if (!initialized_) return;
  // Read on every update, so a changed camera sequence is followed without a rebuild.
  if (const std::optional<int> sequence = LayerSequence()) sparkles_.rendernode->SetSequence(*sequence);
  const maths::vector2 resolution = services_.framework.GetResolution();
  if (resolution != resolution_) {
    resolution_ = resolution;
    // Only the parts are torn down; ReleaseResource would also clear initialized_ and show a
    // hidden effect again.
    sparkles_.TearDown();
    Build();
  }
  sparkles_.Draw(services_.cameraFrame(), showing_);
}

void BlingBling::SetShow(bool show) {
  if (initialized_) showing_ = show;
}

bool BlingBling::ReleaseResource() {
  sparkles_.TearDown();
  initialized_ = false;
  showing_ = true;
  return true;
}

}  // namespace glimmora::filter
