// Materials of the GLES device: parsed, assembled, linked once per source, parameters by name.
#include <algorithm>
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/gles_device_state.h"

#include "platform/gpu/material_source.h"
#include "platform/gpu/sampler_orientation.h"
#include "platform/material_text/material_definition.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {

using corelib::ILogSystem;

namespace {

// The parts of the plain copy (imageblit_forward.material): place the vertex, sample the diffuse
// texture, write it out; drawn without blending, depth or stencil, every channel written.
bool CopiesAsItIs(const material_text::MaterialDefine& define) {
  // The part lists are compared whole, so order and count matter: {"SampleDiffuse", "OutputColor"}
  // matches, but the same two with a third part between them does not.
  const material_text::RenderState& state = define.state;
  return define.vertex_parts == std::vector<std::string>{"TransformPosition"} &&
         define.fragment_parts == std::vector<std::string>{"SampleDiffuse", "OutputColor"} &&
         !state.blend.enabled && !state.depth.test && !state.stencil.enabled && state.color_mask.r &&
         state.color_mask.g && state.color_mask.b && state.color_mask.a;
}

// Whole lists are compared here too, because one more vertex part could move the vertex after it
// is placed. {"TransformPosition"} gives ByMatrix, while {"TransformPosition", "X"} gives Other,
// which makes Overwrites answer false. The flipped clip-space part counts as ClipSpace as well,
// since it reads no matrix of the draw either.
MaterialRecord::Placement PlacementOf(const material_text::MaterialDefine& define) {
  using Placement = MaterialRecord::Placement;
  if (define.vertex_parts == std::vector<std::string>{"TransformPosition"}) return Placement::ByMatrix;
  if (define.vertex_parts == std::vector<std::string>{"ClipSpacePosition"} ||
      define.vertex_parts == std::vector<std::string>{"ClipSpacePositionFlipped"})
    return Placement::ClipSpace;
  return Placement::Other;
}

}  // namespace

MaterialHandle GlesDevice::CreateMaterialFromFile(std::string_view path) {
  const std::string file = state_->resolver(path);
  // An empty answer is how the resolver reports failure, so it is caught before any read is tried.
  if (file.empty()) {
    state_->Log().Error("material " + std::string(path) + ": the path cannot be resolved");
    return {};
  }
  std::string error;
  auto bytes = state_->Services().files->ReadPackageFileBytes(file, "material", kMaxReadBytes, error);
  if (!bytes) {
    state_->Log().Error("material " + std::string(path) + " cannot be read: " + error);
    return {};
  }
  // The caller's path is passed on as the name, not the resolved file: messages quote it, and
  // includes are resolved beside it. The text is a view into `bytes`, which stays alive until the
  // call returns.
  return CreateMaterialFromText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                path);
}

// Parses, assembles, then links or reuses a program, and only then records the material. Each
// failure on the way returns an empty handle with no material recorded.
MaterialHandle GlesDevice::CreateMaterialFromText(std::string_view text, std::string_view name) {
  auto& log = state_->Log();
  auto definition = material_text::ParseMaterial(text, name);
  if (!definition) return {};
  // The first define is the forward pass; the others are named by the lighting lines.
  const material_text::MaterialDefine& define = definition->defines.front();
  // The lambda captures its own copy of the name, so the resolver does not depend on the caller's
  // view.
  const std::string naming_file(name);
  PathResolver resolver = [this, naming_file](std::string_view include) {
    return ResolveBeside(state_->resolver, include, naming_file);
  };
  auto sources = AssembleShaderSources(*definition, define, resolver, name, state_->Services());
  if (!sources) return {};

  // The zero byte marks where the vertex source ends. Without it the pairs "ab" + "c" and "a" +
  // "bc" would both give the key "abc" and share a program wrongly.
  std::string key = sources->vertex;
  key.push_back('\0');
  key += sources->fragment;
  ProgramHandle program;
  // On a hit nothing is compiled: the new material shares the ProgramRecord, while its values and
  // render state stay its own. Failed builds are not entered, so the same bad source is built and
  // reported again at the next request.
  if (auto cached = state_->program_cache.find(key); cached != state_->program_cache.end()) {
    program = cached->second;
  } else {
    std::string error;
    auto built = BuildGlProgram(*sources, error);
    if (!built) {
      log.Error("material " + std::string(name) + " (" + define.name + "): " + error);
      return {};
    }
    // This only warns; the material is still made. It has to come before the record below, which
    // moves `*built` away.
    if (built->uniform_vectors > kGuaranteedUniformVectors)
      log.Warning("material " + std::string(name) + " (" + define.name + ") uses " +
                  std::to_string(built->uniform_vectors) + " uniform vectors, more than the " +
                  std::to_string(kGuaranteedUniformVectors) + " that every OpenGL ES 3.0 device offers");
    program = ProgramHandle{state_->Next()};
    // The sources are copied rather than moved because the lines below still search them.
    ProgramRecord record{std::move(*built), *sources, {}, {}, false};
    // A plain text search, so the word in a shader comment or inside a longer name sets the flag
    // too. That errs on the careful side: Overwrites then answers false for a draw that might have
    // qualified.
    record.discards = sources->fragment.find("discard") != std::string::npos;
    const std::vector<std::string> fragment = TurnableSamplers(sources->fragment);
    const std::vector<std::string> vertex = TurnableSamplers(sources->vertex);
    const std::vector<std::string> in_fragment = DeclaredSamplers(sources->fragment);
    const std::vector<std::string> in_vertex = DeclaredSamplers(sources->vertex);
    // The loop below uses this to keep a sampler only if no stage objects. One declared in both
    // stages but turnable in the fragment stage alone is left out, and so is one found in neither
    // list. Uniforms with a negative unit are skipped, as in SamplesTurned.
    const auto has = [](const std::vector<std::string>& names, const std::string& name) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Turnable in every stage that declares it.
    for (const auto& [uniform, info] : record.gl.uniforms)
      if (info.unit >= 0 && (!has(in_fragment, uniform) || has(fragment, uniform)) &&
          (!has(in_vertex, uniform) || has(vertex, uniform)) &&
          (has(in_fragment, uniform) || has(in_vertex, uniform)))
        record.turnable.push_back(uniform);
    // The program is stored before the cache entry that names it. The key can be moved now because
    // nothing reads it afterwards.
    state_->programs.emplace(program.id, std::move(record));
    state_->program_cache.emplace(std::move(key), program);
  }

  // Ids of all kinds come from one counter. If a new source took program id 5, its material gets
  // 6, and a second material of the same source gets 7 and still points to program 5.
  MaterialHandle handle{state_->Next()};
  MaterialRecord record;
  record.path = std::string(name);
  record.define = define.name;
  record.state = define.state;
  record.program = program;
  record.copies_diffuse = CopiesAsItIs(define);
  record.placement = PlacementOf(define);
  state_->materials.emplace(handle.id, std::move(record));
  // Defaults go through SetParameter, which finds the material by its handle and checks the value
  // against the program, so both records must already be in their maps. A default that does not
  // fit is logged and skipped; the material is returned without it.
  for (const auto& [uniform, value] : define.defaults)
    SetParameter(handle, uniform, std::visit([](const auto& held) { return UniformValue(held); }, value));
  return handle;
}

bool GlesDevice::SetParameter(MaterialHandle material, std::string_view name, const UniformValue& value) {
  MaterialRecord* record = state_->Material(material);
  if (!record) {
    state_->Log().Error("SetParameter " + std::string(name) + ": unknown material");
    return false;
  }
  // The check runs before the store, so a refused value leaves the earlier one in place.
  if (std::string misfit = ParameterMisfit(material, name, value); !misfit.empty()) {
    state_->Log().Error(misfit);
    return false;
  }
  // A name the shader does not use is kept all the same: effects set shared switches (an alpha
  // flag, say) on every material they own, whether its shader reads them or not.
  record->values.insert_or_assign(std::string(name), value);
  return true;
}

// An empty answer means there is nothing to object to, which includes an unknown material, a
// missing program and a name the shader does not use. A caller that must tell these apart looks
// the material up first, as SetParameter does.
std::string GlesDevice::ParameterMisfit(MaterialHandle material, std::string_view name,
                                        const UniformValue& value) const {
  const MaterialRecord* record = state_->Material(material);
  if (!record) return {};
  const ProgramRecord* program = state_->Program(record->program);
  if (!program) return {};
  auto uniform = program->gl.uniforms.find(name);
  // The end test must stay first, since Fits reads through the iterator.
  if (uniform == program->gl.uniforms.end() || Fits(uniform->second, value)) return {};
  return "material " + record->path + ": a " + UniformKindName(value) + " does not fit the " +
         UniformTypeText(uniform->second) + " uniform " + std::string(name);
}

// Zero also stands for an unknown material or program.
int GlesDevice::UniformVectors(MaterialHandle material) const {
  const MaterialRecord* record = state_->Material(material);
  const ProgramRecord* program = record ? state_->Program(record->program) : nullptr;
  return program ? program->gl.uniform_vectors : 0;
}

// Answers from the values kept on the material, not from the shader. A uniform never set gives
// nothing even if the shader declares it, and a kept name the shader does not use gives its value;
// HasUniform answers the opposite question.
std::optional<UniformValue> GlesDevice::GetParameter(MaterialHandle material, std::string_view name) const {
  const MaterialRecord* record = state_->Material(material);
  if (!record) return std::nullopt;
  auto it = record->values.find(name);
  if (it == record->values.end()) return std::nullopt;
  return it->second;
}

bool GlesDevice::HasUniform(MaterialHandle material, std::string_view name) const {
  const MaterialRecord* record = state_->Material(material);
  if (!record) return false;
  const ProgramRecord* program = state_->Program(record->program);
  return program && program->gl.uniforms.contains(name);
}

std::optional<material_text::RenderState> GlesDevice::GetRenderState(MaterialHandle material) const {
  const MaterialRecord* record = state_->Material(material);
  if (!record) return std::nullopt;
  return record->state;
}

bool GlesDevice::SetRenderState(MaterialHandle material, const material_text::RenderState& state) {
  MaterialRecord* record = state_->Material(material);
  if (!record) {
    state_->Log().Error("SetRenderState: unknown material");
    return false;
  }
  // The whole state is replaced. To change one field, take the copy from GetRenderState, edit it
  // and pass it back.
  record->state = state;
  return true;
}

// True when each sampler can either turn or holds an image of its own; a program without samplers
// passes too. With A turnable and B not, B unset gives false, B holding a decoded image gives
// true, and B holding a target's attachment gives false.
bool GlesDevice::SamplesTurned(MaterialHandle material) const {
  const MaterialRecord* record = state_->Material(material);
  const ProgramRecord* program = record ? state_->Program(record->program) : nullptr;
  if (!program) return false;
  for (const auto& [uniform, info] : program->gl.uniforms) {
    if (info.unit < 0 ||
        std::find(program->turnable.begin(), program->turnable.end(), uniform) != program->turnable.end())
      continue;
    // A sampler that cannot turn must hold a texture of its own (an image, not a target's picture).
    auto value = record->values.find(uniform);
    // Null when the sampler was never set or holds another kind of value; both end in false below.
    const TextureHandle* texture =
        value == record->values.end() ? nullptr : std::get_if<TextureHandle>(&value->second);
    const TextureRecord* held = texture ? state_->Texture(*texture) : nullptr;
    if (!held || held->attachment_of) return false;
  }
  return true;
}

bool GlesDevice::CopiesDiffuse(MaterialHandle material) const {
  const MaterialRecord* record = state_->Material(material);
  return record && record->copies_diffuse;
}

bool GlesDevice::Overwrites(MaterialHandle material, MeshHandle mesh, const maths::Matrix44& mvp,
                            std::optional<DrawRange> range) const {
  using Placement = MaterialRecord::Placement;
  const MaterialRecord* record = state_->Material(material);
  const ProgramRecord* program = record ? state_->Program(record->program) : nullptr;
  // The program test comes first because a null program may mean a null record, which the later
  // tests read.
  if (!program || program->discards || record->placement == Placement::Other) return false;
  // A matrix of the material's own places the vertices, not the draw's.
  if (record->values.contains("MATRIX_MVP")) return false;
  const material_text::RenderState& state = record->state;
  // Each of these could keep or mix in what the target held: blending, a failed depth or stencil
  // test, a culled face, or a masked channel.
  if (state.blend.enabled || state.depth.test || state.stencil.enabled ||
      state.cull != material_text::CullMode::Off || !state.color_mask.r || !state.color_mask.g ||
      !state.color_mask.b || !state.color_mask.a)
    return false;
  // Clip-space parts ignore the draw's matrix, so the identity describes where their vertices
  // land.
  const maths::Matrix44 placed = record->placement == Placement::ClipSpace ? maths::Matrix44(1.0f) : mvp;
  return MappingOf(mesh, placed, range).has_value();
}

// Textures come in the order of their parameter names, and one held under two names is listed
// twice. Names the shader does not use count as well, since SetParameter keeps them.
std::vector<TextureHandle> GlesDevice::MaterialTextures(MaterialHandle material) const {
  std::vector<TextureHandle> textures;
  if (const MaterialRecord* record = state_->Material(material))
    for (const auto& [name, value] : record->values)
      if (const TextureHandle* texture = std::get_if<TextureHandle>(&value)) textures.push_back(*texture);
  return textures;
}

ProgramHandle GlesDevice::GetProgram(MaterialHandle material) const {
  const MaterialRecord* record = state_->Material(material);
  return record ? record->program : ProgramHandle{};
}

// An unknown or already destroyed handle erases nothing.
void GlesDevice::DestroyMaterial(MaterialHandle material) {
  // The program stays cached for the next material of the same sources.
  state_->materials.erase(material.id);
}

}  // namespace glimmora::gpu
