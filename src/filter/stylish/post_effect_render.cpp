/*
 * Plays a package's post effects on a camera by frame number. The constructor reads image
 * sequences, format strings, materials, one-time settings and tracks; Update then disables the
 * effects, enables those whose track covers the frame and sets their parameters from keyed tables.
 * A value is made in two steps: MakeKindValue once for each stored key, and Finish when it is set,
 * for textures, formatted text and paths. Package indices count from 1, and materials_ and
 * postEffects_ are parallel lists addressed by the same index.
 */
#include "filter/stylish/post_effect_render.h"

#include <cmath>

#include "core/logging.h"
#include "filter/script_path.h"
#include "platform/corelib/file_system.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/textures/async_image_loader.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr std::string_view kLibraryFolder = "comm:script/tamrixengine/posteffect/";
constexpr std::string_view kPackagePrefix = "ress:";
// Positions are added from 1, so the first material's effect gets queue 101 and the second 102.
constexpr std::int64_t kFirstQueue = 100;

std::optional<double> NumberAt(const value::TablePtr& table, std::string_view key) {
  if (!table) return std::nullopt;
  const value::Value v = table->rawget(key);
  return v.isNumeric() ? v.asNumber() : std::nullopt;
}

// Fractions round down, so 2.7 names position 2. Infinite and NaN numbers give none, as casting
// them to an integer is undefined.
std::optional<std::int64_t> IndexAt(const value::TablePtr& table, std::string_view key) {
  const std::optional<double> number = NumberAt(table, key);
  // Beyond any list's length a position names nothing; kept in range so the conversion is defined.
  if (!number || !std::isfinite(*number) || std::fabs(*number) > 1e15) return std::nullopt;
  return static_cast<std::int64_t>(std::floor(*number));
}

// An entry that is no table still reaches `each`, as null, so lists built by pushing once per call
// keep the package's positions. Callbacks therefore have to accept null.
template <typename Each>
void ForEachTable(const value::Value& list, Each each) {
  const value::TablePtr table = list.asTable();
  if (!table) return;
  const std::int64_t length = table->length();
  for (std::int64_t i = 1; i <= length; ++i) each(table->at(i).asTable());
}

// Looks up a position counted from 1. Position 0 gives null, which is why callers use 0 for a
// missing index.
template <typename T>
T* At(const std::vector<T>& list, std::int64_t index) {
  if (index < 1 || index > static_cast<std::int64_t>(list.size())) return nullptr;
  return const_cast<T*>(&list[static_cast<std::size_t>(index - 1)]);
}

// Leaves the key table empty: ReadTracks fills it for tracks, while ApplySetupOnce reads a single
// "Value" instead. A null entry gives parameter index 0, which matches no parameter.
PostEffectRender::ParameterValue ReadParameterValue(const value::TablePtr& entry) {
  PostEffectRender::ParameterValue out;
  out.parameterIndex = IndexAt(entry, "ParameterIndex").value_or(0);
  out.interpolate = entry && entry->rawget("Interpolate").truthy();
  out.imageSequenceIndex = IndexAt(entry, "ImageSequenceIndex");
  out.formatStringIndex = IndexAt(entry, "FormatStringIndex");
  return out;
}

std::vector<PostEffectRender::Track> ReadTracks(const value::Value& tracks) {
  std::vector<PostEffectRender::Track> out;
  ForEachTable(tracks, [&out](const value::TablePtr& entry) {
    PostEffectRender::Track track;
    track.start = NumberAt(entry, "Start").value_or(0);
    // A track without a duration gets 0 and covers no frame, since its range is half open.
    track.duration = NumberAt(entry, "Duration").value_or(0);
    track.materialIndex = IndexAt(entry, "MaterialIndex").value_or(0);
    if (entry)
      ForEachTable(entry->rawget("ParameterValues"), [&track](const value::TablePtr& value) {
        PostEffectRender::ParameterValue parameter = ReadParameterValue(value);
        if (value)
          ForEachTable(value->rawget("Table"), [&parameter](const value::TablePtr& key) {
            // The made value stays empty here because the kind belongs to the material's
            // parameter; MakeKeyValues fills it in.
            parameter.table.push_back({NumberAt(key, "Time").value_or(0),
                                       key ? key->rawget("Value") : value::Value(), std::nullopt});
          });
        track.values.push_back(std::move(parameter));
      });
    out.push_back(std::move(track));
  });
  return out;
}

// The script path of a material: a library effect or a package script; absent (logged) otherwise.
std::optional<std::string> MaterialScriptPath(std::string path) {
  constexpr std::string_view kOld = "tamrixutility", kNew = "tamrixengine";
  // The rename comes before the prefix tests, so a path with the older folder name can pass as a
  // library effect. The search resumes after the inserted text.
  for (std::size_t at = path.find(kOld); at != std::string::npos; at = path.find(kOld, at + kNew.size()))
    path.replace(at, kOld.size(), kNew);
  if (path.rfind(kLibraryFolder, 0) == 0) {
    const std::string_view module = std::string_view(path).substr(kLibraryFolder.size());
    // A library module must be a single name: a separator, a colon or a dot entry would let the
    // path leave the library folder.
    if (!module.empty() && module.find_first_of("/\\:") == std::string_view::npos && module != "." &&
        module != "..")
      return path;
  } else if (path.rfind(kPackagePrefix, 0) == 0 && !AbsoluteOrClimbing(path)) {
    return path;
  }
  core::ERROR("stylishFilters: the material path " + path +
              " names neither a library post effect nor a script of the package; refused");
  return std::nullopt;
}

}  // namespace

PostEffectRender::PostEffectRender(const value::Value& mainCameraEffects,
                                   std::shared_ptr<render::CameraNode> camera, StylishServices services)
    : camera_(std::move(camera)), services_(std::move(services)) {
  const value::TablePtr effects = mainCameraEffects.asTable();
  if (!effects) return;
  // Sequences and formatters are read before the one-time settings, because Finish looks both up
  // by index while those are applied.
  ForEachTable(effects->rawget("ImageSequences"), [this](const value::TablePtr& entry) {
    const value::Value format = entry ? entry->rawget("PathFormat") : value::Value();
    imageSequences_.push_back(std::make_unique<render::AsyncImageLoader>(
        format.isString() ? *format.asString() : std::string(), IndexAt(entry, "StartNumber").value_or(0),
        IndexAt(entry, "Count").value_or(0), false));
  });
  ForEachTable(effects->rawget("FormatStrings"), [this](const value::TablePtr& entry) {
    const value::Value format = entry ? entry->rawget("Format") : value::Value();
    const value::Value data = entry ? entry->rawget("FormatData") : value::Value();
    std::optional<StringFormatter> formatter;
    if (format.isString() && data.isString())
      formatter = StringFormatter::Compile(*format.asString(), *data.asString());
    if (!formatter) core::ERROR("failed to compile string format script");
    // Pushed even when compiling failed, so later format strings keep their index; Finish gives no
    // value for the empty one.
    formatters_.push_back(std::move(formatter));
  });
  BuildMaterials(effects->rawget("Materials"));
  ApplySetupOnce(effects->rawget("SetupOnce"));
  // Tracks come after the materials, whose parameter kinds MakeKeyValues needs.
  tracks_ = ReadTracks(effects->rawget("Tracks"));
  MakeKeyValues();
}

// Does the kind step once for each key, so Update only has to mix and finish. Keys whose material
// or parameter index matches nothing stay unmade.
void PostEffectRender::MakeKeyValues() {
  for (Track& track : tracks_) {
    const Material* material = At(materials_, track.materialIndex);
    if (!material) continue;
    for (ParameterValue& value : track.values) {
      const Parameter* parameter = At(material->parameters, value.parameterIndex);
      if (!parameter) continue;
      for (Key& key : value.table) key.made = MakeKindValue(parameter->kind, key.stored, services_.json);
    }
  }
}

PostEffectRender::~PostEffectRender() = default;

void PostEffectRender::BuildMaterials(const value::Value& materials) {
  if (!camera_) return;
  std::int64_t position = 0;
  ForEachTable(materials, [this, &position](const value::TablePtr& entry) {
    ++position;
    std::shared_ptr<render::PostEffect> effect = camera_->CreatePostEffect();
    Material material;
    if (entry)
      ForEachTable(entry->rawget("Parameters"), [&material](const value::TablePtr& parameter) {
        const value::Value name = parameter ? parameter->rawget("Name") : value::Value();
        const value::Value kind = parameter ? parameter->rawget("Type") : value::Value();
        material.parameters.push_back(
            {name.isString() ? *name.asString() : std::string(),
             kind.isString() ? ParameterKindNamed(*kind.asString()) : ParameterKind::Unknown});
      });
    // Both lists grow before the null test below. A material whose effect could not be made still
    // takes its position, so later indices stay aligned.
    materials_.push_back(std::move(material));
    postEffects_.push_back(effect);
    if (!effect) return;
    // Effects start disabled; Update enables one when a track of its material covers the frame.
    effect->Disable();
    const value::Value path = entry ? entry->rawget("Path") : value::Value();
    if (const std::optional<std::string> script =
            path.isString() ? MaterialScriptPath(*path.asString()) : std::nullopt)
      effect->CreateResource(*script);  // the engine's post-effect host resolves the prefix
    effect->SetQueue(kFirstQueue + position);
    for (const Parameter& parameter : materials_.back().parameters)
      if (!parameter.name.empty()) effect->RegisterParameter(parameter.name);
  });
}

// Sets parameters once, at construction, without enabling an effect. A wrong material or parameter
// index ends the whole setup, while a value that cannot be made or finished is skipped and the
// next one tried.
void PostEffectRender::ApplySetupOnce(const value::Value& setupOnce) {
  const value::TablePtr list = setupOnce.asTable();
  if (!list) return;
  const std::int64_t length = list->length();
  for (std::int64_t i = 1; i <= length; ++i) {
    const value::TablePtr entry = list->at(i).asTable();
    const std::int64_t index = IndexAt(entry, "MaterialIndex").value_or(0);
    std::shared_ptr<render::PostEffect>* effect = At(postEffects_, index);
    Material* material = At(materials_, index);
    // This also catches an entry that is no table: its index is 0, so `entry` is not null when it
    // is used below.
    if (!effect || !*effect || !material) {
      core::ERROR("Incorrect material index");
      return;
    }
    const value::TablePtr values = entry->rawget("ParameterValues").asTable();
    const std::int64_t count = values ? values->length() : 0;
    for (std::int64_t k = 1; k <= count; ++k) {
      const value::TablePtr value = values->at(k).asTable();
      const ParameterValue parameterValue = ReadParameterValue(value);
      const Parameter* parameter = At(material->parameters, parameterValue.parameterIndex);
      if (!parameter) {
        core::ERROR("Incorrect parameter index");
        return;
      }
      const std::optional<value::Value> made =
          MakeKindValue(parameter->kind, value ? value->rawget("Value") : value::Value(), services_.json);
      if (!made) continue;
      if (const std::optional<value::Value> finished = Finish(parameter->kind, *made, parameterValue))
        (*effect)->Set(parameter->name, *finished);
    }
  }
}

// Turns a made value into what the effect takes. It runs at the time of setting, because the
// result can depend on an interpolated index, on the clock or on whether an image is there yet.
std::optional<value::Value> PostEffectRender::Finish(ParameterKind kind, const value::Value& made,
                                                     const ParameterValue& parameterValue) const {
  value::Value out = made;
  if (kind == ParameterKind::ImageIndex) {
    const std::unique_ptr<render::AsyncImageLoader>* loader =
        At(imageSequences_, parameterValue.imageSequenceIndex.value_or(0));
    if (!loader) return std::nullopt;
    // Interpolation can leave a fraction, so index 3.7 loads image 3.
    tamrixcore::TexturePtr texture = (*loader)->Load(std::floor(made.asNumber().value_or(0)));
    if (!texture) return std::nullopt;
    return value::Value(std::move(texture));
  }
  if (kind == ParameterKind::FormatString) {
    const std::optional<StringFormatter>* formatter =
        At(formatters_, parameterValue.formatStringIndex.value_or(0));
    if (!formatter || !*formatter) return std::nullopt;
    std::optional<std::string> text = (*formatter)->Format(made, services_.clock());
    if (!text) return std::nullopt;
    out = value::Value(std::move(*text));
  }
  // Applies to formatted and plain text alike. Only text whose prefix has a root in the file
  // service is made an absolute path; other text, or a path that cannot be assembled, goes through
  // unchanged.
  if (const std::string* text = out.asString()) {
    const std::string_view prefix = corelib::PathPrefixOf(*text);
    if (!prefix.empty() && !services_.files.GetRoot(prefix).empty())
      if (std::optional<std::string> full = services_.files.PathAssembly(*text))
        out = value::Value(std::move(*full));
  }
  return out;
}

// Sets one key without mixing. A failed value is logged and not set, so the parameter keeps what
// the effect last received.
void PostEffectRender::SetKey(render::PostEffect& effect, const Parameter& parameter, const Key& key,
                              const ParameterValue& parameterValue) {
  const std::optional<value::Value> finished =
      key.made ? Finish(parameter.kind, *key.made, parameterValue) : std::nullopt;
  if (!finished) {
    core::ERROR("failed to wrap value");
    return;
  }
  effect.Set(parameter.name, *finished);
}

// Frame numbers come in from 1 and are compared from 0: a track with start 10 and duration 5 runs
// for frameIndex 11 to 15. When two active tracks set the same parameter, the later one in the
// list wins.
void PostEffectRender::Update(std::int64_t frameIndex) {
  const auto frame = static_cast<double>(frameIndex - 1);
  // Disabling comes first, so an effect whose track has ended goes off without a record of the
  // previous frame. It also comes before the show test, so hidden effects stay off.
  for (const auto& effect : postEffects_)
    if (effect && effect->post) effect->Disable();
  if (!show_) return;
  for (const Track& track : tracks_) {
    if (!(track.start <= frame && frame < track.start + track.duration)) continue;
    std::shared_ptr<render::PostEffect>* effect = At(postEffects_, track.materialIndex);
    const Material* material = At(materials_, track.materialIndex);
    // A wrong index matters only while its track is active; it then ends the frame's remaining
    // tracks too.
    if (!effect || !*effect || !material) {
      core::ERROR("incorrect material index");
      return;
    }
    (*effect)->Enable();
    for (const ParameterValue& value : track.values) UpdateParameterValue(frame, value, **effect, *material);
  }
}

// Finds the pair of keys around the frame and sets one value, held or mixed. It relies on keys in
// ascending time, since the first and last entries are taken as the ends of the table.
void PostEffectRender::UpdateParameterValue(double frame, const ParameterValue& parameterValue,
                                            render::PostEffect& postEffect, const Material& material) {
  const Parameter* parameter = At(material.parameters, parameterValue.parameterIndex);
  if (!parameter) {
    core::ERROR("incorrect parameter index");
    return;
  }
  const std::vector<Key>& table = parameterValue.table;
  // Before the first key nothing is set, so the parameter keeps its earlier value.
  if (table.empty() || frame < table.front().time) return;
  for (std::size_t k = 0; k + 1 < table.size(); ++k) {
    const Key& from = table[k];
    const Key& to = table[k + 1];
    // Passing this test means to.time is greater than from.time, so the division below cannot be
    // by zero. Two keys at the same time are passed over as a pair.
    if (!(from.time <= frame && frame < to.time)) continue;
    if (!parameterValue.interpolate) {
      SetKey(postEffect, *parameter, from, parameterValue);
      return;
    }
    // Both ends must have been made. Keys at 0 and 10 with values 1 and 3 give t = 0.5 and the
    // value 2 at frame 5.
    const std::optional<value::Value> mixed =
        from.made && to.made ? std::optional<value::Value>(Interpolate(
                                   *from.made, *to.made, (frame - from.time) / (to.time - from.time)))
                             : std::nullopt;
    // Finishing follows the mixing, so an image index or a number to be formatted is interpolated
    // as a number first.
    const std::optional<value::Value> finished =
        mixed ? Finish(parameter->kind, *mixed, parameterValue) : std::nullopt;
    if (!finished) {
      core::ERROR("failed to wrap value");
      return;
    }
    postEffect.Set(parameter->name, *finished);
    return;
  }
  // From the last key on its value holds. A table of one key skips the loop and is handled here
  // alone.
  if (frame >= table.back().time) SetKey(postEffect, *parameter, table.back(), parameterValue);
}

// Hiding takes effect at once, while showing only sets the flag: the next Update enables the
// effects whose tracks are active.
void PostEffectRender::SetShow(bool show) {
  show_ = show;
  if (show) return;
  for (const auto& effect : postEffects_)
    if (effect && effect->post) effect->Disable();
}

void PostEffectRender::Release() {
  core::LOG("PostEffectRender:Release");
  // Effects are deleted through the camera that created them, and the list is then cleared, so a
  // second call has nothing left to delete.
  for (const auto& effect : postEffects_)
    if (effect && effect->post && camera_) camera_->DeletePostEffect(*effect);
  postEffects_.clear();
}

}  // namespace glimmora::filter
