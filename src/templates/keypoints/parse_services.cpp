/*
 * Reads keypoint files on service threads and passes finished frames to the script side. Both
 * modules send lines through FrameOfLine, which parses, tessellates and wraps a frame as an
 * immutable payload; the agent's callback then carries it over, and FrameOf unwraps it there. The
 * video module reads one file per call, while the photo module keeps a list of files and reads
 * them in step. KeypointParses holds the replies still under way and owns the reporter through
 * which a service thread's fault reaches the runtime.
 */
#include "templates/keypoints/parse_services.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "platform/corelib/log.h"
#include "platform/corelib/services/service_agent.h"
#include "platform/corelib/services/service_log.h"
#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime.h"
#include "templates/errno_codes.h"
#include "templates/error_report.h"
#include "templates/keypoints/keypoint_line.h"

namespace glimmora::templates::keypoints {

using corelib::ServiceArg;
using corelib::ServiceValue;
using corelib::ServiceValues;

// What a service thread hands the script thread: a fault to report there.
struct KeypointParses::Reporter {
  explicit Reporter(runtime::Runtime& rt) : runtime(rt) {}
  runtime::Runtime& runtime;
};

namespace {

// Needs a list whose first two items are numbers; further items are ignored, and the values are
// narrowed to float.
std::optional<maths::vector2> PairOf(const ServiceValue& value) {
  const ServiceValues* list = value.asList();
  if (!list || list->size() < 2) return std::nullopt;
  const auto a = (*list)[0].asNumber(), b = (*list)[1].asNumber();
  if (!a || !b) return std::nullopt;
  return maths::vector2(static_cast<float>(*a), static_cast<float>(*b));
}

// The two pairs are read independently, and a pair that is absent or unreadable leaves its
// defaults in SplitInfo. {{2, 3}, {1, 2}} gives rows 2, cols 3, row 1, col 2: the row figure comes
// first in both pairs.
SplitInfo SplitOf(const ServiceValue& value) {
  SplitInfo split;
  const ServiceValues* list = value.asList();
  if (!list || list->size() < 2) return split;
  if (const auto grid = PairOf((*list)[0])) {
    split.rows = static_cast<std::int64_t>(grid->x);
    split.cols = static_cast<std::int64_t>(grid->y);
  }
  if (const auto cell = PairOf((*list)[1])) {
    split.row = static_cast<std::int64_t>(cell->x);
    split.col = static_cast<std::int64_t>(cell->y);
  }
  return split;
}

using FramePayload = std::shared_ptr<const KeypointFramePayload>;

// One line of a file: the frame it makes, or nothing (its four log lines written) for a bad one.
FramePayload FrameOfLine(const std::string& fullPath, std::size_t number, const std::string& text,
                         GridRule grid, maths::vector2 size, const SplitInfo& split,
                         std::optional<std::int64_t> id) {
  const KeypointLine line = ReadKeypointLine(text);
  if (!line.corners) {
    for (const std::string& log : BadLineLog(fullPath, line.count, number, text))
      corelib::ServiceLogInfo(log);
    return nullptr;
  }
  squareinfo frame(grid, size, split);
  frame.SetID(id);
  const std::array<double, 8>& c = *line.corners;
  // PushSquare also builds the vertex grid, so that work is done on the service thread and the
  // record is complete before it is moved into the payload.
  frame.PushSquare(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  // The payload has to be owned by a shared_ptr, because MakeOnScriptThread calls shared_from_this
  // to let the script's frame share this allocation.
  return std::make_shared<const KeypointFramePayload>(std::move(frame));
}

ServiceValue Payload(FramePayload frame) {
  return ServiceValue::payload(std::move(frame));
}

// Serves one file per PaserFile call and keeps no parse state between calls; its two fields exist
// for reporting a file that cannot be opened.
class VideoParseService : public corelib::ServiceModule {
 public:
  VideoParseService(std::shared_ptr<corelib::AnswerInbox> inbox,
                    std::weak_ptr<KeypointParses::Reporter> reporter)
      : inbox_(std::move(inbox)), reporter_(std::move(reporter)) {
    Define("GetKeyPointCount", [](const ServiceValues&) { return ServiceValues{ServiceValue::integer(4)}; });
    Define("PaserFile", [this](const ServiceValues& args) { return PaserFile(args); });
  }

 private:
  ServiceValues PaserFile(const ServiceValues& args) {
    const corelib::AgentPtr agent = ServiceArg(args, 0).asAgent();
    const std::optional<std::int64_t> index = ServiceArg(args, 1).asInteger();
    // This points into args, so it is valid for the length of the call; ReportMissing builds its
    // own string for the posted closure.
    const std::string* fullPath = ServiceArg(args, 2).asString();
    const std::optional<maths::vector2> size = PairOf(ServiceArg(args, 3));
    if (!agent || !index || !fullPath || !size) {
      corelib::ServiceLogError(std::string(kVideoParseModule) +
                               ":PaserFile needs an agent, an index, the full path and {width, height}");
      return {};
    }
    // The id and the split are optional, unlike the four arguments tested above: without them the
    // frame carries no id and a default split.
    const std::optional<std::int64_t> id = ServiceArg(args, 4).asInteger();
    const SplitInfo split = SplitOf(ServiceArg(args, 5));
    std::ifstream in(*fullPath);
    if (!in) {
      ReportMissing(*fullPath);
      return {};
    }
    std::string text;
    for (std::size_t number = 1; std::getline(in, text); ++number)
      if (FramePayload frame = FrameOfLine(*fullPath, number, text, kVideoGrid, *size, split, id))
        agent->CallbackFunction(*index, {Payload(std::move(frame))});
    return {};
  }

  // The fault is the script thread's to report (the line first, then the code, on every platform).
  void ReportMissing(const std::string& fullPath) {
    // The closure runs later on the script thread, so it owns its text and takes the reporter
    // weakly; if the reporter has gone by then, nothing is reported.
    const bool posted = inbox_->Post([reporter = reporter_, line = fullPath + " do not exist!"] {
      if (auto alive = reporter.lock())
        ReportError(alive->runtime, line, errno_codes::HALVINE_FILE_NO_EXIT, ReportOn::EveryPlatform);
    });
    // When the inbox refuses the closure, the line is still logged from this thread, without the
    // error code.
    if (!posted) corelib::ServiceLogError(fullPath + " do not exist!");
  }

  std::shared_ptr<corelib::AnswerInbox> inbox_;
  // Weak, so that a service outliving KeypointParses does not keep alive a Reporter whose runtime
  // reference would then dangle.
  std::weak_ptr<KeypointParses::Reporter> reporter_;
};

// Collects files through AddKeypointFile and reads them together in PaserFile. The list survives a
// parse and is emptied by Initialize, so a second PaserFile reads the same files again from their
// first lines.
class PhotoParseService : public corelib::ServiceModule {
 public:
  PhotoParseService() {
    Define("Initialize", [this](const ServiceValues&) {
      files_.clear();
      return ServiceValues{ServiceValue::boolean(true)};
    });
    Define("GetKeyPointCount", [](const ServiceValues&) { return ServiceValues{ServiceValue::integer(4)}; });
    Define("AddKeypointFile", [this](const ServiceValues& args) { return AddKeypointFile(args); });
    Define("GetTestData", [this](const ServiceValues&) {
      ServiceValues paths;
      for (const File& file : files_) paths.push_back(ServiceValue::string(file.path));
      return ServiceValues{ServiceValue::list(std::move(paths))};
    });
    Define("PaserFile", [this](const ServiceValues& args) { return PaserFile(args); });
  }

 private:
  struct File {
    // The caller's own number for the file, handed back with its frames; it need not match the
    // position in files_.
    std::int64_t number = 0;
    std::string path;
    maths::vector2 size{0.0f};
  };

  ServiceValues AddKeypointFile(const ServiceValues& args) {
    const std::optional<std::int64_t> number = ServiceArg(args, 0).asInteger();
    const std::string* path = ServiceArg(args, 1).asString();
    const std::optional<maths::vector2> size = PairOf(ServiceArg(args, 2));
    if (!number || !path || !size) {
      corelib::ServiceLogError(std::string(kPhotoParseModule) +
                               ":AddKeypointFile needs a number, the full path and {width, height}");
      return {ServiceValue::boolean(false)};
    }
    // The file is not opened here and duplicates are kept: a path added twice is read twice, once
    // under each number.
    files_.push_back({*number, *path, *size});
    return {ServiceValue::boolean(true)};
  }

  ServiceValues PaserFile(const ServiceValues& args) {
    const corelib::AgentPtr agent = ServiceArg(args, 0).asAgent();
    const std::optional<std::int64_t> index = ServiceArg(args, 1).asInteger();
    if (!agent || !index) {
      corelib::ServiceLogError(std::string(kPhotoParseModule) + ":PaserFile needs an agent and an index");
      return {};
    }
    struct Reader {
      // Points into files_, which must not change while the readers are in use; PaserFile itself
      // leaves it alone.
      const File* file;
      std::ifstream in;
      std::size_t line = 0;
    };
    std::vector<Reader> readers;
    for (const File& file : files_) {
      Reader reader{&file, std::ifstream(file.path), 0};
      // A file that cannot be opened is left out without stopping the others, whose numbers are
      // unaffected because they travel in File.
      if (!reader.in) {
        corelib::ServiceLogError(file.path + " do not exist!");
        continue;
      }
      readers.push_back(std::move(reader));
    }
    std::string text;
    // The pass is the outer loop so that sequences fill side by side: files A and B answer A1, B1,
    // A2, B2. A pass takes at most one line from a file, so lines beyond kPhotoParsePasses are not
    // read.
    for (int pass = 0; pass < kPhotoParsePasses; ++pass)
      for (Reader& reader : readers) {
        if (!reader.in.is_open()) continue;
        if (!std::getline(reader.in, text)) {
          // Closing marks the reader as finished for the is_open test in later passes and frees
          // the file handle early.
          reader.in.close();
          continue;
        }
        const File& file = *reader.file;
        // The line counter moves before the result is known, so bad lines are counted. No id goes
        // into the frame: the photo side sets it on the sequence through SetCustomID.
        if (FramePayload frame =
                FrameOfLine(file.path, ++reader.line, text, kPhotoGrid, file.size, {}, std::nullopt))
          agent->CallbackFunction(*index, {Payload(std::move(frame)), ServiceValue::integer(file.number)});
      }
    return {};
  }

  std::vector<File> files_;
};

}  // namespace

const value::NativeTypeRecord& KeypointFrame::Type() {
  // A function-local static is built once, even when first reached by several threads, so the
  // frames share one type record.
  static const value::NativeTypePtr record = value::MakeNativeType("squareinfo", nullptr);
  return *record;
}

// A value that is not a KeypointFrame gives null, which callers test for. The pointer returned
// shares ownership, so the record outlives the script value if it is kept.
FramePtr FrameOf(const value::Value& value) {
  const auto frame = value.asHandleOf<KeypointFrame>();
  return frame ? frame->frame : nullptr;
}

KeypointParses::KeypointParses(runtime::Runtime& runtime)
    : runtime_(runtime), reporter_(std::make_shared<Reporter>(runtime)) {}

KeypointParses::~KeypointParses() = default;

void KeypointParses::Track(corelib::ServiceReply parse) {
  // Ended parses are dropped first, so the list does not grow over a long run in which Wait is not
  // called.
  std::erase_if(underWay_, [](const corelib::ServiceReply& reply) { return reply.Ready(); });
  underWay_.push_back(std::move(parse));
}

bool KeypointParses::Wait() {
  // Taken before the list is cleared; it is true even if the listed parses had already ended.
  const bool any = !underWay_.empty();
  const std::chrono::milliseconds timeout = runtime_.Get<corelib::IServicesSystem>().GetWaitTimeout();
  // The time-out applies to one reply after another, so three stuck parses can hold the caller for
  // three time-outs. A reply that runs out is logged and then forgotten with the rest.
  for (const corelib::ServiceReply& reply : underWay_)
    if (!reply.WaitFor(timeout))
      corelib::LogError("a keypoint file's parse did not end within the services' time-out");
  underWay_.clear();
  return any;
}

void RegisterKeypointParseServices(runtime::Runtime& runtime) {
  corelib::IServicesSystem& services = runtime.Get<corelib::IServicesSystem>();
  // KeypointParses must already be provided. The factory lambdas keep this weak reference and the
  // inbox, so services created later need no access to the runtime to report.
  std::weak_ptr<KeypointParses::Reporter> reporter = runtime.Get<KeypointParses>().Reports();
  services.RegisterModule(std::string(kVideoParseModule), [inbox = services.Inbox(), reporter] {
    return std::make_unique<VideoParseService>(inbox, reporter);
  });
  services.RegisterModule(std::string(kPhotoParseModule),
                          [] { return std::make_unique<PhotoParseService>(); });
}

}  // namespace glimmora::templates::keypoints
