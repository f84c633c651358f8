// Meshes, clears and draws of the GLES device.
#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/gles_device_state.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu/sampler_orientation.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {
namespace {

using corelib::ILogSystem;

// The switch names its enumerators without a default, here and in the three mappings below; the
// return after it answers for a value outside the enum.
GLenum GlBlend(material_text::BlendFactor factor) {
  switch (factor) {
    case material_text::BlendFactor::Zero:
      return GL_ZERO;
    case material_text::BlendFactor::One:
      return GL_ONE;
    case material_text::BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case material_text::BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case material_text::BlendFactor::DstColor:
      return GL_DST_COLOR;
    case material_text::BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case material_text::BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case material_text::BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case material_text::BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case material_text::BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case material_text::BlendFactor::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
  }
  return GL_ONE;
}

GLenum GlCompare(material_text::CompareFunc func) {
  switch (func) {
    case material_text::CompareFunc::Never:
      return GL_NEVER;
    case material_text::CompareFunc::Less:
      return GL_LESS;
    case material_text::CompareFunc::Equal:
      return GL_EQUAL;
    case material_text::CompareFunc::LessEqual:
      return GL_LEQUAL;
    case material_text::CompareFunc::Greater:
      return GL_GREATER;
    case material_text::CompareFunc::NotEqual:
      return GL_NOTEQUAL;
    case material_text::CompareFunc::GreaterEqual:
      return GL_GEQUAL;
    case material_text::CompareFunc::Always:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

// Increment and Decrement stop at the ends of the range, the Wrap forms run over: in an 8-bit
// buffer 255 stays 255 with Increment and becomes 0 with IncrementWrap.
GLenum GlStencilOp(material_text::StencilOp op) {
  switch (op) {
    case material_text::StencilOp::Keep:
      return GL_KEEP;
    case material_text::StencilOp::Zero:
      return GL_ZERO;
    case material_text::StencilOp::Replace:
      return GL_REPLACE;
    case material_text::StencilOp::Increment:
      return GL_INCR;
    case material_text::StencilOp::Decrement:
      return GL_DECR;
    case material_text::StencilOp::Invert:
      return GL_INVERT;
    case material_text::StencilOp::IncrementWrap:
      return GL_INCR_WRAP;
    case material_text::StencilOp::DecrementWrap:
      return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

GLenum GlMode(PrimitiveMode mode) {
  switch (mode) {
    case PrimitiveMode::Triangles:
      return GL_TRIANGLES;
    case PrimitiveMode::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case PrimitiveMode::Lines:
      return GL_LINES;
    case PrimitiveMode::Points:
      return GL_POINTS;
  }
  return GL_TRIANGLES;
}

// Sets the fixed-function state of one draw in full, switching off what the material leaves out,
// so nothing carries over from the draw before. It changes the write masks too, which is why
// ClearViewport opens them again before it clears.
void ApplyState(const material_text::RenderState& state) {
  glDisable(GL_SCISSOR_TEST);
  // GL starts with dithering enabled, so it has to be switched off explicitly for colours to be
  // written without it.
  glDisable(GL_DITHER);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  glDisable(GL_RASTERIZER_DISCARD);
  if (state.blend.enabled) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GlBlend(state.blend.src_color), GlBlend(state.blend.dst_color),
                        GlBlend(state.blend.src_alpha), GlBlend(state.blend.dst_alpha));
  } else {
    glDisable(GL_BLEND);
  }
  if (state.depth.test) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GlCompare(state.depth.func));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // With the depth test off GL writes no depth whatever this mask says; ChangesNothing and Draw
  // therefore ask for both test and write before they count a draw as writing depth.
  glDepthMask(state.depth.write ? GL_TRUE : GL_FALSE);
  if (state.cull == material_text::CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(state.cull == material_text::CullMode::Back ? GL_BACK : GL_FRONT);
    // Which side is the back depends on the winding, so it is set along with the culled face:
    // counter-clockwise triangles are front faces.
    glFrontFace(GL_CCW);
  }
  glColorMask(state.color_mask.r, state.color_mask.g, state.color_mask.b, state.color_mask.a);
  if (state.stencil.enabled) {
    glEnable(GL_STENCIL_TEST);
    // The material's mask limits the bits that are compared; the write mask below leaves the low 8
    // bits writable.
    glStencilFunc(GlCompare(state.stencil.func), state.stencil.ref, state.stencil.mask);
    glStencilOp(GlStencilOp(state.stencil.fail), GlStencilOp(state.stencil.depth_fail),
                GlStencilOp(state.stencil.pass));
    glStencilMask(0xff);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
}

// Replaces the buffer's whole store, so an update may bring more or fewer elements than before.
// The buffer stays bound to `kind` afterwards, which FillStream and the vertex array in FillMesh
// rely on.
template <typename T>
void FillBuffer(GLuint buffer, GLenum kind, const std::vector<T>& data) {
  glBindBuffer(kind, buffer);
  glBufferData(kind, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_DYNAMIC_DRAW);
}

// Fills one vertex stream of `components` floats a vertex and points its attribute at it.
template <class T>
void FillStream(GLuint buffer, GLuint attribute, GLint components, const std::vector<T>& data) {
  FillBuffer(buffer, GL_ARRAY_BUFFER, data);
  glEnableVertexAttribArray(attribute);
  // Stride 0 means tightly packed, so T must be exactly `components` floats. The call ties the
  // attribute to the buffer bound to GL_ARRAY_BUFFER at this moment, hence the fill comes first.
  glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// A stream a mesh may lack: filled when the mesh has it, its attribute switched off otherwise.
template <class T>
bool FillOptionalStream(GLuint buffer, GLuint attribute, GLint components, const std::vector<T>& data) {
  // Matters for updates: a mesh that had colours and is refilled without them would otherwise go
  // on reading the old buffer. With the array off, the shader gets the attribute's constant value,
  // which Draw sets for colours and normals.
  if (data.empty()) {
    glDisableVertexAttribArray(attribute);
    return false;
  }
  FillStream(buffer, attribute, components, data);
  return true;
}

// Serves both CreateMesh and UpdateMesh, and expects data that ValidateMesh accepted. The slots of
// record.buffers are fixed: 0 positions, 1 uvs, 2 colours, 3 indices, 4 normals, 5 uvs2, 6 uvs1.
void FillMesh(MeshRecord& record, const MeshData& data) {
  glBindVertexArray(record.vao);
  FillStream(record.buffers[0], kAttributePosition, 3, data.positions);
  FillOptionalStream(record.buffers[1], kAttributeTexcoord0, 2, data.uvs);
  record.has_colors = FillOptionalStream(record.buffers[2], kAttributeColor0, 4, data.colors);
  record.has_normals = FillOptionalStream(record.buffers[4], kAttributeNormal, 3, data.normals);
  FillOptionalStream(record.buffers[5], kAttributeTexcoord2, 2, data.uvs2);
  FillOptionalStream(record.buffers[6], kAttributeTexcoord1, 2, data.uvs1);
  record.indexed = !data.indices.empty();
  // The index buffer's binding is part of the vertex array's state, so this must happen while the
  // vertex array is bound; Draw then needs to bind just the vertex array.
  if (record.indexed) FillBuffer(record.buffers[3], GL_ELEMENT_ARRAY_BUFFER, data.indices);
  // The vertex array goes first: unbinding an index buffer while it is bound would take the
  // indices away from the mesh.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Counts what a draw walks through, and draw ranges are in the same unit: a quad of 4 positions
  // and 6 indices has count 6, without indices 4.
  record.count = static_cast<GLsizei>(record.indexed ? data.indices.size() : data.positions.size());
  record.mode = data.mode;
  // Kept on the CPU side so that MappingOf can work from the shape without reading buffers back;
  // it has to be renewed with each fill.
  record.outline = OutlineOf(data);
}

}  // namespace

// --- Meshes ---

MeshHandle GlesDevice::CreateMesh(const MeshData& mesh) {
  if (std::string_view fault = ValidateMesh(mesh); !fault.empty()) {
    state_->Log().Error("mesh: " + std::string(fault));
    return {};
  }
  MeshRecord record;
  glGenVertexArrays(1, &record.vao);
  // All seven buffers are made even when streams are missing, so a later UpdateMesh can add one.
  // DestroyMesh deletes the same seven.
  glGenBuffers(7, record.buffers);
  FillMesh(record, mesh);
  MeshHandle handle{state_->Next()};
  state_->meshes.emplace(handle.id, record);
  return handle;
}

// Refills the mesh's own GL objects, so the handle stays valid. Both checks come before the fill,
// and a refused update leaves the old contents drawable.
bool GlesDevice::UpdateMesh(MeshHandle mesh, const MeshData& data) {
  MeshRecord* record = state_->Mesh(mesh);
  if (!record) {
    state_->Log().Error("UpdateMesh: unknown mesh");
    return false;
  }
  if (std::string_view fault = ValidateMesh(data); !fault.empty()) {
    state_->Log().Error("UpdateMesh: " + std::string(fault));
    return false;
  }
  FillMesh(*record, data);
  return true;
}

void GlesDevice::DestroyMesh(MeshHandle mesh) {
  // Draw falls back on the quad for an empty mesh handle, and DrawFullScreen uses both, so they
  // must outlive any caller's request.
  if (mesh == state_->quad || mesh == state_->flipped_quad) return;  // built in
  auto it = state_->meshes.find(mesh.id);
  if (it == state_->meshes.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(7, it->second.buffers);
  state_->meshes.erase(it);
}

// --- Drawing ---

namespace {

// The part of a mesh of `total` vertices (or indices) a range asks for, kept within the mesh.
std::pair<GLsizei, GLsizei> ClampedRange(const std::optional<DrawRange>& range, GLsizei total) {
  if (!range) return {0, total};
  // For a total of 6, a range of first 4 and count 10 becomes {4, 2}; a first of 9 becomes {6, 0},
  // which draws nothing. Without a range the whole mesh is taken.
  const GLsizei first = std::clamp<GLsizei>(range->first, 0, total);
  return {first, std::clamp<GLsizei>(range->count, 0, total - first)};
}

// The samplers of the program that the draw binds turned views to, in the program's order.
template <class ValueOf>
std::vector<std::string> TurnedSamplers(const GlesDevice::State& state, const ProgramRecord& program,
                                        const ValueOf& value_of) {
  // The resulting list is the key under which TurnedProgram keeps its variants, so its order has
  // to be the same from draw to draw; following the program's uniforms gives that.
  std::vector<std::string> turned;
  for (const auto& [name, info] : program.gl.uniforms) {
    // A negative unit marks a uniform that is not a sampler.
    if (info.unit < 0) continue;
    const UniformValue* value = value_of(name);
    const TextureHandle* texture = value ? std::get_if<TextureHandle>(value) : nullptr;
    const TextureRecord* record = texture ? state.Texture(*texture) : nullptr;
    if (record && record->turned) turned.push_back(name);
  }
  return turned;
}

// The program's variant that samples these samplers turned, made at its first use; null when its
// shaders cannot turn them.
const GlProgram* TurnedProgram(const ProgramRecord& program, const std::vector<std::string>& samplers) {
  // Variants are kept per list of samplers, since each combination needs its own compiled program.
  // The pointer handed out refers to the entry in that cache.
  auto it = program.turned.find(samplers);
  if (it == program.turned.end()) {
    std::optional<GlProgram> built;
    const bool turnable = std::all_of(samplers.begin(), samplers.end(), [&](const std::string& s) {
      return std::find(program.turnable.begin(), program.turnable.end(), s) != program.turnable.end();
    });
    if (turnable) {
      const ShaderSources sources{TurnSamplers(program.sources.vertex, samplers),
                                  TurnSamplers(program.sources.fragment, samplers)};
      std::string error;
      built = BuildGlProgram(sources, error);
      if (!built) corelib::LogError("a program turned for its samplers: " + error);
    }
    // A failure is stored as well, as an empty entry: later draws get null at once instead of
    // compiling again and logging the same error.
    it = program.turned.emplace(samplers, std::move(built)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// Binds the target's frame buffer and viewport; answers false (logged) for an unknown target.
// Whether the bound host frame buffer has a depth or stencil buffer (the host's own frame buffer 0
// is taken to have one).
bool HostHasDepthOrStencil(GLuint framebuffer) {
  // Frame buffer 0 cannot be asked with the attachment names used below, which apply to frame
  // buffer objects. The query reads the current draw binding, so the target must be bound before
  // this is called.
  if (framebuffer == 0) return true;
  for (GLenum attachment : {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE) return true;
  }
  return false;
}

// A draw that writes no colour channel into a target (bound) without the depth and stencil it would
// write changes no pixel: an occluder drawn where nothing keeps its depth.
bool ChangesNothing(const material_text::RenderState& state, const RenderTargetRecord& target) {
  const material_text::ColorMask& mask = state.color_mask;
  if (mask.r || mask.g || mask.b || mask.a) return false;
  // Colour is already ruled out here. A draw that neither writes depth (test and write both on)
  // nor has stencil enabled changes nothing on any target.
  if (!(state.depth.test && state.depth.write) && !state.stencil.enabled) return true;
  // A target with its own storage knows from its key whether it has depth and stencil; a host
  // frame buffer has to be queried.
  return target.storage ? !target.storage->key.depth_stencil
                        : !HostHasDepthOrStencil(target.host_framebuffer);
}

// The clear flags left once the depth and stencil a target already holds are taken out; notes what
// a whole clear leaves (a clear of a part leaves the whole unknown).
uint32_t UnclearedOnly(TargetStorage& storage, uint32_t flags, bool part, float depth, int stencil) {
  // After a whole clear to 1.0, another clear to 1.0 is dropped, whole or part, as each pixel
  // already holds it. A part cleared to 0.5 is carried out and empties the note, so the next clear
  // runs again. This holds only because Draw empties the notes whenever it may write depth or
  // stencil.
  if (flags & clear::kDepth) {
    if (storage.cleared_depth == depth)
      flags &= ~clear::kDepth;
    else if (part)
      storage.cleared_depth.reset();
    else
      storage.cleared_depth = depth;
  }
  if (flags & clear::kStencil) {
    if (storage.cleared_stencil == stencil)
      flags &= ~clear::kStencil;
    else if (part)
      storage.cleared_stencil.reset();
    else
      storage.cleared_stencil = stencil;
  }
  return flags;
}

// Shared entry of clears and draws. An empty handle is replaced in the caller's variable by the
// output target, so the caller can look up the same target afterwards.
bool BindTarget(GlesDevice& device, GlesDevice::State& state, RenderTargetHandle& target,
                const Viewport& viewport, const char* what) {
  if (!target) target = device.GetOutputTarget();
  const RenderTargetRecord* record = state.Target(target);
  if (!record || record->view) {
    state.Log().Error(std::string(what) +
                      (record ? ": a view of a texture is not drawn into" : ": unknown render target"));
    return false;
  }
  // Counts runs of work on one target, not calls: a clear and three draws into target A, then a
  // draw into B, add 2.
  if (state.pass_target != target.id) {
    state.pass_target = target.id;
    ++state.stats.full_screen_passes;
  }
  glBindFramebuffer(GL_FRAMEBUFFER,
                    record->storage ? record->storage->framebuffer : record->host_framebuffer);
  // A viewport without a positive width and height stands for the whole target; Clear relies on
  // this when it passes an empty one.
  if (viewport.width > 0 && viewport.height > 0)
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  else
    glViewport(0, 0, record->width, record->height);
  return true;
}

}  // namespace

bool GlesDevice::Clear(RenderTargetHandle target, uint32_t flags, const maths::vector4& color, float depth,
                       int stencil) {
  return ClearViewport(target, {}, flags, color, depth, stencil);
}

bool GlesDevice::ClearViewport(RenderTargetHandle target, const Viewport& viewport, uint32_t flags,
                               const maths::vector4& color, float depth, int stencil) {
  if (!BindTarget(*this, *state_, target, viewport, "Clear")) return false;
  GLbitfield bits = 0;
  // glClear ignores the viewport: a part of the target is cleared through the scissor box.
  const bool part = viewport.width > 0 && viewport.height > 0;
  // The lookup cannot fail after BindTarget succeeded. Host frame buffers have no storage and no
  // notes, so their clears are always carried out: the host may have drawn in between.
  if (TargetStorage* storage = state_->Target(target)->storage.get())
    flags = UnclearedOnly(*storage, flags, part, depth, stencil);
  if (part) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // glClear obeys the write masks, and the last draw may have closed them; each buffer's mask is
  // opened before it is cleared.
  if (flags & clear::kColor) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & clear::kDepth) {
    glDepthMask(GL_TRUE);
    glClearDepthf(depth);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & clear::kStencil) {
    glStencilMask(0xff);
    glClearStencil(stencil);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  // When the notes removed every flag, no GL clear is issued and none is counted, yet the call
  // still succeeds.
  if (bits) {
    glClear(bits);
    ++state_->stats.clears;
  }
  // A second colour attachment holds data beside the picture (docs/formats.md): it clears to
  // transparent black whatever the clear colour.
  if ((flags & clear::kColor) && GetAttachment(target, Attachment::Color1)) {
    // Runs after glClear, which gave this attachment the picture's clear colour too. The scissor
    // box and the opened colour mask still apply, so a part clear stays within its part.
    const GLfloat none[4] = {0, 0, 0, 0};
    glClearBufferfv(GL_COLOR, 1, none);
  }
  glDisable(GL_SCISSOR_TEST);
  return true;
}

namespace {

// Samplers that read a table or an atlas at coordinates they compute, not a picture laid over the
// view: look-up tables, the anti-aliasing area map, the past-frame atlases (render targets). They
// read their texture as it is stored in every draw.
bool ReadsATable(std::string_view sampler) {
  static constexpr std::string_view kTables[] = {
      "LOOKUPTABLE",       "TEXTURE_uLut",      "TEXTURE_AREAMAP",   "_InternalLut",
      "HISTORICAL_FRAME1", "HISTORICAL_FRAME2", "HISTORICAL_FRAME3", "HISTORICAL_FRAME4"};
  for (std::string_view table : kTables)
    if (sampler == table) return true;
  return false;
}

// The draw's value of a uniform: its own over the material's; a later entry of one name wins.
const UniformValue* ValueOf(const DrawCall& call, const MaterialRecord& material, std::string_view name) {
  const UniformValue* value = nullptr;
  // The loop runs to the end on purpose of the rule above: the last match is kept. DrawFullScreen
  // appends its inputs after the parameters, so an input beats a parameter of the same name.
  for (const auto& [key, v] : call.parameters)
    if (key == name) value = &v;
  if (value) return value;
  auto it = material.values.find(name);
  return it == material.values.end() ? nullptr : &it->second;
}

}  // namespace

// Order matters throughout: resources are looked up and upright copies made first, then the target
// is bound, then the program, its uniforms and textures, the render state and the mesh. At the end
// the bindings are undone. A draw that has nothing to change or an empty range also answers true.
bool GlesDevice::Draw(const DrawCall& call) {
  auto& log = state_->Log();
  const MaterialRecord* material = state_->Material(call.material);
  if (!material) {
    log.Error("Draw: unknown material");
    return false;
  }
  const ProgramRecord* program = state_->Program(material->program);
  MeshRecord* mesh = state_->Mesh(call.mesh ? call.mesh : state_->quad);
  if (!program || !mesh) {
    log.Error("Draw (" + material->path + "): unknown mesh");
    return false;
  }
  // A full-screen pass addresses its textures as targets are stored: the pictures among them are
  // bound through their bottom-up copies, made before anything of this draw is bound.
  std::vector<std::pair<const std::string*, GLuint>> upright;
  // Choosing the flipped quad is what marks a pass as addressing its textures the way targets are
  // stored; other meshes skip this step.
  if (call.mesh && call.mesh == state_->flipped_quad) {
    for (const auto& [name, info] : program->gl.uniforms) {
      if (info.unit < 0 || ReadsATable(name)) continue;
      const UniformValue* value = ValueOf(call, *material, name);
      if (!value || !std::holds_alternative<TextureHandle>(*value)) continue;
      TextureRecord* texture = state_->Texture(std::get<TextureHandle>(*value));
      // A view stands for what a target would hold, already turned as the frame needs it.
      if (texture && !texture->attachment_of && !texture->view && !texture->cube)
        upright.emplace_back(&name, UprightTextureId(*state_, *texture));
    }
  }
  RenderTargetHandle target = call.target;
  if (!BindTarget(*this, *state_, target, call.viewport, "Draw")) return false;
  const RenderTargetRecord* target_record = state_->Target(target);
  // Must follow BindTarget, as the check may query the bound frame buffer. Leaving here also keeps
  // the noted clear values, which remain true.
  if (ChangesNothing(material->state, *target_record)) return true;
  // The draw may now overwrite depth or stencil, so the noted values no longer hold; if they
  // stayed, UnclearedOnly would drop a clear that is needed.
  if (TargetStorage* storage = target_record->storage.get()) {
    if (material->state.depth.test && material->state.depth.write) storage->cleared_depth.reset();
    if (material->state.stencil.enabled) storage->cleared_stencil.reset();
  }

  const auto value_of = [&](const std::string& name) { return ValueOf(call, *material, name); };
  const GlProgram* gl = &program->gl;
  // A variant has its own program id and uniform locations, so everything below goes through `gl`
  // and not through program->gl.
  if (const std::vector<std::string> turned = TurnedSamplers(*state_, *program, value_of); !turned.empty()) {
    gl = TurnedProgram(*program, turned);
    if (!gl) {
      log.Error("Draw (" + material->path + "): its shaders cannot sample a picture turned");
      return false;
    }
  }
  // The uniform calls in the loop act on the program in use, so it has to be set first.
  glUseProgram(gl->id);
  int bound_units = 0;
  for (const auto& [name, info] : gl->uniforms) {
    const UniformValue* value = value_of(name);
    // The call's matrices are defaults: a parameter or material value of the same name takes
    // precedence and goes through the general path below.
    if (name == "MATRIX_MVP" && !value) {
      glUniformMatrix4fv(info.location, 1, GL_FALSE, glm::value_ptr(call.mvp));
      continue;
    }
    if (name == "MATRIX_WORLD" && !value) {
      glUniformMatrix4fv(info.location, 1, GL_FALSE, glm::value_ptr(call.world));
      continue;
    }
    if (info.unit >= 0) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(info.unit));
      const bool cube = info.type == GL_SAMPLER_CUBE;
      // Sampler 0 means no sampler object, so the texture's own parameters apply. Id 0 stays when
      // neither the draw nor the material names a texture for this sampler.
      GLuint id = 0, sampler = 0;
      if (value && std::holds_alternative<TextureHandle>(*value)) {
        // A binding that holds no texture (an empty texture entity) samples transparent black.
        id = cube ? 0 : state_->transparent;
        const TextureRecord* texture = state_->Texture(std::get<TextureHandle>(*value));
        // A cube sampler samples only a cube, a flat sampler only a flat texture: a misfit samples
        // as nothing bound (opaque black).
        if (texture && texture->cube != cube) {
          id = 0;
          texture = nullptr;
        }
        if (texture && texture->id != 0) {
          const TargetStorage* storage = target_record ? target_record->storage.get() : nullptr;
          // Sampling a texture while it is attached to the bound frame buffer gives undefined
          // results in GL, so the draw is refused. The test covers both colour attachments and the
          // depth-stencil texture.
          if (storage && texture->id != 0 &&
              (texture->id == storage->color[0] || texture->id == storage->color[1] ||
               texture->id == storage->depth_stencil)) {
            log.Error("Draw (" + material->path + "): " + name + " samples the target being drawn into");
            glUseProgram(0);
            return false;
          }
          id = texture->id;
          sampler = texture->sampler;
          // Names are compared by their text because `upright` points at names of the plain
          // program, while `gl` may be a turned variant. The copy replaces the texture id only;
          // the original's sampler object is kept.
          for (const auto& [named, copy] : upright)
            if (*named == name) id = copy;
        }
      }
      glBindTexture(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, id);  // nothing bound: opaque black
      glBindSampler(static_cast<GLuint>(info.unit), sampler);
      // One past the highest unit used: with units 0 and 3 in use this ends at 4, and the clean-up
      // below covers 0 to 3.
      bound_units = std::max(bound_units, info.unit + 1);
      continue;
    }
    if (value && Fits(info, *value)) {
      SetUniform(info, *value);
      info.holds_value = true;
    } else if (!value && info.holds_value) {
      ResetUniform(info);
      info.holds_value = false;
    }
  }
  if (call.blend) {
    // Works on a copy, so the override lasts for this draw and the material keeps its own
    // blending.
    material_text::RenderState state = material->state;
    state.blend = *call.blend;
    ApplyState(state);
  } else {
    ApplyState(material->state);
  }
  glBindVertexArray(mesh->vao);
  // These constants feed the shader where the mesh has no array: white leaves a colour
  // multiplication unchanged, and the normal points along +z. They are context state, so they are
  // set again for each such draw.
  if (!mesh->has_colors) glVertexAttrib4f(kAttributeColor0, 1.0f, 1.0f, 1.0f, 1.0f);
  if (!mesh->has_normals) glVertexAttrib4f(kAttributeNormal, 0.0f, 0.0f, 1.0f, 0.0f);
  const auto [first, count] = ClampedRange(call.range, mesh->count);
  if (count > 0) ++state_->stats.draws;
  // glDrawElements takes the start as a byte offset into the index buffer: first 6 with 4-byte
  // indices gives 24. glDrawArrays takes it in vertices.
  if (count > 0 && mesh->indexed)
    glDrawElements(GlMode(mesh->mode), count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(GLuint)));
  else if (count > 0)
    glDrawArrays(GlMode(mesh->mode), first, count);
  glBindVertexArray(0);
  // A sampler object left on a unit would override the parameters of whatever texture is bound
  // there next, so both the textures and the samplers are released.
  for (int unit = 0; unit < bound_units; ++unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glBindSampler(static_cast<GLuint>(unit), 0);
  }
  // Code such as CreateCubeTexture binds to the active unit without choosing one, so unit 0 is
  // made active again.
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
  return true;
}

// Turns the pass into an ordinary draw with no viewport or range of its own. The flip selects the
// flipped quad, which in turn makes Draw bind upright copies of pictures.
bool GlesDevice::DrawFullScreen(const FullScreenPass& pass) {
  DrawCall call;
  call.material = pass.material;
  call.parameters = pass.parameters;
  for (const auto& [slot, texture] : pass.inputs) call.parameters.emplace_back(slot, texture);
  call.mesh = pass.flip ? state_->flipped_quad : state_->quad;
  call.target = pass.target;
  return Draw(call);
}

DeviceStats GlesDevice::GetStats() const {
  return state_->stats;
}

void GlesDevice::StartFrame() {
  // Forgets the last target, so the first clear or draw of the new frame counts as a pass even if
  // it goes to the same target. The other statistics run on.
  state_->pass_target = 0;
}

std::optional<PictureMapping> GlesDevice::MappingOf(MeshHandle mesh, const maths::Matrix44& mvp,
                                                    std::optional<DrawRange> range) const {
  const auto it = state_->meshes.find(mesh ? mesh.id : state_->quad.id);
  if (it == state_->meshes.end()) return std::nullopt;
  // A mapping is given for the whole mesh only. For a count of 6, a range of {0, 100} clamps to
  // {0, 6} and passes, while {0, 3} answers nothing.
  if (ClampedRange(range, it->second.count) != std::pair<GLsizei, GLsizei>{0, it->second.count})
    return std::nullopt;
  // The qualifier is needed: inside the class, the member of the same name hides the free
  // function.
  return gpu::MappingOf(it->second.outline, mvp);
}

void GlesDevice::Finish() {
  // Blocks the calling thread until GL has completed the commands issued so far.
  glFinish();
}

}  // namespace glimmora::gpu
