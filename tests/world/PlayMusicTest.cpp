// The music player: two looping sources in turn, the same song never restarted.
#include "world/PlayMusic.h"
#include "WorldTestSupport.h"

#include "platform/audio/AudioSource.h"

namespace halvik::test {
namespace {

// Checks how PlayMusic passes songs between its two sources, and what switching it off and on
// does. Activation creates the sources and clears the static lastSongName. PlaySong compares the
// new clip's name with that one; a different name stops the current source and starts the other,
// whose index goes into lastSrcID.
class PlayMusicTest : public WorldFixture {
 protected:
  PlayMusic* MakePlayer() {
    Entity* cam = Engine::CreateEntity("Main Camera");
    return cam->AddComponent<PlayMusic>();
  }
};

TEST_F(PlayMusicTest, BecomingActiveAddsTwoLoopingSources) {
  // A leftover name shows that activation itself clears it, as no Step runs before the check.
  PlayMusic::lastSongName = "Old";
  PlayMusic* music = MakePlayer();
  EXPECT_EQ(PlayMusic::lastSongName, "");
  ASSERT_EQ(music->srcs.size(), 2u);
  auto sources = music->entity().GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  for (AudioSource* s : sources) {
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->minDistance, 1);
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(PlayMusicTest, SourcesAlternateAndTheSameSongGoesOn) {
  PlayMusic* music = MakePlayer();
  AudioSource* a = music->srcs[0].get();
  AudioSource* b = music->srcs[1].get();
  auto first = AudioClip::Silent("Music_Town", 4);

  music->PlaySong(first);
  EXPECT_EQ(music->lastSrcID, 1);
  EXPECT_TRUE(b->isPlaying());
  Step(30);
  // Thirty frames are about half a second; a restart would drop the time below this value.
  const float into = b->time();
  EXPECT_GT(into, 0.4f);

  // The same song (even another clip of that name): no restart, no switch.
  music->PlaySong(AudioClip::Silent("Music_Town", 9));
  EXPECT_EQ(music->lastSrcID, 1);
  EXPECT_EQ(b->clip, first);
  EXPECT_GE(b->time(), into);

  music->PlaySong(AudioClip::Silent("Music_Dungeon", 4));
  EXPECT_EQ(music->lastSrcID, 0);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(PlayMusic::lastSongName, "Music_Dungeon");

  music->PlaySong(AudioClip::Silent("Music_Boss", 4));
  EXPECT_EQ(music->lastSrcID, 1);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  EXPECT_EQ(b->clip->name(), "Music_Boss");
}

TEST_F(PlayMusicTest, SwitchedOffAndOnItKeepsTwoSourcesAndResumesNothing) {
  PlayMusic* music = MakePlayer();
  music->PlaySong(AudioClip::Silent("Music_Town", 4));
  music->entity().SetActive(false);
  Step();
  music->entity().SetActive(true);
  Step();
  auto sources = music->entity().GetComponents<AudioSource>();
  // Four here would mean that the second activation had added a new pair to the first.
  EXPECT_EQ(sources.size(), 2u);
  for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
  // Forgotten on activation, so the area's song plays again.
  EXPECT_EQ(PlayMusic::lastSongName, "");
  // The same name as before: had lastSongName survived, PlaySong would take the song as already
  // playing and leave the area silent.
  music->PlaySong(AudioClip::Silent("Music_Town", 4));
  EXPECT_TRUE(music->srcs[size_t(music->lastSrcID)]->isPlaying());
}

}  // namespace
}  // namespace halvik::test
