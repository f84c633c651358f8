#include "core/bundle/memory_form_writer.h"

#include "core/bundle/bundle_system.h"
#include "core/bundle/form_map.h"
#include "core/bundle/memory_form.h"
#include "core/bundle/straight_writer.h"
#include "core/bundle/written_objects.h"

namespace glimmora::core::bundle {
namespace {

// The memory form's tables, as the straight writer's form.
struct TableForm : FormWriting {
  using Map = FormMap;

  void Entry(FormMap& into, const Value& key, const Table& entry) { AddEntry(into, key, entry, *this); }
  void Memberless(FormMap& into, const Value& key, const Value& typeName, const Value& value) {
    AddMemberless(into, key, typeName, value, *this);
  }
  // Nothing in a maths value repeats or refers, so its map is made as it is.
  void Maths(FormMap& into, const Value& key, const std::vector<Value>& names,
             const std::array<float, kMostMathsComponents>& components, std::size_t count) {
    TablePtr map = Table::Make(0, count + 1);
    map->rawset(storedTypeName, names[0]);
    for (std::size_t i = 0; i < count; ++i)
      map->rawset(names[i + 1], Num(static_cast<double>(components[i])));
    into.Put(key, Value(std::move(map)));
  }
};

}  // namespace

TablePtr MemoryFormWriter::Write(const Value& root) {
  // An object or a container is the top class; any other root is written through its entry.
  if (!root.isHandle() && !(root.isTable() && !IsScriptObject(root)))
    return WriteMemoryForm(system_._SerializeTraverse(root), BundleSystem::Version);
  TableForm form;
  StraightWriter<TableForm> writer(system_, form);
  FormMap held(form, Value());
  writer.WriteRoot(root, held);
  const TablePtr list = held.Finish();
  const TablePtr attributes = list->at(1).asTable();
  return MemoryFormOf(attributes, attributes ? attributes->rawget(form.storedTypeName) : Value(),
                      BundleSystem::Version);
}

}  // namespace glimmora::core::bundle
