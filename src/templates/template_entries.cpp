// The video-template entries of `main`: mask videos, morphs and the elapsed time go to the
// video-template manager (`wembamanager`), lyrics and quotations to the photo-to-video template
// manager (`quillmeremanager`), unchanged: the lyric and quotation lists go to it whole.
#include "templates/template_entries.h"

#include "feature/entry_steps.h"
#include "feature/feature_modules.h"
#include "feature/host_entries.h"
#include "feature/operations.h"
#include "value/bound_value.h"
#include "value/class_builder.h"

namespace glimmora::templates {
namespace {

// Looked up at every call instead of being kept when the entry is bound. The result can be null,
// so each caller tests it before use.
feature::VideoTemplateOperations* Videos(feature::HostEntries& entry) {
  return entry.Features().As<feature::VideoTemplateOperations>(feature::modules::kVideoTemplates);
}

feature::PhotoTemplateOperations* Photos(feature::HostEntries& entry) {
  return entry.Features().As<feature::PhotoTemplateOperations>(feature::modules::kPhotoTemplates);
}

// Unpack fills its targets in argument order, so the order of the names in that call is the order
// in which the host has to pass the lists. Swapping two of them would mix up the values without
// any error here.
feature::TemplateTextLists ListsOf(const value::Values& args) {
  feature::TemplateTextLists lists;
  value::Unpack(args, lists.textureIds, lists.colours, lists.durations, lists.sizes, lists.positions,
                lists.isNew);
  return lists;
}

// Binds an entry that hands its arguments to the photo-to-video manager and answers true.
void BindPhotoEntry(feature::HostEntries& entry, feature::Entry name,
                    void (*call)(feature::PhotoTemplateOperations&, const value::Values&)) {
  // The handler keeps a reference to the entry, which therefore has to outlive the binding. The
  // callback is copied as a plain function pointer, so the lambdas passed in BindTemplateEntries
  // cannot capture anything.
  entry.Bind(name, [&entry, call](const value::Values& args) {
    if (feature::PhotoTemplateOperations* photos = Photos(entry)) call(*photos, args);
    return feature::Answer(true);
  });
}

void BindVideoEntries(feature::HostEntries& entry) {
  entry.Bind(feature::Entry::SetMaskVideoTexture,
             value::Unpacked([&entry](const value::Value& first, const value::Value& second) {
               // The texture goes to both managers, each tested on its own, so a missing video
               // manager does not keep it from the photo sequences.
               if (feature::VideoTemplateOperations* videos = Videos(entry))
                 videos->SetMaskVideoTexture(first, second);
               if (feature::PhotoTemplateOperations* photos = Photos(entry))
                 photos->SetMaskVideoTexture(first, second);
               return feature::Answer(true);
             }));
  // A manager without mask sequences answers true, as the absent one does.
  entry.Bind(feature::Entry::DoMorph,
             value::Unpacked([&entry](const value::Value& a, const value::Value& b, const value::Value& c) {
               feature::VideoTemplateOperations* videos = Videos(entry);
               // The short circuit keeps the call off a null manager and yields true in that case.
               // Otherwise the manager's own answer goes back to the host, unlike the entries here
               // that answer true whatever happens.
               return feature::Answer(!videos || videos->DoMorph(a, b, c));
             }));
  // Bound without Unpacked because the arguments are ignored.
  entry.Bind(feature::Entry::UpdateTessalyMaterial, [&entry](const value::Values&) {
    feature::VideoTemplateOperations* videos = Videos(entry);
    return feature::Answer(!videos || videos->UpdateTessalyMaterial());
  });
  // A time that is no number is 0.
  entry.Bind(feature::Entry::SetElapsedTime, value::Unpacked([&entry](std::optional<double> time) {
               if (feature::VideoTemplateOperations* videos = Videos(entry))
                 videos->SetElapsedTime(time.value_or(0));
               return feature::Answer(true);
             }));
}

}  // namespace

// Each photo entry only unpacks its arguments and forwards them. The test for a missing manager
// and the answer to the host are left to BindPhotoEntry, so the lambdas can take the manager by
// reference.
void BindTemplateEntries(feature::HostEntries& entry) {
  BindVideoEntries(entry);
  BindPhotoEntry(entry, feature::Entry::SetLyric,
                 [](feature::PhotoTemplateOperations& p, const value::Values& a) { p.SetLyric(ListsOf(a)); });
  BindPhotoEntry(
      entry, feature::Entry::SetQuotation,
      [](feature::PhotoTemplateOperations& p, const value::Values& a) { p.SetQuotation(ListsOf(a)); });
  BindPhotoEntry(entry, feature::Entry::ShowLyric,
                 [](feature::PhotoTemplateOperations& p, const value::Values& a) {
                   // The argument is read into a Truthy and only its flag is passed on, so the
                   // manager deals with a plain bool.
                   value::Truthy show;
                   value::Unpack(a, show);
                   p.ShowLyric(show.on);
                 });
  BindPhotoEntry(entry, feature::Entry::ClearLyric,
                 [](feature::PhotoTemplateOperations& p, const value::Values&) { p.ClearLyric(); });
  BindPhotoEntry(entry, feature::Entry::ShowQuotation,
                 [](feature::PhotoTemplateOperations& p, const value::Values& a) {
                   value::Truthy show;
                   value::Unpack(a, show);
                   p.ShowQuotation(show.on);
                 });
  BindPhotoEntry(entry, feature::Entry::ClearQuotation,
                 [](feature::PhotoTemplateOperations& p, const value::Values&) { p.ClearQuotation(); });
}

}  // namespace glimmora::templates
