// SDL_mixer backend on the dummy driver: channels per source, one-shot pools,
// pausing, the listener pause, clip loading, and the headless clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "common/audio.hpp"
#include "common/engine.hpp"
#include "platform/display.hpp"
#include "platform/mixer_audio.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit sine tone of `seconds` as a WAV file.
void writeTone(const fs::path& file, float seconds) {
    // A 0.2 s tone has 4410 frames, which makes 8820 bytes of samples.
    const std::uint32_t rate = 22050, frames = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes as they lie in memory. WAV fields are little-endian, so this relies on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first eight bytes: 36 bytes of headers remain, plus two for
    // each frame.
    out.write("RIFF", 4), u32(36 + frames * 2), out.write("WAVEfmt ", 8);
    // The 16-byte format chunk: PCM, one channel, the rate, 44100 bytes a second, two bytes a
    // frame, 16 bits a sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(frames * 2);
    // A step of 0.125 radians repeats about every 50 frames, close to 439 Hz.
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.125f))));
}

// Writes real WAV files into a folder of its own and makes that the asset root, so clips are found
// by name without their extension. Nothing is written for `missing`.
struct AudioFixture : ::testing::Test {
    Engine e;
    fs::path dir = fs::temp_directory_path() / ("lrc-audio-test-" + std::to_string(getpid()));
    const Clip tone{"sounds/tone"}, longTone{"sounds/long"}, missing{"sounds/nothing"};

    void SetUp() override {
        fs::create_directories(dir / "sounds");
        writeTone(dir / "sounds/tone.wav", 0.2f);
        writeTone(dir / "sounds/long.wav", 1.0f);
        setAssetRoots({dir});
        eventLog().clear();
        eventLog().echoErrors = false;
    }
    void TearDown() override {
        eventLog().echoErrors = true;
        // The listener pause is shared by the whole process, so a test that stopped halfway could
        // otherwise silence the ones after it.
        setListenerPaused(false);
        fs::remove_all(dir);
    }
    // Adding 0.5 rounds the frame count to the nearest whole number, so 0.6 s gives 60 frames even
    // when the float product falls slightly short.
    void runFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) e.frame(0.01f);
    }
};

TEST_F(AudioFixture, OneShotsOverlapOnTheirSourceAndStopCutsThemAll) {
    MixerAudio a("dummy", false);
    ASSERT_TRUE(a.deviceOpen());
    a.playOneShot(1, longTone, 1);
    a.playOneShot(1, longTone, 1);
    a.play(2, longTone, true, 0.5f);
    EXPECT_EQ(a.soundingChannels(), 3) << "two overlapping one-shots and a loop";
    EXPECT_TRUE(a.isPlaying(1));
    a.stop(1);
    EXPECT_FALSE(a.isPlaying(1));
    EXPECT_EQ(a.soundingChannels(), 1) << "stop cuts the source's one-shots, not another source";

    // Seven plays fill the one-shot pool of source 3, so the count stops at kOneShotVoices. The 1
    // added to it is the loop of source 2.
    for (int i = 0; i < 7; ++i) a.playOneShot(3, longTone, 1);
    EXPECT_EQ(a.soundingChannels(), 1 + MixerAudio::kOneShotVoices) << "the oldest one-shot gives way";

    // Noted before the release, to show below that source 4 is given the same channel.
    int block = a.mainChannel(3);
    a.release(3);
    EXPECT_EQ(a.mainChannel(3), -1);
    EXPECT_EQ(a.soundingChannels(), 1);
    a.playOneShot(4, tone, 1);
    EXPECT_EQ(a.mainChannel(4), block) << "a released source's channels are reused";
}

TEST_F(AudioFixture, PausingASourceAndTheListener) {
    MixerAudio a("dummy", false);
    a.play(1, longTone, true, 1);
    a.play(2, longTone, true, 1);
    a.pause(2);
    EXPECT_TRUE(a.isPlaying(1));
    EXPECT_FALSE(a.isPlaying(2));
    EXPECT_EQ(a.soundingChannels(), 1);

    a.setListenerPaused(true);
    EXPECT_EQ(a.soundingChannels(), 0) << "the listener pause holds every channel";
    a.playOneShot(1, tone, 1);
    a.play(3, longTone, true, 1);
    EXPECT_EQ(a.soundingChannels(), 0) << "nothing starts sounding under a paused listener";
    a.setListenerPaused(false);
    EXPECT_EQ(a.soundingChannels(), 2) << "sources 1 and 3 sound again; 2 stays paused; the one-shot was dropped";
    a.resume(2);
    EXPECT_EQ(a.soundingChannels(), 3);
}

TEST_F(AudioFixture, ClipsLoadOnceAndAMissingClipLogsOnce) {
    MixerAudio a("dummy", false);
    EXPECT_NEAR(a.clipLength(tone), 0.2f, 0.01f);
    a.playOneShot(1, longTone, 1);
    // With the file gone a second read would fail, so the second voice has to come from samples in
    // memory.
    fs::remove(dir / "sounds/long.wav");
    a.playOneShot(1, longTone, 1);
    EXPECT_EQ(a.soundingChannels(), 2) << "the clip stays loaded after its first use";
    EXPECT_GT(a.sampleBytes(), 0u);

    a.play(2, missing, false, 1);
    a.playOneShot(2, missing, 1);
    EXPECT_FALSE(a.isPlaying(2));
    EXPECT_EQ(a.clipLength(missing), 0);
    // The missing clip is asked for three times, by two plays and one length, yet a single error
    // line is expected.
    int lines = 0;
    for (auto& en : eventLog().entries()) lines += en.kind == "error" && en.text.find("sounds/nothing") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(AudioFixture, IdleSamplesAreGivenBackOldestFirstAndReadAgainWhenPlayed) {
    writeTone(dir / "sounds/beep.wav", 0.2f);
    const Clip beep{"sounds/beep"};
    MixerAudio a("dummy", false);
    ASSERT_TRUE(a.deviceOpen());
    // A limit of zero keeps no idle samples beyond need, so the byte counts below can be checked
    // exactly.
    a.idleSampleBytes = 0;
    a.play(1, longTone, true, 1);
    const std::size_t longBytes = a.sampleBytes();
    a.playOneShot(2, tone, 1);
    // sampleBytes is a total, so a clip's share is the difference. The tone and the beep are
    // equally long, which lets toneBytes stand for either of them.
    const std::size_t toneBytes = a.sampleBytes() - longBytes;
    ASSERT_GT(toneBytes, 0u) << "a clip just played keeps its samples";
    a.pause(1);  // a paused loop resumes: its samples stay

    a.stop(2);
    // Reading the beep is what pushes the stopped tone out. One leaves as the other of equal size
    // arrives, so the total does not change.
    a.play(3, beep, false, 1);
    EXPECT_EQ(a.sampleBytes(), longBytes + toneBytes) << "the idle tone went, the paused loop stayed";
    EXPECT_NEAR(a.clipLength(tone), 0.2f, 0.01f) << "its length is kept";
    EXPECT_EQ(a.sampleBytes(), longBytes + toneBytes) << "asking the length reads nothing";

    a.stop(3);
    a.playOneShot(2, tone, 1);
    EXPECT_TRUE(a.isPlaying(2)) << "read again when played";
    EXPECT_EQ(a.sampleBytes(), longBytes + toneBytes) << "the idle beep went in its turn";
    a.resume(1);
    EXPECT_TRUE(a.isPlaying(1));
    for (auto& en : eventLog().entries()) EXPECT_NE(en.kind, "error") << en.text;
}

TEST_F(AudioFixture, HeadlessAnswersFromClipLengthsOnTheGameClock) {
    MixerAudio a("dummy", true);
    a.playOneShot(1, tone, 1);
    a.play(2, longTone, false, 1);
    a.play(3, tone, true, 1);
    runFor(0.1f);
    EXPECT_TRUE(a.isPlaying(1));
    runFor(0.2f);
    EXPECT_FALSE(a.isPlaying(1)) << "0.2 s one-shot over after 0.3 s of game time";
    EXPECT_TRUE(a.isPlaying(3)) << "a loop goes on";

    a.pause(2);  // 0.3 s in
    // Five seconds pass twice, first with the source paused and then with the listener paused, and
    // neither may count. The clip plays 0.3 s before and 0.6 s after; the last 0.2 s takes it to
    // 1.1 s, past its end.
    runFor(5);
    a.resume(2);
    a.setListenerPaused(true);
    runFor(5);
    a.setListenerPaused(false);
    runFor(0.6f);
    EXPECT_TRUE(a.isPlaying(2)) << "0.9 s played of 1 s: pauses keep the position";
    runFor(0.2f);
    EXPECT_FALSE(a.isPlaying(2));
    EXPECT_EQ(a.sampleBytes(), 0u) << "a simulated run keeps the lengths, not the samples";
    EXPECT_NEAR(a.clipLength(longTone), 1.0f, 0.01f);
}

TEST_F(AudioFixture, AudioSourcesDriveTheBackend) {
    e.setAudio(makeMixerAudio(true, true));
    // The engine holds the backend by its general interface; the cast gives access to the channel
    // counts.
    auto* a = dynamic_cast<MixerAudio*>(&e.audio());
    ASSERT_NE(a, nullptr);
    auto& o = e.create("Siren");
    auto& src = o.add<AudioSource>();
    src.clip = longTone;
    src.loop = true;
    src.play();
    src.playOneShot(tone);
    EXPECT_EQ(a->soundingChannels(), 2);
    src.pause();
    EXPECT_EQ(a->soundingChannels(), 1);
    setListenerPaused(true);
    EXPECT_EQ(a->soundingChannels(), 0);
    setListenerPaused(false);
    src.unPause();
    EXPECT_EQ(a->soundingChannels(), 2);
    // Read first, because the component must not be touched once its object is destroyed.
    int id = src.id();
    e.destroy(&o);
    e.frame(0.01f);
    EXPECT_EQ(a->mainChannel(id), -1) << "a destroyed source gives its channels back";
    EXPECT_EQ(a->soundingChannels(), 0);
}

}  // namespace
}  // namespace lrc
