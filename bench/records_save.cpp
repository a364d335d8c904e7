// How long a game's end holds the loop while the records are written: the
// save of "HighScores.dat", "Profiles.dat" and "Progress.dat" that follows
// every game, each replaced atomically with its fsync, over records as full
// as a long-played folder gets (every kind of game with a full high-score
// list, eight profiles with score tables for each, a progress record for
// each). The goal is under 20 ms a save. Several rounds of saves into a
// folder on the disk the player's files live on (XDG_DATA_HOME's, else
// /tmp); prints min, median and max.
//
//   records_save [ROUNDS] [SAVES_PER_ROUND]

#include "game/Difficulty.h"
#include "game/GameMode.h"
#include "program/RecordSaver.h"
#include "records/HighScoreTable.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "records/UserFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const int saves = argc > 2 ? std::atoi(argv[2]) : 20;
    const char* base = std::getenv("XDG_DATA_HOME");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/records-save-XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr) {
        std::perror("records_save: mkdtemp");
        return 1;
    }
    // The program's own save writes to the support folder.
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);

    HighScoreTable table;
    createDefaultProfiles(*ProfileList::instance());
    ProfileList& profiles = *ProfileList::instance();
    for (int players = 0; players <= 1; ++players) {
        for (int mode = 0; mode < GameModes::kCount; ++mode) {
            for (int difficulty = 0; difficulty < Difficulties::kCount; ++difficulty) {
                const GameTypeKey key(players, mode, difficulty);
                for (int entry = 0; entry < 10; ++entry) {
                    table.getList(key).insert("A Long Player Name", 1000u + entry * 37u, false,
                                              true);
                }
                for (int p = 0; p < profiles.size(); ++p) {
                    for (int game = 0; game < 5; ++game) {
                        profiles.at(p)->recordGame(true, key, 500 + game * 11);
                    }
                }
                int32_t* place = ProgressStore::instance()->get(key, mode * 7);
                place[0] = 4;
                place[1] = 12000;
            }
        }
    }

    std::vector<double> perSave;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < saves; ++i) {
            if (!saveRecordFiles(&table).empty()) {
                std::fprintf(stderr, "records_save: a save failed\n");
                return 1;
            }
        }
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        perSave.push_back(took.count() / saves);
    }
    std::sort(perSave.begin(), perSave.end());
    std::printf("records save (3 files, %d rounds of %d): min %.2f ms, median %.2f ms, max %.2f "
                "ms; goal under 20 ms\n",
                rounds, saves, perSave.front(), perSave[perSave.size() / 2], perSave.back());
    const std::string cleanup = "rm -rf '" + pattern + "'";
    return std::system(cleanup.c_str()) == 0 && perSave[perSave.size() / 2] < 20.0 ? 0 : 1;
}
