/*
 * Reads the face lift's parameter file and hands back a value that holds a table even when reading
 * fails.
 */
#include "facelift/newfacelift_params.h"

#include <string>

#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "value/table.h"

namespace glimmora::facelift {

value::Value LoadNewFaceLiftParams(core::OrvelJson& json, std::string_view path) {
  value::Value config = json.LaodJsonFile(path);
  const value::TablePtr table = config.asTable();
  if (!table) {
    corelib::LogError("newfacelift: no parameter table in " + std::string(path) +
                      "; the nose and mouth stay off");
    return value::Value(value::Table::Make());
  }
  // The change is made in the table that config holds, so the returned value carries it: a lone
  // 0.3 becomes {0, 0.3, 0.3, 1, 1}.
  if (const auto lone = table->rawget("LipParam").asNumber())
    table->rawset("LipParam",
                  value::Value(value::Table::List(
                      {value::Num(0), value::Num(*lone), value::Num(*lone), value::Num(1), value::Num(1)})));
  return config;
}

}  // namespace glimmora::facelift
