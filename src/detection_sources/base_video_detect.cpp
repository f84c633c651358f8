/*
 * Gives a video source its neutral defaults: the getters answer null, zero or empty values, and
 * the setters and switches do nothing, so an operation that is not offered can still be called.
 * The working methods are built on the virtual ones: ActiveActionsFrom ends in ActiveActions,
 * isAction reads GetActions, and GetNewFaceLandMark reads GetFaces. SetFaces goes through
 * GetVideoSize, SharedFrameSize and ReplaceFaces, so a derived source adapts it by overriding
 * those.
 */
#include "detection_sources/base_video_detect.h"

#include "core/logging.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/host_arrays.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::detection_sources {
namespace {

// The empty source offers only what every source offers.
constexpr SourceOperations kEverySource = {SourceOperation::GetNewFaceLandMark, SourceOperation::SetFaces,
                                           SourceOperation::isAction};

}  // namespace

bool basevideodetect::Offers(SourceOperation operation) const {
  return kEverySource.Has(operation);
}

void basevideodetect::Initialize(const std::string&, const std::string&, const std::string&) {}
bool basevideodetect::Update(double) {
  return false;
}
const FaceList& basevideodetect::GetFaces() {
  return faces_;
}
const PersonActions& basevideodetect::GetActions() {
  return actions_;
}
std::optional<PixelPoints> basevideodetect::GetPixelFacekeypointArray() {
  return std::nullopt;
}
std::optional<PixelPoints> basevideodetect::GetExtraPixelFacekeypointArray() {
  return std::nullopt;
}
tamrixcore::TexturePtr basevideodetect::GetVideoTexture() {
  return nullptr;
}
tamrixcore::PixelStreamPtr basevideodetect::GetVideoFrame() {
  return nullptr;
}
tamrixcore::PixelStreamPtr basevideodetect::GetVideoFrameRGB() {
  return nullptr;
}
std::optional<FrameSize> basevideodetect::GetVideoSize() {
  return std::nullopt;
}
void basevideodetect::SetTexture(const std::optional<FrameSize>&, std::optional<std::uint32_t>,
                                 tamrixcore::PixelFormat) {}
void basevideodetect::AddNewframeCallback(const value::FunctionPtr&) {}
void basevideodetect::RemoveNewframeCallback(const value::FunctionPtr&) {}
void basevideodetect::ActiveActions(const std::vector<std::int64_t>&) {}
void basevideodetect::launchDetectFlag() {}
void basevideodetect::resetDetectFlag() {}
std::int64_t basevideodetect::GetTriggerFlags() {
  return 0;
}
void basevideodetect::SetCnnSegMark(bool) {}
void basevideodetect::PushNewFaceLandMark() {}
void basevideodetect::PushNewFaceAdavanceLandmark() {}
void basevideodetect::SetShow(bool) {}
std::optional<NumberList> basevideodetect::GetBodyPoints() {
  return std::nullopt;
}
void basevideodetect::SetBodyPoints(const NumberList&) {}
std::optional<NumberList> basevideodetect::GetExtrapoints() {
  return std::nullopt;
}
void basevideodetect::Swicth2LinearSpace(bool) {}
void basevideodetect::ShowKeypoint(bool) {}
void basevideodetect::SetDebugPointShow(bool) {}
void basevideodetect::switchHandSignal(bool) {}
void basevideodetect::SetuseInternalDetectFace(bool) {}

void basevideodetect::ActiveActionsFrom(const value::Value& actions) {
  const value::TablePtr table = actions.asTable();
  if (!table) {
    core::ERROR("videodecet:ActiveActions: the actions are not a collection");
    return;
  }
  std::vector<std::int64_t> codes;
  // Keys are ignored, so a list and a keyed table both work. A value that is not a whole number is
  // logged and skipped, and the rest still go through.
  for (const auto& [key, value] : *table) {
    const std::optional<double> number = value.asNumber();
    const std::optional<std::int64_t> code = number ? WholeNumber(*number) : std::nullopt;
    if (code)
      codes.push_back(*code);
    else
      core::ERROR("videodecet:ActiveActions: " + value::ToText(value) + " is not a trigger code");
  }
  ActiveActions(codes);
}

// Searches person by person and answers the first match, so with id 512 an OK of person 1 hides
// one of person 2. The shared pointer keeps the record alive after the source empties its lists;
// it is null when nothing matches.
std::pair<bool, std::shared_ptr<actioninfo>> basevideodetect::isAction(std::int64_t id) {
  for (const ActionList& person : GetActions())
    for (const auto& action : person)
      if (action && action->GetActionID() == id) return {true, action};
  return {false, nullptr};
}

// Flattens the faces one after another: pixel pairs x, y, then that face's three angles. A face
// with 10 points and a rotation gives 23 numbers, one without a rotation 20, so a reader working
// by a fixed stride needs the angles on every face.
NumberList LandmarkList(const FaceList& faces) {
  NumberList list;
  for (const auto& face : faces) {
    if (!face) continue;
    for (const maths::vector2& point : face->GetKeypointArray()) {
      // Keypoints are stored in relative coordinates; the list carries pixels, the unit in which
      // SetFaces takes them back.
      const maths::vector2 pixel = face->toAbsoluteCoordinates(point);
      list.push_back(pixel.x);
      list.push_back(pixel.y);
    }
    if (const auto& angles = face->GetRotation()) list.insert(list.end(), {angles->x, angles->y, angles->z});
  }
  return list;
}

NumberList basevideodetect::GetNewFaceLandMark() {
  return LandmarkList(GetFaces());
}

void basevideodetect::SetFaces(const NumberList& inputs) {
  const std::optional<FrameSize> size = GetVideoSize();
  // Pixel input cannot be made relative without a valid frame size, so the call is refused before
  // the present faces are touched.
  if (!size || !IsValidFrameSize(*size)) {
    core::ERROR("videodecet:SetFaces: the source has no frame size; its faces stay");
    return;
  }
  // Serves as the frame size record when the source shares none.
  FaceFrameSize own;
  FaceFrameSize* shared = SharedFrameSize();
  ReplaceFaces(ReadRawFaces(inputs, std::nullopt, *size, shared ? *shared : own));
}

// A source that answers GetFaces from its own list must override this, or faces given to SetFaces
// would land in faces_ and not be seen.
void basevideodetect::ReplaceFaces(FaceList faces) {
  faces_ = std::move(faces);
}

}  // namespace glimmora::detection_sources
