#!/usr/bin/env python3
"""Splits a heaptrack peak flamegraph (heaptrack_print -F FILE --flamegraph-cost-type peak) into the game's own
heap and the GL driver's: an allocation whose innermost frames are unnamed (the driver ships without symbols)
below a call into GL or EGL is the driver's; everything else (ours, Bullet, SDL, the C++ library) is the game's."""
import re, sys
ours = driver = 0
for line in open(sys.argv[1]):
    stack, _, cost = line.rstrip().rpartition(' ')
    frames = [f for f in stack.split(';') if f]
    named = [f for f in frames if not re.fullmatch(r'0x[0-9a-f]+', f)]
    leaf_unnamed = re.fullmatch(r'0x[0-9a-f]+', frames[-1]) is not None
    gl_caller = any(re.search(r'Gl|gl[A-Z]|Egl|egl|Offscreen|Framebuffer|Texture|Shader|Program', f) for f in named[-3:])
    if leaf_unnamed and gl_caller: driver += int(cost)
    else: ours += int(cost)
print(f'game {ours / 2**20:.1f} MiB, GL driver {driver / 2**20:.1f} MiB (at the peak)')
