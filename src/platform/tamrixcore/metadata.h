#pragma once
// Metadata: the descriptions that a resource is given before CreateResource makes it. Each is a
// small immutable record; they are engine objects so that scripts can hand them around.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/class_table_fwd.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

class RenderTargetEntity;

class IMetadata : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
};
using MetadataPtr = std::shared_ptr<const IMetadata>;

// A file path: a material file, a post-effect script, a font. Carries the id of the scene that
// loads it when one is set.
class PathMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit PathMetadata(std::string path) : Path(std::move(path)) {}
  std::string Path;
  std::string SceneID;
  void SetSceneID(std::string id) { SceneID = std::move(id); }
};

// A resource defined by text in memory (a material text).
class StringBufferMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit StringBufferMetadata(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

// Texture descriptions.
class TextureFileMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit TextureFileMetadata(std::string path) : Path(std::move(path)) {}
  TextureFileMetadata(TextureUsage usage, PixelFormat format, int anisotropy, bool mipmap, TextureWrap wrapS,
                      TextureWrap wrapT, TextureFilter minFilter, TextureFilter magFilter, std::string path)
      : Usage(usage),
        Format(format),
        Anisotropy(anisotropy),
        Mipmap(mipmap),
        WrapS(wrapS),
        WrapT(wrapT),
        MinFilter(minFilter),
        MagFilter(magFilter),
        Path(std::move(path)) {}
  // The full form: texture type (or cube face), usage, format, anisotropy, mipmaps, mipmap level,
  // wraps, then the magnification and minification filters.
  TextureFileMetadata(TextureType type, TextureUsage usage, PixelFormat format, int anisotropy, bool mipmap,
                      int mipLevel, TextureWrap wrapS, TextureWrap wrapT, TextureFilter magFilter,
                      TextureFilter minFilter, std::string path)
      : Kind(type),
        Usage(usage),
        Format(format),
        Anisotropy(anisotropy),
        Mipmap(mipmap),
        MipLevel(mipLevel),
        WrapS(wrapS),
        WrapT(wrapT),
        MinFilter(minFilter),
        MagFilter(magFilter),
        Path(std::move(path)) {}
  // One face of a cube texture: the face, its mipmap level and its file.
  TextureFileMetadata(TextureType face, int mipLevel, std::string path)
      : Kind(face), MipLevel(mipLevel), Path(std::move(path)) {}
  bool isCubeFace() const { return Kind >= TT_TEXTURECUBE_FRONT && Kind <= TT_TEXTURECUBE_RIGHT; }
  TextureType Kind = TT_TEXTURE2D;  // the texture type, or the cube face
  TextureUsage Usage = TU_STATIC;
  PixelFormat Format = PF_AUTO;
  int Anisotropy = 1;
  bool Mipmap = false;
  int MipLevel = 0;
  TextureWrap WrapS = TW_REPEAT, WrapT = TW_REPEAT;
  TextureFilter MinFilter = TF_LINEAR, MagFilter = TF_LINEAR;
  std::string Path;
};

// A texture file whose colour is multiplied by its alpha when it is loaded.
class TextureFilePremultiplyAlphaMetadata : public TextureFileMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  using TextureFileMetadata::TextureFileMetadata;
};

// Pixels in memory: RGBA8 rows, top row first.
class TextureBufferMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  TextureBufferMetadata(maths::vector2 size, std::vector<std::uint8_t> pixels,
                        PixelFormat format = PF_R8G8B8A8)
      : Size(size), Format(format), Pixels(std::move(pixels)) {}
  // The full form: usage, anisotropy, mipmaps, wraps, the minification and magnification filters and
  // the pixels with their size.
  TextureBufferMetadata(TextureUsage usage, int anisotropy, bool mipmap, TextureWrap wrapS, TextureWrap wrapT,
                        TextureFilter minFilter, TextureFilter magFilter, maths::vector2 size,
                        std::vector<std::uint8_t> pixels)
      : Size(size),
        Format(PF_R8G8B8A8),
        Pixels(std::move(pixels)),
        Usage(usage),
        Anisotropy(anisotropy),
        Mipmap(mipmap),
        WrapS(wrapS),
        WrapT(wrapT),
        MinFilter(minFilter),
        MagFilter(magFilter) {}
  maths::vector2 Size;
  PixelFormat Format;
  std::vector<std::uint8_t> Pixels;
  TextureUsage Usage = TU_STATIC;
  int Anisotropy = 1;
  bool Mipmap = false;
  TextureWrap WrapS = TW_REPEAT, WrapT = TW_REPEAT;
  TextureFilter MinFilter = TF_LINEAR, MagFilter = TF_LINEAR;
};

// An attachment of a render target: the texture that shows it, or (the describing forms, which a
// post-effect host's CreateRenderTarget takes) how the colour attachment of a new target is made:
// its swap tag, size, pixel format, wraps and filters. The trailing 0 of the filter forms is kept
// as given.
class TextureRenderMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  TextureRenderMetadata(std::weak_ptr<RenderTargetEntity> target, TargetAttachment attachment)
      : Target(std::move(target)), Attachment(attachment) {}
  TextureRenderMetadata(SwapTag swap, maths::vector2 size, PixelFormat format = PF_AUTO)
      : Swap(swap), Size(size), Format(format) {}
  TextureRenderMetadata(SwapTag swap, maths::vector2 size, TextureFilter minFilter, TextureFilter magFilter,
                        int flags)
      : Swap(swap), Size(size), MinFilter(minFilter), MagFilter(magFilter), Flags(flags) {}
  TextureRenderMetadata(SwapTag swap, maths::vector2 size, TextureWrap wrapS, TextureWrap wrapT,
                        TextureFilter minFilter, TextureFilter magFilter, int flags)
      : Swap(swap),
        Size(size),
        WrapS(wrapS),
        WrapT(wrapT),
        MinFilter(minFilter),
        MagFilter(magFilter),
        Flags(flags) {}
  std::weak_ptr<RenderTargetEntity> Target;
  TargetAttachment Attachment = TA_COLOR_0;
  SwapTag Swap = ST_SWAP_UNIQUE;
  maths::vector2 Size{0.0f, 0.0f};
  PixelFormat Format = PF_AUTO;
  TextureWrap WrapS = TW_CLAMP_TO_EDGE, WrapT = TW_CLAMP_TO_EDGE;
  TextureFilter MinFilter = TF_LINEAR, MagFilter = TF_LINEAR;
  int Flags = 0;
};

// A texture description file ("<image>.meta"): how the image beside it is loaded.
class TextureDescribeFileMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit TextureDescribeFileMetadata(std::string path) : Path(std::move(path)) {}
  std::string Path;
};

// A registered name: the texture shows whatever is bound to the name, now and later.
class TextureReferenceMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit TextureReferenceMetadata(std::string name) : Name(std::move(name)) {}
  std::string Name;
};

// A texture the host made (a GL texture id of the host's context) with its size.
class TextureResourceMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  TextureResourceMetadata(maths::vector2 size, std::uint32_t hostId) : Size(size), HostID(hostId) {}
  // With the format the host names for its texture and whether the engine draws from the host's
  // texture by reference (it owns no copy). The format is recorded on the texture as it is given;
  // the host's texture is drawn as the host made it.
  TextureResourceMetadata(maths::vector2 size, std::uint32_t hostId, PixelFormat format, bool byReference)
      : Size(size), HostID(hostId), Format(format), ByReference(byReference) {}
  maths::vector2 Size;
  std::uint32_t HostID;
  PixelFormat Format = PF_R8G8B8A8;
  bool ByReference = false;
};

// Render target descriptions.
class RenderTargetMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  RenderTargetMetadata(RenderTargetType type, SwapTag swap, maths::vector4 viewport, maths::vector2 size)
      : TargetType(type), Swap(swap), Viewport(viewport), Size(size) {}
  // With the fraction of the view the target keeps when the view changes size.
  RenderTargetMetadata(RenderTargetType type, SwapTag swap, maths::vector4 viewport, maths::vector2 size,
                       maths::vector2 scale)
      : TargetType(type), Swap(swap), Viewport(viewport), Size(size), Scale(scale) {}
  RenderTargetType TargetType;
  SwapTag Swap;
  maths::vector4 Viewport;
  maths::vector2 Size;
  std::optional<maths::vector2> Scale;
};

// A render target the host made: its frame buffer (an id of the host's context), type, size and
// swap tag (the host's storage is never shared: the tag only names the target's group).
class RenderTargetResourceMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  RenderTargetResourceMetadata(RenderTargetType type, maths::vector2 size, std::uint32_t hostFramebuffer,
                               SwapTag swap = ST_SWAP_UNIQUE)
      : TargetType(type), Size(size), HostFramebuffer(hostFramebuffer), Swap(swap) {}
  RenderTargetType TargetType;
  maths::vector2 Size;
  std::uint32_t HostFramebuffer;
  SwapTag Swap;
};

// A render-target file: size or view fraction, swap tag and attachments.
class RenderTargetFileMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit RenderTargetFileMetadata(std::string path) : Path(std::move(path)) {}
  std::string Path;
};

class ColorRenderBufferMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  ColorRenderBufferMetadata(maths::vector2 size, PixelFormat format = PF_R8G8B8A8)
      : Size(size), Format(format) {}
  maths::vector2 Size;
  PixelFormat Format;
};

class DepthRenderBufferMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit DepthRenderBufferMetadata(maths::vector2 size, int depthBits = 24, int stencilBits = 8)
      : Size(size), DepthBits(depthBits), StencilBits(stencilBits) {}
  maths::vector2 Size;
  int DepthBits, StencilBits;
};

// The parts of a mesh description over caller streams: a vertex stream and an index stream the
// render references, shared with every render that gives the same name (see IResourceSystem's
// shared buffers), or a vertex stream of the render's own.
template <class StreamPtr>
class ReferenceSharedMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  ReferenceSharedMetadata(MemoryUsage usage, StreamPtr stream, std::string name)
      : Usage(usage), Stream(std::move(stream)), Name(std::move(name)) {}
  MemoryUsage Usage;
  StreamPtr Stream;
  std::string Name;
};
using ReferenceVertexSharedMetadata = ReferenceSharedMetadata<VertexStreamPtr>;
using ReferenceIndicesSharedMetadata = ReferenceSharedMetadata<IndicesStreamPtr>;
// Each stream kind is an engine class of its own name.
template <>
const value::NativeTypeRecord& ReferenceVertexSharedMetadata::Type();
template <>
const value::NativeTypeRecord& ReferenceIndicesSharedMetadata::Type();

class ReferenceVertexMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  ReferenceVertexMetadata(MemoryUsage usage, VertexStreamPtr stream)
      : Usage(usage), Stream(std::move(stream)) {}
  MemoryUsage Usage;
  VertexStreamPtr Stream;
};

// Mesh descriptions: the render mode with caller streams, the built-in quad, or a mesh file.
class RenderObjectMeshMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  RenderObjectMeshMetadata(RenderMode mode, VertexStreamPtr vertices, MemoryUsage vertexUsage,
                           IndicesStreamPtr indices = nullptr, MemoryUsage indexUsage = MU_STATIC)
      : Mode(mode),
        Vertices(std::move(vertices)),
        VertexUsage(vertexUsage),
        Indices(std::move(indices)),
        IndexUsage(indexUsage) {}
  // An indexed mesh over shared buffers (the names are kept), or an unshared, unindexed one.
  RenderObjectMeshMetadata(RenderMode mode, const ReferenceVertexSharedMetadata& vertices,
                           const ReferenceIndicesSharedMetadata& indices)
      : RenderObjectMeshMetadata(mode, vertices.Stream, vertices.Usage, indices.Stream, indices.Usage) {
    VertexName = vertices.Name;
    IndexName = indices.Name;
  }
  RenderObjectMeshMetadata(RenderMode mode, const ReferenceVertexMetadata& vertices)
      : RenderObjectMeshMetadata(mode, vertices.Stream, vertices.Usage) {}
  // The built-in quad over [-1, 1] x [-1, 1]: vertices 0 top left, 1 bottom left, 2 top right,
  // 3 bottom right, split along the diagonal from 1 to 2. flip turns the texture coordinates upside
  // down; flat lays the quad in the x-z plane.
  static std::shared_ptr<RenderObjectMeshMetadata> Quad(bool flip = false, bool flat = false);
  RenderMode Mode;
  VertexStreamPtr Vertices;
  MemoryUsage VertexUsage;
  IndicesStreamPtr Indices;
  MemoryUsage IndexUsage;
  std::string VertexName, IndexName;  // shared buffer names; empty: the render's own streams
};

// A mesh file, with the memory use of the vertices read from it (MU_DYNAMIC for meshes whose
// vertices are read or changed later).
class MeshFileMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit MeshFileMetadata(std::string path) : Path(std::move(path)) {}
  MeshFileMetadata(MemoryUsage usage, std::string path) : Usage(usage), Path(std::move(path)) {}
  MemoryUsage Usage = MU_STATIC;
  std::string Path;
};

// The name the node wrappers give the mesh-file description.
using RenderObjectMeshFileMetadate = MeshFileMetadata;

// A skeleton file, with the skinning kind (0: bones carry scale, matrix skinning; 1: dual-quaternion
// skinning) and the file's role (0 for a skeleton).
class SkeletonFileMetaData : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  SkeletonFileMetaData(int kind, int role, std::string path)
      : Kind(kind), Role(role), Path(std::move(path)) {}
  int Kind;
  int Role;
  std::string Path;
};

// A key-frame file, with the skinning kind and the file's role (1 for key frames).
class KeyFrameFileMetaData : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  KeyFrameFileMetaData(int kind, int role, std::string path)
      : Kind(kind), Role(role), Path(std::move(path)) {}
  int Kind;
  int Role;
  std::string Path;
};

// A skeleton driven by another model's animation: this model's kind, skeleton and key frames, then
// the other model's kind, skeleton and key frames. The other key frames are played on this
// skeleton, joint by joint name.
class SkeletonRetargetFileMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  SkeletonRetargetFileMetadata(int kind, std::string skeleton, std::string keyFrames, int retargetKind,
                               std::string retargetSkeleton, std::string retargetKeyFrames)
      : Kind(kind),
        SkeletonPath(std::move(skeleton)),
        KeyFramePath(std::move(keyFrames)),
        RetargetKind(retargetKind),
        RetargetSkeletonPath(std::move(retargetSkeleton)),
        RetargetKeyFramePath(std::move(retargetKeyFrames)) {}
  int Kind;
  std::string SkeletonPath, KeyFramePath;
  int RetargetKind;
  std::string RetargetSkeletonPath, RetargetKeyFramePath;
};

// A mesh file whose vertices are read (a blend-shape target).
class FileVertexMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  FileVertexMetadata(MemoryUsage usage, std::string path) : Usage(usage), Path(std::move(path)) {}
  MemoryUsage Usage;
  std::string Path;
};

// Installs the descriptions' types into a runtime's class table (the engine's types do it).
void InstallMetadataTypes(value::ClassTable& classes);

}  // namespace glimmora::tamrixcore
