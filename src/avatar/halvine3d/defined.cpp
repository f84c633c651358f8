/*
 * Finds the creator script for a material type and packs the header's constant arrays into one
 * table for scripts.
 */
#include "avatar/halvine3d/defined.h"

#include "value/table.h"

namespace glimmora::avatar::halvine3d {

std::string_view MaterialScript(std::string_view type) {
  for (const MaterialCreator& row : kMaterials)
    if (row.type == type) return row.script;
  // This recursion ends after one step because kMaterials has a "Default" row; without that row an
  // unknown type would recurse endlessly.
  return MaterialScript("Default");
}

value::Value DefinedTable() {
  value::TablePtr events = value::Table::Make();
  for (const EventName& event : kEvents) events->rawset(event.identifier, value::Value(event.text));
  value::TablePtr materials = value::Table::Make();
  for (const MaterialCreator& row : kMaterials) materials->rawset(row.type, value::Value(row.script));
  value::TablePtr defined = value::Table::Make();
  defined->rawset("Event", value::Value(events));
  defined->rawset("Materials", value::Value(materials));
  defined->rawset("DefaultSkeleton", value::Value(kDefaultSkeleton));
  return value::Value(defined);
}

}  // namespace glimmora::avatar::halvine3d
