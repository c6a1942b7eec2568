#pragma once
// Small helpers the menus share: the persistent root, padded numbers, labels and buttons that
// may be missing in data.
#include "platform/scene/Entity.h"

#include <string>
#include <string_view>

namespace halvik {

class Button;
class Label;

namespace menus {

// The persistent root of a play-through (the entity with the "BoilerRoot" component), or null.
// Found by the registered name, so the menus build without the area code.
Entity* FindPersistentRoot();
// Destroys it at the end of the frame; false when there is none.
bool DestroyPersistentRoot();

// `value` in decimal with leading zeros to at least `digits` digits: Pad(20, 7) is "0000020".
std::string Pad(int value, int digits);

// Sets a label's text; a label missing in data is skipped.
void SetText(Label* label, std::string text);
// The first label on a button's entity or below it.
Label* LabelOf(Entity* entity);

// Gives the UI selection to an entity (null clears it).
void Select(Entity* entity);

}  // namespace menus
}  // namespace halvik
