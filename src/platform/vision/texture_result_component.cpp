/*
 * Registers the texture-producing components, binds their script members and manages the life of
 * their result textures. Registration ties each kind to a type record and a maker. Waking then
 * leads to MakeResults, which fills the result handles still empty with one-pixel placeholders,
 * FeedTexture swaps in real pixels, and destruction leads to ReleaseResults, which ends the
 * textures for other holders too.
 */
#include "platform/vision/texture_result_component.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/value_convert.h"
#include "platform/vision/field_members.h"
#include "platform/vision/segment_components.h"
#include "platform/vision/style_components.h"
#include "value/bound_value.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::vision {
namespace {

// The maker passes only the host node: each class's constructor supplies its own component kind,
// so T must be the class that belongs to the kind it is registered under.
template <class T>
tamrixcore::ComponentMaker Maker() {
  return [](const std::shared_ptr<tamrixcore::Node>& host) -> tamrixcore::ComponentPtr {
    return std::make_shared<T>(host);
  };
}

void BindMembers(value::ClassTable& members) {
  value::NativeMember type;
  type.name = "Type";
  type.kind = value::NativeType::DT_INT;
  // The cast is unchecked, so this getter may only be given a TextureResultComponent; that is why
  // the member is installed on that class's own type.
  type.get = [](const value::NativeObject& o) {
    return value::Int(static_cast<const TextureResultComponent&>(o).GetKind());
  };
  // A value that is no whole number in range, such as 2.5, leaves the kind unchanged and is
  // reported with false.
  type.set = [](value::NativeObject& o, const value::Value& v) {
    const std::optional<int> n = value::Bound<int>::From(v);  // a whole number within int
    if (n) static_cast<TextureResultComponent&>(o).SetKind(*n);
    return n.has_value();
  };
  members.Install(TextureResultComponent::Type()).add(type);
  members.Install(TextureResultComponent::Type()).add(FieldMember("Enable", &TextureResultComponent::Enable));
  value::NativeMember face;
  face.name = "FaceID";
  face.kind = value::NativeType::DT_INT;
  face.get = [](const value::NativeObject& o) {
    return value::Value::integer(static_cast<const GPUSegmentComponent&>(o).FaceID);
  };
  // Bound to 64 bits, as FaceID is a std::int64_t. The 1 to 3 range of faces is not enforced here:
  // any whole number that fits is stored.
  face.set = [](value::NativeObject& o, const value::Value& v) {
    const std::optional<std::int64_t> n = value::Bound<std::int64_t>::From(v);
    if (n) static_cast<GPUSegmentComponent&>(o).FaceID = *n;
    return n.has_value();
  };
  members.Install(GPUSegmentComponent::Type()).add(face);
  members.Install(GPUSegmentComponent::Type())
      .add(FieldMember("Feathering", &GPUSegmentComponent::Feathering));
  members.Install(GPUSegmentComponent::Type())
      .add(FieldMember("MaskContourVal", &GPUSegmentComponent::MaskContourVal));
}

}  // namespace

const value::NativeTypeRecord& TextureResultComponent::Type() {
  // A function-local static is built once, on the first call. Calling the parent's Type() in the
  // argument makes the parent's record exist first, whatever order the types are asked for in.
  static const value::NativeTypePtr record =
      tamrixcore::MakeEngineType("TextureResultComponent", &tamrixcore::IComponent::Type());
  return *record;
}

// Writes Type() for a class that can be created: #Class turns the class name into the record's
// name, and Kind selects the factory. The same kind constant must appear in the class's
// constructor and in RegisterTextureResultComponents.
#define GLIMMORA_VISION_TYPE(Class, Base, Kind)                                       \
  const value::NativeTypeRecord& Class::Type() {                                      \
    static const value::NativeTypePtr record =                                        \
        tamrixcore::MakeEngineType(#Class, Base, tamrixcore::ComponentFactory(Kind)); \
    return *record;                                                                   \
  }

GLIMMORA_VISION_TYPE(SegmentComponent, &TextureResultComponent::Type(), CT_SEGMENT)
GLIMMORA_VISION_TYPE(GPUSegmentComponent, &TextureResultComponent::Type(), CT_GPU_SEGMENT)
GLIMMORA_VISION_TYPE(StyleTransferComponent, &StyleComponentBase::Type(), CT_STYLE_TRANSFER)
GLIMMORA_VISION_TYPE(FablonTransferComponent, &StyleComponentBase::Type(), CT_FABLON_TRANSFER)
GLIMMORA_VISION_TYPE(AIMorphComponent, &StyleComponentBase::Type(), CT_AI_MORPH)
GLIMMORA_VISION_TYPE(AIFaceTransferComponent, &StyleComponentBase::Type(), CT_AI_FACE_TRANSFER)
#undef GLIMMORA_VISION_TYPE

const value::NativeTypeRecord& StyleComponentBase::Type() {
  // No factory is given, because this base is not registered as a kind of its own; only the style
  // classes derived from it are.
  static const value::NativeTypePtr record =
      tamrixcore::MakeEngineType("StyleComponentBase", &TextureResultComponent::Type());
  return *record;
}

void RegisterTextureResultComponents(value::ClassTable& classes) {
  tamrixcore::RegisterComponentType(CT_SEGMENT, SegmentComponent::Type(), Maker<SegmentComponent>());
  tamrixcore::RegisterComponentType(CT_GPU_SEGMENT, GPUSegmentComponent::Type(),
                                    Maker<GPUSegmentComponent>());
  tamrixcore::RegisterComponentType(CT_STYLE_TRANSFER, StyleTransferComponent::Type(),
                                    Maker<StyleTransferComponent>());
  tamrixcore::RegisterComponentType(CT_FABLON_TRANSFER, FablonTransferComponent::Type(),
                                    Maker<FablonTransferComponent>());
  tamrixcore::RegisterComponentType(CT_AI_MORPH, AIMorphComponent::Type(), Maker<AIMorphComponent>());
  tamrixcore::RegisterComponentType(CT_AI_FACE_TRANSFER, AIFaceTransferComponent::Type(),
                                    Maker<AIFaceTransferComponent>());
  BindMembers(classes);
  BindSegmentContourMembers(classes);
}

// Final in the header, so a derived class decides what is made through MakeResults and cannot skip
// this step.
void TextureResultComponent::OnAwake() {
  MakeResults();
}

void TextureResultComponent::OnDestroy() {
  ReleaseResults();
}

tamrixcore::TexturePtr TextureResultComponent::MakeResultTexture() {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // One pixel of four zero bytes. The metadata goes in before CreateResource, so the buffer is in
  // place when the resource is made.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(1.0f, 1.0f),
                                                                            std::vector<std::uint8_t>(4, 0)));
  texture->CreateResource();
  return texture;
}

// Takes the handle by reference so that the caller's member ends up null. An empty handle is
// accepted, and a result already released elsewhere is only dropped, not released twice.
void TextureResultComponent::ReleaseResult(value::NativePtr& result) {
  // The results go with the component: handles kept elsewhere then report isNil.
  if (result && !result->isReleased()) result->Release();
  result.reset();
}

bool FeedTexture(const value::NativePtr& result, maths::vector2 size, std::vector<std::uint8_t> pixels) {
  // The cast gives null both for an empty handle and for an entity that is no texture, so both end
  // in the log and false. The caller supplies four bytes per pixel: a 2 x 3 image takes 24.
  auto texture = std::dynamic_pointer_cast<tamrixcore::TextureEntity>(result);
  if (!texture || texture->isReleased()) {
    corelib::LogError("FeedTexture: the result is not a live texture");
    return false;
  }
  return texture->ChangeTextureBuffer(size, std::move(pixels));
}

void SegmentComponent::MakeResults() {
  // A mask handed over before waking is kept.
  if (!mask_) mask_ = MakeResultTexture();
}

void SegmentComponent::ReleaseResults() {
  // Ends a mask set through SetMask as well: the component acts as owner of whatever handle it
  // holds.
  ReleaseResult(mask_);
}

void GPUSegmentComponent::ReleaseResults() {
  ReleaseResult(mask_);
  ReleaseResult(drawn_);
  // Cleared along with drawn_, so that no record of a drawing outlives its texture.
  drawnEstimate_.reset();
}

void StyleComponentBase::MakeResults() {
  // Each handle is tested by itself, so the host may supply one image and leave the other to the
  // placeholder.
  if (!style_) style_ = MakeResultTexture();
  if (!source_) source_ = MakeResultTexture();
}

void StyleComponentBase::ReleaseResults() {
  ReleaseResult(style_);
  ReleaseResult(source_);
}

}  // namespace glimmora::vision
