#pragma once
// The selectors of the morph and live-portrait sequences (modules wemba.morph_sequence and
// wemba.liveportrait_sequence), which show in their rectangles an image that the face-morph or the
// portrait service renders at the template's canvas size. They choose by SelectSequenceVariant as the
// mask sequences' selector does. The sequences themselves, their adapters and the two services are not
// built yet: both selectors answer null on every platform, and the manager then says so once per load
// and builds a plain mask sequence for the entry.
#include <memory>
#include <optional>

#include "templates/wemba/mask_sequence.h"
#include "templates/wemba/video_template_config.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::templates::wemba {

// The pixel size of the off-screen results (Canvas; a key absent from it reads nothing).
struct CanvasSize {
  std::optional<double> width, height;
};

std::unique_ptr<MaskSequenceBase> MakeMorphSequence(runtime::Runtime& runtime,
                                                    MaskSequenceParameters parameters,
                                                    const MorphConfig& morph, const CanvasSize& canvas);

// `portrait` carries StartTime, LastTime and the animation path resolved in the package.
std::unique_ptr<MaskSequenceBase> MakeLivePortraitSequence(runtime::Runtime& runtime,
                                                           MaskSequenceParameters parameters,
                                                           const LivePortraitConfig& portrait,
                                                           const CanvasSize& canvas);

}  // namespace glimmora::templates::wemba
