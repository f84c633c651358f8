/*
 * Converts a loosely typed part table into a PartRecord. Small readers return an optional for each
 * key, and ReadPartRecord decides which gaps reject the part and which take a default. The
 * overload with a fault text runs the plain reader first and goes back over the table only after a
 * failure, so the checks in FaultsOf have to match the conditions that reject a part.
 * ReadCompressRoot works separately on the package's own table.
 */
#include "sticker/sticker2d/part_record.h"

#include "sticker/headtarget/config_keys.h"
#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {
namespace {

std::optional<double> NumberKey(const value::Value& record, const char* key) {
  return KeyOf(record, key).asNumber();
}

std::optional<std::int64_t> IntegerKey(const value::Value& record, const char* key) {
  return KeyOf(record, key).asInteger();
}

// An entry counts only when x, y and index are all readable, so no half-filled anchor enters the
// mean that AnchorOf takes.
std::optional<AnchorEntry> ReadAnchorEntry(const value::Value& entry) {
  const auto x = NumberKey(entry, "x"), y = NumberKey(entry, "y");
  const auto index = IntegerKey(entry, "index");
  if (!x || !y || !index) return std::nullopt;
  return AnchorEntry{*x, *y, *index};
}

// A faulty entry is skipped once a whole one has been kept, but a faulty first entry empties the
// result. With entries good, bad, good two anchors remain; with bad, good there are none and the
// part is rejected.
std::vector<AnchorEntry> ReadAnchors(const value::Value& position) {
  std::vector<AnchorEntry> anchors;
  for (const value::Value& entry : ListEntries(KeyOf(position, "positionX"))) {
    if (auto anchor = ReadAnchorEntry(entry))
      anchors.push_back(*anchor);
    else if (anchors.empty())
      return {};  // the first entry must be whole
  }
  return anchors;
}

// Looks at the front entry alone: when that one is incomplete the result is nothing, even if a
// later entry is whole.
std::optional<AnchorEntry> FirstEntryOf(const value::Value& list) {
  const std::vector<value::Value> entries = ListEntries(list);
  if (entries.empty()) return std::nullopt;
  return ReadAnchorEntry(entries.front());
}

// Both points are needed to measure a distance, so one unreadable point drops the whole scale and
// GeometryOf keeps its default of 1.
std::optional<ScalePoints> ReadScale(const value::Value& part) {
  const value::Value scaleX = KeyOf(KeyOf(part, "scale"), "scaleX");
  const auto a = FirstEntryOf(KeyOf(scaleX, "pointA"));
  const auto b = FirstEntryOf(KeyOf(scaleX, "pointB"));
  if (!a || !b) return std::nullopt;
  return ScalePoints{*a, *b};
}

// The first two entries are width and height; further entries are ignored. Fewer than two, or one
// that is not a number, gives nothing, and the sticker then takes the size from its frame reader.
std::optional<FrameSize> ReadOriginalSize(const value::Value& part) {
  const std::vector<value::Value> size = ListEntries(KeyOf(part, "original_image_size"));
  if (size.size() < 2 || !size[0].asNumber() || !size[1].asNumber()) return std::nullopt;
  return FrameSize{*size[0].asNumber(), *size[1].asNumber()};
}

// triggerType stays optional while the other keys get defaults, because the play rules treat a
// missing trigger type differently from 0.
void ReadTriggerKeys(const value::Value& part, PartRecord& record) {
  record.triggerType = IntegerKey(part, "triggerType");
  record.triggerLoop = IntegerKey(part, "triggerLoop").value_or(0);
  record.triggerDelay = IntegerKey(part, "triggerDelay").value_or(0);
  record.triggerStop = KeyOf(part, "triggerStop").asBoolean().value_or(false);
}

// "a string", "an integer": the kind of a value as a message says it.
std::string KindOf(const value::Value& value) {
  const std::string_view kind = value::KindName(value.kind());
  // The empty test comes first because front() on an empty view is undefined.
  const bool vowel = !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(kind);
}

// What is wrong with each required key of a part that cannot be read: "width is missing",
// "height is a string, not a number", ...
std::string FaultsOf(const value::Value& part, bool anchorsRead) {
  std::string faults;
  const auto add = [&faults](const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; };
  // These two cases return at once, since listing each key as missing would hide the real cause.
  if (part.isAbsent()) return "the part is missing";
  if (!part.isTable()) return "the part is " + KindOf(part) + ", not a record";
  // Tests a key with the same conversion the reader uses, so a number that asInteger refuses is
  // reported for positionType but not for width.
  const auto check = [&](const char* key, bool integer) {
    const value::Value value = KeyOf(part, key);
    const bool fits = integer ? value.asInteger().has_value() : value.asNumber().has_value();
    if (fits) return;
    const char* wanted = integer ? "a whole number" : "a number";
    add(value.isAbsent() ? std::string(key) + " is missing"
                         : std::string(key) + " is " + KindOf(value) + ", not " + wanted);
  };
  check("width", false);
  check("height", false);
  check("positionType", true);
  check("positionRelationType", true);
  if (!anchorsRead) add("position.positionX has no first entry with the numbers x, y and index");
  return faults;
}

}  // namespace

std::optional<PartRecord> ReadPartRecord(const value::Value& part, std::string& fault) {
  std::optional<PartRecord> record = ReadPartRecord(part);
  // Written only on failure; after a success the caller's text is unchanged. The anchors are read
  // again because the failed record is gone.
  if (!record) fault = FaultsOf(part, !ReadAnchors(KeyOf(part, "position")).empty());
  return record;
}

std::optional<PartRecord> ReadPartRecord(const value::Value& part) {
  const auto width = NumberKey(part, "width"), height = NumberKey(part, "height");
  const auto positionType = IntegerKey(part, "positionType");
  const auto relation = IntegerKey(part, "positionRelationType");
  PartRecord record;
  record.anchors = ReadAnchors(KeyOf(part, "position"));
  if (!width || !height || !positionType || !relation || record.anchors.empty()) return std::nullopt;
  record.frame = {*width, *height};
  record.positionType = *positionType;
  // ForeGround parts get relation 0 whatever the table says, yet the key must still be present,
  // because the check above has already run.
  record.positionRelationType = *positionType == sticker2ddefine::positionType::ForeGround ? 0 : *relation;
  record.blendMode = IntegerKey(part, "blendMode").value_or(sticker2ddefine::blendMode::Normal);
  record.zPosition = NumberKey(part, "zPosition");
  record.scale = ReadScale(part);
  record.originalImageSize = ReadOriginalSize(part);
  record.targetFPS = NumberKey(part, "targetFPS").value_or(30);
  ReadTriggerKeys(part, record);
  return record;
}

// Anything but a table gives nothing, which callers can tell apart from a table whose keys are all
// absent: that one gives a CompressRoot with split false.
std::optional<CompressRoot> ReadCompressRoot(const value::Value& compressRoot) {
  if (!compressRoot.isTable()) return std::nullopt;
  CompressRoot root;
  root.ext = TextKey(compressRoot, "compress_ext");
  root.split = KeyOf(compressRoot, "compress_split").asBoolean().value_or(false);
  root.rgbFix = TextKey(compressRoot, "compress_rgb_fix");
  root.alphaFix = TextKey(compressRoot, "compress_alpha_fix");
  return root;
}

}  // namespace glimmora::sticker::sticker2d
