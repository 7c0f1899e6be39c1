#pragma once
// `battle-sandbox sim ...`: the headless battle simulator (see app/BattleSimulator.h).
#include <string>
#include <vector>

// Runs the subcommand; returns the process exit code (2 for bad arguments).
int RunSimCommand(const std::vector<std::string>& args);
