#pragma once
// A valid scene bundle whose fields all name one stored text: its "Data" entry (a "table") holds
// `fields` members "f1".."fN" whose values are one TString table over one text of `textSize` bytes.
// A buffer barely larger than the text stands for a decoded form `fields` times the text.
#include <cstddef>
#include <string>

namespace glimmora::testing {

std::string SharedTextBundle(std::size_t textSize, int fields);

// The shape that tests/data/corpus/bundle/shared_text.bin holds: a 1 MiB text named by 2,500 fields.
inline constexpr std::size_t kSharedTextCorpusSize = std::size_t{1} << 20;
inline constexpr int kSharedTextCorpusFields = 2500;

}  // namespace glimmora::testing
