#pragma once
// LineEffectModule, the line effect `line` (the camera entry's LineEffect slot): white lines over the
// picture on the entry's "Stylish" layer that sway with what moves in front of the camera. A package
// asks for it with "line": {"config": {"line_num", "vertex_num_per_line", "line_system_num",
// "is_vertical"}}.
//
// Loaded, every update runs three passes: a past-frame ring of two frames copies the camera frame
// (at the layer camera's sequence - 3); the motion pass (camera and quad at S - 1, S being the layer
// camera's sequence at load, kept when the queue renumbers) measures the motion between the ring's
// two frames at every simulated vertex into a readable target of one pixel a vertex, which is read
// back and handed to the line simulation as forces; the simulation takes six steps of 0.005 s; and
// each system's positions go to its line-strip render at the layer camera's sequence. The passes and
// the simulation run whether the lines are shown or not.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/sparkle/stylish_slot_module.h"
#include "platform/lineeffect/line_effect.h"
#include "platform/tamrixcore/common_materials.h"
#include "render/frames/historical_frame_base.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/objects/line_strip_render.h"

namespace glimmora::filter {

class LineEffectModule : public StylishSlotModule {
 public:
  static constexpr const char* kMotionMaterial = "docs:lineeffect/material/line.material";
  static constexpr const char* kRingMaterial = tamrixcore::kImageBlitMaterial;
  static constexpr double kTimeStep = 0.005;
  static constexpr int kSteps = 6;

  explicit LineEffectModule(StylishSlotServices services);
  ~LineEffectModule() override;

  bool LoadConfig(const std::string& configPath) override;
  void Update(double timespan) override;
  bool ReleaseResource() override;
  void SetShow(bool show) override;

  const lineeffect::LineEffect* Simulation() const { return line_system.get(); }
  const render::HistoricalFrameBase* Ring() const { return history_frame_manager.get(); }
  const std::shared_ptr<render::CameraNode>& MotionCamera() const { return motion_detect_camera; }
  const std::shared_ptr<render::QuadNode>& MotionQuad() const { return quad_node; }
  const tamrixcore::RenderTargetPtr& MotionTarget() const { return rt; }
  const tamrixcore::PixelStreamPtr& MotionImage() const { return tex_stream; }
  const std::vector<std::unique_ptr<render::LineStripRender>>& Strips() const {
    return line_strip_render_queue;
  }

 private:
  struct Settings {
    int line_num, vertex_num_per_line, line_system_num;
    bool is_vertical;
  };
  static std::optional<Settings> ReadSettings(const value::TablePtr& config);
  void Build(int layerSequence);
  void MakeMotionPass(int layerSequence);

  Settings settings_{};
  std::unique_ptr<lineeffect::LineEffect> line_system;
  std::unique_ptr<render::HistoricalFrameBase> history_frame_manager;
  std::shared_ptr<render::CameraNode> motion_detect_camera;
  std::shared_ptr<render::QuadNode> quad_node;
  tamrixcore::RenderTargetPtr rt;
  tamrixcore::TexturePtr tex;
  tamrixcore::PixelStreamPtr tex_stream;
  std::vector<std::unique_ptr<render::LineStripRender>> line_strip_render_queue;
  int curSlot_ = 0, preSlot_ = 0, sizeSlot_ = 0, horizontalSlot_ = 0;
};

}  // namespace glimmora::filter
