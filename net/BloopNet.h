#pragma once

// The client of the online high-score service: it answers the service's
// challenge, creates a player account and posts the figures of a finished
// game. Every operation opens its own connections (one for the challenge,
// one for the post) and blocks until they end, at most the connection's
// request time-out each. The protocol is in net/ScoreProtocol.h.
//
// The client shows nothing and keeps no account; it never prints or logs a
// key or a check value. Its traffic is plain HTTP. Each operation can report
// the transport failure of its last request through error (HttpError::None
// when a reply arrived, even one that refused).

#include "core/RefCounter.h"
#include "core/String.h"
#include "net/HttpConnection.h"
#include "net/HttpError.h"
#include "net/ScoreProtocol.h"

class BloopNet : public RefCounter {
public:
    static constexpr uint16_t kServicePort = 80;

    // The service host configured when the game was built (none by default:
    // then every operation fails at once with NoHost), on port 80.
    BloopNet();
    // Another endpoint, for tests and tools.
    explicit BloopNet(const HttpConnection& connection);

    const HttpConnection& getConnection() const { return m_connection; }

    // The answer to a fresh challenge; empty when none came (no reply, a
    // non-2xx reply, or a body that does not start with four numbers).
    String challengeAnswer(HttpError* error = nullptr) const;
    // A new account, or (0, 0) when the service gave none. The creation is
    // posted even when no challenge answer came.
    ScoreAccount createAccount(HttpError* error = nullptr) const;
    // Posts a game's figures under name. False when no challenge answer came
    // (then nothing is posted), when no 2xx reply came, or when the service
    // refused with a body of exactly "ERROR".
    bool postScore(const ScoreAccount& account, const String& name, const ScoreFigures& figures,
                   HttpError* error = nullptr) const;

private:
    HttpConnection m_connection;
};
