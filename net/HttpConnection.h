#pragma once

// Where requests go and how long they may take: the server's host name and
// TCP port, the time-outs and the reply's size cap, and the resolver that
// turns the name into addresses. Passed by reference to every request; the
// client keeps no state between requests.
//
// Times are in milliseconds on the monotonic clock. The request time-out
// bounds the whole request (resolving, connecting, sending and receiving),
// so a peer that trickles bytes cannot stretch it; the connect time-out
// bounds each address tried.

#include "core/RefPtr.h"
#include "core/String.h"
#include "net/HostResolver.h"

#include <cstddef>
#include <cstdint>

class HttpConnection {
public:
    static constexpr uint32_t kDefaultConnectTimeoutMs = 5000;
    static constexpr uint32_t kDefaultRequestTimeoutMs = 15000;
    static constexpr size_t kDefaultMaxReplyBytes = 1024 * 1024;

    // An empty host makes every request fail at once with NoHost.
    HttpConnection(const String& host, uint16_t port);

    const String& getHost() const { return m_host; }
    uint16_t getPort() const { return m_port; }

    uint32_t getConnectTimeoutMs() const { return m_connectTimeoutMs; }
    void setConnectTimeoutMs(uint32_t ms) { m_connectTimeoutMs = ms; }
    uint32_t getRequestTimeoutMs() const { return m_requestTimeoutMs; }
    void setRequestTimeoutMs(uint32_t ms) { m_requestTimeoutMs = ms; }
    // The most bytes a reply may hold, head included.
    size_t getMaxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(size_t bytes) { m_maxReplyBytes = bytes; }

    // The system resolver unless replaced; never null.
    const RefPtr<HostResolver>& getResolver() const { return m_resolver; }
    void setResolver(const RefPtr<HostResolver>& resolver);

private:
    String m_host;
    uint16_t m_port;
    uint32_t m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    uint32_t m_requestTimeoutMs = kDefaultRequestTimeoutMs;
    size_t m_maxReplyBytes = kDefaultMaxReplyBytes;
    RefPtr<HostResolver> m_resolver;
};
