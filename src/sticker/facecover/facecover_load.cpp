// facecover: loading an entry.
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"
#include "sticker/entry/package_path.h"
#include "sticker/facecover/facecover.h"
#include "sticker/template/facedefined.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {
using namespace tamrixcore;
namespace fd = facedefined;

int Slot(runtime::Runtime& runtime, std::string_view name) {
  return runtime.Get<Engine>().GetMaterialSystem().NewParameterSlot(UNIFORM, name);
}

// Reads a two-element list with 1-based indices, so {10, 20} gives x 10 and y 20. A value that is
// no table, or a missing or non-numeric element, gives nullopt, which ParseConfig uses to reject
// an entry without a position.
std::optional<maths::vector2> PairOf(const value::Value& value) {
  const value::Table* list = value.tablePointer();
  if (!list) return std::nullopt;
  const auto x = list->rawget(value::Value::integer(1)).asNumber();
  const auto y = list->rawget(value::Value::integer(2)).asNumber();
  if (!x || !y) return std::nullopt;
  return maths::vector2(static_cast<float>(*x), static_cast<float>(*y));
}

// The last path component (all of it without a "/").
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TexturePtr LoadOverlayTexture(IResourceSystem& resources, const std::string& path) {
  // The overlays of every head (and of every part naming the same file) show one texture: the
  // picture is decoded and uploaded once, and lives while an overlay holds it.
  const std::string key = "overlay\n" + path;
  if (TexturePtr shared = resources.AcquireFileTexture(key)) return shared;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(
      TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_BORDER, TW_CLAMP_TO_BORDER, TF_LINEAR, TF_LINEAR, path));
  // ParseConfig may read the texture's size right after loading, so the job is synchronous.
  texture->SetJobType(JT_SYNCHRONOUS);
  // A failed texture is returned as null before it is shared, so a later call with the same path
  // tries again instead of finding a broken entry.
  if (path.empty() || !texture->CreateResource()) return nullptr;
  resources.ShareFileTexture(key, texture);
  return texture;
}

facecover::facecover(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : maincamera(std::move(camera)), trigger_(std::make_shared<FacecoverTrigger>(*this)), runtime_(runtime) {
  // The node starts hidden; the agent's Show or SetShow makes it visible.
  SetShow(false);
  slots_ = {Slot(runtime_, "TEXTURE_BACKG"),       Slot(runtime_, "TEXTURE_BACKG_RGB"),
            Slot(runtime_, "TEXTURE_BACKG_ALPHA"), Slot(runtime_, "TEXTURE_LUT"),
            Slot(runtime_, "UNIFORM_ALPHACOF"),    Slot(runtime_, "UNIFORM_FACETEXPARA"),
            Slot(runtime_, "TEXTURE_DIFFUSE"),     Slot(runtime_, "UNIFORM_LIPTABLE")};
}

TexturePtr facecover::LoadTexture(const std::string& path) const {
  return LoadOverlayTexture(runtime_.Get<Engine>().GetResourceSystem(), path);
}

// Loads a folder of numbered frames named after the last part of imagePath. False means the
// sequence itself cannot be used and makes ParseConfig fail; a first frame that does not load is
// reported through texturesMade instead, and parsing goes on.
bool facecover::LoadSequence(const std::string& imagePath, const std::string& folder,
                             const CompressRecord& compress, bool& texturesMade) {
  const std::optional<std::string> frames =
      PackageFile(runtime_.Get<corelib::IFileSystem>(), folder, imagePath);
  if (!frames) return false;
  const std::string frameFolder = *frames + "/";
  const std::string base = BaseName(imagePath);
  const DigitSearch found =
      SearchFrameDigits(runtime_.Get<corelib::IFileSystem>(), frameFolder, base, compress);
  // Zero digits means that no frame 0 was found under any tried name, so a sequence has to start
  // at 0.
  if (found.digits == 0) {
    core::ERROR("facecover: file count failed or ext not matched");
    return false;
  }
  const FramePatterns names = FrameNamePatterns(base, found, compress);
  const std::string alphaPath = texturesplit ? frameFolder + names.alpha : std::string();
  if (!texturereader.SequentialLoad(kVersion1FrameRate, true, 0, frameFolder + names.colour, alphaPath))
    return false;
  texturereader.TryKeepTexture();
  texturereader.Preloading();
  bseq = true;
  const render::NumberedPattern colour = *render::NumberedPattern::Parse(names.colour);
  // Frame 0 is also loaded as an ordinary texture: BindPicture needs something to bind, and
  // ParseConfig takes the picture size from it when the entry gives none.
  texture = LoadTexture(frameFolder + colour.Name(0));
  texturesMade = texture != nullptr;
  if (texturesplit) {
    alphatexture = LoadTexture(frameFolder + render::NumberedPattern::Parse(names.alpha)->Name(0));
    texturesMade = texturesMade && alphatexture;
  }
  return true;
}

// A path containing the picture extension is a still image, and one without it names a frame
// folder. An empty extension matches every path, so then all paths count as still images. Missing
// still files leave the result true and clear texturesMade. The caller must have checked that
// imagePath is a string.
bool facecover::LoadPicture(const value::Table& entry, const std::string& folder,
                            const CompressRecord& compress, bool& texturesMade) {
  const std::string imagePath = *entry.rawget("imagePath").asString();
  if (!ContainsExtension(imagePath, textureext))
    return LoadSequence(imagePath, folder, compress, texturesMade);
  bseq = false;
  if (texturesplit) {
    // The path acts as a format here: "eye%s.png" with the suffix "_rgb" gives "eye_rgb.png", and
    // the alpha suffix gives the second file.
    const auto colour =
        PackageFile(runtime_.Get<corelib::IFileSystem>(), folder, FormatText(imagePath, compress.rgbFix));
    const auto alpha =
        PackageFile(runtime_.Get<corelib::IFileSystem>(), folder, FormatText(imagePath, compress.alphaFix));
    texture = colour ? LoadTexture(*colour) : nullptr;
    alphatexture = alpha ? LoadTexture(*alpha) : nullptr;
    texturesMade = texture && alphatexture;
    return true;
  }
  const auto file = PackageFile(runtime_.Get<corelib::IFileSystem>(), folder, imagePath);
  texture = file ? LoadTexture(*file) : nullptr;
  texturesMade = texture != nullptr;
  return true;
}

// Computes the scale (x, y) and offset (z, w) that turn a canvas fraction into a picture fraction.
// With a canvas 1000 wide and a picture 250 wide at x 500, the scale is 4 and the offset -2, so
// canvas fraction 0.5 maps to 0 and 0.75 to 1. ParseConfig must have set imageSize and checked
// position first.
void facecover::SetFaceTexPara(const value::Table& entry) {
  const fd::Size canvas = fd::Template().cavasSize;
  const maths::vector2 position = *PairOf(entry.rawget("position"));
  // A size of zero or less is replaced by 1 to keep the divisions finite.
  const float w = imageSize.x > 0 ? imageSize.x : 1.0f, h = imageSize.y > 0 ? imageSize.y : 1.0f;
  facetexpara = maths::vector4(static_cast<float>(canvas.width) / w, static_cast<float>(canvas.height) / h,
                               -position.x / w, -position.y / h);
  SetSlot(slots_.facetexpara, value::Value(facetexpara));
}

void facecover::BindPicture() {
  // Split pictures use separate colour and alpha slots and return before the lip table is bound. A
  // null texture is skipped, leaving its slot as it was.
  if (texturesplit) {
    if (texture) SetSlot(slots_.backgRgb, value::Value(texture));
    if (alphatexture) SetSlot(slots_.backgAlpha, value::Value(alphatexture));
    return;
  }
  if (texture) SetSlot(slots_.backg, value::Value(texture));
  BindLipTable();
}

// Reports two things: bParse tells whether the entry could be set up at all, and the result also
// tells whether its textures loaded. An entry is refused without an imagePath string, a numeric
// position pair, a package folder or a face mesh.
bool facecover::ParseConfig(const value::Value& config, const ParseParameters& para,
                            const value::Value& compress_root) {
  bParse = false;
  const value::Table* entry = config.tablePointer();
  if (!entry || !entry->rawget("imagePath").asString() || !PairOf(entry->rawget("position")) ||
      para.folder.empty())
    return false;
  const double scale = entry->rawget("imageScale").asNumber().value_or(1.0);
  const CompressRecord compress = ReadCompressRecord(compress_root);
  texturesplit = compress.split;
  textureext = compress.ext;
  // The mesh and the head index must be set before CreateResource, which takes its streams from
  // the one and its vertex buffer name from the other.
  facecoverpri = para.facecoverpri;
  if (!facecoverpri) return false;
  headIndex = para.headIndex.value_or(0);
  bool texturesMade = true;
  if (!LoadPicture(*entry, para.folder, compress, texturesMade)) return false;
  const std::string* lip = entry->rawget("lipTablePath").asString();
  if (lip && ContainsExtension(*lip, textureext)) {
    const auto file = PackageFile(runtime_.Get<corelib::IFileSystem>(), para.folder, *lip);
    liptexture = file ? LoadTexture(*file) : nullptr;
    texturesMade = texturesMade && liptexture;
  }
  // The size given in the entry wins over the loaded texture's, so a texture stored at another
  // resolution still covers the same canvas area. With 512 by 256 and imageScale 0.5 the picture
  // measures 256 by 128 canvas units.
  const std::optional<maths::vector2> original = PairOf(entry->rawget("original_image_size"));
  imageSize = (original ? *original : (texture ? texture->GetSize() : maths::vector2(0.0f))) *
              static_cast<float>(scale);
  BindPicture();
  const std::string* tag = entry->rawget("tag").asString();
  blendIndex = tag ? fd::BlendIndexOf(*tag) : 1;
  // GetMaterialPath is virtual and depends on texturesplit, so the compress record has to be read
  // before this.
  trianglenode::CreateResource(GetMaterialPath(blendIndex));
  SetLocalPosition(0, 0, 0);
  trigger_->triggerType = entry->rawget("triggerType").asInteger().value_or(0);
  trigger_->triggerLoop = entry->rawget("triggerLoop").asNumber().value_or(0);
  trigger_->triggerDelay = entry->rawget("triggerDelay").asNumber();
  trigger_->triggerStop = entry->rawget("triggerStop").asBoolean();
  bParse = true;
  trigger_->stateType = behdefined::stateType::NULL_STATE;
  SetFaceTexPara(*entry);
  std::optional<double> z = entry->rawget("zPosition").asNumber();
  if (!z) z = para.zPos;
  addIndex = para.addIndex.value_or(0);
  // This call is virtual too, so a subclass receives the z position and applies its own offset.
  SetRenderOrder(z.value_or(0.0));
  SetSlot(slots_.alphacof, value::Value::number(1.0));
  return texturesMade;
}

}  // namespace glimmora::sticker
