/*
 * Gives the engine's resource descriptions their runtime type records, builds the geometry of the
 * built-in quad, and puts the records into a class table. A record is made on the first call of
 * its Type() and lives until the process ends, so the tables of several runtimes refer to the same
 * records. InstallMetadataTypes is the entry point: by asking for the types it also causes those
 * not yet made to be built.
 */
#include "platform/tamrixcore/metadata.h"

#include "platform/tamrixcore/quad_vertex_metadata.h"
#include "value/class_table.h"

namespace glimmora::tamrixcore {

// Defines Class::Type() around a function-local static, which C++ initialises once even when
// threads race to the first call. Base::Type() is called inside that initialiser, so the base
// record exists before the derived one whatever the order of the definitions. The engine name is
// the macro argument as spelled: for the template instances this is the alias, such as
// ReferenceVertexSharedMetadata, and not the template's own name.
#define GLIMMORA_METADATA_TYPE(Class, Base)                                           \
  const value::NativeTypeRecord& Class::Type() {                                      \
    static const value::NativeTypePtr record = MakeEngineType(#Class, &Base::Type()); \
    return *record;                                                                   \
  }
// The type of one instance of a metadata template (each is an engine class of its own name).
#define GLIMMORA_METADATA_SPECIALIZED_TYPE(Class, Base) \
  template <>                                           \
  GLIMMORA_METADATA_TYPE(Class, Base)

// The root of the description types, written out by hand because it has no base record to point
// to.
const value::NativeTypeRecord& IMetadata::Type() {
  static const value::NativeTypePtr record = MakeEngineType("IMetadata", nullptr);
  return *record;
}
// A path description can be made by type name (scene bundles store them: a post effect's script, a
// material's source) and gets its Path from the stored member.
const value::NativeTypeRecord& PathMetadata::Type() {
  static const value::NativeTypePtr record = MakeEngineType(
      "PathMetadata", &IMetadata::Type(), [](const value::NativePtr&, bool) -> value::NativePtr {
        // The constructor demands a path, so the object starts with an empty one until its member
        // is filled in. Both arguments of the maker are ignored.
        return std::make_shared<PathMetadata>(std::string());
      });
  return *record;
}
GLIMMORA_METADATA_TYPE(StringBufferMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(TextureFileMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(TextureFilePremultiplyAlphaMetadata, TextureFileMetadata)
GLIMMORA_METADATA_TYPE(TextureBufferMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(TextureRenderMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(TextureReferenceMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(TextureResourceMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(RenderTargetResourceMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(TextureDescribeFileMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(RenderTargetFileMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(RenderTargetMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(ColorRenderBufferMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(DepthRenderBufferMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(RenderObjectMeshMetadata, IMetadata)
GLIMMORA_METADATA_SPECIALIZED_TYPE(ReferenceVertexSharedMetadata, IMetadata)
GLIMMORA_METADATA_SPECIALIZED_TYPE(ReferenceIndicesSharedMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(ReferenceVertexMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(MeshFileMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(SkeletonFileMetaData, IMetadata)
GLIMMORA_METADATA_TYPE(KeyFrameFileMetaData, IMetadata)
GLIMMORA_METADATA_TYPE(SkeletonRetargetFileMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(FileVertexMetadata, IMetadata)
GLIMMORA_METADATA_TYPE(QuadVertexMetadata, IMetadata)

std::shared_ptr<RenderObjectMeshMetadata> RenderObjectMeshMetadata::Quad(bool flip, bool flat) {
  // Positions have four floats with w fixed at 1, texture coordinates two. The layout is declared
  // before any data is pushed.
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 4);
  vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  vertices->ReserveBuffer(4);
  // 0 top left, 1 bottom left, 2 top right, 3 bottom right.
  const float xy[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  // Corners are pushed in the same order here and in the loop below, so the nth texture coordinate
  // belongs to the nth position. Laid flat, the corner's second value becomes z: top left is (-1,
  // 0, 1, 1) instead of (-1, 1, 0, 1).
  for (const auto& p : xy) {
    if (flat)
      vertices->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{p[0], 0.0f, p[1], 1.0f});
    else
      vertices->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{p[0], p[1], 0.0f, 1.0f});
  }
  for (const auto& p : xy) {
    // Maps x from [-1, 1] to [0, 1]. The top left corner (-1, 1) gets u = 0 and top = 1, hence v =
    // 0, or v = 1 when flipped; the bottom right corner (1, -1) gets u = 1 and v = 1, or v = 0
    // when flipped.
    const float u = (p[0] + 1.0f) / 2.0f;
    const float top = p[1] > 0.0f ? 1.0f : 0.0f;  // the top row samples v = 0 unless flipped
    vertices->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{u, flip ? top : 1.0f - top});
  }
  auto indices = std::make_shared<IndicesStream>(IT_UINT16);
  // Both triangles wind counterclockwise seen from +z when the quad is upright. With flat the same
  // order gives a right-hand normal towards -y, which matters wherever back faces are culled.
  for (int i : {0, 1, 2, 2, 1, 3}) indices->PushIndicesData(i);
  return std::make_shared<RenderObjectMeshMetadata>(RM_TRIANGLES, vertices, MU_STATIC, indices, MU_STATIC);
}

// Takes over the two streams of a freshly built quad and lets the rest of that description go.
// Quad() makes new streams on each call, so two of these descriptions do not share vertices.
QuadVertexMetadata::QuadVertexMetadata(bool flip, bool flat) : Flip(flip), Flat(flat) {
  const std::shared_ptr<RenderObjectMeshMetadata> quad = RenderObjectMeshMetadata::Quad(flip, flat);
  Vertices = quad->Vertices;
  Indices = quad->Indices;
}

void InstallMetadataTypes(value::ClassTable& classes) {
  // A new description type needs an entry here besides its Type() definition. Bases stand before
  // the types derived from them, as TextureFileMetadata does before its premultiplied form.
  for (const value::NativeTypeRecord* type : {&IMetadata::Type(),
                                              &PathMetadata::Type(),
                                              &StringBufferMetadata::Type(),
                                              &TextureFileMetadata::Type(),
                                              &TextureFilePremultiplyAlphaMetadata::Type(),
                                              &TextureBufferMetadata::Type(),
                                              &TextureRenderMetadata::Type(),
                                              &TextureReferenceMetadata::Type(),
                                              &TextureResourceMetadata::Type(),
                                              &RenderTargetResourceMetadata::Type(),
                                              &TextureDescribeFileMetadata::Type(),
                                              &RenderTargetFileMetadata::Type(),
                                              &RenderTargetMetadata::Type(),
                                              &ColorRenderBufferMetadata::Type(),
                                              &DepthRenderBufferMetadata::Type(),
                                              &RenderObjectMeshMetadata::Type(),
                                              &ReferenceVertexSharedMetadata::Type(),
                                              &ReferenceIndicesSharedMetadata::Type(),
                                              &ReferenceVertexMetadata::Type(),
                                              &MeshFileMetadata::Type(),
                                              &SkeletonFileMetaData::Type(),
                                              &KeyFrameFileMetaData::Type(),
                                              &SkeletonRetargetFileMetadata::Type(),
                                              &FileVertexMetadata::Type(),
                                              &QuadVertexMetadata::Type()})
    classes.Install(*type);
}

}  // namespace glimmora::tamrixcore
