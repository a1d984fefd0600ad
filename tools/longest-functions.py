#!/usr/bin/env python3
"""Lists the largest source files and the longest functions of the tree (engine/, game/, app/ by
default), to find the pieces worth splitting.

  tools/longest-functions.py                 the working tree
  tools/longest-functions.py --rev main      a commit, read from git without checking it out
  tools/longest-functions.py --top 5 game    five of each, game/ only

A function is a body whose head (since the last ';', '{' or '}') has a parameter list, found at
file, namespace or class level; lambdas and blocks inside it count as part of it. Its length is
the lines from the head's first line to the closing brace. Comments and string literals are
skipped. A heuristic, not a compiler: it is meant for C++ written the way this tree is."""
import argparse
import os
import re
import subprocess
import sys

root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
EXTENSIONS = ('.cpp', '.h', '.hpp', '.cc')


def blank_comments_and_strings(text):
    """The text with comments and string/char literals replaced by spaces (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(')' + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator: 1'000
                out.append(' ')
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


SCOPE = re.compile(r'\b(namespace|class|struct|union|enum)\b|\bextern\s*$')
CONTROL = re.compile(r'^\s*(if|for|while|switch|catch|do|else|return)\b')
AFTER_PARAMETERS = re.compile(r'^(\s|const\b|noexcept\b|override\b|final\b|volatile\b|&|->\s*[\w:<>,\s*&]+|requires\b[^{]*)*$')
NAME = re.compile(r'((?:[\w~]+::)*(?:operator\s*[^\s(]+|[\w~]+))\s*(<[^()]*>)?\s*$')


def first_paren_depth0(head):
    depth = 0
    for i, c in enumerate(head):
        if c == '(' and depth == 0:
            return i
        if c in '([<':
            depth += 1 if c != '<' else 0
        elif c in ')]':
            depth -= 1
    return -1


def close_of(head, start):
    depth = 0
    for i in range(start, len(head)):
        if head[i] == '(':
            depth += 1
        elif head[i] == ')':
            depth -= 1
            if depth == 0:
                return i
    return -1


def function_name(head):
    """The function's name when head is a function's head, else None."""
    if CONTROL.match(head) or SCOPE.search(head.split('(')[0]):
        return None
    open_at = first_paren_depth0(head)
    if open_at < 0:
        return None
    before = head[:open_at]
    if '=' in before.replace('operator=', '').replace('operator==', ''):
        return None  # a variable's initialiser or a lambda bound at namespace level
    close_at = close_of(head, open_at)
    if close_at < 0:
        return None
    rest = head[close_at + 1:]
    # A constructor's member initialisers: ") : a(x), b(y)".
    init = re.match(r'^\s*:(?!:)', rest)
    if not init and not AFTER_PARAMETERS.match(rest):
        return None
    m = NAME.search(before)
    return m.group(1) if m else None


def end_directives(code):
    """Each preprocessor line ends what came before it, as a ';' does (newlines kept)."""
    return re.sub(r'^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', lambda m: ';' + re.sub(r'[^\n]', ' ', m.group(0))[1:], code, flags=re.M)


def functions(text):
    """(name, first line, last line) of every function body in text."""
    code = end_directives(blank_comments_and_strings(text))
    found = []
    stack = []  # per open brace: 'scope', 'function', 'other' or 'init'
    head_start = 0
    line_of = [0] * (len(code) + 1)
    line = 1
    for i, c in enumerate(code):
        line_of[i] = line
        if c == '\n':
            line += 1
    line_of[len(code)] = line
    open_function = []  # (name, first line) for the function braces on the stack
    for i, c in enumerate(code):
        if c == ';' and (not stack or stack[-1] == 'scope'):
            head_start = i + 1
        elif c == '{':
            inside_function = any(kind in ('function', 'other') for kind in stack)
            head = code[head_start:i]
            if inside_function:
                stack.append('other')
                continue
            stripped = head.strip()
            prev = code[:i].rstrip()[-1:] if code[:i].rstrip() else ''
            if re.search(r'\)\s*:(?!:)', head) and (prev.isalnum() or prev in '_>'):
                stack.append('init')  # a member initialised with braces: b{y}
                continue
            name = function_name(stripped) if stripped else None
            if name:
                first = line_of[head_start + len(head) - len(head.lstrip())]
                stack.append('function')
                open_function.append((name, first))
            elif SCOPE.search(head) or stripped == '' or stripped.endswith('extern "C"'):
                stack.append('scope')
            else:
                stack.append('other')
            head_start = i + 1
        elif c == '}':
            kind = stack.pop() if stack else 'scope'
            if kind == 'init':
                continue
            if kind == 'function':
                name, first = open_function.pop()
                found.append((name, first, line_of[i]))
            if not stack or stack[-1] == 'scope':
                head_start = i + 1
    return found


def sources(paths, rev):
    if rev:
        listed = subprocess.run(['git', '-C', root, 'ls-tree', '-r', '--name-only', rev, '--'] + paths, check=True,
                                capture_output=True, text=True).stdout.split()
        for path in listed:
            if path.endswith(EXTENSIONS):
                yield path, subprocess.run(['git', '-C', root, 'show', f'{rev}:{path}'], check=True, capture_output=True,
                                           text=True).stdout
        return
    for top in paths:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(EXTENSIONS):
                    full = os.path.join(folder, name)
                    with open(full, encoding='utf-8', errors='replace') as f:
                        yield os.path.relpath(full, root), f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('paths', nargs='*', default=['engine', 'game', 'app'])
    parser.add_argument('--rev', help='a commit to read instead of the working tree')
    parser.add_argument('--top', type=int, default=10)
    args = parser.parse_args()

    files, bodies = [], []
    for path, text in sources(args.paths, args.rev):
        files.append((text.count('\n'), path))
        for name, first, last in functions(text):
            bodies.append((last - first + 1, path, first, name))
    files.sort(key=lambda f: (-f[0], f[1]))
    bodies.sort(key=lambda b: (-b[0], b[1], b[2]))
    print(f'Largest files ({args.rev or "working tree"}; {" ".join(args.paths)}):')
    for count, path in files[:args.top]:
        print(f'  {count:6d}  {path}')
    print('Longest functions:')
    for count, path, first, name in bodies[:args.top]:
        print(f'  {count:6d}  {path}:{first}  {name}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
