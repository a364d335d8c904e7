// netcheck: tries the HTTP and score clients by hand.
//
//   netcheck get HOST PORT PATH [--out FILE] [--timeout MS]
//       GETs PATH and prints the status line, the header lines as received
//       and "length N"; --out writes the body to FILE, --timeout sets the
//       whole request's time-out.
//   netcheck score [HOST PORT]
//       answers a challenge, creates an account and posts the protocol's
//       first vector game under it; without HOST PORT, the service host this
//       build was configured with.
//   netcheck vectors
//       prints the protocol's vectors as this build computes them.
//
// A failed request prints "error: NAME" and exits 1; a usage error exits 2.
// This is a development tool: unlike the game, it prints the account's key
// and the check value it posts.

#include "net/BloopNet.h"
#include "net/HttpClient.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: netcheck get HOST PORT PATH [--out FILE] [--timeout MS]\n"
                      "       netcheck score [HOST PORT]\n"
                      "       netcheck vectors\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int fail(HttpError error) {
    std::printf("error: %s\n", httpErrorName(error));
    return 1;
}

void printText(const char* label, const String& text) {
    std::printf("%s%.*s\n", label, static_cast<int>(text.length()), text.c_str());
}

// A decimal number in [low, high], the whole argument.
bool parseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

bool parseConnection(const char* host, const char* port, HttpConnection& out) {
    long number = 0;
    if (!parseNumber(port, 1, 65535, number)) {
        return false;
    }
    out = HttpConnection(String(host), static_cast<uint16_t>(number));
    return true;
}

const int32_t kVectorFigures[kScoreFigureCount] = {12345, 2, 3, 600, 80, 2, 14, 1, 9, 3, 5};

int runGet(int argc, char** argv) {
    if (argc < 5) {
        return usage();
    }
    HttpConnection connection(String(), 0);
    if (!parseConnection(argv[2], argv[3], connection)) {
        return usage();
    }
    const char* outPath = nullptr;
    for (int i = 5; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return usage();
        }
        long ms = 0;
        if (std::strcmp(argv[i], "--out") == 0) {
            outPath = argv[i + 1];
        } else if (std::strcmp(argv[i], "--timeout") == 0 &&
                   parseNumber(argv[i + 1], 1, 24L * 3600 * 1000, ms)) {
            connection.setRequestTimeoutMs(static_cast<uint32_t>(ms));
        } else {
            return usage();
        }
    }
    HttpError error = HttpError::None;
    const RefPtr<HttpResponse> response =
        httpGet(connection, String(argv[4]), HttpFieldList(), HttpFieldList(), &error);
    if (response == nullptr) {
        return fail(error);
    }
    printText("", response->getStatusLine());
    for (const HttpField& field : response->getHeaders()) {
        std::printf("%.*s: %.*s\n", static_cast<int>(field.name.length()), field.name.c_str(),
                    static_cast<int>(field.value.length()), field.value.c_str());
    }
    const std::string& body = response->getBody();
    std::printf("length %zu\n", body.size());
    if (outPath != nullptr) {
        std::FILE* out = std::fopen(outPath, "wb");
        const bool written =
            out != nullptr && std::fwrite(body.data(), 1, body.size(), out) == body.size();
        if (out == nullptr || std::fclose(out) != 0 || !written) {
            std::perror(outPath);
            return 1;
        }
    }
    return 0;
}

int runScore(int argc, char** argv) {
    HttpConnection connection(String(), 0);
    if (argc == 4) {
        if (!parseConnection(argv[2], argv[3], connection)) {
            return usage();
        }
    } else if (argc == 2) {
        connection = BloopNet().getConnection();
    } else {
        return usage();
    }
    const BloopNet net(connection);
    HttpError error = HttpError::None;
    const String answer = net.challengeAnswer(&error);
    if (error != HttpError::None) {
        return fail(error);
    }
    printText("answer ", answer);
    const ScoreAccount account = net.createAccount(&error);
    if (error != HttpError::None) {
        return fail(error);
    }
    std::printf("account %d %d\n", account.userId, account.key);
    const String name("Rudy");
    const ScoreFigures figures = scoreFiguresOf(kVectorFigures);
    const bool posted = net.postScore(account, name, figures, &error);
    if (error != HttpError::None) {
        return fail(error);
    }
    std::printf("post %s\n", posted ? "true" : "false");
    const int32_t check = scoreCheckValue(account.key, name, figures);
    printText("body ", encodeForm(scorePostFields(answer, account, check, name, figures)));
    return 0;
}

int runVectors() {
    const int32_t challenges[][4] = {
        {1, 2, 3, 4}, {0, 0, 0, 0}, {-1, 2147483647, INT32_MIN, 12345}};
    for (const auto& c : challenges) {
        std::printf("challenge %d %d %d %d answer ", c[0], c[1], c[2], c[3]);
        printText("", challengeAnswerFor(c));
    }
    const struct {
        int32_t key;
        const char* name;
        int32_t figures[11];
    } checks[] = {
        {99, "Rudy", {12345, 2, 3, 600, 80, 2, 14, 1, 9, 3, 5}},
        {-1, "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {305419896, "A b+\xc3\xa9", {-1, 2147483647, INT32_MIN, 0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : checks) {
        std::printf("check key %d name%s", c.key, c.name[0] == '\0' ? " \"\"" : "");
        for (const char* byte = c.name; *byte != '\0'; ++byte) {
            std::printf(" %02X", static_cast<unsigned char>(*byte));
        }
        std::printf(" figures");
        for (const int32_t figure : c.figures) {
            std::printf(" %d", figure);
        }
        std::printf(" check %d\n",
                    scoreCheckValue(c.key, String(c.name), scoreFiguresOf(c.figures)));
    }
    const int32_t challenge[4] = {1, 2, 3, 4};
    const ScoreAccount account = {17, 99};
    const String name("Rudy");
    const ScoreFigures figures = scoreFiguresOf(kVectorFigures);
    const String body =
        encodeForm(scorePostFields(challengeAnswerFor(challenge), account,
                                   scoreCheckValue(account.key, name, figures), name, figures));
    std::printf("post user 17 challenge 1 2 3 4, %u bytes\n", body.length());
    printText("", body);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "get") == 0) {
        return runGet(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "score") == 0) {
        return runScore(argc, argv);
    }
    if (argc == 2 && std::strcmp(argv[1], "vectors") == 0) {
        return runVectors();
    }
    return usage();
}
