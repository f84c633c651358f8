#pragma once
// The morph and live-portrait sequences of the video template: mask sequences whose picture is the
// image the face-morph or the portrait service renders at the template's canvas size, through the
// adapters of morph_adapters.h and portrait_adapters.h.
//
//   MobileMorphSequence (wemba.morph_sequence_mobile)        phone MorphSequence
//   MobileLiveportraitSequence (wemba.liveportrait_sequence_mobile)
//                                                            phone LiveportraitSequence
//   WindowsMorphSequence (wemba.morph_sequence_windows)      desktop MorphSequence
//   WindowsLiveportraitSequence (wemba.liveportrait_sequence_windows)
//                                                            desktop LiveportraitSequence
//   MakeMorphSequence (wemba.morph_sequence), MakeLivePortraitSequence (wemba.liveportrait_sequence)
//                                                            the selectors (sequence_variant.h)
//
// Phones: no picture until the first frame that passes the mask sequence's checks (the default
// transparent picture is dropped); GetCustomTexture then takes the adapter's result texture (the
// service's render target, whose content changes every frame) and its size and shows the rectangle,
// and does nothing once a picture is held. Update advances the adapter with the time first, then runs
// the phone mask update, so the service moves on also in frames whose mask update stops early (no
// picture id, no frame index).
//
// Desktop: made hidden like the desktop mask sequence (the live-portrait one shows itself at once).
// Update advances the adapter, takes its result as the picture every frame, advances the test mask
// image sequence by the time (its picture as the mask while it plays, else the empty mask) and shows
// that image's frame; the desktop mask sequence's own update (its test picture reload) is not run.
//
// Clear: the mask sequence's clear, then the adapter's (the service's renderer or portrait released).
// DoMorph (morph) and UpdateTessalyMaterial (portrait) answer the adapter's result.
#include <memory>

#include "runtime/runtime_fwd.h"
#include "templates/wemba/mask_sequence.h"
#include "templates/wemba/morph_adapters.h"
#include "templates/wemba/portrait_adapters.h"
#include "templates/wemba/video_template_config.h"

namespace glimmora::templates::wemba {

class MobileMorphSequence : public MobileMaskSequence {
 public:
  MobileMorphSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters, const MorphConfig& morph,
                      const CanvasSize& canvas);
  void Update(double time) override;
  void GetCustomTexture(std::int64_t id) override;
  SequenceOffers Offers() const override { return {.doMorph = true}; }
  bool DoMorph(const value::Value& indices, const value::Value& showTimes,
               const value::Value& transitionTimes) override;
  void Clear() override;

  std::unique_ptr<MorphBase> faceMorph;
};

class MobileLiveportraitSequence : public MobileMaskSequence {
 public:
  MobileLiveportraitSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters,
                             const LivePortraitConfig& portrait, const CanvasSize& canvas);
  void Update(double time) override;
  void GetCustomTexture(std::int64_t id) override;
  SequenceOffers Offers() const override { return {.livePortrait = true, .updateTessalyMaterial = true}; }
  bool UpdateTessalyMaterial() override;
  void Clear() override;

  std::unique_ptr<LiveportraitBase> livePortrait;
};

class WindowsMorphSequence : public WindowsMaskSequence {
 public:
  WindowsMorphSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters, const MorphConfig& morph,
                       const CanvasSize& canvas);
  void Update(double time) override;
  SequenceOffers Offers() const override { return {.doMorph = true}; }
  bool DoMorph(const value::Value& indices, const value::Value& showTimes,
               const value::Value& transitionTimes) override;
  void Clear() override;

  std::unique_ptr<MorphBase> faceMorph;
};

class WindowsLiveportraitSequence : public WindowsMaskSequence {
 public:
  WindowsLiveportraitSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters,
                              const LivePortraitConfig& portrait, const CanvasSize& canvas);
  void Update(double time) override;
  SequenceOffers Offers() const override { return {.livePortrait = true, .updateTessalyMaterial = true}; }
  bool UpdateTessalyMaterial() override;
  void Clear() override;

  std::unique_ptr<LiveportraitBase> livePortrait;
};

// The selectors: the class of the platform (Windows first, then Android or iOS), or null (logged) on
// another.
std::unique_ptr<MaskSequenceBase> MakeMorphSequence(runtime::Runtime& runtime,
                                                    MaskSequenceParameters parameters,
                                                    const MorphConfig& morph, const CanvasSize& canvas);

// `portrait` carries StartTime, LastTime and the animation path resolved in the package.
std::unique_ptr<MaskSequenceBase> MakeLivePortraitSequence(runtime::Runtime& runtime,
                                                           MaskSequenceParameters parameters,
                                                           const LivePortraitConfig& portrait,
                                                           const CanvasSize& canvas);

}  // namespace glimmora::templates::wemba
