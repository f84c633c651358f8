/*
 * Turns the last pushed description into a texture's content and answers what that texture shows.
 * Build sorts the description by kind and fills the state for a file, buffer, attachment, name or
 * host texture; a cube is gathered from its pushed face descriptions. File images pass through
 * LoadImage or a decoded image handed over beforehand, and both end in TakeImage. Readers of size
 * and source pixels go through Resolve first, which follows redirections and bound names to the
 * texture really shown. Changes of content raise revision_, so a holder of an older number can
 * tell that its copy is stale.
 */
#include "platform/tamrixcore/texture_entity.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/description_files.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/image_decoding.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::tamrixcore {
namespace {
// Empty answers for the methods that return references: they live as long as the program, so the
// reference stays valid after the call.
const std::vector<std::uint8_t> kNoPixels;
const std::string kNoName;
void Error(const std::string& text) {
  corelib::LogError(text);
}
}  // namespace

const value::NativeTypeRecord& TextureEntity::Type() {
  static const value::NativeTypePtr record = MakeEngineType(
      "TextureEntity", &IResourceEntity::Type(),
      // Made by type name (scene bundles): an empty texture until its description is pushed.
      [](const value::NativePtr&, bool) -> value::NativePtr { return std::make_shared<TextureEntity>(); });
  return *record;
}

bool TextureEntity::Accepts(const IMetadata& m) const {
  const auto* t = m.RTTI();
  return t && (t->isType(TextureFileMetadata::Type()) || t->isType(TextureBufferMetadata::Type()) ||
               t->isType(TextureRenderMetadata::Type()) || t->isType(TextureReferenceMetadata::Type()) ||
               t->isType(TextureResourceMetadata::Type()) || t->isType(TextureDescribeFileMetadata::Type()));
}

// Before creation the name is read from the last description; once another source is set, the
// answer is empty even if a name is pushed later.
const std::string& TextureEntity::GetReferenceName() const {
  if (source_ == Source::Reference) return referenceName_;
  if (source_ != Source::None || Metadata().empty()) return kNoName;
  const auto* reference = dynamic_cast<const TextureReferenceMetadata*>(Metadata().back().get());
  return reference ? reference->Name : kNoName;
}

bool TextureEntity::Build() {
  if (Metadata().empty()) {
    Error("TextureEntity: CreateResource without a description");
    return false;
  }
  const IMetadata* m = Metadata().back().get();
  // Raised before anything can fail, so even a failed build counts as a change. The resets after
  // it keep a rebuild from showing the shared stream, cube type or faces of the content before.
  ++revision_;
  shared_ = nullptr;
  type_ = TT_TEXTURE2D;
  faces_.clear();
  // Tested before the plain file case, because a cube face is also a TextureFileMetadata and would
  // otherwise load as a single 2D image.
  if (auto* face = dynamic_cast<const TextureFileMetadata*>(m); face && face->isCubeFace())
    return BuildCube();
  // Owns the description read from disk until Build returns, since m points into it from then on.
  std::shared_ptr<TextureFileMetadata> described;
  if (auto* description = dynamic_cast<const TextureDescribeFileMetadata*>(m)) {
    described = ReadTextureDescription(description->Path);
    if (!described) return false;
    m = described.get();
  }
  if (auto* file = dynamic_cast<const TextureFileMetadata*>(m)) {
    source_ = Source::File;
    path_ = file->Path;
    wrapS_ = file->WrapS;
    wrapT_ = file->WrapT;
    minFilter_ = file->MinFilter;
    magFilter_ = file->MagFilter;
    mipmap_ = file->Mipmap;
    return LoadFile(file->Path, dynamic_cast<const TextureFilePremultiplyAlphaMetadata*>(file) != nullptr);
  }
  if (auto* buffer = dynamic_cast<const TextureBufferMetadata*>(m)) {
    source_ = Source::Buffer;
    wrapS_ = buffer->WrapS;
    wrapT_ = buffer->WrapT;
    minFilter_ = buffer->MinFilter;
    magFilter_ = buffer->MagFilter;
    mipmap_ = buffer->Mipmap;
    // The size and byte count are checked there, so a buffer that does not fit its size fails the
    // build.
    return ChangeTextureBuffer(buffer->Size, buffer->Pixels);
  }
  if (auto* render = dynamic_cast<const TextureRenderMetadata*>(m)) {
    source_ = Source::Attachment;
    // Held weakly: the texture does not keep the render target alive, so it is locked again at
    // each use.
    target_ = render->Target;
    attachment_ = render->Attachment;
    if (!target_.lock()) {
      Error("TextureEntity: the render target of the attachment is gone");
      return false;
    }
    return true;
  }
  // The name is not looked up here, so creation succeeds while nothing is bound to it; Resolve
  // asks for the binding each time.
  if (auto* reference = dynamic_cast<const TextureReferenceMetadata*>(m)) {
    source_ = Source::Reference;
    referenceName_ = reference->Name;
    return true;
  }
  if (auto* host = dynamic_cast<const TextureResourceMetadata*>(m)) {
    source_ = Source::Host;
    hostId_ = host->HostID;
    hostFormat_ = host->Format;
    hostReference_ = host->ByReference;
    size_ = host->Size;
    return true;
  }
  return false;
}

bool TextureEntity::LoadImage(const std::string& path, std::vector<std::uint8_t>& pixels,
                              maths::vector2& size, bool premultiply) const {
  // A path the resource system does not resolve is never opened; the empty image then makes
  // TakeImage fail and log without a decoder's reason.
  const std::optional<corelib::ConfinedPath> file =
      GetEngine().GetResourceSystem().ConfinePath(path, "texture");
  const corelib::ImageBounds bounds = GetEngine().GetImageLimits().Bounds();
  DecodedImage image = file ? DecodeImageFile(*file, bounds, premultiply) : DecodedImage{};
  return TakeImage(path, std::move(image), file.has_value(), pixels, size);
}

bool TextureEntity::TakeImage(const std::string& path, DecodedImage image, bool resolved,
                              std::vector<std::uint8_t>& pixels, maths::vector2& size) const {
  if (!image.ok()) {
    Error("TextureEntity: cannot read the image " + path + (resolved ? ": " + image.error : std::string()));
    return false;
  }
  pixels = std::move(image.pixels);
  size = maths::vector2(static_cast<float>(image.width), static_cast<float>(image.height));
  return true;
}

void TextureEntity::SetDecodedFile(std::shared_ptr<DecodedImage> image) {
  decoded_ = std::move(image);
}

bool TextureEntity::LoadFile(const std::string& path, bool premultiply) {
  pixels_.clear();
  // The keep-source setting is copied at build time and decides what GetSourceStream answers;
  // Pixels keeps the data either way.
  keptSource_ = GetKeepSource();
  size_ = maths::vector2(0.0f);
  // The exchange empties decoded_, so a handed image serves one load and the next reads the file
  // again. A sole holder lets the pixels be moved; with other holders they are copied, as those
  // still read them.
  if (auto decoded = std::exchange(decoded_, nullptr))
    return TakeImage(path, decoded.use_count() == 1 ? std::move(*decoded) : DecodedImage(*decoded),
                     /*resolved=*/true, pixels_, size_);
  return LoadImage(path, pixels_, size_, premultiply);
}

bool TextureEntity::BuildCube() {
  // Every face description pushed, in order: a face and mipmap level given twice takes the later
  // file. The six faces at level 0 must load, be square and share one size, the cube's size.
  source_ = Source::File;
  type_ = TT_TEXTURECUBE;
  pixels_.clear();
  keptSource_ = GetKeepSource();
  size_ = maths::vector2(0.0f);
  bool sampled = false;
  for (const auto& m : Metadata()) {
    auto* face = dynamic_cast<const TextureFileMetadata*>(m.get());
    if (!face || !face->isCubeFace()) continue;
    if (!std::exchange(sampled, true)) {
      // The cube samples as its first face description says.
      wrapS_ = face->WrapS;
      wrapT_ = face->WrapT;
      minFilter_ = face->MinFilter;
      magFilter_ = face->MagFilter;
      mipmap_ = face->Mipmap;
    }
    Face loaded{face->Kind, face->MipLevel, maths::vector2(0.0f), {}};
    // A negative level is refused here because the level is later used as a shift count.
    if (loaded.level < 0 || !LoadImage(face->Path, loaded.pixels, loaded.size, false)) return false;
    // Level 0 faces are compared with the first one loaded. Other levels are only checked for
    // squareness, since they may come before any level 0 face has set the size.
    if (loaded.size.x != loaded.size.y || (loaded.level == 0 && size_.x > 0.0f && loaded.size != size_)) {
      Error("TextureEntity: the cube face " + face->Path + " is not square or not the size of the others");
      return false;
    }
    if (loaded.level == 0) size_ = loaded.size;
    std::erase_if(faces_, [&](const Face& f) { return f.face == loaded.face && f.level == loaded.level; });
    faces_.push_back(std::move(loaded));
  }
  // Repeated faces were replaced above, so each level 0 entry is a different face and the count
  // cannot reach six through duplicates.
  const auto base = std::count_if(faces_.begin(), faces_.end(), [](const Face& f) { return f.level == 0; });
  if (base != 6) {
    Error("TextureEntity: a cube texture needs its six faces, not " + std::to_string(base));
    return false;
  }
  // A level whose image is not the size of that level is left out (the device makes it from level 0).
  std::erase_if(faces_, [&](const Face& f) {
    // A 256 cube expects 32 at level 3, and any level past the last still expects 1. The cap of 30
    // keeps the shift within an int.
    const float expected = std::max(1.0f, std::floor(size_.x / float(1 << std::min(f.level, 30))));
    if (f.level == 0 || f.size.x == expected) return false;
    Error("TextureEntity: the cube face level " + std::to_string(f.level) +
          " is not the size of that level; the level is made from level 0");
    return true;
  });
  // The cast cannot give null: Build comes here only when the last description is a cube face.
  path_ = dynamic_cast<const TextureFileMetadata*>(Metadata().back().get())->Path;
  return true;
}

// Call it after the texture is built, as the size check needs the base size and a rebuild clears
// the added levels. A refused level leaves the earlier ones as they were.
bool TextureEntity::AddMipLevel(const TextureFileMetadata& level) {
  if (type_ != TT_TEXTURE2D || source_ != Source::File || level.MipLevel < 1 || level.MipLevel > 30) {
    Error("TextureEntity: the mip level " + std::to_string(level.MipLevel) + " of " + level.Path +
          " needs a 2D texture made from a file");
    return false;
  }
  Face loaded{TT_TEXTURE2D, level.MipLevel, maths::vector2(0.0f), {}};
  if (!LoadImage(level.Path, loaded.pixels, loaded.size, false)) return false;
  // Each side is halved and rounded down on its own: a 256 by 100 base expects 32 by 12 at level 3
  // and 1 by 1 at level 8.
  const auto expected = [&](float base) {
    return std::max(1.0f, std::floor(base / float(1 << level.MipLevel)));
  };
  if (loaded.size.x != expected(size_.x) || loaded.size.y != expected(size_.y)) {
    Error("TextureEntity: the mip level " + std::to_string(level.MipLevel) + " image " + level.Path +
          " is not the size of that level");
    return false;
  }
  std::erase_if(faces_, [&](const Face& f) { return f.face == TT_TEXTURE2D && f.level == loaded.level; });
  faces_.push_back(std::move(loaded));
  ++revision_;
  return true;
}

const TextureEntity::Face* TextureEntity::FindFace(TextureType face, int level) const {
  for (const Face& f : faces_)
    if (f.face == face && f.level == level) return &f;
  return nullptr;
}

// The base image of a 2D texture is not among the faces, so asking for its level 0 gives nothing.
// The reference holds only until the faces change.
const std::vector<std::uint8_t>& TextureEntity::GetFacePixels(TextureType face, int level) const {
  const Face* f = FindFace(face, level);
  return f ? f->pixels : kNoPixels;
}

maths::vector2 TextureEntity::GetFaceSize(TextureType face, int level) const {
  const Face* f = FindFace(face, level);
  return f ? f->size : maths::vector2(0.0f);
}

bool TextureEntity::ChangeTextureBuffer(maths::vector2 size, std::vector<std::uint8_t> pixels) {
  const double w = size.x, h = size.y;
  // Written as a negation so that a NaN size is refused too. The product is taken in double, which
  // does not overflow as an int could: 2 by 3 pixels need 24 bytes.
  if (!(w >= 1 && h >= 1) || static_cast<double>(pixels.size()) != w * h * 4) {
    Error("TextureEntity: a buffer of " + std::to_string(pixels.size()) + " bytes does not hold " +
          std::to_string(static_cast<long long>(w)) + " x " + std::to_string(static_cast<long long>(h)) +
          " RGBA pixels");
    return false;
  }
  size_ = size;
  pixels_ = std::move(pixels);
  shared_ = nullptr;
  keptSource_ = true;
  ++revision_;
  return true;
}

bool TextureEntity::ChangeTextureStream(const PixelStream& stream) {
  if (!IsWellFormed(stream)) {
    Error("TextureEntity: a stream of " + std::to_string(stream.pixels.size()) +
          " bytes does not fill its size");
    return false;
  }
  ToRGBA8Into(stream, pixels_);
  size_ = stream.GetSize();
  // Let go only after the last read of the stream, which may be the very one held here.
  shared_ = nullptr;
  keptSource_ = true;
  ++revision_;
  return true;
}

bool TextureEntity::ChangeTextureStream(const PixelStreamPtr& stream) {
  if (!stream) {
    Error("TextureEntity: no stream to take the pixels from");
    return false;
  }
  if (stream->format != PF_R8G8B8A8) return ChangeTextureStream(*stream);
  if (!IsWellFormed(*stream)) return ChangeTextureStream(*stream);  // logs it
  // The own buffer gives its memory back: the texture holds one picture.
  std::vector<std::uint8_t>().swap(pixels_);
  shared_ = stream;
  size_ = stream->GetSize();
  keptSource_ = true;
  ++revision_;
  return true;
}

void TextureEntity::OnDiscard() {
  shared_ = nullptr;
  pixels_.clear();
  faces_.clear();
  // Clearing alone would keep the buffer's capacity, so the memory is asked back.
  pixels_.shrink_to_fit();
  keptSource_ = false;
  ++revision_;
}

const std::vector<std::uint8_t>& TextureEntity::GetSourceStream() const {
  auto shown = Resolve();
  if (!shown) return kNoPixels;
  return shown->keptSource_ ? shown->Pixels() : kNoPixels;
}

// The texture must be owned by a shared_ptr. A redirection wins over a bound name: if A redirects
// to B and B is named with C bound, the answer is C. A released texture or unbound name on the way
// gives null without a message, while 32 moves without an end count as a loop and are logged.
std::shared_ptr<const TextureEntity> TextureEntity::Resolve() const {
  // Names may be redirected to names and textures to textures; a loop of redirections shows nothing.
  auto self = std::static_pointer_cast<const TextureEntity>(shared_from_this());
  std::shared_ptr<const TextureEntity> at = self;
  for (int hops = 0; at && hops < 32; ++hops) {
    if (at->isReleased()) return nullptr;
    if (at->redirect_) {
      at = at->redirect_;
      continue;
    }
    if (at->source_ == Source::Reference) {
      at = GetEngine().GetResourceSystem().BoundTexture(at->referenceName_);
      continue;
    }
    return at;
  }
  if (at)
    Error("TextureEntity: the redirections of " + (referenceName_.empty() ? path_ : referenceName_) +
          " loop");
  return nullptr;
}

maths::vector2 TextureEntity::GetSize() const {
  auto shown = Resolve();
  if (!shown) return maths::vector2(0.0f);
  // An attachment has no size of its own: the target is asked each time, so a resize shows at
  // once.
  if (shown->source_ == Source::Attachment) {
    auto target = shown->target_.lock();
    return target ? target->GetSize() : maths::vector2(0.0f);
  }
  return shown->size_;
}

void TextureEntity::RedirectTo(const std::shared_ptr<TextureEntity>& target) {
  // Walks only direct redirections, which stay free of loops because each new one is checked here.
  // A loop through a bound name is left to the limit in Resolve. A null target skips the walk and
  // clears the redirection.
  for (const TextureEntity* t = target.get(); t; t = t->redirect_.get()) {
    if (t == this) {
      Error("TextureEntity: a redirection back to itself is refused");
      return;
    }
  }
  redirect_ = target;
  ++revision_;
}

}  // namespace glimmora::tamrixcore
