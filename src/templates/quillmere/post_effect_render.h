#pragma once
// PostEffectRender (module `posteffect_render` of `quillmere`): one keyframed chain of post effects,
// read from a `Materials` and a `Tracks` list (docs/formats.md "Keyframed post-effect tracks"), on the
// main camera (kind "maincamera") or on a spare filter camera of one picture rectangle (any other
// kind, "rect"). The effects come from the runtime's filter queue, disabled; every Update switches on
// exactly the effects of the tracks covering the frame and sets their parameters for it.
//
//   construction   per material the filter-name table's path when `Name` is a row of it, else `Path`,
//                  resolved through the file service (as given when it does not resolve); per track i
//                  and parameter entry j a key count that differs from the values over ComponentCount
//                  logs "Data configure error! Track index: " i " Parameter index: " j and builds the
//                  keys that have values. Numbers go to one engine Curve per component (linear, tangents
//                  0), texts and booleans to step lists, frame-by-frame values to plain lists.
//   Update (n)     every effect disabled; f = n - 1; each track whose range holds f (both ends) enables
//                  its effect and sets each driven parameter at p = (f - first) / (last - first): the
//                  frame-by-frame value f - first, the step value at p, or the curve at p. One boolean
//                  as it is, one text resolved as a prefixed path, one number plain when the effect holds
//                  a plain number under that name and a vector1 otherwise, 2 to 4 components a vector;
//                  no component or more than four logs "Unsupported parameter type!" and sets nothing.
//                  Covering tracks apply in list order: the later one's values stand.
//
// Decided where the format leaves it open: a track whose first and last frames are equal has every
// key and frame at position 0; a curve holds its first key's value before it and its last key's value
// after it. A track naming no material, or one the queue made no effect for, is passed over.
//
// The frame loop works from a plan made with the tracks: each track's range and effect, its drivers in
// order, and the keyed numbers' curves laid out flat (FlatCurves: the engine curve's values to the
// bit; a track's curves keyed at the same frames find their place once). Number writes go straight to
// an effect's number field while its route holds (EffectRoute), else through the wrapper; the tracks,
// materials and chain are read once, at construction.
//
// While every effect's route is quiet (no write can run a script host, so nothing can switch, release
// or change an effect while the frame is applied), a frame takes the tracks covering it and the
// effects they switch on from the stretches of frames worked out with the plan (CoveringTracks; a
// chain whose lists would be too long looks at every track), sets each effect's switch once, then
// applies the covering tracks, each effect's route checked once for the frame. Otherwise the frame runs step
// by step as described above (all disabled, then each track enabling its effect and writing, the route asked
// again after each write a host hears): a host hears every write while the effects are switched as the steps
// leave them.
//
// ResetPosteffect disables every effect of the chain; no frame asks for it (the sequences never
// rebuild their chain), it stays for a caller that does. The effects belong to the filter queue: the
// render releases nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/curve.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/filter/filter_queue.h"
#include "runtime/runtime_fwd.h"
#include "templates/quillmere/covering_tracks.h"
#include "templates/quillmere/effect_route.h"
#include "templates/quillmere/flat_curves.h"
#include "value/value.h"

namespace glimmora::templates::quillmere {

inline constexpr std::string_view kMainCameraRender = "maincamera";
inline constexpr std::string_view kRectRender = "rect";

enum class ParameterKind { Number, Text, Boolean };

// One component of a driven parameter: the curve of a keyed number, the (position, value) steps of a
// keyed text or boolean, or the values of a frame-by-frame parameter.
struct ComponentStore {
  tamrixcore::Curve curve;
  std::vector<std::pair<double, value::Value>> steps;
  std::vector<value::Value> frames;
};

struct ParameterDriver {
  int parameterIndex = 0;  // from 1, into the material's Parameters
  ParameterKind kind = ParameterKind::Number;
  bool frameByFrame = false;
  std::vector<ComponentStore> components;
  // The setter of the parameter on the track's effect (the chain is made once, before the tracks are
  // read), found when the track is read; without one (the name was not registered then) every frame
  // sets by name.
  std::optional<render::PostEffect::SetterId> setter;
};

// The normalised position of t in a track from `first` to `last`: (t - first) / (last - first), 0 for
// a track of one frame.
double TrackPosition(std::int64_t first, std::int64_t last, double t);

struct EffectTrack {
  int materialIndex = 0;  // from 1
  std::int64_t first = 0, last = 0;
  std::vector<ParameterDriver> drivers;
  bool Covers(std::int64_t f) const { return first <= f && f <= last; }
  double Position(double t) const;
};

// The step value at p: a key at p gives its value, else the last key below p; before the first key
// the first value, beyond the last the last. Absent without keys.
value::Value StepValue(const std::vector<std::pair<double, value::Value>>& steps, double p);

class PostEffectRender {
 public:
  PostEffectRender(runtime::Runtime& runtime, const value::Value& materials, const value::Value& tracks,
                   std::string_view kind);
  PostEffectRender(const PostEffectRender&) = delete;
  PostEffectRender& operator=(const PostEffectRender&) = delete;

  // `frameNumber` counts from 1: the configuration's frame is one less.
  void Update(std::int64_t frameNumber);
  // The rect render's processed picture; null for the main camera (or without a filter camera).
  tamrixcore::TexturePtr GetPostEffectOutput() const { return outputTexture; }
  // The rect render's input (the filter queue's quad of its camera).
  void SetCustomTexture(const tamrixcore::TexturePtr& texture);
  void ResetPosteffect();

  bool isMainCamera = false;
  std::vector<std::string> paths;
  render::ParameterNameLists parameters;
  render::PostEffectChain effects;
  tamrixcore::TexturePtr outputTexture;
  int cameraIndex = 0;
  std::vector<EffectTrack> tracks;

 private:
  static constexpr std::uint32_t kUnbaked = ~std::uint32_t{0};
  // The places baked: at most this many for one track, and for all tracks together (a place is 16
  // bytes); a longer track finds its places frame by frame.
  static constexpr std::size_t kBakedPlaces = 4096, kAllBakedPlaces = 65536;
  // A driver as the frame loop takes it: keyed numbers of 1 to 4 components with a setter and flat
  // curves (`count` of them), or any other driver (`count` 0), set as SetParameter sets it.
  struct PlannedDriver {
    std::uint32_t driver = 0;  // into the track's drivers
    std::uint32_t count = 0;
    render::PostEffect::SetterId setter = 0;
    std::uint32_t keys[4] = {0, 0, 0, 0};    // where each curve's keys start (FlatCurves::KeysOf)
    std::uint32_t places[4] = {0, 0, 0, 0};  // each curve's set of positions, from the track's first
  };
  // One keyed number of a track as its frame works it out: the curve's keys and its set of positions,
  // as in its driver.
  struct PlannedNumber {
    std::uint32_t keys = 0, place = 0;
  };
  // A track that names an effect of the chain, with its drivers that name a parameter of it.
  struct PlannedTrack {
    std::int64_t first = 0, last = 0;
    std::size_t effect = 0;                            // the material's index, from 0
    std::size_t track = 0;                             // into tracks
    std::uint32_t begin = 0, end = 0;                  // into plannedDrivers_
    FlatCurves::TimesId timesBegin = 0, timesEnd = 0;  // its curves' sets of positions
    std::uint32_t numbers = 0;                         // its keyed numbers, all drivers together
    std::uint32_t numbersBegin = 0;                    // into plannedNumbers_, driver after driver
    bool numbersOnly = false;                          // every driver keyed numbers with a setter
    // The number writes of the drivers (plannedWrites_, from begin to end) were taken from the
    // route's fields at this resolution of it; `direct` when each driver had a field.
    std::uint64_t writesAt = 0;
    bool direct = false;
    // Into bakedPlaces_: the places of the track's sets for each of its frames, frame after frame.
    std::uint32_t baked = kUnbaked;
  };

  void ReadMaterials(const value::Value& materials);
  void ReadTracks(const value::Value& tracks);
  void Plan();
  std::optional<render::PostEffect::SetterId> FindSetter(int materialIndex, int parameterIndex) const;
  // Whether every effect's route is quiet (keeping each route's effect in quietEffects_).
  bool RoutesQuiet();
  // The tracks covering f, in order, and each effect's switch for the frame: from the stretches worked
  // out, else found over every track (into covering_ and switchedOn_).
  CoveringTracks::Stretch Covering(std::int64_t f);
  // The track's number writes taken again from its effect's route.
  void TakeWrites(PlannedTrack& planned, const EffectRoute& route);
  // How a walk over a track's drivers treats its route: asked once for the frame (every route quiet,
  // so no write can change one), or asked again after every write a host may hear.
  enum class RouteCheck { OncePerFrame, AfterHeardWrites };
  // Sets the drivers of a track covering f, its effect already switched on: the number writes to
  // `direct` (the route's effect as asked, null when every write goes through the wrapper) in one run
  // when every driver is a keyed number with a field and no host hears them, else one by one.
  // The common track is taken here: its places kept, its writes still the route's (on a quiet frame no
  // host hears them).
  void ApplyTrack(PlannedTrack& planned, std::int64_t f, tamrixcore::PostEffectEntity* direct,
                  RouteCheck check) {
    if (direct && planned.numbersOnly && planned.direct && planned.baked != kUnbaked &&
        planned.writesAt == routes_[planned.effect].Resolutions() &&
        (check == RouteCheck::OncePerFrame || !direct->isHeardByScriptHost()))
      WriteNumbers(planned, BakedPlaces(planned, f), *direct);
    else
      ApplyDrivers(planned, f, direct, check);
  }
  void ApplyDrivers(PlannedTrack& planned, std::int64_t f, tamrixcore::PostEffectEntity* direct,
                    RouteCheck check);
  // The places of the track's sets of positions at frame f (one the track covers): baked, or found
  // now (in places_).
  const FlatCurves::Place* Places(const PlannedTrack& planned, std::int64_t f);
  const FlatCurves::Place* BakedPlaces(const PlannedTrack& planned, std::int64_t f) const {
    return bakedPlaces_.data() + planned.baked +
           static_cast<std::size_t>(f - planned.first) * (planned.timesEnd - planned.timesBegin);
  }
  // Finds the places of every frame of the track once, when they take no more than their share.
  void Bake(PlannedTrack& planned);
  // Every driver's numbers straight into its field (the track's writes are direct, taken from the
  // route as it stands): all evaluated, then written in one run. Inlined into the frame loop: a call
  // per track cost about a tenth of the frame.
  [[gnu::always_inline]] void WriteNumbers(const PlannedTrack& planned, const FlatCurves::Place* places,
                                           tamrixcore::PostEffectEntity& direct) {
    double* numbers = numbers_.data();
    const PlannedNumber* number = plannedNumbers_.data() + planned.numbersBegin;
    for (const PlannedNumber* end = number + planned.numbers; number != end; ++number)
      *numbers++ = curves_.ValueOfKeys(number->keys, places[number->place]);
    direct.SetNumbersAsHeld(plannedWrites_.data() + planned.begin, planned.end - planned.begin,
                            numbers_.data());
  }
  // The driver's keyed numbers at the places found.
  void KeyedNumbersAt(const PlannedDriver& step, const FlatCurves::Place* places,
                      double (&numbers)[4]) const {
    for (std::uint32_t c = 0; c < step.count; ++c)
      numbers[c] = curves_.ValueOfKeys(step.keys[c], places[step.places[c]]);
  }
  // Sets the driver's value at the frame: numbers through the setter's number write, a single text
  // or boolean as a value; "Unsupported parameter type!" for a component count no setter takes.
  void SetParameter(render::PostEffect& effect, const std::string& name, const ParameterDriver& driver,
                    const EffectTrack& track, std::int64_t f, double p) const;
  void Set(render::PostEffect& effect, const std::string& name, const ParameterDriver& driver,
           const value::Value& value) const;
  // The values of a frame-by-frame driver or of keyed texts or booleans at the frame: the single text
  // (resolved) or boolean that stands as it is, or absent with the components' numbers in `numbers` (the
  // first four) and their count in `n`.
  value::Value DriverValues(const ParameterDriver& driver, const EffectTrack& track, std::int64_t f, double p,
                            double (&numbers)[4], std::size_t& n) const;

  runtime::Runtime& runtime_;
  std::vector<PlannedTrack> plannedTracks_;
  std::vector<PlannedDriver> plannedDrivers_;
  std::vector<PlannedNumber> plannedNumbers_;
  std::vector<tamrixcore::PostEffectEntity::NumberWrite> plannedWrites_;  // one per planned driver
  std::vector<double> numbers_;  // one track's keyed numbers in a frame, as many as the most
  FlatCurves curves_;
  std::vector<FlatCurves::Place> places_;  // one track's in a frame, as many as the most
  std::vector<FlatCurves::Place> bakedPlaces_;
  CoveringTracks stretches_;             // of plannedTracks_
  std::vector<std::uint32_t> covering_;  // the tracks covering a quiet frame, in order, without stretches_
  std::vector<EffectRoute> routes_;      // one per effect of the chain
  // Per effect of the chain, for a quiet frame: the route's effect, and whether a track covers it.
  std::vector<tamrixcore::PostEffectEntity*> quietEffects_;
  std::vector<char> switchedOn_;
};

}  // namespace glimmora::templates::quillmere
