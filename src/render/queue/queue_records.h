#pragma once
// The records of the render queue: one per layer (made by Initialize, never removed) and one per
// blitter (20, numbered 1 to 20). Blitter numbers are 1-based; 0 means none.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/inserted_camera_queue.h"
#include "render/queue/queue_object.h"
#include "render/queue/render_layer.h"

namespace glimmora::render {

struct LayerRecord {
  std::string id;
  int index = 0;  // 1 to 11
  RenderLayer layer = RenderLayer::Input;
  // The filed objects by the object id of their native node, held weakly.
  std::map<std::uint64_t, FiledEntry> nodes;
  bool active = false;
  int blitter = 0;  // the first blitter while active
  int blitterCount = 0;
  // Camera k serves the layer's k-th blitter.
  std::vector<std::shared_ptr<CameraNode>> cameras;
  std::vector<InsertedCameraQueuePtr> insertedCameraQueues;
  int insertedCameraCount = 0;

  // Active and holding its blitters. A layer switched on from a callback while a rebuild runs is
  // active but holds none until that rebuild goes round again.
  bool Placed() const { return active && blitter > 0 && blitterCount > 0; }
  // The layer's last blitter, or 0 while it holds none.
  int LastBlitter() const { return Placed() ? blitter + blitterCount - 1 : 0; }
};

struct BlitterRecord {
  bool active = false;
  int sequence = 0;
  tamrixcore::RenderTargetPtr renderTarget;  // none for blitter 20 until the host's output is set
  tamrixcore::TexturePtr texture;
  std::shared_ptr<QuadNode> render;
  int prev = 0;
  int next = 0;
};

}  // namespace glimmora::render
