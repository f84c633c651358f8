/*
 * Draws the scene and then the text mesh into the output, keeping the mesh in step with fields
 * that may change between frames. Initialize creates the materials and meshes, fills the fields
 * with defaults and runs the first update. Process then calls UpdateParameters each frame: a new
 * atlas is bound, and GlyphContent reports whether the mesh was rebuilt and must be uploaded.
 */
#include "posteffect/glyph/glyph.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gpu/device.h"
#include "platform/gpu/mesh_data.h"
#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr std::string_view kGlyphMaterial = "comm:documents/material/glyph.material";
constexpr std::string_view kDefaultMapping = R"({"row":1,"col":1,"map":" "})";
constexpr std::string_view kDefaultSetting =
    R"([{"size":["1.0","1.0"],"spacing":["1.0","0"],"anchor":["0","0"],"offset":["0","0"]}])";
constexpr int kGlyphQueue = 100;

// The device's form of the mesh (its streams take 32-bit floats and indices).
gpu::MeshData DeviceMesh(const GlyphMesh& mesh) {
  gpu::MeshData data;
  // A vertex has four halves in positions, of which x and y are used here, and two in coords.
  const size_t vertices = mesh.positions.size() / 4;
  data.positions.reserve(vertices);
  data.uvs.reserve(vertices);
  for (size_t i = 0; i < vertices; ++i) {
    data.positions.emplace_back(HalfToFloat(mesh.positions[i * 4]), HalfToFloat(mesh.positions[i * 4 + 1]),
                                0.0f);
    data.uvs.emplace_back(HalfToFloat(mesh.coords[i * 2]), HalfToFloat(mesh.coords[i * 2 + 1]));
  }
  data.indices.assign(mesh.indices.begin(), mesh.indices.end());
  return data;
}

}  // namespace

// The scale applies to a point first, then the translation: (0.25, 0.5) becomes (0.5, -1) and ends
// at (-0.5, 0).
maths::Matrix44 Glyph::ScreenToClip() {
  const maths::Matrix44 translate = glm::translate(maths::Matrix44(1.0f), glm::vec3(-1.0f, 1.0f, 0.0f));
  return glm::scale(translate, glm::vec3(2.0f, -2.0f, 1.0f));
}

std::optional<int> Glyph::Initialize(EffectHost& host, maths::vector2 size) {
  size_ = size;
  SetField("order", value::Int(kGlyphQueue));
  const int transformSlot = host.NewParameterSlot(tamrixcore::UNIFORM, "GLYPH_TRANSFORM");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  identity_ = host.CreateMaterial(kIdentityMaterial);
  quad_ = host.CreateRenderObject();
  glyph_ = host.CreateMaterial(kGlyphMaterial);
  text_ = host.CreateRenderObject(gpu::QuadMesh(false));
  if (!identity_ || !glyph_ || !text_.mesh) return std::nullopt;
  host.SetParameter(glyph_, transformSlot, gpu::UniformValue(ScreenToClip()));
  // The defaults must be in the fields before UpdateParameters reads them.
  InitializeParameters();
  UpdateParameters();
  return kGlyphQueue;
}

void Glyph::InitializeParameters() {
  tamrixcore::TexturePtr empty = Host().CreateEmptyTexture({4, 4});
  SetField("glyphTexture", empty ? value::Value(empty) : value::Value());
  SetField("glyphMapping", value::Value(std::string(kDefaultMapping)));
  SetField("glyphSetting", value::Value(std::string(kDefaultSetting)));
  SetField("glyphText", value::Value(std::string(" ")));
  // Forgetting the bound texture and the remembered texts makes the next update bind and lay out
  // afresh.
  bound_.reset();
  content_ = GlyphContent();
}

void Glyph::Resizeview(maths::vector2 size) {
  size_ = size;
  // GlyphContent compares texts, not sizes, so without this the mesh would keep coordinates
  // computed for the old view.
  content_.Invalidate();
  UpdateParameters();
}

void Glyph::UpdateTexture() {
  tamrixcore::TexturePtr atlas = atlas_.Read(Host(), Field("glyphTexture"));
  // Textures are compared by object, and when no atlas can be read the last binding stays.
  if (!atlas || atlas == bound_) return;
  Host().SetParameter(glyph_, diffuseSlot_, value::Value(atlas));
  bound_ = atlas;
}

void Glyph::UpdateParameters() {
  UpdateTexture();
  if (content_.Update(Field("glyphMapping"), Field("glyphSetting"), Field("glyphText"), size_)) PushMesh();
}

void Glyph::PushMesh() {
  // An empty mesh is not uploaded, so the device keeps the old geometry; Process therefore tests
  // the quad count again before drawing.
  if (content_.Mesh().Quads() == 0) return;
  Host().Device().UpdateMesh(text_.mesh, DeviceMesh(content_.Mesh()));
}

void Glyph::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                    gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  // Runs before the pass begins, so a changed mesh is uploaded ahead of its draw.
  UpdateParameters();
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  host.SetParameter(identity_, diffuseSlot_,
                    gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  // The copy of the scene must come first, or it would cover the text.
  context.Draw(quad_, identity_);
  if (content_.Mesh().Quads() > 0) context.Draw(text_, glyph_);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
