#!/usr/bin/env python3
"""The layer check on small trees: what it lets through and what it stops."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check_layers.py")

TABLE = textwrap.dedent("""\
    [libraries]
    sdl: SDL.h SDL2/
    json: nlohmann/
    [private]
    engine/render/gl
    [parts]
    engine/core:
    engine/render: engine/core engine/render/gl
    engine/render/gl: engine/core engine/render lib:sdl
    engine/window: engine/core engine/render lib:sdl
    game/a: engine/* game/b
    game/b: engine/* game/a game/c
    game/c: engine/* game/a lib:json
    tests: engine/* game/* lib:*
    [acyclic]
    game
    [known cycles]
    game/a game/b
    """)

# A tree the table allows; each case adds or replaces files in it.
CLEAN = {
    "engine/core/math.h": "#include <vector>\n",
    "engine/render/renderer.cpp": '#include "engine/core/math.h"\n#include "engine/render/gl/backend.h"\n',
    "engine/render/gl/backend.h": "#include <SDL.h>\n",
    "engine/window/window.cpp": '#include <SDL.h>\n#include "engine/render/renderer.h"\n',
    "game/a/a.cpp": '#include "game/b/b.h"\n#include "engine/window/window.h"\n',
    "game/b/b.h": '#include "game/a/a.h"\n',
    "game/c/c.cpp": '#include "c_detail.h"\n#include <nlohmann/json.hpp>\n',
    "game/c/c_detail.h": "",
    "tests/game/a/a_test.cpp": '#include "game/a/a.h"\n#include <SDL.h>\n#include "engine/core/math.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            with open(os.path.join(root, "layers.txt"), "w", encoding="utf-8") as out:
                out.write(table)
            done = subprocess.run([sys.executable, CHECK, "--table", os.path.join(root, "layers.txt"), root],
                                  capture_output=True, text=True, check=False)
            return done.returncode, done.stdout + done.stderr

    def test_a_tree_that_keeps_to_the_table_passes(self):
        code, output = self.run_check(CLEAN)
        self.assertEqual(code, 0, output)

    def test_includes_that_break_the_table_fail(self):
        cases = [
            ("a service includes one its line does not name",
             {"engine/core/log.cpp": '#include "engine/render/renderer.h"\n'},
             "engine/core/log.cpp:1: engine/core includes engine/render/renderer.h"),
            ("a library outside the service that wraps it",
             {"engine/render/texture.cpp": "#include <SDL2/SDL_video.h>\n"},
             "engine/render includes SDL2/SDL_video.h (lib:sdl)"),
            ("a project header in angle brackets",
             {"engine/core/log.cpp": "#include <engine/render/renderer.h>\n"},
             "engine/core includes engine/render/renderer.h"),
            ("the game reaches a library",
             {"game/a/a.cpp": "#include <SDL.h>\n"}, "game/a includes SDL.h (lib:sdl)"),
            ("another service's private folder",
             {"engine/window/window.cpp": '#include "engine/render/gl/backend.h"\n'},
             "engine/window includes engine/render/gl/backend.h (engine/render/gl)"),
            ("a private folder from the tests, whose wildcard leaves it out",
             {"tests/engine/render/gl_test.cpp": '#include "engine/render/gl/backend.h"\n'},
             "tests includes engine/render/gl/backend.h"),
            ("a header of a folder that has no part",
             {"game/a/a.cpp": '#include "game/zzz/z.h"\n'}, "game/zzz/z.h (no part)"),
            ("a source file under no part",
             {"game/d/d.cpp": ""}, "game/d/d.cpp: lies under no part"),
        ]
        for what, files, message in cases:
            with self.subTest(what):
                code, output = self.run_check({**CLEAN, **files})
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)

    def test_a_circle_fails_unless_the_table_tolerates_exactly_it(self):
        # c -> a -> b -> c joins c to the tolerated circle of a and b: the whole circle is reported.
        code, output = self.run_check({**CLEAN, "game/b/b.h": '#include "game/a/a.h"\n#include "game/c/c.h"\n',
                                       "game/c/c.cpp": '#include "game/a/a.h"\n'})
        self.assertEqual(code, 1, output)
        self.assertIn("a circle between game/a, game/b, game/c", output)
        self.assertIn("game/c/c.cpp:1 includes game/a/a.h", output)

        code, output = self.run_check(CLEAN, TABLE.replace("game/a game/b\n", ""))
        self.assertEqual(code, 1, output)
        self.assertIn("a circle between game/a, game/b", output)

    def test_a_wrong_table_is_reported_as_such(self):
        cases = [
            ("an unknown part", "game/c: engine/* game/x\n", "unknown part game/x"),
            ("an unknown library", "game/c: lib:qt\n", "unknown library lib:qt"),
            ("a private folder named by another part", "game/c: engine/render/gl\n",
             "engine/render/gl is private to engine/render"),
        ]
        for what, line, message in cases:
            with self.subTest(what):
                code, output = self.run_check(CLEAN, TABLE.replace("game/c: engine/* game/a lib:json\n", line))
                self.assertEqual(code, 2, output)
                self.assertIn(message, output)


if __name__ == "__main__":
    unittest.main()
