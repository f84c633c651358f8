// The stylish-filter and filter-strength entries of `main`: a stylish package goes to the stylish
// loaders, the modules set up on the "Stylish" layer (the stylish chain, the sparkle effect, the line
// effect, the scripted post-effect filter and the editor stylish manager), every one of them asked.
#include "filter/stylish_entries.h"

#include "core/logging.h"
#include "feature/capabilities.h"
#include "feature/entry_steps.h"
#include "feature/feature_modules.h"
#include "feature/host_entries.h"
#include "feature/operations.h"
#include "render/queue/render_queue.h"
#include "value/class_builder.h"

namespace glimmora::filter {
namespace {

constexpr std::string_view kLayer = "Stylish";

// The stylish loaders: the modules set up on the stylish layer, in start-up order.
template <class Each>
void ForEachStylishLoader(feature::HostEntries& entry, Each&& each) {
  entry.Features().ForEachIn(entry.Features().Schedule().start,
                             [&](const feature::ModuleSpec& spec, feature::FeatureModule& module) {
                               if (spec.setup == feature::SetupKind::Layer && spec.layer == kLayer)
                                 each(module);
                             });
}

value::Values UnloadStylishFilter(feature::HostEntries& entry) {
  core::LOG("UnloadStylishFilter");
  ForEachStylishLoader(entry, [](feature::FeatureModule& loader) { loader.ReleaseResource(); });
  entry.State().stylishFilterLoaded = false;
  Queue(entry).Deactivate(kLayer);
  CollectGarbage(entry);
  return feature::Answer(true);
}

value::Values LoadStylishFilter(feature::HostEntries& entry, const std::optional<std::string>& path) {
  core::LOG("LoadStylishFilter");
  if (entry.State().stylishFilterLoaded) UnloadStylishFilter(entry);
  ActivateLayer(entry, kLayer);
  bool anyLoaded = false;
  ForEachStylishLoader(entry, [&](feature::FeatureModule& loader) {
    if (loader.LoadConfig(path ? *path : std::string())) anyLoaded = true;
  });
  entry.State().stylishFilterLoaded = anyLoaded;
  if (!anyLoaded) Queue(entry).Deactivate(kLayer);
  return feature::Answer(true);
}

}  // namespace

void BindStylishEntries(feature::HostEntries& entry) {
  entry.Bind(feature::Entry::LoadStylishFilter,
             value::Unpacked([&entry](const std::optional<std::string>& path) {
               return LoadStylishFilter(entry, path);
             }));
  entry.Bind(feature::Entry::UnloadStylishFilter,
             [&entry](const value::Values&) { return UnloadStylishFilter(entry); });
  entry.Bind(feature::Entry::SetShowStylishFilter, value::Unpacked([&entry](value::Truthy show) {
               if (!entry.State().stylishFilterLoaded) return feature::Answer(false);
               ForEachStylishLoader(entry, [&](feature::FeatureModule& loader) {
                 if (auto* showing = feature::Capability<feature::Showing>(loader)) showing->SetShow(show.on);
               });
               return feature::Answer(true);
             }));
  // A strength that is no number is 0.
  entry.Bind(feature::Entry::SetStrengthForFilter, value::Unpacked([&entry](std::optional<double> strength) {
               if (auto* filter = entry.Features().As<feature::FilterStrengthOperations>(
                       feature::modules::kPostEffectFilter))
                 filter->SetFilterStrength(strength.value_or(0));
               return feature::Answer(true);
             }));
}

}  // namespace glimmora::filter
