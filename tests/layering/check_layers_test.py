#!/usr/bin/env python3
"""The layering check on tiny trees: a sound one passes; each kind of wrong include is named with
its file and line."""

import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for relative, text in files.items():
            path = os.path.join(src, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, src], capture_output=True, text=True)
        return done.returncode, done.stdout.replace(src + os.sep, "")


SOUND = {
    "platform/engine.h": "#pragma once\n",
    "platform/sdl/window.cpp": '#include <SDL.h>\n#include "platform/engine.h"\n',
    "world/local.h": '#pragma once\n#include "platform/engine.h"\n',
    "sim/main_script.h": '#pragma once\n#include "world/local.h"\n#include "sim/seams.h"\n',
    "sim/seams.h": "#pragma once\n",
    "units/squade.cpp": '#include "sim/main_script.h"\n',
    "app/main_game.cpp": '#include "platform/sdl/window.h"\n#include "units/squade.h"\n',
}

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


code, out = run(SOUND)
expect(code == 0, f"a sound tree passes (exit {code}):\n{out}")

code, out = run({**SOUND, "sim/capture.cpp": '#include "platform/engine.h"\n\n#include "units/squade.h"\n'})
expect(code == 1, "an include of a higher layer fails")
expect("sim/capture.cpp:3: sim/ includes units/squade.h, a higher layer (units/)" in out, f"it names file and line:\n{out}")

code, out = run({**SOUND, "ai/commander.cpp": '#include "hazards/blowout.h"\n'})
expect(code == 1 and "ai/commander.cpp:1:" in out and "peer" in out, f"peers may not include each other:\n{out}")

code, out = run({**SOUND, "units/view.cpp": "#include <SDL.h>\n", "world/draw.cpp": '#include "platform/sdl/renderer.h"\n'})
expect(code == 1 and "units/view.cpp:1: <SDL.h> outside platform/sdl/" in out, f"SDL outside the backend fails:\n{out}")
expect("world/draw.cpp:1:" in out, f"the backend's headers outside app/ fail:\n{out}")

code, out = run({**SOUND, "gadgets/thing.cpp": "int x;\n"})
expect(code == 1 and "gadgets/thing.cpp:1:" in out, f"a folder outside the order fails:\n{out}")

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
