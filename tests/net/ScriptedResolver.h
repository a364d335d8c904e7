#pragma once

// A resolver for tests: it never asks the system (an unknown name would send
// a query off the machine). It answers every name with the same addresses,
// or none, and can block until the test releases it, at most 10 s. It counts
// the calls begun and ended, so a test can wait until the client's resolving
// thread has let go of it.

#include "net/HostResolver.h"

#include <condition_variable>
#include <mutex>
#include <vector>

class ScriptedResolver : public HostResolver {
public:
    // addresses: numeric IPv4 or IPv6 literals; none makes every name fail.
    explicit ScriptedResolver(const std::vector<const char*>& addresses, bool blocks = false);

    bool resolve(const String& host, std::vector<SocketAddress>& out) override;

    // Lets a blocked call return. (Not release: that is the reference count.)
    void unblock();
    int calls() const;
    int returns() const;
    // Waits at most boundMs until returns() reaches count.
    bool waitForReturns(int count, int boundMs);

private:
    std::vector<SocketAddress> m_addresses;
    bool m_blocks;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_calls = 0;
    int m_returns = 0;
};
