#include "events/DialogueString.h"

#include "events/DialogueHandler.h"
#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace halvik {
namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// The byte just after the character that starts at `i` (UTF-8).
size_t NextChar(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace

std::string DialogueString::ReplaceIconCodes(std::string text) {
  static constexpr std::pair<std::string_view, std::string_view> kIcons[] = {
      {"#AU", "<sprite=\"Emoticans.fw\" index=0>"}, {"#AR", "<sprite=\"Emoticans.fw\" index=1>"},
      {"#AD", "<sprite=\"Emoticans.fw\" index=2>"}, {"#AL", "<sprite=\"Emoticans.fw\" index=3>"},
      {"#SO", "<sprite=\"Emoticans.fw\" index=4>"}, {"#SM", "<sprite=\"Emoticans.fw\" index=5>"},
  };
  for (auto [code, tag] : kIcons) ReplaceAll(text, code, tag);
  return text;
}

std::string DialogueString::ComposeText() const {
  std::string text = characterName.empty() ? textToDisplay : characterName + "\n" + textToDisplay;
  return ReplaceIconCodes(DialogueHandler::VariablesToString(text));
}

bool DialogueString::AdvanceInput() { return !Input::inputString().empty() || Input::GetMouseButton(0); }

Routine DialogueString::Run() {
  co_await DialogueItem::Run();
  Ref<DialogueHandler> runner = handle;
  if (!runner) {
    completed = true;
    co_return;
  }
  // The speaker and whoever is addressed in view, the box clear of them, before it slides in.
  runner->StageLine(characterName);
  runner->SetMessageY(DialogueHandler::MESSAGE_SHOWN_Y);
  std::string text = characterName.empty() ? textToDisplay : characterName + "\n" + textToDisplay;
  AudioSource* typing = DialogueHandler::dialogueStringSrc.get();
  if (typing) typing->clip = AudioClip::Load("Audio/TextScroll");
  text = ReplaceIconCodes(DialogueHandler::VariablesToString(text));

  size_t i = 0;
  while (i < text.size()) {
    if (typing && typing->clip && !typing->isPlaying()) typing->Play();
    // A whole tag at once, and tags that follow each other all at once; a "<" that no ">"
    // follows is shown as a character.
    while (i < text.size() && text[i] == '<') {
      size_t close = text.find('>', i);
      if (close == std::string::npos) break;
      i = close + 1;
    }
    if (runner) runner->SetMessageText(text, i);
    co_await WaitForSecondsNoTimeScale(TYPE_DELAY);
    i = NextChar(text, i);
    if (!cantSkip && AdvanceInput()) i = text.size();
  }
  if (!runner) co_return;
  runner->SetMessageText(text);
  // The press that hurried the typing must be let go first. Looked at every frame (a frame
  // ignores the time scale), so a key typed on a single frame is never missed.
  while (AdvanceInput()) co_await NextFrame();
  while (!AdvanceInput()) co_await NextFrame();
  co_await WaitForSecondsNoTimeScale(TYPE_DELAY);
  if (closeAfter && runner) runner->SetMessageY(DialogueHandler::MESSAGE_HIDDEN_Y);
  completed = true;
}

void DialogueString::DrawEditor(EditorGui& gui) {
  gui.Label("Character name");
  characterName = gui.TextField(characterName);
  gui.Label("Text to display");
  textToDisplay = gui.TextField(textToDisplay);
  cantSkip = gui.Toggle(cantSkip, "Can't Skip?");
  closeAfter = gui.Toggle(closeAfter, "Close box after?");
}

}  // namespace halvik
