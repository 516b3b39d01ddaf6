#!/usr/bin/env python3
"""Names a built web folder's build and writes its offline worker.

    tools/web/offline_copy.py DIST [TEMPLATE]

The build's name is a digest of its files. It goes into DIST/index.html (the page asks for
holdline.js?v=NAME and the others so) and, with each file's SHA-256, into DIST/sw.js, made from
TEMPLATE (app/holdline/web/sw.js). Running it again on an unchanged folder changes nothing; any
changed file makes a new name, and so a new worker that browsers install in place of the old one.
"""
import hashlib
import json
import re
import sys
from pathlib import Path

# Every file the page needs to start and to be installed; the worker keeps them all.
FILES = ["index.html", "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png",
         "holdline.data.js", "holdline.js", "holdline.wasm", "holdline.data", "holdline-later.data"]
BUILD_ATTRIBUTE = re.compile(r'data-build="[^"]*"')


def sha256(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    dist = Path(sys.argv[1])
    template = Path(sys.argv[2]) if len(sys.argv) == 3 else Path(__file__).parents[2] / "app/holdline/web/sw.js"
    page_path = dist / "index.html"
    page = page_path.read_text(encoding="utf-8")
    if len(BUILD_ATTRIBUTE.findall(page)) != 1:
        print(f"offline_copy: {page_path} needs one data-build=\"...\" attribute", file=sys.stderr)
        return 1
    missing = [name for name in FILES if not (dist / name).is_file()]
    if missing:
        print(f"offline_copy: {dist} lacks {', '.join(missing)}", file=sys.stderr)
        return 1

    # The name covers every file, the page as it is without a name.
    unnamed = BUILD_ATTRIBUTE.sub('data-build=""', page).encode("utf-8")
    whole = hashlib.sha256()
    for name in FILES:
        data = unnamed if name == "index.html" else (dist / name).read_bytes()
        whole.update(name.encode() + b"\0" + sha256(data).encode() + b"\n")
    build = whole.hexdigest()[:16]

    page = BUILD_ATTRIBUTE.sub(f'data-build="{build}"', page)
    page_path.write_text(page, encoding="utf-8")
    digests = {name: sha256((dist / name).read_bytes()) for name in FILES}
    worker = template.read_text(encoding="utf-8")
    if '"@BUILD@"' not in worker or "/* @DIGESTS@ */ {}" not in worker:
        print(f"offline_copy: {template} lacks its @BUILD@ or @DIGESTS@ place", file=sys.stderr)
        return 1
    worker = worker.replace('"@BUILD@"', json.dumps(build)).replace(
        "/* @DIGESTS@ */ {}", json.dumps(digests, indent=2))
    (dist / "sw.js").write_text(worker, encoding="utf-8")
    print(build)
    return 0


if __name__ == "__main__":
    sys.exit(main())
