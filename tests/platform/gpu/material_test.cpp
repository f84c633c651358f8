// The material text format and materials on the device: parsing, shader assembly, compile errors,
// the program cache and parameters by slot name.
#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "platform/material_text/material_definition.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/gpu_materials.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using testing::SharedDevice;

// The particle material text exactly as the particle node writes it, with two vertex parts and no
// fragment parts.
std::string ParticleText() {
  // The order and the exact spelling matter: the test below expects fifteen includes and compares
  // the first and last paths letter by letter. A name added at either end, or respelled there, has
  // to be changed in that test as well.
  const char* includes[] = {"billboardtransform", "emittersoftinout",  "emitteroutputs",    "emitterspeed",
                            "emitterstretch",     "emittersize",       "emitterage",        "emittercolor",
                            "transform",          "emitteruv",         "sampling",          "outputs",
                            "emitter_stretch",    "emittervertex_cpu", "emitterfragmet_cpu"};
  std::string text;
  for (const char* name : includes)
    text += std::string("#include \"comm:documents/material/shaders/") + name + ".shader\"\n";
  // Each keyword keeps its leading # and is followed by blanks and a material name. All four lines
  // name SimpleParticle, the one block defined below, so four lighting entries share a single
  // define.
  for (const char* keyword : {"#LIGHTING_AMBIENT_FORWARD_SINGLE", "#LIGHTING_DIRECTION_FORWARD_SINGLE",
                              "#LIGHTING_POINT_FORWARD_SINGLE", "#LIGHTING_SPOT_FORWARD_SINGLE"})
    text += std::string(keyword) + "    SimpleParticle\n";
  // No line break follows #END_DEFINE, so the text's last character is the last letter of that
  // word. The truncation test relies on this: every cut shorter than the whole text leaves the
  // block unclosed. The key and value spellings are the ones the parser is tested with elsewhere
  // here, ALPAH_MODE included, so they are part of the format.
  text +=
      "#MATERIAL_DEFINE SimpleParticle\n"
      "RENDER_QUEUE = TRANSPARENT\n"
      "COLOR_MASK = COLOR_RGBA\n"
      "ALPAH_MODE = { ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA , SRC_ALPHA, ONE }\n"
      "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }\n"
      "STENCIL_MODE = {STENCIL_OFF}\n"
      "VERTEX_SHADER = {\n"
      "\"A\",\n"
      "\"B\",\n"
      "}\n"
      "FRAGMENT_SHADER = {\n"
      "}\n"
      "#END_DEFINE";
  return text;
}

TEST(MaterialFormat, TheParticleMaterialTextIsOneInstance) {
  LogCapture log;
  // The second argument is only a name for the source, used in log messages; the text itself is
  // the first argument. The ASSERT lines that follow stop the test before an empty result is
  // dereferenced or front, back or an index is used on a list that is too short.
  auto definition = material_text::ParseMaterial(ParticleText(), "particle");
  ASSERT_TRUE(definition);
  ASSERT_EQ(definition->includes.size(), 15u);
  EXPECT_EQ(definition->includes.front(), "comm:documents/material/shaders/billboardtransform.shader");
  EXPECT_EQ(definition->includes.back(), "comm:documents/material/shaders/emitterfragmet_cpu.shader");
  ASSERT_EQ(definition->lighting.size(), 4u);
  // The stored keyword still carries its #, while the run of blanks between it and the material
  // name belongs to neither field.
  EXPECT_EQ(definition->lighting[1].keyword, "#LIGHTING_DIRECTION_FORWARD_SINGLE");
  EXPECT_EQ(definition->lighting[1].material, "SimpleParticle");
  ASSERT_EQ(definition->defines.size(), 1u);
  const material_text::MaterialDefine& define = definition->defines[0];
  EXPECT_EQ(define.name, "SimpleParticle");
  EXPECT_EQ(define.state.queue, material_text::RenderQueue::Transparent);
  // The extra parentheses are needed here and in the comparisons below: the preprocessor doesn't
  // treat braces as grouping, so the commas inside them would otherwise split the value into
  // several macro arguments.
  EXPECT_EQ(define.state.color_mask, (material_text::ColorMask{true, true, true, true}));
  EXPECT_EQ(define.state.blend,
            (material_text::BlendState{
                true, material_text::BlendFactor::SrcAlpha, material_text::BlendFactor::OneMinusSrcAlpha,
                material_text::BlendFactor::SrcAlpha, material_text::BlendFactor::One}));
  // The fields don't follow the order of the text. DRAW_MODE lists the mask before the test, while
  // DepthState holds the test first and the write flag second, so DEPTH_MASK_OFF with
  // DEPTH_TEST_ON becomes {true, false, Less}.
  EXPECT_EQ(define.state.depth, (material_text::DepthState{true, false, material_text::CompareFunc::Less}));
  EXPECT_EQ(define.state.cull, material_text::CullMode::Off);
  EXPECT_FALSE(define.state.stencil.enabled);
  EXPECT_EQ(define.vertex_parts, (std::vector<std::string>{"A", "B"}));
  // An empty FRAGMENT_SHADER list is accepted by the parser. Needing at least one part per stage
  // is a rule of material creation on the device, checked in
  // MissingIncludesAndFilesAnswerNoMaterial.
  EXPECT_TRUE(define.fragment_parts.empty());
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST(MaterialFormat, StatesAndParametersParse) {
  // The first block sets every state away from plain values, and the second is empty. Their order
  // matters for the last check: state carried over from First would show up in Second.
  auto definition = material_text::ParseMaterial(
      "// a comment line\n"
      "#MATERIAL_DEFINE First\n"
      "RENDER_QUEUE = OVERLAY   // trailing comment\n"
      "COLOR_MASK = COLOR_RG\n"
      "ALPAH_MODE = { ALPAH_BLEND, ONE, ONE }\n"
      "DRAW_MODE = { CULL_FACE_BACK, DEPTH_MASK_ON, DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }\n"
      "STENCIL_MODE = { STENCIL_ON, EQUAL, 1, 255, KEEP, KEEP, REPLACE }\n"
      "VERTEX_SHADER = { \"V\" }\n"
      "FRAGMENT_SHADER = { \"F1\", \"F2\" }\n"
      "PARAMETERS = { SCALE = 0.5, TINT = 1 0.5 0.25 1 }\n"
      "#END_DEFINE\n"
      "#MATERIAL_DEFINE Second\n"
      "#END_DEFINE\n",
      "states");
  ASSERT_TRUE(definition);
  ASSERT_EQ(definition->defines.size(), 2u);
  const material_text::RenderState& s = definition->defines[0].state;
  EXPECT_EQ(s.queue, material_text::RenderQueue::Overlay);
  EXPECT_EQ(s.color_mask, (material_text::ColorMask{true, true, false, false}));
  // The text gives two factors only, yet all four are expected to be One, so the alpha pair has to
  // be filled in as well. Exactly one factor is refused, as the fault cases further down show.
  EXPECT_EQ(s.blend,
            (material_text::BlendState{true, material_text::BlendFactor::One, material_text::BlendFactor::One,
                                       material_text::BlendFactor::One, material_text::BlendFactor::One}));
  EXPECT_EQ(s.depth, (material_text::DepthState{true, true, material_text::CompareFunc::LessEqual}));
  EXPECT_EQ(s.cull, material_text::CullMode::Back);
  // After the enabled flag, the values stand in the order of the text: the comparison, the two
  // numbers 1 and 255, then the three operations, with REPLACE last.
  EXPECT_EQ(s.stencil, (material_text::StencilState{
                           true, material_text::CompareFunc::Equal, 1, 255, material_text::StencilOp::Keep,
                           material_text::StencilOp::Keep, material_text::StencilOp::Replace}));
  const auto& defaults = definition->defines[0].defaults;
  ASSERT_EQ(defaults.size(), 2u);
  EXPECT_EQ(defaults[0].first, "SCALE");
  // std::get throws when the variant holds another type, so this checks the kind as well as the
  // value. Exact comparison works because 0.5, like the 0.25 below, has an exact binary form.
  EXPECT_EQ(std::get<float>(defaults[0].second), 0.5f);
  EXPECT_EQ(std::get<maths::vector4>(defaults[1].second), maths::vector4(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(definition->defines[1].state, material_text::RenderState{})
      << "a define starts from the default state";
}

TEST(MaterialFormat, ParametersDeclareTheirKinds) {
  // The count of bare numbers picks the kind, from one for Float to four for Vec4, and RANGE and
  // the texture words name theirs outright. The list runs over two lines, so the parser has to
  // read on until the closing brace.
  auto definition = material_text::ParseMaterial(
      "#MATERIAL_DEFINE M\n"
      "PARAMETERS = { A = 1, B = 1 2, C = 1 2 3, D = 1 2 3 4,\n"
      "  E = RANGE 0 2 5, F = RANGE -1 1, _MainTex = TEXTURE2D, SKY = TEXTURECUBE }\n"
      "#END_DEFINE\n",
      "kinds");
  ASSERT_TRUE(definition);
  const material_text::MaterialDefine& define = definition->defines[0];
  const std::pair<const char*, material_text::ParameterKind> wanted[] = {
      {"A", material_text::ParameterKind::Float},
      {"B", material_text::ParameterKind::Vec2},
      {"C", material_text::ParameterKind::Vec3},
      {"D", material_text::ParameterKind::Vec4},
      {"E", material_text::ParameterKind::FloatRange},
      {"F", material_text::ParameterKind::FloatRange},
      {"_MainTex", material_text::ParameterKind::Texture2D},
      {"SKY", material_text::ParameterKind::TextureCube}};
  // The lengths must agree before the loop indexes both lists side by side; declared keeps the
  // order in which the text names the parameters.
  ASSERT_EQ(define.declared.size(), std::size(wanted));
  for (size_t i = 0; i < std::size(wanted); ++i) {
    EXPECT_EQ(define.declared[i].name, wanted[i].first);
    EXPECT_EQ(define.declared[i].kind, wanted[i].second) << wanted[i].first;
  }
  // E is RANGE 0 2 5: floor 0, ceil 2 and a starting value of 5. F is RANGE -1 1, which has bounds
  // but no starting value.
  EXPECT_EQ(define.declared[4].floor, 0.0f);
  EXPECT_EQ(define.declared[4].ceil, 2.0f);
  EXPECT_EQ(define.declared[5].floor, -1.0f);
  // Textures and a range without a value give no uniform default; a range's value is held in it.
  ASSERT_EQ(define.defaults.size(), 5u);
  // Eight parameters are declared, but F, _MainTex and SKY add no default, which leaves A, B, C, D
  // and E, with E at index 4. Its value 5 lies above the ceil of 2 and is therefore held as 2.
  EXPECT_EQ(define.defaults[4].first, "E");
  EXPECT_EQ(std::get<float>(define.defaults[4].second), 2.0f);
  // In turn: a range with one bound, a ceil below its floor, one number too many, an unknown
  // texture word, and a value without a name. Each must refuse the whole material, not just drop
  // the parameter.
  for (const char* bad : {"X = RANGE 1", "X = RANGE 2 1", "X = RANGE 0 1 2 3", "X = TEXTURE3D", "= 1"}) {
    LogCapture log;
    EXPECT_FALSE(material_text::ParseMaterial(
        std::string("#MATERIAL_DEFINE M\nPARAMETERS = { ") + bad + " }\n#END_DEFINE\n", "m"))
        << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "for PARAMETERS")) << bad;
  }
}

TEST(MaterialFormat, AQueueNameMayGiveAPlaceWithinTheQueue) {
  struct Case {
    const char* value;
    material_text::RenderQueue queue;
    int place;
  };
  // The sign is accepted with blanks around it or with none, and a queue name alone gives place 0.
  // The place is kept apart from the queue, so OVERLAY-2 stays in Overlay with an offset of -2.
  for (const Case& c : {Case{"BACKGROUND + 1", material_text::RenderQueue::Background, 1},
                        Case{"OVERLAY-2", material_text::RenderQueue::Overlay, -2},
                        Case{"TRANSPARENT", material_text::RenderQueue::Transparent, 0}}) {
    auto definition = material_text::ParseMaterial(
        std::string("#MATERIAL_DEFINE M\nRENDER_QUEUE = ") + c.value + "\n#END_DEFINE\n", "queue");
    ASSERT_TRUE(definition) << c.value;
    EXPECT_EQ(definition->defines[0].state.queue, c.queue) << c.value;
    EXPECT_EQ(definition->defines[0].state.queueOffset, c.place) << c.value;
  }
}

TEST(MaterialFormat, GeneratedPassBlocksParseAsWritten) {
  // A generated pass block: a lighting line of blanks and tabs, "ALPAH_MODE =" without a blank, the
  // blend factors written behind a switched-off blend, two blanks after "DRAW_MODE =", a line of a tab
  // alone, and the stage lists on the lines after their keys; an "#OUTPUT TRUE" line among the includes.
  struct Case {
    const char* blend;
    bool blends;
    bool output;
  };
  // Both cases write the same four blend factors, so only the first word decides whether blending
  // is enabled. The output flag changes along with it, which also covers a text with no #OUTPUT
  // line: it must read as false.
  for (const Case& c : {Case{"ALPAH_OFF", false, true}, Case{"ALPAH_BLEND", true, false}}) {
    SCOPED_TRACE(c.blend);
    std::string text = "#include \"comm:documents/material/shaders/outputs.shader\"\n";
    if (c.output) text += "\n#OUTPUT TRUE\n";
    text += std::string("#LIGHTING_DIRECTION_FORWARD_SINGLE \t\tPass\n#MATERIAL_DEFINE Pass\n") +
            "\tRENDER_QUEUE = OPAQUE+2\n\tCOLOR_MASK = COLOR_RGB\n\tALPAH_MODE ={ " + c.blend +
            ", SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }\n"
            "\tDRAW_MODE =  { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }\n"
            "\tSTENCIL_MODE = {STENCIL_OFF}\n\t\n\tVERTEX_SHADER = \n    { \"A\", \"B\" }\n"
            "\tFRAGMENT_SHADER = \n    { \"C\" }\n#END_DEFINE\n\n";
    // Created anew on each pass, so a message from one case can't decide the result of the other.
    LogCapture log;
    auto definition = material_text::ParseMaterial(text, "generated");
    ASSERT_TRUE(definition);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "generated"));
    EXPECT_EQ(definition->output, c.output);
    ASSERT_EQ(definition->lighting.size(), 1u);
    EXPECT_EQ(definition->lighting[0].material, "Pass");
    // at(0) throws on an empty list instead of reading past its end, so a missing block fails the
    // test.
    const material_text::MaterialDefine& define = definition->defines.at(0);
    EXPECT_EQ(define.state.queueOffset, 2);
    EXPECT_FALSE(define.state.color_mask.a);
    EXPECT_EQ(define.state.blend.enabled, c.blends);
    EXPECT_EQ(define.state.cull, material_text::CullMode::Off);
    EXPECT_FALSE(define.state.depth.write);
    EXPECT_EQ(define.vertex_parts, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(define.fragment_parts, (std::vector<std::string>{"C"}));
  }
}

TEST(MaterialFormat, FaultsAreLoggedWithSourceAndLine) {
  struct Case {
    const char* text;
    const char* logged;
  } cases[] = {
      {"", "material bad.material line 1: no #MATERIAL_DEFINE block"},
      {"#include comm:x.shader\n", "line 1: #include needs a quoted path"},
      {"\n#MATERIAL_DEFINE\n", "line 2: #MATERIAL_DEFINE needs a name"},
      {"#MATERIAL_DEFINE M\nRENDER_QUEUE = SIDEWAYS\n#END_DEFINE\n",
       "line 2: bad value \"SIDEWAYS\" for RENDER_QUEUE"},
      {"#MATERIAL_DEFINE M\nRENDER_QUEUE = BACKGROUND + one\n#END_DEFINE\n",
       "bad value \"BACKGROUND + one\" for RENDER_QUEUE"},
      {"#MATERIAL_DEFINE M\nALPAH_MODE = { ALPAH_BLEND, ONE }\n#END_DEFINE\n", "line 2: bad value"},
      {"#MATERIAL_DEFINE M\nDRAW_MODE = { DEPTH_FUNCTION_SOMETIMES }\n#END_DEFINE\n",
       "bad value \"DEPTH_FUNCTION_SOMETIMES\" for DRAW_MODE"},
      {"#MATERIAL_DEFINE M\nVERTEX_SHADER = { \"a b\" }\n#END_DEFINE\n", "for VERTEX_SHADER"},
      {"#MATERIAL_DEFINE M\nVERTEX_SHADER = { \"V\"\n", "has no closing }"},
      {"#MATERIAL_DEFINE M\nRENDER_QUEUE = OPAQUE\n", "#MATERIAL_DEFINE M has no #END_DEFINE"},
      {"#MATERIAL_DEFINE M\nPARAMETERS = { X = 1 2 3 4 5 }\n#END_DEFINE\n", "for PARAMETERS"},
      {"#MATERIAL_DEFINE M\njust words\n#END_DEFINE\n", "line 2: expected KEY = value"},
      {"stray\n", "line 1: unexpected line \"stray\""},
      {"#OUTPUT MAYBE\n", "line 1: #OUTPUT takes TRUE or FALSE"},
      {"#MATERIAL_DEFINE M\nALPAH_MODE = { ALPAH_OFF, ONE, SOMETIMES }\n#END_DEFINE\n", "for ALPAH_MODE"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(material_text::ParseMaterial(c.text, "bad.material")) << c.text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.text << "\nwanted: " << c.logged;
  }
  // An unknown key is not a fault: the definition is still made and the key is only warned about.
  // A misspelt known key would therefore pass as a warning, unlike a bad value for a known key,
  // which refuses the material.
  LogCapture log;
  EXPECT_TRUE(material_text::ParseMaterial("#MATERIAL_DEFINE M\nSHININESS = 3\n#END_DEFINE\n", "m"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown key SHININESS ignored"));
}

// The parser answers a definition and logs no error, or answers none and logs an error naming the
// source; it answers whether it made a definition.
bool ParsedOrLoggedError(std::string_view text, const std::string& source) {
  LogCapture log;
  const bool parsed = material_text::ParseMaterial(text, source).has_value();
  // Comparing two booleans for inequality makes this an exclusive or: a definition together with
  // an error fails, and so does no definition without an error. EXPECT is needed rather than
  // ASSERT, since the fatal macros return no value and can't be used in a function that returns
  // bool.
  EXPECT_NE(parsed, log.Contains(LogLevel::Error, "material " + source)) << text;
  return parsed;
}

TEST(MaterialFormat, TruncatedAndDamagedTextIsParsedOrRefusedWithALoggedError) {
  const std::string text = ParticleText();
  // The last #END_DEFINE is the one that closes the block. Because the text stops right there,
  // defineEnd equals text.size(), and only the full length may parse.
  const size_t defineEnd = text.rfind("#END_DEFINE") + std::string_view("#END_DEFINE").size();
  // The bound is inclusive, so the loop runs from the empty text to the whole one. It passes
  // through cuts inside keywords, quotes and braces, and even one that ends in #END_DEFIN, which
  // must not count as the end of the block.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    const bool parsed = ParsedOrLoggedError(std::string_view(text).substr(0, cut), "cut");
    if (cut < defineEnd) {
      EXPECT_FALSE(parsed) << "cut at " << cut << " ends before the definition does";
    }
  }
  EXPECT_TRUE(ParsedOrLoggedError(text, "whole"));
  // Every seventh character is overwritten, in a fresh copy each time, so the damage never adds
  // up.
  for (size_t i = 0; i < text.size(); i += 7) {
    std::string damaged = text;
    // The string holds the eight characters that have a meaning in the format. As 7 and 8 share no
    // factor, the index runs through all of them: i = 0 gives 0, 7 gives 7, 14 gives 6, 21 gives
    // 5, and so on.
    damaged[i] = "{}=\",\n#/"[i % 8];
    // The answer is ignored on purpose: some damage leaves the text valid, for example a changed
    // letter within a path. What must hold is the pairing of result and log, which the helper
    // checks itself.
    ParsedOrLoggedError(damaged, "damaged");
  }
}

TEST(GpuMaterial, ShaderCompileErrorsAreLoggedWithPathAndDriverMessage) {
  auto& device = SharedDevice();
  const std::string path = testing::WriteBrokenMaterial("broken_shader");
  LogCapture log;
  EXPECT_FALSE(device.CreateMaterialFromFile(path));
  // The three parts have to appear in one and the same error line. Separate Contains calls could
  // each be satisfied by a different message, so the captured lines are searched by hand.
  bool found = false;
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Error && line.text.find("material " + path) != std::string::npos &&
        line.text.find("fragment shader does not compile") != std::string::npos &&
        line.text.find("syntax error") != std::string::npos)
      found = true;
  EXPECT_TRUE(found) << "the path and the driver's message are logged";
  // The device goes on working.
  RenderTargetHandle target = testing::MakeTarget(device, 4, 4);
  // Filling a new target with green and reading it back shows that the failed compile left the
  // shared device usable for later work.
  testing::Fill(device, target, {0, 1, 0, 1});
  EXPECT_EQ(testing::PixelText(*device.ReadPixels(target), 1, 1), "(0, 255, 0, 255)");
  device.DestroyRenderTarget(target);
}

TEST(GpuMaterial, MissingIncludesAndFilesAnswerNoMaterial) {
  auto& device = SharedDevice();
  // The cases fail at different stages: an include that resolves but has no file, a path climbing
  // out with .. that is refused before any reading, and a block without FRAGMENT_SHADER. The last
  // has nothing wrong as text; it is refused because no fragment stage can be built from it.
  struct Case {
    std::string text;
    std::string logged;
  } cases[] = {
      {"#include \"comm:documents/material/shaders/absent.shader\"\n#MATERIAL_DEFINE M\nVERTEX_SHADER = { "
       "\"V\" "
       "}\nFRAGMENT_SHADER = { \"F\" }\n#END_DEFINE\n",
       "include comm:documents/material/shaders/absent.shader cannot be read"},
      {"#include \"comm:../../etc/passwd\"\n#MATERIAL_DEFINE M\nVERTEX_SHADER = { \"V\" }\nFRAGMENT_SHADER = "
       "{ "
       "\"F\" }\n#END_DEFINE\n",
       "cannot be resolved"},
      {"#MATERIAL_DEFINE M\nVERTEX_SHADER = { \"V\" }\n#END_DEFINE\n",
       "VERTEX_SHADER and FRAGMENT_SHADER must each name at least one part"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(device.CreateMaterialFromText(c.text, "test:m.material"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
  }
  LogCapture log;
  // Here the material file itself is absent, so the message names the material's path instead of
  // an include's.
  EXPECT_FALSE(device.CreateMaterialFromFile("comm:documents/material/absent.material"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "material comm:documents/material/absent.material cannot be read"));
}

TEST(GpuMaterial, ProgramsAreCompiledOncePerSource) {
  auto& device = SharedDevice();
  MaterialHandle first = device.CreateMaterialFromFile(testing::kBlit);
  // Counted after the first material exists, because the device is shared and its cache may
  // already hold programs, this one included. Only growth from here on would mean a second
  // compile.
  const size_t programs = device.CachedProgramCount();
  MaterialHandle second = device.CreateMaterialFromFile(testing::kBlit);
  // A different material file, so the equal program below shows that the cache goes by the shader
  // source and not by the path of the material.
  MaterialHandle plain = device.CreateMaterialFromFile("comm:documents/material/imageblit.material");
  ASSERT_TRUE(first && second && plain);
  EXPECT_NE(first, second) << "each material keeps its own values";
  EXPECT_EQ(device.GetProgram(first), device.GetProgram(second));
  EXPECT_EQ(device.GetProgram(first), device.GetProgram(plain)) << "same shader text, same program";
  EXPECT_EQ(device.CachedProgramCount(), programs);
  // Three handles share one program but are separate materials, so each is destroyed on its own.
  for (auto m : {first, second, plain}) device.DestroyMaterial(m);
}

TEST(GpuMaterial, ParametersBySlotNameWithDefaultsAndKindChecks) {
  auto& device = SharedDevice();
  MaterialHandle flat = device.CreateMaterialFromFile(testing::kFlat);
  ASSERT_TRUE(flat);
  EXPECT_TRUE(device.HasUniform(flat, "FLAT_COLOR"));
  EXPECT_TRUE(device.HasUniform(flat, "MATRIX_MVP"));
  EXPECT_FALSE(device.HasUniform(flat, "TEXTURE_DIFFUSE"));
  // No value has been set yet, so this white is the material's default. The check has to come
  // before the SetParameter calls below, which replace it.
  EXPECT_EQ(std::get<maths::vector4>(*device.GetParameter(flat, "FLAT_COLOR")), maths::vector4(1, 1, 1, 1));
  EXPECT_EQ(device.GetRenderState(flat)->queue, material_text::RenderQueue::Opaque);

  LogCapture log;
  // A value of the wrong kind is refused and logged when it is set, not later at the draw.
  EXPECT_FALSE(device.SetParameter(flat, "FLAT_COLOR", 0.5f));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a float does not fit the vec4 uniform FLAT_COLOR"));
  EXPECT_TRUE(device.SetParameter(flat, "POST_EFFECT_ALPHA", 1.0f))
      << "values the shader does not read are kept";
  EXPECT_EQ(std::get<float>(*device.GetParameter(flat, "POST_EFFECT_ALPHA")), 1.0f);
  // A handle that names no material gives false. The value itself would fit the uniform, so only
  // the handle can be the reason.
  EXPECT_FALSE(device.SetParameter(MaterialHandle{424242}, "FLAT_COLOR", maths::vector4(1)));

  // Each draw uses the values in force when it is issued.
  RenderTargetHandle a = testing::MakeTarget(device, 4, 4);
  RenderTargetHandle b = testing::MakeTarget(device, 4, 4);
  FullScreenPass pass;
  pass.material = flat;
  // Both draws use the same material and the same pass object, with the colour changed in between,
  // and the pixels are read only after both. If values were looked up later than the draw call,
  // target a would come out blue as well.
  ASSERT_TRUE(device.SetParameter(flat, "FLAT_COLOR", maths::vector4(1, 0, 0, 1)));
  pass.target = a;
  device.Clear(a, clear::kAll, {0, 0, 0, 1});
  ASSERT_TRUE(device.DrawFullScreen(pass));
  ASSERT_TRUE(device.SetParameter(flat, "FLAT_COLOR", maths::vector4(0, 0, 1, 1)));
  pass.target = b;
  device.Clear(b, clear::kAll, {0, 0, 0, 1});
  ASSERT_TRUE(device.DrawFullScreen(pass));
  EXPECT_EQ(testing::PixelText(*device.ReadPixels(a), 2, 2), "(255, 0, 0, 255)");
  EXPECT_EQ(testing::PixelText(*device.ReadPixels(b), 2, 2), "(0, 0, 255, 255)");
  // Blending by the material's state: half-transparent green over blue.
  pass.parameters = {{"FLAT_COLOR", maths::vector4(0, 1, 0, 0.5f)}};
  ASSERT_TRUE(device.DrawFullScreen(pass));
  auto blended = *device.ReadPixels(b);
  // Green at alpha 0.5 over blue gives 0.5 × 255 = 127.5 in both channels, hence 128 with a
  // tolerance of 2 for rounding. The material blends although its queue is Opaque: the queue
  // doesn't decide the blending.
  EXPECT_NEAR(blended.at(2, 2)[1], 128, 2);
  EXPECT_NEAR(blended.at(2, 2)[2], 128, 2);
  // The device outlives this test, so whatever was created on it is given back here.
  device.DestroyRenderTarget(a);
  device.DestroyRenderTarget(b);
  device.DestroyMaterial(flat);
}

}  // namespace
}  // namespace glimmora::gpu
