#include "filter/comic/comic_effect.h"

#include <memory>
#include <string>

#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::filter {
namespace {

using T = ComicTarget;
using M = ComicMaterial;
using S = ComicSource;

constexpr std::array<std::string_view, 8> kMaterials = {
    "docs:/material/labcolor.material", "docs:/material/dirmap.material",
    "docs:/material/dirblur.material",  "docs:/material/dirfinal.material",
    "docs:/material/disgauss.material", "docs:/material/outline1.material",
    "docs:/material/outline2.material", "docs:/material/comic.material",
};

constexpr std::array<std::string_view, 22> kSlots = {
    "UNIFORM_uGa",  "UNIFORM_uHiu", "UNIFORM_uVer",         "UNIFORM_uOs",     "UNIFORM_uJhi", "UNIFORM_uKj",
    "UNIFORM_uTau", "UNIFORM_uS",   "UNIFORM_uOin",         "UNIFORM_uEfa",    "UNIFORM_uWad", "UNIFORM_uEds",
    "UNIFORM_uLop", "TEXTURE_Lab",  "TEXTURE_uLut",         "TEXTURE_Outline", "TEXTURE_uDab", "TEXTURE_uBwm",
    "TEXTURE_uHam", "TEXTURE_uTua", "UNIFORM_uSaturantion", "UNIFORM_uSmooth",
};

// The guided smoothing's numbers, uEds choosing along the edges (0) or across them (1).
constexpr std::array<ComicNumber, 5> Smoothing(float across) {
  return {{{"UNIFORM_uEfa", 72.0f, {}},
           {"UNIFORM_uWad", 0.0036125f, {}},
           {"UNIFORM_uEds", across, {}},
           {"UNIFORM_uVer", 2.0f, {}},
           {}}};
}

const std::array<ComicDraw, 11> kDraws = {{
    {T::kB,
     M::kLabColor,
     {{{"TEXTURE_uDab", S::kScene}, {"TEXTURE_uLut", S::kPreLut}, {}}},
     {{{"UNIFORM_uGa", 1.0f, {}}, {}, {}, {}, {}}},
     false},
    {T::kC,
     M::kDirMap,
     {{{"TEXTURE_Lab", S::kB}, {}, {}}},
     {{{"UNIFORM_uVer", 2.0f, {}}, {}, {}, {}, {}}},
     true},
    {T::kA,
     M::kDirBlur,
     {{{"TEXTURE_uDab", S::kC}, {}, {}}},
     {{{"UNIFORM_uHiu", 8.0f, {}}, {"UNIFORM_uVer", 2.0f, {}}, {}, {}, {}}},
     true},
    {T::kC,
     M::kDirFinal,
     {{{"TEXTURE_uDab", S::kA}, {}, {}}},
     {{{"UNIFORM_uHiu", 8.0f, {}}, {"UNIFORM_uVer", 2.0f, {}}, {}, {}, {}}},
     true},
    {T::kA, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kB}, {}}}, Smoothing(0.0f), true},
    {T::kD, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kA}, {}}}, Smoothing(1.0f), true},
    {T::kE,
     M::kOutline1,
     {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kB}, {}}},
     {{{"UNIFORM_uHiu", 4.6818f, {}},
       {"UNIFORM_uTau", 0.007095f, {}},
       {"UNIFORM_uVer", 2.0f, {}},
       {"UNIFORM_uSmooth", 1.0f, "smooth"},
       {}}},
     true},
    {T::kA, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kD}, {}}}, Smoothing(0.0f), true},
    {T::kD, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kA}, {}}}, Smoothing(1.0f), true},
    {T::kF,
     M::kOutline2,
     {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uTua", S::kE}, {}}},
     {{{"UNIFORM_uHiu", 200.0f, {}},
       {"UNIFORM_uJhi", 0.728824f, {}},
       {"UNIFORM_uKj", 0.514706f, {}},
       {"UNIFORM_uVer", 2.0f, {}},
       {}}},
     true},
    {T::kOutput,
     M::kComic,
     {{{"TEXTURE_Lab", S::kD}, {"TEXTURE_uLut", S::kLut}, {"TEXTURE_Outline", S::kF}}},
     {{{"UNIFORM_uS", 0.0f, {}},
       {"UNIFORM_uLop", 8.0f, "uLop"},
       {"UNIFORM_uOin", 0.0f, {}},
       {"UNIFORM_uSaturantion", 1.0f, "saturation"},
       {}}},
     false},
}};

constexpr std::array<tamrixcore::SwapTag, 6> kTags = {tamrixcore::ST_SWAP_A, tamrixcore::ST_SWAP_B,
                                                      tamrixcore::ST_SWAP_C, tamrixcore::ST_SWAP_D,
                                                      tamrixcore::ST_SWAP_E, tamrixcore::ST_SWAP_F};

}  // namespace

std::span<const ComicDraw> ComicDraws() {
  return kDraws;
}

std::span<const std::string_view> ComicMaterialPaths() {
  return kMaterials;
}

std::span<const std::string_view> ComicSlots() {
  return kSlots;
}

void ComicEffect::SetDefault(std::string_view field, const value::Value& value) {
  if (Field(field).isNil()) SetField(field, value);
}

std::optional<int> ComicEffect::Initialize(posteffect::EffectHost& host, maths::vector2 size) {
  SetDefault("preImagePath", value::Value(std::string("ress:filter/resource/lut_pre.png")));
  SetDefault("imagePath", value::Value(std::string("ress:filter/resource/lut.png")));
  SetDefault("saturation", value::Num(1.0));
  SetDefault("smooth", value::Num(1.0));
  SetDefault("uLop", value::Num(8.0));
  preLutTexture_ = preLut_.Read(host, Field("preImagePath"));
  lutTexture_ = lut_.Read(host, Field("imagePath"));
  for (std::string_view slot : kSlots) host.NewParameterSlot(tamrixcore::UNIFORM, slot);
  texelSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_uOs");
  for (std::size_t d = 0; d < kDraws.size(); ++d) {
    for (std::size_t i = 0; i < kDraws[d].textures.size(); ++i)
      if (!kDraws[d].textures[i].slot.empty())
        textureSlots_[d][i] = host.NewParameterSlot(tamrixcore::UNIFORM, kDraws[d].textures[i].slot);
    for (std::size_t i = 0; i < kDraws[d].numbers.size(); ++i)
      if (!kDraws[d].numbers[i].slot.empty())
        numberSlots_[d][i] = host.NewParameterSlot(tamrixcore::UNIFORM, kDraws[d].numbers[i].slot);
  }
  for (std::size_t i = 0; i < kMaterials.size(); ++i) {
    const std::optional<std::string> resolved = files_.PathAssembly(kMaterials[i]);
    drawables_[i] = host.CreateRenderObject(resolved ? *resolved : std::string(kMaterials[i]));
  }
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    targets_[i] = host.CreateRenderTarget(kTags[i], size);
    host.SetResizeviewFlag(targets_[i], false);
  }
  size_ = size;
  return kQueue;
}

gpu::TextureHandle ComicEffect::TextureOf(ComicSource source, gpu::RenderTargetHandle scene) {
  switch (source) {
    case S::kScene:
      return Host().GetAttachment(scene, tamrixcore::TA_COLOR_0);
    case S::kPreLut:
    case S::kLut:
      return {};
    default:
      break;
  }
  const auto index = static_cast<std::size_t>(source) - static_cast<std::size_t>(S::kA);
  return Host().GetAttachment(targets_[index], tamrixcore::TA_COLOR_0);
}

float ComicEffect::Number(const ComicNumber& number) {
  if (number.field.empty()) return number.value;
  const std::optional<float> read = posteffect::ScalarOf(Field(number.field));
  return read.value_or(number.value);
}

void ComicEffect::Draw(gpu::RenderContext& context, std::size_t index, gpu::RenderTargetHandle scene,
                       gpu::RenderTargetHandle output) {
  posteffect::EffectHost& host = Host();
  const ComicDraw& draw = kDraws[index];
  const gpu::RenderObject& drawable = drawables_[static_cast<std::size_t>(draw.material)];
  const gpu::RenderTargetHandle target =
      draw.target == T::kOutput ? output : targets_[static_cast<std::size_t>(draw.target)];
  if (!context.PushRenderTarget(target)) return;
  context.ClearBuffer(tamrixcore::CF_COLOR);
  if (!drawable.material) return;
  for (std::size_t i = 0; i < draw.textures.size() && !draw.textures[i].slot.empty(); ++i) {
    const ComicTexture& texture = draw.textures[i];
    const int slot = textureSlots_[index][i];
    if (texture.source == S::kPreLut || texture.source == S::kLut) {
      const tamrixcore::TexturePtr& table = texture.source == S::kPreLut ? preLutTexture_ : lutTexture_;
      if (table) host.SetParameter(drawable.material, slot, value::Value(table));
      continue;
    }
    host.SetParameter(drawable.material, slot, gpu::UniformValue(TextureOf(texture.source, scene)));
  }
  for (std::size_t i = 0; i < draw.numbers.size() && !draw.numbers[i].slot.empty(); ++i)
    host.SetParameter(drawable.material, numberSlots_[index][i], gpu::UniformValue(Number(draw.numbers[i])));
  if (draw.texelSize) {
    const float width = size_.x > 0.0f ? size_.x : 1.0f, height = size_.y > 0.0f ? size_.y : 1.0f;
    host.SetParameter(drawable.material, texelSlot_,
                      gpu::UniformValue(maths::vector2(1.0f / width, 1.0f / height)));
  }
  context.Draw(drawable);
}

void ComicEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                          gpu::RenderTargetHandle output) {
  preLutTexture_ = preLut_.Read(Host(), Field("preImagePath"));
  lutTexture_ = lut_.Read(Host(), Field("imagePath"));
  for (std::size_t i = 0; i < kDraws.size(); ++i) Draw(context, i, scene, output);
  if (context.InPass()) context.EndRenderPass();
}

void RegisterComicEffect(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                         const corelib::IFileSystem& files) {
  tamrixcore::IMaterialSystem* slots = &materials;
  const corelib::IFileSystem* paths = &files;
  catalogue.Register(std::string(kComicPath), [slots, paths](tamrixcore::PostEffectEntity& entity,
                                                             gpu_engine::EngineResources& resources) {
    return std::make_unique<ComicEffect>(posteffect::EffectServices{entity, resources, *slots}, *paths);
  });
}

}  // namespace glimmora::filter
