/*
 * Carries two lists of pairs from the parameter table to a quad's uniforms, for modules that
 * differ just in their layout. The arrays go into the record under the layout's entry names, and
 * the quad's set-up reads them back under the same names. An editor edit changes the table first
 * and then sends the arrays again from it.
 */
#include "facelift/pair_list_module.h"

#include "facelift/config_lists.h"
#include "facelift/utils.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"

namespace glimmora::facelift {

// Keeps a reference to the layout, not a copy, so the layout must outlive the module.
PairListModule::PairListModule(runtime::Runtime& runtime, const PairListLayout& layout)
    : LenModule(runtime), layout_(layout) {}

void PairListModule::PutArrays(ShaderParams& shaderParams, const maths::vector2array& para,
                               const maths::vector2array& radius) const {
  if (!layout_.pointEntry.empty()) shaderParams.Put(layout_.pointEntry, value::Value(maths::vector4array{}));
  shaderParams.Put(layout_.paramEntry, value::Value(para));
  shaderParams.Put(layout_.radiusEntry, value::Value(radius));
}

void PairListModule::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  if (Slot(layout_.slots.coef) == 0) return;
  if (!layout_.pointEntry.empty())
    quadnode.SetParameter(Slot(layout_.slots.point), shaderParams.Get(layout_.pointEntry));
  quadnode.SetParameter(Slot(layout_.slots.param), shaderParams.Get(layout_.paramEntry));
  quadnode.SetParameter(Slot(layout_.slots.radius), shaderParams.Get(layout_.radiusEntry));
  quadnode.SetParameter(Slot(layout_.slots.coef), value::Value(maths::vector1{0.0f}));
}

void PairListModule::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config,
                                     const ParamEdit& edit, const FaceArgs&) {
  const LandmarkTables* tables = defined();
  // Rows count from 1: the first key gives row 1, the first key plus 2 gives row 3. Without tables
  // the row is 0.
  const std::int64_t row = tables ? edit.key_index - (tables->*layout_.firstKey)() + 1 : 0;
  // The distance number is tried only when the row edit did not take the attribute.
  if (!EditRowPair(config, edit, row, layout_.paramKey, layout_.radiusKey, layout_.minRadius) &&
      !layout_.distAlphaKey.empty() && edit.attribute == "DistAlpha" && config.asTable())
    config.asTable()->rawset(layout_.distAlphaKey, value::Num(edit.value));
  ResendEditedSlots(quadnode, config,
                    {{layout_.slots.param, layout_.paramEntry}, {layout_.slots.radius, layout_.radiusEntry}});
}

// The driver's SetFields matches these values to field names by position, so their order must
// stay.
value::Values PairListModule::GetParams(const value::Value& config) const {
  const value::Value param = layout_.paramCountLog.empty()
                                 ? utils::Clone(ListOf(config, layout_.paramKey))
                                 : CloneCounted(config, layout_.paramKey, layout_.paramCountLog);
  value::Values lists{param, utils::Clone(ListOf(config, layout_.radiusKey))};
  if (!layout_.distAlphaKey.empty()) lists.push_back(ListOf(config, layout_.distAlphaKey));
  return lists;
}

}  // namespace glimmora::facelift
