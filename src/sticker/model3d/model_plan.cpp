/*
 * Works out what to load before any engine object exists. PlanModel reads the config twice, as a
 * typed folder and as raw values, the latter for the version, the animation name and the
 * transforms. It checks the folder's paths, settles the skeleton and then plans mesh by mesh. The
 * skeleton has to come first, since its hasAnimation flag decides which meshes get a skinned
 * material.
 */
#include "sticker/model3d/model_plan.h"

#include <algorithm>
#include <cmath>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "sticker/model3d/defined.h"
#include "value/bound_value.h"

namespace glimmora::sticker::model3d {
namespace {

// Bundles PlanModel's arguments by reference to shorten the helpers' signatures; it must not
// outlive that call.
struct Inputs {
  const corelib::IFileSystem& files;
  ModelFlavour flavour;
  const std::optional<SubMeshTextures>& textures;
  const std::optional<SubMeshReflections>& reflections;
  const std::optional<std::string>& defmaterial;
};

// The first "%d" takes the number, the first "%s" the text.
std::string Fill(std::string_view pattern, long long number, std::string_view text) {
  // The number goes in first and cannot itself contain "%s", so the second search sees only the
  // pattern's own mark: "a_%d%s" with 32 and "_t" becomes "a_32_t". A pattern without a mark keeps
  // its text.
  std::string out(pattern);
  if (auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(number));
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, text);
  return out;
}

// A null table gives null again, so calls can be nested without a check at each level.
value::TablePtr Member(const value::TablePtr& t, const char* key) {
  return t ? t->rawget(key).asTable() : nullptr;
}

// The shared skeleton: version 2 needs a skeleton and an animation name; version 3 any `skeleton`.
void PlanSkeleton(const value::TablePtr& config, ModelPlan& plan) {
  // For version 1 nothing is set here: its meshes carry their own skeletons and animations, and
  // both flags stay false.
  const render::ModelFolder& folder = plan.folder;
  if (folder.version == 2) {
    const value::TablePtr animation = Member(Member(config, "skeleton"), "animation");
    const std::string* name = animation ? animation->rawget("name").asString() : nullptr;
    plan.makesSkeleton = folder.skeletonPath && name && !name->empty();
    plan.hasAnimation = plan.makesSkeleton;
    if (plan.makesSkeleton) plan.frameCount = folder.animation->framecount;
  } else if (folder.version == 3) {
    // Here the two flags are independent: a skeleton with an empty animation list is still made,
    // but hasAnimation is false and frameCount stays 0.
    plan.makesSkeleton = folder.skeletonPath.has_value();
    plan.hasAnimation = folder.animations && !folder.animations->empty();
    if (plan.hasAnimation) plan.frameCount = folder.animations->front().framecount;
  }
}

std::string SkinnedMaterial(const ModelPlan& plan, const render::ModelMeshEntry& entry,
                            ModelFlavour flavour) {
  // The first layout records scale per mesh, the later ones once for the folder. Scale selects the
  // matrix pattern, no scale the dual one, each with a PBR and a plain form.
  const bool scale = plan.folder.version == 1 ? entry.hasscale : plan.folder.hasScale;
  const std::string_view pattern =
      entry.isPbr()
          ? (scale ? defiend::model_pbr_matrix_material_path : defiend::model_pbr_dual_material_path)
          : (scale ? defiend::model_matrix_material_path : defiend::model_dual_material_path);
  const bool transparent = flavour == ModelFlavour::Newer || entry.alphamode == render::MT_TRANSPARENT;
  // The count is rounded to the nearest whole number for the path, 31.6 giving 32. It can be
  // absent here, because a first-layout mesh counts as skinned by its animation alone, and then
  // becomes 0.
  const auto bones = static_cast<long long>(std::llround(entry.maxbonecnt.value_or(0.0)));
  return Fill(pattern, bones, transparent ? "_t" : "");
}

// The reflection record the mesh uses, if any: the scene's (Older: only over a reflection texture
// of the material), else the material's own with the factor 1.
std::optional<ReflectionRecord> Reflection(const ModelPlan& plan, const render::ModelMeshEntry& entry,
                                           const std::string& subMesh, const Inputs& in) {
  // The order of the tests is the precedence: the first layout has no reflection, then the Older
  // condition applies, then the scene's record wins over the material's own map.
  if (plan.folder.version == 1) return std::nullopt;
  if (in.flavour == ModelFlavour::Older && !entry.reflection) return std::nullopt;
  if (in.reflections) {
    if (auto found = in.reflections->find(subMesh); found != in.reflections->end()) {
      // A copy, because the Older rule drops the extra lighting from it and the caller's map must
      // stay unchanged.
      ReflectionRecord record = found->second;
      if (in.flavour == ModelFlavour::Older) record.specshader.reset();
      return record;
    }
  }
  if (entry.reflection) return ReflectionRecord{*entry.reflection, 1.0, std::nullopt};
  return std::nullopt;
}

// Decides the material and the skinnedMaterial flag. Later layouts need the folder's animation as
// well as the mesh's bone count, so PlanSkeleton must have run.
bool SkinnedByRule(const ModelPlan& plan, const render::ModelMeshEntry& entry) {
  if (plan.folder.version == 1) return entry.animation.has_value();
  return plan.hasAnimation && entry.maxbonecnt.has_value();
}

// Lists the textures in hand-over order. An absent path adds no entry, and the colour map can
// appear twice, as diffuse and again as the PBR colour.
void PlanTextures(MeshPlan& mesh, const render::ModelMeshEntry& entry,
                  const std::optional<std::string>& colour, const std::optional<ReflectionRecord>& reflection,
                  int version) {
  auto use = [&](const char* slot, const std::optional<std::string>& path,
                 tamrixcore::TextureWrap wrap = tamrixcore::TW_REPEAT) {
    if (path) mesh.textures.push_back({slot, *path, wrap});
  };
  auto pbr = [&] {
    if (!entry.isPbr()) return;
    use("TEXTURE_AMR", entry.metallicroughness);
    use("TEXTURE_NORMAL", entry.normal);
    use("TEXTURE_ALDEBO", colour);
  };
  use("TEXTURE_DIFFUSE", colour);
  use("TEXTURE_BUMP", entry.normal);
  if (reflection) use("TEXTURE_REFLECTION", reflection->tex, tamrixcore::TW_MIRRORED_REPEAT);
  // TEXTURE_NORMAL can be listed twice, from the PBR maps and from the extra lighting's bump map.
  // Version 2 puts the PBR maps first, so the bump map comes last; the other versions reverse
  // this. Moving either call changes which one is handed over later.
  if (version == 2) pbr();
  if (reflection && reflection->specshader) {
    use("TEXTURE_NORMAL", reflection->specshader->bump, tamrixcore::TW_MIRRORED_REPEAT);
    use("TEXTURE_EMSSION", reflection->specshader->emissive, tamrixcore::TW_MIRRORED_REPEAT);
  }
  if (version != 2) pbr();
}

MeshPlan PlanMesh(const ModelPlan& plan, std::size_t index, const std::string& subMesh, const Inputs& in) {
  const render::ModelMeshEntry& entry = plan.folder.meshes[index];
  MeshPlan mesh;
  mesh.entry = index;
  mesh.subMesh = subMesh;
  // Starts from the folder's own colour map, which stays in place when the scene names no file for
  // this sub-mesh or names one that does not exist.
  std::optional<std::string> colour = entry.basecolor;
  if (in.textures)
    if (auto found = in.textures->find(subMesh);
        found != in.textures->end() && in.files.isFileExist(found->second))
      colour = found->second;
  const std::optional<ReflectionRecord> reflection = Reflection(plan, entry, subMesh, in);
  // Each later step overwrites the earlier choice: default, PBR, skinned, reflection, extra
  // lighting. An animated PBR mesh with a reflection therefore ends with the reflection material,
  // while skinnedMaterial stays true.
  mesh.material = in.defmaterial ? *in.defmaterial : std::string(defiend::model_simple_material_path);
  if (entry.isPbr()) mesh.material = defiend::model_pbr_material_path;
  mesh.skinnedMaterial = SkinnedByRule(plan, entry);
  if (mesh.skinnedMaterial) mesh.material = SkinnedMaterial(plan, entry, in.flavour);
  if (reflection) {
    mesh.material = defiend::model_reflection_path;
    if (reflection->specshader) mesh.material = defiend::diff_specular_bump_env_opaque_lighting;
    mesh.reflectionFactor = reflection->value;
  }
  PlanTextures(mesh, entry, colour, reflection, plan.folder.version);
  return mesh;
}

std::optional<int> RecordedVersion(const value::TablePtr& config, int layout) {
  if (layout != 1) return layout;
  return value::Bound<int>::From(config->rawget("version"));  // absent unless a whole number within int
}

// Whether the path lies inside the package folder (PackagePath logs a path that leads out).
bool Inside(const std::string& package, const std::string& path) {
  // The added slash keeps sibling folders apart: with package "/p/cat", the path "/p/cat2/a.png"
  // does not match "/p/cat/". The remainder then goes to PackagePath as a relative path.
  const std::string prefix = package + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) {
    core::ERROR("model folder: " + path + " lies outside the package folder " + package);
    return false;
  }
  return corelib::IFileSystem::PackagePath(package, path.substr(prefix.size())).has_value();
}

// Every file the folder names lies inside the package folder.
bool StaysInPackage(const render::ModelFolder& folder, const std::string& package) {
  // Gathers the paths first and then tests them in order, stopping at the first that fails. A
  // folder naming no file passes.
  std::vector<std::string> paths;
  if (folder.skeletonPath) paths.push_back(*folder.skeletonPath);
  if (folder.animation) paths.push_back(folder.animation->name);
  if (folder.animations)
    for (const auto& animation : *folder.animations) paths.push_back(animation.name);
  for (const render::ModelMeshEntry& e : folder.meshes) {
    paths.push_back(e.path);
    for (const auto& optional :
         {e.basecolor, e.normal, e.metallicroughness, e.reflection, e.animation, e.skeleton})
      if (optional) paths.push_back(*optional);
  }
  return std::all_of(paths.begin(), paths.end(),
                     [&](const std::string& path) { return Inside(package, path); });
}

}  // namespace

// For "./data/head.mesh", 16 characters long, this takes 16 - 7 - 5 = 4 characters from position
// 7, "head". The characters cut off are not compared with anything. The length test also keeps the
// unsigned subtraction from wrapping round.
std::string SubMeshName(const std::string& meshPath) {
  constexpr std::size_t kHead = 7, kTail = 5;
  if (meshPath.size() <= kHead + kTail) return std::string();
  return meshPath.substr(kHead, meshPath.size() - kHead - kTail);
}

std::optional<ModelPlan> PlanModel(const corelib::IFileSystem& files, const std::string& rootpath,
                                   ModelFlavour flavour, const std::optional<SubMeshTextures>& textures,
                                   const std::optional<SubMeshReflections>& reflections,
                                   const std::optional<std::string>& defmaterial,
                                   const std::optional<std::string>& packageFolder) {
  const value::TablePtr config = core::LoadJsonFile(rootpath + "/config.json").asTable();
  if (!config) return std::nullopt;
  const auto lists =
      flavour == ModelFlavour::Newer ? render::FirstLayoutLists::MeshesOnly : render::FirstLayoutLists::Every;
  std::optional<render::ModelFolder> folder = render::ReadModelFolder(rootpath, lists);
  if (!folder || (packageFolder && !StaysInPackage(*folder, *packageFolder))) return std::nullopt;
  ModelPlan plan;
  // The folder is moved in before anything else is planned, because the helpers read it through
  // the plan and the mesh plans index into it.
  plan.folder = std::move(*folder);
  plan.version = RecordedVersion(config, plan.folder.version);
  PlanSkeleton(config, plan);
  const Inputs in{files, flavour, textures, reflections, defmaterial};
  const value::TablePtr rawMeshes = Member(config, "meshes");
  for (std::size_t i = 0; i < plan.folder.meshes.size(); ++i) {
    const std::string subMesh = SubMeshName(plan.folder.meshes[i].name);
    // A given but empty texture map skips every mesh of the first two layouts, unlike no map at
    // all. After a skip, positions in plan.meshes and folder.meshes differ, which is why each mesh
    // plan stores its entry index: skipping the first of three leaves entries 1 and 2.
    if (plan.folder.version != 3 && textures && !textures->contains(subMesh)) continue;
    MeshPlan mesh = PlanMesh(plan, i, subMesh, in);
    // The raw list counts from 1, so folder mesh 0 takes its transform from item 1. This relies on
    // both lists having the same order.
    if (plan.folder.version == 3 && rawMeshes)
      mesh.transform = Member(rawMeshes->rawget(static_cast<std::int64_t>(i + 1)).asTable(), "transform");
    plan.meshes.push_back(std::move(mesh));
  }
  return plan;
}

}  // namespace glimmora::sticker::model3d
