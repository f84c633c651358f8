/*
 * Drives one picture rectangle per sequence: a variant's Update picks the frame number and the
 * picture, and UpdateFrame passes that frame's record, the mask and the picture to maskrender. The
 * picture has to be set before UpdateFrame, which hands over whatever custom_texture holds at that
 * moment. ParseKeypointFile comes earlier still, since UpdateFrame returns at once while reading
 * has no frames.
 */
#include "templates/wemba/mask_sequence.h"

#include <string>
#include <vector>

#include "core/global_flags.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "templates/host_calls.h"
#include "templates/material_assembly.h"
#include "templates/wemba/custom_texture.h"
#include "templates/wemba/defined.h"
#include "templates/wemba/host_textures.h"
#include "templates/wemba/mask_steps.h"
#include "templates/wemba/variant_maker.h"

namespace glimmora::templates::wemba {

std::optional<std::string> AssemblyMaterial(const std::string& materialName, const std::string& alphaMode,
                                            int renderOrder) {
  return AssembleMaskMaterial(defined::material_begin(), renderOrder, defined::AlphaMode(alphaMode),
                              defined::Shaders(materialName), defined::material_end());
}

MaskSequenceBase::MaskSequenceBase(runtime::Runtime& runtime, MaskSequenceParameters parameters)
    : customID(parameters.customID),
      maskChannel(std::move(parameters.channel)),
      isText(parameters.isText),
      material_name(std::move(parameters.materialName)),
      alpha_mode(std::move(parameters.alphaMode)),
      split_info(parameters.split),
      renderorder(parameters.renderOrder),
      runtime_(runtime) {
  runtime::RuntimeScope scope(runtime);
  // Reads the members, because the strings in parameters have been moved out by now. On failure
  // maskrender stays null, which the methods below test before they use it.
  if (const std::optional<std::string> material = AssemblyMaterial(material_name, alpha_mode, renderorder))
    maskrender = std::make_unique<MaskRender>(runtime, *material);
  else
    core::ERROR("wemba.mask_sequence_base: no material of " + material_name + " and " + alpha_mode +
                "; the rectangle draws nothing");
  empty_mask_texture = EmptyMaskTexture();
  default_picture = DefaultPicture();
  // The built-in pictures stand in until the host's arrive, so the render is not handed a null
  // texture before then.
  mask_texture = empty_mask_texture;
  custom_texture = default_picture;
}

MaskSequenceBase::~MaskSequenceBase() = default;

bool MaskSequenceBase::ParseKeypointFile(const std::string& fullPath) {
  return keypoints::ParseKeypointFile(runtime_, reading, fullPath, customID, split_info);
}

void MaskSequenceBase::UpdateFrame(std::int64_t f) {
  const auto n = static_cast<std::int64_t>(reading.squareframes.size());
  if (n == 0) return;
  runtime::RuntimeScope scope(runtime_);
  std::int64_t used = f;
  if (f < 1 || f > n) {
    used = f < 1 ? 1 : n;
    core::ERROR("Frame index error! TheFrameIndex is: " + std::to_string(f));
  }
  // Frame numbers start at 1 and the vector at 0: with 10 records, f = 12 is clamped to 10 and
  // reads index 9. The empty case has to leave earlier, since clamping f = 5 to n = 0 would give
  // index -1.
  const keypoints::squareinfo& frame = *reading.squareframes[static_cast<std::size_t>(used - 1)];
  if (!maskrender) return;
  if (isText)
    TextUpdate(frame);
  else
    maskrender->Update(frame.vertexArray, frame.texcoordArray);
  maskrender->SetMaskTexture(mask_texture, maskChannel.value_or(""));
  maskrender->SetCustomTexture(custom_texture);
}

void MaskSequenceBase::TextUpdate(const keypoints::squareinfo& frame) {
  const std::vector<maths::vector2>& square = frame.GetSquare();
  if (square.size() < 4 || !maskrender) return;
  maths::vector2 corner[4];
  // Lengths and directions are measured in pixels; the finished grid points are turned back to
  // relative coordinates at the end.
  for (int k = 0; k < 4; ++k) corner[k] = frame.ToPixelCoordinates(square[k].x, square[k].y);
  const maths::vector2 centre = (corner[0] + corner[1] + corner[2] + corner[3]) / 4.0f;
  // The corners come row by row: 0 to 1 and 2 to 3 are the edges across, 0 to 2 and 1 to 3 the
  // edges down. Averaging opposite edges gives one width and one direction even when the rectangle
  // is skewed.
  const maths::vector2 across = ((corner[1] - corner[0]) + (corner[3] - corner[2])) / 2.0f;
  const maths::vector2 down = ((corner[2] - corner[0]) + (corner[3] - corner[1])) / 2.0f;
  const float width = glm::length(across), height = glm::length(down);
  // The negated test also catches NaN. It must come before the divisions by width and height
  // below; the vertices written last stay in place.
  if (!(width > 0.0f) || !(height > 0.0f)) return;
  float halfX = width / 2.0f, halfY = height / 2.0f;
  if (custom_texture_size && custom_texture_size->x > 0.0f && custom_texture_size->y > 0.0f) {
    // The smaller ratio makes the picture fit both ways: a 400 x 100 picture in a 200 x 100
    // rectangle gets scale 0.5 and half sizes 100 and 25, so it covers 200 x 50 about the centre.
    const float scale = std::min(width / custom_texture_size->x, height / custom_texture_size->y);
    halfX = custom_texture_size->x * scale / 2.0f;
    halfY = custom_texture_size->y * scale / 2.0f;
  }
  const maths::vector2 ax = across / width, ay = down / height;
  std::vector<maths::vector2> points;
  points.reserve(kMaskVertices);
  // Rows have to stay the outer loop, because each point is paired by its place with an entry of
  // the record's texcoordArray.
  for (int i = 0; i <= kMaskGridRows; ++i)
    for (int j = 0; j <= kMaskGridColumns; ++j) {
      const float u = static_cast<float>(j) / kMaskGridColumns, v = static_cast<float>(i) / kMaskGridRows;
      // The offset along each axis runs from minus to plus the half size: with 10 columns, j = 0
      // is the left edge, j = 5 the centre and j = 10 the right edge.
      const maths::vector2 pixel =
          centre + (-halfX + 2.0f * halfX * u) * ax + (-halfY + 2.0f * halfY * v) * ay;
      points.push_back(frame.ToRelativeCoordinates(pixel.x, pixel.y));
    }
  maskrender->Update(points, frame.texcoordArray);
}

// Clears the render alone; the texture members keep their references until they are replaced or
// the sequence is destroyed.
void MaskSequenceBase::Clear() {
  if (maskrender) maskrender->Clear();
}

std::optional<std::int64_t> MobileMaskSequence::GetFrameIndex() const {
  return TemplateHost(runtime_).GetFrameIndex();
}

void MobileMaskSequence::Update(double /*frameTime*/) {
  const std::optional<std::int64_t> k = PhoneMaskFrame(runtime_, reading.maskID);
  if (!k) return;
  GetCustomTexture(*reading.maskID);
  // UpdateFrame counts from 1, so k = 0 shows frame 1.
  UpdateFrame(*k + 1);
}

void MobileMaskSequence::GetCustomTexture(std::int64_t id) {
  runtime::RuntimeScope scope(runtime_);
  const CustomPicture picture = runtime_.Get<CustomTexture>().GetCustomTexture(id);
  // A missing picture hides the rectangle but leaves the earlier custom_texture in place; the next
  // call that finds one shows it again.
  if (!picture.texture) {
    core::ERROR("custom_texture is nil");
    SetShow(false);
    return;
  }
  if (!picture.size) core::ERROR("custom_texture_size is nil");
  custom_texture = picture.texture;
  custom_texture_size = picture.size;
  SetShow(true);
}

void MobileMaskSequence::SetMaskTexture(const value::Value& textureId, const value::Value& size) {
  runtime::RuntimeScope scope(runtime_);
  if (!reading.maskID) core::LOG("Internal mask id is nil");
  // A pair that cannot be read leaves the earlier mask in use. A new one reaches the render at the
  // next UpdateFrame.
  if (const std::optional<HostMask> mask = ReadHostMask(textureId, size))
    mask_texture = TextureOverHostId(mask->id, mask->size);
}

WindowsMaskSequence::WindowsMaskSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters)
    : DesktopMaskSequence(runtime, std::move(parameters)) {
  runtime::RuntimeScope scope(runtime);
  LoadDesktopMaskFrames(mask_imagereader, 30, defined::windows_mask_sequence_path,
                        defined::windows_mask_sequence_name);
  LoadDesktopPicture(defined::windows_custom_texture_path, defined::windows_custom_texture_name,
                     custom_texture, custom_texture_size);
}

void WindowsMaskSequence::Update(double frameTime) {
  runtime::RuntimeScope scope(runtime_);
  // An empty maskID equals neither number, so it takes the last name.
  const char* name = reading.maskID == 1 ? "output1.jpg" : reading.maskID == 2 ? "output3.png" : "2.png";
  if (tamrixcore::TexturePtr texture = FileTexture(std::string(defined::windows_custom_texture_path) + name))
    custom_texture = texture;
  UpdateFrame(AdvanceMask(frameTime));
}

std::unique_ptr<MaskSequenceBase> MakeMaskSequence(runtime::Runtime& runtime,
                                                   MaskSequenceParameters parameters) {
  // The base comes first, then the desktop class and the phone class. Callers have to test the
  // result for null.
  return MakeForVariant<MaskSequenceBase, WindowsMaskSequence, MobileMaskSequence>(
      runtime, "wemba.mask_sequence: no mask sequence on ", std::move(parameters));
}

}  // namespace glimmora::templates::wemba
