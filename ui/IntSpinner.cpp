/*
 * Stores a spinner's value in an int and, in one variant, caps another spinner by it.
 */
#include "ui/IntSpinner.h"

#include "ui/BWSpinner.h"

void IntSpinner::valueChanged() {
    *m_target = m_spinner->getValue();
}

void UpperBoundIntSpinner::valueChanged() {
    *m_target = m_spinner->getValue();
    m_dependent->setRange(m_dependent->getMinimum(), *m_target + m_offset);
}
