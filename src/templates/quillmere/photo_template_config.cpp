/*
 * Reads the photo template's section of the JSON configuration into one PhotoTemplateConfig.
 * ReadPhotoTemplateConfig loads the file and hands each part to a small reader, most of which
 * answer with an empty optional or list when the stored value has the wrong shape. Missing
 * required parts are recorded in one shared fault collector and reading goes on, so the caller
 * gets the configuration together with a verdict and the first fault. PhotoSlice's methods derive
 * from the blend mode how a slice is drawn.
 */
#include "templates/quillmere/photo_template_config.h"

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "templates/config_faults.h"
#include "value/table.h"

namespace glimmora::templates::quillmere {
namespace {

using value::Value;

using Faults = ConfigFaults;

// The numbers of a list, in order; none when the value is no list of numbers only.
std::optional<std::vector<double>> Numbers(const Value& value) {
  // Value tables count from 1. One entry that is no number rejects the whole list, whereas an
  // empty list gives an empty vector and not none, so callers that need a certain length check it
  // themselves.
  const value::Table* list = value.tablePointer();
  if (!list) return std::nullopt;
  std::vector<double> numbers;
  for (std::int64_t i = 1; i <= list->length(); ++i) {
    const std::optional<double> number = list->rawget(i).asNumber();
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  return numbers;
}

std::optional<maths::vector4> Vector4(const Value& value) {
  const std::optional<std::vector<double>> numbers = Numbers(value);
  if (!numbers || numbers->size() != 4) return std::nullopt;
  return maths::vector4(static_cast<float>((*numbers)[0]), static_cast<float>((*numbers)[1]),
                        static_cast<float>((*numbers)[2]), static_cast<float>((*numbers)[3]));
}

std::optional<defined::LineEffect> ReadEffect(const Value& stored) {
  const value::Table* table = stored.tablePointer();
  if (!table) return std::nullopt;
  defined::LineEffect effect;
  const Value duration = table->rawget("DurationPercent");
  // A single number is stored as a list of one and a list of numbers as it stands; anything else
  // leaves the list empty.
  if (const std::optional<double> single = duration.asNumber())
    effect.DurationPercent = {*single};
  else
    effect.DurationPercent = Numbers(duration).value_or(std::vector<double>{});
  const value::Table* tweens = table->rawget("Attributes").tablePointer();
  for (std::int64_t i = 1; tweens && i <= tweens->length(); ++i) {
    const value::Table* tween = tweens->rawget(i).tablePointer();
    // An entry that is no table is skipped, but a tween with missing keys is kept, with empty text
    // and lists in their place.
    if (!tween) continue;
    effect.Attributes.push_back(defined::LineTween{
        ConfigText(tween->rawget("Name")).value_or(""),
        ConfigText(tween->rawget("Interpolation")).value_or(""),
        Numbers(tween->rawget("StartV")).value_or(std::vector<double>{}),
        Numbers(tween->rawget("EndV")).value_or(std::vector<double>{}), Vector4(tween->rawget("CoverColor")),
        Vector4(tween->rawget("CoverOutlineColor"))});
  }
  return effect;
}

// A list key's lines; `count` built-in ones when the key is absent.
std::vector<defined::LineConfig> ReadLines(const Value& stored, std::size_t count,
                                           const defined::LineConfig& builtIn) {
  // An absent key and a bad one differ: absent gives the built-in lines, while a value that is no
  // table gives no lines. Unreadable lines are dropped, so a list of 3 with one lacking its
  // OutEffect yields 2.
  if (stored.isAbsent()) return std::vector<defined::LineConfig>(count, builtIn);
  std::vector<defined::LineConfig> lines;
  const value::Table* list = stored.tablePointer();
  for (std::int64_t i = 1; list && i <= list->length(); ++i)
    if (std::optional<defined::LineConfig> line = ReadLineConfig(list->rawget(i))) lines.push_back(*line);
  return lines;
}

std::optional<EffectChain> ReadChain(const value::Table& table) {
  const Value materials = table.rawget("Materials"), tracks = table.rawget("Tracks");
  if (!materials.tablePointer() || !tracks.tablePointer()) return std::nullopt;
  return EffectChain{materials, tracks};
}

std::optional<PhotoBaseVideo> ReadBaseVideo(const Value& stored, Faults& faults) {
  const value::Table* table = stored.tablePointer();
  if (!table) return std::nullopt;
  PhotoBaseVideo base;
  const std::optional<std::vector<double>> split = Numbers(table->rawget("Split"));
  if (split && split->size() == 2)
    base.split = maths::vector2(static_cast<float>((*split)[0]), static_cast<float>((*split)[1]));
  else
    faults.Error("QuillMere BaseVideo: no Split of rows and columns");
  const value::Table* slices = table->rawget("Slices").tablePointer();
  if (!slices) faults.Error("QuillMere BaseVideo: no Slices");
  for (std::int64_t i = 1; slices && i <= slices->length(); ++i) {
    const value::Table* slice = slices->rawget(i).tablePointer();
    const std::optional<std::vector<double>> location =
        slice ? Numbers(slice->rawget("Location")) : std::nullopt;
    // A slice without exactly two numbers is a fault, yet the later slices are still read, and
    // messages keep the slice's number in the stored list.
    if (!location || location->size() != 2) {
      faults.Error("QuillMere BaseVideo slice " + std::to_string(i) + ": no Location");
      continue;
    }
    PhotoSlice made;
    made.location = maths::vector2(static_cast<float>((*location)[0]), static_cast<float>((*location)[1]));
    made.blendMode = ConfigText(slice->rawget("BlendMode")).value_or("Blend");
    // Logged only and not put into faults, so an unknown mode does not stop the template from
    // loading; Alpha then falls back to the Blend row.
    if (!made.IsBase() && !made.BlendsByEffect() && !defined::AlphaMode(made.blendMode))
      core::ERROR("QuillMere BaseVideo slice " + std::to_string(i) + ": the blend mode " + made.blendMode +
                  " is neither Blend, Add nor a blend post effect; the slice is blended as Blend");
    base.slices.push_back(std::move(made));
  }
  return base;
}

PictureRectangle ReadEntry(runtime::Runtime& runtime, const Value& stored, int number,
                           const PhotoTemplateConfig& config, Faults& faults) {
  PictureRectangle entry;
  entry.number = number;
  entry.materialName = config.version == 2 ? "SimpleV2" : "Simple";
  const value::Table* table = stored.tablePointer();
  const std::string name = "QuillMere KeyPointFiles entry " + std::to_string(number);
  const std::optional<std::string> path = table ? ConfigText(table->rawget("Path")) : std::nullopt;
  if (path) {
    // The plainly joined path stands unless PackagePath accepts the path, in which case the
    // assembled one replaces it.
    entry.path = PackageFile{*path, config.folder + *path, std::nullopt};
    if (std::optional<std::string> inside = corelib::IFileSystem::PackagePath(config.folder, *path))
      entry.path.fullPath = runtime.Get<corelib::IFileSystem>().PathAssembly(*inside);
  } else {
    faults.Error(name + ": no Path");
  }
  // The entry is returned even when incomplete, so the list keeps one element for each stored
  // entry and the numbers stay in step.
  if (!table) return entry;
  entry.channel = ConfigText(table->rawget("Channel"));
  const Value id = table->rawget("CustomID");
  entry.customID = id.isNumeric() ? id.asInteger() : std::nullopt;
  entry.effects = ReadChain(*table);
  return entry;
}

}  // namespace

bool PhotoSlice::BlendsByEffect() const {
  return !IsBase() && defined::BlendMode(blendMode).has_value();
}

std::string PhotoSlice::Queue() const {
  // Shares its test with Alpha: a slice on the plain queue also has kAlphaOff, so a change to one
  // condition needs the same change in the other.
  return IsBase() || BlendsByEffect() ? "OPAQUE" : "OPAQUE + 10";
}

std::string_view PhotoSlice::Alpha() const {
  if (IsBase() || BlendsByEffect()) return defined::kAlphaOff;
  // The fallback is evaluated and dereferenced even when the mode is found, so the table must hold
  // a Blend row.
  return defined::AlphaMode(blendMode).value_or(*defined::AlphaMode("Blend"));
}

std::optional<defined::LineConfig> ReadLineConfig(const Value& stored) {
  const value::Table* table = stored.tablePointer();
  if (!table) return std::nullopt;
  defined::LineConfig line;
  line.InEffect = ReadEffect(table->rawget("InEffect"));
  line.OutEffect = ReadEffect(table->rawget("OutEffect"));
  if (!line.InEffect || !line.OutEffect) return std::nullopt;
  line.OutlineColor = Vector4(table->rawget("OutlineColor"));
  line.OutlineOffset = Vector4(table->rawget("OutlineOffset"));
  // An outline colour without an offset gets (0.5, -0.5, 0, 0); without a colour the offset stays
  // as read, possibly none.
  if (line.OutlineColor && !line.OutlineOffset) line.OutlineOffset = maths::vector4(0.5f, -0.5f, 0.0f, 0.0f);
  return line;
}

PhotoTemplateRead ReadPhotoTemplateConfig(runtime::Runtime& runtime, const std::string& configPath) {
  runtime::RuntimeScope scope(runtime);
  PhotoTemplateRead read;
  const Value json = runtime.Get<core::OrvelJson>().LaodJsonFile(configPath);
  const value::Table* top = json.tablePointer();
  const value::Table* section = top ? top->rawget("QuillMere").tablePointer() : nullptr;
  // Without the section the result goes back as constructed, and no fault is recorded here.
  if (!section) return read;
  Faults faults;
  PhotoTemplateConfig config;
  config.folder = wemba::ConfigFolder(configPath);
  const Value version = top->rawget("version");
  // A version that is not numeric or has no integer value reads as 1. Version and folder must both
  // be set before ReadEntry runs, which uses them.
  config.version = version.isNumeric() ? version.asInteger().value_or(1) : 1;
  const value::Table* canvas = section->rawget("Canvas").tablePointer();
  const std::optional<double> width = canvas ? canvas->rawget("Width").asNumber() : std::nullopt;
  const std::optional<double> height = canvas ? canvas->rawget("Height").asNumber() : std::nullopt;
  if (width && height)
    config.canvas = maths::vector2(static_cast<float>(*width), static_cast<float>(*height));
  else
    faults.Error("QuillMere: no Canvas of Width and Height");
  config.fixedResolution = section->rawget("FixedResolution").truthy();
  config.baseVideo = ReadBaseVideo(section->rawget("BaseVideo"), faults);
  if (const value::Table* entries = section->rawget("KeyPointFiles").tablePointer()) {
    config.hasKeyPointFiles = true;
    for (std::int64_t i = 1; i <= entries->length(); ++i)
      config.keyPointFiles.push_back(
          ReadEntry(runtime, entries->rawget(i), static_cast<int>(i), config, faults));
  }
  if (const value::Table* effects = section->rawget("MainCameraEffects").tablePointer()) {
    config.mainCameraEffects = ReadChain(*effects);
    // The key may be absent without a fault, but a table lacking either half is one.
    if (!config.mainCameraEffects) faults.Error("QuillMere MainCameraEffects: no Materials and Tracks");
  }
  const defined::LineConfig& lyric = defined::Lyric_Config_Default();
  const Value one = section->rawget("Lyric");
  // An absent Lyric gives the built-in line, while one that cannot be read leaves lyric1 as it was
  // constructed, without a fault.
  if (one.isAbsent())
    config.lyric1 = {lyric};
  else if (std::optional<defined::LineConfig> line = ReadLineConfig(one))
    config.lyric1 = {*line};
  config.lyric2 = ReadLines(section->rawget("Lyric2"), 2, lyric);
  config.lyric3 = ReadLines(section->rawget("Lyric3"), 3, lyric);
  config.quotation = ReadLines(section->rawget("Quotation"), 3, defined::Quotation_Config_Default());
  // Taken after the last reader that can record a fault. The configuration is handed over even
  // when loads is false.
  read.loads = !faults.any;
  read.fault = faults.first;
  read.config = std::move(config);
  return read;
}

}  // namespace glimmora::templates::quillmere
