#pragma once
// FilterQueue: the module object `filterqueue`, one per runtime (filterqueue(runtime)), through which the
// photo-to-video templates run a user's picture through chains of post effects before compositing
// it. It owns a fixed number of off-screen filter cameras, each drawing into a target of its own
// at the sequence wemba_camera_min_sequence + i (-2000 + i for camera i, counted from 1). Each
// filter takes the next spare camera: a full-screen quad shows the filter's input to that camera, a
// chain of post effects processes it, and the caller reads the camera's target texture as the
// filter's output. The queue can also hang chains of post effects on the main camera and remove
// them again.
//
// The queue owns the filter cameras, their targets and the quads; the post effects belong to the
// cameras they hang on, and the caller enables, parameterises and disables them frame by frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render {

using PostEffectChain = std::vector<std::shared_ptr<PostEffect>>;
// Per post effect, the names of the parameters registered on it (RegisterParameter).
using ParameterNameLists = std::vector<std::vector<std::string>>;

class FilterQueue {
 public:
  // What a new filter answers: its post effects in chain order, its output texture (the camera's
  // target texture) and its camera's index, from 1.
  struct Filter {
    PostEffectChain effects;
    tamrixcore::TexturePtr texture;
    int cameraIndex = 0;
  };

  // Builds `count` inactive filter cameras of the resolution, looking as the main camera does and
  // clearing to opaque white. What an earlier Initialize built is cleared first.
  void Initialize(const std::shared_ptr<CameraNode>& mainCamera, int count, const maths::vector2& size);
  // Takes the next spare camera for a chain of the scripts' post effects (disabled, at queue
  // positions 1 to n); nothing (logged) when every camera is taken.
  std::optional<Filter> Createfilter(const std::vector<std::string>& scriptPaths,
                                     const ParameterNameLists& parameterNames);
  // The input of filters made from now on; with the index of a made filter, also that filter's input.
  void SetCustomTexture(const tamrixcore::TexturePtr& texture, int cameraIndex);
  // The same chain on the main camera, remembered for ClearMaincameraAttach; the effects of this call
  // only. Nothing (logged) without a main camera.
  PostEffectChain CreatePostEffectFromMainCamera(const std::vector<std::string>& scriptPaths,
                                                 const ParameterNameLists& parameterNames);
  // Disables and deletes every post effect the queue put on the main camera.
  void ClearMaincameraAttach();
  // Destroys every filter camera and quad, forgets them, then ClearMaincameraAttach. The main camera
  // is kept.
  void Clear();

  std::shared_ptr<CameraNode> maincamera;
  PostEffectChain mainposteffect;
  int rectnum = 0;
  std::vector<std::shared_ptr<CameraNode>> cameras;
  std::vector<tamrixcore::RenderTargetPtr> rendertargets;
  std::vector<tamrixcore::TexturePtr> textures;
  std::vector<int> sequences;
  std::vector<std::shared_ptr<QuadNode>> quadnodes;
  std::vector<PostEffectChain> filters;
  int cameraIndex = 1;
  tamrixcore::TexturePtr tex;
  maths::vector2 resolution{0.0f};

 private:
  void MakeCamera(int index);
  PostEffectChain MakeChain(CameraNode& camera, const std::vector<std::string>& scriptPaths,
                            const ParameterNameLists& parameterNames);
  std::shared_ptr<QuadNode> MakeQuad(const CameraNode& camera, int sequence);
  void SetInput(QuadNode& quad, const tamrixcore::TexturePtr& texture) const;
};

// The runtime's filter queue.
FilterQueue& filterqueue(runtime::Runtime& runtime);

}  // namespace glimmora::render
