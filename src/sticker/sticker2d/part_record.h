#pragma once
// The keys of one 2D part (one value of a package's parts map) and of the package's compress_root,
// read once into plain values. Both sticker versions read the same record; each takes the keys it
// uses (version "3.0" ignores the trigger keys, version 1 ignores targetFPS).
#include <cstdint>
#include <optional>
#include <vector>

#include "sticker/sticker2d/frame_probe.h"
#include "sticker/sticker2d/placement.h"
#include "value/value.h"

namespace glimmora::sticker::sticker2d {

struct ScalePoints {
  AnchorEntry pointA, pointB;
};

struct PartRecord {
  FrameSize frame;                   // width, height
  std::vector<AnchorEntry> anchors;  // position.positionX
  std::optional<ScalePoints> scale;  // scale.scaleX
  std::int64_t positionType = 0;
  std::int64_t positionRelationType = 0;  // forced to 0 for ForeGround parts
  std::int64_t blendMode = 0;
  std::optional<double> zPosition;
  std::optional<std::int64_t> triggerType;
  std::int64_t triggerLoop = 0;
  std::int64_t triggerDelay = 0;
  bool triggerStop = false;
  std::optional<FrameSize> originalImageSize;
  double targetFPS = 30;
};

// The record, or nothing when a required key is missing: width, height, position.positionX with a
// first entry holding x, y and index, positionType, positionRelationType. Later positionX entries
// without all three fields are left out.
std::optional<PartRecord> ReadPartRecord(const value::Value& part);
// The same, saying in `fault` which required keys are missing or of the wrong kind when it fails.
std::optional<PartRecord> ReadPartRecord(const value::Value& part, std::string& fault);

// The package's compress_root, or nothing when it is absent or no record.
std::optional<CompressRoot> ReadCompressRoot(const value::Value& compressRoot);

}  // namespace glimmora::sticker::sticker2d
