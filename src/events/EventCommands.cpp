// The event commands by type name: the table of the 18 the file format knows.
#include "events/EventFile.h"

#include "events/DialogueAddOrRemoveItem.h"
#include "events/DialogueAimCamera.h"
#include "events/DialogueAnimation.h"
#include "events/DialogueChoice.h"
#include "events/DialogueEnd.h"
#include "events/DialogueFlash.h"
#include "events/DialogueGameOver.h"
#include "events/DialogueGoTo.h"
#include "events/DialogueIfThen.h"
#include "events/DialogueMoveActor.h"
#include "events/DialoguePlaySound.h"
#include "events/DialogueSaveGame.h"
#include "events/DialogueSendMessage.h"
#include "events/DialogueSetActive.h"
#include "events/DialogueSetVar.h"
#include "events/DialogueString.h"
#include "events/DialogueTeleportActor.h"
#include "events/DialogueWait.h"

#include <array>

namespace halvik {
namespace {

using MakeFn = std::unique_ptr<DialogueItem> (*)();
using MakeSharedFn = std::shared_ptr<DialogueItem> (*)();
// Each instantiation has the same signature whatever T is, because the pointer converts to the
// base type on return. That lets one MakeFn column hold the makers of all the commands.
template <class T>
std::unique_ptr<DialogueItem> Make() {
  return std::make_unique<T>();
}
// Builds the object and its reference count in one allocation, which converting the result of Make
// to a shared pointer would not do.
template <class T>
std::shared_ptr<DialogueItem> MakeShared() {
  return std::make_shared<T>();
}

// One row of the table. The three members must come from the same command class; the compiler does
// not check that they agree, so a mixed row would create the wrong command for a name.
struct CommandType {
  std::string_view name;
  MakeFn make;
  MakeSharedFn makeShared;
};

// The order the file format declares the commands in.
constexpr CommandType kCommands[] = {
    {DialogueString::kTypeName, &Make<DialogueString>, &MakeShared<DialogueString>},
    {DialogueEnd::kTypeName, &Make<DialogueEnd>, &MakeShared<DialogueEnd>},
    {DialogueMoveActor::kTypeName, &Make<DialogueMoveActor>, &MakeShared<DialogueMoveActor>},
    {DialogueAnimation::kTypeName, &Make<DialogueAnimation>, &MakeShared<DialogueAnimation>},
    {DialogueGoTo::kTypeName, &Make<DialogueGoTo>, &MakeShared<DialogueGoTo>},
    {DialogueIfThen::kTypeName, &Make<DialogueIfThen>, &MakeShared<DialogueIfThen>},
    {DialogueSetVar::kTypeName, &Make<DialogueSetVar>, &MakeShared<DialogueSetVar>},
    {DialogueWait::kTypeName, &Make<DialogueWait>, &MakeShared<DialogueWait>},
    {DialogueChoice::kTypeName, &Make<DialogueChoice>, &MakeShared<DialogueChoice>},
    {DialogueSetActive::kTypeName, &Make<DialogueSetActive>, &MakeShared<DialogueSetActive>},
    {DialogueSendMessage::kTypeName, &Make<DialogueSendMessage>, &MakeShared<DialogueSendMessage>},
    {DialogueAimCamera::kTypeName, &Make<DialogueAimCamera>, &MakeShared<DialogueAimCamera>},
    {DialogueFlash::kTypeName, &Make<DialogueFlash>, &MakeShared<DialogueFlash>},
    {DialogueTeleportActor::kTypeName, &Make<DialogueTeleportActor>, &MakeShared<DialogueTeleportActor>},
    {DialogueAddOrRemoveItem::kTypeName, &Make<DialogueAddOrRemoveItem>, &MakeShared<DialogueAddOrRemoveItem>},
    {DialogueGameOver::kTypeName, &Make<DialogueGameOver>, &MakeShared<DialogueGameOver>},
    {DialoguePlaySound::kTypeName, &Make<DialoguePlaySound>, &MakeShared<DialoguePlaySound>},
    {DialogueSaveGame::kTypeName, &Make<DialogueSaveGame>, &MakeShared<DialogueSaveGame>},
};

// Copied from kCommands at compile time, so a new row there appears here too, in the same order
// and with the size adjusted.
constexpr auto kTypeNames = [] {
  std::array<std::string_view, std::size(kCommands)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kCommands[i].name;
  return names;
}();

}  // namespace

// The span views a constant with static storage, so callers may keep it.
std::span<const std::string_view> EventFile::TypeNames() { return kTypeNames; }

// Gives the caller sole ownership of a new command with its default field values.
std::unique_ptr<DialogueItem> EventFile::MakeCommand(std::string_view typeName) {
  // The match is exact, including case: "DialogueWait" finds its row, "dialoguewait" does not.
  for (const auto& c : kCommands)
    if (c.name == typeName) return c.make();
  // An unknown name is reported as null, not by throwing; EventDocument::Insert turns it into
  // false.
  return nullptr;
}

// The same lookup for callers that need shared ownership, with null again for an unknown name.
std::shared_ptr<DialogueItem> EventFile::MakeSharedCommand(std::string_view typeName) {
  for (const auto& c : kCommands)
    if (c.name == typeName) return c.makeShared();
  return nullptr;
}

}  // namespace halvik
