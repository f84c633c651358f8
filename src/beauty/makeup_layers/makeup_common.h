#pragma once
// The vocabulary of editor-made makeup layers: the regions a layer paints (MakeupType), their display
// names as the inspector shows them and error texts name a layer, each region's box in the makeup
// template and its face-mesh region of the recognition component, the person choice and the lip
// finishes.
//
// Regions: NONE 1 "无", FULLFACE 2 "全人脸", CHEEK 3 "脸颊", EYEBROW_LEFT 4 "左眉毛", EYEBROW_RIGHT 5
// "右眉毛", EYE_LEFT 6 "左眼部", EYE_RIGHT 7 "右眼部", LIPS 8 "唇部", IRIS_LEFT 9 "左眼瞳", IRIS_RIGHT 10
// "右眼瞳", 11 "左睫毛" and 12 "右睫毛" (the lashes).
#include <cstdint>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "value/table.h"

namespace glimmora::beauty::makeup_common {

// The regions, numbered from 1.
enum : std::int64_t {
  NONE = 1,
  FULLFACE,
  CHEEK,
  EYEBROW_LEFT,
  EYEBROW_RIGHT,
  EYE_LEFT,
  EYE_RIGHT,
  LIPS,
  IRIS_LEFT,
  IRIS_RIGHT,
  LASH_LEFT,
  LASH_RIGHT
};

// A row of makeup_uv_offset: the region's box in the template (pixels) and its face-mesh region.
struct UvOffset {
  maths::vector2 position;
  maths::vector2 size;
  std::int64_t faceMeshType;
  maths::vector4 box() const { return {position.x, position.y, size.x, size.y}; }
};

// The row (1 to 11, region - 1), or absent.
std::optional<UvOffset> makeup_uv_offset(std::int64_t row);
// The region's row (regions 2 to 12), or absent.
std::optional<UvOffset> RegionRow(std::int64_t region);

// The region's display name; empty for a value that is no region.
std::string DisplayName(std::int64_t region);

// The lists as scripts and the inspector read them: {key = display name, value = number}, in value
// order.
value::TablePtr makeup_types();
value::TablePtr faceId();            // "Face1" 1, "Face2" 2, "Face3" 3
value::TablePtr lip_quality_type();  // "滋润" 1, "珠光" 2, "雾面" 3

}  // namespace glimmora::beauty::makeup_common
