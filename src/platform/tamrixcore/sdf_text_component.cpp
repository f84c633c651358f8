/*
 * Turns a text and its properties into glyph quads on the node's render. RenderText and the colour
 * setters go through Redraw, which lays the text out if its inputs changed, rebuilds both mesh
 * buffers and binds the font's atlas texture. The layout is cached with the inputs it came from,
 * so a colour change reuses it. Property writes from the dynamic layer just store values; they
 * show at the next redraw. The end of the file registers the type and binds those properties.
 */
#include "platform/tamrixcore/sdf_text_component.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/sdf_text_system.h"
#include "platform/tamrixcore/value_convert.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "platform/text/font_face.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& SDFTextComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("SDFTextComponent", &IComponent::Type(), ComponentFactory(CT_SDF_COM));
  return *record;
}

SDFTextComponent::SDFTextComponent(const std::shared_ptr<Node>& host, ISDFTextSystem& system)
    : IComponent(CT_SDF_COM, host), system_(system) {}

// A null font clears the path. No cache needs resetting, since LayOut compares the path with the
// one it last used.
void SDFTextComponent::SetFontPath(const std::shared_ptr<const PathMetadata>& font) {
  fontPath_ = font ? font->Path : std::string();
}

void SDFTextComponent::OnAwake() {
  RenderText();
}

// A text read from a bundle may get its properties after it woke: its first update draws them.
void SDFTextComponent::OnStart() {
  RenderText();
}

// Finds the node's render or makes one, and gives it the text material and an empty mesh if it has
// no materials yet. A render that already has a material keeps it. Null when the node is gone or
// released, or no render can be made.
std::shared_ptr<RenderComponent> SDFTextComponent::TextRender() {
  const std::shared_ptr<Node> node = GetHostNode();
  if (!node || node->isReleased()) return nullptr;
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  if (!render) {
    render = std::dynamic_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
    if (!render) return nullptr;
    if (auto camera = GetMainCamera()) render->SetResourceType(camera->GetResourceType());
  }
  if (render->MaterialEntities().empty()) {
    auto vertices = std::make_shared<VertexStream>();
    // These attribute types match the streams BuildMesh later swaps in; change both places
    // together.
    vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
    vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
    vertices->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_HALF_FLOAT, 4);
    render->EraseRenderProperty(RP_CULL);
    render->PushMetadata(std::make_shared<PathMetadata>(kSDFTextMaterial));
    render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(
        RM_TRIANGLES, vertices, MU_DYNAMIC, std::make_shared<IndicesStream>(IT_UINT16), MU_DYNAMIC));
    render->CreateResource();
  }
  return render;
}

// Bold and the colours are left out of the inputs because they affect the mesh and the render
// parameters, not where glyphs go.
bool SDFTextComponent::LayOut() {
  const Inputs inputs{Text, fontPath_, WordSpace, LineSpace, Italic};
  // The flag is needed besides the comparison: a new component with no text and no font equals the
  // default inputs although nothing was laid out.
  if (laidOut_ && inputs == laidOutFrom_) return true;
  if (Text.empty()) {  // nothing to draw: no font needs to be loaded
    layout_ = {};
    laidOut_ = true;
    laidOutFrom_ = inputs;
    return true;
  }
  const std::shared_ptr<SDFTextSetEntity> font = system_.TextSetFor(fontPath_);
  // The cached layout and its inputs stay untouched here, so a later call with these properties
  // asks for the font again.
  if (!font) return false;
  layout_ = LayOutSDFText(*font, Text, {WordSpace, LineSpace, Italic});
  laidOut_ = true;
  laidOutFrom_ = inputs;
  return true;
}

bool SDFTextComponent::RenderText() {
  if (!Redraw()) {
    corelib::LogError("SDFTextComponent: the text cannot be laid out without a font");
    return false;
  }
  // Counts explicit renders; redraws caused by a colour change are not included.
  ++renders_;
  return true;
}

bool SDFTextComponent::Redraw() {
  if (!LayOut()) return false;
  BuildMesh();
  // Asked for again because LayOut may have answered from its cache without touching the font. An
  // empty text binds no atlas, yet its empty mesh has already replaced the old glyphs.
  const std::shared_ptr<SDFTextSetEntity> font = Text.empty() ? nullptr : system_.TextSetFor(fontPath_);
  if (auto render = TextRender(); render && font && font->GetTextureEntity())
    render->SetParameter("TEXTURE_DIFFUSE", value::Value(font->GetTextureEntity()));
  return true;
}

void SDFTextComponent::BuildMesh() {
  const std::shared_ptr<RenderComponent> render = TextRender();
  if (!render) return;
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_HALF_FLOAT, 4);
  auto indices = std::make_shared<IndicesStream>(IT_UINT16);
  // The gradient takes the text as centred on y = 0. At 100 layout units to a node unit, a size.y
  // of 200 gives height 2 and top 1, so y = 1 takes GradientTop, y = 0 an even mix and y = -1
  // GradientBottom.
  const float top = layout_.size.y * kNodeUnitsPerLayoutUnit / 2.0f;
  const float height = layout_.size.y * kNodeUnitsPerLayoutUnit;
  auto colourAt = [&](float y) {
    // A layout without height would divide by zero below, so it falls back to the plain colour.
    if (!gradient_ || height <= 0.0f) return colour_;
    return glm::mix(GradientTop, GradientBottom, glm::clamp((top - y) / height, 0.0f, 1.0f));
  };
  std::int64_t base = 0;
  for (const SDFLaidGlyph& g : layout_.glyphs) {
    // Indices are 16 bits wide, so the last usable vertex is 65535. That allows 16384 glyphs of
    // four vertices; glyphs beyond that are not drawn.
    if (base + 4 > 65536) break;
    // Italic shear shifts just the two corners on the box's w edge, which slants the quad. The uvs
    // below follow the same corner order, pairing box.w with uv.y and box.y with uv.w.
    const maths::vector2 corners[4] = {
        {g.box.x + g.shear, g.box.w}, {g.box.x, g.box.y}, {g.box.z + g.shear, g.box.w}, {g.box.z, g.box.y}};
    const maths::vector2 uvs[4] = {{g.uv.x, g.uv.y}, {g.uv.x, g.uv.w}, {g.uv.z, g.uv.y}, {g.uv.z, g.uv.w}};
    for (int i = 0; i < 4; ++i) {
      const maths::vector4 c = colourAt(corners[i].y);
      vertices->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{corners[i].x, corners[i].y});
      vertices->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{uvs[i].x, uvs[i].y});
      vertices->PushVertexData(ATTRIBUTE_COLOR0, std::vector<float>{c.x, c.y, c.z, c.w});
    }
    // Two triangles share the edge between corners 1 and 2 and wind the same way. The second
    // glyph, with base 4, gets 4, 5, 6, 6, 5, 7.
    for (int i : {0, 1, 2, 2, 1, 3}) indices->PushIndicesData(base + i);
    base += 4;
  }
  render->ChangeVertexBuffer(vertices);
  render->ChangeIndexBuffer(indices);
  // A render read without a mesh of its own becomes drawable with its first glyphs.
  if (!render->isReady()) render->CreateResource();
  render->SetParameter("OUTLINE_STRENGTH", value::Num(Bold ? kBoldWidening : 0.0));
  // The outline has one colour for the whole text, so a gradient text uses its top colour.
  render->SetParameter("OUTLINE_COLOR", value::Value(gradient_ ? GradientTop : colour_));
}

// Colours are baked into the vertices, so a text already laid out has to be rebuilt. Before the
// first layout the colour is just kept for it. The redraw also picks up any other property changed
// since.
void SDFTextComponent::SetColor(const maths::vector4& rgba) {
  colour_ = rgba;
  gradient_ = false;
  if (laidOut_) Redraw();
}

// Writing GradientTop or GradientBottom does not redraw by itself; set them before calling this.
void SDFTextComponent::SetGradientColor() {
  gradient_ = true;
  if (laidOut_) Redraw();
}

// Brings the layout up to date but leaves the mesh alone, so after a text change the size can be
// ahead of what is drawn until the next redraw.
maths::vector2 SDFTextComponent::GetUnfixedRect() {
  LayOut();
  return layout_.size;
}

// A code point that occurs twice is listed twice.
std::vector<std::uint32_t> SDFTextComponent::GetEmojiUnicodes() const {
  std::vector<std::uint32_t> emoji;
  for (std::uint32_t cp : text::DecodeUtf8(Text))
    if (IsEmojiCodePoint(cp)) emoji.push_back(cp);
  return emoji;
}

void SDFTextComponent::SetEmojiBufferPool(const value::TablePtr& pool) {
  if (emojiRender_) emojiRender_->SetBufferPool(pool);
}

namespace {

using value::NativeType;

// Wraps typed accessors as a member of the class. The casts are unchecked, so the class must be
// bound to SDFTextComponent objects alone.
template <class F>
void Add(value::NativeClass& cls, const char* name, NativeType kind,
         std::function<value::Value(const SDFTextComponent&)> get, F set) {
  value::NativeMember m;
  m.name = name;
  m.kind = kind;
  m.get = [get](const value::NativeObject& o) { return get(static_cast<const SDFTextComponent&>(o)); };
  // The closure owns a copy of the name, as it outlives this call and needs it for the log.
  m.set = [set, member = std::string(name)](value::NativeObject& o, const value::Value& v) {
    if (set(static_cast<SDFTextComponent&>(o), v)) return true;
    corelib::LogError("SDFTextComponent." + member + ": the value is refused");
    return false;
  };
  cls.add(std::move(m));
}

// Joins a conversion and an assignment into one setter. A value that does not convert leaves the
// component unchanged and returns false, which Add logs as refused.
template <class T, class Convert, class Apply>
auto Setter(Convert convert, Apply apply) {
  return [convert, apply](SDFTextComponent& c, const value::Value& v) {
    const std::optional<T> converted = convert(v);
    if (converted) apply(c, *converted);
    return converted.has_value();
  };
}

void BindMembers(value::NativeClass& cls) {
  using C = SDFTextComponent;
  Add(
      cls, "Text", NativeType::DT_STRING, [](const C& c) { return value::Value(c.Text); },
      Setter<std::string>(AsText, [](C& c, const std::string& s) { c.Text = s; }));
  Add(
      cls, "Italic", NativeType::DT_BOOL, [](const C& c) { return value::Bool(c.Italic); },
      Setter<bool>(ToBoolean, [](C& c, bool b) { c.Italic = b; }));
  Add(
      cls, "Bold", NativeType::DT_BOOL, [](const C& c) { return value::Bool(c.Bold); },
      Setter<bool>(ToBoolean, [](C& c, bool b) { c.Bold = b; }));
  Add(
      cls, "WordSpace", NativeType::DT_FLOAT, [](const C& c) { return value::Num(c.WordSpace); },
      Setter<double>(ToNumber, [](C& c, double d) { c.WordSpace = static_cast<float>(d); }));
  Add(
      cls, "LineSpace", NativeType::DT_FLOAT, [](const C& c) { return value::Num(c.LineSpace); },
      Setter<double>(ToNumber, [](C& c, double d) { c.LineSpace = static_cast<float>(d); }));
  Add(
      cls, "FontPath", NativeType::DT_STRING, [](const C& c) { return value::Value(c.GetFontPath()); },
      Setter<std::string>(AsPath, [](C& c, const std::string& s) { c.SetFontPath(s); }));
  Add(
      cls, "FixedRect", NativeType::DT_VECTOR, [](const C& c) { return value::Value(c.FixedRect); },
      Setter<maths::vector2>(ToVector2, [](C& c, const maths::vector2& r) { c.FixedRect = r; }));
  Add(
      cls, "GradientTop", NativeType::DT_VECTOR, [](const C& c) { return value::Value(c.GradientTop); },
      Setter<maths::vector4>(ToVector4, [](C& c, const maths::vector4& v) { c.GradientTop = v; }));
  Add(
      cls, "GradientBottom", NativeType::DT_VECTOR, [](const C& c) { return value::Value(c.GradientBottom); },
      Setter<maths::vector4>(ToVector4, [](C& c, const maths::vector4& v) { c.GradientBottom = v; }));
}

}  // namespace

void InstallSDFTextComponent(value::ClassTable& classes, ISDFTextSystem& system) {
  // A repeated call stops here and binds nothing into the `classes` it was given.
  if (ComponentTypeRecord(CT_SDF_COM)) return;
  if (!RegisterComponentType(CT_SDF_COM, SDFTextComponent::Type(),
                             [&system](const std::shared_ptr<Node>& host) {
                               return std::make_shared<SDFTextComponent>(host, system);
                             }))
    return;
  BindMembers(classes.Install(SDFTextComponent::Type()));
}

}  // namespace glimmora::tamrixcore
