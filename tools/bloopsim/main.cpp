// bloopsim: deals or plays a Single Game without a window and prints it.
//
//   bloopsim deal --difficulty hard --seed 12345
//   bloopsim play --difficulty medium --seed 12345 --magic 0 --script FILE [--step 16]
//                 [--cosmetic-seed 2]
//   bloopsim play --difficulty hard --seed 1 --auto 300 [--aim-seed 7]
//                 [--custom rows,cols,start,skulls,danger]
//
// Exit status: 0 done, 1 a check failed after a shot (or a shot never
// resolved), 2 bad arguments.

#include "tests/support/GameRunner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char* const kUsage =
    "usage: bloopsim deal --difficulty NAME --seed N [--magic M] [--custom R,C,S,K,D]\n"
    "       bloopsim play --difficulty NAME --seed N [--magic M] (--script FILE | --auto N)\n"
    "                     [--step MS] [--cosmetic-seed N] [--aim-seed N] [--custom R,C,S,K,D]\n"
    "difficulties: child easy medium hard evil custom\n";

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
    const char* const names[] = {"child", "easy", "medium", "hard", "evil", "custom"};
    for (int32_t i = 0; i < 6; ++i) {
        if (name == names[i]) {
            return i;
        }
    }
    return -1;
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return badArguments("no command");
    }
    const std::string command = argv[1];
    if (command != "deal" && command != "play") {
        return badArguments("unknown command '" + command + "'");
    }
    GameRunSetup setup;
    bool haveDifficulty = false;
    bool haveSeed = false;
    bool custom = false;
    std::string script;
    long long autoShots = -1;
    long long aimSeed = 7;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return badArguments(option + " needs a value");
        }
        const char* value = argv[++i];
        long long number = 0;
        if (option == "--difficulty") {
            setup.params.difficulty = difficultyOf(value);
            if (setup.params.difficulty < 0) {
                return badArguments(std::string("unknown difficulty '") + value + "'");
            }
            haveDifficulty = true;
        } else if (option == "--seed" && parseNumber(value, 0, 2147483647LL, &number)) {
            setup.params.seed = static_cast<uint32_t>(number);
            haveSeed = true;
        } else if (option == "--magic" && parseNumber(value, 0, 10000, &number)) {
            setup.magicChance = static_cast<int32_t>(number);
        } else if (option == "--step" && parseNumber(value, 1, 1000, &number)) {
            setup.stepMs = static_cast<uint32_t>(number);
        } else if (option == "--cosmetic-seed" && parseNumber(value, 0, 4294967295LL, &number)) {
            setup.cosmeticSeed = static_cast<uint32_t>(number);
        } else if (option == "--aim-seed" && parseNumber(value, 0, 4294967295LL, &number)) {
            aimSeed = number;
        } else if (option == "--auto" && command == "play" &&
                   parseNumber(value, 0, 1000000, &number)) {
            autoShots = number;
        } else if (option == "--script" && command == "play") {
            script = value;
        } else if (option == "--custom" && parseCustom(value, setup.params)) {
            custom = true;
        } else {
            return badArguments("bad option " + option + " " + value);
        }
    }
    if (custom) {
        setup.params.difficulty = 5;
        haveDifficulty = true;
    }
    if (!haveDifficulty || !haveSeed) {
        return badArguments("--difficulty and --seed are required");
    }

    if (command == "deal") {
        std::fputs(dumpDeal(setup).c_str(), stdout);
        return 0;
    }
    if (script.empty() == (autoShots < 0)) {
        return badArguments("play needs exactly one of --script and --auto");
    }

    GameRunner runner(setup);
    std::string out;
    std::string error;
    bool ok;
    if (!script.empty()) {
        std::ifstream in(script);
        if (!in) {
            return badArguments("cannot read " + script);
        }
        std::ostringstream text;
        text << in.rdbuf();
        ok = runner.runScript(text.str(), out, &error);
    } else {
        ok = runner.runAuto(static_cast<int>(autoShots), static_cast<uint32_t>(aimSeed), &out,
                            &error);
    }
    std::fputs(out.c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "bloopsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", runner.endLine().c_str());
    return 0;
}
