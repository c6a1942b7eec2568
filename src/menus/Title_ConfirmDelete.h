#pragma once
// The title's "delete this slot?" panel.
//
// Button bindings: "ConfirmDelete", "ReturnToMain".
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class Title_ConfirmDelete : public Component {
 public:
  // The slot the confirmation will delete.
  static inline int fileID = 0;

  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void ConfirmDelete();
  void ReturnToMain();
};

inline const bool kTitleConfirmDeleteResetRegistered = RegisterReset([] { Title_ConfirmDelete::fileID = 0; });

}  // namespace halvik
