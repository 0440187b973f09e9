// What the web page may ask of the running game (the browser test, a developer in the browser's
// console): the command language, and where things are on the screen so that touches can be
// aimed. Exported functions, reached from JavaScript with Module.ccall.
#pragma once

namespace platform {
class Engine;
}

namespace karvell::web {

// The engine the exported functions look at; set once by main before the frames start.
void expose(platform::Engine& engine);

}  // namespace karvell::web
