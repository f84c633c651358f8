#pragma once
// EditJournal: what a graph's edits changed while the journal listened to the graph (EditListening):
// the uids of the links made; each link dropped, with the places its two ends held in their pins'
// link lists just before it left (from 1; 0 for a pin that was gone), in the order they left; and the
// host component's sources as they were before the first one of them was dropped. An editor's undo
// reads it to put back exactly what an edit touched, without looking at the rest of the graph.
//
//   blueprint::EditJournal journal;
//   {
//     blueprint::EditListening listening(*graph, journal);
//     graph->DeleteBlueNode(uid);
//   }
//   // journal.dropped: the node's links, as they were
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::blueprint {

class BluePrint;

struct DroppedLink {
  std::int64_t uid = 0, start = 0, end = 0;
  std::int64_t startPlace = 0, endPlace = 0;
};

struct EditJournal {
  std::vector<std::int64_t> made;
  std::vector<DroppedLink> dropped;
  std::optional<std::vector<std::string>> sourcesBefore;
};

// Points the graph's edits at the journal while it lives; the journal the graph had before, after.
class EditListening {
 public:
  EditListening(BluePrint& graph, EditJournal& journal);
  ~EditListening();
  EditListening(const EditListening&) = delete;
  EditListening& operator=(const EditListening&) = delete;

 private:
  BluePrint& graph_;
  EditJournal* before_;
};

}  // namespace glimmora::blueprint
