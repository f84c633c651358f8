// The video page's subtitle entries, each forwarded one to one to the subtitle layer with the layer's
// answer, and PushResponse, the host's answer to one of the page's requests (the subtitles' emoji
// pictures among them), handed to the transaction centre.
#include "blueprint_events/transaction_center.h"
#include "core/logging.h"
#include "pages/cutter/entry_arguments.h"
#include "pages/cutter/main_cutter.h"
#include "runtime/runtime.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "value/text_form.h"

namespace glimmora::pages::cutter {

void main_cutter::BindSubtitleEntries() {
  scenefx::EditorSDFSubtitleManager& layer = subtitles_;
  using Whole = std::int64_t;
  Offer("PushResponse", [this](const value::Values& args) {
    value::Value type, id, json;
    value::Unpack(args, type, id, json);
    core::WARNING("[PushResponse] " + value::ToText(type) + "," + value::ToText(id) + "," +
                  value::ToText(json));
    return TypedEntry("PushResponse", [this](Whole type, Whole id, const std::string& json) {
      runtime_.Get<blueprint_events::TransactionCenter>().Response(type, id, json);
    })(args);
  });
  Offer("SetDefaultFontPaths", TypedEntry("SetDefaultFontPaths", [&layer](const value::Value& paths) {
          layer.SetDefaultFontPaths(paths);
        }));
  Offer("SetPadding", TypedEntry("SetPadding", [&layer](const value::Value& padding) {
          return layer.SetPadding(padding);
        }));
  Offer("EnterEditState", TypedEntry("EnterEditState", [&layer]() { return layer.EnterEditState(); }));
  Offer("ExitEditState",
        TypedEntry("ExitEditState", [&layer](value::Truthy save) { return layer.ExitEditState(save.on); }));
  Offer("AddSubtitle",
        TypedEntry("AddSubtitle", [&layer](const std::string& text, const std::optional<std::string>& font) {
          return value::Values{value::Int(layer.AddSubtitle(text, font))};
        }));
  Offer("RemoveSubtitle",
        TypedEntry("RemoveSubtitle", [&layer](Whole id) { return layer.RemoveSubtitle(id); }));
  Offer("RemoveAllSubtitles",
        TypedEntry("RemoveAllSubtitles", [&layer]() { return layer.RemoveAllSubtitles(); }));
  Offer("SetSubtitleVisible", TypedEntry("SetSubtitleVisible", [&layer](Whole id, value::Truthy visible) {
          return layer.SetSubtitleVisible(id, visible.on);
        }));
  Offer("UpdateSubtitleResource",
        TypedEntry("UpdateSubtitleResource", [&layer](Whole id, const std::string& path) {
          return layer.UpdateSubtitleResource(id, path);
        }));
  Offer("UpdateSubtitleText", TypedEntry("UpdateSubtitleText", [&layer](Whole id, const std::string& text) {
          return layer.UpdateSubtitleText(id, text);
        }));
  Offer("GetSubtitleInfo",
        TypedEntry("GetSubtitleInfo", [&layer](Whole id) { return layer.GetSubtitleInfo(id); }));
  Offer("UpdateSubtitleFontPath",
        TypedEntry("UpdateSubtitleFontPath", [&layer](Whole id, const std::string& path) {
          return layer.UpdateSubtitleFontPath(id, path);
        }));
  Offer("UpdateFontColor",
        TypedEntry("UpdateFontColor",
                   [&layer](Whole id, const std::optional<maths::vector4>& colour, value::Truthy all) {
                     return layer.UpdateFontColor(id, colour, all.on);
                   }));
  Offer("SetSubtitleFontPosition",
        TypedEntry("SetSubtitleFontPosition", [&layer](Whole id, const maths::vector2& position) {
          return layer.SetSubtitleFontPosition(id, position);
        }));
  Offer("SetSubtitleFontRotation", TypedEntry("SetSubtitleFontRotation", [&layer](Whole id, double rotation) {
          return layer.SetSubtitleFontRotation(id, rotation);
        }));
  Offer("SetSubtitleFontScale",
        TypedEntry("SetSubtitleFontScale", [&layer](Whole id, double scale, value::Truthy all) {
          return layer.SetSubtitleFontScale(id, scale, all.on);
        }));
  Offer("UpdateSubtitleTimeRange",
        TypedEntry("UpdateSubtitleTimeRange", [&layer](Whole id, double start, double end) {
          return layer.UpdateSubtitleTimeRange(id, start, end);
        }));
  Offer("SetSubtitleFontAlpha", TypedEntry("SetSubtitleFontAlpha", [&layer](Whole id, double alpha) {
          return layer.SetSubtitleFontAlpha(id, alpha);
        }));
  Offer("SetTopRenderOrder",
        TypedEntry("SetTopRenderOrder", [&layer](Whole id) { return layer.SetTopRenderOrder(id); }));
  Offer("SetOriginRenderOrder",
        TypedEntry("SetOriginRenderOrder", [&layer](Whole id) { return layer.SetOriginRenderOrder(id); }));
}

}  // namespace glimmora::pages::cutter
