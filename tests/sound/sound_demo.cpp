// Plays a six-second programme through the game's sound player -- a looping stepped track,
// effects on the left and the right, a volume change, a pause, a stall such as an asset wait,
// quieter effects and a stop -- and, when the output is captured to a wave file, checks what
// was heard and prints one line per check.
//
//   sound_demo --wav FILE     capture to FILE and check it
//   sound_demo --check        capture to a temporary file and check it
//   sound_demo --live         play on the default device (or silently without one)
//   --music FILE              stream an external Ogg file instead of the stepped track
//   --package BPK --music MEMBER --effect MEMBER
//                             play members of a package
//
// Exits 0 when every check passes (or, live, when every step ran).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "assets/FileAssetIO.h"
#include "assets/PackageFile.h"
#include "core/AssetIO.h"
#include "core/FileLoaderError.h"
#include "core/RefPtr.h"
#include "sound/ALSound.h"
#include "sound/ALSoundPlayer.h"
#include "sound/OggDecode.h"
#include "sound/OggSoundStreamerFactory.h"
#include "tests/sound/ByteStream.h"
#include "tests/sound/OggEncoder.h"
#include "tests/sound/WavCapture.h"

namespace {

// The effect is a pure tone so that its level can be measured underneath the music. At 0.25 s it
// covers the 0.15 s windows that start 0.05 s after it.
const double kEffectFrequency = 1000.0;
const float kEffectSeconds = 0.25f;
// About 0.0032 of full scale, the line between sound and silence in the checks.
const double kFloor = WavCapture::fromDb(-50.0);

// An empty music name selects the built-in stepped track, and an empty effect name outside a
// package the built-in tone. A temporary capture gets its file name in main and is deleted at the
// end.
struct Options {
    std::string wavPath;
    bool capture = false;
    bool temporary = false;
    std::string music;
    std::string effect;
    std::string package;
};

void usage() {
    std::fprintf(stderr, "usage: sound_demo (--wav FILE | --check | --live) [--music FILE] "
                         "[--package BPK --music MEMBER --effect MEMBER]\n");
}

// Reads the options from left to right, so --live after --wav turns the capture off again. An
// option without its value falls through to the last branch and is refused. No options at all
// means live playback.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--wav" && hasValue) {
            options.wavPath = argv[++i];
            options.capture = true;
        } else if (arg == "--check") {
            options.capture = true;
            options.temporary = true;
        } else if (arg == "--live") {
            options.capture = false;
        } else if (arg == "--music" && hasValue) {
            options.music = argv[++i];
        } else if (arg == "--effect" && hasValue) {
            options.effect = argv[++i];
        } else if (arg == "--package" && hasValue) {
            options.package = argv[++i];
        } else {
            return false;
        }
    }
    // A package has no default members, so both names must come with it.
    return options.package.empty() || (!options.music.empty() && !options.effect.empty());
}

// The wave writer's settings; it must be in place before the player's first audio call.
bool routeToWaveFile(const std::string& wavPath, std::string& confPath) {
    // The process id keeps the files of two demos running at once apart.
    confPath = "/tmp/sound_demo_" + std::to_string(getpid()) + ".conf";
    FILE* conf = std::fopen(confPath.c_str(), "w");
    if (conf == nullptr) {
        return false;
    }
    // Fixes the format to the 16-bit stereo that WavCapture::load accepts. Dither, HRTF and the
    // limiter are off because they would alter the levels and the panning that are measured.
    std::fprintf(conf,
                 "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                 "frequency = 44100\ndither = false\nhrtf = false\noutput-limiter = false\n"
                 "[wave]\nfile = %s\n",
                 wavPath.c_str());
    std::fclose(conf);
    // The last argument replaces a value already in the environment, so the user's own audio
    // settings do not apply.
    setenv("ALSOFT_CONF", confPath.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return true;
}

// Prints one line per check and counts the failures; a skipped check is shown but not counted.
class Checks {
public:
    void add(const char* name, const std::string& expected, double measured, bool ok) {
        std::printf("check %-22s expected %-18s measured %-10.3f %s\n", name, expected.c_str(),
                    measured, ok ? "ok" : "FAIL");
        m_failed += ok ? 0 : 1;
    }
    void skip(const char* name, const char* why) {
        std::printf("check %-22s skipped: %s\n", name, why);
    }
    int failed() const { return m_failed; }

private:
    int m_failed = 0;
};

// The logarithm of zero is not finite, so pure silence is shown as -200 dB.
double db(double level) {
    return level > 0 ? 20.0 * std::log10(level) : -200.0;
}

// effectSeconds: a long external effect still sounds when the music should be silent.
int check(const WavCapture& capture, bool ownContent, double effectSeconds) {
    // Returns the number of failed checks. The times below follow the steps in main: windows open
    // a little after a step and close before the next one, so a step moved there needs its window
    // moved here.
    Checks checks;
    checks.add("length", "6.0 +- 0.4 s", capture.seconds(),
               std::fabs(capture.seconds() - 6.0) < 0.4);
    // 0.1 to 0.45 s, before the first effect at 0.5 s, so the level is that of the music alone.
    const double start = capture.rms(0.1, 0.35);
    checks.add("music starts", "> -50 dBFS", db(start), start > kFloor);
    // The last effect before the pause starts at 1.0 s. The built-in one is over by 1.25 s; one of
    // 1.1 s or more would still sound in the window that opens at 2.1 s.
    if (1.0 + effectSeconds < 2.1) {
        const double paused = capture.rms(2.1, 0.3);
        checks.add("pause is silent", "< -50 dBFS", db(paused), paused < kFloor);
    } else {
        checks.skip("pause is silent", "the effect rings into the pause");
    }
    const double resumed = capture.rms(2.6, 0.3);
    checks.add("music resumes", "> -50 dBFS", db(resumed), resumed > kFloor);
    // The same test for the effect at 4.2 s: it has to end before the window from 4.95 to 5.9 s,
    // so it must be shorter than 0.75 s.
    if (4.2 + effectSeconds < 4.95) {
        const double stopped = capture.rms(4.95, 0.95);
        checks.add("stop is silent", "< -50 dBFS", db(stopped), stopped < kFloor);
    } else {
        checks.skip("stop is silent", "the effect rings past the stop");
    }
    // What follows relies on the known steps and on music without quiet passages, which an
    // external track need not offer.
    if (!ownContent) {
        return checks.failed();
    }

    // 2.6 to 4.1 s is 150 windows of 10 ms and takes in the time without updates, from 3.0 to 3.8
    // s.
    const WavCapture::Activity stall = capture.activity(kFloor, 2.6, 4.1);
    const int silentWindows = 150 - stall.windows;
    checks.add("stall leaves no gap", "0 quiet windows", silentWindows, silentWindows == 0);

    // The left effect lasts from 0.5 to 0.75 s and the right one from 1.0 to 1.25 s; these windows
    // lie inside them. Measuring the tone and not the whole level keeps the music, which plays on
    // both sides, out of the ratio.
    const double leftL = capture.toneLevel(kEffectFrequency, 0.55, 0.15, 0);
    const double leftR = capture.toneLevel(kEffectFrequency, 0.55, 0.15, 1);
    checks.add("effect on the left", "L/R >= 4", leftL / leftR, leftL / leftR >= 4.0);
    const double rightL = capture.toneLevel(kEffectFrequency, 1.05, 0.15, 0);
    const double rightR = capture.toneLevel(kEffectFrequency, 1.05, 0.15, 1);
    checks.add("effect on the right", "R/L >= 4", rightR / rightL, rightR / rightL >= 4.0);

    // The second effect is over by 1.25 s, so 1.3 to 1.45 s is music alone at its first gain. The
    // other window lies between the volume change at 1.5 s and the pause at 2.0 s. The ratio to
    // expect is 0.5 / 0.7 = 0.714.
    const double musicFull = capture.rms(1.3, 0.15);
    const double musicHalf = capture.rms(1.6, 0.3);
    // Against the initial music gain of 0.7.
    checks.add("music volume 0.5", "0.71 +- 0.05", musicHalf / musicFull,
               std::fabs(musicHalf / musicFull - 0.5 / 0.7) <= 0.05);

    // Panned and centred effects carry the same distance gain; their total levels compare.
    const double loud = std::hypot(leftL, leftR);
    const double quiet = std::hypot(capture.toneLevel(kEffectFrequency, 4.25, 0.15, 0),
                                    capture.toneLevel(kEffectFrequency, 4.25, 0.15, 1));
    // No step sets the effects volume before 4.2 s, so a ratio of 0.25 expects it to have started
    // at 1.
    checks.add("effects volume 0.25", "0.25 +- 0.05", quiet / loud,
               std::fabs(quiet / loud - 0.25) <= 0.05);

    const std::vector<double> steps(std::begin(kStepFrequencies), std::end(kStepFrequencies));
    // Ends before the stop at 4.8 s. The pause shows up as a silent run, after which
    // countOrderBreaks lets the interrupted step go on.
    const std::vector<ToneRun> runs = toneRuns(capture, steps, 0.05, 4.75, kFloor);
    const int breaks = countOrderBreaks(runs, 4);
    checks.add("steps in order", "0 breaks", breaks, breaks == 0);
    if (breaks != 0) {
        std::printf("  heard: %s\n", describeRuns(runs).c_str());
    }
    return checks.failed();
}

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        // Wrong usage exits with 2, to be told apart from a failed run, which exits with 1.
        return 2;
    }
    if (options.temporary) {
        options.wavPath = "/tmp/sound_demo_" + std::to_string(getpid()) + ".wav";
    }
    std::string confPath;
    if (options.capture && !routeToWaveFile(options.wavPath, confPath)) {
        std::fprintf(stderr, "sound_demo: cannot write the audio settings\n");
        return 1;
    }

    RefPtr<PackageFile> package;
    if (!options.package.empty()) {
        // Ends the program with the game's alert when the package is missing or damaged.
        package = RefPtr<PackageFile>::adopt(new PackageFile(options.package.c_str()));
    }
    // Also means that there is no package, since parse demands a music name with one.
    const bool ownContent = options.music.empty();
    // Encoded once and held here, because the opener below refers to it and the player may call
    // that for as long as it lives.
    const std::vector<uint8_t> stepped =
        ownContent ? encodeOgg(steppedSamples(22050, 2), 2, 22050).bytes : std::vector<uint8_t>();
    const std::string musicPath = ownContent ? "BGM/stepped.ogg" : options.music;

    // Opens tracks for the player: from the package if there is one, else the built-in track
    // whatever the path, else a file on disk. A file that cannot be opened gives null.
    std::unique_ptr<ALSoundPlayer> player(new ALSoundPlayer([&](const String& path) -> AssetIO* {
        if (package) {
            return package->open(path);
        }
        if (ownContent) {
            return new ByteStream(stepped);
        }
        FILE* file = std::fopen(path.c_str(), "rb");
        return file != nullptr ? new FileAssetIO(file) : nullptr;
    }));
    RefPtr<SoundStreamerFactory> ogg =
        RefPtr<SoundStreamerFactory>::adopt(new OggSoundStreamerFactory);
    // Has to come before the first playMusic step, since the track is an Ogg file.
    player->registerStreamerFactory("ogg", ogg.get());

    RefPtr<AssetIO> effectStream;
    if (package) {
        effectStream = RefPtr<AssetIO>::adopt(package->open(options.effect.c_str()));
    } else if (!options.effect.empty()) {
        FILE* file = std::fopen(options.effect.c_str(), "rb");
        // A null stream is caught together with a missing package member by the test below.
        effectStream = RefPtr<AssetIO>::adopt(file != nullptr ? new FileAssetIO(file) : nullptr);
    } else {
        effectStream = RefPtr<AssetIO>::adopt(new ByteStream(
            encodeOgg(toneSamples(static_cast<float>(kEffectFrequency), kEffectSeconds, 22050, 1),
                      1, 22050)
                .bytes));
    }
    if (!effectStream) {
        std::fprintf(stderr, "sound_demo: cannot open the effect '%s'\n", options.effect.c_str());
        return 1;
    }
    RefPtr<ALSound> effect;
    double effectSeconds = 0.0;
    try {
        DecodedSound decoded = decodeOggSound(effectStream.get());
        effect = RefPtr<ALSound>::adopt(static_cast<ALSound*>(player->createSound(
            std::move(decoded.pcm), decoded.byteCount, decoded.channels, decoded.rate)));
        // Bytes divided by bytes per second: 11024 bytes of mono at 22050 Hz are 11024 / 44100 =
        // 0.25 s. Moving the samples out above left the counts in decoded as they were.
        effectSeconds =
            static_cast<double>(decoded.byteCount) / (decoded.channels * 2.0 * decoded.rate);
        effect->finishLoad();
    } catch (const FileLoaderError&) {
        std::fprintf(stderr, "sound_demo: the effect is not an Ogg Vorbis sound\n");
        return 1;
    }

    // Read after the encoding and decoding, so that this work does not use up time of the
    // programme.
    const auto begin = std::chrono::steady_clock::now();
    const auto now = [&begin] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    const auto runUntil = [&](double seconds) {
        while (now() < seconds) {
            player->update();
            sleepFor(0.005);
        }
    };
    // Keeps the player updated until the step is due and then runs it, late by one round of the
    // loop at most if updates are quick. Steps must be listed in rising order, because a time
    // already past makes runUntil return at once.
    const auto step = [&](double at, const char* what, const std::function<void()>& action) {
        runUntil(at);
        std::printf("%4.1f s: %s\n", at, what);
        // Shows the line before the action runs, which matters for the step that sleeps.
        std::fflush(stdout);
        action();
    };

    step(0.0, "looping music", [&] { player->playMusic(musicPath.c_str(), true); });
    step(0.5, "effect on the left", [&] { player->playSound(effect.get(), Vector3(-1, 0, 0)); });
    step(1.0, "effect on the right", [&] { player->playSound(effect.get(), Vector3(1, 0, 0)); });
    step(1.5, "music volume 0.5", [&] { player->setMusicVolume(0.5f); });
    step(2.0, "pause", [&] { player->pauseMusic(); });
    step(2.5, "resume", [&] { player->resumeMusic(); });
    // Sleeping inside the action holds back the updates until 3.8 s; the music has to live on what
    // is queued.
    step(3.0, "0.8 s without update, as in an asset wait", [&] { sleepFor(0.8); });
    step(4.2, "effects volume 0.25 and an effect", [&] {
        player->setEffectsVolume(0.25f);
        player->playSound(effect.get(), Vector3(0, 0, 0));
    });
    step(4.8, "stop", [&] { player->stopMusic(); });
    runUntil(6.0);
    // Both values are read now because the player is gone by the time they are reported.
    const int underruns = player->underrunCount();
    const bool silent = player->isSilent();
    // The device closes with the player, which completes the capture.
    effect = nullptr;
    effectStream = nullptr;
    player.reset();

    int failed = 0;
    if (options.capture) {
        // Even the wave writer could not be opened, so there is no capture to measure and the run
        // fails.
        if (silent) {
            std::printf("check %-22s expected %-18s measured %-10s FAIL\n", "capture", "a device",
                        "none");
            failed = 1;
        } else {
            WavCapture capture;
            if (!capture.load(options.wavPath)) {
                std::printf("check %-22s expected %-18s measured %-10s FAIL\n", "capture",
                            "a wave file", "none");
                failed = 1;
            } else {
                failed = check(capture, ownContent, effectSeconds);
                // The player's own count backs up the stall check: it covers the whole run and
                // applies to external music too.
                Checks extra;
                extra.add("underruns", "0", underruns, underruns == 0);
                failed += extra.failed();
            }
        }
        // Written in capture mode alone, so it is removed here. The wave file stays when the user
        // named it with --wav.
        unlink(confPath.c_str());
        if (options.temporary) {
            unlink(options.wavPath.c_str());
        }
    }
    std::printf("%s\n", failed == 0 ? "all checks passed" : "some checks failed");
    return failed == 0 ? 0 : 1;
}
