/*
 * Builds an item's nodes in three steps: ParseModelItem reads the value tables into descriptions,
 * BuildMesh turns each description into a node, and LoadMesh gathers the nodes under one parent
 * and announces it. Handlers of other receivers run in the middle of this, because BuildMesh fires
 * the material event between setting the mesh path and creating the resource. The stored root path
 * and model list play no part in building; file paths are assembled through files_.
 */
#include "avatar/halvine3d/mesh_loader.h"

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/item_node_value.h"
#include "avatar/halvine3d/utility.h"
#include "avatar/halvine3d/vector_value.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

// The first four ids are the ones Register listens to; the last four are fired while an item is
// built.
constexpr EventId kRootPath = VocabularyEvent(Event::ON_RESOURCE_ROOTPATH);
constexpr EventId kModelList = VocabularyEvent(Event::ON_RESOURCE_MODEL_LIST);
constexpr EventId kModelItem = VocabularyEvent(Event::ON_RESOURCE_MODEL_ITEM);
constexpr EventId kRelease = VocabularyEvent(Event::ON_RELEASE_RESOURCE);
constexpr EventId kCreateMaterial = VocabularyEvent(Event::ON_CREATE_MATERIAL);
constexpr EventId kBlendshapeNode = VocabularyEvent(Event::ON_CREATE_BLENDSHAPE_NODE);
constexpr EventId kMeshNode = VocabularyEvent(Event::ON_CREATE_MESH_NODE);
constexpr EventId kMeshNodeFinished = VocabularyEvent(Event::ON_CREATE_MESH_NODE_FINISHED);

// The bounds of a boundingbox {min, max}; none when it is missing or malformed.
std::optional<tamrixcore::BoundingBox> BoundsOf(const value::Value& box) {
  const value::TablePtr t = box.asTable();
  if (!t) return std::nullopt;
  const std::optional<maths::vector3> min = Vector3Of(t->rawget("min")), max = Vector3Of(t->rawget("max"));
  // One bad corner discards the whole box, and BuildMesh then takes its logged branch without
  // bounds.
  if (!min || !max) return std::nullopt;
  tamrixcore::BoundingBox bounds;
  bounds.Add(*min);
  bounds.Add(*max);
  return bounds;
}

std::string TextOf(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

// The names of a blend-shape entry's models, in order.
std::vector<std::string> ModelNames(const value::TablePtr& blendshape) {
  std::vector<std::string> names;
  const value::TablePtr models = blendshape ? blendshape->rawget("models").asTable() : nullptr;
  // Lists count from 1, and a missing list has length 0. An entry that is not text stays in the
  // result as an empty name, so the later names keep their positions, which
  // MeshNode::AttachBlendshape numbers.
  for (std::int64_t i = 1, n = models ? models->length() : 0; i <= n; ++i)
    names.push_back(TextOf(models->rawget(i)));
  return names;
}

// The path of a morph configuration's first model (its first clip's first model).
std::string MorphModelPath(const value::Value& morph) {
  // A missing or mistyped level passes an absent value on to the next step, so a broken
  // configuration ends in an empty path. The walk, morpher[1].modellist[1].path, must stay the
  // same as the one in MeshNode::AttachMorpher: this path is the one checked, that one is the one
  // loaded.
  const auto first = [](const value::Value& list) {
    const value::TablePtr t = list.asTable();
    return t ? t->rawget(1) : value::Value();
  };
  const value::TablePtr config = morph.asTable();
  const value::TablePtr clip = first(config ? config->rawget("morpher") : value::Value()).asTable();
  const value::TablePtr model = first(clip ? clip->rawget("modellist") : value::Value()).asTable();
  return model ? TextOf(model->rawget("path")) : std::string();
}

}  // namespace

void MeshLoader::Register(EventObserver& observer) {
  const auto bind = [&](EventId event, void (MeshLoader::*method)(const value::Values&)) {
    observer.Register(event, CreateInovation(this, method));
  };
  bind(kRootPath, &MeshLoader::OnRootPath);
  bind(kModelList, &MeshLoader::OnModelList);
  bind(kModelItem, &MeshLoader::OnModelItem);
  bind(kRelease, &MeshLoader::OnRelease);
}

void MeshLoader::OnRootPath(const value::Values& payload) {
  rootPath_ = EventPayload(payload).Text(0);
}

void MeshLoader::OnModelList(const value::Values& payload) {
  modelList_ = EventPayload(payload).At(0);
}

void MeshLoader::OnModelItem(const value::Values& payload) {
  ParseModelItem(EventPayload(payload).At(0));
}

void MeshLoader::OnRelease(const value::Values&) {
  ReleaseResource();
}

void MeshLoader::ReleaseResource() {
  rootPath_.clear();
  modelList_ = value::Value();
}

void MeshLoader::ParseModelItem(const value::Value& item) {
  const value::TablePtr entry = item.asTable();
  // Returns before LoadMesh, so in this case not even the finishing event is fired.
  if (!entry) return;
  std::vector<MeshDescription> descriptions;
  const value::TablePtr meshes = entry->rawget("Meshes").asTable();
  for (std::int64_t i = 1, n = meshes ? meshes->length() : 0; i <= n; ++i) {
    const value::TablePtr mesh = meshes->rawget(i).asTable();
    if (!mesh) continue;
    // The initializers follow the declaration order of MeshDescription's fields; reordering the
    // struct means reordering them here.
    descriptions.push_back({TextOf(mesh->rawget("Name")), mesh->rawget("Material"),
                            mesh->rawget("KeepSource").truthy(), BoundsOf(mesh->rawget("boundingbox")),
                            mesh->rawget("blendshape"), mesh->rawget("morph")});
  }
  LoadMesh(entry->rawget("ItemType"), entry->rawget("Exclusion"), descriptions);
}

MeshNodePtr MeshLoader::BuildMesh(const value::Value& itemType, const MeshDescription& description) {
  // Every path the mesh reads, resolved inside the package before anything is made.
  const std::optional<std::string> meshPath = files_.PathAssembly("ress:" + description.name);
  const value::TablePtr blendshape = description.blendshape.asTable();
  std::optional<std::string> blendshapeFolder;
  bool inside = meshPath.has_value();
  if (inside && blendshape) {
    const std::string folder = TextOf(blendshape->rawget("path"));
    blendshapeFolder = files_.PathAssembly("ress:" + folder);
    inside = blendshapeFolder.has_value();
    // Each model path is checked as well as the folder, because a name can itself lead out of a
    // folder that lies inside. Folder and name are joined as they are: path "face/" and model
    // "smile" give "ress:face/smile.mesh". After the first failure the remaining names are no
    // longer assembled.
    for (const std::string& name : ModelNames(blendshape))
      inside = inside && files_.PathAssembly("ress:" + folder + name + ".mesh").has_value();
  }
  std::optional<std::string> packageFolder;
  // packageFolder also serves as the flag further down that a morpher is to be attached.
  if (inside && !description.morph.isNil()) {
    packageFolder = files_.PathAssembly("ress:");
    inside = packageFolder && files_.PathAssembly("ress:" + MorphModelPath(description.morph)).has_value();
  }
  if (!inside) {
    core::ERROR("halvine3d: the mesh " + description.name +
                " reads a file outside its package; it is not built");
    return nullptr;
  }

  auto node = std::make_shared<MeshNode>();
  node->SetShow(false);
  // Missing bounds do not stop the mesh; it is built all the same, without a bind box.
  if (description.bounds)
    node->SetBindBox(*description.bounds);
  else
    core::ERROR("Bound box is nil");
  node->SetKeepSource(true);
  node->SetMeshPath(*meshPath, tamrixcore::MU_DYNAMIC);
  // The handlers receive the node while it has no resource yet. Uniforms they record on it are
  // applied by the CreateResource call that follows; recorded after that call, they would stay in
  // the node's list without reaching the renderer here.
  observer_.Fire(kCreateMaterial, {PayloadList({value::Value(node), description.material, itemType})});
  node->CreateResource();
  // The folder holds a value whenever blendshape is set, since a folder that failed to assemble
  // has already led to the return above.
  if (blendshape) node->AttachBlendshape(*blendshapeFolder, ModelNames(blendshape));
  if (packageFolder) node->AttachMorpher(*packageFolder, description.morph);
  return node;
}

void MeshLoader::LoadMesh(const value::Value& itemType, const value::Value& exclusion,
                          const std::vector<MeshDescription>& descriptions) {
  std::vector<MeshNodePtr> nodes;
  // Refused meshes come back null and are left out, so the nodes keep the order of the
  // descriptions without gaps.
  for (const MeshDescription& description : descriptions)
    if (MeshNodePtr node = BuildMesh(itemType, description)) nodes.push_back(std::move(node));
  if (!nodes.empty()) {
    auto parent = std::make_shared<SkinedRenderNode>();
    for (const MeshNodePtr& node : nodes) {
      parent->AttachNode(node);
      // A node with both components is still announced once, and before the parent is handed on.
      if (node->blendshape || node->morph)
        observer_.Fire(kBlendshapeNode, {PayloadList({value::Value(node)})});
    }
    observer_.Fire(
        kMeshNode,
        {PayloadList({itemType, exclusion, value::Value(std::make_shared<ItemNodeValue>(parent))})});
  }
  // Outside the condition on purpose of the event order: listeners get the end of the item even
  // when no mesh was built and no parent was announced.
  observer_.Fire(kMeshNodeFinished);
}

}  // namespace glimmora::avatar::halvine3d
