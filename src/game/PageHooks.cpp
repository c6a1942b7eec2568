// What the web page (and its browser test) may ask of the running game. Only in the web build.
#ifdef __EMSCRIPTEN__
#include "events/DialogueHandler.h"
#include "platform/scene/Engine.h"

#include <emscripten.h>

#include <cmath>

extern "C" {

// The world x of the active entity with the tag, NaN when there is none.
EMSCRIPTEN_KEEPALIVE double halvik_tagged_x(const char* tag) {
  const halvik::Entity* e = halvik::Engine::FindWithTag(tag);
  return e ? double(e->transform().position().x) : std::nan("");
}

// 1 while an event runs (dialogue, a teleport), else 0.
EMSCRIPTEN_KEEPALIVE int halvik_event_running() { return halvik::DialogueHandler::IS_RUNNING ? 1 : 0; }
}
#endif
