/*
 * Turns the host's loosely typed lists into typed vectors and drives the runtime's face-morph
 * service through an adapter chosen by platform. Construction prepares the renderer, DoMorph
 * starts a plan, Update moves it on, and GetMorphResult hands out the rendered texture until Clear
 * drops it. The adapter holds only a reference to the service, so the runtime must outlive it.
 */
#include "templates/wemba/morph_adapters.h"

#include <string>

#include "avatar/facemorph/morph_pictures.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "templates/wemba/defined.h"
#include "templates/wemba/sequence_variant.h"
#include "value/table.h"

namespace glimmora::templates::wemba {
namespace {

namespace facemorph = avatar::facemorph;

// The list's entries 1 .. length, each read by `read`; none when one does not read.
template <typename Number, typename Read>
std::optional<std::vector<Number>> ListOf(const value::Value& list, const char* what, Read read) {
  // A value that is not a table gives none without a log line here, whereas an empty table gives
  // an empty vector, which counts as a list.
  const value::Table* table = list.tablePointer();
  if (!table) return std::nullopt;
  std::vector<Number> numbers;
  const std::int64_t length = table->length();
  numbers.reserve(static_cast<std::size_t>(length));
  for (std::int64_t k = 1; k <= length; ++k) {
    // One unreadable entry discards the whole list. If entry 2 of 3 does not read, the log names
    // entry 2, the number already taken from entry 1 is dropped and entry 3 is not looked at.
    const std::optional<Number> number = read(table->rawget(k));
    if (!number) {
      core::ERROR(std::string("wemba.morph: entry ") + std::to_string(k) + " of the " + what +
                  " is not a number");
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  return numbers;
}

value::Value TemplateEntry(const defined::FaceMorphPicture& picture) {
  value::TablePtr entry = value::Table::Make();
  entry->rawset("image", value::Value(picture.image));
  entry->rawset("landmark", value::Value(picture.landmark));
  return value::Value(entry);
}

}  // namespace

std::optional<std::vector<double>> NumberList(const value::Value& list, const char* what) {
  return ListOf<double>(list, what, [](const value::Value& v) { return v.asNumber(); });
}

std::optional<std::vector<std::int64_t>> PictureList(const value::Value& list, const char* what) {
  return ListOf<std::int64_t>(list, what, [](const value::Value& v) { return v.asInteger(); });
}

// The service is fetched before the scope opens, and the scope covers only the two setup calls.
// Both times are settled in the initializer list, so InitRenderer receives the entry's values or
// the service's defaults, not an absent value.
MorphBase::MorphBase(runtime::Runtime& runtime, const MorphConfig& morph, const CanvasSize& canvas)
    : DefaultMorphTime(morph.DefaultMorphTime.value_or(facemorph::FaceMorph::kDefaultMorphTime)),
      DefaultShowTime(morph.DefaultShowTime.value_or(facemorph::FaceMorph::kDefaultShowTime)),
      service_(runtime.Get<facemorph::FaceMorph>()) {
  runtime::RuntimeScope scope(runtime);
  service_.InitRenderer(DefaultMorphTime, DefaultShowTime);
  service_.SetFboSize(canvas.Pixels());
}

std::optional<facemorph::FaceMorph::LoadedTemplate> MorphBase::LoadTemplate(const value::Value& entry) {
  return service_._LoadTemplate(entry);
}

void MorphBase::SetFboSize(maths::vector2 size) {
  service_.SetFboSize(size);
}

void MorphBase::SetMorphTextureInfos(facemorph::MorphImages images, facemorph::MorphLandmarks landmarks) {
  service_.SetMorphTextureInfos(std::move(images), std::move(landmarks));
}

// The three lists are converted before the service is called, so several bad lists each log their
// own name. A list that does not convert reaches the service as none rather than ending the call
// here.
bool MorphBase::DoMorph(const value::Value& indices, const value::Value& showTimes,
                        const value::Value& transitionTimes) {
  return service_.DoMorph(PictureList(indices, "picture numbers"), NumberList(showTimes, "show times"),
                          NumberList(transitionTimes, "transition times"));
}

void MorphBase::Update(double time) {
  service_.Update(time);
}

// A null answer is not kept, so the service is asked again on the next call. Once a texture is
// held, the service is not asked until Clear empties MorphTex.
tamrixcore::TexturePtr MorphBase::GetMorphResult() {
  if (!MorphTex) MorphTex = service_.GetMorphTex();
  return MorphTex;
}

void MorphBase::Clear() {
  service_.ReleaseResource();
  MorphTex.reset();
}

bool morph_window::DoMorph(const value::Value&, const value::Value&, const value::Value&) {
  facemorph::MorphImages images;
  facemorph::MorphLandmarks landmarks;
  // Raised before each use, so the first face is stored under 1 and the second under 2, the
  // numbers the plan's indices {1, 2, 1, 2, 1} refer to.
  std::int64_t number = 0;
  for (const defined::FaceMorphPicture& picture : defined::FaceMorphTemplate) {
    std::optional<facemorph::FaceMorph::LoadedTemplate> loaded = LoadTemplate(TemplateEntry(picture));
    // Leaving here comes before any plan is started, so a face that fails to load leaves the
    // service's current plan alone.
    if (!loaded) return false;  // the service said why
    images[++number] = facemorph::SourceStreamOf(loaded->texture);
    landmarks[number] = std::move(loaded->landmarks);
  }
  if (!service().DoMorph(kDesktopMorphIndices, kDesktopMorphShowTimes, kDesktopMorphTransitionTimes))
    return false;
  SetMorphTextureInfos(std::move(images), std::move(landmarks));
  return true;
}

std::unique_ptr<MorphBase> MakeMorphAdapter(runtime::Runtime& runtime, const MorphConfig& morph,
                                            const CanvasSize& canvas) {
  // An empty variant compares unequal to both values and falls through to null, so callers must
  // test the result.
  const std::optional<SequenceVariant> variant = SelectSequenceVariant();
  if (variant == SequenceVariant::Windows) return std::make_unique<morph_window>(runtime, morph, canvas);
  if (variant == SequenceVariant::Phone) return std::make_unique<morph_mobile>(runtime, morph, canvas);
  return nullptr;
}

}  // namespace glimmora::templates::wemba
