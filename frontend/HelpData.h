#pragma once
// The help topics indexed by title, over a table it does not own (normally
// helpTopics). Each menu bar makes its own when it is built and hands it to
// its help window.

#include <cstdint>

#include "core/HashMap.h"
#include "core/RefCounter.h"
#include "core/String.h"
#include "frontend/HelpTopics.h"

class HelpData : public RefCounter {
public:
    // A later topic with the title of an earlier one replaces it in the index.
    HelpData(uint32_t count, const HelpTopic* table);
    ~HelpData() override;

    const HelpTopic* begin() const { return m_table; }
    const HelpTopic* end() const { return m_table + m_count; }
    uint32_t getCount() const { return m_count; }
    // The topic of exactly that title (same bytes), or null.
    const HelpTopic* find(const String& title) const;

private:
    const HelpTopic* m_table;
    uint32_t m_count;
    HashMap<String, const HelpTopic*> m_index;
};
