/*
 * Colours hair in two stages per frame: a colour texture is drawn over the turned hair box into an
 * off-screen image, then one of two renders takes that image together with the hair mask.
 * Initialize loads the textures, makes the passes and finds the segment and recognition
 * components. _OnLateUpdate gathers mask, box and roll, then runs UpdateBboxRender before
 * UpdateHairColorRender, because the second stage binds the image the first leaves in
 * haircolor_tex. MakeClass exposes the settings to scripts, and _OnDestroy releases the passes and
 * clears the initialized flag that _OnLateUpdate checks.
 */
#include "beauty/haircolor/haircolor_behavior.h"

#include <cmath>
#include <iostream>

#include "beauty/detection_feed.h"
#include "beauty/face_parts/blend_modes.h"
#include "beauty/haircolor/hair_segment_feed.h"
#include "beauty/haircolor/haircolor_members.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "detection/segment/faceseg.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {

// The values run from 1 to 27 without gaps or repeats but not in list order. They go to the
// material as BLEND_MODE, and those from 22 up also select a LUT in SetOverlayMode.
const std::array<HairBlendMode, 27> kBlendModes = {{
    {"Normal", 1},        {"Darken", 22},    {"Multiply", 2},    {"Color_burn", 13},  {"Linear_burn", 20},
    {"Dark", 23},         {"Lighten", 24},   {"Screen", 3},      {"Color_dodge", 14}, {"Linear_dodge", 25},
    {"Light", 26},        {"Overlay", 12},   {"Soft_light", 15}, {"Hard_light", 10},  {"Vivid_light", 11},
    {"Linear_light", 18}, {"Pin_light", 17}, {"Hard_mix", 16},   {"Difference", 19},  {"Exclusion", 9},
    {"Subtract", 21},     {"Divide", 27},    {"Hue", 4},         {"Saturation", 5},   {"Color", 7},
    {"Luminosity", 6},    {"Blend", 8},
}};

// Gathers the LUT names of the BLEND_LUT rows in table order. SetOverlayMode indexes the result by
// mode minus 22, so those rows have to stay in the order of modes 22 to 27. A seventh such row
// would make at() throw.
const std::array<std::string_view, 6> kBlendLuts = [] {
  std::array<std::string_view, 6> luts{};
  std::size_t next = 0;
  for (const BlendModeRow& row : BlendModeValues())
    if (row.shader == BLEND_LUT) luts.at(next++) = row.lut;
  return luts;
}();

namespace {

constexpr int kFirstLutMode = 22;
constexpr double kColourWidth = 360, kColourHeight = 640;
constexpr std::int64_t kRollElement = 221;

// A shared pointer can outlast the engine object's release, so a non-null pointer is not enough to
// go by.
template <class C>
bool Alive(const std::shared_ptr<C>& c) {
  return c && !c->isReleased();
}

value::Value Scalar(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}

// A missing texture becomes nil, which HairColorBboxRender::SetParameter logs and skips, leaving
// the earlier parameter in place.
value::Value Texture(const tamrixcore::TexturePtr& texture) {
  return texture ? value::Value(texture) : value::Value();
}

// Standard output, not the log: the editor's console shows these lines.
void Print(std::string_view text) {
  std::cout << text << std::endl;
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  using B = HairColorBehavior;
  namespace m = haircolor_members;
  value::ClassPtr cls = core::DefineRuntimeClass<B>(
      runtime, core::OrvelBehavior::Class(classes), "HairColorBehavior",
      [](B& self, const value::Values&) { self.mask_tex = self.LoadTexture(kHairPlaceholderMask); });
  // The default-descriptor members live in the object's fields; their defaults in the class.
  cls->rawset("Default_mode", value::Bool(true));
  cls->rawset("offset", value::Num(0));
  cls->rawset("ClearColor", value::Value(maths::Color{1, 0, 0, 0}));
  core::MemberRegister(cls, "Default_mode");
  core::MemberRegister(cls, "offset");
  core::MemberRegister(cls, "ClearColor");
  core::MemberRegister(cls, "Strength", m::Real(0, 1, &B::GetStrength, &B::SetStrength));
  core::MemberRegister(cls, "Bright", m::Real(0, 2, &B::GetBright, &B::SetBright));
  core::MemberRegister(cls, "U", m::Real(-1, 1, &B::GetU, &B::SetU));
  core::MemberRegister(cls, "V", m::Real(-1, 1, &B::GetV, &B::SetV));
  core::MemberRegister(cls, "Scale", m::Real(0, 2, &B::GetScale, &B::SetScale));
  core::MemberRegister(cls, "Mask_ratio", m::Real(0, 5, &B::GetMaskRatio, &B::SetMaskRatio));
  core::MemberRegister(cls, "Texture_path", m::TexturePath(classes));
  core::MemberRegister(
      cls, "Color_mode",
      m::Choice({{"pure color", 1.0}, {"texutre color", 2.0}}, &B::GetColorMode, &B::SetColorMode));
  core::MemberRegister(cls, "hairSegment", m::SegmentReference(classes));
  core::MemberRegister(cls, "Blend_opacity", m::Real(0, 1, &B::GetBlendOpacityMode, &B::SetBlendOpacityMode));
  std::vector<std::pair<std::string_view, double>> modes;
  for (const HairBlendMode& mode : kBlendModes) modes.emplace_back(mode.key, mode.value);
  core::MemberRegister(cls, "Overlay_mode", m::Choice(modes, &B::GetOverlayMode, &B::SetOverlayMode));
  return cls;
}

// The box (x, y, w, h) of a segmentation's data result: {{x, y}, {w, h}}, or the four numbers in a
// row; absent when it is neither.
std::optional<maths::vector4> BoxOf(const value::Value& result) {
  const value::TablePtr list = result.asTable();
  if (!list) return std::nullopt;
  const auto number = [](const value::TablePtr& t, std::int64_t i) {
    return t ? t->rawget(value::Int(i)).asNumber() : std::nullopt;
  };
  // The first two slots decide the form: {{10, 20}, {30, 40}} and {10, 20, 30, 40} both give x 10,
  // y 20, w 30, h 40. The row form is what HairSegmentFeed hands over.
  const value::TablePtr position = list->rawget(value::Int(1)).asTable();
  const value::TablePtr size = list->rawget(value::Int(2)).asTable();
  std::array<std::optional<double>, 4> n;
  if (position && size)
    n = {number(position, 1), number(position, 2), number(size, 1), number(size, 2)};
  else
    n = {number(list, 1), number(list, 2), number(list, 3), number(list, 4)};
  // One missing, infinite or NaN number rejects the whole box, as it would otherwise spread into
  // the quad's corners.
  for (const auto& v : n)
    if (!v || !std::isfinite(*v)) return std::nullopt;
  return maths::vector4(static_cast<float>(*n[0]), static_cast<float>(*n[1]), static_cast<float>(*n[2]),
                        static_cast<float>(*n[3]));
}

// The roll of the first face of a recognition result, 0 without one.
double RollOf(const value::Value& result) {
  const value::TablePtr table = result.asTable();
  // A missing level at any step ends in a roll of 0, which calculateRotateBbox takes as no turn,
  // so a result without a face still gives an upright box.
  const value::TablePtr faces =
      table ? table->rawget(value::Int(vision::RecognitionComponent::cvFace)).asTable() : nullptr;
  const value::TablePtr face = faces ? faces->rawget(value::Int(1)).asTable() : nullptr;
  if (!face) return 0;
  return face->rawget(value::Int(kRollElement)).asNumber().value_or(0);
}

}  // namespace

// The lambda holds both arguments by reference, so they have to be alive whenever the class table
// runs it.
void DescribeHairColorBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<HairColorBehavior>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

const value::ClassPtr& HairColorBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<HairColorBehavior>();
}

void RegisterHairColorBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeHairColorBehaviorClass(runtime, classes);
  core::RegisterBehaviorClassFile<HairColorBehavior>(kHairColorBehaviorPath, classes);
}

// Accepts more than a boolean: the number 0 and nil are false, other numbers are true, and a value
// that is neither boolean nor number counts as true through the fallback of 1.
bool HairColorBehavior::DefaultMode() const {
  const value::Value v = get("Default_mode");
  if (const bool* b = v.as<bool>()) return *b;
  return !v.isNil() && v.asNumber().value_or(1) != 0;
}

double HairColorBehavior::Offset() const {
  return get("offset").asNumber().value_or(0);
}

// A four-component vector is taken over component by component; any other type falls back to the
// same colour that MakeClass sets as the class default.
maths::Color HairColorBehavior::ClearColor() const {
  const value::Value v = get("ClearColor");
  if (const maths::Color* c = v.as<maths::Color>()) return *c;
  if (const maths::vector4* c = v.as<maths::vector4>()) return maths::Color{c->x, c->y, c->z, c->w};
  return maths::Color{1, 0, 0, 0};
}

// A released node is reported as null, so callers need just one check.
tamrixcore::NodePtr HairColorBehavior::Node() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return Alive(node) ? node : nullptr;
}

// The offset is subtracted, so a sequence of 100 with an offset of 2 gives 98; the cast drops any
// fraction.
int HairColorBehavior::PassSequence() const {
  return static_cast<int>(sequence - Offset());
}

HairColorBehavior::HairColorBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

tamrixcore::TexturePtr HairColorBehavior::LoadTexture(const std::string& texture_path) const {
  const corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  const std::string resolved = files.PathAssembly(texture_path).value_or(texture_path);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, resolved));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  // A failed load is logged and the entity is still returned, so callers get a non-null pointer
  // either way.
  if (!texture->CreateResource())
    core::ERROR("[HairColorBehavior] the texture " + texture_path + " cannot be read");
  return texture;
}

void HairColorBehavior::SetTexturePath(const std::string& path) {
  Texture_path = path;
  // Loaded at once, so the next UpdateBboxRender binds the new texture.
  color_tex = LoadTexture(path);
}

void HairColorBehavior::SetOverlayMode(double mode) {
  // The mode is stored even when no LUT goes with it; a mode below 22 leaves the last LUT loaded.
  Overlay_mode = mode;
  // The negated comparison also turns NaN away before the cast below, where converting it would be
  // undefined.
  if (!(mode >= kFirstLutMode)) return;
  // Mode 22 takes index 0 and mode 24 index 2, while 28 would give 6, one past the last LUT.
  const auto index = static_cast<std::size_t>(mode - kFirstLutMode);
  if (index >= kBlendLuts.size()) return;  // past the last LUT mode: the LUT stays
  lut_map = std::string(kBlendLutFolder) + std::string(kBlendLuts[index]);
  lut_tex = LoadTexture(lut_map);
}

void HairColorBehavior::GetSegmentComponent() {
  if (Alive(hairSegment)) {
    core::LOG("[hairSegment] exists!");
  } else {
    const tamrixcore::NodePtr node = Node();
    auto segment = node ? node->GetComponentAs<vision::SegmentComponent>(vision::CT_SEGMENT) : nullptr;
    // A released component is replaced by whatever live one the node has now, or by null.
    hairSegment = Alive(segment) ? segment : nullptr;
  }
  // A component of a bundle takes the hair detector's results unless the host feeds it.
  if (hairSegment && !hairSegment->HasSource() && !hairSegment->HasData()) {
    // Once a source is set, the HasSource test above keeps later calls from registering the hair
    // detector again. Without a registry in the runtime the component stays without a source.
    if (auto* registry = runtime_.Find<detection::faceseg>())
      hairSegment->SetSource(HairSegmentFeed(*registry));
  }
}

// Runs again in late updates, so a component that appears or is replaced after Initialize is
// picked up. A detector is given just to one that has none and is not fed by the host.
std::shared_ptr<vision::RecognitionComponent> HairColorBehavior::FindRecognition() const {
  const tamrixcore::NodePtr node = Node();
  auto found = node ? node->GetComponentAs<vision::RecognitionComponent>(vision::CT_CV_RECOGNITION) : nullptr;
  if (!Alive(found)) return nullptr;
  // A component of a bundle detects on the runtime's detection input unless the host feeds it.
  if (!found->HostFed() && !found->HasDetector()) found->SetDetector(DetectionFeed(runtime_));
  return found;
}

void HairColorBehavior::SetResourceType(int resourceId) {
  if (rendernode) rendernode->SetResourceType(resourceId);
  if (renderbasenode) renderbasenode->SetResourceType(resourceId);
}

// The first render answers for both, since SetResourceType gives the two the same value.
std::optional<int> HairColorBehavior::GetResourceType() const {
  return rendernode ? rendernode->GetResourceType() : std::nullopt;
}

void HairColorBehavior::Initialize() {
  mask_tex = LoadTexture(kHairPlaceholderMask);
  color_tex = LoadTexture(Texture_path);
  lut_tex = LoadTexture(lut_map);
  const tamrixcore::NodePtr node = Node();
  const tamrixcore::ScenePtr scene = node ? node->GetHostScene() : nullptr;
  // Leaving here keeps initialized false, so _OnLateUpdate prints its message and draws nothing,
  // although the textures are loaded.
  if (!scene) {
    core::ERROR("[HairColorBehavior] the behaviour has no node in a scene");
    return;
  }
  bbox_render = std::make_unique<HairColorBboxRender>(scene, PassSequence(), "hair_bbox_layer",
                                                      kHairBoxMaterial, kColourWidth, kColourHeight,
                                                      runtime_.Get<corelib::IFileSystem>());
  // Fetched before the parameters are set below, because both renders bind this image as
  // TEXTURE_TO_COLOR.
  haircolor_tex = bbox_render->GetResultImage();
  rendernode = std::make_unique<HairColorRender>(scene, node, "render_kuai", kHairKuaiMaterial);
  renderbasenode = std::make_unique<HairColorRender>(scene, node, "render_base", kHairBaseMaterial);
  // Both start hidden; UpdateHairColorRender shows one of them once a frame has a mask, a box and
  // a recognition component.
  rendernode->SetShow(false);
  renderbasenode->SetShow(false);
  Print("[Hair seg Render] create success ");
  GetSegmentComponent();
  recognition = FindRecognition();
  // With no editor value given, isEditor is left unset here; per-frame updates pass 0.
  SetKuaiParameters(*rendernode, std::nullopt);
  SetBaseParameters(*renderbasenode, std::nullopt);
  initialized = true;
}

void HairColorBehavior::SetKuaiParameters(HairColorRender& render, std::optional<double> isEditor) {
  if (isEditor) render.SetParameter("isEditor", Scalar(*isEditor));
  render.SetParameter("TEXTURE_TO_COLOR", Texture(haircolor_tex));
  render.SetParameter("TEXTURE_MASK", Texture(mask_tex));
  // Brightness is mirrored around 1 on its way to the material: a Bright of 0.5 sends 1.5, and a
  // Bright of 2 sends 0.
  render.SetParameter("BIRGHTNESS", Scalar(2 - Bright));
  render.SetParameter("STRENGTH", Scalar(Strength));
  render.SetParameter("MASKRATIO", Scalar(Mask_ratio));
  render.SetParameter("ISPURECOLOR", Scalar(Color_mode));
  render.SetParameter("PURECOLOR", value::Value(ClearColor()));
}

// Unlike the set above, this one sends no brightness or strength but adds the blend mode, its
// opacity and the LUT, so Overlay_mode and Blend_opacity have an effect just while Default_mode is
// off.
void HairColorBehavior::SetBaseParameters(HairColorRender& render, std::optional<double> isEditor) {
  if (isEditor) render.SetParameter("isEditor", Scalar(*isEditor));
  render.SetParameter("TEXTURE_TO_COLOR", Texture(haircolor_tex));
  render.SetParameter("TEXTURE_MASK", Texture(mask_tex));
  render.SetParameter("MASKRATIO", Scalar(Mask_ratio));
  render.SetParameter("ISPURECOLOR", Scalar(Color_mode));
  render.SetParameter("PURECOLOR", value::Value(ClearColor()));
  render.SetParameter("BLEND_MODE", Scalar(Overlay_mode));
  render.SetParameter("BlendOpacity", Scalar(Blend_opacity));
  render.SetParameter("_LutMap", Texture(lut_tex));
}

void HairColorBehavior::HideAll() {
  if (bbox_render) bbox_render->SetShow(false);
  HideChildren();
}

void HairColorBehavior::HideChildren() {
  for (HairColorRender* render : {rendernode.get(), renderbasenode.get()}) {
    if (!render) continue;
    render->SetShow(false);
    // Reading the offset on each hide lets a changed value take effect without making the renders
    // again.
    render->SetRenderOrder(static_cast<int>(Offset()));
  }
}

void HairColorBehavior::UpdateBboxRender(const maths::vector4& bbox, double roll) {
  if (!bbox_render) return;
  // Has to come before Update: PreUpdate hides the quad and Update shows it, so the reverse order
  // would leave the image empty.
  bbox_render->PreUpdate(PassSequence());
  // _OnLateUpdate has already turned away a mask without width or height, by which convertVector
  // would divide.
  const maths::vector2 maskSize = mask_tex ? mask_tex->GetSize() : maths::vector2(0.0f);
  bbox_render->Update(maskSize, bbox, roll, Scale,
                      maths::vector2(static_cast<float>(U), static_cast<float>(V)));
  bbox_render->SetParameter("TEXTURE_DIFFUSE", Texture(color_tex));
  haircolor_tex = bbox_render->GetResultImage();
}

void HairColorBehavior::UpdateHairColorRender(double isEditor) {
  // Hiding both first means that a change of Default_mode between frames cannot leave the two
  // renders showing together.
  HideChildren();
  if (DefaultMode()) {
    if (!rendernode) return;
    rendernode->SetShow(true);
    SetKuaiParameters(*rendernode, isEditor);
  } else {
    if (!renderbasenode) return;
    renderbasenode->SetShow(true);
    SetBaseParameters(*renderbasenode, isEditor);
  }
}

void HairColorBehavior::_OnLateUpdate(double /*frameTime*/) {
  if (!initialized) {
    Print("[hairSegment] not initialized");
    return;
  }
  if (!Alive(hairSegment)) return;
  // Hiding comes before the checks below, so a frame without mask, box or recognition shows no
  // colour instead of the last one at an old place.
  HideAll();
  recognition = FindRecognition();
  auto mask = std::dynamic_pointer_cast<tamrixcore::TextureEntity>(hairSegment->GetMask());
  const std::optional<maths::vector4> box = BoxOf(hairSegment->GetDataResult());
  if (!mask || !box || !recognition) return;
  // Replaced just when the box and recognition are there too; until then the placeholder or the
  // previous mask stays.
  mask_tex = mask;
  const double roll = RollOf(recognition->GetResult());
  // Also refuses NaN. The angle folding in calculateRotateBbox relies on this range: a roll of 120
  // would give a turn of -30 degrees.
  if (!(roll >= -90 && roll <= 90)) return;
  const maths::vector2 size = mask_tex->GetSize();
  if (!(size.x > 0 && size.y > 0)) return;
  UpdateBboxRender(*box, roll);
  UpdateHairColorRender(0.0);
}

void HairColorBehavior::_OnDestroy() {
  // Deleting a child from the scene detaches it from the behaviour's node.
  for (std::unique_ptr<HairColorRender>* render : {&rendernode, &renderbasenode}) {
    if (!*render) continue;
    (*render)->Destroy();
    render->reset();
  }
  // Clear is what deletes the pass's node from the scene. The destructor does not, so resetting
  // the pointer alone would leave the node attached there.
  if (bbox_render) bbox_render->Clear();
  bbox_render.reset();
  mask_tex = color_tex = lut_tex = haircolor_tex = nullptr;
  hairSegment = nullptr;
  recognition = nullptr;
  // A late update that still arrives after this stops at its first check, until Initialize has run
  // again.
  initialized = false;
}

}  // namespace glimmora::beauty
