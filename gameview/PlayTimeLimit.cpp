/*
 * Keeps a start tick and a length, and works out each answer from the current ticks when asked, so
 * nothing needs updating as time passes. The commands just rewrite the flag, the start and the
 * length.
 */
#include "gameview/PlayTimeLimit.h"

#include "app/Application.h"

#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t kMinuteMs = 60000;

std::unique_ptr<PlayTimeLimit>& global() {
    static std::unique_ptr<PlayTimeLimit> limit;
    return limit;
}

} // namespace

void PlayTimeLimit::createInstance(Application* app) {
    global().reset(new PlayTimeLimit(app));
}

PlayTimeLimit* PlayTimeLimit::instance() {
    return global().get();
}

PlayTimeLimit::PlayTimeLimit(Application* app) : m_app(app) {}

uint32_t PlayTimeLimit::elapsed() const {
    // Unsigned subtraction carries over the wrap: a start of 4294967000 and a tick count of 704
    // give 1000 ms.
    return m_app->getTicks() - m_start;
}

void PlayTimeLimit::setMinutes(int32_t minutes) {
    m_active = true;
    m_start = m_app->getTicks();
    m_length = static_cast<uint32_t>(minutes) * kMinuteMs;
}

void PlayTimeLimit::expireNow() {
    m_active = true;
    m_start = m_app->getTicks();
    m_length = 0;
}

void PlayTimeLimit::clear() {
    m_active = false;
    m_start = 0;
    m_length = 0;
}

uint32_t PlayTimeLimit::getRemainingMs() const {
    if (!m_active) {
        return 0;
    }
    const uint32_t gone = elapsed();
    // The comparison keeps the subtraction from wrapping to a huge value once the limit has
    // passed.
    return gone >= m_length ? 0 : m_length - gone;
}

bool PlayTimeLimit::hasExpired() const {
    return m_active && elapsed() >= m_length;
}

String PlayTimeLimit::getText() const {
    if (hasExpired()) {
        return m_expiredText;
    }
    return formatRemaining(getRemainingMs());
}

String PlayTimeLimit::formatRemaining(uint32_t ms) {
    // 3725999 ms gives 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds: 1:02:05.
    const uint32_t hours = ms / 3600000u;
    const uint32_t minutes = ms / kMinuteMs - hours * 60u;
    const uint32_t seconds = ms / 1000u - (ms / 1000u / 60u) * 60u;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", hours, minutes, seconds);
    return String(text);
}
