#pragma once
// The game executable: its command line and its main loop. main.cpp only calls GameMain.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvik {

struct GameOptions {
  bool headless = false;                 // no window, no audio device, simulated clock
  std::string scene = "Title";           // first scene
  std::string extraAssets;               // a further assets folder laid over the game's (the test areas)
  std::string script;                    // input script file
  double seconds = 0;                    // stop after this much play time; 0 runs on
  std::optional<int64_t> frames;         // stop after this many frames
  std::optional<uint64_t> seed;          // game-wide random seed; a fresh one otherwise
  std::string dataDir;                   // per-user data folder instead of SDL's
  std::string log;                       // log file, "-" for standard output
  std::vector<std::string> expectLog;    // each must appear in some log line
  bool mobile = false;                   // on-screen controls
  bool strict = false;                   // data errors stop the run (they always do at start-up)
  std::string screenshot;                // PNG of the last frame
  std::string checkSave;                 // print what a save slot file holds, then exit
  std::string checkEvent;                // print an event file's lines, or its error, then exit
  std::string runEvent;                  // play one event file in a small test room, then stop
  int64_t logState = 0;                  // every this many frames, log a digest of the world; 0 never
  double logMemory = 0;                  // every this many seconds of play, log the resident memory; 0 never
};

// Fills `out` from the command line. Returns the status to exit with (help, a bad option),
// or nothing when the game should run.
std::optional<int> ParseCommandLine(int argc, char** argv, GameOptions& out);

// Plays until a stop condition; the exit status (1 on any start-up or script failure, or a
// missing --expect-log text).
int RunGame(const GameOptions& options);

int GameMain(int argc, char** argv);

}  // namespace halvik
