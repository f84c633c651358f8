// The ten shader types as the material markup reads their texts: each gives one define, for the
// direction pass, with its queue, colour mask, blending, culling, depth writes and the stages of its
// family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/toon/toonshader.h"
#include "avatar/toon/toontype/toon_types.h"
#include "platform/corelib/log.h"
#include "platform/material_text/material_definition.h"
#include "runtime/runtime.h"
#include "toon_fixture.h"
#include "value/table.h"

namespace glimmora::avatar::toon {
namespace {

using material_text::CullMode;
using material_text::RenderQueue;

// Each type goes the whole way: table to builder, builder to text, text to the parsed definition,
// whose fields are then compared with the row. A key that the builder writes and the parser
// doesn't know fails here as well as a wrong value.
TEST_F(ToonTest, EveryShaderTypeParsesToItsRenderState) {
  struct Case {
    const char* type;
    // Picks the shader family: it decides the last include, the "#OUTPUT TRUE" line and the names
    // of the direction and fragment stages.
    bool hairLit;
    const char* define;
    RenderQueue queue;
    // The offset within the queue. The opaque queue holds eye at 0, eye_blend at 1, eyelash_blend
    // at 2 and akarami_blend at 3; hada_blend has 1 as well, but in the transparent queue.
    int place;
    bool alpha;  // the colour mask writes alpha
    bool blends;
    CullMode cull;
    bool depthWrites;
  } cases[] = {
      {"chara_akarami_blend", false, "SimpleDirectionAkaramiBlend", RenderQueue::Opaque, 3, true, true,
       CullMode::Back, false},
      {"chara_eye", false, "SimpleDirectionEye", RenderQueue::Opaque, 0, true, false, CullMode::Back, true},
      {"chara_eye_blend", false, "SimpleDirectionEyeBlend", RenderQueue::Opaque, 1, true, true,
       CullMode::Back, true},
      {"chara_eyelash_blend", false, "SimpleDirectionEyeLashBlend", RenderQueue::Opaque, 2, true, true,
       CullMode::Back, true},
      {"chara_fuku", true, "SimpleDirectionFuKu", RenderQueue::Opaque, 0, true, false, CullMode::Back, true},
      {"chara_fuku_ds", true, "SimpleDirectionFuKuDs", RenderQueue::Opaque, 0, true, false, CullMode::Off,
       true},
      {"chara_hada", false, "SimpleDirectionHada", RenderQueue::Opaque, 0, true, false, CullMode::Back, true},
      {"chara_hada_blend", false, "SimpleDirectionHadaBlend", RenderQueue::Transparent, 1, true, true,
       CullMode::Back, true},
      {"chara_hair", true, "SimpleDirectionHair", RenderQueue::Opaque, 0, true, false, CullMode::Back, true},
      {"chara_hair_ds", true, "SimpleDirectionHairDs", RenderQueue::Opaque, 0, false, false, CullMode::Off,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    toonshader builder(Materials());
    // The shader type is itself the table with the include text and the render paths, so it is
    // passed whole; a surface type would be passed by its "Shader" member. The properties stay
    // absent because only the text is under test.
    builder.Parse(value::Value(runtime::Current().Get<ToonTypes>().Get(c.type)), value::Value());
    const std::optional<std::string> text = builder.GetMatSrc();
    ASSERT_TRUE(text);
    // Starts after the builder is done, so a warning found below comes from the parsing alone.
    corelib::LogCapture log;
    // The type's name is given as the name of the text, and the search for warnings below looks
    // for that same name.
    const auto definition = material_text::ParseMaterial(*text, c.type);
    ASSERT_TRUE(definition) << *text;
    EXPECT_FALSE(log.Contains(corelib::LogLevel::Warning, c.type)) << "every key is known";
    EXPECT_EQ(definition->output, c.hairLit) << "\"#OUTPUT TRUE\" opens the hair-lit texts alone";
    // Eleven includes common to the toon materials and one for the family, which stands last.
    EXPECT_EQ(definition->includes.size(), 12u);
    EXPECT_EQ(definition->includes.back(), std::string("comm:documents/material/shaders/") +
                                               (c.hairLit ? "charahair" : "charaskin") + ".shader");
    ASSERT_EQ(definition->lighting.size(), 1u);
    EXPECT_EQ(definition->lighting[0].keyword, "#LIGHTING_DIRECTION_FORWARD_SINGLE");
    // The lighting line names the define that draws its pass, so this name and the define's name
    // below must stay equal.
    EXPECT_EQ(definition->lighting[0].material, c.define);
    ASSERT_EQ(definition->defines.size(), 1u);
    const material_text::MaterialDefine& define = definition->defines[0];
    EXPECT_EQ(define.name, c.define);
    EXPECT_EQ(define.state.queue, c.queue);
    EXPECT_EQ(define.state.queueOffset, c.place);
    EXPECT_TRUE(define.state.color_mask.r && define.state.color_mask.g && define.state.color_mask.b);
    // False for chara_hair_ds alone, whose mask is COLOR_RGB.
    EXPECT_EQ(define.state.color_mask.a, c.alpha);
    EXPECT_EQ(define.state.blend.enabled, c.blends);
    // The factors are compared only where blending is on; the line of a type with blending off
    // lists factors too.
    if (c.blends) {
      EXPECT_EQ(define.state.blend.src_color, material_text::BlendFactor::SrcAlpha);
      EXPECT_EQ(define.state.blend.dst_color, material_text::BlendFactor::OneMinusSrcAlpha);
      EXPECT_EQ(define.state.blend.src_alpha, material_text::BlendFactor::One);
      EXPECT_EQ(define.state.blend.dst_alpha, material_text::BlendFactor::One);
    }
    EXPECT_EQ(define.state.cull, c.cull);
    // From here to the stencil check the expected values are the same for the ten types, except
    // depth writes, which akarami_blend alone turns off.
    EXPECT_TRUE(define.state.depth.test);
    EXPECT_EQ(define.state.depth.write, c.depthWrites);
    EXPECT_EQ(define.state.depth.func, material_text::CompareFunc::LessEqual);
    EXPECT_FALSE(define.state.stencil.enabled);
    const std::string direction = c.hairLit ? "CharaHairVertexDir" : "CharaSkinVertexDir";
    const std::string fragment = c.hairLit ? "CharaHairSimpleFragment" : "CharaSkinFragment";
    // The stage names are compared letter for letter and in order, and the two families differ
    // only in the fourth vertex stage and the first fragment stage.
    EXPECT_EQ(define.vertex_parts,
              (std::vector<std::string>{"Base2DCoordinate", "TransfromWorldPosition", "DirectionLightVertex",
                                        direction, "VertexOutput"}));
    EXPECT_EQ(define.fragment_parts, (std::vector<std::string>{fragment, "FragmentOutput"}));
  }
}

}  // namespace
}  // namespace glimmora::avatar::toon
