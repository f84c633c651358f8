// The video page's subtitle entries, each forwarded one to one to the subtitle layer with the layer's
// answer, and PushResponse, the host's answer to one of the page's requests (the subtitles' emoji
// pictures among them), handed to the transaction centre.
#include "blueprint_events/transaction_center.h"
#include "camera/video/entry_arguments.h"
#include "camera/video/video_page_entry.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "value/text_form.h"

namespace glimmora::camera {

// Binds the page's subtitle calls by name: PageEntry wraps a typed lambda, the lambda calls the
// subtitle layer, and the layer's result goes back as the entry's answer. PushResponse is the
// exception, as it logs its raw arguments first and then reaches the transaction centre through
// the runtime. The layer is captured by reference and PushResponse captures this, so the entries
// must not be called after this object or its subtitles_ is gone.
void VideoPageEntry::BindSubtitleEntries() {
  // Capturing this local reference with &layer binds the lambdas to the subtitles_ object itself,
  // so they stay valid after this function returns.
  scenefx::EditorSDFSubtitleManager& layer = subtitles_;
  using Whole = std::int64_t;
  // Assigned as a plain lambda over the raw argument list, so that the log line is written before
  // any typed conversion takes place.
  entries_["PushResponse"] = [this](const value::Values& args) {
    value::Value type, id, json;
    value::Unpack(args, type, id, json);
    core::WARNING("[PushResponse] " + value::ToText(type) + "," + value::ToText(id) + "," +
                  value::ToText(json));
    // The typed entry is built anew for each call and run at once on the same arguments. Its type,
    // id and json are the converted parameters and hide the raw values of the same names outside.
    // The transaction centre is looked up at this moment, not when the entries are bound.
    return PageEntry("PushResponse", [this](Whole type, Whole id, const std::string& json) {
      runtime_.Get<blueprint_events::TransactionCenter>().Response(type, id, json);
    })(args);
  };
  // The lambda returns nothing, so unlike its neighbours this entry passes no answer of the layer
  // on.
  entries_["SetDefaultFontPaths"] = PageEntry(
      "SetDefaultFontPaths", [&layer](const value::Value& paths) { layer.SetDefaultFontPaths(paths); });
  entries_["SetPadding"] =
      PageEntry("SetPadding", [&layer](const value::Value& padding) { return layer.SetPadding(padding); });
  entries_["EnterEditState"] = PageEntry("EnterEditState", [&layer]() { return layer.EnterEditState(); });
  entries_["ExitEditState"] =
      PageEntry("ExitEditState", [&layer](value::Truthy save) { return layer.ExitEditState(save.on); });
  entries_["AddSubtitle"] =
      PageEntry("AddSubtitle", [&layer](const std::string& text, const std::optional<std::string>& font) {
        // The layer's answer is wrapped as a whole-number value in a list of one: an answer of 3
        // goes back as the single value 3.
        return value::Values{value::Int(layer.AddSubtitle(text, font))};
      });
  entries_["RemoveSubtitle"] =
      PageEntry("RemoveSubtitle", [&layer](Whole id) { return layer.RemoveSubtitle(id); });
  entries_["RemoveAllSubtitles"] =
      PageEntry("RemoveAllSubtitles", [&layer]() { return layer.RemoveAllSubtitles(); });
  entries_["SetSubtitleVisible"] = PageEntry("SetSubtitleVisible", [&layer](Whole id, value::Truthy visible) {
    return layer.SetSubtitleVisible(id, visible.on);
  });
  entries_["UpdateSubtitleResource"] = PageEntry(
      "UpdateSubtitleResource",
      [&layer](Whole id, const std::string& path) { return layer.UpdateSubtitleResource(id, path); });
  entries_["UpdateSubtitleText"] =
      PageEntry("UpdateSubtitleText",
                [&layer](Whole id, const std::string& text) { return layer.UpdateSubtitleText(id, text); });
  entries_["GetSubtitleInfo"] =
      PageEntry("GetSubtitleInfo", [&layer](Whole id) { return layer.GetSubtitleInfo(id); });
  entries_["UpdateSubtitleFontPath"] = PageEntry(
      "UpdateSubtitleFontPath",
      [&layer](Whole id, const std::string& path) { return layer.UpdateSubtitleFontPath(id, path); });
  // The colour is optional, and an empty one is handed to the layer as it is, so the layer decides
  // what a missing colour means.
  entries_["UpdateFontColor"] = PageEntry(
      "UpdateFontColor", [&layer](Whole id, const std::optional<maths::vector4>& colour, value::Truthy all) {
        return layer.UpdateFontColor(id, colour, all.on);
      });
  entries_["SetSubtitleFontPosition"] =
      PageEntry("SetSubtitleFontPosition", [&layer](Whole id, const maths::vector2& position) {
        return layer.SetSubtitleFontPosition(id, position);
      });
  entries_["SetSubtitleFontRotation"] =
      PageEntry("SetSubtitleFontRotation",
                [&layer](Whole id, double rotation) { return layer.SetSubtitleFontRotation(id, rotation); });
  entries_["SetSubtitleFontScale"] =
      PageEntry("SetSubtitleFontScale", [&layer](Whole id, double scale, value::Truthy all) {
        return layer.SetSubtitleFontScale(id, scale, all.on);
      });
  entries_["UpdateSubtitleTimeRange"] = PageEntry(
      "UpdateSubtitleTimeRange",
      [&layer](Whole id, double start, double end) { return layer.UpdateSubtitleTimeRange(id, start, end); });
  entries_["SetSubtitleFontAlpha"] = PageEntry("SetSubtitleFontAlpha", [&layer](Whole id, double alpha) {
    return layer.SetSubtitleFontAlpha(id, alpha);
  });
  entries_["SetTopRenderOrder"] =
      PageEntry("SetTopRenderOrder", [&layer](Whole id) { return layer.SetTopRenderOrder(id); });
  entries_["SetOriginRenderOrder"] =
      PageEntry("SetOriginRenderOrder", [&layer](Whole id) { return layer.SetOriginRenderOrder(id); });
}

}  // namespace glimmora::camera
