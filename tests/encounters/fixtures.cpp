// The shared sector fixtures of the other test areas, built into this binary.
#include "sim/sim_fixture.cpp"                   // NOLINT(bugprone-suspicious-include)
#include "world_startup/startup_fixture.cpp"     // NOLINT(bugprone-suspicious-include)
