// What must hold of a running sector at any quiet moment, whoever plays it: counters that agree
// with what they count, ids that name something, records within their bounds. The soak runs these
// checks after every game hour; a test can run them after any step.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace karvell {

// One violation per finding, each a sentence that names the object and both sides of the
// disagreement. Empty when all holds, or when no sector is open.
std::vector<std::string> check_invariants(platform::Engine& engine);

}  // namespace karvell
