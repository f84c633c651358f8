// The particle actor's placement, colour gradient, default material and user scripts.
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/script_files.h"
#include "engine/nodes/particle_actor.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora::engine {

using value::Value;
namespace tc = tamrixcore;

namespace {

// Gives null both when the actor has no transform and when the transform is already released, so
// the three local setters below need a single test and quietly do nothing in either case.
std::shared_ptr<tc::TransformComponent> TransformOf(const ParticleActor& actor) {
  auto t = actor.rawget("TransformComponent").asHandleOf<tc::TransformComponent>();
  return t && !t->isReleased() ? t : nullptr;
}

}  // namespace

bool ParticleActor::CreateMaterial() {
  // The material hangs on the billboard renderer; without one nothing is created and the script
  // gets false.
  tc::RenderPtr billboard = GetBillboardRender();
  if (!billboard) return false;
  auto material = std::make_shared<tc::MaterialEntity>();
  // The path is attached before CreateResource, so the default material's location is already
  // known when the resource is made.
  material->PushMetadata(std::make_shared<tc::PathMetadata>(kDefaultMaterial));
  material->CreateResource();
  billboard->ChangeMaterial(material, 1);
  return true;
}

void ParticleActor::SetLayer(tc::LayerMask layer) {
  // The layer goes to the emitter, while position, rotation and scale go to the transform
  // component.
  if (tc::CPUEmitterPtr e = Emitter()) e->SetLayer(layer);
}
void ParticleActor::SetLocalPosition(const maths::vector3& position) {
  if (auto t = TransformOf(*this)) t->SetLocalPosition(position);
}
void ParticleActor::SetLocalRotation(const maths::Quaternion& rotation) {
  if (auto t = TransformOf(*this)) t->SetLocalRotation(rotation);
}
void ParticleActor::SetLocalScale(const maths::vector3& scale) {
  if (auto t = TransformOf(*this)) t->SetLocalScale(scale);
}

void ParticleActor::AddColorGradient() {
  // The gradient belongs to the modifier; without one, this and the three methods after it do
  // nothing.
  if (tc::ModifierPtr m = Modifier()) m->AddColorGradient();
}
void ParticleActor::RemoveColorGradient() {
  if (tc::ModifierPtr m = Modifier()) m->RemoveColorGradient();
}
void ParticleActor::AddColorPoint(double offset, const maths::vector3& color) {
  if (tc::ModifierPtr m = Modifier()) m->AddColorPoint(offset, color);
}
void ParticleActor::RemoveColorPoint(int index) {
  if (tc::ModifierPtr m = Modifier()) m->RemoveColorPoint(index);
}

std::optional<std::string> ParticleActor::UserscriptStem(const std::string& path) {
  // Cuts after the last ':' or '/', then drops the last extension: "Game:fx/spark.lua" gives
  // "spark" and "fx/a.b.lua" gives "a.b". A bare "spark.lua" has no separator and gives no stem,
  // while "fx/" gives an empty one.
  const std::size_t cut = path.find_last_of(":/");
  if (cut == std::string::npos) return std::nullopt;
  std::string name = path.substr(cut + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

bool ParticleActor::AddUserscript(const std::string& path) {
  const std::optional<std::string> stem = UserscriptStem(path);
  if (!stem || stem->empty()) {
    core::ERROR("ParticleNode.AddUserscript: the path \"" + path + "\" names no script file");
    return false;
  }
  runtime::Runtime& runtime = runtime::Current();
  // The runtime's own user scripts (registered script files) come before the script host.
  std::optional<Value> result = core::RunRegisteredFile(path);
  const auto& files = runtime.Get<core::ScriptFiles>();
  // The runner matters only when no registered file answered, so registered scripts work without a
  // script host.
  if (!result && !files.HasRunner()) {
    core::ERROR("ParticleNode.AddUserscript: no script host runs \"" + path + "\"");
    return false;
  }
  if (!result) {
    // When the file system cannot assemble a full path, the path is tried as given.
    const std::optional<std::string> full = runtime.Get<corelib::IFileSystem>().PathAssembly(path);
    result = files.CompileAndRun(full ? *full : path);
  }
  if (!result) return false;  // does not compile: nothing is added, as the editor expects
  // The script must return a class, since an instance of it is what gets stored.
  value::ClassPtr cls = result->isClass() ? result->asClass() : nullptr;
  if (!cls) {
    core::ERROR("ParticleNode.AddUserscript: \"" + path + "\" yields no class");
    return false;
  }
  // The instance receives the path as the caller wrote it, not the assembled one.
  value::TablePtr object = core::Construct(cls, {Value(path)});
  value::TablePtr scripts = rawget("ScriptComponents").asTable();
  if (!scripts) rawset("ScriptComponents", Value(scripts = value::Table::Make()));
  // The key uses the stem alone, so "a/fx.lua" and "b/fx.lua" both map to "Userscript_fx" and the
  // later one replaces the earlier.
  scripts->set("Userscript_" + *stem, Value(object));
  return true;
}

}  // namespace glimmora::engine
