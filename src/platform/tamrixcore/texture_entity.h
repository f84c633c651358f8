#pragma once
// TextureEntity: a texture from a file, a pixel buffer, a render-target attachment, a registered name
// or a host texture id, or a cube from one file per face (pushed face by face). A texture made by a
// registered name shows what the resource system binds to
// the name at the moment it is asked (Resolve), so a push after the texture was made reaches it.
// Pixels are RGBA8, top row first; the GPU side uploads them when it draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/image_decoding.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/resource_entity.h"

namespace glimmora::tamrixcore {

class RenderTargetEntity;

class TextureEntity : public IResourceEntity {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IResourceEntity::IResourceEntity;

  enum class Source { None, File, Buffer, Attachment, Reference, Host };
  // The texture type of a cube texture, under the name material callers compare with.
  static constexpr TextureType VT_TEXTURECUBE = TT_TEXTURECUBE;

  Source GetSource() const { return source_; }
  // The export mark of a render target's colour attachment: an exported attachment keeps its latest
  // frame readable (GetAttachmentStream reads what the last draw left in it).
  void SetNeedExport(bool needExport) { needExport_ = needExport; }
  bool GetNeedExport() const { return needExport_; }
  const std::string& GetPath() const { return path_; }
  // The registered name the texture is described by: set once it is created, and also read from its
  // description before (a texture made only to name a binding is never created); empty otherwise.
  const std::string& GetReferenceName() const;
  bool isNamed() const { return !GetReferenceName().empty(); }
  std::uint32_t GetHostID() const { return hostId_; }
  // The host texture id the texture wraps (its GetHostID; 0 for a texture of another source).
  std::int64_t GetInternelID() const { return hostId_; }
  // The format a host texture was described with (PF_YUV420P for a phone's decoded video, which the
  // host hands as a texture) and whether it is drawn from the host's texture by reference; a texture
  // of another source answers PF_R8G8B8A8 and false.
  PixelFormat GetHostFormat() const { return hostFormat_; }
  bool IsHostReference() const { return hostReference_; }
  std::shared_ptr<RenderTargetEntity> GetRenderTarget() const { return target_.lock(); }
  TargetAttachment GetAttachmentKind() const { return attachment_; }

  // The texture shown: this one, or for a named texture (and one redirected to another) the texture
  // bound now; null while nothing is bound to the name.
  std::shared_ptr<const TextureEntity> Resolve() const;

  // Size in pixels of the texture shown; (0, 0) when there is none.
  maths::vector2 GetSize() const;
  // The decoded pixels when the texture keeps its source; empty otherwise and when the file failed.
  const std::vector<std::uint8_t>& GetSourceStream() const;
  // The pixels the GPU side uploads (kept until Discard whatever SetKeepSource says): the texture's own
  // buffer, or the shared stream it holds.
  const std::vector<std::uint8_t>& Pixels() const { return shared_ ? shared_->pixels : pixels_; }
  // Replaces the pixels and size (RGBA8, width * height * 4 bytes); false with a message otherwise.
  bool ChangeTextureBuffer(maths::vector2 size, std::vector<std::uint8_t> pixels);
  // The pixels of a stream, made RGBA8 in the texture's own buffer (no second picture is held while
  // they change); false, logged, for a stream that is not well formed.
  bool ChangeTextureStream(const PixelStream& stream);
  // The same for a shared stream, without a copy where it can: an RGBA8 stream is held as it is (streams
  // are read-only) until the next change of content, and its pixels are what the GPU side uploads;
  // another format is made RGBA8 in the texture's own buffer. False, logged, for a null stream or one
  // that is not well formed.
  bool ChangeTextureStream(const PixelStreamPtr& stream);
  // Changes of content; the GPU side re-uploads when it differs from what it took.
  std::uint64_t Revision() const { return revision_; }

  std::pair<TextureWrap, TextureWrap> GetWrap() const { return {wrapS_, wrapT_}; }
  void SetWrap(TextureWrap s, TextureWrap t) {
    wrapS_ = s;
    wrapT_ = t;
    ++revision_;
  }
  std::pair<TextureFilter, TextureFilter> GetFilter() const { return {minFilter_, magFilter_}; }
  // TT_TEXTURE2D, or TT_TEXTURECUBE for a texture made from cube faces.
  TextureType GetTextureType() const { return type_; }
  // The pixels of a cube face (TT_TEXTURECUBE_FRONT ... TT_TEXTURECUBE_RIGHT) at a mipmap level, and
  // their size; empty for another texture or a face or level it lacks.
  const std::vector<std::uint8_t>& GetFacePixels(TextureType face, int level = 0) const;
  maths::vector2 GetFaceSize(TextureType face, int level = 0) const;
  bool GetMipmap() const { return mipmap_; }
  // A mip level of a 2D texture made from a file, from a file of its own (a TT_TEXTURE2D description
  // with a MipLevel above 0): its image must have the level's size (the base size halved per level,
  // at least 1). Kept beside the base image (GetFacePixels(TT_TEXTURE2D, level)); a level given again
  // takes the later file. False, logged, for another texture, a file that does not read or a size
  // that does not fit.
  bool AddMipLevel(const TextureFileMetadata& level);

  // The pixels of the described file, decoded elsewhere (a service thread): the next CreateResource
  // of a file description takes them instead of reading the file (a failed decoding fails it as a
  // file that cannot be read would).
  // The picture is moved into the texture when nobody else holds it (a texture-load answer), copied
  // otherwise.
  void SetDecodedFile(std::shared_ptr<DecodedImage> image);

  // Redirects this texture to another (the resource system's RedirectResource for a texture that is
  // not made by name); null takes the redirection off.
  void RedirectTo(const std::shared_ptr<TextureEntity>& target);

 protected:
  bool Accepts(const IMetadata& metadata) const override;
  bool Build() override;
  void OnDiscard() override;

 private:
  bool needExport_ = false;
  bool LoadFile(const std::string& path, bool premultiply);
  bool LoadImage(const std::string& path, std::vector<std::uint8_t>& pixels, maths::vector2& size,
                 bool premultiply) const;
  bool TakeImage(const std::string& path, DecodedImage image, bool resolved,
                 std::vector<std::uint8_t>& pixels, maths::vector2& size) const;
  bool BuildCube();

  Source source_ = Source::None;
  std::string path_;
  std::string referenceName_;
  std::uint32_t hostId_ = 0;
  PixelFormat hostFormat_ = PF_R8G8B8A8;
  bool hostReference_ = false;
  std::weak_ptr<RenderTargetEntity> target_;
  TargetAttachment attachment_ = TA_COLOR_0;
  maths::vector2 size_{0.0f};
  std::vector<std::uint8_t> pixels_;
  PixelStreamPtr shared_;  // the stream shown in place of pixels_, when it holds one
  bool keptSource_ = false;
  TextureWrap wrapS_ = TW_REPEAT, wrapT_ = TW_REPEAT;
  TextureFilter minFilter_ = TF_LINEAR, magFilter_ = TF_LINEAR;
  bool mipmap_ = false;
  TextureType type_ = TT_TEXTURE2D;
  struct Face {
    TextureType face;
    int level;
    maths::vector2 size;
    std::vector<std::uint8_t> pixels;
  };
  const Face* FindFace(TextureType face, int level) const;
  std::vector<Face> faces_;
  std::shared_ptr<TextureEntity> redirect_;
  std::shared_ptr<DecodedImage> decoded_;
  std::uint64_t revision_ = 0;
};

using TexturePtr = std::shared_ptr<TextureEntity>;

}  // namespace glimmora::tamrixcore
