/*
 * Delivers a message to an actor found by name, turning the stored argument text into a typed
 * value at the moment of sending.
 */
#include "events/DialogueSendMessage.h"

#include "events/Actor.h"
#include "events/NumberText.h"

namespace halvik {

MessageArg DialogueSendMessage::ParseArgument(const std::string& argument, bool& requireReceiver) {
  requireReceiver = true;
  int32_t i = 0;
  // Integers are tried first because "7" would also read as a float. So "7" is sent as an int,
  // "7.5" as a float and "north" as text, and just the text form goes without requiring a
  // receiver.
  if (NumberText::ParseInt(argument, i)) return MessageArg(int(i));
  float f = 0;
  if (NumberText::Parse(argument, f)) return MessageArg(f);
  requireReceiver = false;
  return MessageArg(argument);
}

void DialogueSendMessage::SendArg(Actor& actor) const {
  bool require = false;
  MessageArg arg = ParseArgument(argument, require);
  actor.entity().SendMessage(methodToCall, arg, require);
}

Routine DialogueSendMessage::Run() {
  co_await DialogueItem::Run();
  // An unknown actor is passed over without a log line, and the command still completes.
  if (Actor* actor = Actor::Find(actorName)) SendArg(*actor);
  completed = true;
}

void DialogueSendMessage::DrawEditor(EditorGui& gui) {
  gui.Label("Actor");
  actorName = gui.TextField(actorName);
  gui.Label("Method Name");
  methodToCall = gui.TextField(methodToCall);
  gui.Label("Argument (leave blank if none)");
  argument = gui.TextField(argument);
}

}  // namespace halvik
