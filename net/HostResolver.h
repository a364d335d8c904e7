#pragma once

// Turns a host name into the addresses to try, in order. The HTTP client
// calls a resolver on a short-lived thread of its own and stops waiting at
// the request's deadline, so resolve may block; a resolver is shared with
// that thread through its reference count and must not keep state that the
// caller's thread changes. A numeric address never reaches a resolver.

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"

#include <sys/socket.h>
#include <vector>

// One socket address; the client writes the port into it.
struct SocketAddress {
    sockaddr_storage storage;
    socklen_t length;
};

class HostResolver : public RefCounter {
public:
    // Appends host's addresses to out; false when the name has none.
    virtual bool resolve(const String& host, std::vector<SocketAddress>& out) = 0;
};

// The system resolver (getaddrinfo, IPv4 and IPv6, stream sockets).
class SystemResolver : public HostResolver {
public:
    bool resolve(const String& host, std::vector<SocketAddress>& out) override;
};

// Fills out when host is a numeric IPv4 or IPv6 address; never looks a
// name up.
bool resolveNumericHost(const String& host, std::vector<SocketAddress>& out);
