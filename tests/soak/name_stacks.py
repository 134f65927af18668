#!/usr/bin/env python3
"""Names the program's own frames in the sampler's stacks of a busy user-interface thread.

  name_stacks.py STACKS EXE

STACKS holds soak-sampler.exe's lines ("<s> waited <ms> ms: <ip> <return address> ..."), each
address as module+offset. EXE is Parlino.exe; its symbols are read from EXE.debug. Each line is
printed as it is, followed by one indented line per frame of the program: the function that holds
the call.
"""
import re
import subprocess
import sys

FRAME = re.compile(r'Parlino\.exe\+0x([0-9a-f]+)')


def image_base(exe):
    dump = subprocess.run(['x86_64-w64-mingw32-objdump', '-p', exe],
                          capture_output=True, text=True, check=True).stdout
    return int(re.search(r'^ImageBase\s+([0-9a-fA-F]+)', dump, re.M).group(1), 16)


def function_names(exe, offsets):
    """offset -> the function that holds the call at each return address."""
    if not offsets:
        return {}
    base = image_base(exe)
    # A return address follows its call; the byte before it belongs to the call.
    addresses = [hex(base + offset - 1) for offset in offsets]
    out = subprocess.run(['x86_64-w64-mingw32-addr2line', '-a', '-f', '-C', '-i', '-e',
                          exe + '.debug'] + addresses,
                         capture_output=True, text=True, check=True).stdout.splitlines()
    names, chain, current = {}, [], None
    for line in out + ['0x0']:
        if line.startswith('0x'):
            if current is not None and chain:
                names[current] = chain[-1]  # the outermost: inlined functions come first
            current = int(line, 16) - base + 1 if line != '0x0' else None
            chain = []
        elif not line.startswith(('/', '??:')):
            chain.append(re.sub(r'\((?!\)).*$', '', line))  # without its parameters
    return names


def main():
    stacks, exe = sys.argv[1], sys.argv[2]
    lines = open(stacks, encoding='utf-8', errors='replace').read().splitlines()
    offsets = sorted({int(m, 16) for line in lines for m in FRAME.findall(line)})
    names = function_names(exe, offsets)
    for line in lines:
        print(line)
        for m in FRAME.findall(line):
            print('    Parlino.exe+0x%s %s' % (m, names.get(int(m, 16), '?')))


if __name__ == '__main__':
    main()
