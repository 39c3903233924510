#!/usr/bin/env python3
"""Fails, naming the file and line, on an #include that runs up a layer of src/.

The layers and what each may include are the table in cmake/layers.cmake, the same one the
libraries are built from. Usage: check_layers.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
table = (root / "cmake" / "layers.cmake").read_text()


def setting(name):
    match = re.search(r"^set\(%s((?:\s+\w+)*)\s*\)" % re.escape(name), table, re.M)
    return match.group(1).split() if match else None


layers = setting("LAPO_LAYERS")
allowed = {}
faults = []
for position, layer in enumerate(layers):
    below = setting("LAPO_LAYER_" + layer)
    if below is None:
        faults.append("cmake/layers.cmake: layer %s has no LAPO_LAYER_%s line" % (layer, layer))
        below = []
    for name in below:
        if name not in layers[:position]:
            faults.append("cmake/layers.cmake: %s may use only layers below it, not %s"
                          % (layer, name))
    allowed[layer] = set(below) | {layer}

only_in = {}
for layer in layers:
    for prefix in setting("LAPO_ONLY_IN_" + layer) or []:
        only_in[prefix] = layer

include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
for path in sorted((root / "src").rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    relative = path.relative_to(root)
    layer = relative.parts[1]
    if layer not in allowed:
        faults.append("%s: the folder src/%s is not a layer of cmake/layers.cmake"
                      % (relative, layer))
        continue
    for number, line in enumerate(path.read_text().splitlines(), 1):
        match = include.match(line)
        if not match:
            continue
        kind, target = match.groups()
        if kind == '"':
            target_layer = target.split("/")[0]
            if target_layer in allowed and target_layer not in allowed[layer]:
                faults.append("%s:%d: %s includes %s, but the layer %s may not use %s"
                              % (relative, number, layer, target, layer, target_layer))
        else:
            for prefix, owner in only_in.items():
                if target.startswith(prefix) and owner != layer:
                    faults.append("%s:%d: %s includes <%s>, which only %s may include"
                                  % (relative, number, layer, target, owner))

for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print("every include of src/ runs down the layers of cmake/layers.cmake")
