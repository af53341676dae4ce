/*
 * Joins two independent failure flags into one answer and signals only when that answer turns.
 */
#include "api/helpers/statisticssavestate.h"

StatisticsSaveState::StatisticsSaveState(QObject *parent)
    : QObject(parent)
{
}

bool StatisticsSaveState::isWriteRefused() const
{
    return m_writeRefused;
}

bool StatisticsSaveState::isProgressUnsaved() const
{
    return m_writeRefused || m_lastWriteFailed;
}

void StatisticsSaveState::setWriteRefused(bool refused)
{
    update(m_writeRefused, refused);
}

void StatisticsSaveState::setLastWriteFailed(bool failed)
{
    update(m_lastWriteFailed, failed);
}

// With the write already refused, a failed write changes its flag but emits nothing, since
// progress was unsaved before and after.
void StatisticsSaveState::update(bool &flag, bool value)
{
    const bool before = isProgressUnsaved();
    flag = value;
    if (isProgressUnsaved() != before)
        emit progressUnsavedChanged(isProgressUnsaved());
}
