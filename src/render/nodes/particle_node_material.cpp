// The particle node's materials, textures, pending uniforms and set-up.
#include "platform/corelib/log.h"
#include "render/nodes/particle_node.h"

namespace glimmora::render {
namespace {

// Material text is built here, materials and textures are attached to the emitter's render, and
// uniform values are queued until set-up. A texture is first recorded by SetTexture, whose result
// then serves as the index list when a material is pushed; both material push methods end in
// AttachMaterial, which makes the new entity the current materialEntity. SetUp builds the
// emitter's resources and then writes the queue to the render. Attaching and set-up both need that
// render, so the emitter has to be made first.
constexpr const char* kIncludes[] = {
    "comm:documents/material/shaders/billboardtransform.shader",
    "comm:documents/material/shaders/emittersoftinout.shader",
    "comm:documents/material/shaders/emitteroutputs.shader",
    "comm:documents/material/shaders/emitterspeed.shader",
    "comm:documents/material/shaders/emitterstretch.shader",
    "comm:documents/material/shaders/emittersize.shader",
    "comm:documents/material/shaders/emitterage.shader",
    "comm:documents/material/shaders/emittercolor.shader",
    "comm:documents/material/shaders/transform.shader",
    "comm:documents/material/shaders/emitteruv.shader",
    "comm:documents/material/shaders/sampling.shader",
    "comm:documents/material/shaders/outputs.shader",
    "comm:documents/material/shaders/emitter_stretch.shader",
    "comm:documents/material/shaders/emittervertex_cpu.shader",
    "comm:documents/material/shaders/emitterfragmet_cpu.shader",
};
// SetShaderParts follows each entry with the name SimpleParticle, which has to stay the same as
// the name it writes after #MATERIAL_DEFINE.
constexpr const char* kLighting[] = {"#LIGHTING_AMBIENT_FORWARD_SINGLE", "#LIGHTING_DIRECTION_FORWARD_SINGLE",
                                     "#LIGHTING_POINT_FORWARD_SINGLE", "#LIGHTING_SPOT_FORWARD_SINGLE"};
constexpr const char* kDefaultAlphaMode = "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA , SRC_ALPHA, ONE }";
constexpr const char* kDefaultDrawMode =
    "{ CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }";

// Appends one named block. Head VERTEX_SHADER with the single part "a" gives the line
// VERTEX_SHADER = {, an indented "a", with its comma, and a closing brace; an empty list still
// gives an empty block.
void ShaderBlock(std::string& text, const char* head, const std::vector<std::string>& parts) {
  text += std::string(head) + " = {\n";
  for (const std::string& part : parts) text += "  \"" + part + "\",\n";
  text += "}\n";
}

}  // namespace

// Touches no node state: the result is plain text that PushMaterialMetadata can take. The defaults
// stand in only for absent modes; an empty string is used as given.
std::string ParticleNode::SetShaderParts(const std::vector<std::string>& vertexParts,
                                         const std::vector<std::string>& fragmentParts,
                                         const std::optional<std::string>& alphaMode,
                                         const std::optional<std::string>& drawMode) {
  corelib::LogInfo(drawMode.value_or("nil"));
  std::string text;
  for (const char* include : kIncludes) text += std::string("#include \"") + include + "\"\n";
  for (const char* lighting : kLighting) text += std::string(lighting) + "    SimpleParticle\n";
  text += "#MATERIAL_DEFINE SimpleParticle\n";
  text += "RENDER_QUEUE = TRANSPARENT\nCOLOR_MASK = COLOR_RGBA\n";
  text += "ALPAH_MODE = " + alphaMode.value_or(kDefaultAlphaMode) + "\n";
  text += "DRAW_MODE = " + drawMode.value_or(kDefaultDrawMode) + "\n";
  text += "STENCIL_MODE = {STENCIL_OFF}\n";
  ShaderBlock(text, "VERTEX_SHADER", vertexParts);
  ShaderBlock(text, "FRAGMENT_SHADER", fragmentParts);
  text += "#END_DEFINE";
  return text;
}

void ParticleNode::SetParameter(int slot, const value::Value& value) {
  parameters.emplace_back(slot, value);
}

// Answers the new record's position, counted from 1, as a list ready to use as textureIndex: with
// two textures already recorded it gives {3}. The same path given twice makes two records.
std::vector<std::int64_t> ParticleNode::SetTexture(const std::string& path) {
  textures.push_back({0, path});
  return {static_cast<std::int64_t>(textures.size())};
}

void ParticleNode::AttachMaterial(const tamrixcore::MetadataPtr& source,
                                  const std::vector<std::int64_t>& textureIndex, const std::string& folder) {
  if (!render) return corelib::LogError("ParticleNode: a material needs the emitter first");
  const std::size_t before = render->MaterialEntities().size();
  // The count is compared as well as the result, because after a push that added nothing back()
  // would be an older material, and that one would receive these textures. On this exit
  // materialEntity keeps its former value.
  if (!render->PushMetadata(source) || render->MaterialEntities().size() == before) return;
  materialEntity = render->MaterialEntities().back();
  materialEntity->ShareFileTextures(true);  // the passes and emitters of an effect name one picture
  for (std::int64_t position : textureIndex) {
    // With two textures recorded, positions 1 and 2 are used, while 0 and 3 are skipped without a
    // message. This keeps the index below, position - 1, in range.
    if (position < 1 || position > static_cast<std::int64_t>(textures.size())) continue;
    const TextureRecord& t = textures[static_cast<std::size_t>(position - 1)];
    const std::string path = folder.empty() ? t.path : folder + "/" + t.path;
    materialEntity->PushTextureMetadata(DiffuseSlot(t.slot),
                                        std::make_shared<tamrixcore::TextureFileMetadata>(path));
  }
}

void ParticleNode::PushMaterialPathMetadata(const std::string& materialPath,
                                            const std::vector<std::int64_t>& textureIndex,
                                            const std::string& folder) {
  AttachMaterial(std::make_shared<tamrixcore::PathMetadata>(materialPath), textureIndex, folder);
}

void ParticleNode::PushMaterialMetadata(const std::string& materialText,
                                        const std::vector<std::int64_t>& textureIndex,
                                        const std::string& folder) {
  AttachMaterial(std::make_shared<tamrixcore::StringBufferMetadata>(materialText), textureIndex, folder);
}

// Sets the texture on the render, not on one material entity, and adds no record to textures, so a
// textureIndex cannot refer to it. The path is used without a folder in front.
void ParticleNode::PushTextureMetadata(int slot, const std::string& path) {
  if (!render) return;
  render->PushMetadata(
      DiffuseSlot(slot),
      std::make_shared<tamrixcore::TextureFileMetadata>(
          tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, true, tamrixcore::TW_CLAMP_TO_EDGE,
          tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR_MIPMAP_LINEAR, path));
}

void ParticleNode::SetUpPassMaterials(const std::string& folder, const value::Value& alphaMode) {
  (void)alphaMode;  // the fixed material has its own blending switch
  for (const PassRecord& pass : passes) {
    // Any type other than 1 takes the GPU branch. CPU settings go straight to the modifier, but
    // GPU uniforms only join the pending list and reach the render when SetUp runs.
    if (emittertype == 1)
      ReadCpuPassParameters(pass.parameters);
    else
      ReadGpuPassParameters(pass.parameters);
    PushMaterialPathMetadata(kFixedMaterial, pass.textureIndex, folder);
    if (!materialEntity) continue;
    // These values go to the material entity at once and do not pass through the pending list.
    materialEntity->SetParameter(_SRC_DST_BLEND_FACTOR, value::Value(maths::vector1{5.0f}));
    materialEntity->SetParameter(_DEPTH_TEST, value::Value(maths::vector1{1.0f}));
    for (int slot : {EMITTER_METHODD, TRANSFORM_METHODD, UV_METHODD})
      materialEntity->SetParameter(slot, value::Value(maths::vector1{0.0f}));
  }
}

void ParticleNode::SetUp() {
  if (!render) return corelib::LogError("ParticleNode: SetUp needs the emitter first");
  // The show property is taken off while resources and uniforms are filled in, and set again at
  // the end even if the build failed.
  render->EraseRenderProperty(tamrixcore::RP_SHOW);
  bool built = false;
  // CreateResource runs only when Initialize succeeded. With neither kind of emitter built stays
  // false, so that case logs the warning too.
  if (auto cpu = CpuEmitter()) built = cpu->Initialize() && cpu->CreateResource();
  if (auto gpu = GpuEmitter()) built = gpu->Initialize() && gpu->CreateResource();
  if (!built) corelib::LogWarning("ParticleNode: the emitter's resources are not all built");
  // Pairs are written in the order they were added, so for a slot queued twice the later value is
  // written last. The global offset and scale follow all of them.
  for (const auto& [slot, value] : parameters) render->SetParameter(slot, value);
  render->SetParameter(globaloffsetslot, value::Value(globaloffset));
  render->SetParameter(globalscaleslot, value::Value(globalscale));
  render->SetRenderProperty(tamrixcore::RP_SHOW);
}

}  // namespace glimmora::render
