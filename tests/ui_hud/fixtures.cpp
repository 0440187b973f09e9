// The sector start-up fixture, shared with the start-up tests.
#include "world_startup/startup_fixture.cpp"  // NOLINT(bugprone-suspicious-include)
