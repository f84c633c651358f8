#include "templates/wemba/morph_portrait_sequences.h"

namespace glimmora::templates::wemba {

std::unique_ptr<MaskSequenceBase> MakeMorphSequence(runtime::Runtime&, MaskSequenceParameters,
                                                    const MorphConfig&, const CanvasSize&) {
  return nullptr;
}

std::unique_ptr<MaskSequenceBase> MakeLivePortraitSequence(runtime::Runtime&, MaskSequenceParameters,
                                                           const LivePortraitConfig&, const CanvasSize&) {
  return nullptr;
}

}  // namespace glimmora::templates::wemba
