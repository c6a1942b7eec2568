/*
 * Starts a single event from a file: the text is read and parsed first, then two prefabs are made,
 * and the DialogueHandler found under the root is given the text. Any failure is written to err
 * and ends Begin before the started flag is set. Finished joins that flag with the runner's static
 * IS_RUNNING.
 */
#include "events/EventStage.h"

#include "events/DialogueHandler.h"
#include "events/EventFile.h"
#include "platform/core/Files.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"

namespace halvik {
namespace {
bool started = false;
}

bool EventStage::Begin(const std::string& path, std::ostream& err) {
  // Cleared first, so that after a failed second Begin, Finished does not answer for the earlier
  // event.
  started = false;
  TextAsset file;
  file.name = path;
  try {
    file.text = files::ReadText(path);
    EventFile::Read(file.text, path);  // a broken file starts nothing, not even the room
  } catch (const FileError& e) {
    err << e.what() << "\n";
    return false;
  } catch (const EventFileError& e) {
    err << e.what() << "\n";
    return false;
  }
  Entity* root = Prefabs::Instantiate("EventStageRoot", Vec3(0));
  Entity* area = Prefabs::Instantiate("EventTestArea", Vec3(0));
  if (!root || !area) {
    err << "the event test room could not be made (assets/prefabs/EventStageRoot.json, EventTestArea.json)\n";
    return false;
  }
  Engine::DontDestroyOnLoad(root);
  auto* runner = root->GetComponentInChildren<DialogueHandler>();
  if (!runner) {
    err << "assets/prefabs/EventStageRoot.json holds no DialogueHandler\n";
    return false;
  }
  runner->StartEvent(file);
  started = true;
  return true;
}

bool EventStage::Finished() { return started && !DialogueHandler::IS_RUNNING; }

}  // namespace halvik
