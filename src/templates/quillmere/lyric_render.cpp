/*
 * Builds the quad of one text line and feeds it to its materials. The constructor registers the
 * shader slots, creates the render, its streams and its materials, and sets the outline uniforms.
 * After that, SetRenderRect keeps corners, texture coordinates and colours in plain arrays, while
 * the progress and outline setters write their uniforms at once. Update is what carries the arrays
 * into the vertex stream, together with the texture and the initial uniforms, so a new rectangle
 * shows its corners only after it.
 */
#include "templates/quillmere/lyric_render.h"

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/shader_entity.h"
#include "runtime/runtime.h"

namespace glimmora::templates::quillmere {

using namespace tamrixcore;

namespace {

// The names in this list and the next get a slot and are also published on the ShaderEntity under
// the same name. Those in kOwnUniforms get a slot and are not published.
constexpr std::string_view kSharedUniforms[] = {"EASING_PROGRESS_PRE", "EASING_PROGRESS_POST"};
constexpr std::string_view kSharedInternals[] = {"EASING_VALUE",
                                                 "ALPHA_EASING_VALUE",
                                                 "SLICE_EASING_VALUE",
                                                 "SCALE_EASING_VALUE",
                                                 "POSITION_EASING_VALUE",
                                                 "CUT_VERTICAL_EASING_VALUE",
                                                 "CUT_HORIZONTAL_EASING_VALUE",
                                                 "ALPHA_VALUE_PRE",
                                                 "ORIGIN_SCREEN_POSITION",
                                                 "POSITION_PRE",
                                                 "EASING_PROGRESS",
                                                 "KTV_EASING_VALUE",
                                                 "ROTATE_EASING_VALUE",
                                                 "INSERT_COLOR"};
constexpr std::string_view kOwnUniforms[] = {"RECT_SCALE", "OUTLINE_OFFSET", "OUTLINE_COLOR", "RECT_CENTER",
                                             "USE_ORIGIN_COLOR"};
constexpr float kOutlineScale = 0.01f, kLineScale = 0.0f;

}  // namespace

maths::vector4 OutlineColorValue(const maths::vector4& configured) {
  // The alpha has its own scale: (255, 51, 0, 50) becomes (1, 0.2, 0, 0.5).
  return {configured.x / 255.0f, configured.y / 255.0f, configured.z / 255.0f, configured.w / 100.0f};
}

LyricRender::LyricRender(runtime::Runtime& runtime, const std::string& materialText, const InitUniforms& init,
                         const std::optional<maths::vector4>& outlineColor,
                         const std::optional<maths::vector4>& outlineOffset)
    : ClipMeshRender(runtime) {
  runtime::RuntimeScope scope(runtime);
  // If the node cannot be placed, construction ends before the render and the streams are made.
  // The setters and Update test render for this case.
  if (!PlaceNode()) return;
  IMaterialSystem& slots = runtime.Get<Engine>().GetMaterialSystem();
  ShaderEntity& shared = runtime.Get<ShaderEntity>();
  for (std::string_view name : kSharedUniforms) shared.Publish(name, slots.NewParameterSlot(UNIFORM, name));
  for (std::string_view name : kSharedInternals) shared.Publish(name, slots.NewParameterSlot(INTERNAL, name));
  shared.Publish("VERTEX_COLOR", ATTRIBUTE_COLOR0);
  for (std::string_view name : kOwnUniforms) slots.NewParameterSlot(UNIFORM, name);
  // Registers the slots of the configured uniforms ahead of Build, and only stores their values;
  // they reach the render in SetInitUniformParams.
  SetInitValue(init);
  CreateRender();
  render->EraseRenderProperty(RP_SHOW);
  MakeStreams();
  // The second argument is the number of passes. With an outline, index 0 below is the outline
  // pass; without one, index 0 is the line itself, so the loop has to test the colour as well as
  // the index.
  Build(materialText, outlineColor ? 2 : 1);
  materials = render->MaterialEntities();
  for (std::size_t k = 0; k < materials.size(); ++k)
    if (materials[k])
      materials[k]->SetParameter(
          "RECT_SCALE", value::Value(maths::vector1(outlineColor && k == 0 ? kOutlineScale : kLineScale)));
  if (outlineColor) {
    SetOutlineColor(OutlineColorValue(*outlineColor));
    SetOutlineOffset(outlineOffset.value_or(kDefaultOutlineOffset));
  } else {
    // Written explicitly, so that a line without an outline does not depend on whatever value the
    // slots start with.
    SetOutlineColor(maths::vector4(0.0f));
    SetOutlineOffset(maths::vector4(0.0f));
  }
}

// Sets up the layout and the fixed size of the mesh: four vertices, six indices. The positions and
// colours pushed here are placeholders that Update replaces; the order of the texture coordinates
// has to match the order of the corners in SetRenderRect.
void LyricRender::MakeStreams() {
  vertexstream = std::make_shared<VertexStream>();
  vertexstream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  vertexstream->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertexstream->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_HALF_FLOAT, 4);
  vertexstream->ReserveBuffer(4);
  const maths::vector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    coordinates[k] = uv[k];
    vertexstream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 0});
    vertexstream->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{uv[k].x, uv[k].y});
    vertexstream->PushVertexData(ATTRIBUTE_COLOR0, std::vector<float>{0, 0, 0, 255});
  }
  indexstream = std::make_shared<IndicesStream>(IT_UINT16);
  indexstream->ReserveBuffer(6);
  // Two triangles that share the diagonal from top-left to bottom-right: 0, 2, 3 and 0, 3, 1.
  for (std::uint32_t index : {0u, 2u, 3u, 0u, 3u, 1u}) indexstream->PushIndicesData(index);
}

void LyricRender::SetProgress(float in, float out) {
  if (!render) return;
  render->SetParameter("EASING_PROGRESS_PRE", value::Value(maths::vector1(in)));
  render->SetParameter("EASING_PROGRESS_POST", value::Value(maths::vector1(out)));
}

// The position is the top-left corner and y points up, so the lower corners subtract the height.
// Position (-1, 0.5) with size (2, 1) gives x from -1 to 1, y from 0.5 down to -0.5, and the
// centre (0, 0).
void LyricRender::SetRenderRect(maths::vector2 position, maths::vector2 size, maths::vector3 colour,
                                float ownColour) {
  const float x = position.x, y = position.y, w = size.x, h = size.y;
  corners[0] = {x, y};
  corners[1] = {x + w, y};
  corners[2] = {x, y - h};
  corners[3] = {x + w, y - h};
  const maths::vector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    coordinates[k] = uv[k];
    colours[k] = colour;
  }
  if (!render) return;
  render->SetParameter("RECT_CENTER", value::Value(maths::vector4(x + w / 2.0f, y - h / 2.0f, 0.0f, 1.0f)));
  render->SetParameter("USE_ORIGIN_COLOR", value::Value(maths::vector1(ownColour)));
}

void LyricRender::SetOutlineColor(const maths::vector4& colour) {
  if (render) render->SetParameter("OUTLINE_COLOR", value::Value(colour));
}

void LyricRender::SetOutlineOffset(const maths::vector4& offset) {
  if (render) render->SetParameter("OUTLINE_OFFSET", value::Value(offset));
}

// Appends to the stored pairs and does not replace them, so a second call with the same name
// leaves two entries, and the later one wins when they are set in order.
void LyricRender::SetInitValue(const InitUniforms& init) {
  IMaterialSystem& slots = runtime_.Get<Engine>().GetMaterialSystem();
  for (const auto& [name, v] : init) {
    slots.NewParameterSlot(UNIFORM, name);
    inituniforms.emplace_back(name, v);
  }
}

void LyricRender::SetInitUniformParams() {
  if (!render) return;
  for (const auto& [name, v] : inituniforms) render->SetParameter(name, v);
}

// Uploads the whole quad on each call, whether or not the rectangle changed. The member vectors
// are cleared and refilled, which keeps their capacity from one frame to the next.
void LyricRender::Update(const TexturePtr& texture) {
  if (!render) return;
  positions_.clear();
  uvs_.clear();
  colours_.clear();
  for (int k = 0; k < 4; ++k) {
    positions_.insert(positions_.end(), {corners[k].x, corners[k].y, 0.0f, 1.0f});
    uvs_.insert(uvs_.end(), {coordinates[k].x, coordinates[k].y});
    // The stored colour is on 0 to 255 and has no alpha of its own; the vertex alpha is fixed at
    // 1.
    colours_.insert(colours_.end(),
                    {colours[k].x / 255.0f, colours[k].y / 255.0f, colours[k].z / 255.0f, 1.0f});
  }
  vertexstream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 4, positions_);
  vertexstream->ChangeVertexDataArray(ATTRIBUTE_COORDNATE0, 1, 2, uvs_);
  vertexstream->ChangeVertexDataArray(ATTRIBUTE_COLOR0, 1, 4, colours_);
  render->SetParameter("TEXTURE_DIFFUSE", value::Value(texture));
  // The initial uniforms are set again with each upload, so they override a value that was given
  // to the same name since the last Update.
  SetInitUniformParams();
  vertexstream->SetReflushInterval(1, 4);
  // Handed over last, once the three arrays hold the new data.
  render->ChangeVertexBuffer(vertexstream);
}

}  // namespace glimmora::templates::quillmere
