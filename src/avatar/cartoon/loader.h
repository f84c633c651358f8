#pragma once
// loader: the cartoon avatar loader. Load reads a loader configuration ({"default": resource
// configuration, "labels": label configuration, "image": photo, "host", "port": the analysis
// service, "detail_win": the stored detail record, "detail_android": the stem of the stored records
// on Android}), takes a detail record (the photo's analysis through `web`, else a stored record),
// fills the gender's avatar template with the resources the record's labels select (resloader.h) and
// answers {"config": the template's "cartoon" member, "hair_color", "skin_color"}; the colours are the
// record's blue-green-red 0-255 triples as red, green, blue, alpha in 0-1 (alpha 1).
//
// It writes the record to "detail.json" and the answer to "res.json" in its output folder: the
// process's working folder unless set otherwise (tests set their own), replacing earlier files.
//
// Load answers nothing (logged) without a loader configuration, with one that names "default"
// without "labels", for a failed analysis ("[CARTOON]: Connect server error." after the client's own
// text), a missing template or stored record ("[CARTOON]: Can not find file" and the path), a record
// without "appearance", or when no configurations were ever loaded. The record itself is never logged.
//
// On Android the stored record is the newest file (whole seconds; the first found wins a tie) below
// the folder of "detail_android" whose name begins with that file name less its last five characters
// and ends with ".json"; with none, the "detail_win" record. The folder is walked through the file
// system; no text of the configuration reaches a command line.
#include <optional>
#include <string>
#include <utility>

#include "avatar/cartoon/resloader.h"
#include "avatar/cartoon/web.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::cartoon {

struct ImageResult {
  bool ok = false;
  value::Value record;
};

class Loader {
 public:
  explicit Loader(runtime::Runtime& runtime);
  Loader(corelib::IFileSystem& files, core::OrvelJson& json, Web& web, ResLoader& resources);

  // The answer record, or absent; no path reads the default configuration.
  value::Value Load(const std::optional<std::string>& path = std::nullopt);
  void SetImage(const std::string& photo) { image = photo; }
  // (true, record) from the service; (false, nothing) when the analysis failed or no Load with a
  // photo has set the client up yet.
  ImageResult OnImageChanged(const std::string& photo);

  // The filled avatar description of a record, absent (logged) when it cannot be made.
  value::Value _ReplaceAssets(const value::Value& record);
  // The stored record's resolved path (see above); logged as "use detail file: " and the path.
  std::string _GetDetailFile(const value::Value& configuration);

  // Where "detail.json" and "res.json" go; empty: the working folder.
  void SetOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }

  std::string image;

 private:
  // The JSON file at a prefixed path, or absent with "[CARTOON]: Can not find file" and the path.
  value::Value ReadNamedFile(const std::string& path);
  std::string OutputPath(const std::string& name) const;

  corelib::IFileSystem& files_;
  core::OrvelJson& json_;
  Web& web_;
  ResLoader& resources_;
  bool clientReady_ = false;
  std::string outputFolder_;
};

// A blue-green-red triple of 0-255 numbers as {red, green, blue, 1} in 0-1; absent for anything else.
value::Value ColourOf(const value::Value& blueGreenRed);

}  // namespace glimmora::avatar::cartoon
