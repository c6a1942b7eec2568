#pragma once
// The end scene of the playable story. Its start takes the play-through's persistent root
// away; its button returns to the title.
//
// Button bindings: "ReturnToTitle".
#include "platform/scene/Component.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

class EndOfBeta : public Component {
 public:
  void Start() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void ReturnToTitle();
};

}  // namespace halvik
