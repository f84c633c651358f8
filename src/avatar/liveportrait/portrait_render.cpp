/*
 * Turns a photo and its mesh into a render node, and draws that node through a camera into an
 * off-screen texture. SetParams stores the mesh and builds the node hidden; Update then moves the
 * vertices and anchors and shows it. EnableWrinkle comes before SetParams, because the switch and
 * factors reach the node while it is built. UpdateWrinkleTexture comes after each SetParams,
 * because it needs the photo size and a new node has no wrinkle maps bound. SetFboSize makes the
 * camera and target independently of the mesh, and Clear drops both halves.
 */
#include "avatar/liveportrait/portrait_render.h"

#include <array>
#include <string>
#include <string_view>

#include "avatar/liveportrait/defined.h"
#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::liveportrait {
namespace {

// Holds each uniform name that MakeRenderContexts looks up, so its first pass resolves them all in
// this order before a slot is stored or used.
constexpr std::array<std::string_view, 16> kSlots = {"TEXTURE_DIFFUSE",
                                                     "PROJECTION",
                                                     "MODELVIEW",
                                                     "ORIGIN_FOREHEAD_CENTER",
                                                     "CUR_FOREHEAD_CENTER",
                                                     "ORIGIN_LMOUTH_CORNER",
                                                     "CUR_LMOUTH_CORNER",
                                                     "ORIGIN_RMOUTH_CORNER",
                                                     "CUR_RMOUTH_CORNER",
                                                     "ENABLE_WRINKLE",
                                                     "FOREHEAD_FACTOR",
                                                     "DECREE_FACTOR",
                                                     "TEXTURE_WRINKLE",
                                                     "TEXTURE_FOREHEAD_MASK",
                                                     "TEXTURE_LDECREE_MASK",
                                                     "TEXTURE_RDECREE_MASK"};

// The fixed centre goes first and the feature point second. The origin and current pairs are both
// built this way, so they match element by element.
value::Value Pair(const maths::vector3& a, const maths::vector3& b) {
  maths::vector3array pair;
  pair.PushBack(a);
  pair.PushBack(b);
  return value::Value(std::move(pair));
}

// Narrows to float and wraps the number as a one-component vector; the wrinkle switch travels this
// way too, as 1.0 or 0.0.
value::Value One(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}

}  // namespace

// For a 720 x 1280 photo the point (720, 640, 100) lands on (1, 0, -0.1): 2/720 * 720 - 1, 2/1280
// * 640 - 1 and -2/2000 * 100.
maths::Matrix44 PhotoProjection(float width, float height) {
  return maths::Matrix44(maths::vector4(2.0f / width, 0, 0, 0), maths::vector4(0, 2.0f / height, 0, 0),
                         maths::vector4(0, 0, -2.0f / 2000.0f, 0), maths::vector4(-1, -1, 0, 1));
}

void portraitRender::EnableWrinkle(bool enable, std::vector<maths::vector2> coords,
                                   const tamrixcore::TexturePtr& wrinkleTex,
                                   const tamrixcore::TexturePtr& foreheadMask,
                                   const tamrixcore::TexturePtr& ldecreeMask,
                                   const tamrixcore::TexturePtr& rdecreeMask, double forehead,
                                   double decree) {
  enableWrinkle = enable;
  foreheadFactor = forehead;
  decreeFactor = decree;
  // Switching off keeps an existing renderer, so switching on again reuses its maps and ignores
  // the coordinates and textures passed. After Clear the pointer is null and the next enabling
  // call builds a new one.
  if (!enable || wrinkle) return;
  wrinkle = std::make_shared<WrinkleRenderer>(
      runtime_, std::move(coords), WrinkleTextures{wrinkleTex, foreheadMask, ldecreeMask, rdecreeMask});
  // Puts the four warp passes at SEQUENCE - 1 to SEQUENCE - 4, apart from the mesh and its camera,
  // which both sit at SEQUENCE.
  wrinkle->SetRenderSequence(defined::SEQUENCE);
}

bool portraitRender::SetParams(const tamrixcore::PixelStreamPtr& photo,
                               std::vector<maths::vector3> meshPoints,
                               std::vector<maths::vector2> meshTexCoords, std::vector<float> flags,
                               const PortraitAnchors& anchors, std::span<const std::uint32_t> triangles) {
  // Tested before a member is touched, so a refused mesh leaves the previous portrait as it was.
  // Exactly 65,536 points pass, since 16-bit indices run from 0 to 65,535.
  if (meshPoints.size() > kMostPortraitVertices || meshPoints.size() != meshTexCoords.size() ||
      meshPoints.size() != flags.size()) {
    core::ERROR("liveportrait: a portrait mesh of " + std::to_string(meshPoints.size()) + " points, " +
                std::to_string(meshTexCoords.size()) + " texture coordinates and " +
                std::to_string(flags.size()) +
                " flags cannot be drawn (at most 65536 vertices, one of each)");
    return false;
  }
  // This scope also covers _GenerateTexture and MakeRenderContexts, which open none of their own.
  runtime::RuntimeScope scope(runtime_);
  tex = _GenerateTexture(photo);
  // Kept as a member because the projection below and every later wrinkle warp are scaled by it.
  size = photo ? photo->GetSize() : maths::vector2(0.0f);
  points = std::move(meshPoints);
  texCoords = std::move(meshTexCoords);
  enableFP = std::move(flags);
  headCenter = anchors.headCenter;
  foreheadCenter = anchors.foreheadCenter;
  lfaceCenter = anchors.lfaceCenter;
  lmouthCorner = anchors.lmouthCorner;
  rfaceCenter = anchors.rfaceCenter;
  rmouthCorner = anchors.rmouthCorner;
  MakeRenderContexts(triangles);
  return true;
}

// Reads the members that SetParams has just stored, so it must run after them. Streams and node
// are built from nothing each time; no vertex data carries over from an earlier mesh.
void portraitRender::MakeRenderContexts(std::span<const std::uint32_t> triangles) {
  using namespace tamrixcore;
  vtxStream = std::make_shared<VertexStream>();
  // These component counts must agree with the pushes below: three floats, two floats and one
  // float for each vertex.
  vtxStream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  vtxStream->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  vtxStream->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_FLOAT, 1);
  vtxStream->ReserveBuffer(points.size());
  // One index walks all three lists, which relies on the equal-length test in SetParams.
  for (std::size_t i = 0; i < points.size(); ++i) {
    vtxStream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{points[i].x, points[i].y, points[i].z});
    vtxStream->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{texCoords[i].x, texCoords[i].y});
    vtxStream->PushVertexData(ATTRIBUTE_COLOR0, std::vector<float>{enableFP[i]});
  }
  idxStream = std::make_shared<IndicesStream>(IT_UINT16);
  idxStream->ReserveBuffer(triangles.size());
  // An index that names a vertex of this mesh is at most 65,535, so it fits the 16-bit stream.
  for (std::uint32_t index : triangles) idxStream->PushIndicesData(index);

  for (std::string_view name : kSlots) render::UniformSlot(name);
  // Slots kept as members spare later calls the lookup by name: Update uses the model-view and
  // current-anchor slots, UpdateWrinkleTexture the four texture slots.
  modelviewSlot = render::UniformSlot("MODELVIEW");
  wrinkleSlot = render::UniformSlot("TEXTURE_WRINKLE");
  foreheadMaskSlot = render::UniformSlot("TEXTURE_FOREHEAD_MASK");
  ldecreeMaskSlot = render::UniformSlot("TEXTURE_LDECREE_MASK");
  rdecreeMaskSlot = render::UniformSlot("TEXTURE_RDECREE_MASK");
  enableWrinkleSlot = render::UniformSlot("ENABLE_WRINKLE");
  curForeheadSlot = render::UniformSlot("CUR_FOREHEAD_CENTER");
  curLmouthSlot = render::UniformSlot("CUR_LMOUTH_CORNER");
  curRmouthSlot = render::UniformSlot("CUR_RMOUTH_CORNER");

  // Destroyed explicitly, because replacing the pointer alone would leave the old node alive for
  // as long as someone else holds it.
  if (renderNode) renderNode->Destroy();
  renderNode = std::make_shared<render::RenderNode>();
  renderNode->SetName("LivePortraitMesh");
  renderNode->SetJobType(JT_SYNCHRONOUS);
  renderNode->CreateResource(std::string(defined::kPortraitMaterial), RM_TRIANGLES, vtxStream, idxStream);
  renderNode->SetCull(false);  // the material places the mesh with its own projection
  renderNode->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(tex));
  renderNode->SetParameter(render::UniformSlot("PROJECTION"), value::Value(PhotoProjection(size.x, size.y)));
  renderNode->SetParameter(modelviewSlot, value::Value(maths::Matrix44(1.0f)));
  // The origin anchors are fixed for the life of this node; the current ones are first set by
  // Update.
  renderNode->SetParameter(render::UniformSlot("ORIGIN_FOREHEAD_CENTER"), Pair(headCenter, foreheadCenter));
  renderNode->SetParameter(render::UniformSlot("ORIGIN_LMOUTH_CORNER"), Pair(lfaceCenter, lmouthCorner));
  renderNode->SetParameter(render::UniformSlot("ORIGIN_RMOUTH_CORNER"), Pair(rfaceCenter, rmouthCorner));
  renderNode->SetParameter(enableWrinkleSlot, One(enableWrinkle ? 1.0 : 0.0));
  renderNode->SetParameter(render::UniformSlot("FOREHEAD_FACTOR"), One(foreheadFactor));
  renderNode->SetParameter(render::UniformSlot("DECREE_FACTOR"), One(decreeFactor));
  renderNode->SetSequence(defined::SEQUENCE);
  // Stays hidden until Update has supplied the current anchors, so the mesh is not shown with
  // those parameters unset.
  renderNode->SetShow(false);
}

// Each warp makes new target textures, so the material has to be bound again after every call.
void portraitRender::UpdateWrinkleTexture(std::span<const float> faceLandmarks,
                                          std::span<const float> foreheadLandmarks) {
  if (!wrinkle) return;
  runtime::RuntimeScope scope(runtime_);
  wrinkle->WarpImage(size, faceLandmarks, foreheadLandmarks);
  if (!renderNode) return;
  const int slots[4] = {wrinkleSlot, foreheadMaskSlot, ldecreeMaskSlot, rdecreeMaskSlot};
  // GetWrinkleTex counts from 1 and the array from 0: i = 2 fetches the forehead mask and sets
  // slots[1]. A null texture is skipped and its slot keeps what it had.
  for (int i = 1; i <= 4; ++i)
    if (tamrixcore::TexturePtr texture = wrinkle->GetWrinkleTex(i))
      renderNode->SetParameter(slots[i - 1], value::Value(texture));
}

// Replaces portraitTex as well, so a texture fetched earlier through GetPortraitTex belongs to the
// released target and must be fetched again.
void portraitRender::SetFboSize(maths::vector2 fboSize) {
  runtime::RuntimeScope scope(runtime_);
  utility::DestroyCamera(portraitCamera);
  utility::RenderTarget made = utility::CreateRenderTarget(fboSize, /*enabledepth=*/true, /*activate=*/true);
  // The camera can be used without a null test, because CreateRenderTarget returns one even when
  // the target fails; the texture may be null.
  portraitCamera = std::move(made.camera);
  portraitTex = std::move(made.texture);
  portraitCamera->SetName("LivePortraitCamera");
  portraitCamera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 1.0f});
  portraitCamera->SetSequence(defined::SEQUENCE);
}

// Does nothing before SetParams or after Clear. The points member keeps the positions of the
// build; the new ones go to the vertex stream alone.
void portraitRender::Update(double /*def*/, std::span<const maths::vector3> positions,
                            const PortraitAnchors& anchors, const maths::Matrix44& modelview) {
  if (!renderNode) return;
  runtime::RuntimeScope scope(runtime_);
  // Fewer positions than vertices rewrite just the leading vertices, and an empty list leaves the
  // stream unchanged.
  utility::UpdateVertexStream(*renderNode, vtxStream, tamrixcore::ATTRIBUTE_POSITION, positions);
  renderNode->SetParameter(curForeheadSlot, Pair(anchors.headCenter, anchors.foreheadCenter));
  renderNode->SetParameter(curLmouthSlot, Pair(anchors.lfaceCenter, anchors.lmouthCorner));
  renderNode->SetParameter(curRmouthSlot, Pair(anchors.rfaceCenter, anchors.rmouthCorner));
  renderNode->SetParameter(modelviewSlot, value::Value(modelview));
  // Comes last, once the frame's parameters are in place. It also undoes an earlier SetShow(false)
  // or Reset, so hiding lasts until the next Update.
  renderNode->SetShow(true);
}

// Switches the mesh node alone; the camera and its target are left as they are.
void portraitRender::SetShow(bool show) {
  if (!renderNode) return;
  runtime::RuntimeScope scope(runtime_);
  renderNode->SetShow(show);
}

// Gives null for a missing or malformed source before a texture is allocated. It is static and
// opens no runtime scope, so the caller must hold one, as SetParams does.
tamrixcore::TexturePtr portraitRender::_GenerateTexture(const tamrixcore::PixelStreamPtr& source) {
  if (!source || !tamrixcore::IsWellFormed(*source)) return nullptr;
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // Size, sampling modes and the pixels converted to RGBA8 are all attached as metadata before
  // CreateResource is called.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, source->GetSize(), tamrixcore::ToRGBA8(*source)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// The switch, factors, mesh lists, photo size and slot numbers survive. Drawing again takes
// SetParams and SetFboSize, and wrinkles need another EnableWrinkle(true) first.
void portraitRender::Clear() {
  runtime::RuntimeScope scope(runtime_);
  if (wrinkle) wrinkle->Clear();
  wrinkle.reset();
  // Node and camera are destroyed while their pointers are still held; the resets below then drop
  // the references.
  if (renderNode) renderNode->Destroy();
  utility::DestroyCamera(portraitCamera);
  renderNode.reset();
  portraitCamera.reset();
  tex.reset();
  portraitTex.reset();
  vtxStream.reset();
  idxStream.reset();
}

}  // namespace glimmora::avatar::liveportrait
