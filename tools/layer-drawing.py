#!/usr/bin/env python3
"""Prints the libraries and which may use which, as a Mermaid graph, from engine/CMakeLists.txt
(engine_module calls) and game/CMakeLists.txt (game_subsystem calls and the top-level game
library). An arrow A --> B means A may use B. Arrows implied by others are left out, so the drawing
shows the order rather than every dependency. docs/ARCHITECTURE.md holds its output."""
import os
import re

root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))


def read(path):
    return re.sub(r'#[^\n]*', '', open(os.path.join(root, path)).read())


deps = {}
for call in re.finditer(r'engine_module\((\w+)([^)]*)\)', read('engine/CMakeLists.txt') + read('engine/render/CMakeLists.txt')):
    if call.group(1) == 'name':
        continue
    words, key, found = call.group(2).split(), None, []
    for word in words:
        if word in ('SOURCES', 'DEPS', 'PRIVATE_DEPS', 'PCH_EXTRA'):
            key = word
        elif key == 'DEPS' and word.startswith('engine_'):
            found.append(word)
    deps[call.group(1)] = found
game = read('game/CMakeLists.txt')
for call in re.finditer(r'game_subsystem\((\w+)([^)]*)\)', game):
    if call.group(1) == 'name':
        continue
    words, key, found = call.group(2).split(), None, []
    for word in words:
        if word in ('FOLDER', 'DEPS'):
            key = word
        elif key == 'DEPS' and (word.startswith(('engine_', 'game_')) or word == 'game'):
            found.append(word)
    deps['game_' + call.group(1)] = found
top = re.search(r'target_link_libraries\(game PUBLIC([^)]*)\)', game)
deps['game'] = top.group(1).split() if top else []


def reach(name, skip=None):
    seen, stack = set(), [d for d in deps.get(name, []) if d != skip]
    while stack:
        at = stack.pop()
        if at not in seen:
            seen.add(at)
            stack.extend(deps.get(at, []))
    return seen


print('```mermaid')
print('graph TD')
for name in deps:
    direct = [d for d in deps[name] if d in deps]
    for dep in direct:
        # Left out when another direct dependency already reaches it.
        if not any(dep in reach(other) for other in direct if other != dep):
            print(f'    {name} --> {dep}')
print('```')
