/*
 * Ties the runner and the actor to the string names the component registry knows them by.
 */
#include "events/RegisterEvents.h"

#include "events/Actor.h"
#include "events/DialogueHandler.h"
#include "platform/scene/ComponentRegistry.h"

namespace halvik {

void RegisterEventComponents() {
  ComponentRegistry::Add<DialogueHandler>("DialogueHandler");
  ComponentRegistry::Add<Actor>("Actor");
}

}  // namespace halvik
