/*
 * Applies one subtitle's attributes to an SDF text component, its node's transform and a camera,
 * and reads position and size back through that camera. initBehaviorData finds the text component,
 * then ConfigRenderTarget collects the cameras; placing and measuring on screen need both. Text,
 * font, colour, position, rotation, scale and time range are also kept in fields, from which
 * StoreAttributes takes its snapshot. Text with emoji takes a longer path: a request goes to the
 * transaction centre, and the text is drawn when _Ready or _TimeOut is called. UpdateFrameInfo
 * shows, hides and advances the node tree for each frame.
 */
#include "scenefx/sdf_subtitle_node_behavior.h"

#include <cmath>

#include "blueprint_defined/bluedefined.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "scenefx/mix_node_behavior.h"
#include "scenefx/rect_source.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFirstEmojiFrameMs = 30.0;

// The callback of frame-refresh requests: timed out at the first check, nothing else.
class RefreshFrameFunction : public blueprint_events::TransactionWaiter {
 public:
  bool _IsTimeOut(double) override { return true; }
  void _TimeOut() override {}
  bool _Ready(const std::string&) override { return false; }
};

std::string Number(double x) {
  return value::ToText(value::Num(x));
}

std::string ColourText(const maths::vector4& c) {
  return Number(c.x) + "_" + Number(c.y) + "_" + Number(c.z) + "_" + Number(c.w);
}

// The runtime's last emoji transaction id, shared by every subtitle.
std::int64_t& LastEmojiRequestId(runtime::Runtime& runtime) {
  // Only the address of key matters: it names this slot in the runtime's local storage. The id is
  // raised before use, so the first request gets 111.
  static const char key = 0;
  return runtime.Local<std::int64_t>(&key, [] { return kFirstEmojiRequestId; });
}

// Every node below the node, in child order, depth first (not the node itself).
void CollectBelow(const tamrixcore::NodePtr& node, std::vector<tamrixcore::NodePtr>& out) {
  // A child that has gone is skipped together with everything below it.
  for (const tamrixcore::NodePtr& child : node->GetChildrens()) {
    if (IsGone(child)) continue;
    out.push_back(child);
    CollectBelow(child, out);
  }
}

// Squared length, which is enough to compare sizes and needs no square root.
float LengthPow(const maths::vector2& v) {
  return v.x * v.x + v.y * v.y;
}

}  // namespace

namespace {

value::ClassPtr MakeSDFSubtitleNodeBehaviorRecord(value::ClassTable& classes) {
  return core::DefineBehavior<SDFSubtitleNodeBehavior>(classes, "SDFSubtitleNodeBehavior");
}

}  // namespace

// Hands over the maker of the class record; Class looks the record up by the C++ type.
void DescribeSDFSubtitleNodeBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<SDFSubtitleNodeBehavior>(&MakeSDFSubtitleNodeBehaviorRecord);
}

const value::ClassPtr& SDFSubtitleNodeBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<SDFSubtitleNodeBehavior>();
}

void RegisterSDFSubtitleNodeBehaviorFile(value::ClassTable& classes) {
  DescribeSDFSubtitleNodeBehaviorClass(classes);
  core::RegisterBehaviorClassFile<SDFSubtitleNodeBehavior>(kSDFSubtitleNodeBehaviorPath, classes);
}

// The transaction centre is handed shared ownership of the behaviour, so an answer can come after
// the node has gone; _TimeOut and _Ready ask here first.
bool SDFSubtitleNodeBehavior::Released() const {
  return IsGone(node_);
}

// The last camera collected counts. If that one has gone the result is null, even when earlier
// ones remain.
tamrixcore::CameraPtr SDFSubtitleNodeBehavior::MainCamera() const {
  if (mainCam_.empty() || IsGone(mainCam_.back())) return nullptr;
  return mainCam_.back();
}

// Goes through the text component to its host node, so this is the transform of the text itself,
// which need not be that of node_. Null when the component or its host has gone.
tamrixcore::TransformComponent* SDFSubtitleNodeBehavior::TextTransform() const {
  if (IsGone(sdfCom_)) return nullptr;
  const tamrixcore::NodePtr host = sdfCom_->GetHostNode();
  if (IsGone(host)) return nullptr;
  core::LOG("host node = " + host->GetName());
  return host->GetTransform();
}

// Does nothing once the component has gone, so callers needn't check before drawing.
void SDFSubtitleNodeBehavior::RenderText() const {
  if (!IsGone(sdfCom_)) sdfCom_->RenderText();
}

bool SDFSubtitleNodeBehavior::initBehaviorData(const tamrixcore::NodePtr& node,
                                               const value::TablePtr& subNodeList,
                                               const std::string& resourcePath) {
  node_ = node;
  // A null list becomes an empty table, so the loops over it need no check.
  subNodeList_ = subNodeList ? subNodeList : value::Table::Make();
  resourcePath_ = resourcePath;
  // The first SDF text component in list order wins and ends the search.
  for (std::int64_t i = 1, n = subNodeList_->length(); i <= n && !sdfCom_; ++i) {
    const tamrixcore::NodePtr object = NativeNodeOf(subNodeList_->at(i));
    if (IsGone(object)) continue;
    sdfCom_ = object->GetComponentAs<tamrixcore::SDFTextComponent>(tamrixcore::CT_SDF_COM);
  }
  if (sdfCom_) core::LOG("[_GetSDFComponent] got it");
  InitializePositionAndScale();
  // Without a text component the layout defaults below have nothing to act on; false tells the
  // caller so.
  if (!sdfCom_) return false;
  sdfCom_->LineSpace = kSubtitleLineSpace;
  if (tamrixcore::SDFEmojiRender* emoji = sdfCom_->EmojiRender())
    emoji->SetRenderOrder(kSubtitleEmojiRenderOrder);
  return true;
}

// Keeps the template's x and y and sets only depth and scale. The scale of 1 agrees with the start
// value of scale_, which SetSubtitleFontScale compares with.
void SDFSubtitleNodeBehavior::InitializePositionAndScale() {
  tamrixcore::TransformComponent* transform = TextTransform();
  if (!transform) return;
  const maths::vector3 p = transform->GetLocalPosition();
  transform->SetLocalPosition(maths::vector3(p.x, p.y, kSubtitleTextDepth));
  transform->SetLocalScale(maths::vector3(1.0f));
}

void SDFSubtitleNodeBehavior::ConfigRenderTarget(const tamrixcore::RenderTargetPtr& rt) {
  // Later calls reuse the cameras collected by the first one: these have a target by now, so the
  // search below would pass them over.
  if (!mainCam_.empty()) {
    for (const tamrixcore::CameraPtr& camera : mainCam_)
      if (!IsGone(camera)) camera->AttachRenderTarget(rt);
  } else {
    for (const tamrixcore::CameraPtr& camera : CamerasOf(subNodeList_)) {
      // A camera that already has a target keeps it and can't become the main camera.
      if (camera->GetAttachedRenderTarget()) continue;
      camera->AttachRenderTarget(rt);
      mainCam_.push_back(camera);
    }
  }
  const tamrixcore::CameraPtr camera = MainCamera();
  if (!camera) return;
  core::LOG("SDFSubtitleNodeBehavior:Recalculate Camera");
  const maths::vector2 resolution =
      runtime_ ? runtime_->Get<tamrixcore::Engine>().GetFramework().GetResolution() : maths::vector2(0.0f);
  // The view gets its new size first, so that Recalculate works with it.
  camera->ResizeView(resolution.x, resolution.y);
  camera->Recalculate();
  // While the camera draws at the top order its own sequence is the one taken before.
  if (!cameraSequenceTaken_ || camera->GetSequence() != TOP_CAMERA_SEQUENCE) {
    // With a sequence of 3, SetTopRenderOrder puts the camera at 10000; a new render target then
    // leaves the 3 here for SetOriginRenderOrder. The flag makes the first call take the sequence
    // whatever it is.
    cameraSequence_ = camera->GetSequence();
    cameraSequenceTaken_ = true;
  }
  if (!IsGone(sdfCom_)) sdfCom_->SetMainCamera(camera);
}

void SDFSubtitleNodeBehavior::UpdateSubtitleText(const std::string& textStr) {
  core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleText");
  if (textStr == textStr_) return;
  textStr_ = textStr;
  if (IsGone(sdfCom_)) return;
  sdfCom_->Text = textStr;
  // Draws the new text as well: at once if it has no emoji, otherwise usually when the pictures or
  // the timeout arrive.
  RequestEmojiImage();
}

// Expects a live sdfCom_, which UpdateSubtitleText has checked; it is used here without another
// test.
void SDFSubtitleNodeBehavior::RequestEmojiImage() {
  core::LOG("=====> _RequestEmojiImage");
  const std::vector<std::uint32_t> emoji = sdfCom_->GetEmojiUnicodes();
  if (emoji.empty()) {
    core::LOG("NOT EMOJI EXISTED");
    RenderText();
    return;
  }
  if (!runtime_) {  // a behaviour its layer never set up asks nobody
    core::ERROR("SDFSubtitleNodeBehavior: no transaction centre for the emoji images");
    RenderText();
    return;
  }
  auto& transactions = runtime_->Get<blueprint_events::TransactionCenter>();
  // One request at a time: while the last one is open, the text is drawn as it is and no further
  // request goes out.
  if (transactions.HasTransaction(emojiRequestId_)) {
    core::LOG("WARNING: has pending work!!!!");
    RenderText();
    return;
  }
  // The counter is shared by the runtime's subtitles, so two of them can't use the same id and
  // take each other's pictures.
  emojiRequestId_ = ++LastEmojiRequestId(*runtime_);
  std::string request = "{\"emoji\":[";
  // Code points 128512 and 128514 give {"emoji":[128512,128514]}.
  for (std::size_t i = 0; i < emoji.size(); ++i) request += (i ? "," : "") + std::to_string(emoji[i]);
  request += "]}";
  auto self = std::dynamic_pointer_cast<SDFSubtitleNodeBehavior>(shared_from_this());
  // The pointer aims at the TransactionWaiter base but shares ownership with the whole behaviour,
  // which therefore lives at least as long as the pointer is held.
  transactions.Request(std::shared_ptr<blueprint_events::TransactionWaiter>(self, this), emojiRequestId_,
                       blueprint_defined::RequestType::EMOJI, EMOJI_MAX_DURATION, request);
  core::LOG("Request id = " + std::to_string(emojiRequestId_) + ", " + request);
  // Clock and flag start anew with each request, so the next _IsTimeOut call counts as the first
  // again.
  emojiRequestTimeOffset_ = 0.0;
  emojiTimeStarted_ = false;
}

bool SDFSubtitleNodeBehavior::_IsTimeOut(double deltaMs) {
  // The first frame after a request is not counted: after a pause in drawing it can be very long.
  if (!emojiTimeStarted_) {
    emojiTimeStarted_ = true;
    emojiRequestTimeOffset_ = kFirstEmojiFrameMs;
    return false;
  }
  // With frames of 40 ms the clock starts at 30. The 49th call after the first brings it to 30 +
  // 49 * 40 = 1990, still waiting; the 50th brings it to 2030 and times out.
  emojiRequestTimeOffset_ += deltaMs;
  return emojiRequestTimeOffset_ >= EMOJI_MAX_DURATION;
}

// No pictures came in time, so the text that was held back is drawn without them.
void SDFSubtitleNodeBehavior::_TimeOut() {
  if (Released()) return;
  core::LOG("====> SDFSubtitleNodeBehavior::_TimeOut");
  RenderText();
}

// Past the first check every path draws the text, because UpdateSubtitleText left the drawing to
// this answer. An unreadable or empty answer therefore still brings the new text up.
bool SDFSubtitleNodeBehavior::_Ready(const std::string& jsonResult) {
  if (Released() || !runtime_) return false;
  core::LOG("====> SDFSubtitleNodeBehavior::_Ready");
  const value::Value decoded = runtime_->Get<core::OrvelJson>().LoadJsonString(std::string_view(jsonResult));
  const value::TablePtr answer = decoded.asTable();
  // Expects an object with an array under "emoji"; anything else leaves list null and takes the
  // error path.
  const value::TablePtr list = answer ? answer->rawget("emoji").asTable() : nullptr;
  if (!list) {
    core::LOG("ERROR: invalid json: " + jsonResult);
    RenderText();
    return false;
  }
  std::vector<value::Value> entries;
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) {
    entries.push_back(list->at(i));
    core::LOG("handleId = " + value::ToText(list->at(i)));
  }
  if (entries.empty()) {
    core::LOG("ERROR: not emoji callback");
  } else {
    host::Dovrapp* bridge = runtime_->Get<host::BridgeModule>().Require();
    host::TextureStreamRepo* repo = bridge ? bridge->GetTextureStreamRepo() : nullptr;
    const value::TablePtr streams = repo ? repo->GetTextureStreams(emojiRequestId_, entries) : nullptr;
    bool anyPicture = false;
    for (std::int64_t i = 1; streams && i <= static_cast<std::int64_t>(entries.size()); ++i) {
      // Slots are read from 1, one for each entry, and an absent or false slot counts as no
      // picture. A single picture is enough to hand the whole table to the text component.
      const value::Value entry = streams->rawget(i);
      if (!entry.isAbsent() && !(entry.isBoolean() && !*entry.as<bool>())) anyPicture = true;
    }
    if (anyPicture && !IsGone(sdfCom_)) {
      core::LOG("to call SetEmojiBufferPool");
      sdfCom_->SetEmojiBufferPool(streams);
    }
  }
  RenderText();
  RequestRefreshFrame();
  return false;
}

// The callback object is made once and reused, while the id grows with each call, so the first
// refresh request carries 12346. Needs runtime_, which _Ready has checked.
void SDFSubtitleNodeBehavior::RequestRefreshFrame() {
  if (!refreshFrameFunction_) refreshFrameFunction_ = std::make_shared<RefreshFrameFunction>();
  ++refreshFrameId_;
  runtime_->Get<blueprint_events::TransactionCenter>().Request(
      refreshFrameFunction_, refreshFrameId_, blueprint_defined::RequestType::REFRESH_FRAME, 1.0, "");
}

void SDFSubtitleNodeBehavior::UpdateSubtitleFontPath(const std::string& ttfPath) {
  core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleFontPath " + ttfPath);
  if (ttfPath.empty()) {
    core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleFontPath is nil !");
    return;
  }
  // Setting the same font again would cost a new load request and a redraw for nothing.
  if (ttfPath == ttfPath_) return;
  ttfPath_ = ttfPath;
  if (IsGone(sdfCom_)) return;
  sdfCom_->SetFontPath(std::make_shared<tamrixcore::PathMetadata>(ttfPath));
  RenderText();
}

// The gradient wins over a colour: with useGradient true, rgba is kept for the getters and the
// snapshot but not sent to the component.
void SDFSubtitleNodeBehavior::UpdateFontColor(const std::optional<maths::vector4>& rgba, bool useGradient) {
  core::LOG("SDFSubtitleNodeBehavior:UpdateFontColor");
  if (rgba == rgba_ && useGradient == useGradient_) return;
  if (!IsGone(sdfCom_)) {
    if (useGradient) {
      sdfCom_->SetGradientColor();
    } else if (rgba) {
      core::LOG("SDFSubtitleNodeBehavior:UpdateFontColor Set Color " + ColourText(*rgba));
      sdfCom_->SetColor(*rgba);
    }
  }
  rgba_ = rgba;
  useGradient_ = useGradient;
}

// The result comes before the perspective divide, so callers divide by w themselves. Without a
// transform the world origin takes the place of the text.
maths::vector4 SDFSubtitleNodeBehavior::TextOriginInClip(const tamrixcore::CameraComponent& camera) const {
  tamrixcore::TransformComponent* transform = TextTransform();
  const maths::Matrix44 world = transform ? transform->GetWorldTransform() : maths::Matrix44(1.0f);
  return camera.GetViewProj() * world * maths::vector4(0.0f, 0.0f, 0.0f, 1.0f);
}

void SDFSubtitleNodeBehavior::SetSubtitleFontPosition(const maths::vector2& screenPos) {
  core::LOG("SDFSubtitleNodeBehavior:SetSubtitleFontPosition ");
  if (screenPos == screenPos_) return;
  screenPos_ = screenPos;
  const tamrixcore::CameraPtr camera = MainCamera();
  if (!camera) {
    core::LOG("ERROR: camera is nil");
    return;
  }
  // From the 0 to 1 screen range to the -1 to 1 range of the projection: (0.75, 0.5) becomes (0.5,
  // 0).
  const maths::vector2 n = screenPos * 2.0f - maths::vector2(1.0f);
  const maths::vector4 o = TextOriginInClip(*camera);
  // The text's present depth goes into the unprojection, so the text moves across the screen
  // without coming nearer or going away.
  const float depth = o.z / o.w;
  maths::vector4 p = camera->GetUnViewProj() * maths::vector4(n.x, n.y, depth, 1.0f);
  // Unprojecting gives homogeneous coordinates; only after the divide by w are x, y and z a point.
  p /= p.w;
  if (tamrixcore::TransformComponent* transform = TextTransform())
    transform->SetLocalPosition(maths::vector3(p.x, p.y, p.z));
}

// Reverses the mapping of SetSubtitleFontPosition, starting from where the text stands now and not
// from screenPos_: 0.5 after the divide gives (0.5 + 1) * 0.5 = 0.75. Without a camera the centre
// of the screen is the answer.
maths::vector2 SDFSubtitleNodeBehavior::GetSubtitleFontPosition() {
  core::LOG("SDFSubtitleNodeBehavior:GetSubtitleFontPosition ");
  const tamrixcore::CameraPtr camera = MainCamera();
  if (!camera) return maths::vector2(0.5f);
  const maths::vector4 o = TextOriginInClip(*camera);
  return (maths::vector2(o.x / o.w, o.y / o.w) + maths::vector2(1.0f)) * 0.5f;
}

// A rotation of 0.25 becomes 2 pi * 0.25 = 1.5708 radians about the z axis, a quarter turn.
void SDFSubtitleNodeBehavior::SetSubtitleFontRotation(double rotationZ) {
  core::LOG("SDFSubtitleNodeBehavior:SetSubtitleFontRotation");
  if (rotationZ == rotationZ_) return;
  rotationZ_ = rotationZ;
  if (tamrixcore::TransformComponent* transform = TextTransform())
    transform->SetLocalRotation(
        glm::angleAxis(static_cast<float>(kTwoPi * rotationZ), maths::vector3(0, 0, 1)));
}

void SDFSubtitleNodeBehavior::SetSubtitleFontScale(double scale, bool /*isFinalize*/) {
  core::LOG("SDFSubtitleNodeBehavior:SetSubtitleFontScale");
  if (scale == scale_) return;
  scale_ = scale;
  // Only x and y are scaled; the factor for z stays 1.
  if (tamrixcore::TransformComponent* transform = TextTransform())
    transform->SetLocalScale(maths::vector3(static_cast<float>(scale), static_cast<float>(scale), 1.0f));
}

// Finds the largest rectangle among the script instances below the text node and the text's own.
// The scripts of the text node itself aren't asked.
maths::vector2 SDFSubtitleNodeBehavior::SubtitleRect() const {
  std::vector<tamrixcore::NodePtr> below;
  const tamrixcore::NodePtr host = IsGone(sdfCom_) ? nullptr : sdfCom_->GetHostNode();
  if (!IsGone(host)) CollectBelow(host, below);
  std::vector<std::shared_ptr<tamrixcore::ScriptComponent>> scripts;
  for (const tamrixcore::NodePtr& node : below)
    if (auto script = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT))
      scripts.push_back(script);
  core::LOG("get all scriptComs" + std::to_string(scripts.size()));
  maths::vector2 rect(0.0f);
  for (const auto& script : scripts)
    for (const auto& [key, instance] : *script->Instances())
      if (auto* source = dynamic_cast<RectSource*>(instance.asTable().get())) {
        const maths::vector2 r = source->GetMaxRect();
        // Sizes compare by squared diagonal, not by area: (300, 40) with 91600 beats (200, 200)
        // with 80000.
        if (LengthPow(r) > LengthPow(rect)) rect = r;
      }
  if (!IsGone(sdfCom_)) {
    const maths::vector2 text = sdfCom_->GetUnfixedRect();
    // At equal size the script's rectangle stays.
    if (LengthPow(rect) < LengthPow(text)) rect = text;
  }
  return rect;
}

// Projects two opposite corners of the subtitle's rectangle and measures how far apart they land
// on the screen. The rectangle is laid around x = y = 0 at the text's depth, so the text's own x,
// y and rotation don't enter. Zero without a camera or a transform.
maths::vector2 SDFSubtitleNodeBehavior::GetSubtitleFontSize() {
  core::LOG("SDFSubtitleNodeBehavior:GetSubtitleFontSize");
  const tamrixcore::CameraPtr camera = MainCamera();
  tamrixcore::TransformComponent* transform = TextTransform();
  if (!camera || !transform) return maths::vector2(0.0f);
  const maths::vector3 p = transform->GetLocalPosition();
  const maths::vector3 s = transform->GetLocalScale();
  const maths::vector2 r = SubtitleRect();
  // Half, because a corner lies half a side away from the centre; the other factor turns layout
  // units into node units.
  const float k = 0.5f * tamrixcore::kNodeUnitsPerLayoutUnit;
  const maths::Matrix44 viewProj = camera->GetViewProj();
  auto onScreen = [&](float sign) {
    const maths::vector4 c = viewProj * maths::vector4(sign * k * r.x * s.x, sign * k * r.y * s.y, p.z, 1.0f);
    return (maths::vector2(c.x / c.w, c.y / c.w) + maths::vector2(1.0f)) * 0.5f;
  };
  // Corners at 0.65 and 0.35 give a size of 0.3. The absolute value keeps it positive if the
  // projection flips an axis.
  return glm::abs(onScreen(1.0f) - onScreen(-1.0f));
}

// Sets _Alpha on the render components below the text node, leaving out the node itself. The value
// isn't kept in a field, so neither the snapshot nor GetSubtitleInfo carries it.
void SDFSubtitleNodeBehavior::SetSubtitleFontAlpha(double alpha) {
  const tamrixcore::NodePtr host = IsGone(sdfCom_) ? nullptr : sdfCom_->GetHostNode();
  if (IsGone(host)) return;
  std::vector<tamrixcore::NodePtr> below;
  CollectBelow(host, below);
  for (const tamrixcore::NodePtr& node : below)
    if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER))
      render->SetParameter("_Alpha", value::Value(maths::vector1{static_cast<float>(alpha)}));
}

// Stores the range without comparing; the subtitle appears or vanishes at the next
// UpdateFrameInfo.
void SDFSubtitleNodeBehavior::UpdateSubtitleTimeRange(double startTs, double duration) {
  core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleTimeRange");
  startTs_ = startTs;
  duration_ = duration;
}

void SDFSubtitleNodeBehavior::UpdateFrameInfo(std::int64_t /*frameIndex*/, double pts) {
  if (IsGone(node_)) return;
  // A start of 1000 with a duration of 2000 shows the subtitle at 1000 and still at 3000, and
  // hides it at 3001.
  if (startTs_ <= pts && pts <= startTs_ + duration_) {
    node_->SetActive(true);
    double step = pts;
    if (!core::Flags().On(core::Platform::Windows)) {
      // Seconds since the last shown frame: a pts of 1040 after 1000 gives 0.04. On Windows the
      // tree gets pts itself.
      step = (pts - lastpts_) * 0.001;
      lastpts_ = pts;
    }
    UpdateNodeTree(node_, step);
    core::LOG("====> active");
  } else {
    node_->SetActive(false);
    core::LOG("xxxx> deactive");
  }
}

// Leaves cameraSequence_ alone, which is what lets SetOriginRenderOrder undo this.
void SDFSubtitleNodeBehavior::SetTopRenderOrder() {
  core::LOG("SDFSubtitleNodeBehavior:SetTopRenderOrder");
  if (const tamrixcore::CameraPtr camera = MainCamera()) camera->SetSequence(TOP_CAMERA_SEQUENCE);
}

// A main camera exists only after ConfigRenderTarget, which also takes its sequence, so
// cameraSequence_ has been filled by the time it is used.
void SDFSubtitleNodeBehavior::SetOriginRenderOrder() {
  const tamrixcore::CameraPtr camera = MainCamera();
  if (!camera) return;
  core::LOG("Set Camera Origin Sequence " + std::to_string(cameraSequence_));
  camera->SetSequence(cameraSequence_);
}

// This setter and the three after it compare nothing and redraw at each call. Their values live in
// the text component alone, so the snapshot doesn't hold them.
void SDFSubtitleNodeBehavior::UpdateSubtitleItalic(bool flag) {
  if (!IsGone(sdfCom_)) sdfCom_->Italic = flag;
  RenderText();
  core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleItalic");
}

void SDFSubtitleNodeBehavior::UpdateSubtitleBold(bool flag) {
  if (!IsGone(sdfCom_)) sdfCom_->Bold = flag;
  RenderText();
  core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleBold");
}

void SDFSubtitleNodeBehavior::UpdateSubtitleWordSpace(double value) {
  if (!IsGone(sdfCom_)) sdfCom_->WordSpace = static_cast<float>(value);
  RenderText();
  core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleWordSpace");
}

// Replaces the kSubtitleLineSpace that initBehaviorData set.
void SDFSubtitleNodeBehavior::UpdateSubtitleLineSpace(double value) {
  if (!IsGone(sdfCom_)) sdfCom_->LineSpace = static_cast<float>(value);
  RenderText();
  core::LOG("SDFSubtitleNodeBehavior:UpdateSubtitleLineSpace");
}

// Takes the values from the fields, not from the component. A new snapshot replaces the earlier
// one, so there is only one state to go back to.
void SDFSubtitleNodeBehavior::StoreAttributes() {
  core::LOG("SDFSubtitleNodeBehavior:StoreAttributes");
  if (rgba_)
    core::LOG("Store Color " + ColourText(*rgba_));
  else
    core::LOG("RGBA is nil..!!!!!!!!!!!");
  cache_.emplace(textStr_, screenPos_, rotationZ_, scale_, ttfPath_, rgba_, useGradient_, startTs_, duration_,
                 resourcePath_);
}

// Builds a new table at each call, so a caller that changes it doesn't touch the snapshot.
value::TablePtr SDFSubtitleNodeBehavior::GetStoreAttributes() const {
  if (!cache_) return nullptr;
  value::TablePtr stored = value::Table::Make();
  stored->rawset("fontPath", value::Value(cache_->GetTTFPath()));
  stored->rawset("pos", value::Value(cache_->GetPosition()));
  stored->rawset("rotation", value::Num(cache_->GetRotationZ()));
  stored->rawset("scale", value::Num(cache_->GetScale()));
  const auto [colour, gradient] = cache_->GetColor();
  if (colour) stored->rawset("color", value::Value(*colour));
  stored->rawset("useGradient", value::Bool(gradient));
  const auto [start, duration] = cache_->GetTimeRange();
  // The pair is narrowed to floats, which hold 24 significant bits: the default duration
  // 4294967295 comes out as 4294967296.
  stored->rawset("timeRange",
                 value::Value(maths::vector2(static_cast<float>(start), static_cast<float>(duration))));
  stored->rawset("text", value::Value(cache_->GetTextStr()));
  stored->rawset("resourcePath", value::Value(cache_->GetResourcePath()));
  return stored;
}

// Goes through the ordinary setters, so the fields and the text component change together, and
// changed text with emoji can lead to a new request.
void SDFSubtitleNodeBehavior::RestoreAttributes() {
  core::LOG("SDFSubtitleNodeBehavior:RestoreAttributes");
  if (!cache_) return;
  const SDFSubtitleCacheInfo snapshot = *cache_;
  UpdateSubtitleText(snapshot.GetTextStr());
  SetSubtitleFontPosition(snapshot.GetPosition());
  SetSubtitleFontRotation(snapshot.GetRotationZ());
  SetSubtitleFontScale(snapshot.GetScale());
  UpdateSubtitleFontPath(snapshot.GetTTFPath());
  const auto [colour, gradient] = snapshot.GetColor();
  UpdateFontColor(colour, gradient);
  const auto [start, duration] = snapshot.GetTimeRange();
  UpdateSubtitleTimeRange(start, duration);
  // The snapshot is used up: a second call does nothing until StoreAttributes has run again.
  cache_.reset();
}

// Size and position are measured through the camera at the time of the call, while scale,
// rotation, colour, time range and text come from the fields.
value::TablePtr SDFSubtitleNodeBehavior::GetSubtitleInfo() {
  value::TablePtr info = value::Table::Make();
  info->rawset("size", value::Value(GetSubtitleFontSize()));
  const maths::vector2 position = GetSubtitleFontPosition();
  // Packs x, y, scale and turns into one vector: a centred subtitle at its start scale and
  // rotation gives (0.5, 0.5, 1, 0).
  info->rawset("transform", value::Value(maths::vector4(position.x, position.y, static_cast<float>(scale_),
                                                        static_cast<float>(rotationZ_))));
  if (rgba_) {
    core::LOG("GetSubtitleInfo Get Color " + ColourText(*rgba_));
    info->rawset("color", value::Value(*rgba_));
  }
  info->rawset("useGradient", value::Bool(useGradient_));
  info->rawset("timeRange",
               value::Value(maths::vector2(static_cast<float>(startTs_), static_cast<float>(duration_))));
  info->rawset("text", value::Value(textStr_));
  info->rawset("fixedRect", value::Value(IsGone(sdfCom_) ? maths::vector2(0.0f) : sdfCom_->FixedRect));
  return info;
}

}  // namespace glimmora::scenefx
