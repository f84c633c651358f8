#include "blueprint_nodes/editor_combo_type.h"

#include "blueprint/core/editor_mode.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {

value::ClassPtr EditorComboType(runtime::Runtime& rt, std::string_view name,
                                const std::function<void(const value::ClassPtr&)>& fill) {
  value::ClassPtr type = rt.Get<core::RttiManager>().classes().rawget(name).asClass();
  if (!type) type = core::Extend(core::types::ScriptTypes().ComboType, name);
  if (IsEditorMode()) fill(type);
  return type;
}

}  // namespace glimmora::blueprint
