#pragma once
// Event files: XML with the root "DialogueHolder", an "items" element and one "DialogueItem"
// per command typed by xsi:type, as a standard .NET-style XML serialiser writes them.
// EventCommands.cpp holds the table of commands, EventReader.cpp and EventWriter.cpp the rest.
// Any field order is read; missing fields keep their construction values; unknown elements
// are ignored. Anything else is an EventFileError "file:line: problem".
#include "events/DialogueHolder.h"
#include "platform/core/Log.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace halvik {

class EventFileError : public DataError {
 public:
  using DataError::DataError;
};

class EventFile {
 public:
  // `fileName` names the file in errors ("assets/events/Intro.xml").
  static DialogueHolder Read(std::string_view text, const std::string& fileName);
  // An asset path below assets/ ("events/Intro.xml"); a missing file is an EventFileError too.
  static DialogueHolder ReadAsset(std::string_view path);
  // The text a .NET-style serialiser writes: declaration, namespaces, fields in declared order.
  static std::string Write(const DialogueHolder& holder);

  // The pugixml options Read parses with.
  static unsigned XmlParseOptions();

  // A new command of a type name, or null for a name outside the 18 commands.
  static std::unique_ptr<DialogueItem> MakeCommand(std::string_view typeName);
  static std::shared_ptr<DialogueItem> MakeSharedCommand(std::string_view typeName);
  // The 18 type names in the order the format declares them.
  static std::span<const std::string_view> TypeNames();

  static constexpr std::string_view XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";
  static constexpr std::string_view XSD_NAMESPACE = "http://www.w3.org/2001/XMLSchema";
};

}  // namespace halvik
