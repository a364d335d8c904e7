#pragma once

// What the online score client and the service agree on, apart from HTTP.
//
// Challenge answer. The service sends four decimal int32 values c0..c3.
//   m = "BLC1" followed by c0..c3, each as int32 little-endian (20 bytes);
//   d = SHA-256(m);
//   a_i = the big-endian int32 at bytes 4i..4i+3 of d, for i = 0..3;
//   the answer is a_0 a_1 a_2 a_3 written "%d%d%d%d" (no separators).
//
// Check value of a posted score, from the account's key, the name and the
// eleven figures in form order (score, mode, diff, gameTime, bloopsUsed,
// magicBloops, dropCount, skullDropCount, bounceCount, gameStreak,
// dropStreak):
//   m = "BLS1", the name's length (u32 little-endian), the name's bytes, then
//       the eleven figures as int32 little-endian;
//   h = HMAC-SHA-256 keyed with the key's four bytes as int32 little-endian;
//   the check is the big-endian int32 of h's first four bytes, "%d".
// A keyed hash, not a checksum: from one observed post nobody can work out
// the check of another.
//
// Vectors:
//   challenge 1 2 3 4 (SHA-256 starts 220d23c58fb94dbc):
//       571286469-1883681348-1013360061-1362908711
//   challenge 0 0 0 0:
//       2045566682418394658-50629633-105891895
//   challenge -1 2147483647 -2147483648 12345:
//       -1772430912576684021452851541327231924
//   key 99, name "Rudy", figures 12345 2 3 600 80 2 14 1 9 3 5
//       (HMAC starts 7f5759fb): 2136431099
//   key -1, name "", eleven zeros: 909472637
//   key 305419896, name bytes 41 20 62 2B C3 A9,
//       figures -1 2147483647 -2147483648 0 1 2 3 4 5 6 7: 959300259
//
// Limits: a 32-bit key deters casual tampering only, and the check does not
// cover the challenge answer, so a captured post can be sent again.

#include "core/String.h"
#include "net/HttpFieldList.h"

#include <cstdint>
#include <string>

// A player's account with the service, as the service created it. The key
// only ever enters the check value; it is never sent.
struct ScoreAccount {
    int32_t userId = 0;
    int32_t key = 0;

    // The service never hands out user id 0; a failed creation gives (0, 0).
    bool isValid() const { return userId != 0; }
};

// The figures of a finished game, in the order the form sends them.
struct ScoreFigures {
    int32_t score = 0;
    int32_t mode = 0;
    int32_t diff = 0;
    int32_t gameTime = 0;
    int32_t bloopsUsed = 0;
    int32_t magicBloops = 0;
    int32_t dropCount = 0;
    int32_t skullDropCount = 0;
    int32_t bounceCount = 0;
    int32_t gameStreak = 0;
    int32_t dropStreak = 0;
};

constexpr int kScoreFigureCount = 11;

// The figures from their values in form order.
ScoreFigures scoreFiguresOf(const int32_t (&values)[kScoreFigureCount]);

// Reads count numbers from the start of text into out: leading white space,
// then each number an optional sign and decimal digits within int32, the
// numbers separated by white space. Whatever follows the last is ignored.
// False for anything else (out is then unspecified).
bool parseLeadingInts(const std::string& text, int count, int32_t* out);

String challengeAnswerFor(const int32_t challenge[4]);
int32_t scoreCheckValue(int32_t key, const String& name, const ScoreFigures& figures);

// The fields of a posted score, in the service's order.
HttpFieldList scorePostFields(const String& answer, const ScoreAccount& account, int32_t check,
                              const String& name, const ScoreFigures& figures);
