#pragma once
// What the per-type face-lift drivers (four-type and fifteen-type) read and edit in their parameter
// tables, and the face window both place their face quads on.
#include <cstdint>
#include <optional>
#include <string_view>

#include "facelift/module_args.h"
#include "facelift/newfacelift_warp.h"
#include "value/value.h"

namespace glimmora::facelift::driver_config {

// A number key of the table (absent when missing or not a number).
std::optional<float> NumberOf(const value::Value& config, std::string_view key);
// Entry (1-based) of a list key, when the key holds a number there.
std::optional<float> ListNumberOf(const value::Value& config, std::string_view key, std::int64_t entry);
// A number key / 100 (absent when missing).
value::Value Hundredths(const value::Value& degrees);
void SetNumber(value::Value& config, std::string_view key, double v);
// Entry 1 or 2 of FaceFallOff; a table without the key gets both entries at the value.
void SetFaceFallOff(value::Value& config, std::int64_t entry, double degrees);
// The face box padded by a tenth of its width and height on every side, as a zoom window.
FaceWindow PaddedWindow(const Bbox& box);

}  // namespace glimmora::facelift::driver_config
