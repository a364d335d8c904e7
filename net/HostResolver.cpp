/*
 * Wraps getaddrinfo for both kinds of lookup: the two public functions differ only in the flag
 * they hand to one helper, which appends the addresses found to the caller's list.
 */
#include "net/HostResolver.h"

#include <cstring>
#include <netdb.h>

namespace {

bool lookUp(const String& host, int flags, std::vector<SocketAddress>& out) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    // Asking for one socket type keeps getaddrinfo from listing an address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) {
        return false;
    }
    const size_t before = out.size();
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        // A longer address would overrun storage in the copy below.
        if (entry->ai_addrlen > sizeof(sockaddr_storage)) {
            continue;
        }
        SocketAddress address;
        std::memset(&address, 0, sizeof address);
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        out.push_back(address);
    }
    freeaddrinfo(list);
    // The list may have held addresses before, so only growth counts as success.
    return out.size() > before;
}

} // namespace

bool SystemResolver::resolve(const String& host, std::vector<SocketAddress>& out) {
    return lookUp(host, AI_ADDRCONFIG, out);
}

bool resolveNumericHost(const String& host, std::vector<SocketAddress>& out) {
    return lookUp(host, AI_NUMERICHOST, out);
}
