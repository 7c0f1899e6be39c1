#pragma once
// `battle-sandbox sim ...`: the headless battle simulator (see app/BattleSimulator.h).
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The tally of a --runs batch, fed one worker line (a battle's JSON report) at a time.
struct SimTally {
    // Counts the battle a line reports. A line that is not a battle's report (not JSON, no
    // known result) counts nothing and answers false, so a broken line never skews the rates.
    bool Add(std::string_view line);

    int finished = 0;
    std::map<std::string, int> outcomes; // result name -> battles
    // The lowest ground clearance over all battles, and the units that fell through.
    double lowestClearance = std::numeric_limits<double>::infinity();
    int fellThrough = 0;
};

// Runs the subcommand; returns the process exit code (2 for bad arguments).
int RunSimCommand(const std::vector<std::string>& args);
