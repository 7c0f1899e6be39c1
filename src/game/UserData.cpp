#include "game/UserData.h"

#include <algorithm>

UserData::UserData() : lastTimeLogOut(DateTime::Now()) {}

// For example, 5 is stored as 3 and -1 as 0.
void UserData::KeyCount(int value) { _keyCount = std::clamp(value, 0, MaxKeyCount); }
