#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# A playback stream on the sound server that starts corked (paused), as a
# media player paused by its user keeps one: "corked" is printed once it
# exists. Each line read on standard input, "play" or "pause", uncorks or
# corks it; "played"/"paused" is printed when the server has done it. No
# sound is written: a playing stream with nothing to play still plays, as
# the server counts it. Through libpulse itself, with ctypes.
import ctypes
import select
import sys

pa = ctypes.CDLL("libpulse.so.0")
P = ctypes.c_void_p
pa.pa_mainloop_new.restype = P
pa.pa_mainloop_get_api.restype = P
pa.pa_mainloop_get_api.argtypes = [P]
pa.pa_mainloop_iterate.argtypes = [P, ctypes.c_int, P]
pa.pa_context_new.restype = P
pa.pa_context_new.argtypes = [P, ctypes.c_char_p]
pa.pa_context_connect.argtypes = [P, ctypes.c_char_p, ctypes.c_int, P]
pa.pa_context_get_state.argtypes = [P]
pa.pa_stream_new.restype = P
pa.pa_stream_new.argtypes = [P, ctypes.c_char_p, P, P]
pa.pa_stream_connect_playback.argtypes = [P, ctypes.c_char_p, P, ctypes.c_int, P, P]
pa.pa_stream_get_state.argtypes = [P]
pa.pa_stream_cork.restype = P
pa.pa_stream_cork.argtypes = [P, ctypes.c_int, P, P]
pa.pa_operation_get_state.argtypes = [P]


class SampleSpec(ctypes.Structure):
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32), ("channels", ctypes.c_uint8)]


READY, FAILED, TERMINATED = 4, 5, 6  # a context's and a stream's (2 is a stream's ready)
START_CORKED = 0x0001
S16LE = 3

loop = pa.pa_mainloop_new()
context = pa.pa_context_new(pa.pa_mainloop_get_api(loop), b"corked-player")
pa.pa_context_connect(context, None, 0, None)


def run_until(done):
    while not done():
        if pa.pa_mainloop_iterate(loop, 1, None) < 0:
            sys.exit("the sound server went")


run_until(lambda: pa.pa_context_get_state(context) in (READY, FAILED, TERMINATED))
if pa.pa_context_get_state(context) != READY:
    sys.exit("no sound server")
sample = SampleSpec(S16LE, 8000, 1)
stream = pa.pa_stream_new(context, b"paused music", ctypes.byref(sample), None)
pa.pa_stream_connect_playback(stream, None, None, START_CORKED, None, None)
run_until(lambda: pa.pa_stream_get_state(stream) in (2, 3, 4))
if pa.pa_stream_get_state(stream) != 2:
    sys.exit("the stream failed")
print("corked", flush=True)
for line in sys.stdin:
    pause = line.strip() == "pause"
    operation = pa.pa_stream_cork(stream, 1 if pause else 0, None, None)
    run_until(lambda: pa.pa_operation_get_state(operation) != 0)
    print("paused" if pause else "played", flush=True)
