#pragma once
// The editor action file of `glimmora editor FILE` (docs/formats.md "Editor action files"): what an
// effect author does in the editor, one statement a line. Blank lines and lines starting with '#'
// are skipped. A statement's name, a command's module or class name and the keywords are bare
// words; every other argument is a literal (a number, a quoted text, true, false, nil), $DIR (the
// file's folder) or @'CPATH' (what the edit scene holds under that content path when the statement
// runs):
//
//   open FILE                 the scene file as the edit scene (its game copy made, sceneFile set)
//   save FILE                 the edit scene's bundle, written inside the output folder
//   play | stop               the edit system plays (a fresh game copy) or stops
//   frames N                  N editor frames (1 to 100000) of 1/30 s, one PNG each
//   cmd MODULE ARG... [as NAME]  a command built by module or class name and run by the command
//                             manager; with `as NAME`, the static id the command drew (its field
//                             staticId) is kept, and $NAME in a later argument is that text
//   query MODULE ARG...       a query command built and run as cmd does, its result field logged
//   undo | redo               the command manager's Undo or Redo
//   select CPATH              the edit system's Select of that node
//   press CPATH SCRIPT MEMBER the inspector's press of that image-button member of the script
//                             instance SCRIPT of the script component under CPATH (or of the node
//                             under CPATH)
//   catalogue                 the editor's node catalogue (both trees) written as catalogue.json
//   dump CPATH [game]         the blueprint dumper's dump of the blueprint under CPATH in the edit
//                             scene (in the game scene with game), into the log
//   dumpcontext CPATH         the dumper's all-nodes menu dump of that blueprint's context
//   dumpclassify CPATH        the dumper's classification menu dump of it
//   wrap CPATH OP ARG...      the method OP of the run's edit wrapper (BlueWrap) for CPATH, made on
//                             first use and kept for the run; its answer logged
//   wraplabel CPATH LABEL     that wrapper's SetwrapLabel
//   selftest CPATH all        the blueprint edit self-test (BlueDemo) of the blueprint under CPATH,
//                             every remaining step, through the run's wrapper for CPATH
//   selftest CPATH step N     N further steps of that self-test (N from 1)
//   break | unbreak CPATH UID a breakpoint set on (taken off) node UID of the blueprint under CPATH
//   continue | reset          the breakpoint controller's DebugContinue or DebugReset
//   allowyield on|off         whether a breakpoint may stop the run (SetAllowYield)
//   changedata                the last stop (PushChangeData) logged
//   refresh [EXCLUDE]         the prefab classes beside the open scene registered anew
//   pushlib | poplib          the scene's function libraries handed to a prefab and back
//   openprefab FILE           pushlib, the prefab's scene opened as the edit scene, poplib
//   inspect CPATH UID         the graph panels' services for node UID of that blueprint, logged
//
// Statements are rows of one table (action_file.cpp): a new one is a row and its argument form.
#include <optional>
#include <string>
#include <vector>

#include "value/value.h"

namespace glimmora::host {

struct ActionArgument {
  enum class Kind { Literal, Content, Word, Kept };
  Kind kind = Kind::Literal;
  value::Value literal;  // a literal ($DIR as its text)
  std::string text;      // a content path, a bare word, or the name of a kept id ($NAME)
};

struct ActionStatement {
  int line = 0;
  std::string name;
  std::vector<ActionArgument> args;
  std::string keepAs;  // cmd ... as NAME: the name its drawn static id is kept under

  // The text of a quoted argument (FILE, CPATH, SCRIPT, MEMBER).
  const std::string& Text(std::size_t i) const { return *args[i].literal.asString(); }
};

struct EditorActionFile {
  std::string folder;  // the file's folder, full
  std::vector<ActionStatement> statements;
};

// Reads and checks the file's lines; none, with one message naming the line in `error`, for a line
// that is not a statement of the table or whose arguments are not of its form.
std::optional<EditorActionFile> ReadEditorActionFile(const std::string& path, std::string& error);

// Whether a FILE argument is a path the run may use: relative, without "..", not empty.
bool IsRelativeInside(const std::string& path);

}  // namespace glimmora::host
