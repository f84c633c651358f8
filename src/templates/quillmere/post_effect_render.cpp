/*
 * Reads stored material and track lists into a chain of post effects, flattens the tracks into a
 * plan, and plays that plan one frame at a time. The constructor's order matters: names and paths
 * first, then the effects made from them, then the tracks, which look up setters on those effects,
 * and last the plan over all of it. Each frame, Update takes either a quiet path with every route
 * checked beforehand or a stepwise path that asks again as it goes. Both reach ApplyTrack, which
 * writes a track's numbers in one run or hands its drivers over singly. Scratch members are sized
 * while planning and overwritten by the next track or frame.
 */
#include "templates/quillmere/post_effect_render.h"

#include <algorithm>
#include <optional>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "templates/quillmere/defined.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::templates::quillmere {
namespace {

const value::Table* List(const value::Value& v) {
  return v.tablePointer();
}

// Zero for anything that is not a table, so the reading loops, which run from 1 to this length,
// simply do not start on an absent or misshapen list.
std::int64_t Length(const value::Value& v) {
  const value::Table* t = List(v);
  return t ? t->length() : 0;
}

value::Value At(const value::Value& list, std::int64_t i) {
  const value::Table* t = List(list);
  return t ? t->rawget(i) : value::Value();
}

value::Value Field(const value::Value& record, std::string_view key) {
  const value::Table* t = List(record);
  return t ? t->rawget(key) : value::Value();
}

// A number that asInteger does not take is cut toward zero, so 2.9 becomes 2; a value that is no
// number at all gives the fallback.
std::int64_t IntegerOf(const value::Value& v, std::int64_t fallback) {
  if (std::optional<std::int64_t> i = v.asInteger()) return *i;
  if (std::optional<double> d = v.asNumber()) return static_cast<std::int64_t>(*d);
  return fallback;
}

ParameterKind KindOf(const value::Value& v) {
  if (v.isBoolean()) return ParameterKind::Boolean;
  if (v.isString()) return ParameterKind::Text;
  return ParameterKind::Number;
}

std::string Resolved(runtime::Runtime& runtime, const std::string& path) {
  std::optional<std::string> full = runtime.Get<corelib::IFileSystem>().PathAssembly(path);
  return full ? *full : path;
}

}  // namespace

// The equality test keeps the division away from zero. Nothing is clamped: in a track from 10 to
// 30, t = 15 gives 0.25 and t = 40 gives 1.5, so a key timed outside the track keeps a position
// outside 0 to 1.
double TrackPosition(std::int64_t first, std::int64_t last, double t) {
  if (last == first) return 0.0;
  return (t - static_cast<double>(first)) / static_cast<double>(last - first);
}

double EffectTrack::Position(double t) const {
  return TrackPosition(first, last, t);
}

value::Value StepValue(const std::vector<std::pair<double, value::Value>>& steps, double p) {
  if (steps.empty()) return {};
  // The first key above p; the one before it is the last key at or below p.
  auto above =
      std::upper_bound(steps.begin(), steps.end(), p,
                       [](double x, const std::pair<double, value::Value>& key) { return x < key.first; });
  // Here no key lies at or below p, and stepping back from the first element would leave the list.
  if (above == steps.begin()) return steps.front().second;
  return (above - 1)->second;
}

// When Createfilter gives nothing, effects stays empty and cameraIndex stays 0: no setter is
// found, Plan passes over every track and SetCustomTexture returns at once.
PostEffectRender::PostEffectRender(runtime::Runtime& runtime, const value::Value& materials,
                                   const value::Value& trackList, std::string_view kind)
    : isMainCamera(kind == kMainCameraRender), runtime_(runtime) {
  ReadMaterials(materials);
  render::FilterQueue& queue = render::filterqueue(runtime);
  if (isMainCamera) {
    effects = queue.CreatePostEffectFromMainCamera(paths, parameters);
  } else if (std::optional<render::FilterQueue::Filter> filter = queue.Createfilter(paths, parameters)) {
    effects = std::move(filter->effects);
    outputTexture = filter->texture;
    cameraIndex = filter->cameraIndex;
  }
  // FindSetter searches the finished chain, so the tracks cannot be read before the effects exist;
  // Plan in turn copies the setters and ranges found here.
  ReadTracks(trackList);
  Plan();
}

// Each material adds exactly one entry to paths and one to parameters, even when its fields are
// missing. Later code uses one index for parameters and effects alike, so skipping a material here
// would shift the names of those after it.
void PostEffectRender::ReadMaterials(const value::Value& materials) {
  for (std::int64_t m = 1; m <= Length(materials); ++m) {
    const value::Value material = At(materials, m);
    const value::Value name = Field(material, "Name");
    std::optional<std::string> path;
    if (const std::string* text = name.asString()) path = defined::FilterName_to_Path(*text);
    if (!path) path = value::ToText(Field(material, "Path"));
    paths.push_back(Resolved(runtime_, *path));
    std::vector<std::string> names;
    const value::Value list = Field(material, "Parameters");
    for (std::int64_t k = 1; k <= Length(list); ++k) names.push_back(value::ToText(At(list, k)));
    parameters.push_back(std::move(names));
  }
}

void PostEffectRender::ReadTracks(const value::Value& trackList) {
  for (std::int64_t i = 1; i <= Length(trackList); ++i) {
    const value::Value stored = At(trackList, i);
    EffectTrack track;
    track.materialIndex = static_cast<int>(IntegerOf(Field(stored, "MaterialIndex"), 0));
    const value::Value range = Field(stored, "Track");
    track.first = IntegerOf(At(range, 1), 0);
    // Without a second entry the track lasts one frame, its first.
    track.last = IntegerOf(At(range, 2), track.first);
    const value::Value entries = Field(stored, "ParameterValues");
    for (std::int64_t j = 1; j <= Length(entries); ++j) {
      const value::Value entry = At(entries, j);
      ParameterDriver driver;
      driver.parameterIndex = static_cast<int>(IntegerOf(Field(entry, "ParameterIndex"), 0));
      driver.frameByFrame = Field(entry, "FrameByFrame").truthy();
      const value::Value times = Field(entry, "Times");
      const value::Value values = Field(entry, "Values");
      const value::Value flat = Field(values, "Value");
      // Held at 1 or more because the next line divides by it.
      const std::int64_t count = std::max<std::int64_t>(1, IntegerOf(Field(values, "ComponentCount"), 1));
      // Only whole keys count: 7 values with 3 components make 2 keys, and the seventh value is
      // not read into any component.
      const std::int64_t keys = Length(times), valued = Length(flat) / count;
      if (keys != valued)
        core::ERROR("Data configure error! Track index: " + std::to_string(i) +
                    " Parameter index: " + std::to_string(j));
      // One kind serves the whole driver and is taken from the last value of the flat list; an
      // empty list leaves it Number.
      if (Length(flat) > 0) driver.kind = KindOf(At(flat, Length(flat)));
      driver.components.resize(static_cast<std::size_t>(count));
      // The shorter of the two counts bounds the loop, so neither Times nor the flat list is read
      // past its end.
      for (std::int64_t k = 1; k <= std::min(keys, valued); ++k) {
        // Keys are stored at normalised positions because the frame loop evaluates curves and
        // steps at the track's p, not at a frame number.
        const double p = track.Position(At(times, k).asNumber().value_or(0.0));
        for (std::int64_t c = 1; c <= count; ++c) {
          // Values lie key after key, each key's components side by side: with 3 components, key 2
          // starts at entry (2 - 1) * 3 + 1 = 4.
          const value::Value v = At(flat, (k - 1) * count + c);
          ComponentStore& store = driver.components[static_cast<std::size_t>(c - 1)];
          // Frame-by-frame values drop their position: DriverValues finds them by f - track.first,
          // so entry 0 belongs to the track's first frame.
          if (driver.frameByFrame)
            store.frames.push_back(v);
          else if (v.isString() || v.isBoolean())
            store.steps.emplace_back(p, v);
          else
            store.curve.AddPoint(p, v.asNumber().value_or(0.0), 0.0, 0.0, tamrixcore::CurveMode::Linear,
                                 tamrixcore::CurveMode::Linear);
        }
      }
      driver.setter = FindSetter(track.materialIndex, driver.parameterIndex);
      track.drivers.push_back(std::move(driver));
    }
    tracks.push_back(std::move(track));
  }
}

// Both indices count from 1, so the 0 that ReadTracks stores for a missing index finds no setter.
// The material is checked against effects, then used in parameters as well, which relies on the
// two lists running in step.
std::optional<render::PostEffect::SetterId> PostEffectRender::FindSetter(int materialIndex,
                                                                         int parameterIndex) const {
  if (materialIndex < 1 || materialIndex > static_cast<int>(effects.size())) return std::nullopt;
  const auto material = static_cast<std::size_t>(materialIndex - 1);
  const std::vector<std::string>& names = parameters[material];
  if (parameterIndex < 1 || parameterIndex > static_cast<int>(names.size())) return std::nullopt;
  return effects[material]->FindSetter(names[static_cast<std::size_t>(parameterIndex - 1)]);
}

namespace {

// Keyed numbers: the curves' values at p (the first four), and how many components have keys.
std::size_t KeyedNumbers(const ParameterDriver& driver, double p, double (&numbers)[4]) {
  std::size_t n = 0;
  for (const ComponentStore& store : driver.components) {
    // Components without keys are skipped and the rest close up: if only components 1 and 3 have
    // keys, their values land in numbers[0] and numbers[1] and the count is 2.
    if (store.curve.Points().empty()) continue;
    if (n < 4) numbers[n] = store.curve.Evaluate(p);
    // Counts on past 4 although the array is full, so that SetParameter can tell five components
    // from four and refuse them.
    ++n;
  }
  return n;
}

}  // namespace

// Flattens the tracks into shared arrays in which each track owns a contiguous run from begin to
// end. A track's curves, drivers and numbers must therefore all be added before the next track
// starts. Indices are kept rather than pointers, as the arrays still grow.
void PostEffectRender::Plan() {
  routes_.resize(effects.size());
  quietEffects_.assign(effects.size(), nullptr);
  switchedOn_.assign(effects.size(), 0);
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const EffectTrack& track = tracks[t];
    // A track naming no effect of the chain is passed over.
    if (track.materialIndex < 1 || track.materialIndex > static_cast<int>(effects.size())) continue;
    PlannedTrack planned;
    planned.first = track.first;
    planned.last = track.last;
    planned.effect = static_cast<std::size_t>(track.materialIndex - 1);
    planned.track = t;
    planned.begin = static_cast<std::uint32_t>(plannedDrivers_.size());
    planned.timesBegin = curves_.TimesCount();
    const std::size_t names = parameters[planned.effect].size();
    for (std::size_t d = 0; d < track.drivers.size(); ++d) {
      const ParameterDriver& driver = track.drivers[d];
      // Dropping the driver here is what lets ApplyDrivers index the parameter names later without
      // a check of its own.
      if (driver.parameterIndex < 1 || driver.parameterIndex > static_cast<int>(names)) continue;
      // The count starts at 0, which sends the driver through SetParameter; only a driver that
      // passes every test below gets a count and a setter.
      PlannedDriver step{static_cast<std::uint32_t>(d)};
      if (driver.setter && !driver.frameByFrame && driver.kind == ParameterKind::Number) {
        std::uint32_t n = 0;
        bool flat = true;
        for (const ComponentStore& store : driver.components) {
          if (store.curve.Points().empty()) continue;
          // Past the fourth component no curve is added, which protects the four-entry arrays in
          // the step and turns flat false. A curve that Add does not take has the same effect.
          const std::optional<FlatCurves::CurveId> curve =
              n < 4 ? curves_.Add(store.curve, planned.timesBegin) : std::nullopt;
          flat = flat && curve;
          if (curve) {
            step.keys[n] = curves_.KeysOf(*curve);
            step.places[n] = curves_.TimesOf(*curve) - planned.timesBegin;
          }
          ++n;
        }
        // Any other count is reported at every frame, as SetParameter does.
        if (flat && n >= 1 && n <= 4) {
          step.count = n;
          step.setter = *driver.setter;
        }
      }
      // Pushed even with count 0, so the drivers keep their configured order and a later one still
      // overrides an earlier one on the same parameter.
      plannedDrivers_.push_back(step);
    }
    planned.end = static_cast<std::uint32_t>(plannedDrivers_.size());
    planned.timesEnd = curves_.TimesCount();
    // One driver with count 0 makes this false and keeps the whole track out of the single-run
    // write. A track with no planned drivers stays true, and its run writes nothing.
    planned.numbersOnly = true;
    planned.numbersBegin = static_cast<std::uint32_t>(plannedNumbers_.size());
    for (std::uint32_t k = planned.begin; k < planned.end; ++k) {
      const PlannedDriver& step = plannedDrivers_[k];
      planned.numbers += step.count;
      planned.numbersOnly = planned.numbersOnly && step.count > 0;
      // The numbers follow driver order, matching the counts in plannedWrites_: drivers with 3 and
      // 1 components give four entries, the first three belonging to the first write.
      for (std::uint32_t c = 0; c < step.count; ++c)
        plannedNumbers_.push_back({step.keys[c], step.places[c]});
    }
    plannedWrites_.resize(plannedDrivers_.size());
    // Grown to the largest track so far, so WriteNumbers and Places can fill these buffers without
    // checking their size.
    numbers_.resize(std::max<std::size_t>(numbers_.size(), planned.numbers));
    places_.resize(std::max<std::size_t>(places_.size(), planned.timesEnd - planned.timesBegin));
    // Must come before the push_back, which copies the track: Bake records in it where its places
    // start.
    Bake(planned);
    plannedTracks_.push_back(planned);
  }
  // One range per planned track in the same order, so the track numbers a stretch returns index
  // plannedTracks_ directly.
  std::vector<CoveringTracks::Range> ranges;
  for (const PlannedTrack& planned : plannedTracks_)
    ranges.push_back({planned.first, planned.last, static_cast<std::uint32_t>(planned.effect)});
  // Without stretches, Covering collects tracks on each quiet frame; reserving for all of them now
  // spares that loop any allocation.
  if (!stretches_.Build(ranges, effects.size())) covering_.reserve(plannedTracks_.size());
}

void PostEffectRender::Bake(PlannedTrack& planned) {
  const std::size_t sets = planned.timesEnd - planned.timesBegin;
  if (sets == 0 || planned.last < planned.first) return;
  const auto frames = static_cast<std::uint64_t>(planned.last - planned.first) + 1;
  // Dividing first keeps the product small: with 3 sets, at most 4096 / 3 = 1365 frames pass, so
  // frames * sets in the second test never exceeds 4096.
  if (frames > kBakedPlaces / sets || bakedPlaces_.size() + frames * sets > kAllBakedPlaces) return;
  planned.baked = static_cast<std::uint32_t>(bakedPlaces_.size());
  // Frames outside, sets inside, as BakedPlaces expects: with 3 sets, the places of the track's
  // third frame start 6 after planned.baked.
  for (std::int64_t f = planned.first; f <= planned.last; ++f) {
    const double p = TrackPosition(planned.first, planned.last, static_cast<double>(f));
    for (FlatCurves::TimesId t = planned.timesBegin; t < planned.timesEnd; ++t)
      bakedPlaces_.push_back(curves_.Locate(t, p));
  }
}

void PostEffectRender::Update(std::int64_t frameNumber) {
  const std::int64_t f = frameNumber - 1;
  // Besides deciding the path, this call fills quietEffects_, which the loops below use without
  // asking the routes again.
  if (RoutesQuiet()) {
    // What the steps would leave: every effect off but those of the covering tracks. Nothing the
    // writes do switches an effect, so each is switched once, before them.
    const CoveringTracks::Stretch covering = Covering(f);
    const std::size_t count = effects.size();
    for (std::size_t e = 0; e < count; ++e) {
      if (covering.on[e])
        quietEffects_[e]->Enable();
      else
        quietEffects_[e]->Disable();
    }
    for (std::size_t k = 0; k < covering.count; ++k) {
      PlannedTrack& planned = plannedTracks_[covering.tracks[k]];
      ApplyTrack(planned, f, quietEffects_[planned.effect], RouteCheck::OncePerFrame);
    }
    return;
  }
  // On this path a host may run between writes, so switching and writing stay interleaved track by
  // track.
  for (const auto& effect : effects) effect->Disable();
  for (PlannedTrack& planned : plannedTracks_) {
    // The list sizes are compared again for each track, as effects is a public member and may no
    // longer match the plan.
    if (!(planned.first <= f && f <= planned.last &&
          planned.effect < std::min(effects.size(), routes_.size())))
      continue;
    render::PostEffect& effect = *effects[planned.effect];
    effect.Enable();
    ApplyTrack(planned, f, routes_[planned.effect].Effect(effect), RouteCheck::AfterHeardWrites);
  }
}

// All or nothing: one effect without a route or not quiet sends the whole frame down the stepwise
// path, where the partly filled quietEffects_ is not used.
bool PostEffectRender::RoutesQuiet() {
  const std::size_t count = effects.size();
  if (routes_.size() != count) return false;
  for (std::size_t e = 0; e < count; ++e) {
    tamrixcore::PostEffectEntity* effect = routes_[e].Effect(*effects[e]);
    if (!effect || !routes_[e].Quiet(*effect)) return false;
    quietEffects_[e] = effect;
  }
  return true;
}

// The fallback result points into covering_ and switchedOn_, so it holds only until the next call.
// Tracks are gathered in rising index, which keeps the later track's values on top.
CoveringTracks::Stretch PostEffectRender::Covering(std::int64_t f) {
  if (stretches_.Built()) return stretches_.At(f);
  std::fill(switchedOn_.begin(), switchedOn_.end(), 0);
  covering_.clear();
  const std::size_t tracksPlanned = plannedTracks_.size();
  for (std::size_t t = 0; t < tracksPlanned; ++t) {
    const PlannedTrack& planned = plannedTracks_[t];
    if (planned.first <= f && f <= planned.last) {
      switchedOn_[planned.effect] = 1;
      covering_.push_back(static_cast<std::uint32_t>(t));
    }
  }
  return {covering_.data(), covering_.size(), switchedOn_.data()};
}

// Expects a track whose drivers are all keyed numbers, since a step with count 0 has no real
// setter to look up. The resolution is remembered so the fields are looked up again only after the
// route has resolved anew; one missing field clears direct for the track.
void PostEffectRender::TakeWrites(PlannedTrack& planned, const EffectRoute& route) {
  planned.writesAt = route.Resolutions();
  planned.direct = true;
  for (std::uint32_t k = planned.begin; k < planned.end; ++k) {
    const PlannedDriver& step = plannedDrivers_[k];
    const EffectRoute::NumberFieldId field = route.Field(step.setter);
    plannedWrites_[k] = {field, step.count};
    planned.direct = planned.direct && field != EffectRoute::kNoField;
  }
}

// Entry i of the result belongs to set timesBegin + i, the same offset the steps keep in places.
// Unbaked results share one buffer that the next unbaked track overwrites. Baked ones need f
// inside the track, as the offset is not checked.
const FlatCurves::Place* PostEffectRender::Places(const PlannedTrack& planned, std::int64_t f) {
  if (planned.baked != kUnbaked) return BakedPlaces(planned, f);
  const double p = TrackPosition(planned.first, planned.last, static_cast<double>(f));
  FlatCurves::Place* place = places_.data();
  for (FlatCurves::TimesId t = planned.timesBegin; t < planned.timesEnd; ++t) *place++ = curves_.Locate(t, p);
  return places_.data();
}

void PostEffectRender::ApplyDrivers(PlannedTrack& planned, std::int64_t f,
                                    tamrixcore::PostEffectEntity* direct, RouteCheck check) {
  // The curves are the render's own: no write changes them or their places.
  const FlatCurves::Place* places = Places(planned, f);
  EffectRoute& route = routes_[planned.effect];
  bool heard = direct && direct->isHeardByScriptHost();
  // Keyed numbers only, each with a field on a route no host hears: nothing is called back between
  // the writes, so they go in one run.
  if (direct && !heard && planned.numbersOnly) {
    // Fields taken at an earlier resolution may no longer fit the route, so they are renewed
    // before planned.direct is trusted.
    if (planned.writesAt != route.Resolutions()) TakeWrites(planned, route);
    if (planned.direct) {
      WriteNumbers(planned, places, *direct);
      return;
    }
  }
  render::PostEffect& effect = *effects[planned.effect];
  const double p = TrackPosition(planned.first, planned.last, static_cast<double>(f));
  for (std::uint32_t k = planned.begin; k < planned.end; ++k) {
    const PlannedDriver& step = plannedDrivers_[k];
    if (step.count > 0) {
      double numbers[4];
      KeyedNumbersAt(step, places, numbers);
      // Asked for each step, since a host that heard the previous write may have changed the
      // route; without a field the write goes through the wrapper.
      const EffectRoute::NumberFieldId field = direct ? route.Field(step.setter) : EffectRoute::kNoField;
      if (field != EffectRoute::kNoField) {
        direct->SetNumbersAsHeld(field, numbers, step.count);
        // No host heard this write, so the route cannot have changed through it and need not be
        // asked again.
        if (!heard) continue;
      } else {
        effect.SetNumbersAsHeld(step.setter, numbers, step.count);
      }
    } else {
      const EffectTrack& track = tracks[planned.track];
      const ParameterDriver& driver = track.drivers[step.driver];
      const std::string& name =
          parameters[planned.effect][static_cast<std::size_t>(driver.parameterIndex - 1)];
      SetParameter(effect, name, driver, track, f, p);
    }
    // A host that heard the write may have changed the route meanwhile.
    if (check == RouteCheck::AfterHeardWrites) {
      // May turn null in mid-track; the remaining numbers then go through the wrapper.
      direct = route.Effect(effect);
      heard = direct && direct->isHeardByScriptHost();
    }
  }
}

void PostEffectRender::SetParameter(render::PostEffect& effect, const std::string& name,
                                    const ParameterDriver& driver, const EffectTrack& track, std::int64_t f,
                                    double p) const {
  double numbers[4] = {0, 0, 0, 0};
  std::size_t n = 0;
  if (!driver.frameByFrame && driver.kind == ParameterKind::Number) {
    // The other branch calls DriverValues, which also fills numbers and n when it returns absent,
    // so both branches meet at the count check below.
    n = KeyedNumbers(driver, p, numbers);
  } else if (value::Value single = DriverValues(driver, track, f, p, numbers, n); !single.isAbsent()) {
    Set(effect, name, driver, single);
    return;
  }
  if (n < 1 || n > 4) {
    core::ERROR("Unsupported parameter type!");
    return;
  }
  // One number is plain when the effect holds a plain number under the name.
  if (driver.setter) {
    effect.SetNumbersAsHeld(*driver.setter, numbers, n);
  } else {
    // Without a setter the held value is looked up by name at every frame; only a single component
    // can be plain, and a missing post object counts as not plain.
    const bool plain = n == 1 && effect.post && effect.post->GetParameter(name).isNumeric();
    effect.Set(name, tamrixcore::NumbersValue(numbers, n, plain));
  }
}

void PostEffectRender::Set(render::PostEffect& effect, const std::string& name, const ParameterDriver& driver,
                           const value::Value& value) const {
  if (driver.setter)
    effect.Set(*driver.setter, value);
  else
    effect.Set(name, value);
}

value::Value PostEffectRender::DriverValues(const ParameterDriver& driver, const EffectTrack& track,
                                            std::int64_t f, double p, double (&numbers)[4],
                                            std::size_t& n) const {
  value::Value first;
  for (const ComponentStore& store : driver.components) {
    value::Value v;
    if (driver.frameByFrame) {
      // f is at least track.first for a covering track, so the difference is not negative before
      // the cast. A frame past the end of the list leaves the component absent.
      const auto place = static_cast<std::size_t>(f - track.first);
      if (place < store.frames.size()) v = store.frames[place];
    } else {
      v = StepValue(store.steps, p);
    }
    if (v.isAbsent()) continue;
    if (n < 4) numbers[n] = v.asNumber().value_or(0.0);
    // Only the first present value is kept, because a text or boolean can stand by itself only
    // when it is the sole component.
    if (n == 0) first = std::move(v);
    ++n;
  }
  // Two or more texts or booleans fall through to the absent result, and SetParameter then uses
  // the numbers gathered above.
  if (n == 1 && driver.kind == ParameterKind::Boolean) return first;
  if (n == 1 && driver.kind == ParameterKind::Text)
    return value::Value(Resolved(runtime_, value::ToText(first)));
  return {};
}

void PostEffectRender::SetCustomTexture(const tamrixcore::TexturePtr& texture) {
  // Index 0 stands for having no filter camera, the state left when the queue made no filter.
  if (isMainCamera || cameraIndex == 0) return;
  render::filterqueue(runtime_).SetCustomTexture(texture, cameraIndex);
}

// Only the switches change: plan, setters and parameter values stay, so the next Update turns the
// covering tracks' effects on again.
void PostEffectRender::ResetPosteffect() {
  for (const auto& effect : effects) effect->Disable();
}

}  // namespace glimmora::templates::quillmere
