#!/usr/bin/env python3
"""Counts how far the game's code keeps to its order, for a tree at ROOT (this checkout when none
is given): folder pairs of game/ that include each other both ways, include cycles between
game/'s top-level folders, level-hub look-ups (SceneController::Instance or InstanceOrNull) from
libraries below the hub, files below the hub that name it at all, and registered singletons
reached from a library that does not depend on the singleton's own. Reads the libraries from
game/CMakeLists.txt, so it also reads trees whose libraries still left sub-folders out.

    python3 tools/layering-report.py [ROOT]"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
game = os.path.join(root, 'game')
text = re.sub(r'#[^\n]*', '', open(os.path.join(game, 'CMakeLists.txt')).read())

libraries = {}  # name -> (folder, excludes, deps)
for call in re.finditer(r'game_subsystem\(([^)]*)\)', text):
    words = call.group(1).split()
    if words[0] == 'name':
        continue
    name, folder, excludes, deps, key = words[0], words[0], [], [], None
    for word in words[1:]:
        if word in ('FOLDER', 'EXCLUDE', 'DEPS'):
            key = word
        elif key == 'FOLDER':
            folder = word
        elif key == 'EXCLUDE':
            excludes.append(word)
        elif key == 'DEPS' and (word == 'game' or word.startswith('game_')):
            deps.append('game' if word == 'game' else word[len('game_'):])
    libraries[name] = (folder, excludes, deps)
top = re.search(r'add_library\(game ([^)]*)\)', text)
top_files = {f for f in (top.group(1).split() if top else []) if f.endswith('.cpp')}
link = re.search(r'target_link_libraries\(game PUBLIC([^)]*)\)', text)
libraries['game'] = ('', [], [w[len('game_'):] for w in (link.group(1).split() if link else []) if w.startswith('game_')])


def library_of(path):
    if path in top_files or path[:-2] + '.cpp' in top_files:
        return 'game'
    best, depth = 'game', -1
    for name, (folder, excludes, _) in libraries.items():
        if name == 'game':
            continue
        prefix = folder.rstrip('/') + '/'
        if path.startswith(prefix) and not any(path[len(prefix):].startswith(e) for e in excludes):
            if prefix.count('/') > depth:
                best, depth = name, prefix.count('/')
    return best


def reachable(name):
    seen, stack = {name}, [name]
    while stack:
        for dep in libraries.get(stack.pop(), ('', [], []))[2]:
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


sources = {}
for folder, _, files in os.walk(game):
    for file in files:
        if file.endswith(('.h', '.cpp')):
            path = os.path.relpath(os.path.join(folder, file), game)
            sources[path] = open(os.path.join(folder, file), encoding='utf-8').read()

# The libraries that may reach the hub: its own and every one built on it.
hub_library = library_of('core/flow/SceneController.cpp' if 'core/flow/SceneController.cpp' in sources else 'level/SceneController.cpp')
top_libraries = {name for name in libraries if hub_library in reachable(name)}

# Folder pairs and cycles.
edges = set()
for path, body in sources.items():
    if '/' not in path:
        continue
    for target in re.findall(r'#\s*include\s+"game/([^"]+)"', body):
        a, b = path.split('/', 1)[0], target.split('/', 1)[0]
        if '/' in target and a != b:
            edges.add((a, b))
both = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
graph = {}
for a, b in edges:
    graph.setdefault(a, set()).add(b)


def reach(start):
    seen, stack = set(), [start]
    while stack:
        for step in graph.get(stack.pop(), ()):
            if step not in seen:
                seen.add(step)
                stack.append(step)
    return seen


components, placed = [], set()
for folder in sorted(graph):
    if folder in placed:
        continue
    group = {folder} | {other for other in reach(folder) if folder in reach(other)}
    placed |= group
    if len(group) > 1:
        components.append(sorted(group))
inside = sorted(e for e in edges if any(e[0] in c and e[1] in c for c in components))

# Hub look-ups and names below the hub.
lookups, naming = [], []
for path, body in sorted(sources.items()):
    if library_of(path) in top_libraries:
        continue
    for number, line in enumerate(body.splitlines(), 1):
        lookups += [f'game/{path}:{number}'] * len(re.findall(r'SceneController::Instance(?:OrNull)?\(\)', line))
    if re.search(r'\bSceneController\b', body):
        naming.append(f'game/{path}')

# Singletons reached from a library that does not depend on theirs.
singletons = {}
for path, body in sources.items():
    for name in re.findall(r'class\s+(\w+)\s*:\s*public\s+SceneSingleton<\1>', body):
        owner = path[:-2] + '.cpp' if path.endswith('.h') and path[:-2] + '.cpp' in sources else path
        singletons[name] = library_of(owner)
reached = {}
for path, body in sources.items():
    caller = library_of(path)
    for name in re.findall(r'\b(\w+)::Instance(?:OrNull)?\(\)', body):
        if name in singletons and singletons[name] not in reachable(caller):
            reached.setdefault(name, []).append(f'game/{path}')

print(f'tree: {root}')
print(f'folder pairs including each other both ways: {len(both)}  ' + ', '.join(f'{a}<->{b}' for a, b in both))
print(f'folder include cycles: {len(components)}  ' + '; '.join(' '.join(c) for c in components))
print(f'folder includes inside a cycle: {len(inside)}')
per_library = {}
for where in lookups:
    owner = library_of(where[len('game/'):].split(':')[0])
    per_library[owner] = per_library.get(owner, 0) + 1
print(f'hub look-ups from below the hub: {len(lookups)}  (' + ', '.join(f'game_{n} {c}' for n, c in sorted(per_library.items())) +
      ')  ' + ' '.join(lookups))
print(f'files below the hub naming SceneController: {len(naming)}  ' + ' '.join(naming))
calls = sum(len(v) for v in reached.values())
print(f'singletons reached from below: {len(reached)} ({calls} calls)  ' +
      '; '.join(f'{name} from {len(files)} ({", ".join(sorted(set(files)))})' for name, files in sorted(reached.items())))
