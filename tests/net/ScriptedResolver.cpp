/*
 * Gives every lookup the address list made in the constructor and lets a test hold a lookup and
 * see it end. One mutex guards the counters and the release flag, and one condition variable
 * announces their changes, so unblock wakes a held resolve and resolve wakes waitForReturns.
 */
#include "tests/net/ScriptedResolver.h"

#include "core/Precondition.h"

#include <chrono>

namespace {

constexpr int kBlockBoundMs = 10000;

} // namespace

ScriptedResolver::ScriptedResolver(const std::vector<const char*>& addresses, bool blocks)
    : m_blocks(blocks) {
    for (const char* address : addresses) {
        bloopRequire(resolveNumericHost(String(address), m_addresses),
                     "ScriptedResolver: addresses must be numeric");
    }
}

bool ScriptedResolver::resolve(const String&, std::vector<SocketAddress>& out) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_calls;
    m_changed.notify_all();
    if (m_blocks) {
        // The wait gives up the mutex, so unblock and calls can run meanwhile. Once released,
        // later calls do not wait; after 10000 ms the call answers as usual.
        m_changed.wait_for(lock, std::chrono::milliseconds(kBlockBoundMs),
                           [this] { return m_released; });
    }
    out.insert(out.end(), m_addresses.begin(), m_addresses.end());
    ++m_returns;
    m_changed.notify_all();
    return !m_addresses.empty();
}

void ScriptedResolver::unblock() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

int ScriptedResolver::calls() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

int ScriptedResolver::returns() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_returns;
}

bool ScriptedResolver::waitForReturns(int count, int boundMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(boundMs),
                              [this, count] { return m_returns >= count; });
}
