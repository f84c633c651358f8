#pragma once
// The camera host file of `glimmora render --host FILE`: what a phone host does over a recording,
// frame by frame (docs/formats.md "Camera host files"). One statement a line; blank lines and lines
// starting with '#' are skipped; frames are numbered from 0, the first frame written:
//
//   F: touch press|move|release X Y [INDEX]   a touch of the view at output pixel (X, Y), finger INDEX
//   F: gesture scale|rotate begin|keep|end VALUE [X Y]
//                                             a two-finger gesture: a scale ratio, or a rotation in
//                                             degrees clockwise, about output pixel (X, Y)
//   F: user TYPE EXTRA                        UserCall(TYPE, EXTRA)
//   F: record start|stop                      OnRecordStart or OnRecordStop
//   F: rotate DEGREES                         the screen rotation the bridge reports from F on
//   F: unload                                 the package unloaded
//   F: load DIR                               the package of DIR loaded (DIR holds its config.json)
//   F: CALL                                   a host entry, Name(literal, ...), after frame F's update;
//                                             lists may nest; $TEX(PATH) is the id of a GL texture the
//                                             host made of that image; $FBO and $FBOTEX a frame buffer
//                                             of the host's apart from its main window, and its colour
//                                             texture (once a call has used them, each frame's PNG is
//                                             read from that frame buffer)
//   F: key KEY STATUS                         the framework's keyboard callbacks with (KEY, STATUS), two
//                                             whole numbers
//   F: changed ID                             the host's picture ID changed: IsCustomTextureChanged(ID)
//                                             answers true once, at frame F
//   F: frame-index K|none                     the template video is at index K at frame F and plays on
//                                             one index a frame (none: the host has no index from F on);
//                                             unless set, frame F's index is F
//   answer TYPE [after N] JSON                every request of TYPE (a number, or PHOTO, NICK_NAME...)
//                                             answered with JSON through PushResponse N frames later
//   mask DIR                                  the host's mask video: before frame F it uploads image
//                                             F modulo their number (in name order) into a texture of
//                                             its own and calls SetMaskVideoTexture(id, [w, h])
//   picture ID PATH                           what GetCustomTexture(ID) answers: the image's pixels
//   picture-gl ID PATH                        picture ID as a GL texture of the host's
//   photos N                                  what GetPhotoNumOfPhotoVideo answers
//   morph-picture N IMAGE LANDMARKS           the face morph's picture N: GetMorphTexture(N) answers the
//                                             image's pixels, GetMorphLandmarks(N) the landmark file's
//                                             258 numbers (129 triples of index, x, y; the index skipped)
//   elapsed-time STEP                         the template's play time: before frame F the host calls
//                                             SetElapsedTime(F x STEP); STEP a number, 0 or more
//
// Every statement but CALL is handed before frame F's update. "$DIR" anywhere stands for the file's
// folder; a path is relative to that folder and may not lead out of it.
//
// Statements are rows of one table (camera_host_file.cpp): a new one is a reader and a row.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "glimmora/glimmora.h"

namespace glimmora::host {

struct TouchStep {
  Glimmora::Touch touch = Glimmora::Touch::Press;
  float x = 0, y = 0;
  std::int64_t index = 0;
};

struct GestureStep {
  Glimmora::Gesture gesture = Glimmora::Gesture::Scale;
  Glimmora::GesturePhase phase = Glimmora::GesturePhase::Begin;
  double value = 0;
  bool atViewCentre = true;  // no centre given: the view's
  float x = 0, y = 0;
};

struct UserStep {
  std::int64_t type = 0;
  double extra = 0;
};

struct RecordStep {
  bool start = true;
};

struct RotateStep {
  std::int64_t degrees = 0;
};

struct UnloadStep {};

struct LoadStep {
  std::string config;  // the package's config.json, absolute
};

struct CallStep {
  std::string call;      // the Exec form, "$DIR" replaced, each $TEX(...) holding its image's absolute path
  bool usesFbo = false;  // it names $FBO or $FBOTEX
};

struct KeyStep {
  std::int64_t key = 0, status = 0;
};

struct ChangedStep {
  std::int64_t id = 0;
};

struct FrameIndexStep {
  std::optional<std::int64_t> index;  // none: the host has no frame index
};

using HostAction = std::variant<TouchStep, GestureStep, UserStep, RecordStep, RotateStep, UnloadStep,
                                LoadStep, CallStep, ChangedStep, FrameIndexStep, KeyStep>;

struct HostStep {
  int frame = 0;
  int line = 0;              // in the file, from 1
  std::string text;          // the statement after the frame number, for messages
  bool afterUpdate = false;  // a call: after the frame's update, the rest before it
  HostAction action;
};

// Every request of the type is answered with `json` `after` frames after the frame it came in.
struct HostAnswer {
  std::int64_t requestType = 0;
  int after = 0;
  std::string json;
  int line = 0;
};

// A user picture the host hands over: its image and whether it is a GL texture of the host's.
struct HostPicture {
  std::string image;  // absolute
  bool gl = false;
  int line = 0;
};

// The live portrait the host hands over (`portrait IMAGE MASK RECORD`): the photo, its hair mask and
// the file of its landmark record (white-space separated numbers), absolute.
struct HostPortrait {
  std::string image, mask, record;
  int line = 0;
};

// A file of the live portrait's models the host names (`portrait-resource NAME PATH`).
struct HostPortraitResource {
  std::string path;  // absolute
  int line = 0;
};

// A face-morph picture the host hands over: its image and its landmark list (x, y of 129 points).
struct HostMorphPicture {
  std::string image;  // absolute
  std::vector<double> landmarks;
  int line = 0;
};

struct CameraHostFile {
  std::string path;             // as given
  std::string folder;           // absolute, what "$DIR" stands for
  std::vector<HostStep> steps;  // in the file's order
  std::vector<HostAnswer> answers;
  std::vector<std::string> masks;                          // the mask video's images, absolute, in name order
  std::map<std::int64_t, HostPicture> pictures;            // by id
  std::map<std::int64_t, HostMorphPicture> morphPictures;  // by picture number
  std::optional<std::int64_t> photos;
  std::vector<std::string> textures;  // the images of every $TEX(...), absolute, each once
  std::optional<HostPortrait> portrait;
  std::map<std::string, HostPortraitResource> portraitResources;  // by resource name
  std::optional<double> elapsedStep;  // elapsed-time: the play time added each frame
  int elapsedLine = 0;

  // The template's play time the host sets before `frame` (elapsed-time), or none.
  std::optional<double> ElapsedTimeAt(int frame) const;

  // The index of the template-video frame at `frame` (frame-index statements), or none.
  std::optional<std::int64_t> FrameIndexAt(int frame) const;
  // Every image the file names (masks, pictures, textures, the portrait's photo and mask), for the
  // check before the run.
  std::vector<std::string> Images() const;

  // The answer for requests of the type, or null.
  const HostAnswer* AnswerFor(std::int64_t requestType) const;
  // The statements of a frame, those before its update or those after it, in the file's order.
  std::vector<const HostStep*> StepsAt(int frame, bool afterUpdate) const;
  // The reason (naming the line) when a statement's frame lies outside frames 0 to count - 1; empty
  // when every one fits.
  std::string CheckFrames(int count) const;
};

// Nothing, with the reason ("FILE:LINE: ...") in `error`, for a file that cannot be read or a line
// that is not a statement above.
std::optional<CameraHostFile> ReadCameraHostFile(const std::string& path, std::string& error);

}  // namespace glimmora::host
