#pragma once

// How many times each handler stands on one of the application's lists, for
// test applications that watch what a screen adds and takes away. A handler
// added twice counts twice; removing one that is not there changes nothing.

#include <map>

class HandlerTally {
public:
    void add(const void* handler) { ++m_counts[handler]; }
    void remove(const void* handler) {
        const auto it = m_counts.find(handler);
        if (it != m_counts.end() && --it->second == 0) {
            m_counts.erase(it);
        }
    }
    // Entries over every handler.
    int total() const {
        int sum = 0;
        for (const auto& entry : m_counts) {
            sum += entry.second;
        }
        return sum;
    }

private:
    std::map<const void*, int> m_counts;
};
