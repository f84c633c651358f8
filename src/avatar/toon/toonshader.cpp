/*
 * Turns a toon type into a material text and a set of slot values. Parse stores the include text,
 * appends a block per render path and records the properties; GetMatSrc then joins the texts, and
 * InitProperty hands the values to the render. Blocks are only appended, so a second Parse adds to
 * the first. Replacement shader texts must be set before Parse, since AddRenderStr reads them as
 * it writes.
 */
#include "avatar/toon/toonshader.h"

#include "platform/tamrixcore/metadata.h"
#include "value/table.h"

namespace glimmora::avatar::toon {
namespace {

// A missing or non-text field becomes empty text, so its line stays in the block with nothing
// after the label.
std::string Field(const value::Table& description, const char* key) {
  const value::Value v = description.rawget(key);
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

float Component(const value::Table& list, std::int64_t index) {
  return static_cast<float>(list.rawget(index).asNumber().value_or(0.0));
}

}  // namespace

void toonshader::Parse(const value::Value& shaderType, const value::Value& properties) {
  const value::TablePtr type = shaderType.asTable();
  // MeshNodeToon passes the type's own "Shader" value, so this finds a second "Shader" table
  // nested in it.
  const value::TablePtr shader = type ? type->rawget("Shader").asTable() : nullptr;
  if (shader) {
    const value::Value include = shader->rawget("IncludeStr");
    // Without this text GetMatSrc answers none, however many blocks were added.
    if (const std::string* text = include.asString()) SetIncudeStr(*text);
    if (const value::TablePtr paths = shader->rawget("RenderPaths").asTable())
      for (std::int64_t i = 1; i <= paths->length(); ++i)
        if (const value::TablePtr description = paths->rawget(i).asTable()) AddRenderStr(*description);
  }
  // Runs even when the shader part is missing.
  if (!properties.isAbsent()) AddProperties(properties);
}

void toonshader::AddRenderStr(const value::Table& description) {
  const std::string renderName = Field(description, "renderName");
  // A replacement that is set but empty still counts and hides the description's text.
  const std::string vertex = vertexshaderstr.value_or(Field(description, "vertexShaderStr"));
  const std::string fragment = fragshaderstr.value_or(Field(description, "fragShaderStr"));
  std::string block;
  // The render path line and the define below use the same name, which ties the path to its block:
  // path "A" with name "B" gives "#A", the tabs and "B", then "#MATERIAL_DEFINE B".
  block += "#" + Field(description, "renderPathName") + " \t\t" + renderName + "\n";
  block += "#MATERIAL_DEFINE " + renderName + "\n";
  // The key is looked up exactly as spelt; changing it here alone would leave this line without a
  // value.
  block += "\tRENDER_QUEUE = " + Field(description, "trasnparentStr") + "\n";
  block += "\tCOLOR_MASK = " + Field(description, "colorModeStr") + "\n";
  block += "\tALPAH_MODE =" + Field(description, "alphaModeStr") + "\n";
  block += "\tDRAW_MODE =  " + Field(description, "drawModeStr") + "\n";
  block += "\tSTENCIL_MODE = " + Field(description, "stencilModeStr") + "\n";
  block += "\t\n";
  block += "\tVERTEX_SHADER = \n";
  block += "    " + vertex + "\n";
  block += "\tFRAGMENT_SHADER = \n";
  block += "    " + fragment + "\n";
  block += "#END_DEFINE\n";
  block += "\n";
  renderstr.push_back(std::move(block));
}

void toonshader::AddProperties(const value::Value& list) {
  const value::TablePtr table = list.asTable();
  if (!table) return;
  for (std::int64_t i = 1; i <= table->length(); ++i) {
    const value::TablePtr property = table->rawget(i).asTable();
    if (!property) continue;
    const value::Value slot = property->rawget(1), kind = property->rawget(2);
    const std::string* slotName = slot.asString();
    const std::string* kindName = kind.asString();
    if (!slotName || !kindName) continue;
    const value::Value stored = property->rawget(3);
    // For a "2d" property this loads the image at once, while the type is being parsed.
    AddProperty(*slotName, *kindName, GetValByType(*kindName, stored));
  }
}

void toonshader::AddProperty(const std::string& slotName, const std::string& kind,
                             const value::Value& value) {
  // The slot is registered and recorded even when the value is absent, so SetVal can still fill it
  // later.
  const int slot = materials_->NewParameterSlot(tamrixcore::UNIFORM, slotName);
  slots[slotName] = Property{slot, kind, value};
}

value::Value toonshader::GetValByType(const std::string& kind, const value::Value& stored) {
  if (kind == "2d") {
    const std::string* path = stored.asString();
    tamrixcore::TexturePtr texture = CreateTex(path ? std::optional<std::string>(*path) : std::nullopt);
    // A failed load gives an absent value instead of a null texture, so InitProperty skips it.
    return texture ? value::Value(texture) : value::Value();
  }
  if (kind == "vec4" || kind == "color") {
    const value::TablePtr list = stored.asTable();
    if (!list) return value::Value();
    // Missing components become 0, the fourth too: the colour {1, 0.5, 0} is stored as (1, 0.5, 0,
    // 0).
    return value::Value(
        maths::vector4(Component(*list, 1), Component(*list, 2), Component(*list, 3), Component(*list, 4)));
  }
  if (kind == "vec1") {
    std::optional<double> number = stored.asNumber();
    // A list overrides the direct number: 0.5 and {0.5} both give 0.5, and an empty list gives no
    // value.
    if (const value::TablePtr list = stored.asTable()) number = list->rawget(1).asNumber();
    if (!number) return value::Value();
    return value::Value(maths::vector1{static_cast<float>(*number)});
  }
  return value::Value();
}

tamrixcore::TexturePtr toonshader::CreateTex(const std::optional<std::string>& path) {
  using namespace tamrixcore;
  if (!path) return nullptr;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(
      TU_STATIC, PF_AUTO, 1, true, TW_REPEAT, TW_REPEAT, TF_LINEAR, TF_LINEAR_MIPMAP_LINEAR, *path));
  texture->SetJobType(JT_SYNCHRONOUS);
  return texture->CreateResource() ? texture : nullptr;
}

std::optional<std::string> toonshader::GetMatSrc() const {
  if (!strInclude) return std::nullopt;
  std::string text = *strInclude;
  // Blocks follow in the order of the type's render paths, after the includes.
  for (const std::string& block : renderstr) text += block;
  return text;
}

// Slots with an absent value are passed over, so the render gets no call for them.
void toonshader::InitProperty(tamrixcore::RenderComponent& render) const {
  for (const auto& [name, property] : slots)
    if (!property.value.isAbsent()) render.SetParameter(property.slot, property.value);
}

// The record itself is not changed, so a later InitProperty would set the recorded value again. An
// absent value is passed on here, not skipped.
void toonshader::SetVal(tamrixcore::RenderComponent& render, const std::string& slotName,
                        const value::Value& value) const {
  auto it = slots.find(slotName);
  if (it != slots.end()) render.SetParameter(it->second.slot, value);
}

}  // namespace glimmora::avatar::toon
