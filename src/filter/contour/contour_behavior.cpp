/*
 * Draws a contour effect from a segmentation mask each frame, either as one blended band or as a
 * set of sprites. The quad node is made in OnCreateRender or found by its stored id in OnAwake;
 * Initialize then needs both ids, a scene and a live SegmentComponent, and OnUpdate retries it
 * until it succeeds. Each update refreshes textures and segment settings, hides what the last
 * frame showed, and hands over to LineSteps or TextureSteps. OnUpdate returns the last render
 * order taken, so that the next element can continue from it. SetActive and OnDestroy remove the
 * node again.
 */
#include "filter/contour/contour_behavior.h"

#include <cmath>

#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "engine/resources/device_resource.h"
#include "filter/contour/portrait_segment_feed.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

namespace glimmora::filter {
namespace {

// Settings are doubles, but uniforms travel as float vectors. Modes go the same way: Overlay_mode
// 5.0 is sent as a one-component vector, not as an integer.
value::Value V1(double x) {
  return value::Value(maths::vector1{static_cast<float>(x)});
}
value::Value V2(double x, double y) {
  return value::Value(maths::vector2(static_cast<float>(x), static_cast<float>(y)));
}
value::Value V4(const maths::Color& c) {
  return value::Value(maths::vector4(c.r, c.g, c.b, c.a));
}

// A shared pointer can outlive the engine object behind it, so a non-null pointer alone is not
// enough before a call.
template <class C>
bool Alive(const std::shared_ptr<C>& c) {
  return c && !c->isReleased();
}

// An absent entry, or one of another type, reads as (0, 0). A list without a usable count
// therefore gives zero points.
maths::vector2 Entry(const value::Table& list, std::int64_t at) {
  const value::Value v = list.rawget(value::Int(at));
  if (const maths::vector2* p = v.as<maths::vector2>()) return *p;
  return maths::vector2(0.0f);
}

// Slot k (from 1) of a per-texture list, absent past its end.
std::optional<double> Slot(const std::vector<double>& list, std::size_t k) {
  if (k < 1 || k > list.size()) return std::nullopt;
  return list[k - 1];
}

}  // namespace

// The corners run top left, bottom left, top right, bottom right in clip space, with texture v
// growing downwards. ContourQuadIndices depends on this order.
tamrixcore::VertexStreamPtr ContourQuadVertices() {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 4);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 2);
  stream->ReserveBuffer(8);
  struct Corner {
    std::vector<float> position, coordinate;
  };
  const Corner corners[] = {
      {{-1, 1, 0, 1}, {0, 0}}, {{-1, -1, 0, 1}, {0, 1}}, {{1, 1, 0, 1}, {1, 0}}, {{1, -1, 0, 1}, {1, 1}}};
  for (const Corner& corner : corners) {
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, corner.position);
    stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, corner.coordinate);
  }
  return stream;
}

tamrixcore::IndicesStreamPtr ContourQuadIndices() {
  auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  indices->ReserveBuffer(6);
  // Triangles 0-1-2 and 2-1-3 share the diagonal from bottom left to top right and wind the same
  // way.
  indices->SetIndices({0, 1, 2, 2, 1, 3});
  return indices;
}

ContourBehavior::ContourBehavior(runtime::Runtime& runtime)
    : runtime_(runtime), files_(runtime.Get<corelib::IFileSystem>()) {
  // Pairs with the blank path that Pre_texture_paths starts with. The two lists must stay
  // parallel, and with untouched settings the first ReloadSpriteTextures finds nothing to load.
  color_texs.push_back(LoadTexture(Texture_path));
}

ContourBehavior::~ContourBehavior() = default;

// A path the file system cannot assemble is passed on as it was written.
std::string ContourBehavior::Resolved(const std::string& path) const {
  return files_.PathAssembly(path).value_or(path);
}

tamrixcore::TexturePtr ContourBehavior::LoadTexture(const std::string& texturePath) const {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, Resolved(texturePath)));
  // The job type and the metadata have to be in place before CreateResource, which works from
  // them.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Replaces the buffers of the default mesh with the full-screen quad. A missing or released render
// is left alone, so OnAwake can call this even when its lookup found nothing.
void ContourBehavior::BuildQuad() {
  if (!Alive(contourRender)) return;
  contourRender->ChangeIndexBuffer(ContourQuadIndices());
  contourRender->ChangeVertexBuffer(ContourQuadVertices());
}

void ContourBehavior::OnCreateRender(const tamrixcore::NodePtr& node, std::int64_t number) {
  Node = node;
  const tamrixcore::ScenePtr scene = node ? node->GetHostScene() : nullptr;
  if (!scene) {
    core::ERROR("[ContourBehavior] the host node lies in no scene; no contour node");
    return;
  }
  tamrixcore::NodePtr made = scene->CreateNode(tamrixcore::CT_NODE);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(made->CreateComponent(tamrixcore::CT_RENDER));
  // The node is taken off the scene's root and hung under the host, so that it has one parent and
  // DropContourNode can detach it from there.
  if (const tamrixcore::NodePtr root = scene->GetRootNode()) root->DetachNode(made);
  node->AttachNode(made);
  render->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  render->PushMetadata(
      std::make_shared<tamrixcore::MeshFileMetadata>(tamrixcore::MU_DYNAMIC, Resolved(kMesh)));
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(Resolved(kContourMaterial)));
  render->CreateResource();
  contourRender = render;
  BuildQuad();
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  // The quad starts hidden. LineSteps shows it once its parameters are set; in Texture mode it
  // stays hidden.
  render->EraseRenderProperty(tamrixcore::RP_SHOW);
  contourNode = made;
  made->SetName("contour" + std::to_string(number));
  // The element's ids are those of what it made, so that it finds them again once stored.
  node_uuid = made->GetStaticID();
  render_uuid = render->GetStaticID();
}

// Finds the stored node again by its static id and gives its render the quad. Without an id or a
// scene both pointers stay null, and OnUpdate then draws nothing.
void ContourBehavior::OnAwake(const tamrixcore::NodePtr& node) {
  Node = node;
  const tamrixcore::ScenePtr scene = node ? node->GetHostScene() : nullptr;
  contourNode = scene && node_uuid ? scene->GetNode(*node_uuid) : nullptr;
  contourRender =
      contourNode ? contourNode->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  BuildQuad();
}

void ContourBehavior::OnStart(const tamrixcore::NodePtr& node) {
  if (!initialized) Initialize(node);
}

void ContourBehavior::Initialize(const tamrixcore::NodePtr& node) {
  // The early returns here and below leave initialized false, so a host whose segment component
  // arrives later is picked up by a later OnUpdate.
  if (initialized || !node_uuid || !render_uuid || !node) return;
  Node = node;
  const tamrixcore::ScenePtr scene = node->GetHostScene();
  seg = node->GetComponentAs<vision::SegmentComponent>(vision::CT_SEGMENT);
  if (!scene || !Alive(seg)) return;
  // A component of a bundle takes the portrait detector's masks unless the host feeds it.
  if (!seg->HasSource() && !seg->HasData())
    if (auto* registry = runtime_.Find<detection::faceseg>()) seg->SetSource(PortraitSegmentFeed(*registry));
  // This id names the contour in GetContour and also shifts the feather pass's sequence in
  // LineSteps.
  id = seg->InitContour();
  contourNode = scene->GetNode(*node_uuid);
  contourRender =
      contourNode ? contourNode->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  CameraInput = std::make_shared<tamrixcore::TextureEntity>();
  CameraInput->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(
      std::string(engine::DeviceResource::LAST_QUEUE_TEXTURE)));
  CameraInput->CreateResource();
  // The camera texture can report a size below one pixel, in which case the camera's resolution is
  // used. OnUpdate makes the same choice each frame.
  maths::vector2 size = CameraInput->GetSize();
  if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
      (size.x < 1 || size.y < 1) && Alive(camera))
    size = camera->GetCameraResolution();
  contour_feather_render = std::make_unique<ContourFeatherRender>(
      files_, scene, kFeatherSequence, ContourFeatherRender::kLayer, ContourFeatherRender::kMaterial,
      static_cast<int>(size.x), static_cast<int>(size.y));
  // The feather pass stays hidden until LineSteps has given it a mask, so Texture mode never shows
  // it on its own.
  contour_feather_render->SetShow(false);
  contour_feather_tex = nullptr;
  texture_contour_tex = LoadTexture(Texture_contour_path);
  if (Alive(contourRender)) contourRender->SetParameter("TEXTURE_DIFFUSE", value::Value(texture_contour_tex));
  initialized = true;
}

// Compares the wanted paths with those last loaded. A changed count reloads the whole list, even
// if only one path was appended; with equal counts just the differing slots are loaded. Each load
// must update color_texs and Pre_texture_paths together, because DrawSprite indexes color_texs and
// the next comparison relies on the copy.
void ContourBehavior::ReloadSpriteTextures() {
  if (Texture_paths.size() != Pre_texture_paths.size()) {
    color_texs.clear();
    Pre_texture_paths.clear();
    for (const std::string& path : Texture_paths) {
      color_texs.push_back(LoadTexture(path));
      Pre_texture_paths.push_back(path);
      ++textureLoads_;
    }
  } else {
    for (std::size_t i = 0; i < Texture_paths.size(); ++i) {
      if (Texture_paths[i] == Pre_texture_paths[i]) continue;
      color_texs[i] = LoadTexture(Texture_paths[i]);
      Pre_texture_paths[i] = Texture_paths[i];
      ++textureLoads_;
    }
  }
  color_num = static_cast<std::int64_t>(Texture_paths.size());
}

void ContourBehavior::WriteSegmentSettings(vision::SegmentComponent& segment) const {
  segment.ColorNum = color_num;
  // The segmentation gets the density raised by 5: the default 20 is sent as 25.
  segment.Density = density + 5;
  segment.DilateFactor = dilatePoint;
  segment.EnableInContour = enableInContour;
  segment.EnableRandomColor = enableRandomColor;
}

std::int64_t ContourBehavior::OnUpdate(const tamrixcore::NodePtr& node, tamrixcore::LayerMask maskLayer,
                                       std::int64_t renderOrder, double def) {
  Initialize(node);
  // An element that is not set up (ids missing, deactivated, its stored node not found) draws nothing.
  if (!initialized || !Alive(contourNode) || !Alive(contourRender) || !Alive(seg)) return renderOrder;
  // A long frame advances the animation by at most 0.1: a step of 0.5 counts as 0.1, which at 30
  // FPS is 3 cells instead of 15.
  time += def > 0.1 ? 0.1 : def;
  ReloadSpriteTextures();
  // The component now on the node replaces the remembered one; if none is alive there, the earlier
  // one stays in use.
  if (auto segment = node->GetComponentAs<vision::SegmentComponent>(vision::CT_SEGMENT); Alive(segment))
    seg = segment;
  WriteSegmentSettings(*seg);
  // All sprites are hidden first because the pool never shrinks during updates. If 10 points were
  // drawn last frame and 6 now, sprites 7 to 10 stay hidden.
  for (const auto& sprite : renderNodes) {
    sprite->SetShow(false);
    sprite->node->SetLayer(maskLayer);
  }
  contourNode->SetLayer(maskLayer);
  // Hides the band as well, so that switching from Line to Texture mode leaves no old band on
  // screen.
  contourRender->EraseRenderProperty(tamrixcore::RP_SHOW);
  maths::vector2 size = CameraInput ? CameraInput->GetSize() : maths::vector2(0.0f);
  if (size.x < 1 || size.y < 1)
    if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA); Alive(camera))
      size = camera->GetCameraResolution();
  if (ContourMaskType == kLine) {
    LineSteps(renderOrder, size.x, size.y);
    return renderOrder + 1;
  }
  return TextureSteps(renderOrder, size.x, size.y);
}

// Feeds the mask through the feather pass, then lays its result over the camera picture with the
// contour quad. The feather must be updated first, since its result image becomes the quad's
// TEXTURE_MASK.
void ContourBehavior::LineSteps(std::int64_t renderOrder, float w, float h) {
  const double s = std::min(w, h);
  ContourFeatherRender& feather = *contour_feather_render;
  // Subtracting the id gives contours with different ids different sequences: id 3 runs at -603.
  feather.PreUpdate(kFeatherSequence - static_cast<int>(id), static_cast<int>(w), static_cast<int>(h));
  feather.SetParameter("TEXTURE_MASK", seg->GetMask() ? value::Value(seg->GetMask()) : value::Value());
  // Both steps scale with the shorter side, so the band keeps its proportion across resolutions.
  // At 720 by 1280, a step of 50 gives 50 * 720 / 10000 = 3.6, and the default dilate of 2 gives
  // 0.144.
  feather.SetPostParameter("inexpendstep", value::Num(step * s / 10000));
  feather.SetPostParameter("outexpendstep", value::Num(dilate * s / 10000));
  feather.SetPostParameter("glowstep", value::Num(lightRange));
  feather.SetPostParameter("blurstep", value::Num(featherRange));
  feather.SetShow(true);
  contour_feather_tex = feather.GetResultImage();

  tamrixcore::RenderComponent& r = *contourRender;
  r.SetRenderOrder(static_cast<int>(renderOrder + 1));
  r.SetParameter("TEXTURE_MASK", contour_feather_tex ? value::Value(contour_feather_tex) : value::Value());
  // The sticker texture is bound again only after SetTextureContourPath has raised the flag;
  // Initialize does the first binding.
  if (contour_texture_change) {
    r.SetParameter("TEXTURE_DIFFUSE", value::Value(texture_contour_tex));
    contour_texture_change = false;
  }
  r.SetParameter("TEXTURE_COLOR", CameraInput ? value::Value(CameraInput) : value::Value());
  r.SetParameter("BLEND_MODE", V1(Overlay_mode));
  r.SetParameter("BlendOpacity", V1(Blend_opacity));
  r.SetParameter("BGSIZE", V2(w, h));
  r.SetParameter("LightRange", V1(lightRange));
  // Contrast is inverted and kept off zero: 0 sends 1.0, 0.5 sends 0.55 and 1 sends 0.1. The glow
  // contrast works the same way.
  r.SetParameter("LineContrast", V1(1.0 - 0.9 * lineContrast));
  r.SetParameter("GlowContrast", V1(1.0 - 0.9 * glowContrast));
  // With dilate equal to step the two edges of the band coincide, so its glow is switched off.
  r.SetParameter("GlowIntense", V1(dilate == step ? 0.0 : GlowIntense));
  r.SetParameter("BlendColor", V4(BlendColor));
  r.SetParameter("LightColor", V4(LightColor));
  r.SetParameter("MATERIAL_MODE", V1(Material_mode));
  r.SetRenderProperty(tamrixcore::RP_SHOW);
}

// Reads the contour as a flat list counted from 1: entry 1 holds the point count in x, entry 2 the
// mask size, and each point then takes three entries. Sprites are created as the count grows and
// reused afterwards. The returned order covers all n points, including skipped ones, because each
// point has its order reserved.
std::int64_t ContourBehavior::TextureSteps(std::int64_t renderOrder, float w, float h) {
  const value::Value answer = seg->GetContour(id);
  const value::TablePtr list = answer.asTable();
  const std::int64_t n =
      list && !list->rawget(value::Int(1)).isNil() ? static_cast<std::int64_t>(Entry(*list, 1).x) : 0;
  while (static_cast<std::int64_t>(renderNodes.size()) < n) renderNodes.push_back(CreateRender());
  if (n <= 0) return renderOrder;
  const maths::vector2 maskSize = Entry(*list, 2);
  bool skipped = false;
  for (std::int64_t i = 1; i <= n; ++i) {
    render::QuadNode& sprite = *renderNodes[static_cast<std::size_t>(i - 1)];
    sprite.render->SetRenderOrder(static_cast<int>(renderOrder + i));
    // Entry 2 carries the mask's height in x and its width in y, hence the swapped arguments.
    if (!DrawSprite(sprite, *list, i, maskSize.y, maskSize.x, w, h)) skipped = true;
  }
  // One frame without a skipped point arms the error message again.
  if (!skipped) reported_ = false;
  return renderOrder + n;
}

bool ContourBehavior::DrawSprite(render::QuadNode& sprite, const value::Table& list, std::int64_t point,
                                 float mw, float mh, float w, float h) {
  // Point 1 occupies entries 3 to 5 and point 2 entries 6 to 8: centre, direction, then the
  // texture index in x.
  const maths::vector2 centre = Entry(list, 3 * point);
  const maths::vector2 direction = Entry(list, 3 * point + 1);
  const double index = Entry(list, 3 * point + 2).x;
  // The list counts textures from 0 while k counts from 1: index 2.0 gives k = 3, stored at
  // color_texs[2].
  const std::size_t k = static_cast<std::size_t>(std::floor(index)) + 1;
  if (!(index >= 0) || k > color_texs.size() || !color_texs[k - 1]) {
    Report("[ContourBehavior] a contour point names texture " + std::to_string(k) + " of " +
           std::to_string(color_texs.size()) + "; the point is skipped");
    return false;
  }
  const tamrixcore::TexturePtr& texture = color_texs[k - 1];
  maths::vector2 size = texture->GetSize();
  if (Texture_mode == kDynamic) {
    const std::optional<double> fps = Slot(FPS, k), c = Slot(NumColms, k), r = Slot(NumRows, k);
    // The comparisons are written as negated tests so that a NaN fails them too and never reaches
    // the division.
    if (!fps || !c || !r || !(*fps > 0) || !(*c >= 1) || !(*r >= 1)) {
      Report("[ContourBehavior] texture " + std::to_string(k) +
             " has no positive FPS, NumColms and NumRows; the point is skipped");
      return false;
    }
    const double columns = std::floor(*c), rows = std::floor(*r);
    // The cell follows from the time and wraps at the end of the sheet, row by row. With time 0.5,
    // 30 FPS, 4 columns and 2 rows, 15 mod 8 is cell 7, so frameX is 3 and frameY is 1. A 400 by
    // 200 sheet then gives a sprite size of 100 by 100.
    const double cell = std::floor(std::fmod(time * *fps, columns * rows));
    frameX = static_cast<int>(std::fmod(cell, columns));
    frameY = static_cast<int>(std::floor(cell / columns));
    size = maths::vector2(size.x / static_cast<float>(columns), size.y / static_cast<float>(rows));
  } else {
    // Static mode writes 1 into the registered lists themselves, growing them up to k, so that
    // IMAGE_INFO below covers the whole texture.
    if (NumColms.size() < k) NumColms.resize(k, 1);
    if (NumRows.size() < k) NumRows.resize(k, 1);
    NumColms[k - 1] = 1;
    NumRows[k - 1] = 1;
  }
  const int slotCentre = render::UniformSlot("CENTER"), slotGrad = render::UniformSlot("GRAD");
  // Moves the centre from mask pixels to picture pixels: x 64 in a mask 128 wide becomes 360 in a
  // picture 720 wide.
  sprite.SetParameter(slotCentre, V2(centre.x / mw * w, centre.y / mh * h));
  sprite.SetParameter(slotGrad, enableFixDirection ? V2(0, 1) : V2(direction.x, direction.y));
  sprite.SetParameter(render::UniformSlot("BGSIZE"), V2(w, h));
  sprite.SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(texture));
  sprite.SetParameter(render::UniformSlot("TEXTURESIZE"), V2(size.x * textureX, size.y * textureX));
  sprite.SetParameter(render::UniformSlot("TEXTURE_COLOR"),
                      CameraInput ? value::Value(CameraInput) : value::Value());
  sprite.SetParameter(render::UniformSlot("BLEND_MODE"), V1(Overlay_mode));
  sprite.SetParameter(render::UniformSlot("BlendOpacity"), V1(Blend_opacity));
  sprite.SetParameter(render::UniformSlot("IMAGE_INFO"), V2(1.0 / NumColms[k - 1], 1.0 / NumRows[k - 1]));
  sprite.SetParameter(render::UniformSlot("INFRAME"), V2(frameX, frameY));
  sprite.SetShow(true);
  return true;
}

// Logs only the first problem until TextureSteps clears the flag; otherwise a bad index would log
// on every frame.
void ContourBehavior::Report(const std::string& text) {
  if (reported_) return;
  reported_ = true;
  core::ERROR(text);
}

std::shared_ptr<render::QuadNode> ContourBehavior::CreateRender() {
  auto sprite = std::make_shared<render::QuadNode>();
  sprite->CreateResource(Resolved(kSpriteMaterial), /*flip=*/true);
  // Like the contour node, the sprite moves from the scene's root to the host, from which
  // OnDestroy later detaches it.
  if (const tamrixcore::NodePtr host = Host()) {
    if (const tamrixcore::ScenePtr own = sprite->node->GetHostScene())
      if (const tamrixcore::NodePtr root = own->GetRootNode()) root->DetachNode(sprite->node);
    host->AttachNode(sprite->node);
  }
  sprite->SetShow(false);
  sprite->SetCull(false);
  return sprite;
}

void ContourBehavior::SetTextureContourPath(const std::string& path) {
  Texture_contour_path = path;
  texture_contour_tex = LoadTexture(path);
  contour_texture_change = true;
}

// An empty text means no id, and Initialize then refuses to run. Otherwise an existing node takes
// the id too, so that a later lookup in the scene finds it.
void ContourBehavior::SetNodeUuid(const std::string& value) {
  if (value.empty()) {
    node_uuid.reset();
    return;
  }
  node_uuid = value;
  if (contourNode) contourNode->SetStaticID(value);
}

void ContourBehavior::SetRenderUuid(const std::string& value) {
  if (value.empty()) {
    render_uuid.reset();
    return;
  }
  render_uuid = value;
  if (contourRender) contourRender->SetStaticID(value);
}

// Hides, detaches and deletes the node but keeps both ids, which SetActive needs to restore it
// under the same names. A second call does nothing.
void ContourBehavior::DropContourNode() {
  if (!contourNode) return;
  if (Alive(contourRender)) contourRender->EraseRenderProperty(tamrixcore::RP_SHOW);
  const tamrixcore::NodePtr host = Host();
  if (host) host->DetachNode(contourNode);
  if (const tamrixcore::ScenePtr scene = host ? host->GetHostScene() : contourNode->GetHostScene())
    scene->DeleteNode(contourNode);
  contourNode = nullptr;
  contourRender = nullptr;
}

void ContourBehavior::SetActive(bool active) {
  isActive = active;
  // A stored element is read before its container wakes it: without a host node the flag is all.
  const tamrixcore::NodePtr host = Host();
  if (!host) return;
  for (const auto& sprite : renderNodes) sprite->SetShow(active);
  if (!active) {
    DropContourNode();
    return;
  }
  if (Alive(contourRender)) {
    contourRender->SetRenderProperty(tamrixcore::RP_SHOW);
    return;
  }
  // OnCreateRender overwrites both ids with those of the new objects. The stored ones are copied
  // first and then written back onto the new node and render, so saved references still match; an
  // id that was never set keeps its new value.
  const std::optional<std::string> nodeId = node_uuid, renderId = render_uuid;
  OnCreateRender(host, 1);
  if (nodeId) SetNodeUuid(*nodeId);
  if (renderId) SetRenderUuid(*renderId);
}

void ContourBehavior::OnDestroy() {
  const tamrixcore::NodePtr host = Host();
  for (const auto& sprite : renderNodes) {
    if (host) host->DetachNode(sprite->node);
    sprite->Destroy();
  }
  DropContourNode();
  // The feather pass is cleared before its owner lets go of it. Resetting initialized at the end
  // makes a later OnUpdate go through Initialize again.
  if (contour_feather_render) contour_feather_render->Clear();
  contour_feather_render = nullptr;
  renderNodes.clear();
  initialized = false;
}

}  // namespace glimmora::filter
