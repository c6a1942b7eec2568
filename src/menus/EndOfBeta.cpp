/*
 * Runs the end scene as a one-way sequence of phases, stepped by Update on unscaled time. Start
 * shows the epilogue, StartRoll lays out the credits label and restarts the clock, and Update then
 * derives the label's position from that clock alone. ReturnToTitle, reached from Update or a
 * button message, sets Done, after which Update does nothing.
 */
#include "menus/EndOfBeta.h"

#include "menus/MenuSupport.h"
#include "menus/Title_Credits.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace halvik {

void EndOfBeta::Fields(FieldTable<EndOfBeta>& t) {
  t.Add("epilogue", &EndOfBeta::epilogue);                // entity: the closing words
  t.Add("credits", &EndOfBeta::credits);                  // Label that rolls
  t.Add("creditsTxt", &EndOfBeta::creditsTxt);            // text asset, "credits.txt"
  t.Add("epilogueSeconds", &EndOfBeta::epilogueSeconds);  // real seconds, default 16
  t.Add("rollSpeed", &EndOfBeta::rollSpeed);              // canvas units per real second, default 60
}

std::string EndOfBeta::RollText(const std::string& creditsText) {
  std::string out;
  for (const std::string& page : Title_Credits::SplitPages(creditsText)) {
    if (!out.empty()) out += "\n\n\n\n";
    out += page;
  }
  return out;
}

void EndOfBeta::Start() {
  menus::DestroyPersistentRoot();
  // The chapter change that led here may have left the game slowed.
  Time::timeScale = 1;
  phase_ = PHASE::Epilogue;
  elapsed_ = 0;
  if (epilogue) epilogue->SetActive(true);
  if (credits) credits->entity().SetActive(false);
}

void EndOfBeta::StartRoll() {
  phase_ = PHASE::Credits;
  elapsed_ = 0;
  if (epilogue) epilogue->SetActive(false);
  // Without a label the phase is Credits all the same, and the next Update goes back to the title.
  if (!credits) return;
  credits->SetText(RollText(creditsTxt.text));
  credits->entity().SetActive(true);
  // Anchored at the bottom edge by its top: it starts just below the screen, as tall as its text.
  if (auto* rt = credits->entity().GetComponent<RectTransform>()) {
    rt->anchorMin = {0.5f, 0};
    rt->anchorMax = {0.5f, 0};
    rt->pivot = {0.5f, 1};
    // Measured after SetText, since Update needs this text's height to know when its last line is
    // gone.
    rt->sizeDelta.y = credits->preferredSize().y;
    rt->anchoredPosition.y = 0;
  }
  Log::Info("Credits roll");
}

void EndOfBeta::Update() {
  if (phase_ == PHASE::Done) return;
  elapsed_ += Time::unscaledDeltaTime;
  if (phase_ == PHASE::Epilogue) {
    if (elapsed_ >= epilogueSeconds) StartRoll();
    return;
  }
  auto* rt = credits ? credits->entity().GetComponent<RectTransform>() : nullptr;
  if (!rt) {
    ReturnToTitle();
    return;
  }
  // At least 1 unit per second, so a zero or negative speed in data still brings the roll to its
  // end.
  rt->anchoredPosition.y = elapsed_ * std::max(rollSpeed, 1.0f);
  const Canvas* canvas = rt->canvas();
  const float screen = canvas ? canvas->size().y : Canvas::kReference.y;
  // The position is that of the label's top, so its bottom leaves one text height later: with a
  // screen of 720, a text of 1800 and a speed of 60 the roll ends just after 2520 / 60 = 42
  // seconds.
  if (rt->anchoredPosition.y > screen + rt->sizeDelta.y) {
    Log::Info("Credits done");
    ReturnToTitle();
  }
}

bool EndOfBeta::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<EndOfBeta> table{
      {"ReturnToTitle", &EndOfBeta::ReturnToTitle},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void EndOfBeta::ReturnToTitle() {
  // A second call, such as another press of the button, must not load the scene again.
  if (phase_ == PHASE::Done) return;
  phase_ = PHASE::Done;
  SceneManager::LoadScene("Title");
}

}  // namespace halvik
