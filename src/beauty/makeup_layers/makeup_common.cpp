/*
 * Holds the fixed tables behind the makeup regions and the lookups over them. A region number
 * leads to its name through DisplayName and to its box and mesh type through RegionRow; the list
 * functions build the key and value pairs that MakeupChoiceMember reads. Numbers count from 1 on
 * the outside and from 0 in the arrays, and the lookups convert and check them.
 */
#include "beauty/makeup_layers/makeup_common.h"

#include <array>
#include <string_view>

#include "platform/vision/recognition_component.h"

namespace glimmora::beauty::makeup_common {
namespace {

using vision::RecognitionComponent;

// The position is the region number less 1, so the order must follow the region enum; the length
// also sets how many regions makeup_types lists.
constexpr std::array<std::string_view, 12> kDisplayNames = {"无",     "全人脸", "脸颊",   "左眉毛",
                                                            "右眉毛", "左眼部", "右眼部", "唇部",
                                                            "左眼瞳", "右眼瞳", "左睫毛", "右睫毛"};

// Row 1 belongs to FULLFACE, as NONE has no box. The lash rows repeat the boxes of the eye rows
// and differ only in mesh type. The two eye boxes also stand in makeup_defined.h as maskinfo, so a
// change here has to be made there too.
const std::array<UvOffset, 11>& Rows() {
  static const std::array<UvOffset, 11> rows = {{
      {{97, 188}, {814, 1000}, RecognitionComponent::cvFaceMesh_CheekAllFace + 2},
      {{88, 485}, {820, 546}, RecognitionComponent::cvFaceMesh_CheekAllFace + 1},
      {{170, 452}, {330, 150}, RecognitionComponent::cvFaceMesh_EyeBrowLash + 3},
      {{500, 452}, {330, 150}, RecognitionComponent::cvFaceMesh_EyeBrowLash + 4},
      {{140, 426}, {360, 415}, RecognitionComponent::cvFaceMesh_EyeBrowLash + 1},
      {{500, 426}, {360, 415}, RecognitionComponent::cvFaceMesh_EyeBrowLash + 2},
      {{323, 867}, {352, 225}, RecognitionComponent::cvFaceMesh_Mouth},
      {{267, 530}, {138, 139}, RecognitionComponent::cvFaceMesh_Iris + 1},
      {{596, 540}, {131, 131}, RecognitionComponent::cvFaceMesh_Iris + 2},
      {{140, 426}, {360, 415}, RecognitionComponent::cvFaceMesh_EyeBrowLash + 5},
      {{500, 426}, {360, 415}, RecognitionComponent::cvFaceMesh_EyeBrowLash + 6},
  }};
  return rows;
}

// Entries are stored from 1 without gaps, because the reader walks from 1 to the table's length.
value::TablePtr Pairs(std::initializer_list<std::pair<std::string_view, std::int64_t>> entries) {
  value::TablePtr list = value::Table::Make();
  std::int64_t at = 1;
  for (const auto& [name, number] : entries) {
    value::TablePtr pair = value::Table::Make();
    pair->rawset("key", value::Value(std::string(name)));
    pair->rawset("value", value::Int(number));
    list->rawset(value::Int(at++), value::Value(pair));
  }
  return list;
}

}  // namespace

std::optional<UvOffset> makeup_uv_offset(std::int64_t row) {
  // Checked while still signed: a row of 0 or less would become a huge index after the cast.
  if (row < 1 || row > static_cast<std::int64_t>(Rows().size())) return std::nullopt;
  return Rows()[static_cast<std::size_t>(row - 1)];
}

std::optional<UvOffset> RegionRow(std::int64_t region) {
  // NONE (1) asks for row 0 and gets nothing, LIPS (8) gets row 7, and LASH_RIGHT (12) gets row
  // 11, the last.
  return makeup_uv_offset(region - 1);
}

std::string DisplayName(std::int64_t region) {
  if (region < 1 || region > static_cast<std::int64_t>(kDisplayNames.size())) return {};
  return std::string(kDisplayNames[static_cast<std::size_t>(region - 1)]);
}

value::TablePtr makeup_types() {
  value::TablePtr list = value::Table::Make();
  for (std::int64_t region = 1; region <= static_cast<std::int64_t>(kDisplayNames.size()); ++region) {
    value::TablePtr pair = value::Table::Make();
    pair->rawset("key", value::Value(DisplayName(region)));
    pair->rawset("value", value::Int(region));
    list->rawset(value::Int(region), value::Value(pair));
  }
  return list;
}

value::TablePtr faceId() {
  return Pairs({{"Face1", 1}, {"Face2", 2}, {"Face3", 3}});
}

value::TablePtr lip_quality_type() {
  return Pairs({{"滋润", 1}, {"珠光", 2}, {"雾面", 3}});
}

}  // namespace glimmora::beauty::makeup_common
