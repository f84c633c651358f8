#pragma once
// The blueprint readers (blueprint_reading.h lists them), one per stored type name. Each reads its
// record where it lies; the first of the reader's arguments holds the record's table only in the
// memory form.
#include "core/bundle/record_view.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint {

class BlueNodeClasses;
struct GraphMakers;

value::Value onBluePrint(const core::bundle::RecordView& record, const value::Values& args);
// The graph kinds beside BluePrint are made by the makers of the runtime the readers are installed in.
value::Value onBlueScene(const core::bundle::RecordView& record, const value::Values& args,
                         const GraphMakers& makers);
value::Value onBlueFunction(const core::bundle::RecordView& record, const value::Values& args,
                            const GraphMakers& makers);
value::Value onBlueFtnLib(const core::bundle::RecordView& record, const value::Values& args,
                          const GraphMakers& makers);
value::Value onBlueEventDispatcher(const core::bundle::RecordView& record, const value::Values& args);
value::Value onBlueVariableInfo(const core::bundle::RecordView& record, const value::Values& args);
value::Value onBlueFunctionInfo(const core::bundle::RecordView& record, const value::Values& args);
// Nodes are made from the classes of the runtime the reader is installed in.
value::Value onBlueNode(const core::bundle::RecordView& record, const value::Values& args,
                        const BlueNodeClasses& classes);
value::Value OnBlueNil(const core::bundle::RecordView& record, const value::Values& args);
// The member filler of stored pin infos: every collected member through its descriptor, then the
// pin info's _OnDeserialize.
void FillPinInfo(const value::Value& pinInfo, const value::Value& attributes, const value::Value& nodes);

// The link records of a blueprint record without `_version`, moved to the current keys; the record
// then reads as version 1. A record with `_version` is left as it is.
void MigrateLinkRecords(value::Table& attributes);

}  // namespace glimmora::blueprint
