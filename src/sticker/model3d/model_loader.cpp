/*
 * Carries out a finished plan on the engine side, taking every choice of material, texture and
 * skinning from it. BuildModel first makes the shared skeleton node, because the skins of second-
 * and third-layout meshes point at it. It then walks the planned meshes, looking up each one's
 * folder entry by index, and grows one bounding box for the whole model. Creation failure is
 * carried in one flag that also becomes the result.
 */
#include "sticker/model3d/model_loader.h"

#include "platform/tamrixcore/material_system.h"

namespace glimmora::sticker::model3d {
namespace {

// The third layout's render property of skinned meshes (the engine's own meaning).
constexpr int kSkinnedMeshProperty = 64;

int Slot(tamrixcore::IMaterialSystem& materials, std::string_view name) {
  return materials.NewParameterSlot(tamrixcore::UNIFORM, name);
}

void MakeSkeleton(render::ModelNode& model, const ModelPlan& plan) {
  model.skeletonNode = std::make_shared<render::SkeletonNode>();
  const render::ModelFolder& folder = plan.folder;
  // The skeleton path is dereferenced unchecked because PlanSkeleton sets makesSkeleton only when
  // the path is present. Version 2 hands over its single animation, the other case the whole list
  // with the folder's scale flag.
  if (folder.version == 2)
    model.skeletonNode->SetSkeletonAndAnims(*folder.skeletonPath, folder.animation);
  else
    model.skeletonNode->SetSkeletonAndAnims2(*folder.skeletonPath, folder.animations, folder.hasScale);
  model.AttachNode(*model.skeletonNode);
}

// Reads a table's items 1 to 3, each with its own fallback: {2} with fallback 1 gives (2, 1, 1). A
// value that is no table gives the fallback three times.
maths::vector3 Vector(const value::Value& v, float fallback) {
  const value::TablePtr t = v.asTable();
  auto at = [&](std::int64_t i) {
    return t ? static_cast<float>(t->rawget(i).asNumber().value_or(fallback)) : fallback;
  };
  return maths::vector3(at(1), at(2), at(3));
}

void ApplyTransform(render::MeshNode& mesh, const value::Table& transform) {
  if (transform.has("pos")) mesh.SetLocalPosition(Vector(transform.rawget("pos"), 0.0f));
  // Unlike position and scale, which are set whenever the key is present, rotation is set only
  // from a table; a missing component counts as 0.
  if (const value::TablePtr q = transform.rawget("rotation").asTable()) {
    auto at = [&](std::int64_t i) { return static_cast<float>(q->rawget(i).asNumber().value_or(0.0)); };
    mesh.SetLocalRotation(maths::Quaternion(at(1), at(2), at(3), at(4)));
  }
  if (transform.has("scale")) mesh.SetLocalScale(Vector(transform.rawget("scale"), 1.0f));
}

void Skin(render::ModelNode& model, render::MeshNode& mesh,
          const std::shared_ptr<tamrixcore::SkeletonComponent>& skeleton, bool hasScale) {
  // When the component made is not a SkinComponent the cast gives null and the mesh stays
  // unskinned. Scale flag and skeleton are set before Awake, and the model keeps the skin in
  // skincoms.
  auto skin = std::dynamic_pointer_cast<tamrixcore::SkinComponent>(mesh.CreateComponent(tamrixcore::CT_SKIN));
  if (!skin) return;
  skin->SetHasScale(hasScale);
  skin->SetSkeletonComponent(skeleton);
  skin->Awake();
  model.skincoms.push_back(skin);
}

void SkinMesh(render::ModelNode& model, render::MeshNode& mesh, const ModelPlan& plan,
              const render::ModelMeshEntry& entry, bool created) {
  // This tests whether a bone count is present, not its size, so a count of 0 still passes.
  if (!entry.maxbonecnt) return;
  if (plan.folder.version == 1) {
    // In the first layout each mesh brings its own skeleton, taken from the mesh after a
    // successful creation. The later layouts share the model's skeleton node, so there the result
    // of the mesh creation does not matter.
    if (created && mesh.skeleton) Skin(model, mesh, mesh.skeleton, entry.hasscale);
    return;
  }
  if (!model.skeletonNode) return;
  Skin(model, mesh, model.skeletonNode->skeleton, plan.folder.hasScale);
  if (plan.folder.version == 3 && mesh.render) mesh.render->SetRenderProperty(kSkinnedMeshProperty);
}

bool CreateMesh(render::MeshNode& mesh, const ModelPlan& plan, const MeshPlan& planned,
                tamrixcore::MemoryUsage mu) {
  const render::ModelMeshEntry& entry = plan.folder.meshes[planned.entry];
  // Only the first layout passes skeleton and animation paths per mesh, with absent ones as empty
  // strings. The scale flag goes in inverted: 0 with scale, 1 without.
  if (plan.folder.version == 1)
    return mesh.CreateResource(entry.path, planned.material, entry.skeleton.value_or(""),
                               entry.animation.value_or(""), entry.framecount, entry.hasscale ? 0 : 1, mu);
  return mesh.CreateResource(entry.path, planned.material, "", "", 0, 0, mu);
}

}  // namespace

bool BuildModel(tamrixcore::IMaterialSystem& materials, render::ModelNode& model, const ModelPlan& plan,
                tamrixcore::MemoryUsage memoryuseage) {
  model.version = plan.version;
  if (plan.makesSkeleton) MakeSkeleton(model, plan);
  tamrixcore::BoundingBox box;
  bool loaded = true;
  for (const MeshPlan& planned : plan.meshes) {
    const render::ModelMeshEntry& entry = plan.folder.meshes[planned.entry];
    auto mesh = std::make_shared<render::MeshNode>();
    mesh->SetSequence(model.sequence);
    for (const TextureUse& texture : planned.textures)
      mesh->PushTextureMetadata(Slot(materials, texture.slot), texture.path, texture.wrap);
    if (planned.skinnedMaterial) model.isSkined = true;
    // The && keeps the flag false once it has fallen: if the second of three meshes fails, the
    // values run true, false, false and CreateMesh is not called for the third.
    const bool created = loaded && CreateMesh(*mesh, plan, planned, memoryuseage);
    loaded = created;
    if (planned.reflectionFactor)
      mesh->SetParameter(Slot(materials, "UNIFORM_REFFACTOR"),
                         value::Value::number(*planned.reflectionFactor));
    if (planned.transform) ApplyTransform(*mesh, *planned.transform);
    mesh->SetBindBox(entry.box);
    // An empty box has no meaningful corners, so it is left out of the model's box.
    if (!entry.box.empty) {
      box.Add(entry.box.min);
      box.Add(entry.box.max);
    }
    SkinMesh(model, *mesh, plan, entry, created);
    model.AttachNode(*mesh);
    // A repeated name replaces the earlier entry in the map, although both meshes have been
    // attached.
    model.nodes[entry.name] = mesh;
  }
  model.SetBindBox(box);
  return loaded;
}

}  // namespace glimmora::sticker::model3d
