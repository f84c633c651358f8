#pragma once
// The core library is written in the value model's terms: inside glimmora::core the values, tables,
// functions and class records of glimmora::value are named without qualification. Code of other
// libraries names them as value::Value, value::Table, ...
namespace glimmora::value {}

namespace glimmora::core {
using namespace ::glimmora::value;
}  // namespace glimmora::core
