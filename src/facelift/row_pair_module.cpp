/*
 * Fills the material's constant arrays from the configuration and the lenses from the landmark
 * tables, both over the lens points that PairRowsOf gives. SetParams does both at set-up, and
 * _DrawQuad then sends the values that change with the face.
 */
#include "facelift/row_pair_module.h"

#include <string>

#include "facelift/config_lists.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"

namespace glimmora::facelift {

void RowPairModule::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array para, radius;
  if (const LandmarkTables* tables = defined()) {
    const PairRows rows = PairRowsOf(*tables);
    const auto param = ReadPairs(config, Layout().paramKey, rows.count);
    const auto reach = ReadPairs(config, Layout().radiusKey, rows.count);
    // Both lists are needed: if one is short, both arrays stay empty and are still put into the
    // record below.
    if (param && reach) {
      para = PerPoint(rows.points, *param);
      radius = PerPoint(rows.points, *reach);
    } else if (rows.count > 0) {
      LogShortLists(rows.count);
    }
  }
  PutArrays(shaderParams, para, radius);
  _InitLens(config);
}

void RowPairModule::LogShortLists(std::size_t rows) const {
  corelib::LogError(std::string(Name()) + ": the parameter file lacks " + std::string(Layout().paramKey) +
                    " or " + std::string(Layout().radiusKey) + " of " + std::to_string(rows) +
                    " pairs; the picture's " + std::string(Layout().part) + " stays");
}

void RowPairModule::_InitLens(const value::Value&) {
  // Clearing first means that a set-up without landmark tables ends with no lenses rather than the
  // earlier ones.
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const PairRows rows = PairRowsOf(*tables);
  lens = RowLenses(rows.points, rows.param, rows.scale, rows.radius);
}

void RowPairModule::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  // Without the point slot nothing is sent, the strength included.
  if (Slot(Layout().slots.point) == 0) return;
  SendStrength(quadnode, face.rates);
  quadnode.SetParameter(Slot(Layout().slots.point), value::Value(LensPointArray(face.keypoints)));
}

}  // namespace glimmora::facelift
