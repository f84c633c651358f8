// sticker2drect: construction and parse.
#include "sticker/sticker2d/sticker2drect.h"

#include <algorithm>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "sticker/sticker2d/frame_probe.h"
#include "sticker/sticker2d/play_rules.h"
#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker {
namespace {

namespace s2d = sticker2ddefine;
using namespace tamrixcore;

// Callers pass names and keep no slot number; SetSlot asks for it again each time.
int Slot(runtime::Runtime& runtime, std::string_view name) {
  return runtime.Get<Engine>().GetMaterialSystem().NewParameterSlot(UNIFORM, name);
}

// A 32 by 1 single-channel texture of zeros: the mask of stickers without a portrait mask.
TexturePtr MakeZeroMask() {
  constexpr int kWidth = 32;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureBufferMetadata>(
      TU_STATIC, 1, false, TW_CLAMP_TO_EDGE, TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR,
      maths::vector2(kWidth, 1), std::vector<std::uint8_t>(std::size_t{kWidth} * 4, 0)));
  // Set before CreateResource, so that the creation sees this job type.
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// The part's folder (an operating-system path): the sub-folder of the package folder named by the
// part; nothing when it would lead out of the package folder. The package folder becomes one of the
// file service's package folders, so every frame of the part is opened inside it.
std::optional<std::string> PartFolder(corelib::IFileSystem& files, const StickerParameters& para) {
  const std::optional<std::string> folder = files.PathAssembly(para.folder);
  if (!folder) return std::nullopt;
  files.AddPackageFolder(*folder);
  return corelib::IFileSystem::PackagePath(*folder, para.name);
}

}  // namespace

// The reader as the trigger tree rewinds it and counts its loops.
class sticker2drect::ReaderAdapter : public TriggerReader {
 public:
  // Borrows the reader, which belongs to the sticker, so the adapter must not outlive it.
  explicit ReaderAdapter(render::AsyncTexture& reader) : reader_(reader) {}
  void SetAccTime(double seconds) override { reader_.SetAccTime(seconds); }
  void Preloading() override { reader_.Preloading(); }
  std::int64_t GetLoopCount() override { return reader_.GetLoopCount(); }
  std::int64_t GetNextLoopCount(double timespan) override { return reader_.GetNextLoopCount(timespan); }

 private:
  render::AsyncTexture& reader_;
};

// The clock refers to reader_ and its callback captures this, so both are tied to this object's
// address. The quad starts hidden, and the type of the second coordinate channel is declared
// before BuildQuad pushes data into it.
sticker2drect::sticker2drect(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : maincamera(std::move(camera)),
      clock_(reader_, [this](const render::AsyncTexture::Frame& frame) { BindFrame(frame); }),
      runtime_(runtime),
      readerAdapter_(std::make_unique<ReaderAdapter>(reader_)) {
  SetName("sticker2drect");
  vertexstream->SetVertexType(ATTRIBUTE_COORDNATE1, DT_FLOAT, DT_HALF_FLOAT, 2);
  for (std::string_view name : s2d::MaterialSlots::all) Slot(runtime_, name);
  ShowQuad(false);
}

// Defined below ReaderAdapter, where that class is complete and can be destroyed.
sticker2drect::~sticker2drect() = default;

// The sticker keeps ownership; the pointer is valid only as long as the sticker lives.
TriggerReader* sticker2drect::texturereader() {
  return readerAdapter_.get();
}

// A value set while render is null is dropped, not stored for later. That is why BuildQuad calls
// CreateResource before it sets any slot.
void sticker2drect::SetSlot(std::string_view slot, const value::Value& value) {
  if (render) render->SetParameter(Slot(runtime_, slot), value);
}

// Reads everything that needs no files or graphics resources. part_ is replaced even when reading
// fails, whereas geometry_ changes only once an anchor has been found. The version must be settled
// before this call, since it decides handPlaced_.
bool sticker2drect::TakeRecord(const value::Value& config, const StickerParameters& para) {
  std::string fault;
  part_ = sticker2d::ReadPartRecord(config, fault);
  if (!part_) {
    corelib::LogError("sticker 2d: the part " + para.name + " does not load: " + fault);
    return false;
  }
  if (para.folder.empty() || para.name.empty()) return false;
  const std::optional<sticker2d::PartGeometry> geometry = sticker2d::GeometryOf(*part_);
  if (!geometry) {
    corelib::LogError("sticker 2d: an anchor of " + para.name + " has no face-template point");
    return false;
  }
  geometry_ = *geometry;
  // The authored size takes precedence; without it LoadFrames fills texSize from the reader.
  if (part_->originalImageSize) texSize = *part_->originalImageSize;
  handPlaced_ = sticker2d::IsHandPlaced(*part_, IsVersion3());
  return true;
}

// The record, material and folder are checked before anything is built, so most bad configurations
// fail without creating a quad. Frames load after BuildQuad, so a quad may exist although the
// parse failed: bParse, not the quad, tells whether the sticker is usable.
bool sticker2drect::ParseConfig(const value::Value& config, const StickerParameters& para,
                                const value::Value& compress_root) {
  // Cleared first so that every early return leaves it false, also when an earlier parse
  // succeeded.
  bParse = false;
  if (!TakeRecord(config, para)) return false;
  const std::optional<sticker2d::CompressRoot> compress = sticker2d::ReadCompressRoot(compress_root);
  const std::optional<std::string_view> material =
      sticker2d::MaterialOf(compress, IsVersion3(), part_->blendMode);
  if (!material) {
    corelib::LogError("sticker 2d: " + para.name + " has a blend mode without a material");
    return false;
  }
  const std::optional<std::string> folder = PartFolder(runtime_.Get<corelib::IFileSystem>(), para);
  if (!folder) return false;
  // Version 3 leaves the trigger fields and selfPlaying_ untouched.
  if (!IsVersion3()) {
    triggerType = part_->triggerType;
    triggerLoop = static_cast<double>(part_->triggerLoop);
    triggerDelay = static_cast<double>(part_->triggerDelay);
    triggerStop = part_->triggerStop;
    selfPlaying_ = sticker2d::PlaysByItself(*part_);
  }
  BuildQuad(*material);
  if (!LoadFrames(*folder, para, compress)) return false;
  FinishParse();
  return true;
}

// Needs part_ and geometry_ from TakeRecord. The extra coordinates are pushed before
// CreateResource, and the slots are set after it. The resolution is stored because the corners of
// foreground and background parts depend on the screen they were computed for.
void sticker2drect::BuildQuad(std::string_view material) {
  const maths::vector2 screen = runtime_.Get<Engine>().GetFramework().GetResolution();
  resolution_ = screen;
  const sticker2d::Corners corners = sticker2d::InitialCorners(*part_, geometry_, {screen.x, screen.y});
  // The second texture-coordinate channel carries zeros: the engine counts whole vertices only.
  for (int corner = 0; corner < 4; ++corner) vertexstream->PushVertexData(ATTRIBUTE_COORDNATE1, {0.0f, 0.0f});
  CreateResource(corners, std::string(material));
  SetCull(false);  // corners in clip space are drawn where the engine's box test would drop them
  const bool background = part_->positionType == s2d::positionType::Background;
  SetSlot(s2d::MaterialSlots::CustomerDepth, value::Value::number(background ? 0.999 : 0.0));
  SetSlot(s2d::MaterialSlots::MatMvp, value::Value(maths::Matrix44(1.0f)));
  SetSlot(s2d::MaterialSlots::Fade, value::Value::number(1.0));
  if (part_->zPosition) {
    // The box carries the draw order in its z range: a foreground part with zPosition 5 gives
    // -2000 + 5 = -1995, so the box runs from -1996 to -1995. Parts without a zPosition get no box
    // here.
    const float far = static_cast<float>(static_cast<double>(RenderOffset()) + *part_->zPosition);
    BoundingBox box;
    box.Add(maths::vector3(-1, -1, far - 1));
    box.Add(maths::vector3(1, 1, far));
    SetBindBox(box);
  }
  const sticker2d::LocalPosition& local = geometry_.local;
  SetLocalPosition(static_cast<float>(local.x), static_cast<float>(local.y), static_cast<float>(local.z));
}

// Probing comes first because the frame patterns are built from what it finds. Any failure returns
// false before FinishParse, leaving bParse false.
bool sticker2drect::LoadFrames(const std::string& partFolder, const StickerParameters& para,
                               const std::optional<sticker2d::CompressRoot>& compress) {
  const std::optional<sticker2d::FrameProbe> probe = sticker2d::ProbeFrames(
      runtime_.Get<corelib::IFileSystem>(), partFolder, para.name, compress, ProbeFailureText());
  if (!probe) return false;
  // False when the package has no compress_root; the alpha path then stays empty and only the
  // colour frames are named.
  texturesplit = compress && compress->split;
  const sticker2d::FramePatterns patterns = sticker2d::FramePatternsOf(para.name, *probe, compress);
  const std::string alpha = texturesplit ? partFolder + "/" + patterns.alpha : std::string();
  if (!reader_.SequentialLoad(FrameRate(), true, 0, partFolder + "/" + patterns.colour, alpha)) return false;
  reader_.TryKeepTexture();
  reader_.Preloading();
  // The reader is asked for its size only after the load above has succeeded.
  if (!part_->originalImageSize) {
    const maths::vector2 size = reader_.GetSize();
    texSize = {size.x, size.y};
  }
  return true;
}

// Reached only when every step of ParseConfig has succeeded. It resets the play state, so parsing
// again starts from frame 0.
void sticker2drect::FinishParse() {
  bParse = true;
  curFrame = 0;
  stateType = s2d::stateType::NULL_STATE;
  bgConstAlphaTex = MakeZeroMask();
  // The empty image is fetched through the runtime, so it is created only if none is there yet.
  if (!render::emptyimage::GetImage(runtime_)) render::emptyimage::Initialize(runtime_);
  if (part_->positionType == s2d::positionType::Background) RegisterSegmentationJudge();
  // Starts without a shift, and writes the same zero to the material so that field and slot agree.
  posOffset_ = maths::vector2(0.0f, 0.0f);
  SetSlot(s2d::MaterialSlots::PosOffset, value::Value(posOffset_));
}

// Can be called before a record has been read, in which case it gives the offset of ordinary
// parts.
std::int64_t sticker2drect::RenderOffset() const {
  return part_ ? sticker2d::RenderOffset(part_->positionType) : -2000;
}

// Follows the same rule as sticker2d::RenderOrder, but also works before parsing: with addIndex 3
// and no record the result is -1997. addIndex plays no part once a zPosition is given, so parts
// with equal zPosition and offset get equal orders.
std::optional<double> sticker2drect::GetRenderOrder() const {
  if (part_ && part_->zPosition) return *part_->zPosition + static_cast<double>(RenderOffset());
  return -2000.0 + static_cast<double>(addIndex);
}

}  // namespace glimmora::sticker
