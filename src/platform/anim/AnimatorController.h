#pragma once
// The parsed form of an animation state machine file (assets/anims/NAME.json); the format is
// described at the top of Animator.h. One controller is shared by every animator using it.
#include "platform/render/Color.h"
#include "platform/scene/FieldTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/scene/Messages.h"

namespace halvik {

class Sprite;

class AnimatorController {
 public:
  struct Parameter {
    enum class Type { Bool, Float, Int, Trigger };
    std::string name;
    Type type = Type::Bool;
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;
  };
  struct Frame {
    std::string sheet;  // sprite sheet name, "Nessa"
    int index = 0;      // frame of that sheet
    const Sprite* Resolve() const;  // null when the sheet has gone
  };
  struct Event {
    int frame = 0;          // fires as the state shows this frame
    std::string message;    // sent to the animator's entity, no receiver required
    std::optional<MessageArg> arg;
  };
  struct State {
    std::string name;
    std::vector<Frame> frames;
    float fps = 10;           // frames per second
    bool loop = true;
    float speed = 1;          // multiplies the animator's speed
    float lengthSeconds = 1;  // of a state with no frames
    std::optional<Color> color;  // tint while in the state; none restores the renderer's own
    std::vector<Event> events;
    float length() const { return frames.empty() ? lengthSeconds : float(frames.size()) / fps; }
  };
  struct Condition {
    enum class Op { IsTrue, IsFalse, Greater, Less, Equals, NotEquals, TriggerSet };
    int parameter = 0;
    Op op = Op::IsTrue;
    float value = 0;
  };
  struct Transition {
    int from = kAny;  // a state index, or kAny
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  // normalised time the source state must have reached
    bool canTransitionToSelf = false;
  };
  static constexpr int kAny = -1;

  std::string name;  // "Goblin"
  std::string file;  // "anims/Goblin.json", for messages
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;  // in file order
  int entry = 0;

  int FindState(std::string_view stateName) const;        // -1 when none
  int FindParameter(std::string_view parameterName) const;  // -1 when none

  // "Goblin" or "anims/Goblin.json"; cached. Throws DataError naming the file and the key.
  static std::shared_ptr<const AnimatorController> Load(std::string_view name);
  // From text; `file` names it in errors. Throws DataError.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view text, const std::string& file);
  static void ClearCache();
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// A controller field in data: its name as a string ("Goblin"), or null for none.
void ReadValue(const Json& j, AnimatorControllerPtr& out, FieldContext& ctx);

}  // namespace halvik
