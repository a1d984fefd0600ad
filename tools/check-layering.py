#!/usr/bin/env python3
"""Checks that the game includes one way, at two levels.

Libraries: every #include "game/..." of a library's files must name its own library or one it
depends on (directly or not) in game/CMakeLists.txt. A library is every file under its folder.

Folders: no library's folder lies inside another's; between game/'s top-level folders no include
may run back up (name a folder whose libraries are declared to use the including one) and the
includes may not form a cycle.

Prints each offending include with its file and line; exit 1 when there is one."""
import os
import re
import sys

root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
text = open(os.path.join(root, 'game', 'CMakeLists.txt')).read()
text = re.sub(r'#[^\n]*', '', text)

libraries = {}  # name -> (folder, deps)
for call in re.finditer(r'game_subsystem\(([^)]*)\)', text):
    words = call.group(1).split()
    if words[0] == 'name':
        continue  # the function's own definition
    name, folder, deps, key = words[0], words[0], [], None
    for word in words[1:]:
        if word in ('FOLDER', 'DEPS'):
            key = word
        elif key == 'FOLDER':
            folder = word
        elif key == 'DEPS' and word == 'game':
            deps.append('game')
        elif key == 'DEPS' and word.startswith('game_'):
            deps.append(word[len('game_'):])
    libraries[name] = (folder, deps)
top = re.search(r'target_link_libraries\(game PUBLIC([^)]*)\)', text)
top_deps = [w[len('game_'):] for w in (top.group(1).split() if top else []) if w.startswith('game_')]


def library_of(path):
    """The library a path under game/ belongs to: the deepest library folder holding it."""
    best, depth = 'game', -1
    for name, (folder, _) in libraries.items():
        prefix = folder.rstrip('/') + '/'
        if path.startswith(prefix) and prefix.count('/') > depth:
            best, depth = name, prefix.count('/')
    return best


def reachable(name):
    seen, stack = set(), [name]
    while stack:
        at = stack.pop()
        for dep in top_deps if at == 'game' else libraries.get(at, ('', []))[1]:
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def folder_of(path):
    """The top-level folder of a path under game/; files at game/ itself are the top level, ''."""
    return path.split('/', 1)[0] if '/' in path else ''


def library_folder(name):
    return '' if name == 'game' else folder_of(libraries[name][0] + '/')


# The declared order between folders: folder A uses folder B when a library of A depends on one of B.
declared = {}
for name in list(libraries) + ['game']:
    uses = declared.setdefault(library_folder(name), set())
    for dep in reachable(name):
        uses.add(library_folder(dep))
for folder in declared:
    declared[folder].discard(folder)

problems = []
# A library is one folder with everything under it: none may sit inside another's folder.
for name, (folder, _) in sorted(libraries.items()):
    for other, (outer, _) in sorted(libraries.items()):
        if other != name and folder.startswith(outer.rstrip('/') + '/'):
            problems.append(f'game/CMakeLists.txt: game_{name} (game/{folder}/) sits inside the folder of game_{other} (game/{outer}/)')
includes = []  # (from folder, to folder, where, what)
game = os.path.join(root, 'game')
for folder, _, files in os.walk(game):
    for file in sorted(files):
        if not file.endswith(('.h', '.cpp')):
            continue
        relative = os.path.relpath(os.path.join(folder, file), game)
        owner = library_of(relative)
        allowed = reachable(owner) | {owner}
        if 'game' in allowed:
            allowed |= set(libraries)  # built on the whole game (developer tools)
        for number, line in enumerate(open(os.path.join(folder, file), encoding='utf-8'), 1):
            found = re.match(r'\s*#\s*include\s+"game/([^"]+)"', line)
            if not found:
                continue
            where, what = f'game/{relative}:{number}', found.group(1)
            target = library_of(what)
            if owner != 'game' and target not in allowed:
                problems.append(f'{where}: game_{owner} includes game/{what} of game_{target}')
            source, destination = folder_of(relative), folder_of(what)
            if source != destination and source != '':
                includes.append((source, destination, where, what))


def named(folder):
    return f'game/{folder}/' if folder else 'game/'


# Back up: the included folder is declared to use the including one.
climbing = set()
for source, destination, where, what in includes:
    if source in declared.get(destination, set()):
        climbing.add((source, destination))
        problems.append(f'{where}: {named(source)} includes game/{what}, but {named(destination)} sits above it')

# Cycles among the folders' includes that no climbing include above already explains: each is
# shown once, by the include that closes it and the folders it runs through.
graph = {}
for source, destination, _, _ in includes:
    graph.setdefault(source, set()).add(destination)


def path(start, goal):
    """The folders from start to goal along the includes, or None."""
    came, queue = {start: None}, [start]
    while queue:
        at = queue.pop(0)
        if at == goal:
            steps = [at]
            while came[steps[-1]] is not None:
                steps.append(came[steps[-1]])
            return steps[::-1]
        for step in sorted(graph.get(at, ())):
            if step not in came:
                came[step] = at
                queue.append(step)
    return None


shown = set()
for source, destination, where, what in includes:
    back = path(destination, source)
    if back is None or (source, destination) in climbing:
        continue
    loop = [source] + back
    edges = set(zip(loop, loop[1:]))
    if edges & climbing or frozenset(edges) in shown:
        continue
    shown.add(frozenset(edges))
    through = ' -> '.join(named(folder) for folder in loop)
    problems.append(f'{where}: {named(source)} includes game/{what}, closing the cycle {through}')

for problem in dict.fromkeys(problems):
    print(problem)
sys.exit(1 if problems else 0)
