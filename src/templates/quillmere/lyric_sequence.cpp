/*
 * Turns a line's configuration into a material and plays the line's entrance and exit over time.
 * TweenParts picks the shader parts, LineMaterial writes them into a material text and
 * LineInitUniforms collects the tween values; the LyricSequenceBase constructor checks the parts
 * against the shader files before it creates the LyricRender. SetLyric then supplies texture,
 * place and duration, and Step advances the clock, derives both progresses and updates the render.
 * MakeLyricSequence chooses the class for the platform. If a part is unknown, render stays null
 * and the methods that use it do nothing with it.
 */
#include "templates/quillmere/lyric_sequence.h"

#include <algorithm>
#include <regex>
#include <set>
#include <string_view>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "templates/host_calls.h"
#include "templates/material_assembly.h"
#include "templates/quillmere/custom_texture.h"
#include "templates/wemba/host_textures.h"
#include "templates/wemba/sequence_variant.h"
#include "value/table.h"

namespace glimmora::templates::quillmere {
namespace {

enum class Stage { Vertex, Fragment, None };

// The stage here is the shader that a tween's parts belong to, not the In or Out of the effect.
// The words falling and rising go into the part name according to how the tween's first value
// moves; where they are empty, the name is the same both ways.
struct TweenKind {
  std::string_view name;
  Stage stage;
  std::string_view falling, rising;
};
constexpr TweenKind kTweens[] = {
    {"Position", Stage::Vertex, "", ""},
    {"Scale", Stage::Vertex, "B2S", "S2B"},
    {"Rotate", Stage::Vertex, "", ""},
    {"Alpha", Stage::Fragment, "", ""},
    {"Slice", Stage::Fragment, "RTL", "LTR"},
    {"CutHorizontal", Stage::Fragment, "RTL", "LTR"},
    {"CutVertical", Stage::Fragment, "T2B", "B2T"},
    {"KTV", Stage::Fragment, "RTL", "LTR"},
};

// Matches the exact name, case included, and returns null for a name outside the table; AddParts
// skips such a tween.
const TweenKind* KindOf(std::string_view name) {
  for (const TweenKind& kind : kTweens)
    if (kind.name == name) return &kind;
  return nullptr;
}

// Adds two parts for each known tween, first its easing and then its direction. For the stage In,
// a Scale tween from 1 to 0.5 adds "ScaleB2SIn" as its direction; from 0.5 to 1 it adds
// "ScaleS2BIn".
void AddParts(const std::vector<defined::LineTween>& tweens, std::string_view stage, TweenLists& lists) {
  for (const defined::LineTween& tween : tweens) {
    const TweenKind* kind = KindOf(tween.Name);
    if (!kind) continue;
    // An interpolation whose name already contains "In" or "Out" is used as it stands; any other
    // gets the stage appended. With the stage In, "QuadOut" on Alpha gives "AlphaQuadOut", and
    // "Linear" gives "AlphaLinearIn", since the search is case-sensitive and does not find "In" in
    // "Linear".
    const bool staged = tween.Interpolation.find("In") == std::string::npos &&
                        tween.Interpolation.find("Out") == std::string::npos;
    const std::string easing =
        tween.Name + tween.Interpolation + (staged ? std::string(stage) : std::string());
    // Only the first components are compared; equal values or a missing list count as rising.
    const bool falling = !tween.StartV.empty() && !tween.EndV.empty() && tween.StartV[0] > tween.EndV[0];
    const std::string direction =
        tween.Name + std::string(falling ? kind->falling : kind->rising) + std::string(stage);
    std::vector<std::string>& list = kind->stage == Stage::Vertex ? lists.vertex : lists.fragment;
    list.push_back(easing);
    list.push_back(direction);
    // A single KTV tween in either effect is enough; the flag travels through Place to
    // "USE_ORIGIN_COLOR".
    if (tween.Name == "KTV") lists.ownColour = 0.0f;
  }
}

// Writes a quoted list for the material text: the names A and B become { "A", "B" }.
std::string Braced(const std::vector<std::string>& names) {
  std::string text = "{ ";
  for (std::size_t k = 0; k < names.size(); ++k) text += (k ? ", \"" : "\"") + names[k] + "\"";
  return text + " }";
}

// One to three numbers become the vector of that size; an empty or longer list gives an absent
// value, which AddInit tests for.
value::Value VectorOf(const std::vector<double>& v) {
  const auto f = [&v](std::size_t k) { return static_cast<float>(v[k]); };
  if (v.size() == 1) return value::Value(maths::vector1(f(0)));
  if (v.size() == 2) return value::Value(maths::vector2(f(0), f(1)));
  if (v.size() == 3) return value::Value(maths::vector3(f(0), f(1), f(2)));
  return {};
}

// Uniform names are built from the tween and the stage, as in "PositionInStartV" and
// "PositionInEndV".
void AddInit(const std::vector<defined::LineTween>& tweens, std::string_view stage, InitUniforms& init) {
  const std::string upper = stage == "In" ? "IN" : "OUT";
  for (const defined::LineTween& tween : tweens) {
    if (tween.CoverColor) {
      // Comes after the 0 that LineInitUniforms puts first, and the later value of a name stands,
      // so one cover colour switches the flag on for the line.
      init.emplace_back("USE_INSERT_COLOR", value::Value(maths::vector1(1.0f)));
      init.emplace_back(upper + "_COVER_COLOR", value::Value(OutlineColorValue(*tween.CoverColor)));
    }
    if (tween.CoverOutlineColor)
      init.emplace_back(upper + "_COVER_OUTLINE_COLOR",
                        value::Value(OutlineColorValue(*tween.CoverOutlineColor)));
    const value::Value start = VectorOf(tween.StartV), end = VectorOf(tween.EndV);
    // The cover colours are already added by now, so a tween without a usable start value still
    // delivers them.
    if (start.isAbsent()) continue;
    init.emplace_back(tween.Name + std::string(stage) + "StartV", start);
    // A missing end value repeats the start, which keeps the tween constant.
    init.emplace_back(tween.Name + std::string(stage) + "EndV", end.isAbsent() ? start : end);
  }
}

// Takes a vector or a table with numbers at 1 and 2; if either is missing the result is empty, not
// partly filled.
std::optional<maths::vector2> Vector2Of(const value::Value& v) {
  if (const auto* p = v.as<maths::vector2>()) return *p;
  if (const value::Table* t = v.tablePointer()) {
    const std::optional<double> x = t->rawget(1).asNumber(), y = t->rawget(2).asNumber();
    if (x && y) return maths::vector2(static_cast<float>(*x), static_cast<float>(*y));
  }
  return std::nullopt;
}

// Also accepts a four-component vector, whose last component is dropped.
std::optional<maths::vector3> Vector3Of(const value::Value& v) {
  if (const auto* p = v.as<maths::vector3>()) return *p;
  if (const auto* p = v.as<maths::vector4>()) return maths::vector3(p->x, p->y, p->z);
  if (const value::Table* t = v.tablePointer()) {
    const std::optional<double> x = t->rawget(1).asNumber(), y = t->rawget(2).asNumber(),
                                z = t->rawget(3).asNumber();
    if (x && y && z)
      return maths::vector3(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z));
  }
  return std::nullopt;
}

double Progress(double elapsed, double dt, double total, maths::vector2 span, double held) {
  const double start = span.x / 100.0 * total, end = span.y / 100.0 * total;
  const double length = total * (span.y - span.x) / 100.0;
  if (elapsed < start) return held;
  // Looks one step ahead, so the last frame inside the span already shows the finished state: in
  // the same example, elapsed 0.95 gives 1. The length test also keeps an empty span from dividing
  // by zero.
  if (elapsed + dt > end || length <= 0.0) return 1.0;
  return (elapsed - start) / length;
}

}  // namespace

// Keeps a fixed frame around the tweens: opening part, In progress, In tweens, Out progress, Out
// tweens, output part. The progress parts are listed even when the configuration has no such
// effect.
TweenLists TweenParts(const defined::LineConfig& config) {
  TweenLists lists;
  lists.vertex.push_back("TweenVertex");
  lists.fragment.push_back("TweenFragment");
  lists.vertex.push_back("InProgress");
  lists.fragment.push_back("InProgress");
  if (config.InEffect) AddParts(config.InEffect->Attributes, "In", lists);
  lists.vertex.push_back("OutProgress");
  lists.fragment.push_back("OutProgress");
  if (config.OutEffect) AddParts(config.OutEffect->Attributes, "Out", lists);
  lists.vertex.push_back("TweenVertexOutput");
  lists.fragment.push_back("TweenFragmentOutput");
  return lists;
}

std::string LineMaterial(const TweenLists& parts) {
  const std::string section =
      "VERTEX_SHADER = " + Braced(parts.vertex) + "\nFRAGMENT_SHADER = " + Braced(parts.fragment) + "\n";
  return AssembleMaterial(defined::material_begin(), "OVERLAY", *defined::AlphaMode("Blend"), section,
                          defined::material_end());
}

InitUniforms LineInitUniforms(const defined::LineConfig& config) {
  // The flag starts at 0 and has to stay the first entry, so that AddInit can override it.
  InitUniforms init{{"USE_INSERT_COLOR", value::Value(maths::vector1(0.0f))}};
  if (config.InEffect) AddInit(config.InEffect->Attributes, "In", init);
  if (config.OutEffect) AddInit(config.OutEffect->Attributes, "Out", init);
  return init;
}

// A single number is the end of a span from the start of the line: 30 gives (0, 30). No number
// gives (0, 0), an entrance that is complete at once.
maths::vector2 InSpan(const defined::LineEffect& effect) {
  const std::vector<double>& d = effect.DurationPercent;
  if (d.size() >= 2) return {static_cast<float>(d[0]), static_cast<float>(d[1])};
  return {0.0f, d.empty() ? 0.0f : static_cast<float>(d[0])};
}

// A single number is the length of a span that ends with the line: 30 gives (70, 100). No number
// gives (100, 100), so the exit completes only when the time is up.
maths::vector2 OutSpan(const defined::LineEffect& effect) {
  const std::vector<double>& d = effect.DurationPercent;
  if (d.size() >= 2) return {static_cast<float>(d[0]), static_cast<float>(d[1])};
  return {d.empty() ? 100.0f : static_cast<float>(100.0 - d[0]), 100.0f};
}

// Collects the names of functions of the form void name() from the mask shader files. A file that
// cannot be read is skipped, and its parts then count as unknown. The set removes duplicates and
// returns the names sorted, which the binary search in the LyricSequenceBase constructor relies
// on.
std::vector<std::string> DefinedShaderParts(runtime::Runtime& runtime) {
  std::set<std::string> names;
  static const std::regex function(R"(void\s+(\w+)\s*\(\s*\))");
  for (std::string_view file : defined::kMaskShaders) {
    const std::optional<std::string> text = runtime.Get<corelib::IFileSystem>().ReadFile(file);
    if (!text) continue;
    for (auto it = std::sregex_iterator(text->begin(), text->end(), function); it != std::sregex_iterator();
         ++it)
      names.insert((*it)[1].str());
  }
  return {names.begin(), names.end()};
}

LyricSequenceBase::LyricSequenceBase(runtime::Runtime& runtime, const defined::LineConfig& config,
                                     std::string line)
    : name(std::move(line)), runtime_(runtime) {
  runtime::RuntimeScope scope(runtime);
  if (config.InEffect) inspan = InSpan(*config.InEffect);
  if (config.OutEffect) outspan = OutSpan(*config.OutEffect);
  const TweenLists parts = TweenParts(config);
  ownColour = parts.ownColour;
  const std::vector<std::string> known = DefinedShaderParts(runtime);
  // Checked before the render is created: one unknown part in either list leaves the line without
  // a render.
  for (const std::vector<std::string>* list : {&parts.vertex, &parts.fragment})
    for (const std::string& part : *list)
      if (!std::binary_search(known.begin(), known.end(), part)) {
        core::ERROR(name + ": no shader part " + part + " of the line's tweens; the line draws nothing");
        return;
      }
  render = std::make_unique<LyricRender>(runtime, LineMaterial(parts), LineInitUniforms(config),
                                         config.OutlineColor, config.OutlineOffset);
}

LyricSequenceBase::~LyricSequenceBase() = default;

// Advances the line by dt seconds. Time stops at showtime, and the line then stays shown in its
// final state until showtime is set to zero.
void LyricSequenceBase::Step(double dt) {
  if (showtime <= 0.0) {
    SetShow(false);
    return;
  }
  elapsedtime += dt;
  if (elapsedtime >= showtime) {
    elapsedtime = showtime;
    // This becomes the held value passed to Progress below, which returns it only if the entrance
    // would start after the end of the line.
    inprogress = 1.0;
  }
  inprogress = Progress(elapsedtime, dt, showtime, inspan, inprogress);
  outprogress = Progress(elapsedtime, dt, showtime, outspan, outprogress);
  SetShow(true);
  // The clock and both progresses run on even when there is nothing to draw.
  if (!render) return;
  render->SetProgress(static_cast<float>(inprogress), static_cast<float>(outprogress));
  render->Update(lyrictexture);
}

void LyricSequenceBase::ShowLyric(bool show) {
  if (!show) {
    // Has to come before enabled is cleared, because SetShow ignores calls while the line is
    // disabled. Enabling does not show the line by itself; the next Step does.
    SetShow(false);
    enabled = false;
  } else {
    enabled = true;
  }
}

void LyricSequenceBase::ClearLyric() {
  // The line is not hidden here but at the next Step, which finds no time left.
  showtime = 0.0;
}

void LyricSequenceBase::SetShow(bool show) {
  // After ResetLyric isShow is empty and equals neither true nor false, so the next call reaches
  // the render whatever its state was.
  if (isShow == show || !enabled) return;
  isShow = show;
  if (render) render->SetShow(show);
}

void LyricSequenceBase::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

void LyricSequenceBase::After() {
  if (render) render->After();
}

void LyricSequenceBase::Clear() {
  if (render) render->Clear();
}

void LyricSequenceBase::ResetLyric() {
  core::LOG("Reset Lyric");
  isShow.reset();
  showtime = elapsedtime = inprogress = outprogress = 0.0;
}

void LyricSequenceBase::Place() {
  // Waits until both position and size are known; a colour set earlier is kept and used then.
  if (render && position && size) render->SetRenderRect(*position, *size, colour, ownColour);
}

MobileLyricSequence::MobileLyricSequence(runtime::Runtime& runtime, const defined::LineConfig& config,
                                         float canvasWidth, float canvasHeight, std::string line)
    : LyricSequenceBase(runtime, config, std::move(line)),
      canvas_width(canvasWidth),
      canvas_height(canvasHeight) {}

// Converts a rectangle in fractions of the picture, with y pointing up from the bottom, into a
// top-left corner and size in clip space. The scale fits the picture inside the canvas, so the
// line moves with the picture and not with the bars around it. Canvas 1000 by 1000 and picture
// 2000 by 1000 give the scale (1, 0.5); position (0.1, 0.1) and size (0.8, 0.2) then give the
// corner (-0.8, -0.2) and the size (1.6, 0.2).
std::pair<maths::vector2, maths::vector2> MobileLyricSequence::LinePlace(
    maths::vector2 canvas, std::optional<maths::vector2> picture, maths::vector2 position,
    maths::vector2 size) {
  maths::vector2 s(1.0f);
  // Without a usable picture size the scale stays 1 and the line is placed on the whole canvas.
  if (picture && picture->x > 0.0f && picture->y > 0.0f && canvas.y > 0.0f) {
    const double rc = static_cast<double>(canvas.x) / canvas.y,
                 rp = static_cast<double>(picture->x) / picture->y;
    if (rp > rc) s = {1.0f, static_cast<float>(rc / rp)};
    if (rp < rc) s = {static_cast<float>(rp / rc), 1.0f};
  }
  const maths::vector2 topLeft((2.0f * position.x - 1.0f) * s.x, (2.0f * (position.y + size.y) - 1.0f) * s.y);
  return {topLeft, maths::vector2(2.0f * size.x * s.x, 2.0f * size.y * s.y)};
}

void MobileLyricSequence::SetLyric(const value::Value& textureId, const value::Value& lineColour,
                                   const value::Value& duration, const value::Value& lineSize,
                                   const value::Value& linePosition, const value::Value& isNew) {
  runtime::RuntimeScope scope(runtime_);
  const std::optional<std::int64_t> id = textureId.asInteger();
  const std::optional<maths::vector2> given = Vector2Of(lineSize);
  // Both are required even when only the colour is to change; without them the call leaves the
  // line as it was.
  if (!id || !given) {
    core::ERROR("empty lyric texture size or texid");
    return;
  }
  // A new line replaces place and duration and restarts the clock. Otherwise only the colour can
  // change, and the running progress is kept.
  if (isNew.truthy()) {
    const std::optional<maths::vector2> picture = runtime_.Get<CustomTexture>().firsttexture_size;
    // The wrapper is kept while the host sends the same texture id.
    if (!lyrictexture || lyrictexture->GetInternelID() != *id)
      lyrictexture = wemba::TextureOverHostId(*id, picture.value_or(maths::vector2(0.0f)));
    const auto [topLeft, extent] = LinePlace(maths::vector2(canvas_width, canvas_height), picture,
                                             Vector2Of(linePosition).value_or(maths::vector2(0.0f)), *given);
    position = topLeft;
    size = extent;
    // Milliseconds to seconds: 1500 gives 1.5. A missing duration gives 0, which makes Step hide
    // the line.
    showtime = duration.asNumber().value_or(0.0) / 1000.0;
    elapsedtime = inprogress = outprogress = 0.0;
  }
  if (const std::optional<maths::vector3> rgb = Vector3Of(lineColour)) colour = *rgb;
  Place();
}

// Time comes from the host's frame index, not from the argument. Going from frame 10 to frame 13
// is a step of 3 / kLineFramesPerSecond; frame 0, or no index at all, is a step of zero.
void MobileLyricSequence::Update(double /*frameTime*/) {
  runtime::RuntimeScope scope(runtime_);
  const std::int64_t index = TemplateHost(runtime_).GetFrameIndex().value_or(0);
  const double dt = index == 0 ? 0.0 : static_cast<double>(index - lastframeindex) / kLineFramesPerSecond;
  lastframeindex = index;
  Step(dt);
}

WindowsLyricSequence::WindowsLyricSequence(runtime::Runtime& runtime, const defined::LineConfig& config,
                                           std::string line)
    : LyricSequenceBase(runtime, config, std::move(line)) {
  runtime::RuntimeScope scope(runtime);
  lyrictexture = wemba::FileTexture(std::string(defined::windows_lyric_texture_path) +
                                    std::string(defined::windows_lyric_texture_name));
  // Fixed values in clip space: the quad runs from the centre to the right edge and 0.2 downwards.
  // Place needs the position and size set first and passes on the colour.
  position = maths::vector2(0.0f);
  size = maths::vector2(1.0f, 0.2f);
  colour = maths::vector3(255.0f, 0.0f, 0.0f);
  showtime = 10.0;
  Place();
  SetShow(true);
}

// Returns null, after logging an error, when the platform has neither variant, so the caller has
// to test the result. The canvas size is used by the phone variant only.
std::shared_ptr<LyricSequenceBase> MakeLyricSequence(runtime::Runtime& runtime,
                                                     const defined::LineConfig& config, float canvasWidth,
                                                     float canvasHeight, std::string line) {
  runtime::RuntimeScope scope(runtime);
  const std::optional<wemba::SequenceVariant> variant = wemba::SelectSequenceVariant();
  if (variant == wemba::SequenceVariant::Windows)
    return std::make_shared<WindowsLyricSequence>(runtime, config, std::move(line));
  if (variant == wemba::SequenceVariant::Phone)
    return std::make_shared<MobileLyricSequence>(runtime, config, canvasWidth, canvasHeight, std::move(line));
  core::ERROR("quillmere.lyric_sequence: no line sequence on " + wemba::PlatformName());
  return nullptr;
}

}  // namespace glimmora::templates::quillmere
