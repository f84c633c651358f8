#include "detection/defined/defined.h"

namespace glimmora::detection::defined {
namespace {

template <size_t N>
core::TablePtr GroupTable(const std::array<NamedCode, N>& group) {
  core::TablePtr table = core::Table::Make();
  for (const NamedCode& entry : group) table->rawset(entry.name, core::Int(entry.value));
  return table;
}

}  // namespace

core::TablePtr MakeDefinedTable() {
  core::TablePtr d = core::Table::Make();
  d->rawset("triggerType", core::Value(GroupTable(kTriggerTypes)));
  d->rawset("handActionType", core::Int(handActionType));
  d->rawset("faceDynamicExpressType", core::Int(faceDynamicExpressType));
  d->rawset("faceDetectType", core::Int(faceDetectType));
  d->rawset("detectType", core::Value(GroupTable(kDetectTypes)));
  d->rawset("faceSegType", core::Value(GroupTable(kFaceSegTypes)));
  d->rawset("cppTypeOffset", core::Int(cppTypeOffset));
  d->rawset("MLDataType", core::Value(GroupTable(kMLDataTypes)));
  d->rawset("iris_detect_flag", core::Value(GroupTable(kIrisDetectFlags)));
  d->rawset("cnnsegFlag", core::Value(GroupTable(kCnnsegFlags)));
  d->rawset("MLInitStatus", core::Value(GroupTable(kMLInitStatus)));
  d->rawset("MLDetectMode", core::Value(GroupTable(kMLDetectModes)));
  d->rawset("zpt_model_path", core::Value(zpt_model_path));
  d->rawset("cnnseg_path", core::Value(cnnseg_path));
  d->rawset("cnnseg_modle_use", core::Value(cnnseg_modle_use));
  return d;
}

}  // namespace glimmora::detection::defined
