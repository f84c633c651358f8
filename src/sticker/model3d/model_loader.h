#pragma once
// Builds a planned model (model_plan.h) on a model node: the shared skeleton node when the plan
// makes one, then one mesh node per planned mesh, in plan order, each with its textures, material,
// reflection factor, third-layout transform, bind box and skin, attached to the model and recorded
// in `nodes`. Once a mesh fails, the meshes after it are made and attached but not created.
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/model/model_node.h"
#include "sticker/model3d/model_plan.h"

namespace glimmora::sticker::model3d {

// True when every mesh was created. The meshes' parameter slots are those of the materials given.
bool BuildModel(tamrixcore::IMaterialSystem& materials, render::ModelNode& model, const ModelPlan& plan,
                tamrixcore::MemoryUsage memoryuseage);

}  // namespace glimmora::sticker::model3d
