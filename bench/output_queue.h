#pragma once
// The render queue started as the template pages start it: a main camera at the origin looking down
// -z with the real-camera projection, the Output layer active, one clear colour for the queue's
// cameras and the main camera, and a host target of the frame's size as the queue's output.
#include <memory>

#include "host_target.h"
#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::bench {

struct OutputQueue {
  std::shared_ptr<render::CameraNode> main;
  tamrixcore::RenderTargetPtr host;
};

inline OutputQueue StartOutputQueue(runtime::Runtime& rt, const maths::vector2& size,
                                    const maths::Color& clear) {
  OutputQueue started;
  started.main = std::make_shared<render::CameraNode>();
  started.main->CreateRealCameraProjection(0.01f, 20.0f);
  started.main->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f),
                       maths::vector3(0.0f, 1.0f, 0.0f));
  render::RenderQueue& queue = rt.Get<render::RenderQueue>();
  queue.Initialize(started.main);
  queue.Activate("Output");
  queue.SetCameraClearColor(clear);
  started.main->SetClearColor(clear);
  started.host = MakeHostTarget(size);
  queue.SetOutputRenderTarget(started.host, started.host->GetAttachment(tamrixcore::TA_COLOR_0));
  return started;
}

}  // namespace glimmora::bench
