/*
 * Steps a play state over the inherited reader clock and hands the frame it reports to the
 * inherited placement. Update does this on each tick; Start and Hide do it with a zero step, but
 * place the quad only once an update has brought a head position and rotation. An Update before a
 * successful parse does nothing.
 */
#include "sticker/sticker2d/sticker2drect3_new.h"

#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker {
namespace {

namespace s2d = sticker2ddefine;

// An absent, zero or negative loop gives 0, which plays endlessly. Fractions are cut, so 2.7 gives
// 2 and 0.5 gives 0.
std::int64_t LoopOf(const TriggerArgs& args) {
  return args.loop && *args.loop > 0 ? static_cast<std::int64_t>(*args.loop) : 0;
}

}  // namespace

sticker2drect3New::sticker2drect3New(runtime::Runtime& runtime,
                                     std::shared_ptr<render::CameraNode> maincamera)
    : sticker2drect(runtime, std::move(maincamera)), play_(clock_) {
  // Set in the constructor, so the reader already skips frames when the parse loads them.
  reader_.AutoSkip();
}

bool sticker2drect3New::ParseConfig(const value::Value& config, const StickerParameters& para,
                                    const value::Value& compress_root) {
  const bool parsed = sticker2drect::ParseConfig(config, para, compress_root);
  play_.Idle();
  return parsed;
}

std::optional<double> sticker2drect3New::GetRenderOrder() const {
  const double z = part() ? part()->zPosition.value_or(0) : 0;
  return z + static_cast<double>(RenderOffset());
}

void sticker2drect3New::SetShow(bool show) {
  SetVisible(show);
}

void sticker2drect3New::Show(TriggerArgs& /*args*/) {
  ShowQuad(true);
}

void sticker2drect3New::Hide(TriggerArgs& /*args*/) {
  ShowQuad(false);
  // The step must come before Idle, because an idle play shows no frame to place.
  const std::optional<std::int64_t> frame = play_.Step(0);
  if (posed_) PlaceStep(0, frame);
  play_.Idle();
}

void sticker2drect3New::Start(TriggerArgs& args) {
  // A repeated Start during a running play is ignored, so its loop count is not begun again; a
  // paused or finished play passes.
  const bool running = !play_.paused() && !play_.Finished();
  if (running) return;
  play_.Start(LoopOf(args), args.isResuming);
  const std::optional<std::int64_t> frame = play_.Step(0);
  if (posed_) PlaceStep(0, frame);
}

void sticker2drect3New::Stop(TriggerArgs& args) {
  play_.Stop(args.isPausing, args.seekToFirstOnResume);
}

void sticker2drect3New::SetFade(double factor, const TriggerArgs* /*args*/) {
  SetSlot(s2d::MaterialSlots::Fade, value::Value::number(factor));
}

void sticker2drect3New::Update(double timespan, const HeadState& state) {
  if (!bParse) return;
  head = state;
  head.action = nullptr;  // the list is the caller's; the copy below is kept
  actionRecord = state.action ? std::optional<ActionList>(*state.action) : std::nullopt;
  // This latches: later updates without a pose keep it true.
  posed_ = posed_ || (state.position && state.rotation);
  Step(timespan);
}

void sticker2drect3New::Step(double t) {
  const std::optional<std::int64_t> frame = play_.Step(t);
  PlaceStep(t, frame);
}

void sticker2drect3New::PlaceHand() {
  // The position type itself is the gesture code here, where the base class uses the trigger code.
  // A list without that code still hides and restarts the part, through ProcessHand.
  if (actionRecord) {
    ProcessHand(&*actionRecord, part()->positionType);
    return;
  }
  if (part()->positionType == s2d::positionType::Hand) HideAndRestart();
}

}  // namespace glimmora::sticker
