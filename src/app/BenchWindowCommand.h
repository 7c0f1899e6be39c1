#pragma once
// `battle-sandbox bench-window ...`: the windowed battle benchmark. Boots the real game in
// its window on the real clock (logo, loading, arrange-team screen), notes the start-up
// time, places the fighters through the battle controller's placement rules, starts the
// battle from the arrange-team screen and then runs on the fixed 1/60 s clock, timing every
// frame (engine/app/FrameTiming.h). Prints the median and 99th percentile of each figure,
// the start-up times and the peak resident memory; --json writes them too.
#include <string>
#include <vector>

// Runs the subcommand; returns the process exit code (2 for bad arguments, 1 when the run
// could not measure what was asked).
int RunBenchWindowCommand(const std::vector<std::string>& args);
