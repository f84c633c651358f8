/*
 * Recolours hair by chaining off-screen passes, each drawing into a texture that the next one
 * reads, with a sharpen quad at the end. Initialize makes the cameras and targets, CreateQuad the
 * quads that read them, and the setters write uniforms through the slot numbers kept in slots_.
 * Update writes the frame's inputs and has CoverHair shrink the quads to the hair, with covered_
 * remembering the result so that an unchanged mask costs little. The expected order is Initialize,
 * CreateQuad, Active, then Update before SetShow; the colour and sharpness setters do nothing
 * while their quad is null.
 */
#include "sticker/haircolor/hair_render_target.h"

#include <cmath>
#include <span>
#include <vector>

#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/haircolor/hair_shade_constants.h"

namespace glimmora::sticker {
namespace {

// Transparent black, so the colour box's target holds alpha 0 wherever no face is drawn. MakePass
// gives it to all three cameras, but Initialize turns clearing off for the other two.
const maths::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

value::Value Vector(double x, double y) {
  return value::Value(maths::vector2(static_cast<float>(x), static_cast<float>(y)));
}

value::Value Vector(double x, double y, double z, double w) {
  return value::Value(maths::vector4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                                     static_cast<float>(w)));
}

// The sharpen reads its neighbours a texel away, and a linear read at a texel's centre can touch the
// next: the passes it reads are drawn this many pixels beyond its own.
constexpr int kSharpenReach = 3;

// The hair's part of the view is drawn in whole blocks of 4 x 4 pixels, the blocks rasterisers shade
// together, so that no block is shaded for two of the quads; and in rectangles at least four blocks
// tall, as a quad's two triangles shade the blocks their shared diagonal crosses twice, which a thin
// wide quad pays for nearly everywhere (hair_region.h).
constexpr int kCell = 4;
constexpr int kRowsAlike = 4;
// Beyond so many rectangles (a mask broken into specks), the bands of rows instead.
constexpr std::size_t kMostRectangles = 1024;
constexpr int kBands = 16;

// The vertices of flipped quads over the view's pixels, four a rectangle (v up the view, as the
// built-in flipped quad's): top left, bottom left, top right, bottom right, positions over -1..1; no
// rectangle gives one quad of no area.
void Cover(tamrixcore::VertexStream& stream, std::span<const ViewPixels> rectangles, maths::vector2 view) {
  // An empty list still yields four vertices, which matches QuadIndices: it too counts no
  // rectangles as one quad.
  const ViewPixels none[] = {ViewPixels{}};
  if (rectangles.empty()) rectangles = none;
  std::vector<float> positions, coordinates;
  for (const ViewPixels& region : rectangles) {
    // Pixels become fractions of the view, then positions. In a view 720 wide, a rectangle from
    // 180 to 360 has coordinates 0.25 to 0.5 and positions -0.5 to 0.
    const float l = region.left / view.x, r = region.right / view.x;
    const float b = region.bottom / view.y, t = region.top / view.y;
    const float corners[4][2] = {{l, t}, {l, b}, {r, t}, {r, b}};
    for (const auto& c : corners) {
      positions.insert(positions.end(), {c[0] * 2 - 1, c[1] * 2 - 1, 0.0f, 1.0f});
      coordinates.insert(coordinates.end(), {c[0], c[1]});
    }
  }
  // Each corner adds four floats of position and two of coordinates, the sizes QuadStream declares
  // for these attributes; the two places must agree.
  stream.AssignVertexData(tamrixcore::ATTRIBUTE_POSITION, std::move(positions));
  stream.AssignVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::move(coordinates));
}

// The span points at the caller's rectangle without copying it, which holds even for a temporary,
// as that lives until the call ends.
void Cover(tamrixcore::VertexStream& stream, const ViewPixels& region, maths::vector2 view) {
  Cover(stream, std::span(&region, 1), view);
}

tamrixcore::VertexStreamPtr QuadStream(maths::vector2 view) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  stream->ReserveBuffer(4);
  for (int v = 0; v < 4; ++v) {
    // Placeholders that only bring the stream to four vertices; Cover replaces their values below.
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 1});
    stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{0, 0});
  }
  // A new quad covers the whole view until CoverHair narrows it.
  Cover(*stream, {0, 0, static_cast<int>(view.x), static_cast<int>(view.y)}, view);
  return stream;
}

// Two triangles a quad of Cover's.
tamrixcore::IndicesStreamPtr QuadIndices(std::size_t quads = 1) {
  // Sixteen bits are enough: kMostRectangles quads have 1024 * 4 = 4096 vertices, so the highest
  // index is 4095. The second quad's indices are 4, 5, 6, 6, 5, 7.
  auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  for (std::size_t q = 0; q < std::max<std::size_t>(quads, 1); ++q)
    for (int i : {0, 1, 2, 2, 1, 3}) indices->PushIndicesData(static_cast<std::int64_t>(q * 4) + i);
  return indices;
}

// Vertices and indices are replaced together because the number of rectangles changes with the
// mask: indices left from a longer list would point past the end of a shorter stream.
void CoverQuad(render::QuadNode* quad, std::span<const ViewPixels> rectangles, maths::vector2 view) {
  if (!quad || !quad->render) return;
  const tamrixcore::VertexStreamPtr stream = quad->GetVertexStream();
  if (!stream) return;
  Cover(*stream, rectangles, view);
  quad->render->ChangeIndexBuffer(QuadIndices(rectangles.size()));
  quad->render->ChangeVertexBuffer(stream);
}

}  // namespace

hairtarget::hairtarget(runtime::Runtime& runtime) : runtime_(runtime) {}

// Asked of the framework at each call, so it can differ from the size the targets were made with;
// CoverHair scales between the two.
maths::vector2 hairtarget::Resolution() const {
  return runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
}

// The camera takes the main camera's position, direction and near and far planes once, at the time
// of the call; nothing in this class copies them again.
hairtarget::Pass hairtarget::MakePass(int sequence, bool depthStencil) const {
  Pass pass;
  const maths::vector3 position = maincamera_->GetPosition();
  pass.camera = std::make_shared<render::CameraNode>();
  // Off until Active, so a runtime that shows no hair colour does not draw these passes.
  pass.camera->Deactivate();
  pass.camera->CreateRealCameraProjection(maincamera_->GetNear(), maincamera_->GetFar());
  pass.camera->LookAt(position, position + maincamera_->GetForward(), maincamera_->GetUp());
  pass.camera->SetSequence(sequence);
  pass.camera->SetClearColor(kClear);

  const tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  const maths::vector2 size = framework.GetResolution();
  pass.target = std::make_shared<tamrixcore::RenderTargetEntity>();
  pass.target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, framework.GetViewport(), size));
  if (depthStencil)  // PF_DEPTH24_STENCIL8
    pass.target->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size, 24, 8));
  pass.target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  pass.target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!pass.target->CreateResource()) {
    core::ERROR("hairrendertarget: a target of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " could not be made");
    // The camera is returned even so, with no target attached and a null texture. Initialize
    // therefore still counts as done, and a second call is refused.
    return pass;
  }
  pass.texture = pass.target->GetAttachment(tamrixcore::TA_COLOR_0);
  pass.camera->AttachRenderTarget(pass.target);
  return pass;
}

void hairtarget::Initialize(const std::shared_ptr<render::CameraNode>& maincamera) {
  // Reset before the checks, so even a refused call makes SetShow do nothing until Enable and
  // Update have been called again.
  updated = false;
  enable = false;
  if (!maincamera) {
    core::ERROR("hairrendertarget: Initialize without a main camera; hair colour draws nothing");
    return;
  }
  // This camera doubles as the mark of an earlier Initialize; making the passes twice would
  // replace cameras and textures that existing quads still refer to.
  if (head_boundingbox_camera) {
    core::ERROR("hairrendertarget: already initialised");
    return;
  }
  // Must be set before the first MakePass, which reads the main camera through this member.
  maincamera_ = maincamera;
  Pass box = MakePass(haircolordefined::hair_boundingbox_sequence, true);
  head_boundingbox_camera = box.camera;
  head_boundingbox_rt = box.target;
  head_boundingbox_tex = box.texture;
  // The denoise and change-colour quads write every pixel that is read of their targets (the part
  // they cover), so those targets are not cleared; the colour box's faces cover what they cover.
  Pass change = MakePass(haircolordefined::hair_changecolor_sequence, true);
  head_changecolor_camera = change.camera;
  head_changecolor_rt = change.target;
  head_changecolor_tex = change.texture;
  Pass denoise = MakePass(haircolordefined::hair_denoise_sequence, false);
  head_denoise_camera = denoise.camera;
  head_denoise_rt = denoise.target;
  head_denoise_tex = denoise.texture;
  head_changecolor_camera->SetClearFlag(tamrixcore::CF_NONE);
  head_denoise_camera->SetClearFlag(tamrixcore::CF_NONE);
}

// The slot is made under the shader's name but published under the handle, and the two may differ:
// the handle TEXTURE_TO_HAIR_COLOR stands for the shader's TEXTURE_TO_COLOR.
int hairtarget::Register(tamrixcore::ParameterSlotKind kind, std::string_view handle,
                         std::string_view shaderName) {
  const int slot = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(kind, shaderName);
  runtime_.Get<tamrixcore::ShaderEntity>().Publish(handle, slot);
  return slot;
}

std::shared_ptr<render::QuadNode> hairtarget::MakeQuad(const std::string& material,
                                                       std::optional<int> sequence) {
  auto quad = std::make_shared<render::QuadNode>();
  // Hidden from the start, so nothing is drawn from a quad whose mask and colours are not set yet;
  // SetShow reveals it later.
  quad->SetShow(false);
  quad->CreateResourceSpecific(material, QuadStream(Resolution()), QuadIndices());
  if (sequence) quad->SetSequence(*sequence);
  return quad;
}

void hairtarget::MakeDenoiseQuad() {
  slots_.PIXEL_OFFSETS = Register(tamrixcore::UNIFORM, "PIXEL_OFFSETS", "PIXEL_OFFSETS");
  slots_.SQUARE_COORDNATE = Register(tamrixcore::INTERNAL, "SQUARE_COORDNATE", "SQUARE_COORDNATE");
  slots_.TEXTURE_HAIR_MASK = Register(tamrixcore::UNIFORM, "TEXTURE_HAIR_MASK", "TEXTURE_MASK");
  quad_denoise = MakeQuad(std::string(haircolordefined::hairdenoise_material), std::nullopt);
  const maths::vector2 size = Resolution();
  // One and a half pixels as a fraction of the view: 1.5 / 720 is about 0.0021 in a view 720 wide.
  // Update sends it again each time, since the view's size may change.
  quad_denoise->SetParameter(slots_.PIXEL_OFFSETS, Vector(1.5 / size.x, 1.5 / size.y));
  quad_denoise->SetSequence(haircolordefined::hair_denoise_sequence);
}

void hairtarget::MakeChangeColorQuad(const std::string& material) {
  slots_.TEXTURE_TO_HAIR_COLOR = Register(tamrixcore::UNIFORM, "TEXTURE_TO_HAIR_COLOR", "TEXTURE_TO_COLOR");
  slots_.TEXTURE_HAIR_MASK = Register(tamrixcore::UNIFORM, "TEXTURE_HAIR_MASK", "TEXTURE_MASK");
  slots_.TEXTURE_LUT = Register(tamrixcore::UNIFORM, "TEXTURE_LUT", "TEXTURE_LUT");
  slots_.BRIGHTNESS = Register(tamrixcore::UNIFORM, "BRIGHTNESS", "BIRGHTNESS");
  slots_.BRIGHTNESS_RANGE = Register(tamrixcore::UNIFORM, "BRIGHTNESS_RANGE", "BRIGHTNESS_RANGE");
  slots_.LEVELS_POWER = Register(tamrixcore::UNIFORM, "LEVELS_POWER", "LEVELS_POWER");
  slots_.LUT_TILES = Register(tamrixcore::UNIFORM, "LUT_TILES", "LUT_TILES");
  slots_.BRIGHTNESS_CURVECOEF = Register(tamrixcore::UNIFORM, "BRIGHTNESS_CURVECOEF", "BRIGHTNESS_CURVECOEF");
  slots_.SATURATION_CURVECOEF = Register(tamrixcore::UNIFORM, "SATURATION_CURVECOEF", "SATURATION_CURVECOEF");
  slots_.XYMIN = Register(tamrixcore::UNIFORM, "XYMIN", "XYMIN");
  slots_.XYMAX = Register(tamrixcore::UNIFORM, "XYMAX", "XYMAX");
  quadnode = MakeQuad(material, std::nullopt);
  // Both inputs are textures of passes with lower sequence numbers, so they are already drawn for
  // this frame when this quad reads them.
  quadnode->SetParameter(slots_.TEXTURE_TO_HAIR_COLOR, value::Value(head_boundingbox_tex));
  quadnode->SetParameter(slots_.TEXTURE_DIFFUSE, value::Value(head_denoise_tex));
  quadnode->SetSequence(haircolordefined::hair_changecolor_sequence);
  // The whole picture, until an Update brings the hair's rectangle.
  quadnode->SetParameter(slots_.XYMIN, Vector(0.0, 0.0));
  quadnode->SetParameter(slots_.XYMAX, Vector(1.0, 1.0));
}

void hairtarget::MakeSharpenQuad() {
  slots_.TEXTURE_SIZE = Register(tamrixcore::UNIFORM, "TEXTURE_SIZE", "TEXTURE_SIZE");
  slots_.SHAPREN_STREGTH = Register(tamrixcore::UNIFORM, "SHAPREN_STREGTH", "SHARPEN_STRENGTH");
  slots_.LAPLACE_COORDNATE = Register(tamrixcore::INTERNAL, "LAPLACE_COORDNATE", "LAPLACE_COORDNATE");
  quad_laplace = MakeQuad(std::string(haircolordefined::laplace_sharpen_material), std::nullopt);
  quad_laplace->SetParameter(slots_.TEXTURE_DIFFUSE, value::Value(head_changecolor_tex));
  quad_laplace->SetParameter(slots_.TEXTURE_SIZE, value::Value(Resolution()));
  // The other two quads get the sequence number of their own pass; this one is handed to the
  // render queue instead, as it draws into the main picture.
  runtime_.Get<render::RenderQueue>().Prev(quad_laplace);
}

void hairtarget::CreateQuad(const std::string& changecolor_material) {
  // Without a main camera there are no pass cameras or textures for the quads to use. This test
  // also lets other methods use those cameras without a null check once a quad exists.
  if (!maincamera_) return;
  if (quadnode) {
    core::ERROR("hairrendertarget: CreateQuad again without Clear; the earlier quads are released");
    Clear();
  }
  // Taken before the quads are made, because MakeChangeColorQuad and MakeSharpenQuad already set a
  // texture through this slot.
  slots_.TEXTURE_DIFFUSE = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  MakeDenoiseQuad();
  MakeChangeColorQuad(changecolor_material);
  MakeSharpenQuad();
  // The new quads cover the whole view. Without this reset, CoverHair would meet the same mask
  // again, take the quads as already fitted and leave them at full size.
  covered_.reset();
  PlaceQuads();
}

void hairtarget::PlaceQuads() {
  if (quad_denoise) render::PlaceToFillView(*quad_denoise, *head_denoise_camera);
  if (quadnode) render::PlaceToFillView(*quadnode, *head_changecolor_camera);
  if (quad_laplace) render::PlaceToFillView(*quad_laplace, *maincamera_);
  // Update compares this with the main camera's current resolution to decide whether the quads
  // must be placed again.
  placedFor_ = maincamera_->GetCameraResolution();
}

void hairtarget::Active() {
  if (!maincamera_) return;
  head_boundingbox_camera->Activate();
  head_changecolor_camera->Activate();
  if (quadnode) quadnode->SetShow(false);
  if (quad_laplace) quad_laplace->SetShow(false);
  if (enabledenoise) {
    head_denoise_camera->Activate();
    if (quad_denoise) quad_denoise->SetShow(false);
  }
}

// Sets the mask on the change-colour quad alone and ignores a null texture; Update sets it on all
// three quads and passes a null mask on as an absent value.
void hairtarget::SetHairMask(const tamrixcore::TexturePtr& texture) {
  if (quadnode && texture) quadnode->SetParameter(slots_.TEXTURE_HAIR_MASK, value::Value(texture));
}

void hairtarget::SetSharpStregth(double ratio) {
  if (quad_laplace) quad_laplace->SetParameter(slots_.SHAPREN_STREGTH, value::Num(ratio));
}

void hairtarget::SetBrightness(double brightness) {
  if (quadnode) quadnode->SetParameter(slots_.BRIGHTNESS, value::Num(brightness));
}

void hairtarget::SetBrightnessRange(double high, double mid, double low) {
  if (!quadnode) return;
  // With high 1, mid 0.5 and low 0 the uniform is (0, 0.5, 1) and the exponent is 1, which leaves
  // the levels' curve straight.
  quadnode->SetParameter(slots_.BRIGHTNESS_RANGE,
                         value::Value(maths::vector3(static_cast<float>(low), static_cast<float>(mid),
                                                     static_cast<float>(high))));
  quadnode->SetParameter(slots_.LEVELS_POWER, value::Num(LevelsPower(mid)));
}

void hairtarget::SetBrightnessCurveCoef(double coef1, double coef2, double coef3, double coef4) {
  if (quadnode) quadnode->SetParameter(slots_.BRIGHTNESS_CURVECOEF, Vector(coef1, coef2, coef3, coef4));
}

void hairtarget::SetSaturationCurveCoef(double coef1, double coef2, double coef3, double coef4) {
  if (quadnode) quadnode->SetParameter(slots_.SATURATION_CURVECOEF, Vector(coef1, coef2, coef3, coef4));
}

// Nearest filtering returns stored texels unmixed, so a lookup at a tile's edge does not blend in
// the neighbouring tile. The job is synchronous because the result is tested at once and the size
// is read just below.
void hairtarget::SetLuttable(const std::string& lut) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, lut));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!texture->CreateResource()) {
    core::ERROR("hairrendertarget: the look-up table " + lut + " cannot be read");
    return;
  }
  lut_map = texture;
  if (!quadnode) return;
  const maths::vector2 size = lut_map->GetSize();
  quadnode->SetParameter(slots_.TEXTURE_LUT, value::Value(lut_map));
  // An image that fits no tile layout is still bound, but its layout is sent as (0, 0).
  quadnode->SetParameter(slots_.LUT_TILES,
                         value::Value(LutTiles(static_cast<int>(size.x), static_cast<int>(size.y))));
}

void hairtarget::Update(const tamrixcore::TexturePtr& hair_mask_texture,
                        const tamrixcore::TexturePtr& video_image_texture,
                        std::optional<maths::vector2> xymin, std::optional<maths::vector2> xymax) {
  // Set even when there are no quads; it is one of the two conditions SetShow waits for.
  updated = true;
  if (!quadnode) return;
  const value::Value mask = hair_mask_texture ? value::Value(hair_mask_texture) : value::Value();
  const maths::vector2 size = Resolution();
  quadnode->SetParameter(slots_.TEXTURE_HAIR_MASK, mask);
  // A missing corner leaves the uniform alone, so a caller without a new rectangle keeps the one
  // from the last call that had one.
  if (xymin) quadnode->SetParameter(slots_.XYMIN, value::Value(*xymin));
  if (xymax) quadnode->SetParameter(slots_.XYMAX, value::Value(*xymax));
  if (quad_laplace) {
    quad_laplace->SetParameter(slots_.TEXTURE_HAIR_MASK, mask);
    quad_laplace->SetParameter(slots_.TEXTURE_SIZE, value::Value(size));
  }
  if (quad_denoise) {
    quad_denoise->SetParameter(slots_.TEXTURE_HAIR_MASK, mask);
    if (video_image_texture)
      quad_denoise->SetParameter(slots_.TEXTURE_DIFFUSE, value::Value(video_image_texture));
    quad_denoise->SetParameter(slots_.PIXEL_OFFSETS, Vector(1.5 / size.x, 1.5 / size.y));
  }
  // Placing depends on the main camera's resolution, while CoverHair works from the framework's;
  // each is checked on its own.
  if (maincamera_->GetCameraResolution() != placedFor_) PlaceQuads();
  CoverHair(hair_mask_texture);
}

// Finds the blocks the mask lights, joins them into rectangles and writes these into the quads'
// buffers. Two lists are kept: the sharpen quad's own rectangles, and the larger ones for the two
// passes it reads. With limitToHair off or no mask, both lists are the whole view.
void hairtarget::CoverHair(const tamrixcore::TexturePtr& mask) {
  const maths::vector2 view = Resolution();
  const int width = static_cast<int>(view.x), height = static_cast<int>(view.y);
  const ViewPixels whole{0, 0, width, height};
  // A null result, from a missing mask or one that resolves to nothing, leads to the whole view
  // being covered.
  const std::shared_ptr<const tamrixcore::TextureEntity> shown = mask ? mask->Resolve() : nullptr;
  const std::uint64_t revision = shown ? shown->Revision() : 0;
  // The texture alone does not tell whether the mask is the same, as its contents can change in
  // place; the revision catches that. covered_ holds the mask weakly, so remembering it does not
  // keep the texture alive.
  if (covered_ && covered_->view == view && covered_->limited == limitToHair &&
      covered_->mask.lock() == shown && covered_->revision == revision)
    return;
  const ViewPixels region = limitToHair && shown ? HairRegion(*shown, width, height) : whole;
  // The sharpen's rectangles share no pixel (its quad is laid over the picture); the passes it reads
  // are drawn a block further round them.
  std::vector<ViewPixels> sharpened{whole}, reads{whole};
  if (limitToHair && shown) {
    const HairCells cells = CellsOfHair(*shown, width, height, 1, kCell);
    sharpened = Rectangles(cells, width, height, kRowsAlike);
    // The reach in pixels is rounded up to whole blocks: (3 + 4 - 1) / 4 = 1 block, while a reach
    // of 5 would need 2.
    reads = Rectangles(Dilated(cells, (kSharpenReach + kCell - 1) / kCell), width, height, kRowsAlike);
    // A mask broken into very many parts: the bands of rows, a few quads each pass.
    if (reads.size() > kMostRectangles || sharpened.size() > kMostRectangles) {
      // One list over the limit switches both, so the rectangles read stay derived from the ones
      // sharpened. Each band grows by the reach in pixels here, not by whole blocks.
      sharpened = HairBands(*shown, width, height, 1, kBands);
      reads.clear();
      for (const ViewPixels& band : sharpened) reads.push_back(Grown(band, kSharpenReach, width, height));
    }
  }
  // A mask's shape can change within the same box: the rectangles themselves are compared.
  const bool changed = !covered_ || covered_->view != view || covered_->region != region ||
                       covered_->sharpened != sharpened || covered_->reads != reads;
  // Stored even when the rectangles came out the same, so that the new revision is known and the
  // next call with this mask returns early.
  covered_ = Covered{shown, revision, view, limitToHair, region, sharpened, reads};
  if (!changed) return;
  CoverQuad(quad_laplace.get(), sharpened, view);
  CoverQuad(quadnode.get(), reads, view);
  CoverQuad(quad_denoise.get(), reads, view);
  const ViewPixels read = Grown(region, kSharpenReach + 1, width, height);
  // The colour box's target is read where the change colour draws: only that part is cleared.
  if (!head_boundingbox_camera || !head_boundingbox_rt) return;
  std::optional<maths::vector4> box;
  // When everything is read the box stays empty, and passing it on below replaces a smaller box
  // set for an earlier mask.
  if (read != whole) {
    // The target may differ in size from the view, so the box is scaled and rounded outwards to
    // include texels read only in part. At a scale of 0.5, pixels 101 to 203 become 50.5 to 101.5,
    // hence left 50 and width 102 - 50 = 52.
    const maths::vector2 size = head_boundingbox_rt->GetSize(), scale = size / view;
    const float left = std::floor(read.left * scale.x), bottom = std::floor(read.bottom * scale.y);
    box = maths::vector4(left, bottom, std::ceil(read.right * scale.x) - left,
                         std::ceil(read.top * scale.y) - bottom);
  }
  head_boundingbox_camera->camera->SetClearBox(box);
}

void hairtarget::SetShow(bool show) {
  // isShow starts empty, so the first call gets through whichever value it brings, provided an
  // Update and an Enable came before.
  if (!updated || !enable || isShow == show) return;
  isShow = show;
  if (quadnode) quadnode->SetShow(show);
  if (quad_laplace) quad_laplace->SetShow(show);
  if (quad_denoise) quad_denoise->SetShow(show);
}

// The quad must not be null. Taking the pointer by reference lets it null the caller's member,
// which the other methods test before use.
void hairtarget::DestroyQuad(std::shared_ptr<render::QuadNode>& quad) {
  quad->SetShow(false);
  quad->Destroy();
  quad = nullptr;
}

void hairtarget::Clear() {
  if (head_boundingbox_camera) head_boundingbox_camera->Deactivate();
  if (head_changecolor_camera) head_changecolor_camera->Deactivate();
  if (quad_laplace) DestroyQuad(quad_laplace);
  if (quad_denoise) {
    // Needs no null check: a denoise quad exists only after CreateQuad, which requires the cameras
    // of Initialize.
    head_denoise_camera->Deactivate();
    DestroyQuad(quad_denoise);
  }
  if (quadnode) {
    quadnode->Destroy();
    quadnode = nullptr;
  }
  // Recorded as hidden so that the next package's first SetShow(true) counts as a change and
  // reaches its new quads.
  isShow = false;
  updated = false;
  Disable();
}

}  // namespace glimmora::sticker
