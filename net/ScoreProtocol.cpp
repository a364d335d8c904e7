/*
 * Computes the two derived values a score post carries, the answer to a challenge and a keyed
 * check over the name and figures, and lays out the form fields. scorePostFields takes both
 * ready-made, so they must be computed first, the check from the same name and figures that are
 * posted. One table, kFigureFields, drives the filling of the figures, the check and the form, so
 * reordering it changes all three together. Nothing is kept between calls.
 */
#include "net/ScoreProtocol.h"

#include "core/Precondition.h"

#include <cctype>
#include <climits>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

constexpr int kChallengeValues = 4;
constexpr size_t kDigestBytes = 32;

// Shifts take the low byte first whatever the host's byte order: 258 becomes 02 01 00 00.
void appendLittleEndian(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
}

// Each byte is widened to unsigned before its shift, so a first byte of 0x80 or more does not
// overflow a signed int; it makes the result negative instead. Bytes 22 0d 23 c5 give 571286469.
int32_t bigEndianAt(const unsigned char* bytes) {
    const uint32_t value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) |
                           (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    return static_cast<int32_t>(value);
}

String fromStd(const std::string& text) {
    return String(text.c_str(), static_cast<uint32_t>(text.size()));
}

String decimal(int32_t value) {
    return fromStd(std::to_string(value));
}

using FigureField = int32_t ScoreFigures::*;

// The figures' form names, in form order: the order of the check value too.
const struct {
    const char* name;
    FigureField member;
} kFigureFields[kScoreFigureCount] = {
    {"score", &ScoreFigures::score},
    {"mode", &ScoreFigures::mode},
    {"diff", &ScoreFigures::diff},
    {"gameTime", &ScoreFigures::gameTime},
    {"bloopsUsed", &ScoreFigures::bloopsUsed},
    {"magicBloops", &ScoreFigures::magicBloops},
    {"dropCount", &ScoreFigures::dropCount},
    {"skullDropCount", &ScoreFigures::skullDropCount},
    {"bounceCount", &ScoreFigures::bounceCount},
    {"gameStreak", &ScoreFigures::gameStreak},
    {"dropStreak", &ScoreFigures::dropStreak},
};

bool isSpace(char c) {
    // isspace is undefined for negative values other than EOF, which a plain char above 0x7f may
    // be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

ScoreFigures scoreFiguresOf(const int32_t (&values)[kScoreFigureCount]) {
    ScoreFigures figures;
    for (int i = 0; i < kScoreFigureCount; ++i) {
        figures.*kFigureFields[i].member = values[i];
    }
    return figures;
}

bool parseLeadingInts(const std::string& text, int count, int32_t* out) {
    size_t pos = 0;
    for (int n = 0; n < count; ++n) {
        const size_t blanksFrom = pos;
        while (pos < text.size() && isSpace(text[pos])) {
            ++pos;
        }
        // Without a blank between numbers, "1-2" would otherwise read as 1 and then -2.
        if (n > 0 && pos == blanksFrom) {
            return false;
        }
        bool negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negative = text[pos] == '-';
            ++pos;
        }
        const size_t digitsFrom = pos;
        int64_t value = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            value = value * 10 + (text[pos] - '0');
            // The bound is one past INT32_MAX because the sign is applied later: -2147483648 needs
            // the magnitude 2147483648. Testing after every digit also keeps the int64 from
            // overflowing on a long run.
            if (value > int64_t(INT32_MAX) + 1) {
                return false;
            }
        }
        if (pos == digitsFrom) {
            return false;
        }
        value = negative ? -value : value;
        // Refuses 2147483648 without a minus sign, the one magnitude the loop lets through that
        // does not fit.
        if (value > INT32_MAX || value < INT32_MIN) {
            return false;
        }
        out[n] = static_cast<int32_t>(value);
    }
    return true;
}

String challengeAnswerFor(const int32_t challenge[4]) {
    std::string message("BLC1");
    for (int i = 0; i < kChallengeValues; ++i) {
        appendLittleEndian(message, static_cast<uint32_t>(challenge[i]));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const int ok =
        EVP_Digest(message.data(), message.size(), digest, &digestLength, EVP_sha256(), nullptr);
    bloopRequire(ok == 1 && digestLength == kDigestBytes, "challengeAnswerFor: SHA-256 failed");
    std::string answer;
    for (int i = 0; i < kChallengeValues; ++i) {
        // Each four-byte group is printed with its own minus sign and no padding, so the answer's
        // length varies.
        answer += std::to_string(bigEndianAt(digest + 4 * i));
    }
    return fromStd(answer);
}

int32_t scoreCheckValue(int32_t key, const String& name, const ScoreFigures& figures) {
    std::string message("BLS1");
    // The length ahead of the name fixes where the name ends and the figures begin, so different
    // pairs cannot yield the same message.
    appendLittleEndian(message, name.length());
    message.append(name.c_str(), name.length());
    for (const auto& field : kFigureFields) {
        appendLittleEndian(message, static_cast<uint32_t>(figures.*field.member));
    }
    std::string keyBytes;
    appendLittleEndian(keyBytes, static_cast<uint32_t>(key));
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    const unsigned char* result = HMAC(
        EVP_sha256(), keyBytes.data(), static_cast<int>(keyBytes.size()),
        reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &macLength);
    bloopRequire(result != nullptr && macLength == kDigestBytes,
                 "scoreCheckValue: HMAC-SHA-256 failed");
    // Only the first four of the 32 bytes become the check: 7f 57 59 fb gives 2136431099.
    return bigEndianAt(mac);
}

HttpFieldList scorePostFields(const String& answer, const ScoreAccount& account, int32_t check,
                              const String& name, const ScoreFigures& figures) {
    HttpFieldList fields = {
        {String("chalcode"), answer},
        {String("user"), decimal(account.userId)},
        {String("pass"), decimal(check)},
        {String("name"), name},
    };
    // Walks the table in the same order as scoreCheckValue, after the four fixed fields, giving
    // fifteen fields in all.
    for (const auto& field : kFigureFields) {
        fields.push_back(HttpField{String(field.name), decimal(figures.*field.member)});
    }
    return fields;
}
