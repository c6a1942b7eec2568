#pragma once
// Sends a named message with an argument (an integer, a number or text) to an actor.
#include "events/DialogueItem.h"
#include "platform/scene/Messages.h"

namespace halvik {

class Actor;

class DialogueSendMessage : public DialogueCommand<DialogueSendMessage> {
 public:
  static constexpr std::string_view kTypeName = "DialogueSendMessage";
  std::string actorName = "Player";
  std::string methodToCall = "PlayerMethod";
  std::string argument;  // as text

  DialogueSendMessage() { breakpoint = true; }
  std::string ToString() const override { return "Send message"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("actorName", actorName);
    f.Field("methodToCall", methodToCall);
    f.Field("argument", argument);
  }

  void SendArg(Actor& actor) const;
  // The argument as sent: an int, else a float, else the text; and whether a receiver is required.
  static MessageArg ParseArgument(const std::string& argument, bool& requireReceiver);
};

}  // namespace halvik
