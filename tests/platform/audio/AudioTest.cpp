/*
 * Tests of sound clips and the sources that play them, mostly with no sound device open. Small
 * .wav and .ogg files are built byte by byte in a temporary asset root, loaded by path and given
 * to a source, whose own clock then decides whether it is playing. The later tests open SDL's
 * dummy driver and ask SDL_mixer what is really sounding, covering decoding on a worker, in
 * slices, and streamed music. Tests that open the device close it again with Audio::Shutdown.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/Resources.h"
#include "platform/scene/Prefabs.h"
#include "support/EngineTest.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

namespace fs = std::filesystem;

// Appends the lowest byte first, the order RIFF and Ogg headers use: 0x1234 becomes 34 12 00 00.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
// The low half goes first, so the eight bytes as a whole are little-endian too.
void Put64(std::string& s, uint64_t v) {
  Put32(s, uint32_t(v));
  Put32(s, uint32_t(v >> 32));
}

// A PCM .wav of silence with an extra chunk before the data, as editors often write.
std::string Wav(int rate, int channels, int bits, int frames) {
  // Bytes for one sample across all channels: 16-bit stereo gives 4, 8-bit mono gives 1.
  int block = channels * bits / 8;
  std::string data(size_t(frames * block), '\0');
  std::string s = "RIFF";
  // Counts everything after this field: WAVE, the fmt chunk, the LIST chunk, the data header and
  // the samples, 48 bytes plus the data. For 11025 mono 16-bit frames that is 48 + 22050 = 22098.
  Put32(s, uint32_t(4 + 8 + 16 + 8 + 4 + 8 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, uint16_t(channels));
  Put32(s, uint32_t(rate));
  Put32(s, uint32_t(rate * block));
  Put16(s, uint16_t(block));
  Put16(s, uint16_t(bits));
  // This chunk moves the data header from byte 36 to byte 48, so a reader must walk the chunks by
  // their sizes and cannot assume a fixed offset.
  s += "LIST";
  Put32(s, 4);
  s += "INFO";
  s += "data";
  Put32(s, uint32_t(data.size()));
  return s + data;
}

// Wraps one packet in one page. The size goes into a single length byte, so the packet must be
// shorter than 255 bytes; those built here are 30 and 40.
std::string OggPage(uint8_t type, uint64_t granule, uint32_t seq, const std::string& packet) {
  std::string s = "OggS";
  s += '\0';
  s += char(type);
  Put64(s, granule);
  // The same serial number goes on each page, which marks them as parts of one stream.
  Put32(s, 0x1234);
  Put32(s, seq);
  Put32(s, 0);  // checksum: not read for the length
  s += char(1);
  s += char(packet.size());
  return s + packet;
}

// The pages an Ogg Vorbis file's length is read from: identification header and last page.
std::string Ogg(int rate, int channels, uint64_t samples) {
  // The packet's fields must stay in this order and width, since a reader finds the channel count
  // and sample rate by position.
  std::string id;
  id += char(1);
  id += "vorbis";
  Put32(id, 0);
  id += char(channels);
  Put32(id, uint32_t(rate));
  Put32(id, 0);
  Put32(id, 128000);
  Put32(id, 0);
  id += char(0xB8);
  id += char(1);
  // The last page's position is the total sample count: 96000 at 48000 a second is 2 s. The middle
  // page's 4096 is there to be passed over. Both later packets are filler, so the length can be
  // read but no sound decoded.
  return OggPage(2, 0, 0, id) + OggPage(0, 4096, 1, std::string(40, 'x')) + OggPage(4, samples, 2, std::string(40, 'y'));
}

// Gives each test its own asset root on disk and an empty clip cache, so files with the same name
// in different tests do not meet.
class AudioTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterAudioComponents();
    oldRoot_ = Resources::Root();
    // The random seed and the test's name keep the folders of different tests apart.
    root_ = fs::temp_directory_path() / ("halvik-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "Audio");
    Resources::SetRoot(root_);
    // Clips are cached by path, and several tests use Audio/Half, so an entry left from another
    // root would be returned in place of this test's file.
    AudioClip::ClearCache();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Resources::SetRoot(oldRoot_);
    AudioClip::ClearCache();
    // With an error code, remove_all reports a failed clean-up here instead of throwing out of the
    // tear-down.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& assetPath, const std::string& bytes) {
    fs::create_directories((root_ / assetPath).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before a clip is loaded from it.
    std::ofstream(root_ / assetPath, std::ios::binary) << bytes;
  }
  AudioClipPtr WavClip(const std::string& name, float seconds) {
    // 8000 frames a second, mono: 0.5 s becomes 4000 frames.
    Write("Audio/" + name + ".wav", Wav(8000, 1, 16, int(seconds * 8000)));
    return AudioClip::Load("Audio/" + name);
  }
  // playOnAwake keeps its default here, so the first stepped frame can start the clip by itself.
  // Tests of the clock step past that frame and then call Play.
  AudioSource* MakeSource(AudioClipPtr clip, bool loop = false) {
    Entity* e = Engine::CreateEntity("speaker");
    auto* s = e->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }

  fs::path root_, oldRoot_;
};

TEST_F(AudioTest, ClipLengthComesFromTheFileHeader) {
  struct Case {
    const char* file;
    std::string bytes;
    float seconds;
    int rate;
  };
  // Expected lengths are frames divided by rate: 66150 / 44100 = 1.5 s, and 2000 / 8000 = 0.25 s.
  // The stereo case would come out wrong if channels were counted as extra frames.
  std::vector<Case> cases = {
      {"Audio/Mono16.wav", Wav(22050, 1, 16, 11025), 0.5f, 22050},
      {"Audio/Stereo16.wav", Wav(44100, 2, 16, 66150), 1.5f, 44100},
      {"Audio/Mono8.wav", Wav(8000, 1, 8, 2000), 0.25f, 8000},
      {"Audio/Theme.ogg", Ogg(48000, 2, 96000), 2.0f, 48000},
  };
  for (const Case& c : cases) {
    Write(c.file, c.bytes);
    // Clips are loaded by a path without extension; the loader finds the .wav or .ogg itself.
    std::string path = fs::path(c.file).replace_extension().string();
    AudioClipPtr clip = AudioClip::Load(path);
    ASSERT_TRUE(clip) << c.file;
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4) << c.file;
    EXPECT_EQ(clip->frequency(), c.rate) << c.file;
    EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->path(), path);
    EXPECT_EQ(AudioClip::Load(path), clip) << "one clip per path";
  }
}

TEST_F(AudioTest, ShippedTypingSoundLoads) {
  // Goes back to the real assets, as the temporary root holds only what a test writes.
  Resources::SetRoot(oldRoot_);
  AudioClipPtr clip = AudioClip::Load("Audio/TextScroll");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "TextScroll");
  EXPECT_GT(clip->length(), 0.01f);
  EXPECT_LT(clip->length(), 0.05f) << "a blip shorter than one typed character (0.05 s)";
}

TEST_F(AudioTest, IsPlayingForTheClipLengthWithNoDevice) {
  // With no device nothing is mixed, so playing or not has to follow from the clip's length and
  // the time stepped.
  ASSERT_FALSE(Audio::IsOpen());
  AudioSource* s = MakeSource(WavClip("Half", 0.5f));
  Step(1);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  StepSeconds(0.45f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.45f, 0.02f);
  // Brings the total to 0.55 s, just past the 0.5 s clip; a finished sound also reports time 0
  // again.
  StepSeconds(0.1f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, SoundsRunOnRealTimeWhateverTheTimeScale) {
  AudioSource* s = MakeSource(WavClip("Half", 0.5f));
  Step(1);
  Time::timeScale = 1.0f / 360;
  s->Play();
  // On scaled time this would advance the sound by only 0.6 / 360, under 0.002 s, and it would
  // still be playing.
  StepSeconds(0.6f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopPauseAndStop) {
  AudioSource* s = MakeSource(WavClip("Half", 0.5f), /*loop=*/true);
  Step(1);
  s->Play();
  // Two full passes of 0.5 s and half of a third: 1.25 s leaves the position at 0.25 s.
  StepSeconds(1.25f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25f, 0.02f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  StepSeconds(1.0f);
  s->UnPause();
  EXPECT_NEAR(s->time(), 0.25f, 0.02f) << "a paused sound keeps its place";
  s->loop = false;
  // The position was 0.25 s, so 0.3 s more crosses the end of the pass at 0.5 s, where the sound
  // would have wrapped if still looping.
  StepSeconds(0.3f);
  EXPECT_FALSE(s->isPlaying()) << "looping off: ends at the end of this pass";
  s->loop = true;
  s->Play();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, GivingANewClipStopsTheOldOne) {
  AudioSource* s = MakeSource(WavClip("Long", 2.0f));
  Step(1);
  s->Play();
  s->clip = WavClip("Other", 2.0f);
  // Read before any frame is stepped: a new clip ends the old sound at once, and does not start by
  // itself on a source that was already running.
  EXPECT_FALSE(s->isPlaying());
  Step(1);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, MissingSoundIsLoggedOnceAndPlaysNothing) {
  EXPECT_EQ(AudioClip::Load("Audio/Nope"), nullptr);
  // The second load of the same missing path must also give null, yet add no second log line.
  EXPECT_EQ(AudioClip::Load("Audio/Nope"), nullptr);
  EXPECT_EQ(Log::Count("No sound at \"Audio/Nope\""), 1);
  AudioSource* s = MakeSource(nullptr);
  Step(1);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vec3(0)), nullptr);
  // Frames also have to pass without trouble for a source that has no clip.
  Step(2);
}

TEST_F(AudioTest, PathsOutsideTheAssetsAreRefused) {
  // A real, valid sound sits just outside the root, so a null result for the first two paths
  // cannot be put down to a missing file.
  Write("../outside.wav", Wav(8000, 1, 16, 800));
  for (const char* path : {"../outside", "Audio/../../outside", "/etc/passwd"}) {
    // Emptied for each path, so one refusal cannot satisfy the check for the next.
    Log::ClearCapture();
    EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
    EXPECT_TRUE(Log::Contains("Refused resource path")) << path;
  }
  // The tear-down deletes only the root folder, and this file lies beside it.
  fs::remove(root_ / ".." / "outside.wav");
}

TEST_F(AudioTest, BrokenSoundFileIsADataErrorNamingIt) {
  // The outer marks are right but no usable chunk follows. Unlike a missing sound, which gives
  // null and a log line, a damaged one throws.
  Write("Audio/Broken.wav", "RIFF....WAVEjunk");
  try {
    AudioClip::Load("Audio/Broken");
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("assets/Audio/Broken.wav"), std::string::npos) << e.what();
  }
}

TEST_F(AudioTest, OneShotAtAPointRemovesItselfWhenDone) {
  AudioClipPtr clip = WavClip("Blip", 0.2f);
  AudioSource* s = AudioSource::PlayClipAtPoint(clip, Vec3(3, 4, 0), 0.5f);
  ASSERT_TRUE(s);
  // The entity destroys itself, which would leave a plain pointer dangling. The Ref turns false
  // instead, and that is what the last check reads.
  Ref<Entity> shot = &s->entity();
  EXPECT_EQ(shot->name, "One shot audio");
  EXPECT_EQ(shot->transform().position(), Vec3(3, 4, 0));
  EXPECT_TRUE(s->isPlaying());
  Time::timeScale = 0.00002f;  // a waiting choice does not hold the sound
  // 0.15 s is inside the 0.2 s clip, and the next 0.1 s takes it to 0.25 s, past the end.
  StepSeconds(0.15f);
  EXPECT_TRUE(shot);
  StepSeconds(0.1f);
  EXPECT_FALSE(shot);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheEntityIsActivated) {
  Entity* e = Engine::CreateEntity("effect");
  // Deactivated before the source is added, so neither adding it nor stepping a frame may start
  // the sound; activation is the first chance.
  e->SetActive(false);
  auto* s = e->AddComponent<AudioSource>();
  s->clip = WavClip("Puff", 1.0f);
  Step(1);
  EXPECT_FALSE(s->isPlaying());
  e->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  e->SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "deactivating stops the sound";

  // A source added without a clip plays one given later in the same frame.
  Entity* f = Engine::CreateEntity("late");
  auto* late = f->AddComponent<AudioSource>();
  late->clip = s->clip;
  Step(1);
  EXPECT_TRUE(late->isPlaying());
  // ...but not one given on a later frame.
  auto* later = f->AddComponent<AudioSource>();
  Step(1);
  later->clip = s->clip;
  Step(1);
  EXPECT_FALSE(later->isPlaying());
}

TEST_F(AudioTest, VolumeFollowsMuteMasterAndDistance) {
  Entity* ears = Engine::CreateEntity("camera");
  ears->AddComponent<AudioListener>();
  AudioSource* s = MakeSource(WavClip("Hum", 1.0f));
  s->volume = 0.8f;
  // No frame is stepped in this test: the volume is worked out from the current settings at the
  // moment it is asked for.
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.8f);
  s->spatialBlend = 1;
  s->minDistance = 2;
  // Beyond minDistance the volume falls as minDistance / distance: 2 / 8 = 0.25. At distance 1,
  // inside minDistance, it is not raised above the source's own 0.8.
  s->entity().transform().SetPosition(Vec3(8, 0, 0));
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.8f * 0.25f);
  s->entity().transform().SetPosition(Vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.8f);
  Audio::SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.4f);
  Audio::SetMuted(true);
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.0f);
  // Mute and master volume belong to Audio as a whole, not to this source, so they are put back
  // for whatever runs next.
  Audio::SetMuted(false);
  Audio::SetMasterVolume(1);
}

TEST_F(AudioTest, ClipFieldsReadFromDataByPath) {
  Write("Audio/Bell.wav", Wav(8000, 1, 16, 4000));
  Json data = Json::parse(R"({"name": "Bell", "components": [
      {"type": "AudioSource", "clip": "Audio/Bell", "loop": true, "minDistance": 25, "playOnAwake": false}]})");
  Entity* e = Prefabs::Build(data, "prefabs/Bell.json", nullptr);
  auto* s = e->GetComponent<AudioSource>();
  ASSERT_TRUE(s && s->clip);
  EXPECT_EQ(s->clip->name(), "Bell");
  EXPECT_TRUE(s->loop);
  EXPECT_FLOAT_EQ(s->minDistance, 25);
  EXPECT_FALSE(s->isPlaying());

  // One letter short of the real name. The error must give the prefab, the key and the path, so
  // the slip can be found from the message alone.
  Json bad = Json::parse(R"({"components": [{"type": "AudioSource", "clip": "Audio/Bel"}]})");
  try {
    Prefabs::Build(bad, "prefabs/Typo.json", nullptr);
    FAIL() << "no error";
  } catch (const DataError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("prefabs/Typo.json"), std::string::npos) << what;
    EXPECT_NE(what.find("\"clip\""), std::string::npos) << what;
    EXPECT_NE(what.find("Audio/Bel"), std::string::npos) << what;
  }
}

// With a sound device (SDL's dummy driver) samples decode and mix.
TEST_F(AudioTest, DeviceDecodesAndPlaysOnAChannel) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the machine's own sound card
  std::string error;
  // A machine where even the dummy driver will not open skips the test rather than failing it.
  if (!Audio::Init(AudioConfig{}, &error)) GTEST_SKIP() << error;
  Write("Audio/Tone.wav", Wav(22050, 1, 16, 22050));
  {
    AudioSource* s = MakeSource(AudioClip::Load("Audio/Tone"));
    Step(1);
    Mix_Chunk* samples = s->clip->Samples();
    ASSERT_TRUE(samples);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    // Decoded samples are in the device's format, not the file's, so the byte count is divided by
    // the device's rate, channels and sample size. At 44100 Hz, stereo, 16-bit, one second is
    // 176400 bytes.
    float decoded = float(samples->alen) / float(rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    EXPECT_NEAR(decoded, s->clip->length(), 0.01f) << "the header's length is the decoded one";
    s->volume = 0.5f;
    s->Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    Step(1);
    // SDL_mixer's full volume is 128, so 0.5 becomes 64. Passing -1 reads the volume without
    // changing it.
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    s->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    s->Play();
    Engine::Destroy(&s->entity());
    // Destruction takes effect during a frame, so one is stepped before the channel is counted.
    Step(1);
    EXPECT_EQ(Mix_Playing(-1), 0) << "a destroyed source stops its sound";
  }
  Audio::Shutdown();
  EXPECT_FALSE(Audio::IsOpen());
}

TEST_F(AudioTest, ALongSoundStartsWithoutHoldingUpTheFrameAndSoundsOnceDecoded) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  if (!Audio::Init(AudioConfig{}, &error)) GTEST_SKIP() << error;
  Write("Audio/Song.wav", Wav(22050, 2, 16, 22050 * 20));  // twenty seconds: music
  {
    AudioSource* s = MakeSource(AudioClip::Load("Audio/Song"));
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "its clock runs from the call";
    bool sounding = false;
    // Decoding takes real time while Step only advances the engine's clock, so each pass also
    // waits a millisecond. The limit of 600 makes a decode that never finishes fail the test
    // instead of hanging it.
    for (int frame = 0; frame < 600 && !sounding; ++frame) {
      Step(1);
      SDL_Delay(1);
      sounding = Mix_Playing(-1) == 1;
    }
    EXPECT_TRUE(sounding) << "the voice starts once the worker has decoded it";
    s->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    s->Play();  // decoded by now: at once
    EXPECT_EQ(Mix_Playing(-1), 1);
    Engine::Destroy(&s->entity());
    Step(1);
  }
  // Closing the device while a decode is under way waits for it and frees what it made.
  Write("Audio/Song2.wav", Wav(22050, 2, 16, 22050 * 20));
  AudioSource* t = MakeSource(AudioClip::Load("Audio/Song2"));
  t->Play();
  // Called straight after Play with no frame between, to catch the twenty-second decode while it
  // is still running.
  Audio::Shutdown();
  EXPECT_FALSE(Audio::IsOpen());
}

// Music streams: the one streamed track plays from the file as it goes, on no mixer channel,
// and a second streamed source takes it over without the first one's stop cutting it off.
TEST_F(AudioTest, StreamedMusicPlaysFromTheFileAndOneStreamAtATime) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  if (!Audio::Init(AudioConfig{}, &error)) GTEST_SKIP() << error;
  // Uses real music files, because the pages built by Ogg hold no sound that could be played.
  for (const char* song : {"Music_Title", "Music_Boss"})
    fs::copy_file(fs::path(HALVIK_SOURCE_DIR) / "assets" / "Audio" / (std::string(song) + ".ogg"),
                  root_ / "Audio" / (std::string(song) + ".ogg"));
  {
    AudioSource* title = MakeSource(AudioClip::Load("Audio/Music_Title"), true);
    AudioSource* boss = MakeSource(AudioClip::Load("Audio/Music_Boss"), true);
    // Set before Play, so the sound goes to SDL_mixer's music player, which the checks below query
    // through the music calls and not the channel ones.
    title->stream = boss->stream = true;
    title->volume = 0.5f;
    title->Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "a stream starts at once: nothing to decode first";
    EXPECT_EQ(Mix_Playing(-1), 0) << "and takes no mixer channel";
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    title->Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    title->UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // Two streams cannot sound together, so boss takes the music player from title. Title's Stop
    // must therefore check that the stream is still its own before halting it.
    boss->Play();
    title->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "stopping the source whose stream was taken over leaves the new one";
    EXPECT_TRUE(boss->isPlaying());
    Engine::Destroy(&boss->entity());
    Step(1);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "a destroyed source stops its stream";
  }
  Audio::Shutdown();
  EXPECT_FALSE(Audio::IsOpen());
}

TEST_F(AudioTest, WithoutThreadsAnOggThemeDecodesASliceAFrameToTheSameSamples) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  if (!Audio::Init(AudioConfig{}, &error)) GTEST_SKIP() << error;
  fs::copy_file(HALVIK_SOURCE_DIR "/tests/platform/audio/fixtures/Tone4s.ogg", root_ / "Tone4s.ogg");
  // The reference copy, decoded in one go. It needs the device open, since SDL_mixer converts
  // samples to the device's format as it loads them.
  Mix_Chunk* whole = Mix_LoadWAV((root_ / "Tone4s.ogg").c_str());
  ASSERT_TRUE(whole) << Mix_GetError();
  // Turns the worker off, so decoding has to be spread over the stepped frames instead; this must
  // come before the clip is played.
  AudioClip::SetDecodeThreads(false);
  {
    AudioClipPtr clip = AudioClip::Load("Tone4s");
    ASSERT_TRUE(clip);
    ASSERT_GT(clip->length(), 3.0f) << "long enough to count as music";
    AudioSource* s = MakeSource(clip, true);
    s->Play();
    int frames = 0;
    // No delay is needed here, as the frames themselves do the decoding. The limit stops the loop
    // if the sound never starts.
    while (Mix_Playing(-1) == 0 && frames < 600) {
      Step(1);
      ++frames;
    }
    EXPECT_EQ(Mix_Playing(-1), 1) << "sounds once decoded";
    EXPECT_GT(frames, 0) << "not decoded in the frame that asked";
    Mix_Chunk* sliced = clip->Samples();
    ASSERT_TRUE(sliced);
    // Equal sizes are required first, so the byte comparison below cannot run past the end of the
    // sliced copy.
    ASSERT_EQ(sliced->alen, whole->alen);
    EXPECT_EQ(std::memcmp(sliced->abuf, whole->abuf, whole->alen), 0) << "the same samples as SDL_mixer's own decoding";
    Engine::Destroy(&s->entity());
    Step(1);
  }
  // The test loaded this chunk itself and must free it, while the device is still open; the sliced
  // samples came from the clip and are not freed here.
  Mix_FreeChunk(whole);
  // The header promises 10 s, so loading succeeds. The fault appears only when samples are asked
  // for, which gives null and a log line and does not throw.
  Write("Broken.ogg", Ogg(22050, 1, 22050 * 10));  // a header, then no audio packets
  AudioClipPtr broken = AudioClip::Load("Broken");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->SamplesWhenReady(), nullptr);
  EXPECT_TRUE(Log::Contains("Broken.ogg: the sound device cannot decode it"));
  Audio::Shutdown();
}

}  // namespace
}  // namespace halvik
