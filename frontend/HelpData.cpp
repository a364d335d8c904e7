/*
 * Indexes the table by title for find; the index holds pointers into the table, which must
 * therefore outlive it.
 */
#include "frontend/HelpData.h"

HelpData::HelpData(uint32_t count, const HelpTopic* table) : m_table(table), m_count(count) {
    for (const HelpTopic* topic = begin(); topic != end(); ++topic) {
        m_index[topic->m_title] = topic;
    }
}

HelpData::~HelpData() = default;

const HelpTopic* HelpData::find(const String& title) const {
    const HelpTopic* const* found = m_index.find(title);
    return found != nullptr ? *found : nullptr;
}
