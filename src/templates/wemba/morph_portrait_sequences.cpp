/*
 * Feeds the picture rendered by the morph or live-portrait adapter into a mask sequence. Each
 * sequence owns its adapter and advances it before the mask work of the same frame, so the picture
 * is up to date when it is used. The phone classes take the result texture once and let the base
 * update do the rest, while the desktop classes set picture and mask themselves every frame. Calls
 * that go straight to an adapter open a runtime scope first where they start or build something.
 */
#include "templates/wemba/morph_portrait_sequences.h"

#include "core/logging.h"
#include "runtime/runtime.h"
#include "templates/wemba/variant_maker.h"

namespace glimmora::templates::wemba {
namespace {

// Phones: the first result texture the adapter answers becomes the held picture, and the rectangle
// shows; once one is held nothing changes.
void HoldResult(MobileMaskSequence& sequence, const tamrixcore::TexturePtr& result) {
  // A null result changes nothing, so the rectangle is not shown from here until a texture exists,
  // and a later frame tries again.
  if (sequence.custom_texture || !result) return;
  sequence.custom_texture = result;
  sequence.custom_texture_size = result->GetSize();
  sequence.SetShow(true);
}

// The desktop frame: the result as the picture, the test mask image sequence advanced by the time,
// its picture as the mask while it plays (else the empty mask), then the frame of that image.
void DesktopFrame(WindowsMaskSequence& sequence, const tamrixcore::TexturePtr& result, double time) {
  sequence.custom_texture = result;
  // AdvanceMask is an argument, so it has set the mask texture before UpdateFrame starts with the
  // frame number it returns.
  sequence.UpdateFrame(sequence.AdvanceMask(time));
}

}  // namespace

// ---- Phones ----

MobileMorphSequence::MobileMorphSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters,
                                         const MorphConfig& morph, const CanvasSize& canvas)
    : MobileMaskSequence(runtime, std::move(parameters)),
      faceMorph(std::make_unique<morph_mobile>(runtime, morph, canvas)) {
  // HoldResult leaves a held picture alone, so a default picture kept here would block the morph
  // result for good.
  custom_texture = nullptr;
}

void MobileMorphSequence::Update(double time) {
  runtime::RuntimeScope scope(runtime_);
  faceMorph->Update(time);
  // The call names the base class because a plain Update would dispatch back to this override and
  // recurse. The scope above stays open through both updates.
  MobileMaskSequence::Update(time);
}

// The picture id is ignored, since the picture comes from the adapter. The adapter is asked only
// while nothing is held.
void MobileMorphSequence::GetCustomTexture(std::int64_t) {
  if (!custom_texture) HoldResult(*this, faceMorph->GetMorphResult());
}

bool MobileMorphSequence::DoMorph(const value::Value& indices, const value::Value& showTimes,
                                  const value::Value& transitionTimes) {
  runtime::RuntimeScope scope(runtime_);
  return faceMorph->DoMorph(indices, showTimes, transitionTimes);
}

void MobileMorphSequence::Clear() {
  MobileMaskSequence::Clear();
  faceMorph->Clear();
}

// The start time, last time and animation path go to the adapter here; an absent path is passed as
// an empty string.
MobileLiveportraitSequence::MobileLiveportraitSequence(runtime::Runtime& runtime,
                                                       MaskSequenceParameters parameters,
                                                       const LivePortraitConfig& portrait,
                                                       const CanvasSize& canvas)
    : MobileMaskSequence(runtime, std::move(parameters)),
      livePortrait(std::make_unique<liveportrait_mobile>(runtime, portrait.StartTime, portrait.LastTime,
                                                         portrait.animationFullPath.value_or(""), canvas)) {
  // Emptied for the same reason as in the morph sequence: only an empty slot lets the portrait
  // texture in.
  custom_texture = nullptr;
}

void MobileLiveportraitSequence::Update(double time) {
  runtime::RuntimeScope scope(runtime_);
  livePortrait->Update(time);
  MobileMaskSequence::Update(time);
}

void MobileLiveportraitSequence::GetCustomTexture(std::int64_t) {
  if (!custom_texture) HoldResult(*this, livePortrait->GetPortraitTex());
}

// The adapter's own method opens no scope, so it is opened here around the build.
bool MobileLiveportraitSequence::UpdateTessalyMaterial() {
  runtime::RuntimeScope scope(runtime_);
  return livePortrait->UpdateTessalyMaterial();
}

void MobileLiveportraitSequence::Clear() {
  MobileMaskSequence::Clear();
  livePortrait->Clear();
}

// ---- The desktop ----

WindowsMorphSequence::WindowsMorphSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters,
                                           const MorphConfig& morph, const CanvasSize& canvas)
    : WindowsMaskSequence(runtime, std::move(parameters)),
      faceMorph(std::make_unique<morph_window>(runtime, morph, canvas)) {}

// The adapter's result is assigned even while it is null, so until the service has a texture the
// desktop picture is null as well.
void WindowsMorphSequence::Update(double time) {
  runtime::RuntimeScope scope(runtime_);
  faceMorph->Update(time);
  DesktopFrame(*this, faceMorph->GetMorphResult(), time);
}

bool WindowsMorphSequence::DoMorph(const value::Value& indices, const value::Value& showTimes,
                                   const value::Value& transitionTimes) {
  runtime::RuntimeScope scope(runtime_);
  return faceMorph->DoMorph(indices, showTimes, transitionTimes);
}

void WindowsMorphSequence::Clear() {
  WindowsMaskSequence::Clear();
  faceMorph->Clear();
}

// Construction can block for a while, because the desktop adapter loads its configuration, waits
// for the face detector and builds the portrait inside its own constructor.
WindowsLiveportraitSequence::WindowsLiveportraitSequence(runtime::Runtime& runtime,
                                                         MaskSequenceParameters parameters,
                                                         const LivePortraitConfig& portrait,
                                                         const CanvasSize& canvas)
    : WindowsMaskSequence(runtime, std::move(parameters)),
      livePortrait(
          std::make_unique<liveportrait_windows>(runtime, portrait.StartTime, portrait.LastTime, canvas)) {
  SetShow(true);
}

void WindowsLiveportraitSequence::Update(double time) {
  runtime::RuntimeScope scope(runtime_);
  livePortrait->Update(time);
  DesktopFrame(*this, livePortrait->GetPortraitTex(), time);
}

// Answers false without reaching the service when the detector was not ready by the end of the
// adapter's construction.
bool WindowsLiveportraitSequence::UpdateTessalyMaterial() {
  runtime::RuntimeScope scope(runtime_);
  return livePortrait->UpdateTessalyMaterial();
}

void WindowsLiveportraitSequence::Clear() {
  WindowsMaskSequence::Clear();
  livePortrait->Clear();
}

// ---- The selectors ----

std::unique_ptr<MaskSequenceBase> MakeMorphSequence(runtime::Runtime& runtime,
                                                    MaskSequenceParameters parameters,
                                                    const MorphConfig& morph, const CanvasSize& canvas) {
  // Both classes take the same constructor arguments, so one argument list serves whichever is
  // made. A parameter added to one must be added to the other.
  return MakeForVariant<MaskSequenceBase, WindowsMorphSequence, MobileMorphSequence>(
      runtime, "wemba.morph_sequence: no morph sequence on ", std::move(parameters), morph, canvas);
}

std::unique_ptr<MaskSequenceBase> MakeLivePortraitSequence(runtime::Runtime& runtime,
                                                           MaskSequenceParameters parameters,
                                                           const LivePortraitConfig& portrait,
                                                           const CanvasSize& canvas) {
  // The desktop class accepts the same `portrait` but uses only its two times; the animation path
  // matters on the phones alone.
  return MakeForVariant<MaskSequenceBase, WindowsLiveportraitSequence, MobileLiveportraitSequence>(
      runtime, "wemba.liveportrait_sequence: no live-portrait sequence on ", std::move(parameters), portrait,
      canvas);
}

}  // namespace glimmora::templates::wemba
