// Reading a description's affector entries.
#include <algorithm>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/model/model_node.h"
#include "render/nodes/particle_description_values.h"
#include "render/nodes/particle_names.h"
#include "render/nodes/particle_node.h"

namespace glimmora::render {
namespace {

namespace d = description;
using tamrixcore::AffectorPtr;

void Error(const std::string& text) {
  corelib::LogError(text);
}

// A range entry: a constant list of the data type's size, or Min and Max objects.
void ReadRange(const AffectorPtr& affector, const value::TablePtr& entry) {
  // A missing DataType counts as 0, a single real. Number has already refused NaN and infinities,
  // so the range test below is enough before the cast to int.
  const double type = d::Number(entry, "DataType").value_or(0.0);
  if (type < 0.0 || type > 3.0)
    return Error("ParticleNode: range data type " + std::to_string(type) + " is not 0 to 3");
  // The type is one less than the number of reals: DataType 2 reads three. A fraction is cut off,
  // so 2.5 is read as 2.
  const int dataType = static_cast<int>(type), count = dataType + 1;
  if (d::Flag(entry, "Constant")) {
    // A constant is a range whose two ends are equal. When Value is not a list, the affector's
    // range is left as it was.
    const std::optional<maths::vector4> value = d::ListVector(entry->get("Value"), count);
    if (value) affector->SetRange(dataType, *value, *value);
    return;
  }
  const value::Value min = entry->get("Min"), max = entry->get("Max");
  // A single real stands in the field n, as in {"n": 5}, while two to four reals stand in x, y, z
  // and w. A missing n becomes 0, so a one-real range is set in any case; a vector end that is not
  // an object stays absent.
  const auto lo = count == 1 ? std::optional<maths::vector4>(maths::vector4(d::FieldN(min).value_or(0.0)))
                             : d::FieldVector(min, count);
  const auto hi = count == 1 ? std::optional<maths::vector4>(maths::vector4(d::FieldN(max).value_or(0.0)))
                             : d::FieldVector(max, count);
  // Both ends are needed; with one absent the range is not touched.
  if (lo && hi) affector->SetRange(dataType, *lo, *hi);
}

// A one-real range object (Row, ConstantFrame, StartFrame): Min's n, Max's n, DataType.
bool ReadFrameRange(const value::TablePtr& range, int& dataType, maths::vector4& lo, maths::vector4& hi) {
  if (!range) return false;
  // The clamp makes the cast to int well defined for huge values and still leaves them outside 0
  // to 3: 7 becomes 4 and -3 becomes -1. Unlike ReadRange, nothing is refused here; the number
  // goes on to the affector.
  dataType = static_cast<int>(std::clamp(d::Number(range, "DataType").value_or(0.0), -1.0, 4.0));
  lo = maths::vector4(static_cast<float>(d::FieldN(range->get("Min")).value_or(0.0)));
  hi = maths::vector4(static_cast<float>(d::FieldN(range->get("Max")).value_or(0.0)));
  return true;
}

void ReadAnimation(const AffectorPtr& a, const value::TablePtr& entry) {
  const maths::vector4 tiles = d::ListVector(entry->get("Tiles"), 2).value_or(maths::vector4(1.0f));
  a->SetTiles({tiles.x, tiles.y});
  const double mode = d::Number(entry, "AnimationMode").value_or(0.0);
  // Any mode other than 0 counts as 1.
  a->SetMode(mode == 0.0 ? 0 : 1);
  a->SetCycles(d::Number(entry, "Cycles").value_or(1.0));
  int type = 0;
  maths::vector4 lo, hi;
  // Row is read for a nonzero mode and ConstantFrame when its flag is set. The outputs type, lo
  // and hi are shared by the three reads; each successful read overwrites all of them, so no value
  // leaks from one setter to the next.
  if (mode != 0.0 && ReadFrameRange(d::Table(entry, "Row"), type, lo, hi)) a->SetRow(type, lo, hi);
  if (d::Flag(entry, "IsConstantFrame") && ReadFrameRange(d::Table(entry, "ConstantFrame"), type, lo, hi))
    a->SetConstantFrame(type, lo, hi);
  // StartFrame depends on neither the mode nor the constant flag; its presence is enough.
  if (ReadFrameRange(d::Table(entry, "StartFrame"), type, lo, hi)) a->SetStartFrame(type, lo, hi);
}

maths::vector3 Center(const value::TablePtr& entry) {
  return maths::vector3(d::ListVector(entry->get("Center"), 3).value_or(maths::vector4(0.0f)));
}

int EmitFrom(const value::TablePtr& entry) {
  // The bounds keep the conversion to int defined. They are wide limits and do not check that the
  // mode exists: 100 becomes 16 and is passed on.
  return static_cast<int>(std::clamp(d::Number(entry, "EmitterFrom").value_or(0.0), -1.0, 16.0));
}

// Also used for hemisphere and circle affectors. Missing measures become 0, and a missing centre
// becomes the origin.
void ReadSphere(const AffectorPtr& a, const value::TablePtr& entry) {
  a->SetCenter(Center(entry));
  a->SetRadius(d::Number(entry, "Radius").value_or(0.0));
  a->SetEmitterFromShell(d::Flag(entry, "EmitterFromShell"));
}

void ReadCone(const AffectorPtr& a, const value::TablePtr& entry) {
  a->SetCenter(Center(entry));
  a->SetRadius(d::Number(entry, "Radius").value_or(0.0));
  a->SetLength(d::Number(entry, "Length").value_or(0.0));
  a->SetAngle(d::Number(entry, "Angle").value_or(0.0));
  a->SetEmitterFromMode(EmitFrom(entry));
}

void ReadBox(const AffectorPtr& a, const value::TablePtr& entry) {
  a->SetCenter(Center(entry));
  a->SetWidth(d::Number(entry, "Width").value_or(0.0));
  a->SetHeight(d::Number(entry, "Height").value_or(0.0));
  a->SetDepth(d::Number(entry, "Depth").value_or(0.0));
  a->SetEmiterFromMode(EmitFrom(entry));
}

}  // namespace

// The mesh affector: the model folder (relative to the description's folder, and inside it) is read
// by a model node whose meshes' streams the affector emits from.
void ParticleNode::ReadMeshAffector(const AffectorPtr& a, const value::TablePtr& entry,
                                    const std::string& folder) {
  if (const std::optional<std::string> mesh = d::Text(entry, "Mesh")) {
    // The full path of the description's folder is preferred; when the file service gives none,
    // the folder is used as written.
    const std::optional<std::string> full = engine_.GetFileSystem().PathAssembly(folder);
    const std::optional<std::string> root = corelib::IFileSystem::PackagePath(full.value_or(folder), *mesh);
    auto model = std::make_shared<ModelNode>();
    model->SetLocalPosition(maths::vector3(0.0f, 0.0f, -1.0f));
    // Source keeping is on before the load and goes off after the streams have been handed over
    // below, so the two calls must stay around that work.
    model->KeepSource(true);
    // Without a root the load is not tried. A failed load is reported but does not end the
    // function: meshes that did arrive are still added, and the emitter mode is still set.
    if (!root || !model->CreateResource(*root, std::string(kEmitterMeshMaterial)))
      Error("ParticleNode: the model folder \"" + folder + "/" + *mesh +
            "\" of a mesh affector did not load every mesh");
    for (const auto& [name, node] : model->nodes)
      if (node && node->render) a->AddMesh(node->render->GetVertexStream(), node->render->GetIndexStream());
    model->KeepSource(false);
    // The member holds a reference to the model, which would otherwise be released when this
    // function returns.
    emitter_mesh = model;
  } else {
    Error("ParticleNode: a mesh affector names no model folder (\"Mesh\"); it emits from its centre");
  }
  a->SetEmitterFromMode(EmitFrom(entry));
}

void ParticleNode::ReadAffector(const value::TablePtr& entry, const std::string& folder) {
  const std::optional<double> kind = d::Number(entry, "Affect");
  // The range is checked on the real number, before the cast, and the upper bound is exclusive. A
  // fraction is cut off, so 3.7 means kind 3.
  if (!kind || *kind < 0.0 || *kind >= static_cast<double>(tamrixcore::EA_PARTICLE_COUNT))
    return Error("ParticleNode: affector kind " + (kind ? std::to_string(*kind) : std::string("(none)")) +
                 " is not known; the entry is skipped");
  const AffectorPtr a = NewAffector(static_cast<int>(*kind));
  if (!a) return;
  // The reader is chosen by the kind the new affector reports, not by the number in the entry.
  switch (a->GetKind()) {
    case tamrixcore::EA_PARTICLE_ANIMATION:
      return ReadAnimation(a, entry);
    case tamrixcore::EA_PARTICLE_SPHERE:
    case tamrixcore::EA_PARTICLE_HEMISPHERE:
    case tamrixcore::EA_PARTICLE_CIRCLE:
      return ReadSphere(a, entry);
    case tamrixcore::EA_PARTICLE_CONE:
      return ReadCone(a, entry);
    case tamrixcore::EA_PARTICLE_BOX:
      return ReadBox(a, entry);
    case tamrixcore::EA_PARTICLE_MESH:
      return ReadMeshAffector(a, entry, folder);
    default:
      // Every kind without a reader of its own is described by a plain range.
      return ReadRange(a, entry);
  }
}

}  // namespace glimmora::render
