/*
 * Turns the motion between two camera frames into forces on simulated lines and draws the result
 * as line strips. LoadConfig checks the whole package first, then releases a running effect and
 * calls Build, which makes the simulation, the frame ring, the motion pass and one strip render
 * per line system. Update feeds them in that order: ring frames to the motion quad, the target's
 * read-back image to the simulation, and positions to the strips. initialized_ separates the two
 * states: Update relies on it before touching pointers that ReleaseResource has cleared.
 */
#include "filter/lines/line_effect_module.h"

#include <cmath>

#include "core/logging.h"
#include "filter/sparkle/readable_target.h"
#include "platform/tamrixcore/framework.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// Finiteness is tested before the floor comparison, so NaN and infinities are refused. The 1e9
// bound keeps the cast within an int. 12.0 gives 12 and 12.5 is refused; negative whole numbers
// pass here and are left to IsUsable.
std::optional<int> CountAt(const value::TablePtr& config, const char* key) {
  const std::optional<double> number = config->rawget(key).asNumber();
  if (!number || !std::isfinite(*number) || *number != std::floor(*number) || std::abs(*number) > 1e9) {
    core::ERROR(std::string("line: \"line\".\"config\" lacks a whole number \"") + key + "\"");
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

}  // namespace

LineEffectModule::LineEffectModule(StylishSlotServices services)
    : StylishSlotModule("line", std::move(services)) {}

LineEffectModule::~LineEffectModule() = default;

std::optional<LineEffectModule::Settings> LineEffectModule::ReadSettings(const value::TablePtr& config) {
  // All three counts are read before any is tested, so one load logs each key that is wrong.
  const std::optional<int> lines = CountAt(config, "line_num");
  const std::optional<int> perLine = CountAt(config, "vertex_num_per_line");
  const std::optional<int> systems = CountAt(config, "line_system_num");
  if (!lines || !perLine || !systems) return std::nullopt;
  const char* fault = nullptr;
  if (!lineeffect::LineEffect::IsUsable(*lines, *perLine, *systems, &fault)) {
    core::ERROR(std::string("line: \"line\".\"config\": ") + fault);
    return std::nullopt;
  }
  return Settings{*lines, *perLine, *systems, config->rawget("is_vertical").truthy()};
}

bool LineEffectModule::LoadConfig(const std::string& configPath) {
  const std::optional<PackageSection> package = ReadPackageSection(configPath, "line");
  if (!package) return false;
  const std::optional<Settings> settings = ReadSettings(package->config);
  if (!settings) return false;
  const std::shared_ptr<render::CameraNode> layerCamera = services_.queue.GetCamera(cameraLayer_);
  if (!layerCamera) {
    core::ERROR("line: the layer " + cameraLayer_ + " has no camera; the lines are not loaded");
    return false;
  }
  // The last step that can refuse. It stands before the release, so a package refused here or
  // above leaves a running effect as it was.
  if (!EnterPackageFolder(package->folder)) return false;
  if (initialized_) ReleaseResource();  // the entry releases first; a second load replaces the first
  settings_ = *settings;
  Build(layerCamera->GetSequence());
  initialized_ = true;
  return true;
}

void LineEffectModule::Build(int layerSequence) {
  line_system = std::make_unique<lineeffect::LineEffect>(settings_.line_num, settings_.vertex_num_per_line,
                                                         settings_.line_system_num, settings_.is_vertical);
  history_frame_manager =
      std::make_unique<render::HistoricalFrameBase>(services_.queue, cameraLayer_, 2, -2, kRingMaterial);
  MakeMotionPass(layerSequence);
  // Strip i draws system i, so the lines are shared out evenly: 12 lines in 3 systems give 4 lines
  // a strip.
  const int perSystem = settings_.line_num / settings_.line_system_num;
  for (int i = 0; i < settings_.line_system_num; ++i)
    line_strip_render_queue.push_back(
        std::make_unique<render::LineStripRender>(services_.queue, perSystem, settings_.vertex_num_per_line,
                                                  maths::Color{1.0f, 1.0f, 1.0f, 1.0f}, cameraLayer_));
}

void LineEffectModule::MakeMotionPass(int layerSequence) {
  // Columns are the vertices along a line and rows are the lines, over all systems: 12 lines of 20
  // vertices make a 20 by 12 target.
  const maths::vector2 size(static_cast<float>(settings_.vertex_num_per_line),
                            static_cast<float>(settings_.line_num));
  motion_detect_camera = std::make_shared<render::CameraNode>(size);
  motion_detect_camera->Activate();
  motion_detect_camera->SetSequence(layerSequence - 1);
  motion_detect_camera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 0.0f});
  rt = MakeReadableTarget(motion_detect_camera->GetCameraResolution());
  // Without a target the camera is left unattached and the load still succeeds; Update then steps
  // the lines without new motion forces.
  if (rt) {
    tex = rt->GetAttachment(tamrixcore::TA_COLOR_0);
    motion_detect_camera->AttachRenderTarget(rt);
  }
  tex_stream = nullptr;
  curSlot_ = render::UniformSlot("UNIFORM_CUR_FRAME");
  preSlot_ = render::UniformSlot("UNIFORM_PRE_FRAME");
  sizeSlot_ = render::UniformSlot("UNIFORM_TEX_SIZE");
  horizontalSlot_ = render::UniformSlot("UNIFORM_IS_HORIZONTAL_LINE");
  quad_node = std::make_shared<render::QuadNode>();
  quad_node->SetShow(true);
  quad_node->SetCull(false);
  quad_node->CreateResource(kMotionMaterial, /*flip=*/true);
  quad_node->SetSequence(layerSequence - 1);
}

// The elapsed time is ignored: an update advances the simulation by 6 steps of 0.005 s, 0.03 s in
// all, whatever the frame rate.
void LineEffectModule::Update(double) {
  if (!initialized_) return;
  const std::shared_ptr<render::CameraNode> layerCamera = services_.queue.GetCamera(cameraLayer_);
  history_frame_manager->SetVideoTexture(services_.cameraFrame());
  history_frame_manager->SetShow(true);
  history_frame_manager->Update();
  const std::vector<tamrixcore::TexturePtr> frames = history_frame_manager->GetFrame();
  // Until the ring holds two frames there is nothing to compare, and the quad keeps the textures
  // it had.
  if (frames.size() >= 2) {
    quad_node->SetParameter(curSlot_, value::Value(frames[0]));
    quad_node->SetParameter(preSlot_, value::Value(frames[1]));
  }
  // The layer's camera is looked up again on each update; when it is gone, the last size stays set
  // and the other steps go on.
  if (layerCamera) quad_node->SetParameter(sizeSlot_, value::Value(layerCamera->GetCameraResolution()));
  quad_node->SetParameter(horizontalSlot_, value::Num(settings_.is_vertical ? 0.0 : 1.0));
  if (rt) tex_stream = rt->GetAttachmentStream(services_.framework.GetDevice(), tamrixcore::TA_COLOR_0);
  if (tex_stream)
    line_system->SetForceFromVerticesMotionInfo(tex_stream);  // none: the target failed (logged)
  line_system->StepAll(kTimeStep, kSteps);
  for (std::size_t i = 0; i < line_strip_render_queue.size(); ++i)
    line_strip_render_queue[i]->Update(line_system->VertexPositionStream(static_cast<int>(i)));
}

// Reaches the strips alone, so hidden lines keep moving and reappear at their current positions.
void LineEffectModule::SetShow(bool show) {
  for (const auto& strip : line_strip_render_queue) strip->SetShow(show);
}

// Each pointer is tested, so a release before any load, or a second one, does nothing harmful and
// still answers true. Nodes are destroyed explicitly before their pointers are dropped, because
// dropping a shared pointer ends only this module's hold on a node.
bool LineEffectModule::ReleaseResource() {
  if (history_frame_manager) history_frame_manager->Clear();
  history_frame_manager = nullptr;
  if (motion_detect_camera) motion_detect_camera->Destroy();
  motion_detect_camera = nullptr;
  if (quad_node) quad_node->Destroy();
  quad_node = nullptr;
  for (const auto& strip : line_strip_render_queue) strip->Destroy();
  line_strip_render_queue.clear();
  rt = nullptr;
  tex = nullptr;
  tex_stream = nullptr;
  line_system = nullptr;
  initialized_ = false;
  return true;
}

}  // namespace glimmora::filter
