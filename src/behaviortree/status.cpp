/*
 * Turns status codes into their names, for text and for streams.
 */
#include "behaviortree/status.h"

namespace glimmora::behaviortree {

std::string_view StatusName(Status status) {
  switch (status) {
    case Status::SUCCESS:
      return "SUCCESS";
    case Status::FAILURE:
      return "FAILURE";
    case Status::RUNNING:
      return "RUNNING";
    case Status::ERROR:
      return "ERROR";
    // None leaves the switch and shares the final return, which also answers for a value outside
    // the enumerators.
    case Status::None:
      break;
  }
  return "none";
}

std::ostream& operator<<(std::ostream& out, Status status) {
  return out << StatusName(status);
}

}  // namespace glimmora::behaviortree
