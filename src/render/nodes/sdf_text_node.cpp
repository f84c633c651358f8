/*
 * Lays out one string from a glyph table and hands the resulting mesh to the base class with one
 * or two passes of the same material. The constructor registers the parameter slots and reads the
 * table. The setters only store values, so they take effect at the next CreateResource, which
 * copies them into the mesh and the passes.
 */
#include "render/nodes/sdf_text_node.h"

#include "engine/nodes/text_render.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::render {

using value::Value;

SDFTextNode::SDFTextNode(tamrixcore::Engine& engine, std::string fontPath, std::string picture)
    : atlasPicture(std::move(picture)) {
  auto& materials = engine.GetMaterialSystem();
  materials.NewParameterSlot(tamrixcore::UNIFORM, "OUTLINE_COLOR");
  materials.NewParameterSlot(tamrixcore::UNIFORM, "OUTLINE_STRENGTH");
  materials.NewParameterSlot(tamrixcore::INTERNAL, "SMOOTH_DELTA");
  materials.NewParameterSlot(tamrixcore::UNIFORM, "SHADOW_COLOR");
  materials.NewParameterSlot(tamrixcore::UNIFORM, "SHADOW_OFFSET");
  textset = std::make_shared<tamrixcore::SDFTextSetEntity>();
  textset->ReadUVInfo(fontPath);
}

void SDFTextNode::SetShadowParams(const maths::vector2& offset, const maths::vector4& colour) {
  // Works as a switch: CreateResource only tests it against zero, and the number itself does not
  // reach the material.
  shadowStrength = 1.0f;
  shadowOffset = offset;
  shadowColor = colour;
}

void SDFTextNode::SetOutlineParams(float strength, const maths::vector4& colour) {
  outlineStrength = strength;
  outlineColor = colour;
}

void SDFTextNode::SetTextColor(const maths::vector4& colour) {
  textColor = colour;
}

tamrixcore::TexturePtr SDFTextNode::AtlasTexture() const {
  // The text set's own texture wins. Otherwise each call makes a new texture from the picture, and
  // with no picture the result is null.
  if (textset && textset->GetTextureEntity()) return textset->GetTextureEntity();
  if (atlasPicture.empty()) return nullptr;
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, atlasPicture));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

bool SDFTextNode::CreateResource(const std::string& text) {
  // Leaving before the insertion keeps stringid at the string Clear would release.
  if (!textset || !textset->HasTable()) return false;
  stringid = textset->InsertString(text);
  const engine::GlyphMesh mesh =
      engine::LayOutSDFGlyphs(textset->GetUVList(textset->GetString(stringid)), false, textColor);
  std::vector<Pass> passes;
  if (shadowStrength != 0.0f)
    passes.push_back({kSDFFontMaterial,
                      {{"OUTLINE_STRENGTH", value::Num(0.0)},
                       {"OUTLINE_COLOR", Value(outlineColor)},
                       {"SHADOW_OFFSET", Value(shadowOffset)},
                       {"SHADOW_COLOR", Value(shadowColor)}}});
  // The text pass carries an all-zero shadow colour, so the stored one goes only to the shadow
  // pass.
  passes.push_back({kSDFFontMaterial,
                    {{"OUTLINE_STRENGTH", value::Num(outlineStrength)},
                     {"OUTLINE_COLOR", Value(outlineColor)},
                     {"SHADOW_OFFSET", Value(shadowOffset)},
                     {"SHADOW_COLOR", Value(maths::vector4(0.0f))}}});
  const bool made = BuildGlyphRender(passes, mesh, AtlasTexture());
  // The qualified name makes this a non-virtual call, so a subclass override is not reached. It
  // runs even when the build returned false.
  GlyphTextNode::SetLocalScale(10.0f);
  return made;
}

void SDFTextNode::Clear() {
  if (textset) textset->ReleaseString(stringid);
}

}  // namespace glimmora::render
