#!/usr/bin/env python3
"""Checks that the game's libraries include one way: every #include "game/..." of a library's
files must name its own library or one it depends on (directly or not) in game/CMakeLists.txt.
Headers count for the library whose folder holds them. Prints each offending include; exit 1."""
import os
import re
import sys

root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
text = open(os.path.join(root, 'game', 'CMakeLists.txt')).read()
text = re.sub(r'#[^\n]*', '', text)

libraries = {}  # name -> (folder, excludes, deps)
for call in re.finditer(r'game_subsystem\(([^)]*)\)', text):
    words = call.group(1).split()
    if words[0] == 'name':
        continue  # the function's own definition
    name, folder, excludes, deps, key = words[0], words[0], [], [], None
    for word in words[1:]:
        if word in ('FOLDER', 'EXCLUDE', 'DEPS'):
            key = word
        elif key == 'FOLDER':
            folder = word
        elif key == 'EXCLUDE':
            excludes.append(word)
        elif key == 'DEPS' and word == 'game':
            deps.append('game')
        elif key == 'DEPS' and word.startswith('game_'):
            deps.append(word[len('game_'):])
    libraries[name] = (folder, excludes, deps)


def library_of(path):
    """The library a path under game/ belongs to: the deepest folder, its excludes left out."""
    best, depth = 'game', -1
    for name, (folder, excludes, _) in libraries.items():
        prefix = folder.rstrip('/') + '/'
        if path.startswith(prefix) and not any(path[len(prefix):].startswith(e) for e in excludes):
            if prefix.count('/') > depth:
                best, depth = name, prefix.count('/')
    return best


def reachable(name):
    seen, stack = set(), [name]
    while stack:
        for dep in libraries.get(stack.pop(), ('', [], []))[2]:
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


problems = 0
game = os.path.join(root, 'game')
for folder, _, files in os.walk(game):
    for file in files:
        if not file.endswith(('.h', '.cpp')):
            continue
        relative = os.path.relpath(os.path.join(folder, file), game)
        owner = library_of(relative)
        if owner == 'game':
            continue  # the top level may reach everything
        allowed = reachable(owner) | {owner}
        if 'game' in allowed:
            allowed |= set(libraries)  # built on the whole game (developer tools)
        for number, line in enumerate(open(os.path.join(folder, file), encoding='utf-8'), 1):
            found = re.match(r'\s*#\s*include\s+"game/([^"]+)"', line)
            if not found:
                continue
            target = library_of(found.group(1))
            if target not in allowed:
                problems += 1
                print(f'game/{relative}:{number}: game_{owner} includes game/{found.group(1)} of game_{target}')
sys.exit(1 if problems else 0)
