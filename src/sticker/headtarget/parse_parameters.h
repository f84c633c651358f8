#pragma once
// ParseParameters (`parameters`): the one record handed to every ParseConfig of one package load, so
// that a key one parse sets is seen by the parses after it. The entry fills the package folder and
// the version; each container writes its headIndex and groupID just before it parses (the shared
// container clears them); the entry stores the decoded scene description when the package names
// one. Keys elements or hosts add of their own (the mini-game's gameId) go into `keys`.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::sticker {

class FaceMesh;

struct ParseParameters {
  std::string folder;             // the package folder (element 1)
  std::optional<double> version;  // 3 for "3.0"; the numeric value otherwise (element 2)
  std::optional<std::int64_t> headIndex;
  std::optional<std::int64_t> groupID;
  value::Value metascene;  // the decoded scene description, or absent
  value::TablePtr keys = value::Table::Make();
  // Written by a face-overlay manager before each of its overlays parses: its face mesh, the
  // entry's place in its list (from 1) and, in version 1, the z position of the whole key.
  std::shared_ptr<FaceMesh> facecoverpri;
  std::optional<std::int64_t> addIndex;
  std::optional<double> zPos;
};

}  // namespace glimmora::sticker
