/*
 * Empties the results tree and the take history together.
 */
#include "api/helpers/userstatistics.h"

void UserStatistics::clear()
{
    items.clear();
    history.clear();
}
