// Laying text out: a 32-character line shaped and rasterised into its glyph texture by the text set,
// beside the glyph mesh that RenderText builds from the same line's records (the per-call work of a
// text node whose text changes every frame).
#include <benchmark/benchmark.h>

#include "engine/nodes/text_render.h"
#include "platform/tamrixcore/text_set.h"
#include "platform/text/font_face.h"
#include "platform/text/text_line.h"

namespace {

using namespace glimmora;

constexpr const char* kLine = "The quick brown fox jumps over 3";

void BM_TextLineLayout(benchmark::State& state) {
  auto face = text::FontFace::Open(tamrixcore::DefaultFontFile());
  for (auto _ : state)
    benchmark::DoNotOptimize(text::LayOutLine(*face, kLine, 40, text::GlyphStyle::Regular));
}
BENCHMARK(BM_TextLineLayout);

void BM_TextGlyphMesh(benchmark::State& state) {
  auto face = text::FontFace::Open(tamrixcore::DefaultFontFile());
  const text::TextLine line = text::LayOutLine(*face, kLine, 40, text::GlyphStyle::Regular);
  std::vector<tamrixcore::TextGlyph> glyphs;
  for (const auto& g : line.glyphs)
    glyphs.push_back({{g.sizeX, g.sizeY}, {g.beginX, g.beginY}, {g.u0, g.v0, g.u1, g.v1}, g.blank});
  for (auto _ : state) benchmark::DoNotOptimize(engine::BuildTextNodeMesh(glyphs, 40.0f));
}
BENCHMARK(BM_TextGlyphMesh);

}  // namespace
