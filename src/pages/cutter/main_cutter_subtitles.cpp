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
  // Capturing this reference by reference binds the manager itself, not the local name, so the
  // bodies stay valid after the function returns. The manager belongs to the runtime and is the
  // same object across Exit and a new start.
  scenefx::EditorSDFSubtitleManager& layer = subtitles_;
  using Whole = std::int64_t;
  // All three arguments are taken as plain values, so one of the wrong kind reaches the body and
  // is logged there. It does not count as a refusal as it would with typed parameters. The first
  // log line comes before the check, so rejected responses show up in it as well.
  Offer(
      Op::PushResponse, TypedEntry("PushResponse", [this](const value::Value& type, const value::Value& id,
                                                          const value::Value& json) {
        core::WARNING("[PushResponse] " + value::ToText(type) + "," + value::ToText(id) + "," +
                      value::ToText(json));
        const std::optional<std::int64_t> requestType = type.asInteger();
        const std::optional<std::int64_t> requestId = id.asInteger();
        const std::string* text = json.asString();
        // Tests whether the values are present, not what they are: type 0 with id 7 passes, while
        // a nil id stops here. The text pointer looks into json, which lives until the call ends.
        if (!requestType || !requestId || !text) {
          core::ERROR("PushResponse needs a request type, a request id and a JSON text; nothing is answered");
          return;
        }
        runtime_.Get<blueprint_events::TransactionCenter>().Response(*requestType, *requestId, *text);
      }));
  // The paths go to the layer unchecked as one plain value, so their form is the layer's business;
  // no result is returned.
  Offer(Op::SetDefaultFontPaths, TypedEntry("SetDefaultFontPaths", [&layer](const value::Value& paths) {
          layer.SetDefaultFontPaths(paths);
        }));
  Offer(Op::SetPadding, TypedEntry("SetPadding", [&layer](const value::Value& padding) {
          return layer.SetPadding(padding);
        }));
  Offer(Op::EnterEditState, TypedEntry("EnterEditState", [&layer]() { return layer.EnterEditState(); }));
  // Flags in these entries arrive as value::Truthy, and the layer gets the plain bool in its
  // member on.
  Offer(Op::ExitEditState,
        TypedEntry("ExitEditState", [&layer](value::Truthy save) { return layer.ExitEditState(save.on); }));
  // The font may be absent and then reaches the layer as an empty optional, not as an empty
  // string. The layer's whole number is the answer.
  Offer(Op::AddSubtitle,
        TypedEntry("AddSubtitle", [&layer](const std::string& text, const std::optional<std::string>& font) {
          return value::Values{value::Int(layer.AddSubtitle(text, font))};
        }));
  // No full collection follows a subtitle removal here, unlike the removal of mix effects and
  // touch magic.
  Offer(Op::RemoveSubtitle,
        TypedEntry("RemoveSubtitle", [&layer](Whole id) { return layer.RemoveSubtitle(id); }));
  Offer(Op::RemoveAllSubtitles,
        TypedEntry("RemoveAllSubtitles", [&layer]() { return layer.RemoveAllSubtitles(); }));
  Offer(Op::SetSubtitleVisible, TypedEntry("SetSubtitleVisible", [&layer](Whole id, value::Truthy visible) {
          return layer.SetSubtitleVisible(id, visible.on);
        }));
  Offer(Op::UpdateSubtitleResource,
        TypedEntry("UpdateSubtitleResource", [&layer](Whole id, const std::string& path) {
          return layer.UpdateSubtitleResource(id, path);
        }));
  Offer(Op::UpdateSubtitleText, TypedEntry("UpdateSubtitleText", [&layer](Whole id, const std::string& text) {
          return layer.UpdateSubtitleText(id, text);
        }));
  Offer(Op::GetSubtitleInfo,
        TypedEntry("GetSubtitleInfo", [&layer](Whole id) { return layer.GetSubtitleInfo(id); }));
  Offer(Op::UpdateSubtitleFontPath,
        TypedEntry("UpdateSubtitleFontPath", [&layer](Whole id, const std::string& path) {
          return layer.UpdateSubtitleFontPath(id, path);
        }));
  // A missing colour is passed on as an empty optional for the layer to deal with, whereas
  // SetSubtitleFontPosition requires its vector.
  Offer(Op::UpdateFontColor,
        TypedEntry("UpdateFontColor",
                   [&layer](Whole id, const std::optional<maths::vector4>& colour, value::Truthy all) {
                     return layer.UpdateFontColor(id, colour, all.on);
                   }));
  Offer(Op::SetSubtitleFontPosition,
        TypedEntry("SetSubtitleFontPosition", [&layer](Whole id, const maths::vector2& position) {
          return layer.SetSubtitleFontPosition(id, position);
        }));
  Offer(Op::SetSubtitleFontRotation,
        TypedEntry("SetSubtitleFontRotation", [&layer](Whole id, double rotation) {
          return layer.SetSubtitleFontRotation(id, rotation);
        }));
  Offer(Op::SetSubtitleFontScale,
        TypedEntry("SetSubtitleFontScale", [&layer](Whole id, double scale, value::Truthy all) {
          return layer.SetSubtitleFontScale(id, scale, all.on);
        }));
  // Start and end are handed on as given. The time the layer receives in each frame step is
  // mixEffectPts, which off Windows is the host's pts and stands still during a touch-magic
  // preview.
  Offer(Op::UpdateSubtitleTimeRange,
        TypedEntry("UpdateSubtitleTimeRange", [&layer](Whole id, double start, double end) {
          return layer.UpdateSubtitleTimeRange(id, start, end);
        }));
  Offer(Op::SetSubtitleFontAlpha, TypedEntry("SetSubtitleFontAlpha", [&layer](Whole id, double alpha) {
          return layer.SetSubtitleFontAlpha(id, alpha);
        }));
  Offer(Op::SetTopRenderOrder,
        TypedEntry("SetTopRenderOrder", [&layer](Whole id) { return layer.SetTopRenderOrder(id); }));
  // The page keeps no render order of its own, so both order operations pass just the id and rely
  // on the layer's record.
  Offer(Op::SetOriginRenderOrder,
        TypedEntry("SetOriginRenderOrder", [&layer](Whole id) { return layer.SetOriginRenderOrder(id); }));
}

}  // namespace glimmora::pages::cutter
