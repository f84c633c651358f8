#pragma once
// The comic picture (comic_passes.h): eleven passes over six full-size scratch targets (ST_SWAP_A to
// ST_SWAP_F, made once at Initialize and pinned: a resize changes only the texel size sent from the
// next frame). One class serves every comic of the runtime; what differs between them is data, a
// ComicLayout: the queue and its field, the material paths (each resolved with the file service's
// PathAssembly), the names and defaults of the two table fields, how the tables are loaded, the
// form of the passes and what is published.
//
// Fields: `saturation` (number 1.0), `smooth` (number 1.0) and `uLop` (8.0, a one-component value in
// the library's layout) reach their passes every frame (a number or a one-component value); the two
// table fields name images (prefixed or absolute) or hold textures. A path that differs from the one
// loaded last is loaded in the pass that reads it (the pre table in pass 1, the ramp in pass 11),
// with the layout's later filtering; a path that cannot be loaded, or an absolute path outside every
// package folder and built-in root where the layout confines them, is logged and the table bound
// before stays. The failed path is remembered, so it is not tried again until the field changes.
#include <array>
#include <string>
#include <string_view>

#include "platform/corelib/file_system.h"
#include "posteffect/effect.h"
#include "posteffect/stylise/comic_passes.h"

namespace glimmora::posteffect {

struct ComicLayout {
  int queue = 320;
  std::string_view queueField;  // the field that keeps the queue (empty: none)
  std::array<std::string_view, 8> materials;
  std::string_view preLutField, lutField;
  std::string_view preLutDefault, lutDefault;
  TextureLoad firstTables;  // the tables loaded by Initialize
  TextureLoad laterTables;  // every table loaded after a field changed
  bool passForm = true;     // BeginRenderPass .. EndRenderPass; else the push form
  bool publishes = false;   // saturation, uLop, smooth and the two table fields, in that order
  bool uLopVector = false;  // uLop's default a one-component value (else a number)
  bool confineTables = false;
};

// The library's "comic" ("comm:script/tamrixengine/posteffect/comic").
const ComicLayout& LibraryComicLayout();

// Whether an image path opens inside a known folder: a prefixed path (its prefix's folder keeps it),
// or an absolute one below a package folder or a built-in root.
bool OpensInsideKnownFolders(const corelib::IFileSystem& files, std::string_view path);

class Comic final : public Effect {
 public:
  Comic(const EffectServices& services, const corelib::IFileSystem& files, const ComicLayout& layout)
      : Effect(services), files_(files), layout_(layout) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { size_ = size; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  // One look-up table: the texture bound and the path loaded last.
  struct Table {
    std::string_view field;
    tamrixcore::TexturePtr texture;
    std::string lastPath;
  };
  void Load(Table& table, const std::string& path, const TextureLoad& load);
  void Follow(Table& table);
  gpu::TextureHandle TextureOf(ComicSource source, gpu::RenderTargetHandle scene);
  float Number(const ComicNumber& number);
  void Draw(gpu::RenderContext& context, std::size_t index, gpu::RenderTargetHandle scene,
            gpu::RenderTargetHandle output);

  const corelib::IFileSystem& files_;
  const ComicLayout& layout_;
  maths::vector2 size_{1, 1};
  std::array<gpu::RenderObject, 8> drawables_{};
  std::array<gpu::MaterialHandle, 8> materials_{};
  std::array<gpu::RenderTargetHandle, 6> targets_{};
  Table preLut_, lut_;
  int texelSlot_ = -1;
  // The slots of each pass's textures and numbers, resolved at Initialize.
  std::array<std::array<int, 3>, 11> textureSlots_{};
  std::array<std::array<int, 5>, 11> numberSlots_{};
};

}  // namespace glimmora::posteffect
