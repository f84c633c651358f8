/*
 * Plays a table of draws, ComicDraws, in which each entry names a material, its inputs and a
 * target. Initialize resolves the table's slot names into textureSlots_ and numberSlots_, indexed
 * by draw and entry, and creates the materials, drawables and targets. Process then runs the draws
 * in table order, since a draw can read a target that an earlier one wrote. The two look-up tables
 * can change between frames: Draw calls Follow, which calls Load when a field names a new path.
 */
#include "posteffect/stylise/comic.h"

#include <filesystem>

#include "platform/corelib/log.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

using T = ComicTarget;
using S = ComicSource;

// The position here is the index into targets_. ComicTarget gives that index directly and
// ComicSource gives it as the distance from kA, so the three orders must agree.
constexpr std::array<tamrixcore::SwapTag, 6> kTags = {tamrixcore::ST_SWAP_A, tamrixcore::ST_SWAP_B,
                                                      tamrixcore::ST_SWAP_C, tamrixcore::ST_SWAP_D,
                                                      tamrixcore::ST_SWAP_E, tamrixcore::ST_SWAP_F};

// Compares path text only, without touching the disk. With folder /data/pkg, /data/pkg/a.png gives
// a.png and passes, /data/other/a.png gives ../other/a.png and fails, and the folder itself gives
// a single dot and fails. The caller must normalise the path first.
bool Below(const std::filesystem::path& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::filesystem::path relative =
      path.lexically_relative(std::filesystem::path(folder).lexically_normal());
  return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute() && relative != ".";
}

}  // namespace

// Comic keeps a reference to its layout, so this one is a function static that lives until exit.
// The order of materials must match ComicMaterial, whose value indexes materials_.
const ComicLayout& LibraryComicLayout() {
  static const ComicLayout layout = [] {
    ComicLayout l;
    l.queue = 320;
    l.queueField = "Queue";
    l.materials = {"docs:material/labcolor.material", "docs:material/dirmap.material",
                   "docs:material/dirblur.material",  "docs:material/dirfinal.material",
                   "docs:material/disgauss.material", "docs:material/outline1.material",
                   "docs:material/outline2.material", "docs:material/comic.material"};
    l.preLutField = "preLutPath";
    l.lutField = "lutPath";
    l.preLutDefault = "comm:documents/texture/posteffect/lut_pre.png";
    l.lutDefault = "comm:documents/texture/posteffect/lut_ramp.png";
    // A table whose path changes after Initialize is therefore loaded with nearest filtering,
    // unlike the one it replaces.
    l.firstTables = TextureLoad::Linear();
    l.laterTables = TextureLoad::Nearest();
    l.passForm = true;
    l.publishes = true;
    l.uLopVector = true;
    l.confineTables = true;
    return l;
  }();
  return layout;
}

bool OpensInsideKnownFolders(const corelib::IFileSystem& files, std::string_view path) {
  if (!corelib::PathPrefixOf(path).empty()) return true;
  if (const auto confined = files.Confine(path); confined && !confined->folder.empty()) return true;
  // Dot segments are folded before the comparison: /data/pkg/../x.png becomes /data/x.png, which
  // is not below /data/pkg.
  const std::filesystem::path normal = std::filesystem::path(std::string(path)).lexically_normal();
  if (!normal.is_absolute()) return false;
  for (std::string_view prefix : corelib::kPathPrefixes)
    if (Below(normal, files.GetRoot(prefix))) return true;
  return false;
}

std::optional<int> Comic::Initialize(EffectHost& host, maths::vector2 size) {
  if (!layout_.queueField.empty()) SetField(layout_.queueField, value::Int(layout_.queue));
  SetDefault("saturation", value::Num(1.0));
  SetDefault("uLop", layout_.uLopVector ? value::Value(maths::vector1{8.0f}) : value::Num(8.0));
  SetDefault("smooth", value::Num(1.0));
  SetDefault(layout_.lutField, value::Value(std::string(layout_.lutDefault)));
  SetDefault(layout_.preLutField, value::Value(std::string(layout_.preLutDefault)));
  preLut_.field = layout_.preLutField;
  lut_.field = layout_.lutField;
  for (Table* table : {&preLut_, &lut_}) {
    const value::Value field = Field(table->field);
    if (auto texture = field.asHandleOf<tamrixcore::TextureEntity>()) table->texture = texture;
    if (const std::string* path = field.asString()) Load(*table, *path, layout_.firstTables);
  }
  for (std::string_view slot : ComicSlots()) host.NewParameterSlot(tamrixcore::UNIFORM, slot);
  texelSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_uOs");
  const auto draws = ComicDraws();
  // Slots are kept per draw rather than per material, because there are more draws than materials
  // and one material can serve several draws with different inputs.
  for (std::size_t d = 0; d < draws.size(); ++d) {
    for (std::size_t i = 0; i < draws[d].textures.size(); ++i)
      if (!draws[d].textures[i].slot.empty())
        textureSlots_[d][i] = host.NewParameterSlot(tamrixcore::UNIFORM, draws[d].textures[i].slot);
    for (std::size_t i = 0; i < draws[d].numbers.size(); ++i)
      if (!draws[d].numbers[i].slot.empty())
        numberSlots_[d][i] = host.NewParameterSlot(tamrixcore::UNIFORM, draws[d].numbers[i].slot);
  }
  for (std::size_t i = 0; i < layout_.materials.size(); ++i) {
    const std::string path = AssembledPath(files_, layout_.materials[i]);
    // The two forms differ in where the material comes from: the pass form creates it apart from
    // the drawable and hands it to the draw call, while the push form builds the drawable from the
    // path and takes the material that comes with it.
    if (layout_.passForm) {
      materials_[i] = host.CreateMaterial(path);
      drawables_[i] = host.CreateRenderObject();
    } else {
      drawables_[i] = host.CreateRenderObject(path);
      materials_[i] = drawables_[i].material;
    }
  }
  const auto bind = [&](ComicMaterial material, const Table& table) {
    const gpu::MaterialHandle handle = materials_[static_cast<std::size_t>(material)];
    if (handle && table.texture)
      host.SetParameter(handle, host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_uLut"),
                        value::Value(table.texture));
  };
  bind(ComicMaterial::kLabColor, preLut_);
  bind(ComicMaterial::kComic, lut_);
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    targets_[i] = host.CreateRenderTarget(kTags[i], size);
    host.SetResizeviewFlag(targets_[i], false);
  }
  size_ = size;
  if (layout_.publishes)
    for (std::string_view field : {std::string_view("saturation"), std::string_view("uLop"),
                                   std::string_view("smooth"), layout_.lutField, layout_.preLutField})
      host.RegisterScriptParameter(field);
  return layout_.queue;
}

void Comic::Load(Table& table, const std::string& path, const TextureLoad& load) {
  // Recorded before either early exit, so that Follow finds a failed path equal to the field on
  // the next frame and neither loads nor logs it again.
  table.lastPath = path;
  if (layout_.confineTables && !OpensInsideKnownFolders(files_, path)) {
    corelib::LogError("post effect " + Host().Entity().GetName() + ": the table " + path +
                      " lies outside every package and built-in folder; the table in use stays");
    return;
  }
  tamrixcore::TexturePtr texture = Host().LoadTexture(path, load);
  if (texture) table.texture = std::move(texture);  // a failure is logged by the host; the old table stays
}

// A texture in the field wins over any path loaded before. A field of neither kind, or a path
// equal to lastPath, leaves the bound table alone.
void Comic::Follow(Table& table) {
  const value::Value field = Field(table.field);
  if (auto texture = field.asHandleOf<tamrixcore::TextureEntity>()) {
    table.texture = texture;
    return;
  }
  if (const std::string* path = field.asString(); path && *path != table.lastPath)
    Load(table, *path, layout_.laterTables);
}

// Covers only the scene and the scratch targets. Draw handles kPreLut and kLut before calling
// this, as neither names a target. A source two past kA gives targets_[2], tagged ST_SWAP_C.
gpu::TextureHandle Comic::TextureOf(ComicSource source, gpu::RenderTargetHandle scene) {
  if (source == S::kScene) return Host().GetAttachment(scene, tamrixcore::TA_COLOR_0);
  const auto index = static_cast<std::size_t>(source) - static_cast<std::size_t>(S::kA);
  return Host().GetAttachment(targets_[index], tamrixcore::TA_COLOR_0);
}

// A field of another kind falls back to the constant in the draw's entry, not to the last value
// read.
float Comic::Number(const ComicNumber& number) {
  if (number.field.empty()) return number.value;
  return ScalarOf(Field(number.field)).value_or(number.value);
}

// Sets the entry's inputs right before drawing, since a material shared between draws would
// otherwise keep what the previous one sent.
void Comic::Draw(gpu::RenderContext& context, std::size_t index, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  const ComicDraw& draw = ComicDraws()[index];
  const auto which = static_cast<std::size_t>(draw.material);
  const gpu::MaterialHandle material = materials_[which];
  const gpu::RenderTargetHandle target =
      draw.target == T::kOutput ? output : targets_[static_cast<std::size_t>(draw.target)];
  if (layout_.passForm) {
    if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  } else {
    if (!context.PushRenderTarget(target)) return;
    context.ClearBuffer(gpu_engine::ClearFlagsOf(tamrixcore::CF_COLOR));
  }
  if (material) {
    // Stops at the first empty slot, so used entries must be packed at the front: one after a gap
    // would get a slot in Initialize but never be sent.
    for (std::size_t i = 0; i < draw.textures.size() && !draw.textures[i].slot.empty(); ++i) {
      const ComicTexture& texture = draw.textures[i];
      const int slot = textureSlots_[index][i];
      if (texture.source == S::kPreLut || texture.source == S::kLut) {
        Table& table = texture.source == S::kPreLut ? preLut_ : lut_;
        Follow(table);
        if (table.texture) host.SetParameter(material, slot, value::Value(table.texture));
        continue;
      }
      host.SetParameter(material, slot, gpu::UniformValue(TextureOf(texture.source, scene)));
    }
    for (std::size_t i = 0; i < draw.numbers.size() && !draw.numbers[i].slot.empty(); ++i)
      host.SetParameter(material, numberSlots_[index][i], gpu::UniformValue(Number(draw.numbers[i])));
    if (draw.texelSize) {
      // A zero or negative side counts as 1, which avoids a division by zero. A view of 1280 by
      // 720 gives about (0.00078, 0.00139).
      const float width = size_.x > 0.0f ? size_.x : 1.0f, height = size_.y > 0.0f ? size_.y : 1.0f;
      host.SetParameter(material, texelSlot_, gpu::UniformValue(maths::vector2(1.0f / width, 1.0f / height)));
    }
    if (layout_.passForm)
      context.Draw(drawables_[which], material);
    else
      context.Draw(drawables_[which]);
  }
  if (layout_.passForm) context.EndRenderPass();
}

void Comic::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                    gpu::RenderTargetHandle output) {
  for (std::size_t i = 0; i < ComicDraws().size(); ++i) Draw(context, i, scene, output);
  // The push form ends nothing inside Draw, so a pass still open after the last draw is ended
  // here.
  if (context.InPass()) context.EndRenderPass();
}

}  // namespace glimmora::posteffect
