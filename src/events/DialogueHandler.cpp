/*
 * Plays an event as a list of commands. StartEvent copies the story variables in, installs the
 * list and rewinds it; Update then starts one command per call and collects it in currentRunning,
 * until a breakpoint makes it wait for that list to empty. Commands answer through shared state:
 * completed releases the hold, and gotoL redirects the line counter. EndEvent writes the variables
 * back and stops the runner, whether a command calls it or the lines run out.
 */
#include "events/DialogueHandler.h"

#include "events/DialogueChoice.h"
#include "events/EventFile.h"
#include "events/NumberText.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "state/GameDataHolder.h"
#include "state/VarsDB.h"

#include <cmath>

namespace halvik {

bool DialogueHandler::IS_RUNNING = false;
bool DialogueHandler::OpeningPending = false;
VariableTable DialogueHandler::variables;
Ref<AudioSource> DialogueHandler::dialogueStringSrc;

namespace {
// Static members outlive any one runner, so a reset has to restore them here.
const bool registered = RegisterReset([] {
  DialogueHandler::IS_RUNNING = false;
  DialogueHandler::OpeningPending = false;
  DialogueHandler::variables.Clear();
  DialogueHandler::dialogueStringSrc = nullptr;
});

// Keeps the command alive for as long as its run step runs, even after its event is replaced.
Routine RunCommand(std::shared_ptr<DialogueItem> item) { co_await item->Run(); }

// The search continues after the inserted text, so a replacement that contains the pattern is not
// replaced again. An empty pattern would match everywhere and never finish.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}
}  // namespace

void DialogueHandler::Fields(FieldTable<DialogueHandler>& t) {
  t.Add("messageBoxContainer", &DialogueHandler::messageBoxContainer);  // entity: the message box
  t.Add("flashImage", &DialogueHandler::flashImage);                    // entity: full-screen image
  t.Add("toBattleImage", &DialogueHandler::toBattleImage);              // entity: battle picture
  t.Add("message", &DialogueHandler::message);                          // entity: the text label
  t.Add("choiceOverlays", &DialogueHandler::choiceOverlays);  // [{"entity": path}, ...]: the choice buttons in answer order
}

void DialogueHandler::StartEvent(const TextAsset& file) {
  SetGlobalVars();
  // Read runs before currentDialogue changes, so a file that throws leaves the previous list in
  // place.
  auto holder = std::make_shared<DialogueHolder>(EventFile::Read(file.text, file.name.empty() ? "event" : file.name));
  currentDialogue = std::move(holder);
  LoadedDialogueHolder();
}

void DialogueHandler::StartEvent(std::vector<std::shared_ptr<DialogueItem>> items) {
  SetGlobalVars();
  auto holder = std::make_shared<DialogueHolder>();
  holder->items = std::move(items);
  currentDialogue = std::move(holder);
  LoadedDialogueHolder();
}

void DialogueHandler::LoadedDialogueHolder() {
  waitingForBreakpoint = false;
  currentID = -1;
  IS_RUNNING = true;
}

void DialogueHandler::SetGlobalVars() {
  for (const std::string& name : VarsDB::instance.GetAllVarNames())
    SetVar(name, float(VarsDB::instance.GetVarValue(name)));
  int hero = GameDataHolder::instance.currentHero;
  SetVar("%isNessa", (hero == 0 || hero == 2) ? 1.0f : 0.0f);
  SetVar("%isMobile", IsMobile() ? 1.0f : 0.0f);
}

void DialogueHandler::GetGlobalVars() {
  for (const std::string& name : VarsDB::instance.GetAllVarNames()) {
    float v = GetVar(name);
    // Out of the integer range (or NaN) is stored as the nearest integer value (NaN as 0).
    double f = std::isnan(v) ? 0.0 : std::floor(double(v));
    // Clamped before the cast, since converting an out-of-range double to int is undefined.
    // Rounding down stores 2.7 as 2 and -0.5 as -1.
    f = std::clamp(f, double(INT32_MIN), double(INT32_MAX));
    VarsDB::instance.SetVarValue(name, int(f));
  }
}

void DialogueHandler::Update() {
  if (!IS_RUNNING) return;
  if (waitingForBreakpoint) {
    // Completed commands are taken off only during a hold; until then they stay listed.
    while (RemoveCurrentRunning()) {
    }
    if (!currentRunning.empty()) return;
    waitingForBreakpoint = false;
    if (gotoL == -1) return;
    currentID = gotoL - 1;
    gotoL = -1;
    return;
  }
  ++currentID;
  const size_t count = currentDialogue ? currentDialogue->items.size() : 0;
  if (currentID < 0 || size_t(currentID) >= count) {
    EndEvent();
    return;
  }
  std::shared_ptr<DialogueItem> item = currentDialogue->items[size_t(currentID)];
  if (!item) return;  // a hole in a list made in code: nothing to start on this line
  std::string text = item->ToString();
  Log::Info("<B>ADDING EVENT" + text + "</b>");
  StartRoutine(RunCommand(item));
  currentRunning.push_back(item);
  if (item->breakpoint) {
    Log::Info("<i>Halt, breakpoint at line " + std::to_string(currentID) + ": " + text + " </i>");
    waitingForBreakpoint = true;
  }
}

bool DialogueHandler::RemoveCurrentRunning() {
  for (auto it = currentRunning.begin(); it != currentRunning.end(); ++it)
    if (*it && (*it)->completed) {
      // Erasing invalidates the iterator, so one entry goes per call and the caller repeats until
      // false.
      currentRunning.erase(it);
      return true;
    }
  return false;
}

void DialogueHandler::EndEvent() {
  Log::Info("<B>END EVENT</b>");
  if (Entity* controller = Engine::FindWithTag("GameController")) controller->SendMessage("RefreshItems");
  GetGlobalVars();
  currentRunning.clear();
  onStage.clear();
  currentID = -1;
  IS_RUNNING = false;
}

void DialogueHandler::SetChoice(int x) { DialogueChoice::SELECTED_CHOICE = x; }

std::string DialogueHandler::VariablesToString(std::string str) {
  ReplaceAll(str, "\\c[0]", "</color>");
  ReplaceAll(str, "\\c[1]", "<color=#00ffff>");
  ReplaceAll(str, "\\c[2]", "<color=#ffff00>");
  ReplaceAll(str, "\\n", "\n");
  // Names are matched as plain text, so where one name begins another, the earlier in the table is
  // replaced first.
  for (const auto& [name, value] : variables.entries()) ReplaceAll(str, name, NumberText::Format(value));
  return str;
}

// The flag is static and would otherwise still report a running event after the runner is gone.
void DialogueHandler::OnDestroy() { IS_RUNNING = false; }

bool DialogueHandler::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<DialogueHandler> table{
      {"SetChoice", &DialogueHandler::SetChoice},
      {"SY", &DialogueHandler::SY},
      {"SZ", &DialogueHandler::SZ},
      {"SetFlashColor", &DialogueHandler::SetFlashColor},
      {"SetMessageY", &DialogueHandler::SetMessageY},
      {"EndEvent", &DialogueHandler::EndEvent},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

}  // namespace halvik
