#pragma once
// ModelElement: what the two 3D model elements of the sticker system share over the render layer's
// ModelNode: the scene description's maps (handed over before loading), the place in the render
// order of the `Sticker` layer, and the playback operations the numeric-version manager calls.
//
// Render order: z - 2000 for a model given the `zPosition` z, -2000 before. Setting it also fixes
// the bind box of the model and of each mesh to (-1, -1, d - 1)..(1, 1, d) with d = z - 2000 and
// switches culling off for each mesh, so that the queue's sort, not the view, decides what draws.
#include <optional>
#include <string>

#include "platform/tamrixcore/mesh_components.h"
#include "render/model/model_node.h"
#include "render/queue/queue_object.h"
#include "runtime/runtime_fwd.h"
#include "sticker/model3d/model_plan.h"
#include "sticker/model3d/scene_maps.h"

namespace glimmora::sticker::model3d {

inline constexpr double kRenderOrderBase = -2000.0;

// The fixed order box with its top at depth d, on the model and its meshes; culling off per mesh.
void PlaceInOrderBox(render::ModelNode& model, double d);
// Whether any mesh of the model carries the render property.
bool AnyMeshHas(const render::ModelNode& model, int property);

class ModelElement : public render::ModelNode, public render::QueueObject {
 public:
  // Loads through the files and engine of the runtime given.
  explicit ModelElement(runtime::Runtime& runtime) : runtime_(runtime) {}

  // Loading refuses (logged) a model folder that names files outside this folder.
  void ConfineTo(std::string packageFolder) { packageFolder_ = std::move(packageFolder); }
  // Keeps the maps (either may be absent) for the next CreateResource.
  void SetTexturePath(std::optional<SubMeshTextures> textures, std::optional<SubMeshReflections> reflections);
  // Loads the model folder; true when every mesh was created.
  virtual bool CreateResource(const std::string& folder,
                              const std::optional<std::string>& defmaterial = std::nullopt,
                              tamrixcore::MemoryUsage memoryuseage = tamrixcore::MU_STATIC) = 0;

  std::optional<double> GetRenderOrder() const override;
  void SetRenderOrder(double z);
  bool NeedSwap() const { return false; }
  bool IsRenderProperty(int property) const { return AnyMeshHas(*this, property); }
  // The queue sets the sequence of every mesh.
  bool SetQueueSequence(int s) override;

  virtual void SetLoop(bool loop) = 0;
  virtual void Play() = 0;
  virtual tamrixcore::AnimationState UpdateAnimation(double timespan) = 0;

  std::optional<SubMeshTextures> submeshTexTable;
  std::optional<SubMeshReflections> submeshRefTable;
  std::optional<double> zPos;

 protected:
  // The folder's plan with this element's maps; without a default material, the 3D sticker
  // defaults' simple material.
  std::optional<ModelPlan> PlanFolder(const std::string& folder, ModelFlavour flavour,
                                      const std::optional<std::string>& defmaterial) const;
  // Builds the planned model on this element with the materials of its runtime's engine.
  bool BuildPlanned(const ModelPlan& plan, tamrixcore::MemoryUsage memoryuseage);

 private:
  runtime::Runtime& runtime_;  // the one it was made in: its files and engine
  std::optional<std::string> packageFolder_;
};

}  // namespace glimmora::sticker::model3d
