#!/usr/bin/python3
"""The page's console, files, fonts, images, save and print in headless Chromium: typed keys
reaching standard input through the terminal pane, the menu's Save as a download equal to the
screen, Print as a PDF of the picture's physical width, browser fonts drawn antialiased, pictures
beside the page decoded exactly, and bad input refused with the desktop's texts.

usage: io_test.py PAGES_DIR [unittest arguments]"""
import base64
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

import cdp

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
FILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'files')
PAGES = None
PRINT_DPI = 300


class Io(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = cdp.Server(PAGES)
        # Without the print preview, window.print() leaves the page free to print again (to PDF).
        cls.browser = cdp.Browser(extra=['--disable-print-preview'])

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def load(self, name):
        """Loads the page; a program without windows has no backend script, so this waits for
        the console pane alone."""
        b = self.browser
        b.console = []
        b.page('Page.navigate', url=self.server.url(name))
        b.wait_for("document.readyState == 'complete' && typeof veskConsole != 'undefined'",
                   f'{name} and its console pane')
        self.assertTrue(b.evaluate('self.crossOriginIsolated'))

    def settled_canvas(self, drawn):
        """The canvas's (width, height, pixels) once `drawn(width, pixels)` holds of it and two
        reads in a row agree: presents reach the canvas at animation frames, after the program
        has drawn."""
        deadline = time.time() + cdp.PAGE_TIMEOUT
        last = None
        while True:
            now = self.browser.canvas_pixels()
            if now == last and drawn(now[0], now[2]):
                return now
            self.assertLess(time.time(), deadline, 'the canvas never showed the drawing')
            last = now
            time.sleep(0.1)

    # The console pane.
    def terminal(self):
        return self.browser.evaluate('veskConsole.text()')

    def wait_for_terminal(self, text, what=None):
        return self.browser.wait_for(
            f'veskConsole.text().includes({text!r}) && veskConsole.text()',
            what or f'the console to show {text!r}')

    def focus_console(self):
        self.browser.evaluate('veskConsole.term.focus()')

    def type_keys(self, keys):
        """Keys typed on the keyboard into whatever has the focus: characters, and the names
        'Enter' and 'Backspace'."""
        named = {'Enter': ('Enter', '\r', 13), 'Backspace': ('Backspace', None, 8)}
        for key in keys:
            if key in named:
                name, text, vk = named[key]
                self.browser.key('rawKeyDown' if text is None else 'keyDown', name, name, text,
                                 vk=vk)
                self.browser.key('keyUp', name, name, vk=vk)
            else:
                vk = ord(key.upper()) if key.isalnum() and key.isascii() else 0
                self.browser.key('keyDown', key, '', key, vk=vk)
                self.browser.key('keyUp', key, '', vk=vk)

    def test_console_echoes_edits_and_sends_a_line_on_enter(self):
        self.load('console_lines.html')
        # The prompt shows before any newline is written.
        self.wait_for_terminal('line 1? ')
        self.focus_console()
        self.type_keys(['B', 'o', 'x', 'Backspace', 'b'])
        self.wait_for_terminal('line 1? Bob', 'the typed letters echoed, the x erased')
        self.assertNotIn('got', self.browser.output(), 'a line was sent before Enter')
        self.type_keys(['Enter'])
        self.wait_for_terminal('got [Bob]')
        self.wait_for_terminal('line 2? ')
        # Text as an input method gives it (not ASCII), edited too.
        self.browser.page('Input.insertText', text='Zoë!')
        self.type_keys(['Backspace', 'Enter'])
        self.assertEqual(self.browser.exit_status(), '5')
        # (An erased character leaves a blank cell behind.)
        text = '\n'.join(line.rstrip() for line in self.terminal().split('\n'))
        self.assertIn('line 1? Bob\ngot [Bob]\nline 2? Zoë\ngot [Zoë]', text)
        self.assertIn('ended with status 5',
                      self.browser.evaluate("document.getElementById('vesk-status').textContent"))

    def test_the_demo_pause_takes_one_key_without_enter_or_echo(self):
        self.load('morrow.html')
        self.wait_for_terminal('Press any key to continue . . . ')
        self.focus_console()
        self.type_keys(['q'])
        self.assertEqual(self.browser.exit_status(), '0')
        self.assertIn('ended with status 0',
                      self.browser.evaluate("document.getElementById('vesk-status').textContent"))
        after = self.terminal().split('Press any key to continue . . . ', 1)[1]
        self.assertNotIn('q', after, 'the key was echoed')

    # Save and print from the window's menu.
    def choose_from_menu(self, label):
        b = self.browser
        b.evaluate("document.querySelector('.vesk-window .vesk-menu').dispatchEvent("
                   "new MouseEvent('mousedown', {button: 0, bubbles: true}))")
        b.wait_for(f'''[...document.querySelectorAll('.vesk-menu-item')]
                       .some(i => i.textContent.startsWith({label!r}))''',
                   f'the menu entry {label!r}')
        b.evaluate(f'''[...document.querySelectorAll('.vesk-menu-item')]
                       .find(i => i.textContent.startsWith({label!r})).click()''')

    def save_dialog_try(self, name):
        """Types `name` into the open save dialog and presses Save; the dialog's notice."""
        b = self.browser
        b.wait_for("!!document.querySelector('.vesk-dialog input')", 'the save dialog')
        b.evaluate(f'''(() => {{
          const box = document.querySelector('.vesk-dialog'), input = box.querySelector('input');
          input.value = {name!r};
          [...box.querySelectorAll('button')].find(b => b.textContent == 'Save').click();
        }})()''')
        return b.evaluate('''(() => {
          const n = document.querySelector('.vesk-dialog .vesk-dialog-notice');
          return n ? n.textContent : null;
        })()''')

    def test_the_menus_save_downloads_a_bmp_equal_to_the_screen(self):
        b = self.browser
        folder = tempfile.mkdtemp(prefix='vesk-downloads-')
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        b.command('Browser.setDownloadBehavior', behavior='allow', downloadPath=folder)
        self.load('picture.html')
        b.wait_for_output('ready')
        # The diagonal's last pixel drawn (the last thing the program draws) is on the canvas.
        self.settled_canvas(lambda width, pixels: tuple(pixels[(149 * width + 149) * 4:][:3]) ==
                            (149, 106, (149 * 7) & 255))
        self.choose_from_menu('Save image as')
        # A name that is refused first offers nothing; the name then given is completed as on
        # the desktop.
        self.assertEqual(self.save_dialog_try('no/such/shot'),
                         'The folder "no/such" does not exist.')
        self.assertIsNone(self.save_dialog_try('shot'))
        path = os.path.join(folder, 'shot.BMP')
        deadline = time.time() + cdp.PAGE_TIMEOUT
        while not (os.path.exists(path) and os.path.getsize(path) > 0):
            self.assertLess(time.time(), deadline, f'no download in {os.listdir(folder)}')
            time.sleep(0.05)
        # Complete once Chromium has renamed its partial file away.
        while glob.glob(os.path.join(folder, '*.crdownload')):
            self.assertLess(time.time(), deadline, 'the download did not finish')
            time.sleep(0.05)
        saved = Image.open(path)
        self.assertEqual(saved.format, 'BMP')
        width, height, pixels = b.canvas_pixels()
        self.assertEqual(saved.size, (width, height))
        self.assertEqual(saved.convert('RGBA').tobytes(), pixels)
        # The same menu's save once cancelled offers nothing more.
        self.choose_from_menu('Save image as')
        b.wait_for("!!document.querySelector('.vesk-dialog input')", 'the save dialog')
        b.evaluate('''[...document.querySelectorAll('.vesk-dialog button')]
                      .find(b => b.textContent == 'Cancel').click()''')
        b.wait_for("!document.querySelector('.vesk-dialog')", 'the dialog to close')
        self.assertEqual(b.evaluate('window.veskDownloads.length'), 1)
        self.end_picture()

    def print_to_pdf(self):
        """The page as printed (its print view), as PDF bytes."""
        deadline = time.time() + cdp.PAGE_TIMEOUT
        while True:
            try:
                # preferCSSPageSize: the view's own margins.
                result = self.browser.page('Page.printToPDF', preferCSSPageSize=True,
                                           paperWidth=8.5, paperHeight=11)
                return base64.b64decode(result['data'])
            except RuntimeError:
                # The print that window.print() started may still be going on.
                if time.time() > deadline:
                    raise
                time.sleep(0.1)

    def printed_page(self, pdf):
        """The first page of the PDF at PRINT_DPI, as an RGB image."""
        with tempfile.TemporaryDirectory() as scratch:
            with open(os.path.join(scratch, 'page.pdf'), 'wb') as f:
                f.write(pdf)
            subprocess.run(['pdftoppm', '-r', str(PRINT_DPI), '-png', '-f', '1', '-l', '1',
                            os.path.join(scratch, 'page.pdf'), os.path.join(scratch, 'page')],
                           check=True)
            text = subprocess.run(['pdftotext', os.path.join(scratch, 'page.pdf'), '-'],
                                  check=True, capture_output=True, text=True).stdout
            page = glob.glob(os.path.join(scratch, 'page*.png'))[0]
            return Image.open(page).convert('RGB'), text

    def test_print_gives_the_picture_at_its_physical_width_with_its_title(self):
        b = self.browser
        self.load('picture.html')
        b.wait_for_output('ready')
        width, height, _ = b.canvas_pixels()
        margin = 0.25 * PRINT_DPI
        for inches, label in ((2, 'Print 2"'), (4.5, 'Print 4.5"'), (7, 'Print 7"')):
            with self.subTest(inches=inches):
                printed = int(b.evaluate("+(document.getElementById('vesk-print') || "
                                         "{dataset: {}}).dataset.printed || 0"))
                self.choose_from_menu(label)
                b.wait_for("+(document.getElementById('vesk-print') || {dataset: {}})"
                           f".dataset.printed > {printed}", 'the print view')
                page, text = self.printed_page(self.print_to_pdf())
                self.assertIn('Picture', text)
                # The red quarter at the top left, the blue one at the bottom right: the
                # picture's box is from the red's left and top to the blue's right and bottom.
                red = self.extent(page, lambda p: p[0] > 150 and p[1] < 60 and p[2] < 60)
                blue = self.extent(page, lambda p: p[2] > 150 and p[0] < 60 and p[1] < 60)
                self.assertIsNotNone(red, 'no picture on the page')
                left, top, right, bottom = red[0], red[1], blue[2], blue[3]
                self.assertAlmostEqual(right - left, inches * PRINT_DPI, delta=1)
                # The height as the print arithmetic truncates it; the browser lays the view
                # out in CSS pixels (1/96 inch), which may round it by one more.
                self.assertAlmostEqual(bottom - top, int(inches * PRINT_DPI * height / width),
                                       delta=2)
                # The menu prints at 0.75 inch from the printable area's corner, 0.25 inch lower
                # for the title line above it.
                self.assertAlmostEqual(left, margin + 0.75 * PRINT_DPI, delta=1)
                self.assertAlmostEqual(top, margin + 1.0 * PRINT_DPI, delta=1)
                title = self.extent(page.crop((0, 0, page.width, int(top) - 2)),
                                    lambda p: p[0] < 128 and p[1] < 128 and p[2] < 128)
                self.assertIsNotNone(title, 'no title line above the picture')
                self.assertGreaterEqual(title[1], margin + 0.75 * PRINT_DPI - 1)
        self.end_picture()

    @staticmethod
    def extent(image, wanted):
        """(left, top, right, bottom), right and bottom exclusive, of the pixels `wanted` picks."""
        pixels = image.load()
        xs, ys = [], []
        for y in range(image.height):
            for x in range(image.width):
                if wanted(pixels[x, y]):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def test_set_font_draws_antialiased_text_in_browser_fonts(self):
        b = self.browser
        self.load('fonts.html')
        b.wait_for_output('ready')
        out = b.output()
        widths = {}
        for line in out.splitlines():
            if line.startswith(('sans ', 'serif ')):
                words = line.split()
                widths[words[0]] = (int(words[2]), int(words[4]))
        self.assertEqual(widths['sans'][1], 24)
        self.assertEqual(widths['serif'][1], 30)
        self.assertGreater(widths['sans'][0], 100)
        self.assertNotEqual(widths['sans'][0], widths['serif'][0])
        self.assertIn('missing 0: set_font: The font family "No Such Family Here" is not '
                      'installed.', out)
        # Both lines on the canvas: ink in the second one's box.
        width, height, pixels = self.settled_canvas(
            lambda width, pixels: any(pixels[((50 + 15) * width + x) * 4] < 128
                                      for x in range(10, 200)))
        for top, line_height, (text_width, _) in ((10, 24, widths['sans']),
                                                  (50, 30, widths['serif'])):
            with self.subTest(top=top):
                black = grey = 0
                for y in range(top, top + line_height):
                    for x in range(10, 10 + text_width):
                        r, g, bl, a = pixels[(y * width + x) * 4:(y * width + x) * 4 + 4]
                        self.assertEqual(a, 255)
                        self.assertTrue(r == g == bl, f'a coloured pixel at {x}, {y}')
                        black += r == 0
                        grey += 0 < r < 255
                # Antialiased: many pixels between ink and paper, besides full ink.
                self.assertGreater(black, 50)
                self.assertGreater(grey, 100)
                # Nothing outside the text's box.
                for x in range(10 + text_width + 1, width):
                    y = top + line_height // 2
                    self.assertEqual(pixels[(y * width + x) * 4], 255)
        self.focus_console()
        self.type_keys(['Enter'])
        self.assertEqual(b.exit_status(), '0')

    def test_load_image_draws_exact_pixels_and_refuses_bad_files_as_on_linux(self):
        b = self.browser
        self.load('images.html')
        b.wait_for_output('ready')
        background = (10, 200, 30)
        # Both pictures on the canvas: the BMP's last pixel is no longer the background.
        bmp = Image.open(os.path.join(FILES, 'picture.bmp'))
        corner = ((7 + bmp.height - 1) * 120 + 60 + bmp.width - 1) * 4
        width, height, pixels = self.settled_canvas(
            lambda width, pixels: tuple(pixels[corner:corner + 3]) != background)
        for name, left, top in (('picture.png', 5, 7), ('picture.bmp', 60, 7)):
            with self.subTest(picture=name):
                picture = Image.open(os.path.join(FILES, name)).convert('RGBA')
                data = picture.load()
                for y in range(picture.height):
                    for x in range(picture.width):
                        r, g, bl, a = data[x, y]
                        # Blended over the page by alpha, rounded, as the header says.
                        want = tuple((c * a + p * (255 - a) + 127) // 255
                                     for c, p in zip((r, g, bl), background)) + (255,)
                        at = ((top + y) * width + left + x) * 4
                        self.assertEqual(tuple(pixels[at:at + 4]), want,
                                         f'{name} pixel {x}, {y} (alpha {a})')
        out = b.output()
        for line in (
                'missing.png: 0 load_image: missing.png: No such file or directory',
                'not-a-picture.png: 0 load_image: not-a-picture.png: not a BMP, PNG, JPEG or GIF '
                'picture, or its header is damaged',
                'cut-short.png: 0 load_image: cut-short.png: the file ends before the picture does',
                'no/such/folder/a.png: 0 load_image: no/such/folder/a.png: No such file or '
                'directory',
                'save: 0 save_image: no/such/folder/a.bmp: No such file or directory'):
            self.assertIn(line, out)
        self.assertNotIn('error:', out)
        self.focus_console()
        self.type_keys(['Enter'])
        self.assertEqual(b.exit_status(), '0')

    def end_picture(self):
        """Ends the picture program: q typed into its window."""
        b = self.browser
        b.evaluate("document.querySelector('.vesk-window canvas').focus()")
        b.key('keyDown', 'q', 'KeyQ', 'q', vk=81)
        b.key('keyUp', 'q', 'KeyQ', vk=81)
        self.assertEqual(b.exit_status(), '0')


def main():
    global PAGES
    PAGES = sys.argv[1]
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)


if __name__ == '__main__':
    main()
