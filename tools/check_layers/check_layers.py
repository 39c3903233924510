#!/usr/bin/env python3
"""Fails, naming the file and line, on an #include that runs up a layer of src/, or on a
forward declaration of a class or struct that a layer above defines.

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
definition = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{]')
declaration = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*;')

sources = []
for path in sorted((root / "src").rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    relative = path.relative_to(root)
    layer = relative.parts[1]
    if layer not in allowed:
        faults.append("%s: the folder src/%s is not a layer of cmake/layers.cmake"
                      % (relative, layer))
        continue
    sources.append((relative, layer, path.read_text().splitlines()))

# The layer that defines each class and struct of the headers (a name two layers define is
# left out: it is no one layer's).
defined_in = {}
for relative, layer, lines in sources:
    if relative.suffix != ".h":
        continue
    for line in lines:
        match = definition.match(line)
        if match:
            name = match.group(1)
            defined_in[name] = layer if defined_in.get(name, layer) == layer else None

for relative, layer, lines in sources:
    for number, line in enumerate(lines, 1):
        declared = declaration.match(line)
        if declared:
            owner = defined_in.get(declared.group(1))
            if owner is not None and owner not in allowed[layer]:
                faults.append("%s:%d: %s declares %s, which the layer %s defines and %s may "
                              "not use" % (relative, number, layer, declared.group(1), owner,
                                           layer))
            continue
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
print("every include and declaration of src/ runs down the layers of cmake/layers.cmake")
