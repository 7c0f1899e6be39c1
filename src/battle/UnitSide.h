#pragma once
// The two teams.
enum class UnitSide { Blue = 0, Red = 1 };
