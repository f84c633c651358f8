#pragma once
// RenderQueue: the chain of the eleven named layers that carries the camera picture into the host's
// render target. One object per runtime (a service of it: Get<RenderQueue>(), the value of the module
// `renderqueue`); tests may make their own.
//
// A feature works in its layer: it switches the layer on, draws with the layer's camera or files its
// nodes into the layer, and samples what the active layers before it produced. Between the stages
// the queue copies the picture forward with full-screen quads, the blitters: 20 of them, 100
// sequence numbers apart and ending at the main camera's sequence, each drawn by a camera of its own
// into an off-screen target of its own (alternating swap tags ST_SWAP_E and ST_SWAP_F); the camera
// of blitter 20 draws into the host's target. Every camera of the queue culls by sequence, so filing
// a node in a layer means giving it the sequence of one of the layer's blitters.
//
// The active layers hold the last blitters in layer order, without gaps; the last active layer ends
// at blitter 20. Cameras come from a pool (19 of the queue's own, then the main camera), taken from
// and given back to its end. The whole chain is rebuilt when a layer is switched on or off, gains
// sub-layers, or the output target changes; never per frame. The per-frame queries (GetCamera,
// GetTexture, GetLinkedTexture, ...) are lookups over the eleven layers.
//
// Before Initialize every operation on layers is skipped: operations answer false, queries nothing.
// Only the script thread uses the queue; callbacks of inserted queues run inside the call that
// caused the relink.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/material_text/engine_materials.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/virtual_node.h"
#include "render/queue/inserted_camera_queue.h"
#include "render/queue/queue_object.h"
#include "render/queue/queue_records.h"
#include "render/queue/render_layer.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render {

class RenderQueue {
 public:
  static constexpr int blitterCount = 20;
  static constexpr int seqInterval = 100;
  static constexpr std::string_view blitterMaterial = material_text::kImageBlitForwardMaterial;
  static constexpr double kInitialFaceOrder = -2000.0;

  // A service of the runtime: the queue's slots, targets and sizes come from that runtime's engine.
  // A queue of its own (a test's or a bench's) is made the same way, over its runtime's engine.
  explicit RenderQueue(runtime::Runtime& runtime);
  RenderQueue(const RenderQueue&) = delete;
  RenderQueue& operator=(const RenderQueue&) = delete;

  // Builds the scene nodes, layers, blitters and camera pool from the main camera; no layer is
  // active. A second call is refused with a logged error.
  void Initialize(const std::shared_ptr<CameraNode>& mainCamera);
  bool Initialized() const { return isInitialized; }

  bool Activate(const LayerId& id);
  bool Deactivate(const LayerId& id);
  std::optional<bool> IsActive(const LayerId& id) const;
  bool Queue(const LayerId& id, const FiledObject& object);
  bool Prev(const FiledObject& object) { return Queue(RenderLayer::Input, object); }
  bool After(const FiledObject& object) { return Queue(RenderLayer::Output, object); }

  std::shared_ptr<CameraNode> GetCamera(const LayerId& id) const;
  std::shared_ptr<CameraNode> GetLastCamera() const;
  tamrixcore::TexturePtr GetTexture(const LayerId& id) const;
  tamrixcore::TexturePtr GetLinkedTexture(const LayerId& id) const;
  std::optional<std::string> GetLink(const LayerId& id) const;

  void SetOutputRenderTarget(const tamrixcore::RenderTargetPtr& target,
                             const tamrixcore::TexturePtr& texture);
  // The host's second output. Kept and answered; nothing in the queue draws into it.
  void SetExtraOutputRenderTarget(const tamrixcore::RenderTargetPtr& target,
                                  const tamrixcore::TexturePtr& texture);
  tamrixcore::RenderTargetPtr GetExtraOutputRenderTarget() const { return extraOutputRenderTarget_; }
  tamrixcore::TexturePtr GetExtraOutputTexture() const { return extraOutputTexture_; }

  // Only with the product flag APP_QAM_ORVEL: switches the quad of the layer's first blitter on or
  // off for this frame (the next rebuild switches it on again).
  bool ChangeLayerQuadThisFrame(const LayerId& id, bool enable);

  // The cameras in the pool at the moment of the call; cameras that layers hold keep theirs.
  void SetCameraClearColor(const maths::Color& color);
  void SetCameraClearFlag(int flag);

  void SetLeftEyeOutRenderTarget(const tamrixcore::RenderTargetPtr& target,
                                 const tamrixcore::TexturePtr& texture);
  void SetRightEyeOutRenderTarget(const tamrixcore::RenderTargetPtr& target,
                                  const tamrixcore::TexturePtr& texture);
  tamrixcore::RenderTargetPtr GetLeftEyeOutRenderTarget() const { return leftEyeOutRenderTarget; }
  tamrixcore::RenderTargetPtr GetRightEyeOutRenderTarget() const { return rightEyeOutRenderTarget; }

  // Sub-layers: objects collected since the last commit, split by render order at the commit.
  void AddObjs(const FiledObject& object);
  bool CommitSubLayerObjects(const LayerId& id);
  // Inserted camera queues: the handle, or null when refused (logged).
  InsertedCameraQueuePtr InsertCameras(const LayerId& id, const std::vector<InsertedCamera>& cameras,
                                       SetTextureFunction fnSetTex, GetTextureFunction fnGetTex,
                                       SequenceChangedFunction funOnSeqChanged);
  void RemoveCameras(const InsertedCameraQueuePtr& handle);
  // The group answers another output texture now: the layer after it is linked to it anew.
  void RelinkCameras(const InsertedCameraQueuePtr& handle);
  void SetMaxFaceOrder(double order) { facemaxz = order; }
  double GetMaxFaceOrder() const { return facemaxz; }

  // Switches every layer but Input and Output off and forgets what the package filed there: their
  // nodes, their inserted queues and the pending list; the face order starts again. One rebuild.
  void Clear();
  // Forgets every filed object whose native node is released (what an unloaded package filed) and
  // switches off the layers, Input and Output aside, that it leaves without objects and inserted
  // queues; what still stands stays filed where it is. One rebuild when a layer goes; the number of
  // objects forgotten.
  int ForgetReleased();

  struct FoundLayer {
    const LayerRecord* layer = nullptr;
    std::optional<std::int64_t> subLayer;  // none for a base id
  };
  // The layer of an id, or nothing for an unknown id.
  std::optional<FoundLayer> _FindLayer(const LayerId& id) const;
  // The first active layer after the index (1 to 11), or the last active one before it; null for none.
  const LayerRecord* _GetNextActiveLayer(int index) const;
  const LayerRecord* _GetPrevActiveLayer(int index) const;

  // An operation slot, empty unless a caller fills it; a call while it is empty does nothing.
  class OperationSlot {
   public:
    using Function = std::function<void(const FiledObject&)>;
    OperationSlot& operator=(Function function) {
      function_ = std::move(function);
      return *this;
    }
    void operator()(const FiledObject& object) const {
      if (function_) function_(object);
    }
    explicit operator bool() const { return static_cast<bool>(function_); }

   private:
    Function function_;
  };
  OperationSlot Before;

  // The state, for readers that check the chain.
  const LayerRecord& GetLayer(RenderLayer layer) const { return layers_[static_cast<std::size_t>(layer)]; }
  // Blitter i, 1 to 20.
  const BlitterRecord& GetBlitter(int i) const { return blitters_[static_cast<std::size_t>(i - 1)]; }
  const std::vector<std::shared_ptr<CameraNode>>& GetCameraPool() const { return cameras; }
  const std::vector<FiledObject>& GetPendingObjects() const { return subLayerObjs; }
  const std::shared_ptr<CameraNode>& GetMainCamera() const { return mainCamera_; }
  const std::shared_ptr<VirtualNode>& GetQueueCameraRoot() const { return queueCameraRoot_; }
  const std::shared_ptr<VirtualNode>& GetCameraRoot() const { return cameraRoot_; }
  const std::shared_ptr<VirtualNode>& GetRenderRoot() const { return renderRoot_; }
  // Whole-chain rebuilds so far.
  int RebuildCount() const { return rebuilds_; }

 private:
  LayerRecord& LayerOf(RenderLayer layer) { return layers_[static_cast<std::size_t>(layer)]; }
  BlitterRecord& BlitterAt(int i) { return blitters_[static_cast<std::size_t>(i - 1)]; }
  LayerRecord* Find(const LayerId& id, std::optional<std::int64_t>* subLayer = nullptr);
  // Blitters the active layers would hold with this layer at this count.
  int BlittersNeededWith(const LayerRecord& layer, int count) const;
  bool RefuseOverLimit(const LayerRecord& layer, int count, std::string_view operation) const;

  // The steps of Initialize.
  void MakeSceneNodes();
  void ResetLayers();
  void MakeBlitters(const std::shared_ptr<CameraNode>& mainCamera);
  void MakeCameraPool(const std::shared_ptr<CameraNode>& mainCamera);
  void _Update();
  void RebuildOnce();
  void _CheckLayerNodes(LayerRecord& layer);
  void _ReLinkLayer(LayerRecord& layer, const LayerRecord* next);
  void _ReSeqLayer(LayerRecord& layer);
  // Drops the layer's gone nodes, links its stages to each other and on to the next active layer,
  // then hands out its sequences: all a placed layer needs after its cameras or blitters change.
  void _RefreshLayer(LayerRecord& layer);
  std::shared_ptr<CameraNode> _ObtainCamera();
  void _ReleaseCamera(const std::shared_ptr<CameraNode>& camera);
  // The sequence a filed object takes: that of the layer's blitter `layerOrder` (1 without one, the
  // last blitter when the number is beyond the layer's blitters).
  std::optional<int> SequenceFor(const LayerRecord& layer, const FiledObject& object) const;
  void LogActive() const;

  bool isInitialized = false;
  std::array<LayerRecord, kRenderLayerCount> layers_;
  std::array<BlitterRecord, blitterCount> blitters_;
  std::vector<std::shared_ptr<CameraNode>> cameras;  // the pool
  std::vector<FiledObject> subLayerObjs;
  double facemaxz = kInitialFaceOrder;
  tamrixcore::RenderTargetPtr leftEyeOutRenderTarget;
  tamrixcore::RenderTargetPtr rightEyeOutRenderTarget;
  tamrixcore::RenderTargetPtr extraOutputRenderTarget_;
  tamrixcore::TexturePtr extraOutputTexture_;
  tamrixcore::Engine& OwnEngine() { return engine_; }
  tamrixcore::Engine& engine_;
  std::shared_ptr<CameraNode> mainCamera_;
  std::shared_ptr<VirtualNode> queueCameraRoot_, cameraRoot_, renderRoot_;
  int diffuseSlot_ = 0;
  int rebuilds_ = 0;
  bool rebuilding_ = false;
  bool rebuildAgain_ = false;
};

}  // namespace glimmora::render
