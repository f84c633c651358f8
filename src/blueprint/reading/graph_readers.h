#pragma once
// The blueprint readers (blueprint_reading.h lists them), one per stored type name. Each reads its
// record where it lies; the first of the reader's arguments holds the record's table only in the
// memory form.
#include "core/bundle/record_view.h"
#include "core/value/table.h"
#include "core/value/value.h"

namespace glimmora::blueprint {

core::Value onBluePrint(const core::bundle::RecordView& record, const core::Values& args);
core::Value onBlueScene(const core::bundle::RecordView& record, const core::Values& args);
core::Value onBlueFunction(const core::bundle::RecordView& record, const core::Values& args);
core::Value onBlueFtnLib(const core::bundle::RecordView& record, const core::Values& args);
core::Value onBlueEventDispatcher(const core::bundle::RecordView& record, const core::Values& args);
core::Value onBlueVariableInfo(const core::bundle::RecordView& record, const core::Values& args);
core::Value onBlueFunctionInfo(const core::bundle::RecordView& record, const core::Values& args);
core::Value onBlueNode(const core::bundle::RecordView& record, const core::Values& args);
core::Value OnBlueNil(const core::bundle::RecordView& record, const core::Values& args);
// The member filler of stored pin infos: every collected member through its descriptor, then the
// pin info's _OnDeserialize.
void FillPinInfo(const core::Value& pinInfo, const core::Value& attributes, const core::Value& nodes);

// The link records of a blueprint record without `_version`, moved to the current keys; the record
// then reads as version 1. A record with `_version` is left as it is.
void MigrateLinkRecords(core::Table& attributes);

}  // namespace glimmora::blueprint
