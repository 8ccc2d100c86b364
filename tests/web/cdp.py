"""Headless Chromium driven over the DevTools protocol, with the pages served beside it: what the
page tests share. One browser per test file (start it in setUpClass); each test loads its page.

Needs Debian's python3-websocket and python3-pil (run with /usr/bin/python3)."""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools',
                                'web'))
import serve  # noqa: E402

# Generous bounds for a loaded machine: every wait ends as soon as its condition holds.
PAGE_TIMEOUT = float(os.environ.get('VESK_WEB_TIMEOUT', '60'))


class PageError(AssertionError):
    pass


class Server:
    """The folder served on 127.0.0.1 at a free port, on a thread of this process."""

    def __init__(self, directory):
        self.httpd = serve.make_server(directory, 0)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, name):
        return f'http://127.0.0.1:{self.port}/{name}'

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium_command():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError('no Chromium found: scripts/install-deps web installs it')


class Browser:
    """One headless Chromium with one page; `size` is its window in CSS pixels, `extra` more
    command-line switches."""

    def __init__(self, size=(1280, 900), extra=()):
        self.profile = tempfile.mkdtemp(prefix='vesk-chromium-')
        self.log = open(os.path.join(self.profile, 'chrome.log'), 'w')
        args = [chromium_command(), '--headless=new', '--remote-debugging-port=0',
                f'--user-data-dir={self.profile}', f'--window-size={size[0]},{size[1]}',
                '--no-first-run', '--no-default-browser-check', '--disable-gpu',
                '--enable-unsafe-swiftshader', '--force-device-scale-factor=1',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows']
        # Chromium's sandbox refuses to run as root (CI does).
        if os.geteuid() == 0:
            args.append('--no-sandbox')
        args += list(extra)
        self.process = subprocess.Popen(args + ['about:blank'], stdout=subprocess.DEVNULL,
                                        stderr=self.log)
        self.next_id = 0
        self.console = []
        self.size = size
        try:
            self._connect()
        except Exception:
            self.close()
            raise

    def _connect(self):
        # Chromium writes the port it took into the profile once it listens.
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.time() + PAGE_TIMEOUT
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                raise RuntimeError(f'Chromium ended with status {self.process.returncode}; '
                                   f'its log: {self.log.name}')
            if time.time() > deadline:
                raise RuntimeError('Chromium did not open its debugging port')
            time.sleep(0.05)
        port = int(open(port_file).read().split()[0])
        version = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/version',
                                                   timeout=10))
        self.ws = websocket.create_connection(version['webSocketDebuggerUrl'], timeout=60,
                                              suppress_origin=True)
        pages = [t for t in self.command('Target.getTargets')['targetInfos']
                 if t['type'] == 'page']
        self.session = self.command('Target.attachToTarget', targetId=pages[0]['targetId'],
                                    flatten=True)['sessionId']
        for domain in ('Runtime', 'Page'):
            self.page(domain + '.enable')
        self.page('Emulation.setDeviceMetricsOverride', width=self.size[0],
                  height=self.size[1], deviceScaleFactor=1, mobile=False)

    def _handle(self, message):
        method = message.get('method')
        params = message.get('params', {})
        if method == 'Runtime.consoleAPICalled':
            self.console.append(' '.join(str(a.get('value', a.get('description')))
                                         for a in params['args']))
        elif method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            self.console.append('exception: ' + details.get('text', '') + ' ' + str(
                details.get('exception', {}).get('description', '')))

    def command(self, method, session=None, **params):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = session
        self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError(f'{method}: {reply["error"]}')
                return reply.get('result', {})
            self._handle(reply)

    def page(self, method, **params):
        return self.command(method, session=self.session, **params)

    def evaluate(self, expression):
        result = self.page('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise PageError('in the page: ' + json.dumps(result['exceptionDetails'])[:800])
        return result['result'].get('value')

    def wait_for(self, expression, what, timeout=PAGE_TIMEOUT):
        """The first truthy value of `expression`, polled; fails saying `what` was awaited."""
        deadline = time.time() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.time() > deadline:
                raise PageError(f'waited {timeout:.0f} s for {what}; the page wrote:\n'
                                + (self.output() or '(nothing)') + '\nconsole:\n'
                                + '\n'.join(self.console[-20:]))
            time.sleep(0.05)

    def load(self, url):
        self.console = []
        self.page('Page.navigate', url=url)
        self.wait_for("document.readyState == 'complete' && typeof Vesk != 'undefined'",
                      f'{url} to load')
        if not self.evaluate('self.crossOriginIsolated'):
            raise PageError(f'{url} is not cross-origin isolated')

    def output(self):
        """What the program wrote so far."""
        return self.evaluate("typeof veskOutput == 'undefined' ? '' : veskOutput")

    def wait_for_output(self, text, timeout=PAGE_TIMEOUT):
        self.wait_for(f'typeof veskOutput != "undefined" && veskOutput.includes({json.dumps(text)})',
                      f'the program to write {text!r}', timeout)

    def exit_status(self, timeout=PAGE_TIMEOUT):
        """The status the page shows once the program ended."""
        return self.wait_for('document.body && document.body.dataset.exitStatus', 'the program to end',
                             timeout)

    def frames(self):
        """Each window's frame: its title, frame and canvas rectangles in page pixels (from the
        desktop's corner) and the canvas's own size."""
        return self.evaluate('''(() => {
          const d = document.getElementById('vesk-desktop').getBoundingClientRect();
          return [...document.querySelectorAll('.vesk-window')].map(f => {
            const c = f.querySelector('canvas'), fr = f.getBoundingClientRect(),
                  cr = c.getBoundingClientRect(), t = f.querySelector('.vesk-title');
            return {title: t ? t.textContent : null, hidden: f.hidden,
                    left: fr.left - d.left, top: fr.top - d.top,
                    canvasLeft: cr.left, canvasTop: cr.top, cssWidth: cr.width,
                    cssHeight: cr.height, width: c.width, height: c.height,
                    menu: !!f.querySelector('.vesk-menu')};
          });
        })()''')

    def canvas_pixels(self, index=0):
        """The canvas's pixels as (width, height, RGBA bytes), read from the canvas itself (not a
        screenshot, which the page's scale could change)."""
        data = self.evaluate(f'''(() => {{
          const c = document.querySelectorAll('.vesk-window canvas')[{index}];
          const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          let s = '';
          for (let i = 0; i < d.length; i += 0x8000)
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
          return [c.width, c.height, btoa(s)];
        }})()''')
        return data[0], data[1], base64.b64decode(data[2])

    # Input, at client points of a canvas (page pixels are the canvas's plus its corner).
    def canvas_origin(self, index=0):
        frame = self.frames()[index]
        return frame['canvasLeft'], frame['canvasTop']

    def mouse(self, kind, x, y, button='none', clicks=0, modifiers=0, buttons=0, **extra):
        self.page('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button,
                  clickCount=clicks, modifiers=modifiers, buttons=buttons, **extra)

    def key(self, kind, key, code='', text=None, modifiers=0, vk=0, repeat=False):
        params = dict(type=kind, key=key, code=code, modifiers=modifiers,
                      windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, autoRepeat=repeat)
        if text is not None:
            params['text'] = text
            params['unmodifiedText'] = text
        self.page('Input.dispatchKeyEvent', **params)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
