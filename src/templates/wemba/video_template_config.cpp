/*
 * Turns the JSON tables of a package configuration into plain structs, filling in defaults and
 * gathering faults on the way. ReadVideoTemplateConfig walks the section, handing each key-point
 * entry to ReadEntry and the base video to ReadBaseVideo. Both gather faults in a collector of
 * their own, derive their holds flag from it and then pass it up to the section's collector. A
 * fault does not stop the reading, so the result can carry a config and a failed loads answer
 * together.
 */
#include "templates/wemba/video_template_config.h"

#include <cctype>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "templates/config_faults.h"
#include "templates/wemba/defined.h"
#include "value/table.h"

namespace glimmora::templates::wemba {
namespace {

using value::Value;

using Faults = ConfigFaults;

std::string EntryName(int position) {
  return "cout_out KeyPointFiles entry " + std::to_string(position);
}

std::optional<double> Number(const Value& value) {
  return value.asNumber();
}

// A whole number, whether stored as integer or as a real of integral value.
std::optional<std::int64_t> Whole(const Value& value) {
  return value.isNumeric() ? value.asInteger() : std::nullopt;
}

// With folder "pkg/" and written "a.json", joined is "pkg/a.json". fullPath is filled only when
// PackagePath accepts the pair, so callers must be ready for none.
PackageFile Resolve(runtime::Runtime& runtime, const std::string& folder, const std::string& written) {
  PackageFile file{written, folder + written, std::nullopt};
  const corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  if (std::optional<std::string> inside = corelib::IFileSystem::PackagePath(folder, written))
    file.fullPath = files.PathAssembly(*inside);
  return file;
}

// Location against the grid, in the order of its three checks; a refused coordinate stays 1.
void ReadLocation(const Value& location, std::int64_t rows, std::int64_t cols, keypoints::SplitInfo& split,
                  Faults& faults) {
  // The grid is stored before the early returns, so an entry with no Location or a malformed one
  // still carries it.
  split.rows = rows;
  split.cols = cols;
  if (location.isAbsent()) return;
  const value::Table* list = location.tablePointer();
  if (!list || list->length() != 2) {
    faults.Error("Split location config error: should provide row and col two value");
    return;
  }
  // Each coordinate is judged by itself, counting from 1. On a grid of 2 rows and 2 cols, [2, 3]
  // sets the row to 2, refuses the col and adds one fault.
  const std::optional<std::int64_t> row = Whole(list->rawget(1)), col = Whole(list->rawget(2));
  if (row && *row >= 1 && *row <= rows)
    split.row = *row;
  else
    faults.Error("Split location config error: the row out of range");
  if (col && *col >= 1 && *col <= cols)
    split.col = *col;
  else
    faults.Error("Split location config error: the col out of range");
}

void ReadMaterial(const Value& material, std::int64_t version, KeyPointEntry& entry, Faults& faults) {
  // The version's default goes in first and a given Name overwrites it, so the shader check below
  // covers whichever name ends up in use.
  entry.materialName = version == 2 ? "SimpleV2" : "Simple";
  if (const value::Table* table = material.tablePointer()) {
    if (std::optional<std::string> name = ConfigText(table->rawget("Name"))) entry.materialName = *name;
    if (std::optional<std::string> mode = ConfigText(table->rawget("AlphaMode"))) entry.alphaMode = *mode;
  }
  if (!defined::Shaders(entry.materialName))
    faults.Error(EntryName(entry.position) + ": Material Name " + entry.materialName +
                 " is no shader section");
  if (!defined::AlphaMode(entry.alphaMode))
    faults.Error(EntryName(entry.position) + ": Material AlphaMode " + entry.alphaMode + " is no alpha mode");
}

KeyPointEntry ReadEntry(runtime::Runtime& runtime, const Value& stored, int position,
                        const VideoTemplateConfig& config, Faults& section) {
  // A fresh collector for each entry makes holds speak for this entry alone; faults of earlier
  // entries are already in section.
  Faults faults;
  KeyPointEntry entry;
  entry.position = position;
  const value::Table* table = stored.tablePointer();
  const Value none;
  // A stored value that is no table reads as an entry without keys: the missing Path is a fault
  // and the other fields fall back to their defaults.
  const auto get = [&](std::string_view key) { return table ? table->rawget(key) : none; };
  if (std::optional<std::string> path = ConfigText(get("Path")))
    entry.path = Resolve(runtime, config.folder, *path);
  else
    faults.Error(EntryName(position) + ": no Path");
  entry.channel = ConfigText(get("Channel"));
  entry.isText = get("IsText").truthy();
  ReadMaterial(get("Material"), config.version, entry, faults);
  entry.customID = Whole(get("CustomID"));
  ReadLocation(get("Location"), config.rows, config.cols, entry.split, faults);
  if (const value::Table* morph = get("Morph").tablePointer())
    entry.morph =
        MorphConfig{Number(morph->rawget("DefaultMorphTime")), Number(morph->rawget("DefaultShowTime"))};
  if (const value::Table* portrait = get("LivePortrait").tablePointer()) {
    LivePortraitConfig live{
        Number(portrait->rawget("StartTime")), Number(portrait->rawget("LastTime")), "", {}};
    if (std::optional<std::string> animation = ConfigText(portrait->rawget("AnimationPath"))) {
      live.AnimationPath = *animation;
      // A refused animation path adds no fault: animationFullPath stays none and the entry can
      // still hold.
      live.animationFullPath = Resolve(runtime, config.folder, *animation).fullPath;
    }
    entry.livePortrait = live;
  }
  // Morph wins when both tables are present; livePortrait then stays filled but does not decide
  // the kind.
  entry.kind = entry.morph          ? SequenceKind::Morph
               : entry.livePortrait ? SequenceKind::LivePortrait
                                    : SequenceKind::Mask;
  entry.holds = !faults.any;
  section.Take(faults);
  return entry;
}

std::optional<BaseVideoConfig> ReadBaseVideo(const Value& stored, Faults& section) {
  const value::Table* table = stored.tablePointer();
  // An absent BaseVideo, or one that is no table, is no fault. The manager takes none as the old
  // version.
  if (!table) return std::nullopt;
  Faults faults;
  BaseVideoConfig base;
  const value::Table* split = table->rawget("Split").tablePointer();
  const std::optional<std::int64_t> rows = split ? Whole(split->rawget(1)) : std::nullopt;
  const std::optional<std::int64_t> cols = split ? Whole(split->rawget(2)) : std::nullopt;
  // Rows and columns are accepted only as a pair: a Split of [2] leaves both at 1 and adds a
  // fault.
  if (rows && cols) {
    base.rows = *rows;
    base.cols = *cols;
  } else {
    faults.Error("cout_out BaseVideo: no Split of rows and columns");
  }
  const value::Table* slices = table->rawget("Slices").tablePointer();
  if (!slices) faults.Error("cout_out BaseVideo: no Slices");
  // The condition tests slices as well, so a missing list runs no round after its fault.
  for (std::int64_t i = 1; slices && i <= slices->length(); ++i) {
    const value::Table* slice = slices->rawget(i).tablePointer();
    const value::Table* location = slice ? slice->rawget("Location").tablePointer() : nullptr;
    const std::optional<std::int64_t> row = location ? Whole(location->rawget(1)) : std::nullopt;
    const std::optional<std::int64_t> col = location ? Whole(location->rawget(2)) : std::nullopt;
    // This tests presence, not value, so the base slice [0, 0] passes. A slice that lacks either
    // number is left out of the list while the later ones are still read.
    if (!row || !col) {
      faults.Error("cout_out BaseVideo slice " + std::to_string(i) + ": no Location");
      continue;
    }
    base.slices.push_back({*row, *col, slice ? ConfigText(slice->rawget("BlendMode")) : std::nullopt});
  }
  base.holds = !faults.any;
  section.Take(faults);
  return base;
}

}  // namespace

// "a/b/config.json" gives "a/b/", "config.json" gives an empty folder, "a/b" gives "a/b/" and
// "a/b/" stays as it is. A dot counts only in the last part and only with text after it, so
// "a/v1.2" is taken as a file and gives "a/".
std::string ConfigFolder(const std::string& configPath) {
  const std::size_t slash = configPath.rfind('/');
  const std::string last = configPath.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::size_t dot = last.rfind('.');
  const bool fileName = dot != std::string::npos && dot + 1 < last.size();
  if (fileName) return slash == std::string::npos ? std::string() : configPath.substr(0, slash + 1);
  return configPath.empty() || configPath.back() == '/' ? configPath : configPath + "/";
}

VideoTemplateRead ReadVideoTemplateConfig(runtime::Runtime& runtime, const std::string& configPath) {
  runtime::RuntimeScope scope(runtime);
  VideoTemplateRead read;
  const Value json = runtime.Get<core::OrvelJson>().LaodJsonFile(configPath);
  const value::Table* top = json.tablePointer();
  const value::Table* section = top ? top->rawget("cout_out").tablePointer() : nullptr;
  // A top level or cout_out that is no table ends here with loads still true and no config, which
  // the manager answers with true.
  if (!section) return read;
  Faults faults;
  VideoTemplateConfig config;
  config.folder = ConfigFolder(configPath);
  config.version = Whole(top->rawget("version")).value_or(1);
  config.isChangeRange = section->rawget("IsChangeRange").truthy();
  if (const value::Table* split = section->rawget("SplitConfig").tablePointer()) {
    // Unlike BaseVideo's Split, each key falls back to 1 by itself and without a fault: Rows 3
    // alone gives a grid of 3 by 1.
    config.rows = Whole(split->rawget("Rows")).value_or(1);
    config.cols = Whole(split->rawget("Cols")).value_or(1);
  }
  // Without a Canvas both sizes keep their 0; with one, a missing Width becomes none, so the two
  // cases stay distinct.
  if (const value::Table* canvas = section->rawget("Canvas").tablePointer()) {
    config.canvasWidth = Number(canvas->rawget("Width"));
    config.canvasHeight = Number(canvas->rawget("Height"));
  }
  // Read after the folder, version and grid, because ReadEntry takes all three from config.
  if (const value::Table* entries = section->rawget("KeyPointFiles").tablePointer()) {
    // Filled before the loop so that an empty list still counts as present, and the manager runs
    // LoadKeyPointFiles for it.
    config.keyPointFiles.emplace();
    for (std::int64_t i = 1; i <= entries->length(); ++i)
      config.keyPointFiles->push_back(
          ReadEntry(runtime, entries->rawget(i), static_cast<int>(i), config, faults));
  }
  config.baseVideo = ReadBaseVideo(section->rawget("BaseVideo"), faults);
  read.loads = !faults.any;
  read.fault = faults.first;
  read.config = std::move(config);
  return read;
}

}  // namespace glimmora::templates::wemba
