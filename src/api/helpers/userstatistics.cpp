#include "userstatistics.h"

void UserStatistics::clear()
{
    items.clear();
    history.clear();
}
