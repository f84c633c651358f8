#pragma once
// facesticker2d and facesticker2d3: the managers of a container's 2D parts (the `parts` map), for
// version-1 and version "3.0" packages. A manager makes one sticker per loaded part, in the order of
// the file (part_selection.h), hands every sticker to the render queue's sub-layer list, and passes
// the container's calls on to its stickers in that order.
//
// Version 1 loads every part whose `enable` is not false; after the first part that fails to parse
// the later parts are still made and registered but never parsed (parse_order.h). Each sticker's
// `addIndex` is its place in the list counted from 1. Version "3.0" loads only parts whose `enable` is
// true and, in a head target, only those of its `stickerGroup` (or without one); it stops at the first
// failure ("2d sticker parse failed: " and the part's name) and wraps each parsed sticker in an
// EffectAgent named by the part.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/headtarget/sticker_element.h"
#include "sticker/sticker2d/sticker2drect.h"
#include "sticker/sticker2d/sticker2drect3_new.h"

namespace glimmora::sticker {

class facesticker2d : public StickerElement {
 public:
  // The manager and its stickers work with the runtime given.
  facesticker2d(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
      : maincamera(std::move(camera)), runtime_(runtime) {}

  // `config` is the package's root record (or the shared container's part of it).
  bool ParseConfig(const value::Value& config, ParseParameters& para) override;
  void SetRootNode(render::VirtualNode& node) override;
  void SetShow(bool isshow) override;
  void Update(double timespan, const HeadState& head) override;
  void ReleaseResource() override;
  // The sticker made for the part of that name, or null.
  sticker2drect* GetSticker(std::string_view name) const;

  std::shared_ptr<render::CameraNode> maincamera;
  std::vector<std::shared_ptr<sticker2drect>> facesticker2ds;
  std::vector<std::string> facesticker2dnames;

 protected:
  virtual void AddToRenderQueue();
  runtime::Runtime& runtime_;
};

class facesticker2d3 : public facesticker2d {
 public:
  using facesticker2d::facesticker2d;

  bool ParseConfig(const value::Value& config, ParseParameters& para) override;
  void SetShow(bool isshow) override;
  void Update(double timespan, const HeadState& head) override;
  void ReleaseResource() override;
  // The agent of the part of that name, or null.
  EffectAgent* getAsset(std::string_view name) override;

  std::vector<EffectAgentPtr> agents;  // one per sticker, in the same order

 protected:
  void AddToRenderQueue() override;
};

}  // namespace glimmora::sticker
