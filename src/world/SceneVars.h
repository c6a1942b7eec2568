#pragma once
// The area settings: one per playable area. For now only the class-wide values that the
// player reads; the area set-up itself goes here too.
//
// Keep the class-wide fields inline in this header: the player library reads them without
// linking the world library (which links the player library).
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"

namespace halvik {

class SceneVars : public Component {
 public:
  // Index of the area's key counter in the record's gameVars, or -1 when it has none.
  static inline int keyVarID = -1;
  // The area's current number of keys.
  static inline int keyCount = 0;
  // The current area forbids hand items.
  static inline bool NoWeapons = false;
};

inline const bool kSceneVarsResetRegistered = RegisterReset([] {
  SceneVars::keyVarID = -1;
  SceneVars::keyCount = 0;
  SceneVars::NoWeapons = false;
});

}  // namespace halvik
