#pragma once
// The avatar's blendshape weights as the host reads them: for each entry of the weights map (name ->
// weight), its name, a blank, its weight in the general form with at most 14 significant digits
// ("%.14g": 1 gives "1", 0.25 "0.25", one third "0.33333333333333"), a blank. An empty map gives the
// empty text; entries whose key is no text or whose value is no number are skipped. The order is the
// map's own.
#include <cstdint>
#include <string>

namespace glimmora::value {
class Table;
}

namespace glimmora::pages::vtuber {

std::string BlendShapeText(const value::Table& weights);
// The number of entries BlendShapeText writes.
std::int64_t BlendShapeCount(const value::Table& weights);
// One weight as BlendShapeText writes it.
std::string WeightText(double weight);

}  // namespace glimmora::pages::vtuber
