#!/usr/bin/env python3
"""Names the program's own frames in the sampler's stacks of a busy user-interface thread.

  name_stacks.py STACKS EXE

STACKS holds soak-sampler.exe's lines ("<s> waited <ms> ms: <ip> <return address> ..."), each
address as module+offset. EXE is Parlino.exe; its symbols are read from EXE.debug. Each line is
printed as it is, followed by one indented line per frame of the program: the function that holds
the call.
"""
import bisect
import re
import struct
import subprocess
import sys

FRAME = re.compile(r'Parlino\.exe\+0x([0-9a-f]+)')


def tools_prefix(exe):
    """The binutils of the program's architecture: the i686 one's symbols carry an underscore
    that only its own nm takes off before demangling."""
    with open(exe, 'rb') as f:
        header = f.read(4096)
    pe = struct.unpack_from('<I', header, 0x3c)[0]
    machine = struct.unpack_from('<H', header, pe + 4)[0]
    return 'i686-w64-mingw32-' if machine == 0x14c else 'x86_64-w64-mingw32-'


def image_base(exe):
    dump = subprocess.run([tools_prefix(exe) + 'objdump', '-p', exe],
                          capture_output=True, text=True, check=True).stdout
    return int(re.search(r'^ImageBase\s+([0-9a-fA-F]+)', dump, re.M).group(1), 16)


def function_names(exe, offsets):
    """offset -> the function that holds the call at each return address.

    Looked up in the symbol table of EXE.debug: the build keeps no line tables for most of the
    program, and addr2line then names a source file in place of the function.
    """
    if not offsets:
        return {}
    base = image_base(exe)
    table = subprocess.run([tools_prefix(exe) + 'nm', '-C', '--defined-only', exe + '.debug'],
                           capture_output=True, text=True, check=True).stdout.splitlines()
    symbols = []
    for line in table:
        parts = line.split(' ', 2)
        if len(parts) == 3 and parts[1] in ('T', 't', 'W', 'w'):
            name = parts[2].replace('(anonymous namespace)', '{anonymous}')
            symbols.append((int(parts[0], 16), re.sub(r'\((?!\)).*$', '', name)))
    symbols.sort()
    starts = [address for address, _ in symbols]
    names = {}
    for offset in offsets:
        # A return address follows its call; the byte before it belongs to the call.
        index = bisect.bisect_right(starts, base + offset - 1) - 1
        if index >= 0:
            names[offset] = symbols[index][1]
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
