// The glyph effect's rebuild of a 2,000-character text (20 lines of 100, each line with its own layout
// item of coordinate expressions, on a 720 x 1280 view): GlyphContent taking a new text, splitting it,
// evaluating every item's expressions and writing the half-float vertices and 16-bit indices, beside a
// plain C++ loop that writes the same vertices and indices from the layout's numbers worked out
// beforehand. Two texts alternate so that every iteration rebuilds; both sides produce equal meshes
// (checked once before timing). CPU only: the upload to the device is not part of either side.
#include <benchmark/benchmark.h>

#include <glm/gtc/packing.hpp>
#include <string>
#include <vector>

#include "posteffect/glyph/glyph_content.h"

namespace glimmora::bench {
namespace {

using posteffect::GlyphContent;
using posteffect::GlyphMesh;

constexpr int kLines = 20, kPerLine = 100;
const maths::vector2 kView(720, 1280);
constexpr const char* kMap = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string Text(char first) {
  std::string text;
  for (int line = 0; line < kLines; ++line) {
    for (int i = 0; i < kPerLine; ++i) text += kMap[(line * 7 + i * 3) % 36];
    text += '\n';
  }
  text[0] = first;
  return text;
}

std::string Mapping() {
  return std::string(R"({"row":6,"col":6,"map":")") + kMap + "\"}";
}

// Line i: cells of 6 x 8 pixels, advancing 6 pixels, the line's top-left corner at (2 px, 20 px * i).
std::string Setting() {
  std::string items = "[";
  for (int i = 0; i < kLines; ++i) {
    if (i) items += ",";
    items +=
        R"({"size":["6*pixel","8*pixel"],"spacing":["6*pixel","0"],"anchor":["0","0"],"offset":["2*pixel",")" +
        std::to_string(20 * i) + R"(*pixel"]})";
  }
  return items + "]";
}

// The same mesh written straight from the numbers.
void PlainMesh(const std::string& text, GlyphMesh& mesh) {
  mesh.positions.clear();
  mesh.coords.clear();
  mesh.indices.clear();
  const double w = 6.0 / kView.x, h = 8.0 / kView.y, x0 = 2.0 / kView.x;
  const std::uint16_t zero = glm::packHalf1x16(0.0f), one = glm::packHalf1x16(1.0f);
  int line = 0, column = 0;
  std::uint16_t base = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    const int k = static_cast<int>(std::string_view(kMap).find(c));
    const double x1 = x0 + column * w, y1 = line * 20.0 / kView.y;
    const double xs[4] = {x1, x1, x1 + w, x1 + w}, ys[4] = {y1, y1 + h, y1, y1 + h};
    const double u0 = (k % 6) / 6.0, u1 = (k % 6 + 1) / 6.0, v0 = (k / 6) / 6.0, v1 = (k / 6 + 1) / 6.0;
    const double us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v0, v1};
    for (int i = 0; i < 4; ++i) {
      mesh.positions.insert(mesh.positions.end(), {glm::packHalf1x16(static_cast<float>(xs[i])),
                                                   glm::packHalf1x16(static_cast<float>(ys[i])), zero, one});
      mesh.coords.insert(mesh.coords.end(), {glm::packHalf1x16(static_cast<float>(us[i])),
                                             glm::packHalf1x16(static_cast<float>(vs[i]))});
    }
    for (std::uint16_t o : {0, 1, 2, 2, 1, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(base + o));
    base = static_cast<std::uint16_t>(base + 4);
    ++column;
  }
}

void BM_GlyphRebuild_Content(benchmark::State& state) {
  const value::Value mapping(Mapping()), setting(Setting());
  const value::Value texts[2] = {value::Value(Text('A')), value::Value(Text('B'))};
  GlyphContent content;
  GlyphMesh plain;
  content.Update(mapping, setting, texts[0], kView);
  PlainMesh(*texts[0].asString(), plain);
  if (content.Mesh().Quads() != kLines * kPerLine || content.Mesh().positions != plain.positions ||
      content.Mesh().coords != plain.coords || content.Mesh().indices != plain.indices) {
    state.SkipWithError("the two meshes differ");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    content.Update(mapping, setting, texts[++i % 2], kView);
    benchmark::DoNotOptimize(content.Mesh().positions.data());
  }
}

void BM_GlyphRebuild_PlainLoop(benchmark::State& state) {
  const std::string texts[2] = {Text('A'), Text('B')};
  GlyphMesh mesh;
  int i = 0;
  for (auto _ : state) {
    PlainMesh(texts[++i % 2], mesh);
    benchmark::DoNotOptimize(mesh.positions.data());
  }
}

BENCHMARK(BM_GlyphRebuild_Content)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphRebuild_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::bench
