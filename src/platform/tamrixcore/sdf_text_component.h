#pragma once
// SDFTextComponent (CT_SDF_COM): a text drawn from a signed-distance-field atlas by its node's render
// component. Its properties (Text, Italic, Bold, WordSpace, LineSpace, FontPath, FixedRect and the
// gradient colours) are read from scene bundles; RenderText lays the text out anew from them (see
// sdf_text_layout.h) and hands the glyph quads to the node's render, which it makes with the SDF font
// material when the node has none. The laid-out size (GetUnfixedRect) is in layout units, 100 to a
// unit of node space.
//
// Colour: SetColor colours every glyph; SetGradientColor colours them from GradientTop at the top of
// the text to GradientBottom at its bottom. Bold widens the glyph edge by kBoldWidening of the
// distance field. The emoji of the text (code points drawn as pictures) are not glyphs of the font:
// GetEmojiUnicodes lists them, and the host's pictures of them arrive through SetEmojiBufferPool for
// the emoji renderer, which draws in its own render order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/sdf_text_layout.h"
#include "value/class_table_fwd.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

class CameraComponent;
class ISDFTextSystem;
class RenderComponent;

inline constexpr const char* kSDFTextMaterial = "comm:documents/material/sdffont2d.mat";
inline constexpr float kBoldWidening = 0.08f;

// The renderer of a text's emoji pictures: its render order and the pictures the host handed over.
class SDFEmojiRender {
 public:
  void SetRenderOrder(int order) { renderOrder_ = order; }
  int GetRenderOrder() const { return renderOrder_; }
  void SetBufferPool(value::TablePtr pool) { pool_ = std::move(pool); }
  const value::TablePtr& BufferPool() const { return pool_; }

 private:
  int renderOrder_ = 0;
  value::TablePtr pool_;
};

class SDFTextComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  SDFTextComponent(const std::shared_ptr<Node>& host, ISDFTextSystem& system);

  std::string Text;
  bool Italic = false;
  bool Bold = false;
  float WordSpace = 0.0f;
  float LineSpace = 0.0f;
  maths::vector2 FixedRect{0.0f};
  maths::vector4 GradientTop{1.0f};
  maths::vector4 GradientBottom{1.0f};

  const std::string& GetFontPath() const { return fontPath_; }
  // Takes the font as a path description; the next RenderText uses it.
  void SetFontPath(const std::shared_ptr<const PathMetadata>& font);
  void SetFontPath(const std::string& path) { fontPath_ = path; }

  // Null when emoji are not drawn by this text.
  SDFEmojiRender* EmojiRender() { return emojiRender_.get(); }
  // Lays the text out and hands the quads to the node's render; false, logged, without a font.
  bool RenderText();
  void SetColor(const maths::vector4& rgba);
  void SetGradientColor();
  const maths::vector4& GetColor() const { return colour_; }
  bool UsesGradient() const { return gradient_; }
  void SetMainCamera(const std::shared_ptr<CameraComponent>& camera) { mainCamera_ = camera; }
  std::shared_ptr<CameraComponent> GetMainCamera() const { return mainCamera_.lock(); }
  // Width and height of the text in layout units, as its current properties lay it out.
  maths::vector2 GetUnfixedRect();
  // The emoji code points of the text, in text order.
  std::vector<std::uint32_t> GetEmojiUnicodes() const;
  void SetEmojiBufferPool(const value::TablePtr& pool);
  int RenderCount() const { return renders_; }

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  std::shared_ptr<RenderComponent> TextRender();
  // Hands the laid-out glyphs, in the current colours, to the node's render.
  void BuildMesh();
  // Lays out (when needed), builds the mesh and binds the atlas; false without a font.
  bool Redraw();
  // Lays the text out when its properties changed since the last layout; false without a font.
  bool LayOut();

  ISDFTextSystem& system_;
  std::string fontPath_;
  std::unique_ptr<SDFEmojiRender> emojiRender_ = std::make_unique<SDFEmojiRender>();
  maths::vector4 colour_{1.0f};
  bool gradient_ = false;
  std::weak_ptr<CameraComponent> mainCamera_;
  SDFTextLayout layout_;
  bool laidOut_ = false;
  struct Inputs {
    std::string text, font;
    float wordSpace = 0.0f, lineSpace = 0.0f;
    bool italic = false;
    bool operator==(const Inputs&) const = default;
  } laidOutFrom_;
  int renders_ = 0;
};

// Registers the component type with the runtime's class table and component makers, over the
// runtime's SDF text system; its stored members come with it, in `classes`.
void InstallSDFTextComponent(value::ClassTable& classes, ISDFTextSystem& system);

}  // namespace glimmora::tamrixcore
