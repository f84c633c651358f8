/*
 * Turns the constant groups into nested tables: GroupTable makes one sub-table per group, and
 * MakeDefinedTable sets them beside the plain codes and paths. The tables are new at each call, so
 * a caller that changes its own leaves the others as they were.
 */
#include "detection_defined/defined.h"

namespace glimmora::detection_defined {
namespace {

// N is deduced, so a code added to a group's list reaches its sub-table by itself; a new group
// needs its own rawset in MakeDefinedTable.
template <size_t N>
value::TablePtr GroupTable(const std::array<NamedCode, N>& group) {
  value::TablePtr table = value::Table::Make();
  for (const NamedCode& entry : group) table->rawset(entry.name, value::Int(entry.value));
  return table;
}

}  // namespace

value::TablePtr MakeDefinedTable() {
  value::TablePtr d = value::Table::Make();
  d->rawset("triggerType", value::Value(GroupTable(kTriggerTypes)));
  d->rawset("handActionType", value::Int(handActionType));
  d->rawset("faceDynamicExpressType", value::Int(faceDynamicExpressType));
  d->rawset("faceDetectType", value::Int(faceDetectType));
  d->rawset("detectType", value::Value(GroupTable(kDetectTypes)));
  d->rawset("faceSegType", value::Value(GroupTable(kFaceSegTypes)));
  d->rawset("cppTypeOffset", value::Int(cppTypeOffset));
  d->rawset("MLDataType", value::Value(GroupTable(kMLDataTypes)));
  d->rawset("iris_detect_flag", value::Value(GroupTable(kIrisDetectFlags)));
  d->rawset("cnnsegFlag", value::Value(GroupTable(kCnnsegFlags)));
  d->rawset("MLInitStatus", value::Value(GroupTable(kMLInitStatus)));
  d->rawset("MLDetectMode", value::Value(GroupTable(kMLDetectModes)));
  d->rawset("zpt_model_path", value::Value(zpt_model_path));
  d->rawset("cnnseg_path", value::Value(cnnseg_path));
  d->rawset("cnnseg_modle_use", value::Value(cnnseg_modle_use));
  return d;
}

}  // namespace glimmora::detection_defined
