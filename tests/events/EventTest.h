#pragma once
// Fixture for event tests: a fresh engine with one event runner, events written as XML, and
// the frame at which each log line appeared.
#include "events/DialogueHandler.h"
#include "events/EventFile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "support/EngineTest.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvik::test {

// <DialogueItem xsi:type="TYPE">FIELDS</DialogueItem>
inline std::string Cmd(std::string_view type, std::string_view fields = "") {
  return "<DialogueItem xsi:type=\"" + std::string(type) + "\">" + std::string(fields) + "</DialogueItem>";
}
inline std::string EventXml(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<DialogueHolder xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n<items>\n" +
         items + "\n</items>\n</DialogueHolder>\n";
}
inline std::string SetVar(std::string_view name, float value, std::string_view alter = "SET") {
  return Cmd("DialogueSetVar", "<varNameToSet>" + std::string(name) + "</varNameToSet><varValue>" +
                                   std::to_string(value) + "</varValue><alterType>" + std::string(alter) +
                                   "</alterType>");
}

class EventTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runnerEntity = Engine::CreateEntity("DialogueHandler");
    runner = runnerEntity->AddComponent<DialogueHandler>();
    listener = Log::AddListener([this](LogLevel, const std::string& line) { lines.emplace_back(Time::frameCount, line); });
    Step();
    Log::ClearCapture();
    lines.clear();
  }
  void TearDown() override {
    Log::RemoveListener(listener);
    EngineTest::TearDown();
  }

  void Play(const std::string& items) { runner->StartEvent(TextAsset{"test.xml", EventXml(items)}); }
  // Steps until the event has ended, at most `maxFrames`; the frames it took.
  int RunToEnd(int maxFrames = 2000) {
    int n = 0;
    while (DialogueHandler::IS_RUNNING && n < maxFrames) {
      Step();
      ++n;
    }
    return n;
  }
  // Frames of the log lines that contain `text`, in order.
  std::vector<int> FramesOf(std::string_view text) const {
    std::vector<int> out;
    for (const auto& [frame, line] : lines)
      if (line.find(text) != std::string::npos) out.push_back(frame);
    return out;
  }
  // Position of the first line containing `text` among the log lines, or -1.
  int IndexOf(std::string_view text) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].second.find(text) != std::string::npos) return int(i);
    return -1;
  }

  Entity* runnerEntity = nullptr;
  DialogueHandler* runner = nullptr;
  int listener = 0;
  std::vector<std::pair<int, std::string>> lines;
};

}  // namespace halvik::test
