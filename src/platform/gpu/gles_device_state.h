#pragma once
// What the GLES device keeps about its resources (internal to the device's sources).
#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gpu/gles_device.h"
#include "platform/gpu/gles_program.h"

namespace glimmora::gpu {

struct TextureRecord {
  GLuint id = 0;
  bool owned = true;  // host textures and attachment views are never deleted here
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::RGBA8;
  Sampling sampling;
  bool mipmaps = false;
  int64_t file_size = -1;
  std::optional<std::vector<uint8_t>> source;
  RenderTargetHandle attachment_of;  // set for a render target's attachment
  bool turned = false;               // a view sampled upside down (CreateTextureView)
  GLuint sampler = 0;                // a view's sampling of its own (a GL sampler object), 0: the texture's
  bool cube = false;                 // a cube texture (GL_TEXTURE_CUBE_MAP), sampled by samplerCube
  bool view = false;                 // made by CreateTextureView: it stands for what a target would hold
  // Pictures (every texture but an attachment or a view) are stored top-down; a full-screen pass
  // samples them through a copy stored bottom-up, as targets are (UprightTextureId). The copy is made
  // again when the pixels changed since (the revision), and for a host's texture at every use.
  uint64_t revision = 0;
  GLuint upright = 0;
  uint64_t upright_revision = 0;
  int upright_width = 0;
  int upright_height = 0;
};

// GL storage of a render target. Lettered targets of the same key share one storage.
struct TargetStorageKey {
  SwapTag tag = SwapTag::Unique;
  int width = 0;
  int height = 0;
  int colors = 1;
  PixelFormat format = PixelFormat::RGBA8;
  bool depth_stencil = false;
  auto operator<=>(const TargetStorageKey&) const = default;
};

struct TargetStorage {
  GLuint framebuffer = 0;
  GLuint color[2] = {0, 0};
  GLuint depth_stencil = 0;
  TargetStorageKey key;
  // The values the whole depth and stencil buffers hold since they were last cleared whole, while no
  // draw has written them (a clear to the value held is not issued again); none: not known.
  std::optional<float> cleared_depth;
  std::optional<int> cleared_stencil;
  ~TargetStorage();
};

struct RenderTargetRecord {
  RenderTargetDesc desc;
  PixelFormat format = PixelFormat::RGBA8;  // the colour format in use (after any fallback)
  int width = 0;
  int height = 0;
  bool follows_view = false;
  float scale_x = 1.0f;  // fraction of the view size kept by a target that follows the view
  float scale_y = 1.0f;
  // Made before the view size was known: the first view size sets the fraction, from the size
  // the target was made at.
  bool scale_pending = false;
  std::shared_ptr<TargetStorage> storage;  // none for a host frame buffer
  GLuint host_framebuffer = 0;
  TextureHandle attachments[3];  // colour 0, colour 1, depth-stencil
  bool view = false;             // a texture seen as a target's colour: sampled, never drawn into
};

struct ProgramRecord {
  GlProgram gl;
  ShaderSources sources;
  std::vector<std::string> turnable;  // the samplers that can be sampled turned (sampler_orientation.h)
  // Programs that sample these samplers turned, made when a draw first needs them (none: it failed).
  mutable std::map<std::vector<std::string>, std::optional<GlProgram>> turned;
  bool discards = false;  // its fragment shader may discard a fragment
};

struct MaterialRecord {
  std::string path;
  std::string define;
  material_text::RenderState state;
  bool copies_diffuse = false;  // its shader parts draw TEXTURE_DIFFUSE as it is
  // How its vertex parts place a vertex: by MATRIX_MVP, straight in clip space, or otherwise.
  enum class Placement { Other, ByMatrix, ClipSpace } placement = Placement::Other;
  ProgramHandle program;
  std::map<std::string, UniformValue, std::less<>> values;
};

struct MeshRecord {
  GLuint vao = 0;
  // positions, uvs, colours, indices, normals, second uvs, coordinate pairs
  GLuint buffers[7] = {0, 0, 0, 0, 0, 0, 0};
  GLsizei count = 0;
  bool indexed = false;
  PrimitiveMode mode = PrimitiveMode::Triangles;
  bool has_colors = false;
  bool has_normals = false;
  MeshOutline outline;  // what the frame's planning and the draw counters read
};

struct GlesDevice::State {
  bool embedded = false;
  ContextFeatures detected;
  ContextFeatures allowed{true, true, true};
  std::set<std::string, std::less<>> reported_fallbacks;  // each fallback is logged once
  GLuint transparent = 0;                                 // what an empty texture binding samples
  PathResolver resolver;
  DeviceServices services;  // bound at install; unbound, the current runtime's
  int view_width = 0;
  int view_height = 0;

  uint32_t next_id = 1;
  std::unordered_map<uint32_t, TextureRecord> textures;
  std::unordered_map<uint32_t, RenderTargetRecord> targets;
  std::unordered_map<uint32_t, ProgramRecord> programs;
  std::unordered_map<uint32_t, MaterialRecord> materials;
  std::unordered_map<uint32_t, MeshRecord> meshes;
  std::map<TargetStorageKey, std::weak_ptr<TargetStorage>> shared_storage;
  std::unordered_map<std::string, ProgramHandle> program_cache;  // by vertex and fragment source

  RenderTargetHandle output;
  DeviceStats stats;
  uint32_t pass_target = 0;  // the target the current pass draws into (0: none yet this frame)
  // Makes the bottom-up copies of pictures for full-screen passes (made on first use).
  GLuint upright_program = 0;
  GLuint upright_framebuffer = 0;
  MeshHandle quad;          // the built-in quad
  MeshHandle flipped_quad;  // the same with texture coordinates upside down

  uint32_t Next() { return next_id++; }
  DeviceServices Services() const { return services.Bound() ? services : CurrentRuntimeServices(); }
  corelib::ILogSystem& Log() const { return *Services().log; }

  // The features in use: detected, and not forced off.
  ContextFeatures InUse() const;
  // The colour format a target of the asked format gets: R11F_G11F_B10F and RGBA32F fall back to
  // RGBA16F, RGBA16F to RGBA8, where the context cannot render them (each fallback logged once).
  PixelFormat RenderableFormat(PixelFormat asked);
  // The sampling given to GL: a border clamp becomes an edge clamp without the feature (logged once).
  Sampling Usable(const Sampling& sampling);

  TextureRecord* Texture(TextureHandle h) { return Find(textures, h.id); }
  const TextureRecord* Texture(TextureHandle h) const { return Find(textures, h.id); }
  RenderTargetRecord* Target(RenderTargetHandle h) { return Find(targets, h.id); }
  const RenderTargetRecord* Target(RenderTargetHandle h) const { return Find(targets, h.id); }
  MaterialRecord* Material(MaterialHandle h) { return Find(materials, h.id); }
  const MaterialRecord* Material(MaterialHandle h) const { return Find(materials, h.id); }
  const ProgramRecord* Program(ProgramHandle h) const { return Find(programs, h.id); }
  MeshRecord* Mesh(MeshHandle h) { return Find(meshes, h.id); }

  template <typename M>
  static auto Find(M& map, uint32_t id) -> decltype(&map.begin()->second) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
  }
};

// The GL texture a full-screen pass binds for a texture: a render target's attachment as it is, a
// picture through its copy stored bottom-up (made or refreshed first; the picture itself when the
// copy cannot be made). Changes the bound frame buffer, program, viewport and texture unit 0.
GLuint UprightTextureId(GlesDevice::State& state, TextureRecord& texture);
// Frees a picture's bottom-up copy.
void DropUprightCopy(TextureRecord& texture);
// Frees the copies' program and frame buffer.
void DropUprightPass(GlesDevice::State& state);

// GL enums of the device's types.
GLenum GlWrap(Wrap wrap);
GLenum GlFilter(Filter filter);
void ApplySampling(GLuint texture, const Sampling& sampling, GLenum target = GL_TEXTURE_2D);
// Checks a caller's buffer before it reaches GL; answers the fault or "".
std::string CheckBuffer(const TextureBuffer& buffer);
bool AllocateStorage(TargetStorage& storage, const Sampling& sampling, std::string& error);
// A path named inside a file: prefixed and absolute paths as they are, others beside that file.
std::string ResolveBeside(const PathResolver& resolver, std::string_view path, std::string_view naming_file);

}  // namespace glimmora::gpu
