#pragma once
// A save slot could not be read, written or deleted. The message names the file and, for a
// text that is not JSON, the line and column.
#include <stdexcept>
#include <string>

namespace halvik {

class SaveError : public std::runtime_error {
 public:
  enum class REASON {
    Missing,       // the slot has no file
    Unreadable,    // the file exists but cannot be read
    NotJson,       // the text does not parse
    NotRecord,     // valid JSON, but not a game record
    WriteFailed,   // saving failed; the old slot is intact
    DeleteFailed,
  };

  SaveError(REASON reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
  REASON Reason() const { return reason_; }

 private:
  REASON reason_;
};

}  // namespace halvik
