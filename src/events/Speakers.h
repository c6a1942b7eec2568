#pragma once
// Who is on stage while a line of dialogue is typed: the one who speaks and whoever is
// addressed, found by the speaker's name (an actor registered under it, or the hero of that
// name on the player), and where their sprites fall on the screen. The side-view camera frames
// them and the runner puts its message box where they are not.
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class Camera;
struct DialogueHolder;

namespace speakers {

// The name a line shows, without colour codes or rich-text tags: "\c[2]Tazor\c[0]" is "Tazor".
std::string NameOf(std::string_view characterName);
// The figure that stands for a speaker here: the hero's sprite on the player for "Nessa" and
// "Corwin" (the player itself for the hero who plays, when it has no such child), else the
// actor of that name. Null when nobody of that name is in view of the story right now.
Entity* Find(std::string_view name);
// The hero who plays: the figure of their name on the player, or the player.
Entity* Hero();
// The line's speaker (when present) and whoever is addressed: the hero when someone else
// speaks or the narrator does; when the hero speaks, the nearest of the event's other
// speakers who is present.
std::vector<Entity*> Cast(const DialogueHolder* event, std::string_view characterName);
// The world box of the sprites drawn for `e` and its children; false when nothing is drawn.
bool WorldBounds(const Entity& e, Vec3& min, Vec3& max);
// The same box on the screen of `camera` (pixels, bottom-left origin); empty when not drawn.
UIRect ScreenRect(const Entity& e, const Camera& camera);

}  // namespace speakers
}  // namespace halvik
