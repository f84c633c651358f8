// The video-template entries of `main`: mask videos, morphs and the elapsed time go to the
// video-template manager (`wembamanager`), lyrics and quotations to the photo-to-video template
// manager (`quillmeremanager`), unchanged.
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/features/feature_operations.h"

namespace glimmora::camera {
namespace {

VideoTemplateOperations* Videos(CameraEntry& entry) {
  return OperationsOf<VideoTemplateOperations>(entry.Features(), Feature::Wemba);
}

PhotoTemplateOperations* Photos(CameraEntry& entry) {
  return OperationsOf<PhotoTemplateOperations>(entry.Features(), Feature::QuillMere);
}

TemplateTextLists ListsOf(const value::Values& args) {
  return {value::Arg(args, 0), value::Arg(args, 1), value::Arg(args, 2),
          value::Arg(args, 3), value::Arg(args, 4), value::Arg(args, 5)};
}

// The lyric set is picked by the number of texture ids; another count sets nothing.
void SetLyric(PhotoTemplateOperations& photos, const TemplateTextLists& lists) {
  const std::optional<int> set = LyricSetFor(lists.Count());
  if (!set) return;
  for (std::int64_t i = 1; i <= lists.Count(); ++i) photos.SetLyricElement(*set, i, lists.Element(i));
}

void SetQuotation(PhotoTemplateOperations& photos, const TemplateTextLists& lists) {
  for (std::int64_t i = 1; i <= lists.Count(); ++i) photos.SetQuotationElement(i, lists.Element(i));
}

// Binds an entry that hands its arguments to the photo-to-video manager and answers true.
void BindPhotoEntry(CameraEntry& entry, std::string_view name,
                    void (*call)(PhotoTemplateOperations&, const value::Values&)) {
  entry.Bind(name, [&entry, call](const value::Values& args) {
    if (PhotoTemplateOperations* photos = Photos(entry)) call(*photos, args);
    return Answer(true);
  });
}

void BindVideoEntries(CameraEntry& entry) {
  entry.Bind("SetMaskVideoTexture", [&entry](const value::Values& args) {
    if (VideoTemplateOperations* videos = Videos(entry))
      videos->SetMaskVideoTexture(value::Arg(args, 0), value::Arg(args, 1));
    if (PhotoTemplateOperations* photos = Photos(entry))
      photos->SetMaskVideoTexture(value::Arg(args, 0), value::Arg(args, 1));
    return Answer(true);
  });
  // A manager without mask sequences answers true, as the absent one does.
  entry.Bind("DoMorph", [&entry](const value::Values& args) {
    VideoTemplateOperations* videos = Videos(entry);
    return Answer(!videos || videos->DoMorph(value::Arg(args, 0), value::Arg(args, 1), value::Arg(args, 2)));
  });
  entry.Bind("UpdateTessalyMaterial", [&entry](const value::Values&) {
    VideoTemplateOperations* videos = Videos(entry);
    return Answer(!videos || videos->UpdateTessalyMaterial());
  });
  entry.Bind("SetElapsedTime", [&entry](const value::Values& args) {
    if (VideoTemplateOperations* videos = Videos(entry)) videos->SetElapsedTime(NumberArg(args, 0));
    return Answer(true);
  });
}

}  // namespace

void BindTemplateEntries(CameraEntry& entry) {
  BindVideoEntries(entry);
  BindPhotoEntry(entry, "SetLyric",
                 [](PhotoTemplateOperations& p, const value::Values& a) { SetLyric(p, ListsOf(a)); });
  BindPhotoEntry(entry, "SetQuotation",
                 [](PhotoTemplateOperations& p, const value::Values& a) { SetQuotation(p, ListsOf(a)); });
  BindPhotoEntry(entry, "ShowLyric", [](PhotoTemplateOperations& p, const value::Values& a) {
    p.ShowLyric(value::Arg(a, 0).truthy());
  });
  BindPhotoEntry(entry, "ClearLyric",
                 [](PhotoTemplateOperations& p, const value::Values&) { p.ClearLyric(); });
  BindPhotoEntry(entry, "ShowQuotation", [](PhotoTemplateOperations& p, const value::Values& a) {
    p.ShowQuotation(value::Arg(a, 0).truthy());
  });
  BindPhotoEntry(entry, "ClearQuotation",
                 [](PhotoTemplateOperations& p, const value::Values&) { p.ClearQuotation(); });
}

}  // namespace glimmora::camera
