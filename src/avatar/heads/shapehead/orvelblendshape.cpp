/*
 * Builds a deformable head from a JSON document and copies the blended face back into the face
 * mesh. Initialize checks the whole document first, then loads the face, the expression targets
 * and the attached parts in a fixed order, because a mesh's place in `model` is its index for
 * callers. The face and the targets also go to the shape model, whose result FlushBlendShape later
 * writes over the face's positions. Drop returns the object to its empty state and serves the
 * destructor, a rebuild and a failed build alike.
 */
#include "avatar/heads/shapehead/orvelblendshape.h"

#include <optional>
#include <span>
#include <utility>

#include "avatar/emoji/emoji_utility.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::heads::shapehead {
namespace {

namespace emojiUtility = emoji::emojiUtility;
using emojiUtility::Vector3Of;

// A record that is no table gives an absent value, so lookups can be chained through a missing
// section and fail only at the last test.
value::Value Field(const value::Value& record, std::string_view key) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(key) : value::Value();
}

const std::string* Text(const value::Value& record, std::string_view key) {
  return Field(record, key).asString();
}

// One mesh of the head: its section's diffuse texture (none: the face's), its source kept, the face's
// material and dynamic vertex memory. A mesh that does not load is logged and its node kept.
std::shared_ptr<render::MeshNode> MakeMesh(int diffuseSlot, const std::string& texture,
                                           const std::string& mesh, const std::string& material) {
  // The source is kept because Initialize and FlushBlendShape go back to the vertex stream after
  // loading, and the vertex memory is dynamic because a flush rewrites it. Both choices are made
  // by the time CreateResource runs. A failed mesh still returns a node, never null.
  auto node = std::make_shared<render::MeshNode>();
  node->PushTextureMetadata(diffuseSlot, texture);
  node->SetKeepSource(true);
  if (!node->CreateResource(mesh, material, {}, {}, 0, 0, tamrixcore::MU_DYNAMIC))
    core::ERROR("shape-model head: the mesh " + mesh + " did not load");
  return node;
}

// A part's section: `texture`, `mesh` and `pos` (three numbers).
bool PartSection(const value::Value& section) {
  // Only presence and type are tested: an empty text passes here, and its mesh then fails to load
  // in MakeMesh.
  return Text(section, "texture") && Text(section, "mesh") && Vector3Of(Field(section, "pos"));
}

// A jaw section: a part with the `weight` of `trans_jaw_left`, `trans_jaw_forward` and `rot_angle`.
bool JawSection(const value::Value& section) {
  return PartSection(section) && emojiUtility::WeightEntry(section, "trans_jaw_left") &&
         emojiUtility::WeightEntry(section, "trans_jaw_forward") &&
         emojiUtility::WeightEntry(section, "rot_angle");
}

// What the document lacks, or empty when it has every section and key the build reads.
std::string Missing(const value::Value& doc) {
  // Initialize dereferences its texts, positions and weights without a check of its own, relying
  // on an empty result from here. A key newly read there must therefore be tested here as well.
  // Only the first lack found is reported.
  const value::Value face = Field(doc, "face"), blendshape = Field(doc, "blendshape"),
                     eyes = Field(doc, "eyes");
  if (!Text(face, "render") || !Text(face, "texture") || !Text(face, "mesh"))
    return "`face` with `render`, `texture` and `mesh`";
  if (!Text(blendshape, "path") || !Field(blendshape, "models").asTable())
    return "`blendshape` with `path` and `models`";
  if (!PartSection(Field(eyes, "left")) || !PartSection(Field(eyes, "right")))
    return "`eyes` with `left` and `right` (`texture`, `mesh`, `pos`)";
  if (!JawSection(Field(doc, "lower_teeth"))) return "`lower_teeth` with its parts and jaw weights";
  if (!JawSection(Field(doc, "tongue"))) return "`tongue` with its parts and jaw weights";
  const value::Value stationary = Field(doc, "stationary");
  // An absent section is fine and an empty list passes the loop untouched, but a value of another
  // type is refused.
  if (!stationary.isAbsent()) {
    const value::TablePtr list = stationary.asTable();
    if (!list) return "`stationary` as a list";
    for (std::int64_t i = 1; i <= list->length(); ++i)
      if (!Text(list->rawget(i), "name") || !PartSection(list->rawget(i)))
        return "`stationary` items with `name`, `texture`, `mesh` and `pos`";
  }
  return {};
}

}  // namespace

orvelblendshape::~orvelblendshape() {
  Drop();
}

// Destroys the nodes explicitly, the parts ahead of the face they hang under, then resets every
// public field. HasHead is false afterwards, and calling it on an empty head does nothing harmful,
// as Initialize does on first use.
void orvelblendshape::Drop() {
  for (const auto& node : model)
    if (node) node->Destroy();
  if (model_face) model_face->Destroy();
  model.clear();
  model_face.reset();
  bs.reset();
  bsmodel.clear();
  weights.clear();
  lowerteeth_trans_left = lowerteeth_trans_right = lowerteeth_trans_forward = lowerteeth_rot = 0;
  tongue_trans_left = tongue_trans_right = tongue_trans_forward = tongue_rot = 0;
  trans_lowteeth = trans_tongue = maths::vector3(0.0f);
}

render::MeshNode* orvelblendshape::Model(int index) const {
  // Both ends are checked before the shift to a zero-based place: with 5 nodes, index 1 reads
  // model[0], index 5 reads model[4], and 0 or 6 gives null.
  if (index < 1 || static_cast<std::size_t>(index) > model.size()) return nullptr;
  return model[static_cast<std::size_t>(index - 1)].get();
}

render::MeshNode* orvelblendshape::Named(std::string_view name) const {
  const auto found = bsmodel.find(name);
  return found == bsmodel.end() ? nullptr : Model(found->second);
}

bool orvelblendshape::Initialize(const std::string& path) {
  // The old head goes before the new document is even read, so a failed call leaves no head
  // instead of the previous one.
  Drop();
  const value::Value doc = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  if (!doc.asTable()) {
    core::ERROR("shape-model head: the meshes document " + path + " could not be read");
    return false;
  }
  if (const std::string missing = Missing(doc); !missing.empty()) {
    core::ERROR("shape-model head: the meshes document " + path + " needs " + missing);
    return false;
  }
  const int diffuse = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  const value::Value face = Field(doc, "face");
  const std::string material = *Text(face, "render"), texture = *Text(face, "texture");

  model_face = MakeMesh(diffuse, texture, *Text(face, "mesh"), material);
  model_face->SetShow(true);
  // MakeMesh only logs a failed load, so a missing vertex stream is the sign of it. The face is
  // the one mesh the head can't do without.
  if (!model_face->GetVertexStream()) {
    core::ERROR("shape-model head: the face of " + path + " did not load");
    Drop();
    return false;
  }
  bs = std::make_unique<shapemodel::BS>();
  // The shape model takes the undeformed face ahead of the targets, then the targets in the order
  // of `models`, and is built once the last is in.
  bs->load_blendshape(*model_face->GetVertexStream());

  const value::Value blendshape = Field(doc, "blendshape");
  const std::string prefix = *Text(blendshape, "path");
  const value::TablePtr names = Field(blendshape, "models").asTable();
  const tamrixcore::VertexStream none;
  for (std::int64_t i = 1; i <= names->length(); ++i) {
    const std::string* name = names->rawget(i).asString();
    // An entry that is not text counts as an empty name, so it still takes up its index. With
    // `path` "heads/" and "smile" as third entry, the mesh is "heads/smile.mesh" and the index 3.
    const std::string target = name ? *name : std::string();
    auto node = MakeMesh(diffuse, texture, prefix + target + ".mesh", material);
    node->SetShow(false);
    const tamrixcore::VertexStreamPtr stream = node->GetVertexStream();
    // A target that did not load is handed over as an empty stream; skipping it would shift the
    // later targets in the shape model against their indices in `model`.
    bs->load_blendshape(stream ? *stream : none);
    model.push_back(std::move(node));
    // The size after the push is the index counted from 1; a repeated name ends up pointing at its
    // last mesh.
    bsmodel[target] = static_cast<int>(model.size());
  }
  bs->build_blendshape();

  // An attached part at the next index under its name.
  const auto part = [&](const value::Value& section, const std::string& name) {
    auto node = MakeMesh(diffuse, *Text(section, "texture"), *Text(section, "mesh"), material);
    node->SetShow(true);
    node->SetLocalPosition(*Vector3Of(Field(section, "pos")));
    // Moving the shared pointer into `model` afterwards does not move the node itself, so the
    // face's link to it stays good.
    model_face->AttachNode(*node);
    model.push_back(std::move(node));
    bsmodel[name] = static_cast<int>(model.size());
  };
  const value::Value eyes = Field(doc, "eyes");
  part(Field(eyes, "left"), "left_eye");
  part(Field(eyes, "right"), "right_eye");
  const value::Value teeth = Field(doc, "lower_teeth"), tongue = Field(doc, "tongue");
  part(teeth, "lower_teeth");
  // Taken straight after the call to part, while the teeth are still the last entry. Looking them
  // up by name later could find a rigid part that is also called "lower_teeth".
  const int teethIndex = static_cast<int>(model.size());
  // The document has one sideways weight, `trans_jaw_left`, and it fills both the left and the
  // right field; the tongue is treated the same way.
  lowerteeth_trans_left = lowerteeth_trans_right = *emojiUtility::WeightEntry(teeth, "trans_jaw_left");
  lowerteeth_trans_forward = *emojiUtility::WeightEntry(teeth, "trans_jaw_forward");
  lowerteeth_rot = *emojiUtility::WeightEntry(teeth, "rot_angle");
  part(tongue, "tongue");
  const int tongueIndex = static_cast<int>(model.size());
  tongue_trans_left = tongue_trans_right = *emojiUtility::WeightEntry(tongue, "trans_jaw_left");
  tongue_trans_forward = *emojiUtility::WeightEntry(tongue, "trans_jaw_forward");
  tongue_rot = *emojiUtility::WeightEntry(tongue, "rot_angle");
  if (const value::TablePtr stationary = Field(doc, "stationary").asTable())
    for (std::int64_t i = 1; i <= stationary->length(); ++i)
      part(stationary->rawget(i), *Text(stationary->rawget(i), "name"));

  // The rest positions are the parts' own, whatever a rigid part's name took over.
  trans_lowteeth = Model(teethIndex)->GetLocalPosition();
  trans_tongue = Model(tongueIndex)->GetLocalPosition();
  weights.clear();
  return true;
}

bool orvelblendshape::FlushBlendShape() {
  // Without a head, or with a face that has no render object, there is nothing to write into.
  if (!model_face || !bs || !model_face->render) return false;
  const tamrixcore::VertexStreamPtr blended = bs->GetBlendShape();
  const tamrixcore::VertexStreamPtr stream = model_face->GetVertexStream();
  if (!blended || !stream) return false;
  const tamrixcore::VertexStream::Attribute* positions = blended->Find(tamrixcore::ATTRIBUTE_POSITION);
  if (!positions) return false;
  // Only the positions are replaced, so the face's other vertex attributes stay as loaded. The
  // changed stream must then go to the vertex buffer, or the drawn face would not move; a failure
  // of either step returns false.
  if (!stream->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, positions->components,
                                     std::span<const float>(positions->data)))
    return false;
  return model_face->render->ChangeVertexBuffer(stream);
}

}  // namespace glimmora::avatar::heads::shapehead
