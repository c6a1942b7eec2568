#pragma once
// The event runner. Starts one command per frame as a routine it hosts, lets commands that
// are not breakpoints overlap with later ones, holds at a breakpoint until everything started
// so far has completed, then follows a requested jump or goes on with the next line. Owns the
// event variables (filled from the story variables when an event starts, written back rounded
// down when it ends) and the on-screen pieces commands use: the message box, the choice
// buttons, the flash image and the battle-transition picture.
//
// Data fields:
//   "messageBoxContainer"  {"entity": path}: the message box; carries the box image
//   "flashImage"           {"entity": path}: its Image, full screen, for flashes, fades, game over
//   "toBattleImage"        {"entity": path}: its RectTransform, the sword-and-shield picture
//   "message"              {"entity": path}: its Label, the rich text inside the message box
//   "choiceOverlays"       [{"entity": path}, ...]: the choice buttons, label as first child
#include "events/DialogueHolder.h"
#include "events/TextAsset.h"
#include "events/VariableTable.h"
#include "platform/scene/Component.h"
#include "platform/render/Color.h"
#include "platform/scene/FieldTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace halvik {

class AudioSource;
class Image;
class Label;
class RectTransform;
struct UIRect;

class DialogueHandler : public Component {
 public:
  static void Fields(FieldTable<DialogueHandler>& t);

  static constexpr float MESSAGE_SHOWN_Y = 0;
  static constexpr float MESSAGE_HIDDEN_Y = -400;
  static constexpr float SLIDE_SECONDS = 0.25f;

  Ref<Entity> messageBoxContainer;
  Ref<Image> flashImage;
  Ref<RectTransform> toBattleImage;
  Ref<Label> message;
  std::vector<Ref<Entity>> choiceOverlays;
  // The typing-sound source, added to the runner's entity when it starts.
  static Ref<AudioSource> dialogueStringSrc;

  std::vector<std::shared_ptr<DialogueItem>> currentRunning;  // started, not yet taken off
  std::shared_ptr<DialogueHolder> currentDialogue;             // the event being played
  // The line a command asked to jump to, or -1 for none. Followed at the next hold.
  int32_t gotoL = -1;

  static bool IS_RUNNING;
  // An area has an opening event still to start (set from its settings' wake-up until the
  // event starts). Enemies wait for it as for a running event, so an area entered without a
  // teleport, a slot continued from the title, holds them too.
  static bool OpeningPending;
  static VariableTable variables;

  int RUNNING_STACKS() const { return int(currentRunning.size()); }
  int32_t CurrentID() const { return currentID; }
  bool WaitingForBreakpoint() const { return waitingForBreakpoint; }

  // Plays an event file. Throws EventFileError for a file that does not read (the story
  // variables are already copied in then, and IS_RUNNING keeps its value).
  void StartEvent(const TextAsset& file);
  // Plays commands made in code or kept in scene data; the same objects are reused.
  void StartEvent(std::vector<std::shared_ptr<DialogueItem>> items);
  void EndEvent();
  void GotoLine(int i) { gotoL = i; }
  bool RemoveCurrentRunning();
  void SetChoice(int x);
  void SetFlashColor(const Color& c);
  // The message label's rich text, shown up to byte `typed` (all of it by default). The label
  // lays the whole text out from the first letter, so a word being typed never jumps to the
  // next line, and typing renders each piece of text once rather than once a letter.
  void SetMessageText(const std::string& text, size_t typed = std::string::npos);
  std::string MessageText() const;  // what shows of it
  // Choice button i: shown or hidden, its label (the first child) as written, the focus.
  void SetChoiceActive(int i, bool active);
  void SetChoiceLabel(int i, const std::string& text);
  void FocusChoice(int i);
  // The flash image's picture, by sprite reference ("Game-Over"); "" for a plain colour.
  void SetFlashSprite(std::string_view sprite);
  // The battle-transition picture's scale on all three axes (0 hidden, 1 covering).
  void SetBattleScale(float s);
  // Slides the message box to an anchored y: 0 shown, -400 hidden; 0.25 s on real time.
  // At the top of the screen the same values slide it down from above.
  void SetMessageY(float y);

  // The line being typed: who speaks and whoever is addressed (events/Speakers.h).
  std::vector<Ref<Entity>> onStage;
  // Puts a line's cast on stage: the main camera is asked to frame them ("FrameSpeakers",
  // which answers with PlaceMessageBox); without a camera that answers, the box keeps clear
  // of them as they show now.
  void StageLine(std::string_view characterName);
  // Puts the message box, with the choice buttons, at the bottom of the screen (its place in
  // the data) or mirrored at the top, whichever covers less of `keepClear` (screen pixels); it
  // stays where it is while it covers none of them.
  void PlaceMessageBox(const std::vector<UIRect>& keepClear);
  bool MessageAtTop() const { return messageTop_; }
  // The message box's screen rectangle when shown, at the bottom or at the top.
  UIRect MessageBoxRect(bool top) const;
  void SY(float f);
  void SetCameraZ(float z);
  void SZ(float f);

  static void SetVar(const std::string& varName, float varValue) { variables.Set(varName, varValue); }
  static float GetVar(std::string_view varName) { return variables.Get(varName); }
  // "\c[0]", "\c[1]", "\c[2]" and "\n" codes, then every variable name in table order.
  static std::string VariablesToString(std::string str);
  static void ClearVars() { variables.Clear(); }
  // "%isMobile": a phone or tablet, or the on-screen controls asked for.
  static bool IsMobile();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  void SetGlobalVars();
  void GetGlobalVars();
  void LoadedDialogueHolder();

  int32_t currentID = -1;
  bool waitingForBreakpoint = false;
  Ref<Image> messageImage;  // the image on messageBoxContainer, looked up at start
  bool messageTop_ = false;  // the box (and the choices) mirrored to the top of the screen
  bool placed_ = false;      // the camera answered the last StageLine
  void MirrorMessageBox();
  size_t messageTyped_ = std::string::npos;
};

}  // namespace halvik
