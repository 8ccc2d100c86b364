#!/usr/bin/python3
"""Measures the snake example's page in headless Chromium: animation frames a second, presents
reaching the canvas a second, and how long a present waited for its frame. A measurement to
read, not a test (no bound is checked).

usage: snake_page.py PAGES_DIR [SECONDS]"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests',
                                'web'))
import cdp  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5
    server = cdp.Server(sys.argv[1])
    browser = cdp.Browser()
    try:
        browser.load(server.url('snake.html'))
        browser.wait_for('Vesk.stats.flushes > 10', 'the snake to move')
        # The animation frames the page gets, counted by the page itself, beside the backend's.
        browser.evaluate('''window.measured = {frames: 0};
          (function tick() { measured.frames++; requestAnimationFrame(tick); })();''')
        before = browser.evaluate('JSON.stringify([performance.now(), measured.frames, Vesk.stats])')
        time.sleep(seconds)
        after = browser.evaluate('JSON.stringify([performance.now(), measured.frames, Vesk.stats])')
        t0, f0, s0 = json.loads(before)
        t1, f1, s1 = json.loads(after)
        elapsed = (t1 - t0) / 1000
        flushes = s1['flushes'] - s0['flushes']
        print(f'over {elapsed:.2f} s: {(f1 - f0) / elapsed:.1f} animation frames/s, '
              f'{flushes / elapsed:.1f} presents reached the canvas/s, '
              f'a present waited {(s1["waitedMs"] - s0["waitedMs"]) / max(flushes, 1):.1f} ms '
              f'on average for its frame, at most {s1["mostFramesWaited"]} frame(s)')
        sizes = {name: os.path.getsize(os.path.join(sys.argv[1], name))
                 for name in ('snake.html', 'snake.js', 'snake.wasm', 'snake.worker.js')}
        print('page files:', ', '.join(f'{n} {b / 1024:.0f} KiB' for n, b in sizes.items()))
    finally:
        browser.close()
        server.close()


if __name__ == '__main__':
    main()
