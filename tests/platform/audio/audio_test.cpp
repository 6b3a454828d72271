// Sound without a sound card: clips, the synth, WAV files, and sources that keep time on the
// clock whether or not a device plays them; plus the real device path on OpenAL's null output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

#include "platform/audio/audio.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

// A line counts once however often it holds the part, so the result is a number of log lines, not
// of matches.
int countLines(const Log& log, std::string_view part) {
    int n = 0;
    for (const std::string& l : log.lines()) n += l.find(part) != std::string::npos;
    return n;
}

// Builds a fresh clip on each call. At the 60 frames a second the tests run at, 0.5 s is 30
// frames, the number the frame counts below are chosen around.
ClipHandle halfSecond(std::string name = "half") { return synth::make(std::move(name), {synth::tone(440, 0.5f)}); }

class AudioTest : public ::testing::Test {
protected:
    // The engine has to exist before the audio system is installed, and the audio system before a
    // source is added. The tests then use audio and source as plain pointers that are good only
    // while engine lives.
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("platform/audio");
        engine = testing_support::makeEngine(o);
        audio = &installAudio(*engine, true);
        source = engine->createObject("gun")->addComponent<AudioSource>();
    }
    std::unique_ptr<Engine> engine;
    Audio* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, HeadlessRunIsSilentAndSaysSoOnce) {
    EXPECT_TRUE(audio->silent());
    source->clip = halfSecond();
    source->play();
    engine->runFrames(10);
    // Ten frames and a started clip still leave one line: the notice belongs to the run, not to
    // each sound or frame.
    EXPECT_EQ(countLines(engine->log(), "the game runs silent"), 1);
    EXPECT_EQ(audio->voicesInUse(), 0);
    // With no device there is no voice to hand out, and startVoice answers -1 instead of an index.
    EXPECT_EQ(audio->startVoice(halfSecond(), false, 0), -1);
}

// A clip lasts its length divided by the pitch: 30 frames at pitch 1, 60 at 0.5, 15 at 2. The
// cases stop one frame short of the end or one past it, so rounding at the exact end cannot decide
// them. At pitch 0 the position never moves, so the clip never ends, and a loop does not end
// either.
TEST_F(AudioTest, PlaybackFollowsTheRealClockTimesThePitch) {
    struct Case {
        float pitch;
        bool loop;
        int frames;
        bool playing;
    };
    // A 0.5 s clip is 30 frames at pitch 1.
    for (Case c : {Case{1, false, 29, true}, Case{1, false, 31, false}, Case{0.5f, false, 59, true},
                   Case{0.5f, false, 61, false}, Case{2, false, 16, false}, Case{0, false, 500, true},
                   Case{1, true, 500, true}}) {
        source->clip = halfSecond();
        source->pitch = c.pitch;
        source->loop = c.loop;
        source->play();
        engine->runFrames(c.frames);
        EXPECT_EQ(source->isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " frames " << c.frames;
        // The looping and pitch 0 cases are still playing here; stopping gives the next case a
        // source at rest.
        source->stop();
    }
}

TEST_F(AudioTest, LoopWrapsAndTimeScaleDoesNotSlowSound) {
    source->clip = halfSecond();
    source->loop = true;
    engine->time().setTimeScale(0);  // paused hunt: the game clock stops, sound does not
    source->play();
    engine->runFrames(45);
    // 45 frames are 0.75 s of real time. Less one full pass of 0.5 s, that leaves the position at
    // 0.25 s, though the game clock has stood still throughout.
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
}

TEST_F(AudioTest, OneShotsOverlapTheMainClipAndEndOnTheirOwn) {
    source->clip = halfSecond();
    source->play();
    engine->runFrames(1);
    // Each click lasts 0.1 s, which is 6 frames, so the 7 frames run below outlast both while the
    // main clip has used only 8 of its 30.
    source->playOneShot(synth::make("click", {synth::tone(1000, 0.1f, synth::Wave::Square)}));
    source->playOneShot(synth::make("click", {synth::tone(1000, 0.1f, synth::Wave::Square)}), 0.5f);
    EXPECT_EQ(source->oneShotCount(), 2);
    engine->runFrames(7);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying()) << "the main clip goes on";
    source->playOneShot(AudioClipRef{});
    EXPECT_EQ(source->oneShotCount(), 0) << "an empty clip plays nothing";

    // A main clip and a one-shot are both going when stop is called. As isPlaying stays true while
    // either lasts, the false below shows that stop ends one-shots too.
    source->playOneShot(halfSecond());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

// The main clip is over after 3 frames and the one-shot needs 30. After 6 frames the source still
// counts as playing because of the one-shot alone, while time, which follows the main clip, is
// back at 0.
TEST_F(AudioTest, MainClipEndingLeavesOneShotsAlone) {
    source->clip = synth::make("short", {synth::tone(300, 0.05f)});
    source->play();
    source->playOneShot(halfSecond());
    engine->runFrames(6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioTest, SceneDataNamesClipsFromTheLibraryAndSoundFiles) {
    // Added before the load because the Music source is expected to be playing as soon as
    // loadSceneNow returns, so its clip has to be known by then.
    audio->addClip(synth::make("music", {synth::tone(220, 2.0f, synth::Wave::Triangle)}));
    Status s = engine->loadSceneNow("range");
    ASSERT_TRUE(s) << s.error();
    auto* music = engine->world().find("Music")->getComponent<AudioSource>();
    auto* player = engine->world().find("Player")->getComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying()) << "plays on awake";
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    EXPECT_FALSE(player->isPlaying());

    // Nothing in the test adds a clip of this name; it comes from a sound file under the asset
    // directory set in SetUp.
    player->playOneShot(AudioClipRef(audio->clip("ammoget")));
    ASSERT_EQ(player->oneShotCount(), 1);
    // 0.2 s is 12 frames, so the source is checked after 11 and again after 13.
    engine->runFrames(11);
    EXPECT_TRUE(player->isPlaying()) << "0.1 s of WAV at pitch 0.5 lasts 0.2 s";
    engine->runFrames(2);
    EXPECT_FALSE(player->isPlaying());

    music->mute = true;
    engine->runFrames(1);
    EXPECT_TRUE(music->isPlaying()) << "muted music keeps its place";
    // Switching off the whole object reaches the source as if it had been disabled itself, which
    // ends playback, unlike muting.
    music->gameObject().setActive(false);
    EXPECT_FALSE(music->isPlaying()) << "a disabled source stops";
}

TEST_F(AudioTest, TheCinematicCutHandsTheEarsToTheOtherCamera) {
    auto* scope = engine->createObject("Maincam")->addComponent<AudioListener>();
    auto* action = engine->createObject("ActionCamera")->addComponent<AudioListener>();
    // Switched off at once so that one listener is enabled at a time; the hand-over below also
    // disables the old one before enabling the new. The test therefore does not settle which of
    // two enabled listeners would win.
    action->setEnabled(false);
    EXPECT_EQ(audio->activeListener(), scope);
    scope->setEnabled(false);
    action->setEnabled(true);
    EXPECT_EQ(audio->activeListener(), action);
    // A listener counts only while its object is active too. With scope disabled and this object
    // hidden none is left, and activeListener gives null.
    action->gameObject().setActive(false);
    EXPECT_EQ(audio->activeListener(), nullptr);
}

TEST_F(AudioTest, MissingClipIsLoggedOnceAndPlaysNothing) {
    AudioClipRef ref;
    // Only the name is set, so the clip has to be looked up when it is played. Two one-shots and
    // one play fail on the same name, yet the log gets a single line.
    ref.name = "nothing_here";
    source->playOneShot(ref);
    source->playOneShot(ref);
    source->clip = ref;
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(countLines(engine->log(), "no clip 'nothing_here'"), 1);
    // A name that climbs out of the sounds directory gives no clip.
    EXPECT_EQ(audio->clip("../scenes/range"), nullptr) << "names stay inside sounds/";
}

// Half a second of a tone whose samples `make` gives later.
ClipHandle halfSecondLater(AudioClip::Maker make) {
    // 11025 frames at 22050 Hz in one channel are 0.5 s. The length is given up front, which is
    // what lets a source time the clip before any sample exists.
    return std::make_shared<const AudioClip>("later", 22050, 1, 11025, std::move(make));
}

// What a run does never depends on when a clip's samples come: a source keeps time on one
// still to be made exactly as on one made at once; a silent run makes it only when asked.
TEST_F(AudioTest, AClipThatComesLaterKeepsTimeAsAMadeOneAndIsMadeOnlyWhenAsked) {
    int made = 0;
    ClipHandle later = halfSecondLater([&] {
        ++made;
        return std::vector<std::int16_t>(20000, 7);  // more than its length: the rest is cut
    });
    audio->addClip(later);
    // The source holds just the name, so the clip must already be in the library when play is
    // called.
    source->clip.name = "later";
    auto* madeAtOnce = engine->createObject("other")->addComponent<AudioSource>();
    madeAtOnce->clip = halfSecond();
    source->play();
    madeAtOnce->play();
    // The checks fall after 29 and 31 frames in all, on either side of the clip's end at frame 30.
    for (int frames : {29, 2}) {
        engine->runFrames(frames);
        EXPECT_EQ(source->isPlaying(), madeAtOnce->isPlaying()) << frames;
        EXPECT_FLOAT_EQ(source->time(), madeAtOnce->time()) << frames;
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(later->ready());
    EXPECT_EQ(made, 0) << "nothing in a silent run asks for the samples";
    // Asking for the samples makes them on the spot. The maker gave 20000 values and the clip
    // keeps the first 11025; a second call to samples reuses them, so made stays at 1.
    EXPECT_EQ(later->samples().size(), 11025u);
    EXPECT_EQ(later->samples().back(), 7);
    EXPECT_TRUE(later->ready());
    EXPECT_EQ(made, 1);
}

TEST(AudioDevice, MissingDeviceRunsSilentAndSaysWhy) {
    // The last argument 0 leaves a value already set in the environment as it is.
    setenv("ALSOFT_DRIVERS", "null", 0);  // no probing of real sound cards
    auto engine = testing_support::makeEngine();
    // The system is added by hand because these tests need options of their own: false asks for a
    // real output, and the name picks one that does not exist. addSystem returns a more general
    // reference, hence the cast.
    auto& audio = static_cast<Audio&>(engine->addSystem(std::make_unique<Audio>(*engine, AudioOptions{false, "No Such Output"})));
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(countLines(engine->log(), "audio: no audio device (no output named 'No Such Output')"), 1);
}

TEST(AudioDevice, VoicesFollowSourcesOnARealDevice) {
    setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL's output that needs no sound card
    auto engine = testing_support::makeEngine();
    auto& audio = static_cast<Audio&>(engine->addSystem(std::make_unique<Audio>(*engine, AudioOptions{false, ""})));
    if (audio.silent()) GTEST_SKIP() << "OpenAL opened no output, not even its null one";
    engine->createObject("cam")->addComponent<AudioListener>();
    auto* source = engine->createObject("gun")->addComponent<AudioSource>();
    source->spatialBlend = 1;
    source->clip = halfSecond();
    source->play();
    source->playOneShot(synth::make("click", {synth::tone(1000, 0.1f)}));
    // Both voices are taken as soon as the sounds start, before any frame runs: one for the main
    // clip and one for the one-shot.
    EXPECT_EQ(audio.voicesInUse(), 2);
    engine->runFrames(7);
    EXPECT_EQ(audio.voicesInUse(), 1) << "the one-shot's voice is free again";
    engine->remove(source->gameObject());
    // Removal takes effect at the end of a frame, so the voices can only be counted as free after
    // one has run.
    engine->runFrames(1);
    EXPECT_EQ(audio.voicesInUse(), 0) << "a removed source gives its voices back";
}

// A clip that comes later is made on the audio system's own thread: frames go on while it is
// being made, and its voice starts once it is there, from where the playback has got to.
TEST(AudioDevice, AClipThatComesLaterSoundsOnceMadeAndNoFrameWaitsForIt) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto engine = testing_support::makeEngine();
    auto& audio = static_cast<Audio&>(engine->addSystem(std::make_unique<Audio>(*engine, AudioOptions{false, ""})));
    if (audio.silent()) GTEST_SKIP() << "OpenAL opened no output, not even its null one";
    // Works as a gate: the maker blocks on the future until go is set, which happens only after
    // the ten frames have run. The clip therefore cannot be ready early by luck of timing.
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::thread::id makerThread;
    ClipHandle later = halfSecondLater([&] {
        makerThread = std::this_thread::get_id();
        released.wait();  // held until the test lets it finish
        return std::vector<std::int16_t>(11025, 100);
    });
    audio.addClip(later);
    auto* source = engine->createObject("music")->addComponent<AudioSource>();
    source->clip.name = "later";
    source->loop = true;
    source->play();
    engine->runFrames(10);  // would never return if a frame waited for the samples
    EXPECT_EQ(audio.voicesInUse(), 0);
    // No voice sounds yet, but the position has moved by ten frames, about 0.167 s. This is where
    // the voice has to join in.
    EXPECT_NEAR(source->time(), 10 / 60.0f, 1e-4);
    go.set_value();
    // Waits at most 2000 times 5 ms, about 10 s, so a clip that is never made fails the test
    // instead of hanging it.
    for (int i = 0; i < 2000 && !later->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(later->ready());
    // makerThread is written on the other thread, so it is read only after ready has reported the
    // clip finished.
    EXPECT_NE(makerThread, std::this_thread::get_id());
    // The finished clip gets its voice during a frame, not at the moment it becomes ready.
    engine->runFrames(1);
    EXPECT_EQ(audio.voicesInUse(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST(Synth, SoundsAreRepeatableAndShapedByTheirVoices) {
    std::vector<synth::Voice> shot = {synth::noiseBurst(0.3f, 2500), synth::tone(80, 0.2f)};
    // The tone now runs from 0.1 s to 0.3 s and ends together with the noise, so the clip is 0.3 s
    // long and not the 0.5 s the two would take in a row.
    shot[1].start = 0.1f;
    // The last argument seeds the noise: equal seeds must give equal samples, and another seed
    // different ones.
    ClipHandle a = synth::make("gunshot", shot, 7), b = synth::make("gunshot", shot, 7), c = synth::make("gunshot", shot, 8);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    EXPECT_NEAR(a->length(), 0.3f, 1e-3) << "the clip ends with its last voice";
    EXPECT_EQ(a->channels(), 1);
    EXPECT_LT(std::abs(a->samples().back()), 64) << "the release brings it down to silence";
}

TEST(Synth, ToneHasItsPitchAndSweeps) {
    // Counts changes of sign, with zero taken as positive. A tone crosses twice in each cycle, so
    // 100 Hz for one second gives about 200.
    auto crossings = [](const ClipHandle& clip) {
        int n = 0;
        const auto& s = clip->samples();
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    synth::Voice flat = synth::tone(100, 1.0f);
    flat.envelope = {0, 0, 1, 0};
    EXPECT_NEAR(crossings(synth::make("flat", {flat})), 200, 2);
    synth::Voice sweep = flat;
    // Going evenly from 100 to 300 Hz over one second makes 200 cycles, hence about 400 crossings.
    sweep.endHz = 300;  // averages 200 Hz
    EXPECT_NEAR(crossings(synth::make("sweep", {sweep})), 400, 4);
}

TEST(Wav, SynthesisedClipsSurviveTheRoundTrip) {
    ClipHandle clip = synth::make("bolt", {synth::noiseBurst(0.05f, 4000), synth::tone(600, 0.08f, synth::Wave::Saw)});
    auto back = AudioClip::fromWav("bolt", clip->toWav());
    ASSERT_TRUE(back) << back.error();
    // Exact equality is fair here: the samples are 16-bit integers on both sides, so writing and
    // reading them loses nothing.
    EXPECT_EQ((*back)->samples(), clip->samples());
    EXPECT_EQ((*back)->sampleRate(), clip->sampleRate());
}

// Builds a WAV file byte by byte, so a test can ask for formats that toWav does not write and for
// broken ones. The rate is fixed at 8000 Hz, and the header takes whatever code, channels and bits
// it is given without checking them.
std::vector<std::uint8_t> wav(std::uint16_t code, std::uint16_t channels, std::uint16_t bits, std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> f;
    // Writes the low byte first, as WAV requires: 8000, which is 0x1F40, goes out in four bytes as
    // 40 1F 00 00.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { f.insert(f.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts all that follows it: the WAVE tag, the format chunk's header and 16
    // bytes, the data chunk's header and the data. Four bytes of data make 40.
    put(4 + 8 + 16 + 8 + static_cast<std::uint32_t>(data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(code, 2);
    put(channels, 2);
    put(8000, 4);
    // Bytes per second, then bytes per frame: stereo at 8 bits gives 16000 and 2.
    put(8000 * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    tag("data");
    put(static_cast<std::uint32_t>(data.size()), 4);
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

TEST(Wav, EightBitAndFloatBecomeSixteenBit) {
    auto eight = AudioClip::fromWav("e", wav(1, 2, 8, {0, 128, 255, 128}));
    ASSERT_TRUE(eight) << eight.error();
    // Eight-bit WAV samples are unsigned with silence at 128, so each becomes (value - 128) * 256:
    // 0 gives -32768 and 255 gives 32512. Four bytes in two channels make two frames.
    EXPECT_EQ((*eight)->samples(), (std::vector<std::int16_t>{-32768, 0, 32512, 0}));
    EXPECT_EQ((*eight)->frames(), 2u);
    float half = 0.5f, over = 2.0f;
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &half, 4);
    std::memcpy(bytes.data() + 4, &over, 4);
    auto flt = AudioClip::fromWav("f", wav(3, 1, 32, bytes));
    ASSERT_TRUE(flt) << flt.error();
    // 0.5 times 32767 is 16383.5 and loses its fraction; 2.0 is beyond full scale and is held at
    // 32767 instead of wrapping round.
    EXPECT_EQ((*flt)->samples(), (std::vector<std::int16_t>{16383, 32767}));
}

TEST(Wav, BrokenFilesSayWhatIsWrong) {
    // The header still announces 4 bytes of data, but only 2 are left.
    std::vector<std::uint8_t> truncated = wav(1, 1, 16, {1, 2, 3, 4});
    truncated.resize(truncated.size() - 2);
    // An empty data chunk is just its 8-byte header, so cutting 8 bytes leaves a file that ends
    // after the format chunk.
    std::vector<std::uint8_t> noData = wav(1, 1, 16, {});
    noData.resize(noData.size() - 8);
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    std::vector<Case> cases = {
        {{'R', 'I', 'F', 'F'}, "wav 'x': not a RIFF/WAVE file"},
        {wav(2, 1, 16, {}), "unsupported sample format 2 at 16 bits"},
        {wav(1, 6, 16, {}), "6 channels"},
        {wav(1, 1, 24, {}), "unsupported sample format 1 at 24 bits"},
        {truncated, "runs past the end"},
        {noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        auto r = AudioClip::fromWav("x", c.bytes);
        ASSERT_FALSE(r) << c.error;
        // Looks for a part of the message, so a case can name just the words that tell its error
        // from the others.
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
}

}  // namespace
