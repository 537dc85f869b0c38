# SPDX-License-Identifier: MIT
# A plain SDL2 program as games are: a small pygame window that keeps drawing
# until its standard input closes. SDL2 keeps the screen saver off while its
# video runs (its default), through the X server's suspend and the session
# bus's inhibitor. Says "shown" once its window is up.
import os
import select
import sys

os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
import pygame  # noqa: E402  (after the environment it reads)

FRAME_SECONDS = 0.05

pygame.display.init()
screen = pygame.display.set_mode((240, 160))
pygame.display.set_caption("sdl_window")
shade = 0
print("shown", flush=True)
while True:
    pygame.event.pump()
    shade = (shade + 4) % 256
    screen.fill((shade, 96, 160))
    pygame.display.flip()
    ready, _, _ = select.select([sys.stdin], [], [], FRAME_SECONDS)
    if ready and not sys.stdin.readline():
        break
pygame.display.quit()
