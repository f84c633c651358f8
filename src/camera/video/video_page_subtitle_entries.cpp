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
namespace {

value::Values Answer(bool answer) {
  return {value::Bool(answer)};
}

}  // namespace

void VideoPageEntry::BindSubtitleEntries() {
  scenefx::EditorSDFSubtitleManager& layer = subtitles_;
  entries_["PushResponse"] = [this](const value::Values& args) {
    core::WARNING("[PushResponse] " + value::ToText(value::Arg(args, 0)) + "," +
                  value::ToText(value::Arg(args, 1)) + "," + value::ToText(value::Arg(args, 2)));
    runtime_.Get<blueprint_events::TransactionCenter>().Response(WholeArg(args, 0, "PushResponse"),
                                                                 WholeArg(args, 1, "PushResponse"),
                                                                 TextArg(args, 2, "PushResponse"));
    return value::Values{};
  };
  entries_["SetDefaultFontPaths"] = [&layer](const value::Values& args) {
    layer.SetDefaultFontPaths(value::Arg(args, 0));
    return value::Values{};
  };
  entries_["SetPadding"] = [&layer](const value::Values& args) {
    return Answer(layer.SetPadding(value::Arg(args, 0)));
  };
  entries_["EnterEditState"] = [&layer](const value::Values&) { return Answer(layer.EnterEditState()); };
  entries_["ExitEditState"] = [&layer](const value::Values& args) {
    return Answer(layer.ExitEditState(value::Arg(args, 0).truthy()));
  };
  entries_["AddSubtitle"] = [&layer](const value::Values& args) {
    return value::Values{value::Int(
        layer.AddSubtitle(TextArg(args, 0, "AddSubtitle"), OptionalTextArg(args, 1, "AddSubtitle")))};
  };
  entries_["RemoveSubtitle"] = [&layer](const value::Values& args) {
    return Answer(layer.RemoveSubtitle(WholeArg(args, 0, "RemoveSubtitle")));
  };
  entries_["RemoveAllSubtitles"] = [&layer](const value::Values&) {
    return Answer(layer.RemoveAllSubtitles());
  };
  entries_["SetSubtitleVisible"] = [&layer](const value::Values& args) {
    return Answer(
        layer.SetSubtitleVisible(WholeArg(args, 0, "SetSubtitleVisible"), value::Arg(args, 1).truthy()));
  };
  entries_["UpdateSubtitleResource"] = [&layer](const value::Values& args) {
    return Answer(layer.UpdateSubtitleResource(WholeArg(args, 0, "UpdateSubtitleResource"),
                                               TextArg(args, 1, "UpdateSubtitleResource")));
  };
  entries_["UpdateSubtitleText"] = [&layer](const value::Values& args) {
    return Answer(layer.UpdateSubtitleText(WholeArg(args, 0, "UpdateSubtitleText"),
                                           TextArg(args, 1, "UpdateSubtitleText")));
  };
  entries_["GetSubtitleInfo"] = [&layer](const value::Values& args) {
    return Answer(layer.GetSubtitleInfo(WholeArg(args, 0, "GetSubtitleInfo")));
  };
  entries_["UpdateSubtitleFontPath"] = [&layer](const value::Values& args) {
    return Answer(layer.UpdateSubtitleFontPath(WholeArg(args, 0, "UpdateSubtitleFontPath"),
                                               TextArg(args, 1, "UpdateSubtitleFontPath")));
  };
  entries_["UpdateFontColor"] = [&layer](const value::Values& args) {
    return Answer(layer.UpdateFontColor(WholeArg(args, 0, "UpdateFontColor"),
                                        OptionalVector4Arg(args, 1, "UpdateFontColor"),
                                        value::Arg(args, 2).truthy()));
  };
  entries_["SetSubtitleFontPosition"] = [&layer](const value::Values& args) {
    return Answer(layer.SetSubtitleFontPosition(WholeArg(args, 0, "SetSubtitleFontPosition"),
                                                Vector2Arg(args, 1, "SetSubtitleFontPosition")));
  };
  entries_["SetSubtitleFontRotation"] = [&layer](const value::Values& args) {
    return Answer(layer.SetSubtitleFontRotation(WholeArg(args, 0, "SetSubtitleFontRotation"),
                                                NumberArg(args, 1, "SetSubtitleFontRotation")));
  };
  entries_["SetSubtitleFontScale"] = [&layer](const value::Values& args) {
    return Answer(layer.SetSubtitleFontScale(WholeArg(args, 0, "SetSubtitleFontScale"),
                                             NumberArg(args, 1, "SetSubtitleFontScale"),
                                             value::Arg(args, 2).truthy()));
  };
  entries_["UpdateSubtitleTimeRange"] = [&layer](const value::Values& args) {
    return Answer(layer.UpdateSubtitleTimeRange(WholeArg(args, 0, "UpdateSubtitleTimeRange"),
                                                NumberArg(args, 1, "UpdateSubtitleTimeRange"),
                                                NumberArg(args, 2, "UpdateSubtitleTimeRange")));
  };
  entries_["SetSubtitleFontAlpha"] = [&layer](const value::Values& args) {
    return Answer(layer.SetSubtitleFontAlpha(WholeArg(args, 0, "SetSubtitleFontAlpha"),
                                             NumberArg(args, 1, "SetSubtitleFontAlpha")));
  };
  entries_["SetTopRenderOrder"] = [&layer](const value::Values& args) {
    return Answer(layer.SetTopRenderOrder(WholeArg(args, 0, "SetTopRenderOrder")));
  };
  entries_["SetOriginRenderOrder"] = [&layer](const value::Values& args) {
    return Answer(layer.SetOriginRenderOrder(WholeArg(args, 0, "SetOriginRenderOrder")));
  };
}

}  // namespace glimmora::camera
