#!/usr/bin/env bash
# Fails when a file under game/ includes a header of a library that only engine/ may use.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
pattern='#\s*include\s*[<"](SDL|SDL2/|GL/|GLES|epoxy/|EGL/|AL/|al\.h|alc\.h|btBullet|Bullet|BulletCollision|BulletDynamics|LinearMath|bullet/|curl/|sqlite3|ft2build|freetype|FT_|harfbuzz|hb\.h|hb-|sndfile)'
if hits=$(grep -rnE "$pattern" "$root/game" 2>/dev/null); then
  echo "game/ includes library headers that belong to engine/:"
  echo "$hits"
  exit 1
fi
echo "game/ includes engine headers only."
