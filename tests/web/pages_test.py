#!/usr/bin/python3
"""The library's pages in headless Chromium: the demo's picture on its canvas, input reaching
read_event, windows at their places, the end of a program shown on the page.

usage: pages_test.py PAGES_DIR OWN_PAGE_DIR [unittest arguments]"""
import functools
import http.server
import json
import os
import re
import sys
import threading
import time
import unittest

from PIL import Image

import cdp

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
PAGES = None
OWN_PAGE = None  # the README's first program, built with vesk-web.pc

# DevTools modifier bits.
ALT, CTRL, SHIFT = 1, 2, 8
# The library's event types, modifiers, buttons and key codes (vesk/graphics.h).
KEY_DOWN, KEY_UP, CHARACTER, MOUSE_MOVE, BUTTON_DOWN, BUTTON_UP, WHEEL = range(1, 8)
MOD_SHIFT, MOD_CONTROL = 1, 2
LEFT, RIGHT = 1, 2
KEYCODE_SHIFT, KEYCODE_CONTROL, KEYCODE_ESCAPE, KEYCODE_F2 = 0x110, 0x111, 27, 0x171


def parse_events(output):
    events = []
    for line in output.splitlines():
        if line.startswith('event '):
            events.append({k: int(v) for k, v in re.findall(r'(\w+)=(-?\d+)', line)})
    return events


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = cdp.Server(PAGES)
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def load(self, name):
        self.browser.load(self.server.url(name))

    def test_morrow_canvas_holds_the_golden_picture(self):
        golden = Image.open(os.path.join(SOURCE, 'tests', 'demo', 'golden', 'morrow.bmp'))
        want = golden.convert('RGBA').tobytes()
        self.load('morrow.html')
        b = self.browser
        b.wait_for("document.querySelector('.vesk-window') && "
                   "!document.querySelector('.vesk-window').hidden", 'the Morrow window')
        frame = b.frames()[0]
        self.assertEqual((frame['width'], frame['height']), golden.size)
        # One page pixel to one CSS pixel.
        self.assertEqual((frame['cssWidth'], frame['cssHeight']), golden.size)
        self.assertEqual(frame['title'], 'Morrow')
        self.assertTrue(frame['menu'])
        self.assertEqual(b.evaluate("getComputedStyle(document.querySelector("
                                    "'.vesk-window canvas')).imageRendering"), 'pixelated')
        # The picture is drawn in steps; wait until the canvas shows all of it (a wrong picture
        # fails once the bound is over, with what differs).
        deadline = time.time() + cdp.PAGE_TIMEOUT
        while True:
            width, height, pixels = b.canvas_pixels()
            if pixels == want or time.time() > deadline:
                break
            time.sleep(0.1)
        self.assertEqual((width, height), golden.size)
        if pixels != want:
            differing = [(i // 4 % width, i // 4 // width) for i in range(0, len(want), 4)
                         if pixels[i:i + 3] != want[i:i + 3]]
            self.fail(f'{len(differing)} pixels differ from the golden picture, first at '
                      f'{differing[:5]}')

    def test_keys_and_mouse_reach_read_event_in_order(self):
        self.load('events.html')
        b = self.browser
        b.wait_for_output('ready')
        x0, y0 = b.canvas_origin()
        b.mouse('mouseMoved', x0 + 50, y0 + 40)
        b.mouse('mousePressed', x0 + 50, y0 + 40, 'left', 1, buttons=1)
        b.mouse('mouseReleased', x0 + 50, y0 + 40, 'left', 1)
        b.mouse('mousePressed', x0 + 50, y0 + 40, 'left', 2, buttons=1)
        b.mouse('mouseReleased', x0 + 50, y0 + 40, 'left', 2)
        b.key('rawKeyDown', 'Shift', 'ShiftLeft', modifiers=SHIFT, vk=16)
        b.key('keyDown', 'A', 'KeyA', 'A', modifiers=SHIFT, vk=65)
        b.key('keyUp', 'A', 'KeyA', modifiers=SHIFT, vk=65)
        b.mouse('mousePressed', x0 + 70, y0 + 60, 'right', 1, modifiers=SHIFT, buttons=2)
        b.mouse('mouseReleased', x0 + 70, y0 + 60, 'right', 1, modifiers=SHIFT)
        b.key('keyUp', 'Shift', 'ShiftLeft', vk=16)
        b.key('rawKeyDown', 'Control', 'ControlLeft', modifiers=CTRL, vk=17)
        b.key('keyDown', 'c', 'KeyC', 'c', modifiers=CTRL, vk=67)
        b.key('keyUp', 'c', 'KeyC', modifiers=CTRL, vk=67)
        b.key('keyUp', 'Control', 'ControlLeft', vk=17)
        b.key('rawKeyDown', 'F2', 'F2', vk=113)
        b.key('rawKeyDown', 'F2', 'F2', vk=113, repeat=True)
        b.key('keyUp', 'F2', 'F2', vk=113)
        b.mouse('mouseWheel', x0 + 70, y0 + 60, deltaX=0, deltaY=-120)
        b.mouse('mouseWheel', x0 + 70, y0 + 60, deltaX=0, deltaY=120)
        # A dead key composed with the next key by the browser; text put in by an input method.
        b.key('rawKeyDown', 'Dead', 'Quote', vk=222)
        b.page('Input.imeSetComposition', text='\u00b4', selectionStart=1, selectionEnd=1)
        b.key('keyUp', 'Dead', 'Quote', vk=222)
        b.page('Input.insertText', text='\u00e9')
        b.page('Input.insertText', text='\U0001F600')
        b.key('keyDown', 'Escape', 'Escape', '\u001b', vk=27)
        b.key('keyUp', 'Escape', 'Escape', vk=27)
        self.assertEqual(b.exit_status(), '7')

        # (type, field checks) in order; every event the page sent, nothing else.
        want = [
            (MOUSE_MOVE, dict(x=50, y=40, held=0)),
            (BUTTON_DOWN, dict(button=LEFT, clicks=1, x=50, y=40, held=LEFT)),
            (BUTTON_UP, dict(button=LEFT, x=50, y=40, held=0)),
            (BUTTON_DOWN, dict(button=LEFT, clicks=2, held=LEFT)),
            (BUTTON_UP, dict(button=LEFT, held=0)),
            (KEY_DOWN, dict(key=KEYCODE_SHIFT, mods=MOD_SHIFT)),
            (KEY_DOWN, dict(key=ord('A'), repeat=0, mods=MOD_SHIFT)),
            (CHARACTER, dict(char=ord('A'), mods=MOD_SHIFT)),
            (KEY_UP, dict(key=ord('A'), mods=MOD_SHIFT)),
            (MOUSE_MOVE, dict(x=70, y=60)),
            (BUTTON_DOWN, dict(button=RIGHT, clicks=1, x=70, y=60, mods=MOD_SHIFT, held=RIGHT)),
            (BUTTON_UP, dict(button=RIGHT, x=70, y=60, mods=MOD_SHIFT, held=0)),
            (KEY_UP, dict(key=KEYCODE_SHIFT, mods=0)),
            (KEY_DOWN, dict(key=KEYCODE_CONTROL, mods=MOD_CONTROL)),
            (KEY_DOWN, dict(key=ord('C'), mods=MOD_CONTROL)),
            (CHARACTER, dict(char=3, mods=MOD_CONTROL)),
            (KEY_UP, dict(key=ord('C'), mods=MOD_CONTROL)),
            (KEY_UP, dict(key=KEYCODE_CONTROL, mods=0)),
            (KEY_DOWN, dict(key=KEYCODE_F2, repeat=0)),
            (KEY_DOWN, dict(key=KEYCODE_F2, repeat=1)),
            (KEY_UP, dict(key=KEYCODE_F2)),
            (WHEEL, dict(wheel=1, x=70, y=60)),
            (WHEEL, dict(wheel=-1, x=70, y=60)),
            (KEY_DOWN, dict(key=ord("'"))),
            (KEY_UP, dict(key=ord("'"))),
            (CHARACTER, dict(char=0xE9)),
            (CHARACTER, dict(char=0x1F600)),
            (KEY_DOWN, dict(key=KEYCODE_ESCAPE)),
            (CHARACTER, dict(char=27)),
            (KEY_UP, dict(key=KEYCODE_ESCAPE)),
        ]
        got = parse_events(b.output())
        shown = '\n'.join(str(e) for e in got)
        self.assertEqual([e['type'] for e in got], [t for t, _ in want], shown)
        for i, (event, (_, fields)) in enumerate(zip(got, want)):
            for name, value in fields.items():
                self.assertEqual(event[name], value, f'event {i} {name}:\n{shown}')
        self.assertIn('The program ended with status 7', b.evaluate(
            "document.getElementById('vesk-status').textContent"))

    def test_two_windows_at_their_places(self):
        self.load('two_windows.html')
        b = self.browser
        self.assertEqual(b.exit_status(), '3')
        frames = b.frames()
        self.assertEqual([(f['title'], f['left'], f['top'], f['width'], f['height'], f['hidden'])
                          for f in frames],
                         [('First', 10, 20, 200, 100, False), ('Second', 300, 150, 160, 120, False)])
        # The windows stay on the page, each with its own picture, after the program ended.
        for index, colour in ((0, (200, 0, 0, 255)), (1, (0, 0, 200, 255))):
            b.wait_for(f'''(() => {{
              const c = document.querySelectorAll('.vesk-window canvas')[{index}];
              const d = c.getContext('2d').getImageData(c.width - 1, c.height - 1, 1, 1).data;
              return d[0] == {colour[0]} && d[2] == {colour[2]};
            }})()''', f'window {index} painted')
            width, height, pixels = b.canvas_pixels(index)
            self.assertEqual(set(tuple(pixels[i:i + 4]) for i in range(0, len(pixels), 4)),
                             {colour}, f'window {index}')

    def test_closing_a_close_exits_window_ends_the_program(self):
        # The close box; and the system menu's Close, from the menu button.
        open_menu = ("document.querySelector('.vesk-window .vesk-menu').dispatchEvent("
                     "new MouseEvent('mousedown', {button: 0, bubbles: true}))")
        entries = ("[...document.querySelectorAll('.vesk-system-menu .vesk-menu-item')]"
                   ".map(e => e.textContent)")
        choose_close = ("[...document.querySelectorAll('.vesk-system-menu .vesk-menu-item')]"
                        ".find(e => e.textContent == 'Close').click()")
        for way in ('close box', 'menu'):
            with self.subTest(way):
                self.load('close_exits.html')
                b = self.browser
                b.wait_for_output('ready')
                self.assertIsNone(b.evaluate('document.body.dataset.exitStatus'))
                if way == 'menu':
                    b.evaluate(open_menu)
                    shown = b.evaluate(entries)
                    self.assertEqual(shown[:2], ['Minimize', 'Close'])
                    self.assertIn('Save image as...', shown)
                    self.assertIsNone(b.evaluate('document.body.dataset.exitStatus'))
                    b.evaluate(choose_close)
                else:
                    b.evaluate("document.querySelector('.vesk-window .vesk-close').click()")
                self.assertEqual(b.exit_status(), '0')
                self.assertIn('status 0', b.evaluate(
                    "document.getElementById('vesk-status').textContent"))
                # The window stays on the page.
                self.assertEqual(len(b.frames()), 1)

    def test_save_dialog_keeps_the_desktop_rules(self):
        self.load('close_exits.html')
        b = self.browser
        b.wait_for_output('ready')
        choose = ("document.querySelector('.vesk-window .vesk-menu').dispatchEvent("
                  "new MouseEvent('mousedown', {button: 0, bubbles: true}));"
                  "[...document.querySelectorAll('.vesk-system-menu .vesk-menu-item')]"
                  ".find(e => e.textContent == 'Save image as...').click()")
        try_name = ("(name => { const d = document.querySelector('.vesk-dialog');"
                    "d.querySelector('input').value = name;"
                    "[...d.querySelectorAll('button')].find(e => e.textContent == 'Save')"
                    ".click(); })")
        notice = "document.querySelector('.vesk-dialog .vesk-dialog-notice').textContent"
        b.evaluate(choose)
        b.wait_for("!!document.querySelector('.vesk-dialog input')", 'the save dialog')
        # Refused names keep the dialog open with the reason; Cancel closes it.
        for name, reason in (('', 'Type a name for the file.'),
                             ('nowhere/picture', 'The folder "nowhere" does not exist.'),
                             ('x' * 300, 'The name is 300 bytes long with its folder; at most '
                                         '260 bytes can be used.')):
            b.evaluate(f'{try_name}({json.dumps(name)})')
            self.assertEqual(b.evaluate(notice), reason, name)
        b.evaluate("[...document.querySelectorAll('.vesk-dialog button')]"
                   ".find(e => e.textContent == 'Cancel').click()")
        self.assertFalse(b.evaluate("!!document.querySelector('.vesk-dialog')"))
        # A usable name closes it; the program goes on (its close box still ends it).
        b.evaluate(choose)
        b.wait_for("!!document.querySelector('.vesk-dialog input')", 'the save dialog again')
        b.evaluate(f'{try_name}("picture")')
        b.wait_for("!document.querySelector('.vesk-dialog')", 'the dialog to close')
        self.assertIsNone(b.evaluate('document.body.dataset.exitStatus'))
        b.evaluate("document.querySelector('.vesk-window .vesk-close').click()")
        self.assertEqual(b.exit_status(), '0')

    def test_own_program_built_with_pkg_config(self):
        server = cdp.Server(OWN_PAGE)
        try:
            b = self.browser
            b.load(server.url('hello.html'))
            b.wait_for("document.querySelector('.vesk-window') && Vesk.stats.flushes > 0",
                       'the Hello window')
            frame = b.frames()[0]
            self.assertEqual((frame['title'], frame['width'], frame['height']),
                             ('Hello', 320, 200))
            # The diagonal line in colour 14, yellow (255, 255, 0), from corner to corner.
            corners = """(() => {
              const c = document.querySelector('.vesk-window canvas').getContext('2d');
              const a = c.getImageData(0, 0, 1, 1).data, z = c.getImageData(319, 199, 1, 1).data;
              return a[0] == 255 && a[1] == 255 && a[2] == 0 && z[0] == 255 && z[2] == 0;
            })()"""
            b.wait_for(corners, 'the line')
            width, _, pixels = b.canvas_pixels()
            for x, y in ((0, 0), (160, 100), (319, 199)):
                i = (y * width + x) * 4
                self.assertEqual(tuple(pixels[i:i + 4]), (255, 255, 0, 255), (x, y))
            # read_key takes a key typed on the canvas; then main returns 0.
            x0, y0 = b.canvas_origin()
            b.mouse('mousePressed', x0 + 100, y0 + 150, 'left', 1, buttons=1)
            b.mouse('mouseReleased', x0 + 100, y0 + 150, 'left', 1)
            self.assertIsNone(b.evaluate('document.body.dataset.exitStatus'))
            b.key('keyDown', 'q', 'KeyQ', 'q', vk=81)
            b.key('keyUp', 'q', 'KeyQ', vk=81)
            self.assertEqual(b.exit_status(), '0')
        finally:
            server.close()

    def test_static_host_without_headers_isolates_itself(self):
        # A plain static server, as python3 -m http.server is: the page's service worker adds
        # the headers and reloads it once; then the program runs.
        handler = functools.partial(PlainHandler, directory=PAGES)
        plain = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=plain.serve_forever, daemon=True).start()
        try:
            b = self.browser
            b.page('Page.navigate',
                   url=f'http://127.0.0.1:{plain.server_address[1]}/two_windows.html')
            b.wait_for('self.crossOriginIsolated', 'the page to isolate itself')
            self.assertEqual(b.exit_status(), '3')
            self.assertEqual([f['title'] for f in b.frames()], ['First', 'Second'])
        finally:
            plain.shutdown()
            plain.server_close()


class PlainHandler(http.server.SimpleHTTPRequestHandler):
    """Files as they are, without the isolation headers."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PAGES = sys.argv.pop(1)
    OWN_PAGE = sys.argv.pop(1)
    unittest.main()
