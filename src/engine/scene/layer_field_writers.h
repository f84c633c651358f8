#pragma once
// The bundle field writers of "Layer" (nodes) and "LayerMask" (cameras): unsigned 64-bit masks are
// stored as the text of their decimal digits, all of them, so that reading the text back gives the
// same mask. The runtime holds a mask in an integer value with the same 64 bits.
#include <cstdint>
#include <string>
#include <utility>

#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::engine {

// ("string", the decimal digits) of a mask value; (absent, absent) for anything else.
std::pair<value::Value, value::Value> WriteLayerMask(const value::Value& value);
std::string LayerMaskText(std::uint64_t mask);
// Registers both writers with the bundle system, once per runtime (later calls do nothing); the
// engine layer does it when it installs (the scene extension step). A name that has a field writer
// already keeps it.
void RegisterLayerFieldWriters(runtime::Runtime& runtime);

}  // namespace glimmora::engine
