#pragma once
// The photo-to-video template's text lines (lyric and quotation lines alike): each a LyricRender whose
// material its in and out effects assemble, placed over user picture 1's area of the canvas, timed from
// the template video's frame index (20 frames a second) on the phones and from the frame time on the
// desktop, which plays a test line.
//
//   LyricSequenceBase (module quillmere.lyric_sequence_base)   what both share: spans, material text,
//                                                              init list, the common update, show rules
//   MobileLyricSequence (lyric_sequence_mobile)                the phones': the host's lines
//   WindowsLyricSequence (lyric_sequence_windows)              the desktop's test line
//   MakeLyricSequence (lyric_sequence)                         the selector, as the mask sequences'
//
// Material text: material_begin with "OVERLAY" and "Blend"; VERTEX_SHADER { "TweenVertex", "InProgress",
// the in tweens' vertex parts, "OutProgress", the out tweens' vertex parts, "TweenVertexOutput" } and
// FRAGMENT_SHADER alike with "TweenFragment" and "TweenFragmentOutput". A tween's parts: its easing part
// (Name + Interpolation, + the stage unless the interpolation holds "In" or "Out") and its direction part
// (Name + the direction word of falling or rising first numbers + the stage) in the list of its Name.
// A part that no shader file of material_begin defines is an error line naming the line and the part,
// and that line makes no render (it draws nothing; the others play on).
//
// Decided where the template is open: a span of zero length reads 1 once its start is reached; a
// colour-only call before the first new line keeps the colour for the next line and draws nothing; a
// line whose time has run out stays shown in its final state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"
#include "templates/quillmere/defined.h"
#include "templates/quillmere/lyric_render.h"
#include "value/value.h"

namespace glimmora::templates::quillmere {

inline constexpr double kLineFramesPerSecond = 20.0;

struct TweenLists {
  std::vector<std::string> vertex, fragment;
  float ownColour = 1.0f;  // 0 with a "KTV" tween
};

// The part lists of the line's effects, and its material text and init list.
TweenLists TweenParts(const defined::LineConfig& config);
std::string LineMaterial(const TweenLists& parts);
InitUniforms LineInitUniforms(const defined::LineConfig& config);
// The in span (0, d) or the two numbers; the out span (100 - d, 100) or the two numbers.
maths::vector2 InSpan(const defined::LineEffect& effect);
maths::vector2 OutSpan(const defined::LineEffect& effect);
// The shader functions the files of material_begin define (void Name()).
std::vector<std::string> DefinedShaderParts(runtime::Runtime& runtime);

class LyricSequenceBase {
 public:
  LyricSequenceBase(runtime::Runtime& runtime, const defined::LineConfig& config,
                    std::string name = "lyric line");
  virtual ~LyricSequenceBase();
  LyricSequenceBase(const LyricSequenceBase&) = delete;
  LyricSequenceBase& operator=(const LyricSequenceBase&) = delete;

  // Mobile: (texture id, [r, g, b], duration in ms, [w, h], [px, py], new flag); the desktop ignores it.
  virtual void SetLyric(const value::Value& textureId, const value::Value& colour,
                        const value::Value& duration, const value::Value& size, const value::Value& position,
                        const value::Value& isNew) = 0;
  virtual void Update(double frameTime) = 0;
  void ShowLyric(bool show);
  void ClearLyric();
  void SetShow(bool show);
  void SetSequence(int sequence);
  void After();
  void Clear();
  void ResetLyric();
  // The common update by a step of dt seconds.
  void Step(double dt);

  std::string name;
  double showtime = 0.0, elapsedtime = 0.0;
  double inprogress = 0.0, outprogress = 0.0;
  maths::vector2 inspan{0.0f}, outspan{0.0f};
  std::optional<bool> isShow;
  bool enabled = true;
  float ownColour = 1.0f;
  tamrixcore::TexturePtr lyrictexture;
  std::optional<maths::vector2> position, size;  // the place, once a line gave one
  maths::vector3 colour{255.0f};
  std::unique_ptr<LyricRender> render;

 protected:
  void Place();
  runtime::Runtime& runtime_;
};

class MobileLyricSequence : public LyricSequenceBase {
 public:
  MobileLyricSequence(runtime::Runtime& runtime, const defined::LineConfig& config, float canvasWidth,
                      float canvasHeight, std::string name = "lyric line");
  void SetLyric(const value::Value& textureId, const value::Value& colour, const value::Value& duration,
                const value::Value& size, const value::Value& position, const value::Value& isNew) override;
  void Update(double frameTime) override;
  // The place of a line at (px, py) of size (w, h), fractions of picture 1 fitted into the canvas.
  static std::pair<maths::vector2, maths::vector2> LinePlace(maths::vector2 canvas,
                                                             std::optional<maths::vector2> picture,
                                                             maths::vector2 position, maths::vector2 size);

  float canvas_width, canvas_height;
  std::int64_t lastframeindex = 0;
};

class WindowsLyricSequence : public LyricSequenceBase {
 public:
  WindowsLyricSequence(runtime::Runtime& runtime, const defined::LineConfig& config,
                       std::string name = "lyric line");
  void SetLyric(const value::Value&, const value::Value&, const value::Value&, const value::Value&,
                const value::Value&, const value::Value&) override {}
  void Update(double frameTime) override { Step(frameTime); }
};

// The selector: the class of the platform, or null (logged) on another.
std::shared_ptr<LyricSequenceBase> MakeLyricSequence(runtime::Runtime& runtime,
                                                     const defined::LineConfig& config, float canvasWidth,
                                                     float canvasHeight, std::string name = "lyric line");

}  // namespace glimmora::templates::quillmere
