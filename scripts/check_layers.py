#!/usr/bin/env python3
"""Includes point up the layer list only: game -> framework -> host -> engine."""
import pathlib
import re
import sys

LAYERS = {"Engine": 0, "Host": 1, "ZorvFramework": 2, "device": 3, "SdkAdapter": 3, "GameScripts": 3}
include = re.compile(r'#include\s+"([^"/]+)/')
src = pathlib.Path(__file__).resolve().parent.parent / "src"
bad = []
for path in src.rglob("*"):
    if path.suffix not in (".h", ".cpp"):
        continue
    top = path.relative_to(src).parts[0]
    if top not in LAYERS:
        continue
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = include.match(line.strip())
        if m and m.group(1) in LAYERS and LAYERS[m.group(1)] > LAYERS[top]:
            bad.append(f"{path.relative_to(src)}:{n}: {top} may not include {m.group(1)}")
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
