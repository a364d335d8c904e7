// bloopsim: deals or plays a game without a window and prints it, or writes
// a saved place into a player's "Progress.dat".
//
//   bloopsim deal --difficulty hard --seed 12345
//   bloopsim play --difficulty medium --seed 12345 --magic 0 --script FILE [--step 16]
//                 [--cosmetic-seed 2]
//   bloopsim play --difficulty hard --seed 1 --auto 300 [--aim-seed 7]
//                 [--custom rows,cols,start,skulls,danger]
//   bloopsim deal --mode journey --difficulty medium --seed 12345 --continue 9,20000
//   bloopsim play --mode puzzle --difficulty medium --seed 1 --set pkg:Puzzles/default.bpz
//                 --script -
//   bloopsim progress --dir DIR --mode journey --level 6 --score 12000
//   bloopsim deal --mode spider --difficulty medium --seed 777
//   bloopsim play --mode tournament --tournament 3,2 --custom 6,8,3,0,3 --seed 999 --auto 300
//
// --mode is single (the default), armageddon, puzzle, journey, spider or
// tournament. --tournament P,R gives a tournament's players (2 to 8) and
// rounds (1 to 4); --auto counts its shots per turn. --set names
// a player's set file, or with "pkg:" a member of the generated package
// folder; without it Puzzle mode plays the default set. --continue puts a
// saved place into the run's own progress and continues it. --script - reads
// the script from standard input. progress writes the place through the
// game's own store (Puzzle: under the set's CRC; Journey and the others:
// extra 0), at the difficulty given, else Medium.
//
// Exit status: 0 done, 1 a check failed after a shot (or a shot never
// resolved, or the progress file could not be written), 2 bad arguments.

#include "core/AssetIO.h"
#include "core/ByteReader.h"
#include "game/Difficulty.h"
#include "game/GameMode.h"
#include "game/PuzzleSetSource.h"
#include "game/RulesFactory.h"
#include "records/ProgressStore.h"
#include "tests/support/GameRunner.h"
#include "tests/support/MemoryAssetIO.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

#ifndef BLOOPSIM_ASSETS_DIR
#define BLOOPSIM_ASSETS_DIR "build/assets"
#endif

const char* const kUsage =
    "usage: bloopsim deal --difficulty NAME --seed N [--magic M] [--custom R,C,S,K,D]\n"
    "                     [--mode MODE] [--set FILE|pkg:MEMBER] [--continue INDEX,SCORE]\n"
    "                     [--tournament PLAYERS,ROUNDS]\n"
    "       bloopsim play --difficulty NAME --seed N [--magic M] (--script FILE|- | --auto N)\n"
    "                     [--step MS] [--cosmetic-seed N] [--aim-seed N] [--custom R,C,S,K,D]\n"
    "                     [--mode MODE] [--set FILE|pkg:MEMBER] [--continue INDEX,SCORE]\n"
    "                     [--tournament PLAYERS,ROUNDS]\n"
    "       bloopsim progress --dir DIR --mode MODE [--set FILE|pkg:MEMBER] --level L --score N\n"
    "                     [--difficulty NAME]\n"
    "difficulties: child easy medium hard evil custom\n"
    "modes: single armageddon puzzle journey spider tournament\n";

int badArguments(const std::string& why) {
    std::fprintf(stderr, "bloopsim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

bool parseNumber(const char* text, long long low, long long high, long long* value) {
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

int32_t difficultyOf(const std::string& name) {
    const char* const names[Difficulties::kCount] = {"child", "easy", "medium",
                                                     "hard",  "evil", "custom"};
    for (int32_t i = 0; i < Difficulties::kCount; ++i) {
        if (name == names[i]) {
            return i;
        }
    }
    return -1;
}

int32_t modeOf(const std::string& name) {
    const char* const names[GameModes::kCount] = {"single",  "armageddon", "puzzle",
                                                  "journey", "spider",     "tournament"};
    for (int32_t i = 0; i < GameModes::kCount; ++i) {
        if (name == names[i]) {
            return i;
        }
    }
    return -1;
}

// The generated package folder stands in for the package.
PuzzleSetChoice setChoice(const std::string& text) {
    PuzzleSetChoice choice;
    const std::string package = "pkg:";
    const bool member = text.compare(0, package.size(), package) == 0;
    const std::string path = member ? text.substr(package.size()) : text;
    choice.path = String(path.c_str());
    choice.builtIn = member;
    choice.openPackage = [](const String& name) -> AssetIO* {
        ByteReader reader;
        const std::string file = std::string(BLOOPSIM_ASSETS_DIR) + "/" + name.c_str();
        if (reader.loadFile(String(file.c_str())) != ByteReader::kLoaded) {
            return nullptr;
        }
        return new MemoryAssetIO(reader.bytes());
    };
    return choice;
}

bool parsePair(const std::string& text, long long low, long long high, int32_t& first,
               int32_t& second) {
    const size_t comma = text.find(',');
    long long a = 0;
    long long b = 0;
    if (comma == std::string::npos || !parseNumber(text.substr(0, comma).c_str(), low, high, &a) ||
        !parseNumber(text.substr(comma + 1).c_str(), low, high, &b)) {
        return false;
    }
    first = static_cast<int32_t>(a);
    second = static_cast<int32_t>(b);
    return true;
}

// bloopsim progress: one saved place, through the store the game loads.
int writeProgress(int argc, char** argv) {
    std::string dir;
    int32_t mode = -1;
    int32_t difficulty = Difficulties::kMedium;
    PuzzleSetChoice set = setChoice(std::string("pkg:") + kDefaultPuzzleSetPath);
    long long level = 0;
    long long score = 0;
    bool haveLevel = false;
    bool haveScore = false;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return badArguments(option + " needs a value");
        }
        const char* value = argv[++i];
        if (option == "--dir") {
            dir = value;
        } else if (option == "--mode" && modeOf(value) >= 0) {
            mode = modeOf(value);
        } else if (option == "--difficulty" && difficultyOf(value) >= 0) {
            difficulty = difficultyOf(value);
        } else if (option == "--set") {
            set = setChoice(value);
        } else if (option == "--level" && parseNumber(value, INT32_MIN, INT32_MAX, &level)) {
            haveLevel = true;
        } else if (option == "--score" && parseNumber(value, INT32_MIN, INT32_MAX, &score)) {
            haveScore = true;
        } else {
            return badArguments("bad option " + option + " " + value);
        }
    }
    if (dir.empty() || mode < 0 || !haveLevel || !haveScore) {
        return badArguments("progress needs --dir, --mode, --level and --score");
    }
    if (dir.back() != '/') {
        dir += '/';
    }
    int32_t extra = 0;
    if (mode == GameModes::kPuzzle) {
        const PuzzleSetBytes bytes = openPuzzleSet(set.path, set.builtIn, set.openPackage);
        if (!bytes.found) {
            return badArguments(std::string("no set at ") + set.path.c_str());
        }
        extra = bytes.progressExtra();
    }
    ProgressStore store;
    const String folder(dir.c_str());
    loadProgress(store, folder);
    int32_t* record = store.get(GameTypeKey(0, mode, difficulty), extra);
    record[0] = static_cast<int32_t>(level);
    record[1] = static_cast<int32_t>(score);
    if (!saveProgress(store, folder)) {
        std::fprintf(stderr, "bloopsim: cannot write %sProgress.dat\n", dir.c_str());
        return 1;
    }
    return 0;
}

bool parseCustom(const std::string& text, GameParams& params) {
    long long values[5];
    std::istringstream in(text);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ',')) {
        if (n == 5 || !parseNumber(part.c_str(), 0, 64, &values[n])) {
            return false;
        }
        ++n;
    }
    if (n != 5 || values[0] < 1 || values[1] < 1) {
        return false;
    }
    params.customRows = static_cast<int32_t>(values[0]);
    params.customColumns = static_cast<int32_t>(values[1]);
    params.customStartingRows = static_cast<int32_t>(values[2]);
    params.customSkulls = static_cast<int32_t>(values[3]);
    params.customDangerSteps = static_cast<int32_t>(values[4]);
    return true;
}

// What a deal or a play asks for, gathered from the command line.
struct SimRequest {
    GameRunSetup setup;
    bool haveDifficulty = false;
    bool haveSeed = false;
    bool custom = false;
    std::string script;
    long long autoShots = -1;
    long long aimSeed = 7;
};

// Reads one option and its value into the request; false when the pair is not understood.
bool readOption(const std::string& command, const std::string& option, const char* value,
                SimRequest& request, std::string& why) {
    GameRunSetup& setup = request.setup;
    long long number = 0;
    if (option == "--difficulty") {
        setup.params.difficulty = difficultyOf(value);
        if (setup.params.difficulty < 0) {
            why = std::string("unknown difficulty '") + value + "'";
            return false;
        }
        request.haveDifficulty = true;
    } else if (option == "--seed" && parseNumber(value, 0, 2147483647LL, &number)) {
        setup.params.seed = static_cast<uint32_t>(number);
        request.haveSeed = true;
    } else if (option == "--magic" && parseNumber(value, 0, 10000, &number)) {
        setup.magicChance = static_cast<int32_t>(number);
    } else if (option == "--step" && parseNumber(value, 1, 1000, &number)) {
        setup.stepMs = static_cast<uint32_t>(number);
    } else if (option == "--cosmetic-seed" && parseNumber(value, 0, 4294967295LL, &number)) {
        setup.cosmeticSeed = static_cast<uint32_t>(number);
    } else if (option == "--aim-seed" && parseNumber(value, 0, 4294967295LL, &number)) {
        request.aimSeed = number;
    } else if (option == "--auto" && command == "play" && parseNumber(value, 0, 1000000, &number)) {
        request.autoShots = number;
    } else if (option == "--script" && command == "play") {
        request.script = value;
    } else if (option == "--custom" && parseCustom(value, setup.params)) {
        request.custom = true;
    } else if (option == "--mode" && modeOf(value) >= 0) {
        setup.params.mode = modeOf(value);
        // Spider and Tournament are the multiplayer modes.
        setup.params.players = setup.params.mode >= GameModes::kSpider ? 1 : 0;
    } else if (option == "--set") {
        setup.puzzleSet = setChoice(value);
    } else if (option == "--tournament") {
        int32_t players = 0;
        int32_t rounds = 0;
        if (!parsePair(value, 0, 1000, players, rounds) || players < 2 || players > 8 ||
            rounds < 1 || rounds > 4) {
            why = std::string("--tournament needs players 2-8 and rounds 1-4, not ") + value;
            return false;
        }
        setup.params.tournamentPlayers = players;
        setup.params.tournamentRounds = rounds;
    } else if (option == "--continue" &&
               parsePair(value, INT32_MIN, INT32_MAX, setup.continueRecord.level,
                         setup.continueRecord.score)) {
        setup.continueRecord.present = true;
    } else {
        why = "bad option " + option + " " + value;
        return false;
    }
    return true;
}

// Plays the request's script or its automatic shots and prints the trace and the end line.
int playRequest(const SimRequest& request) {
    GameRunner runner(request.setup);
    std::string out;
    std::string error;
    bool ok;
    if (!request.script.empty()) {
        std::ostringstream text;
        if (request.script == "-") {
            text << std::cin.rdbuf();
        } else {
            std::ifstream in(request.script);
            if (!in) {
                return badArguments("cannot read " + request.script);
            }
            text << in.rdbuf();
        }
        ok = runner.runScript(text.str(), out, &error);
    } else {
        ok = runner.runAuto(static_cast<int>(request.autoShots),
                            static_cast<uint32_t>(request.aimSeed), &out, &error);
    }
    std::fputs(out.c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "bloopsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", runner.endLine().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return badArguments("no command");
    }
    const std::string command = argv[1];
    if (command == "progress") {
        return writeProgress(argc, argv);
    }
    if (command != "deal" && command != "play") {
        return badArguments("unknown command '" + command + "'");
    }
    SimRequest request;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return badArguments(option + " needs a value");
        }
        std::string why;
        if (!readOption(command, option, argv[++i], request, why)) {
            return badArguments(why);
        }
    }
    if (request.custom) {
        request.setup.params.difficulty = Difficulties::kCustom;
        request.haveDifficulty = true;
    }
    if (!request.setup.puzzleSet.openPackage) {
        request.setup.puzzleSet = setChoice(std::string("pkg:") + kDefaultPuzzleSetPath);
    }
    if (!request.haveDifficulty || !request.haveSeed) {
        return badArguments("--difficulty and --seed are required");
    }
    if (command == "deal") {
        std::fputs(dumpDeal(request.setup).c_str(), stdout);
        return 0;
    }
    if (request.script.empty() == (request.autoShots < 0)) {
        return badArguments("play needs exactly one of --script and --auto");
    }
    return playRequest(request);
}
