/*
 * Turns one portrait photo into an animated face. Initialize starts afresh; LoadConfig, if called,
 * selects the desktop route, where files and the local detector supply what the host bridge
 * supplies otherwise. UpdateTessalyMaterial then loads the resources, fits the face model to the
 * landmarks, triangulates it and sets up the renderer and the mouth rig. Each Update picks a
 * keyframe, feeds its channels to the face model and passes the deformed points on to both. The
 * player, the detector and the mouth rig belong to the runtime and are fetched from it, and
 * `inited` gates Update.
 */
#include "avatar/liveportrait/live_portrait.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "avatar/facemorph/defined.h"
#include "avatar/liveportrait/defined.h"
#include "avatar/liveportrait/mouth_rig.h"
#include "avatar/liveportrait/portrait_anim.h"
#include "avatar/liveportrait/portrait_ml.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::liveportrait {
namespace {

// Outline and centre change sides together, so an iris never ends up with the other eye's centre.
void Swap(PortraitInfo& info) {
  std::swap(info.right_iris, info.left_iris);
  std::swap(info.right_iris_center, info.left_iris_center);
}

// Checks no bounds; ParsePortraitRecord tests the record's length before its first slice.
std::vector<float> Slice(const std::vector<float>& values, std::size_t first, std::size_t count) {
  return {values.begin() + static_cast<std::ptrdiff_t>(first),
          values.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// An absent key and a value that is not text both give nothing, which LoadWrinkleResource takes as
// "leave this one alone".
std::optional<std::string> Text(const value::Table& table, std::string_view key) {
  const value::Value v = table.rawget(key);
  if (const std::string* s = v.asString()) return *s;
  return std::nullopt;
}

// The folder of a path: everything before its last "/" (nothing without one).
std::string FolderOf(const std::string& path) {
  // "a/b/config.json" gives "a/b".
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

tamrixcore::PixelStreamPtr StreamOf(const tamrixcore::TextureEntity& texture) {
  const maths::vector2 size = texture.GetSize();
  const std::vector<std::uint8_t>& pixels = texture.GetSourceStream();
  const std::size_t area = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
  if (area == 0) return nullptr;
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = size;
  // The format is told from the byte count. A 4 by 2 image has an area of 8, so 24 bytes mean
  // three channels and 8 bytes mean one; other counts are taken as four channels, and IsWellFormed
  // then has the last word.
  stream->format = pixels.size() == area * 3 ? tamrixcore::PF_R8G8B8
                   : pixels.size() == area   ? tamrixcore::PF_L8
                                             : tamrixcore::PF_R8G8B8A8;
  stream->pixels = pixels;
  return tamrixcore::IsWellFormed(*stream) ? stream : nullptr;
}

}  // namespace

// Splits the flat record into the parts the face model is fitted with. A short record gives
// nothing; values beyond the required length are ignored.
std::optional<PortraitInfo> ParsePortraitRecord(const std::vector<float>& values, bool desktop) {
  if (values.size() < record::kRecordValues) return std::nullopt;
  PortraitInfo info;
  info.face_lmk = Slice(values, record::kFace, 212);
  for (int j = 0; j < 20; ++j) {
    // Face points 84 to 103 are replaced by points lying after the first 106 of the record, picked
    // by the substitution table. For j = 0 the pair goes to face_lmk[168] and face_lmk[169], for j
    // = 19 to face_lmk[206] and face_lmk[207].
    const std::size_t point = 106 + static_cast<std::size_t>(kMouthSubstitution[j]);
    info.face_lmk[2 * (84 + j)] = values[2 * point];
    info.face_lmk[2 * (84 + j) + 1] = values[2 * point + 1];
  }
  info.forehead_lmk = Slice(values, record::kForehead, 46);
  // An iris takes 40 values: 19 outline points and then its centre.
  info.right_iris = Slice(values, record::kFirstIris, 38);
  info.right_iris_center = {values[record::kFirstIris + 38], values[record::kFirstIris + 39]};
  info.left_iris = Slice(values, record::kSecondIris, 38);
  info.left_iris_center = {values[record::kSecondIris + 38], values[record::kSecondIris + 39]};
  info.angle = {values[record::kAngles], values[record::kAngles + 1], values[record::kAngles + 2]};
  info.expression = Slice(values, record::kExpression, 17);
  // The record carries 17 expression values; the other 111 of the 128 are zero.
  info.expression.resize(128, 0.0f);
  info.tongue = 0.0f;
  // The first iris of the record is the right one for the host and the left one on the desktop.
  if (desktop) Swap(info);
  return info;
}

// Numbers the channels for the keyframe player: the face model's shapes come first, then the eight
// extras. With 3 shapes, "pitch" is 3 and "scale" is 10. The switch in Update undoes this
// numbering, so the order of the extras must change in both places together.
std::map<std::string, int> liveportrait::ChannelMap() const {
  std::map<std::string, int> channels;
  const int b = face_model ? face_model->GetBSNumber() : 0;
  for (int k = 0; k < b; ++k) channels[face_model->GetBSName(k)] = k;
  const char* const extra[] = {"pitch",    "yaw",      "roll",     "l_iris_x",
                               "l_iris_y", "r_iris_x", "r_iris_y", "scale"};
  for (int i = 0; i < 8; ++i) channels[extra[i]] = b + i;
  return channels;
}

// Comes before LoadConfig, since it lowers the desktop flag and clears the detector that
// LoadConfig sets up. Without arguments the clip starts at 0 and lasts 10000 milliseconds. Wrinkle
// coordinates and textures are left as they are; ReleaseResource drops those.
void liveportrait::Initialize(std::optional<double> startTime, std::optional<double> lastTime) {
  start_time = startTime.value_or(0.0);
  last_time = lastTime.value_or(10000.0);
  // A renderer of an earlier use that was not released would go on drawing into its own target.
  if (render) {
    runtime::RuntimeScope scope(runtime_);
    runtime_.Get<mouthrig>().Clear();
    render->Clear();
  }
  render = std::make_shared<portraitRender>(runtime_);
  timer = 0;
  windows_platform = false;
  face_model.reset();
  portrait.reset();
  portraitTexture.reset();
  portraitPath.clear();
  runtime_.Get<portraitml>().Clear();
  inited = false;
}

// Only an existing renderer is told the size, so the call belongs after Initialize. Loading a
// portrait later sets `w` and `h` to the photo's own size.
void liveportrait::SetFboSize(maths::vector2 size) {
  w = size.x;
  h = size.y;
  if (render) render->SetFboSize(size);
}

// An empty path gives null. The load is synchronous and keeps its source because LoadConfig reads
// the pixels through StreamOf as soon as this returns.
tamrixcore::TexturePtr liveportrait::LoadTexture(const std::string& path) {
  if (path.empty()) return nullptr;
  runtime::RuntimeScope scope(runtime_);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, path));
  texture->SetKeepSource(true);
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Each resource is replaced only if its path is given. A given but empty texture path clears that
// texture, and a coordinates file that can't be read leaves an empty list.
void liveportrait::LoadWrinkleResource(const std::optional<std::string>& coordsPath,
                                       const std::optional<std::string>& wrinkle,
                                       const std::optional<std::string>& forehead,
                                       const std::optional<std::string>& ldecree,
                                       const std::optional<std::string>& rdecree) {
  if (coordsPath) {
    const std::optional<std::string> text = runtime_.Get<corelib::IFileSystem>().ReadFile(*coordsPath);
    std::istringstream in(text.value_or(std::string()));
    wrinkleCoords.clear();
    // Numbers are read in pairs up to the first thing that is not a number: "0.1 0.2 0.3" yields
    // one coordinate, and the odd number at the end is dropped.
    float u = 0, v = 0;
    while (in >> u >> v) wrinkleCoords.emplace_back(u, v);
  }
  if (wrinkle) wrinkleTex = LoadTexture(*wrinkle);
  if (forehead) foreheadMask = LoadTexture(*forehead);
  if (ldecree) ldecreeMask = LoadTexture(*ldecree);
  if (rdecree) rdecreeMask = LoadTexture(*rdecree);
}

// Calling this is what selects the desktop route for LoadResources, ParseLandmarks and FrameAt. It
// returns false only for an unreadable document or a missing `img` or `anim_file`; a photo that
// gives no pixels shows up later, when LoadDesktopResources fails.
bool liveportrait::LoadConfig(const std::string& path) {
  runtime::RuntimeScope scope(runtime_);
  windows_platform = true;
  const value::Value document = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  const value::TablePtr config = document.asTable();
  if (!config) return false;
  const std::optional<std::string> img = Text(*config, "img"), anim = Text(*config, "anim_file");
  if (!img || !anim) return false;
  portraitTexture = LoadTexture(*img);
  portraitPath = *img;
  portrait = portraitTexture ? StreamOf(*portraitTexture) : nullptr;
  // The animation is looked for beside the configuration: "a/b/config.json" with "clip.json" gives
  // "a/b/clip.json". The image path, in contrast, is used as written.
  const std::string animFile = FolderOf(path) + "/" + *anim;
  anim_path = runtime_.Get<corelib::IFileSystem>().PathAssembly(animFile).value_or(animFile);
  LoadWrinkleResource(Text(*config, "wrinkle_config"), Text(*config, "wrinkle"),
                      Text(*config, "forehead_mask"), Text(*config, "ldecree_mask"),
                      Text(*config, "rdecree_mask"));
  if (portrait) {
    w = portrait->GetSize().x;
    h = portrait->GetSize().y;
  }
  portraitml& ml = runtime_.Get<portraitml>();
  // A detector that does not start does not fail the load; LoadDesktopResources asks IsMLInitDone
  // before it runs the detector.
  if (!ml.Initialize(w, h)) ml.Clear();
  return true;
}

bool liveportrait::IsMLInitDone() const {
  const portraitml& ml = runtime_.Get<portraitml>();
  return ml.detector != nullptr && ml.GetInitStatus();
}

bool liveportrait::ParseLandmarks(const std::vector<float>& values) {
  // The parsed record has no hair mask and replaces `info` whole, so the mask that both loaders
  // store beforehand is carried across. A record that is too short leaves `info` untouched.
  tamrixcore::TexturePtr mask = info.hair_mask;
  std::optional<PortraitInfo> parsed = ParsePortraitRecord(values, windows_platform);
  if (!parsed) return false;
  info = std::move(*parsed);
  info.hair_mask = std::move(mask);
  return true;
}

bool liveportrait::LoadDesktopResources() {
  portraitml& ml = runtime_.Get<portraitml>();
  if (!IsMLInitDone() || !portrait) return false;
  if (!ml.Run(runtime_.Get<corelib::IFileSystem>(), {portraitPath, portrait})) return false;
  info.hair_mask = ml.hair_mask;
  if (!ParseLandmarks(ml.landmarks)) return false;
  const std::string dir(defined::mesh_dir);
  lowerteeth = dir + std::string(defined::lowerteeth_path);
  upperteeth = dir + std::string(defined::upperteeth_path);
  tongue = dir + std::string(defined::tongue_path);
  morphablePath = "config_face_morphable_3.json";
  basisPath = "3dmm_60.bin";
  templatePath = "config_face_template_3.json";
  blendshapePath = "blendshape_41_3.bin";
  trackPath = "config_track.json";
  return true;
}

bool liveportrait::LoadHostResources() {
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  if (!ai) return false;
  const auto path = [ai](const char* name) { return ai->GetTessalyResourcePath(name); };
  host::PixelStreamPtr photo = ai->GetTessalyImageTexture(0);
  // Checked before it is stored, so a malformed photo does not displace the current portrait.
  if (!photo || !tamrixcore::IsWellFormed(*photo)) return false;
  portrait = photo;
  // Asked in this order, one after the other.
  const std::optional<std::string> coords = path("wrinkle_coords.config"), wrinkle = path("wrinkle.jpg"),
                                   forehead = path("forehead_mask.jpg"), ldecree = path("ldecree_mask.jpg"),
                                   rdecree = path("rdecree_mask.jpg");
  LoadWrinkleResource(coords, wrinkle, forehead, ldecree, rdecree);
  // A path the host does not give becomes an empty string here, so it does not stop the load at
  // this point.
  lowerteeth = path("lower_teeth").value_or(std::string());
  upperteeth = path("upper_teeth").value_or(std::string());
  tongue = path("tongue").value_or(std::string());
  w = portrait->GetSize().x;
  h = portrait->GetSize().y;
  const std::optional<host::Numbers> data = ai->GetTessalyFaceData(0);
  {
    runtime::RuntimeScope scope(runtime_);
    info.hair_mask = portraitRender::_GenerateTexture(ai->GetTessalyMaskTexture(0));
  }
  if (!data) return false;
  if (!ParseLandmarks(std::vector<float>(data->begin(), data->end()))) return false;
  morphablePath = path("config_face_morphable_3.json").value_or(std::string());
  basisPath = path("3dmm_60.bin").value_or(std::string());
  templatePath = path("config_face_template_3.json").value_or(std::string());
  blendshapePath = path("blendshape_41_3.bin").value_or(std::string());
  trackPath = path("config_track.json").value_or(std::string());
  return true;
}

bool liveportrait::LoadResources() {
  return windows_platform ? LoadDesktopResources() : LoadHostResources();
}

bool liveportrait::CheckFace() {
  const double pitch = info.angle.x * defined::angleToRadian;
  const double yaw = info.angle.z * defined::angleToRadian;
  if (pitch > defined::max_pitch || pitch < -defined::max_pitch) core::LOG("Tessaly: Too large pitch angle");
  if (yaw > defined::max_yaw || yaw < -defined::max_yaw) core::LOG("Tessaly: Too large yaw angle");
  return true;
}

std::shared_ptr<face::tolmi::LivePortrait> MakePortraitModel() {
  return std::make_shared<face::tolmi::LivePortrait>(face::tolmi::PortraitMeshLayout{
      facemorph::defined::DELAUNAY_INDICE_WITH_MOUTH(), &facemorph::defined::BorderPoints});
}

// Needs `w`, `h` and the model paths, so it runs after LoadResources. `makeModel`, when set,
// supplies the model in place of the default.
bool liveportrait::InitTolmiran() {
  face_model = makeModel ? makeModel() : MakePortraitModel();
  if (!face_model->Init(w, h, morphablePath, basisPath, templatePath, blendshapePath, "", trackPath)) {
    core::LOG("Tessaly: Tolmiran init failed");
    return false;
  }
  return true;
}

bool liveportrait::InitAnimeController(const std::string& path) {
  portraitAnim& anim = runtime_.Get<portraitAnim>();
  // The channel numbers depend on how many shapes the face model has, so the model must be
  // initialised before the animation is loaded.
  anim.Initialize(ChannelMap());
  if (!anim.LoadAnim(runtime_.Get<corelib::IFileSystem>(), path)) {
    core::LOG("Tessaly: Animation file load failed");
    return false;
  }
  return true;
}

// The anchors are filled by position, so their order must match PortraitAnchors. `rest` chooses
// between the model's rest points and its current ones. The face model must exist.
PortraitAnchors liveportrait::CurrentAnchors(bool rest) const {
  const face::tolmi::LivePortrait& m = *face_model;
  return {m.GetFacePoint(m.GetHeadCenterIdx(), rest),      m.GetFacePoint(m.GetForeHeadCenterIdx(), rest),
          m.GetFacePoint(m.GetLeftFaceCenterIdx(), rest),  m.GetFacePoint(m.GetLeftMouthCornerIdx(), rest),
          m.GetFacePoint(m.GetRightFaceCenterIdx(), rest), m.GetFacePoint(m.GetRightMouthCornerIdx(), rest)};
}

void liveportrait::ResetRenders() {
  if (render) render->Reset();
  runtime_.Get<mouthrig>().Clear();
}

// Wrinkle settings go in ahead of the mesh, and the wrinkle texture is updated from the landmarks
// only once SetParams has accepted the mesh. Returns false without a renderer, that is, before
// Initialize or after ReleaseResource.
bool liveportrait::SetRender(const std::vector<maths::vector3>& points,
                             const std::vector<maths::vector2>& texCoords, const std::vector<float>& flags,
                             const PortraitAnchors& anchors, const std::vector<std::uint32_t>& triangles) {
  if (!render) return false;
  render->EnableWrinkle(true, wrinkleCoords, wrinkleTex, foreheadMask, ldecreeMask, rdecreeMask,
                        foreheadWrinkleFactor, decreeWrinkleFactor);
  if (!render->SetParams(portrait, points, texCoords, flags, anchors, triangles)) return false;
  render->UpdateWrinkleTexture(info.face_lmk, info.forehead_lmk);
  return true;
}

void liveportrait::InitMouth(const std::string& lower, const std::string& upper,
                             const std::string& tongueFolder) {
  mouthrig& mouth = runtime_.Get<mouthrig>();
  mouth.Initialize(lower, upper, tongueFolder);
  // The rig gets the teeth's attachment points at rest here; Update later hands it the current
  // ones of the same two points.
  mouth.SetRestPose(face_model->GetFacePoint(face_model->GetUpperTeethAttach(), true),
                    face_model->GetFacePoint(face_model->GetLowerTeethAttach(), true));
  mouth.SetScale(face_model->GetMouthScale());
  mouth.SetShaderParams(static_cast<float>(w), static_cast<float>(h));
}

// Runs the whole setup, each step using what the one before left behind, and stops at the first
// failure. `inited` goes down at the start and up only at the end, so after a failure Update does
// nothing, even if an earlier setup had succeeded.
bool liveportrait::UpdateTessalyMaterial() {
  runtime::RuntimeScope scope(runtime_);
  inited = false;
  if (!LoadResources()) return false;
  if (!InitTolmiran()) return false;
  if (!InitAnimeController(anim_path)) return false;
  CheckFace();
  if (!face_model->Fit(info.face_lmk, info.forehead_lmk, info.angle, info.lmk_visibility, info.expression,
                       info.right_iris_center, info.left_iris_center, info.tongue)) {
    core::LOG("Tessaly: Face fitting failed");
    return false;
  }
  // Triangulates the face just fitted, so it can't be moved ahead of Fit; the points, texture
  // coordinates and triangles read below are its outcome.
  if (!face_model->Triangulation(info.hair_mask, info.right_iris, info.left_iris)) {
    core::LOG("Tessaly: Face Triangulation failed");
    return false;
  }
  const std::vector<maths::vector3> points = face_model->GetFP3d();
  const std::vector<maths::vector2> texCoords = face_model->GetTexCoords();
  const std::vector<std::uint32_t> triangles = face_model->GetFaceTri();
  const std::vector<float> flags = face_model->GetEnableProj();
  const PortraitAnchors anchors = CurrentAnchors(false);
  ResetRenders();
  // Both factors must be read before SetRender, which passes them to the renderer.
  foreheadWrinkleFactor = face_model->GetForeheadWrinkleFactor();
  decreeWrinkleFactor = face_model->GetDecreeWrinkleFactor();
  if (!SetRender(points, texCoords, flags, anchors, triangles)) return false;
  InitMouth(lowerteeth, upperteeth, tongue);
  inited = true;
  return true;
}

// Turns time into a keyframe number, counted from 1. On the desktop `def` is the seconds since the
// last call and is added up: 2.5 seconds into a 10000 millisecond clip of 100 frames gives frame
// 25. For the host `def` is itself the current time, in the unit of `start_time`, and a time past
// the end stays on the last frame. A clip length of zero or less gives the last frame.
double liveportrait::FrameAt(double def) {
  const double lastFrame = static_cast<double>(runtime_.Get<portraitAnim>().last_frame);
  double frame = 0;
  if (windows_platform) {
    timer += def;
    const double progress =
        last_time > 0 ? std::clamp((timer * 1000.0 - start_time) / last_time, 0.0, 1.0) : 1.0;
    frame = progress * lastFrame;
    // The timer restarts after the frame is worked out, so the last frame is still shown and the
    // next call begins the clip again.
    if (frame >= lastFrame) timer = 0;
  } else {
    frame = last_time > 0 ? (def - start_time) / last_time * lastFrame : lastFrame;
  }
  // The inner maximum keeps the upper bound at 1 or more, as std::clamp needs, even when the
  // animation has no frames.
  return std::clamp(frame, 1.0, std::max(1.0, lastFrame));
}

void liveportrait::Update(double def) {
  runtime::RuntimeScope scope(runtime_);
  if (!inited || !face_model) return;
  const int b = face_model->GetBSNumber();
  // Channels the keyframe does not carry keep these defaults: shapes, irises and angles at 0 and
  // the scale at 1.
  std::vector<float> weights(static_cast<std::size_t>(b), 0.0f);
  maths::vector2 leftIris(0.0f), rightIris(0.0f);
  maths::vector3 angles(0.0f);
  float scale = 1.0f;
  for (const auto& [channel, v] : runtime_.Get<portraitAnim>().Play(FrameAt(def))) {
    const float value = static_cast<float>(v);
    // Subtracting the shape count leaves 0 to 7 for the extras of ChannelMap: with 3 shapes,
    // channel 6 is case 3, "l_iris_x". Shape channels come out negative and land in the default
    // branch, where numbers out of range are dropped. Note that yaw goes to z and roll to y.
    switch (channel - b) {
      case 0:
        angles.x = value;
        break;  // pitch
      case 1:
        angles.z = value;
        break;  // yaw
      case 2:
        angles.y = value;
        break;  // roll
      case 3:
        leftIris.x = value;
        break;
      case 4:
        leftIris.y = value;
        break;
      case 5:
        rightIris.x = value;
        break;
      case 6:
        rightIris.y = value;
        break;
      case 7:
        scale = value;
        break;
      default:
        if (channel >= 0 && channel < b) weights[static_cast<std::size_t>(channel)] = value;
    }
  }
  // If the model refuses the weights, the frame is skipped and the renderer and the mouth rig keep
  // their previous state.
  if (!face_model->Update(weights, leftIris, rightIris)) return;
  const std::vector<maths::vector3>& positions = face_model->GetFP3d();
  face_model->UpdateModelview(angles, maths::vector3(0.0f), maths::vector3(scale));
  // Both matrices are read after UpdateModelview so that they hold this frame's angles and scale;
  // the portrait takes the plain one and the mouth rig the stacked one.
  const maths::Matrix44 modelview = face_model->GetModelview();
  const maths::Matrix44 stacked = face_model->GetStackedModelview();
  const maths::vector3 up = face_model->GetFacePoint(face_model->GetUpperTeethAttach(), false);
  const maths::vector3 low = face_model->GetFacePoint(face_model->GetLowerTeethAttach(), false);
  render->Update(def, positions, CurrentAnchors(false), modelview);
  runtime_.Get<mouthrig>().Update(up, low, stacked);
}

tamrixcore::TexturePtr liveportrait::GetPortraitTex() {
  if (!render) return nullptr;
  if (tamrixcore::TexturePtr target = render->GetPortraitTex()) return target;
  runtime::RuntimeScope scope(runtime_);
  // As long as the renderer has no target, the photo itself stands in, as a texture generated anew
  // on each call.
  return portraitRender::_GenerateTexture(portrait);
}

// Undoes both the loading and the setup. The renderer is cleared within the runtime's scope before
// its pointer is let go, and since `render` is then null, Initialize must run again before the
// next setup can succeed.
void liveportrait::ReleaseResource() {
  face_model.reset();
  portrait.reset();
  portraitTexture.reset();
  portraitPath.clear();
  wrinkleCoords.clear();
  wrinkleTex.reset();
  foreheadMask.reset();
  ldecreeMask.reset();
  rdecreeMask.reset();
  foreheadWrinkleFactor = decreeWrinkleFactor = 0;
  windows_platform = false;
  inited = false;
  w = h = 0;
  timer = 0;
  ClearPortraitInfo();
  {
    runtime::RuntimeScope scope(runtime_);
    runtime_.Get<mouthrig>().Clear();
    if (render) render->Clear();
  }
  render.reset();
  runtime_.Get<portraitAnim>().Clear();
}

}  // namespace glimmora::avatar::liveportrait
