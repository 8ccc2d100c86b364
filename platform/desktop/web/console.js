// The program's console in a page: a terminal pane (#vesk-console) for standard output and
// error, and for standard input with a terminal's line discipline (echo, a line sent on Enter,
// Backspace editing it; both off through tcsetattr, as the one-key wait does).
//
// The browser's main thread owns the terminal and never waits: it echoes, edits the line and
// queues what is typed in a ring in shared memory. A thread that reads standard input waits for
// that ring with an atomic wait on its own worker, so reading, polling and the terminal settings
// of descriptor 0 are handled on the calling thread; everything else goes to the file system on
// the main thread as before. Under node (no page) nothing here is used.

var VeskConsoleLibrary = {
  // The block shared by all threads, in 32-bit words: the change count (woken on), the ring's
  // read and write positions, end-of-input marks pending, the reader's lock, whether the
  // terminal is there, its rows and columns, then the terminal settings (struct termios, 60
  // bytes) and the ring's bytes.
  // The page's script ($Vesk) says when the program ends, windows or not.
  $VeskConsole__deps: ['$TTY', '$FS', '$Vesk'],
  $VeskConsole__postset: 'VeskConsole.preRun();',
  $VeskConsole: {
    SEQ: 0, READ: 1, WRITE: 2, EOF: 3, LOCK: 4, ACTIVE: 5, ROWS: 6, COLS: 7,
    TERMIOS: 8,          // word index; 15 words
    RING: 24,            // word index of the ring's first byte
    SIZE: 65536,         // ring bytes
    ICRNL: 0x100, ICANON: 2, ECHO: 8, ISIG: 1,
    VINTR: 0, VERASE: 2, VKILL: 3, VEOF: 4,
    line: [],            // main thread: the line being edited
    pending: [],         // main thread: output bytes not yet written to the terminal
    backlog: [],         // main thread: output from before the terminal was there
    text: '',            // main thread: a line of output not yet complete, for the log

    base: function() { return _vesk_web_console_block() >> 2; },
    active: function() {
      return Atomics.load(HEAP32, VeskConsole.base() + VeskConsole.ACTIVE) === 1;
    },

    // Main thread, before main: the terminal's default settings, the terminal component loaded
    // beside the page, and the standard streams written to it as they come.
    preRun: function() {
      if (typeof document === 'undefined' || ENVIRONMENT_IS_PTHREAD) return;
      addOnPreRun(function() {
        var b = VeskConsole.base();
        var t = new Uint32Array(HEAPU8.buffer, (b + VeskConsole.TERMIOS) * 4, 15);
        t[0] = 0x500;   // c_iflag: ICRNL IXON
        t[1] = 0x5;     // c_oflag: OPOST ONLCR
        t[2] = 0xbf;    // c_cflag: CS8 CREAD B38400
        t[3] = 0x8a3b;  // c_lflag: ISIG ICANON ECHO ECHOE ECHOK ECHOCTL ECHOKE IEXTEN
        var cc = new Uint8Array(HEAPU8.buffer, (b + VeskConsole.TERMIOS) * 4 + 17, 32);
        cc[0] = 3; cc[1] = 28; cc[2] = 127; cc[3] = 21; cc[4] = 4; cc[5] = 0; cc[6] = 1;
        Atomics.store(HEAP32, b + VeskConsole.ROWS, 24);
        Atomics.store(HEAP32, b + VeskConsole.COLS, 80);
        Atomics.store(HEAP32, b + VeskConsole.ACTIVE, 1);
        var write = function(tty, byte) { VeskConsole.output(byte); };
        TTY.default_tty_ops.put_char = write;
        TTY.default_tty1_ops.put_char = write;
        TTY.default_tty_ops.flush = TTY.default_tty1_ops.flush = function() {};
        VeskConsole.load();
      });
    },

    load: function() {
      var pane = document.getElementById('vesk-console');
      if (!pane) {
        pane = document.createElement('div');
        pane.id = 'vesk-console';
        document.body.appendChild(pane);
      }
      if (typeof Terminal !== 'undefined') return VeskConsole.attach(pane);
      addRunDependency('vesk-console');
      var css = document.createElement('link');
      css.rel = 'stylesheet';
      css.href = 'xterm.css';
      document.head.appendChild(css);
      var script = document.createElement('script');
      script.src = 'xterm.js';
      script.onload = function() {
        VeskConsole.attach(pane);
        removeRunDependency('vesk-console');
      };
      script.onerror = function() {
        err('the console component xterm.js could not be loaded: output goes to the log only');
        removeRunDependency('vesk-console');
      };
      document.head.appendChild(script);
    },

    attach: function(pane) {
      // The shell showed what came before as text; the terminal shows it from now on.
      pane.textContent = '';
      pane.dataset.terminal = 'xterm';
      var term = new (typeof Terminal !== 'undefined' ? Terminal : window.Terminal)({
        convertEol: true, rows: 24, cols: 80, scrollback: 5000,
        fontFamily: 'monospace', fontSize: 14, cursorBlink: true
      });
      term.open(pane);
      term.onData(function(data) { VeskConsole.typed(data); });
      term.onResize(function(size) {
        var b = VeskConsole.base();
        Atomics.store(HEAP32, b + VeskConsole.ROWS, size.rows);
        Atomics.store(HEAP32, b + VeskConsole.COLS, size.cols);
      });
      VeskConsole.term = term;
      if (VeskConsole.backlog.length) term.write(new Uint8Array(VeskConsole.backlog));
      VeskConsole.backlog = [];
      window.veskConsole = {
        term: term,
        // The terminal's text, its lines as written (a long one whole), trailing blanks cut:
        // for tests.
        text: function() {
          var buf = term.buffer.active, text = '';
          for (var i = 0; i < buf.length; i++) {
            var line = buf.getLine(i);
            text += (i > 0 && !line.isWrapped ? '\n' : '') + line.translateToString(true);
          }
          return text.replace(/\n+$/, '');
        },
        // Types as the keyboard would.
        type: function(data) { VeskConsole.typed(data); }
      };
      VeskConsole.flush();
    },

    // Main thread: one byte the program wrote, to the terminal as soon as this task ends (so a
    // prompt without a newline shows before the program waits), and each line to the log.
    output: function(byte) {
      if (VeskConsole.pending.length === 0) queueMicrotask(VeskConsole.flush);
      VeskConsole.pending.push(byte);
    },
    flush: function() {
      if (VeskConsole.pending.length === 0) return;
      var bytes = new Uint8Array(VeskConsole.pending);
      VeskConsole.pending = [];
      if (VeskConsole.term) VeskConsole.term.write(bytes);
      else VeskConsole.backlog.push.apply(VeskConsole.backlog, bytes);
      var text = VeskConsole.text + UTF8ArrayToString(bytes, 0);
      var lines = text.split('\n');
      VeskConsole.text = lines.pop();
      for (var i = 0; i < lines.length; i++) out(lines[i]);
    },
    echo: function(s) { if (VeskConsole.term) VeskConsole.term.write(s); },

    settings: function() {
      var b = (VeskConsole.base() + VeskConsole.TERMIOS) * 4;
      return {
        iflag: Atomics.load(HEAPU32, b >> 2),
        lflag: Atomics.load(HEAPU32, (b >> 2) + 3),
        cc: HEAPU8.subarray(b + 17, b + 49)
      };
    },

    // Main thread: bytes into the ring for readers; false when it is full.
    queue: function(bytes) {
      var b = VeskConsole.base(), ring = (b + VeskConsole.RING) * 4;
      var read = Atomics.load(HEAP32, b + VeskConsole.READ);
      var write = Atomics.load(HEAP32, b + VeskConsole.WRITE);
      if (write - read + bytes.length > VeskConsole.SIZE) return false;
      for (var i = 0; i < bytes.length; i++) HEAPU8[ring + ((write + i) & (VeskConsole.SIZE - 1))] = bytes[i];
      Atomics.store(HEAP32, b + VeskConsole.WRITE, write + bytes.length);
      VeskConsole.wake();
      return true;
    },
    wake: function() {
      var b = VeskConsole.base();
      Atomics.add(HEAP32, b + VeskConsole.SEQ, 1);
      Atomics.notify(HEAP32, b + VeskConsole.SEQ);
    },
    // How a control character is echoed: ^C for 3.
    caret: function(byte) { return byte === 127 ? '^?' : '^' + String.fromCharCode(byte + 64); },

    // Main thread: what the terminal sends for the keys typed, through the line discipline.
    typed: function(data) {
      var s = VeskConsole.settings(), bytes = intArrayFromString(data, true);
      var canonical = (s.lflag & VeskConsole.ICANON) !== 0, echo = (s.lflag & VeskConsole.ECHO) !== 0;
      if (!canonical && VeskConsole.line.length) {
        // Switched to one key at a time with a line begun: it is read first.
        VeskConsole.queue(VeskConsole.line);
        VeskConsole.line = [];
      }
      for (var i = 0; i < bytes.length; i++) {
        var c = bytes[i];
        if (c === 13 && (s.iflag & VeskConsole.ICRNL)) c = 10;
        if (!canonical) {
          if (!VeskConsole.queue([c])) continue;
          if (echo) VeskConsole.echo(c === 10 ? '\r\n' : String.fromCharCode(c));
          continue;
        }
        if ((c === s.cc[VeskConsole.VERASE] || c === 8) && c !== 0) {
          // A whole character goes: its continuation bytes with it.
          var line = VeskConsole.line;
          while (line.length && (line[line.length - 1] & 0xc0) === 0x80) line.pop();
          var gone = line.pop();
          if (gone !== undefined && echo) VeskConsole.echo(gone < 32 ? '\b\b  \b\b' : '\b \b');
        } else if (c === s.cc[VeskConsole.VKILL]) {
          if (echo) VeskConsole.echo('\b \b'.repeat(VeskConsole.line.length));
          VeskConsole.line = [];
        } else if (c === s.cc[VeskConsole.VEOF]) {
          // End of input on an empty line; else the line so far is sent without a newline.
          if (VeskConsole.line.length) {
            VeskConsole.queue(VeskConsole.line);
          } else {
            Atomics.add(HEAP32, VeskConsole.base() + VeskConsole.EOF, 1);
            VeskConsole.wake();
          }
          VeskConsole.line = [];
        } else if (c === s.cc[VeskConsole.VINTR] && (s.lflag & VeskConsole.ISIG)) {
          // No signal reaches the program in a page: the line is dropped, as an interrupt would.
          if (echo) VeskConsole.echo('^C\r\n');
          VeskConsole.line = [];
        } else if (c === 10) {
          VeskConsole.line.push(10);
          if (VeskConsole.queue(VeskConsole.line) && echo) VeskConsole.echo('\r\n');
          VeskConsole.line = [];
        } else if (VeskConsole.line.length < 4095) {
          VeskConsole.line.push(c);
          if (echo) {
            if (c < 32 && c !== 9) VeskConsole.echo(VeskConsole.caret(c));
            else if (c < 128 || (c & 0xc0) === 0xc0) {
              // A character is echoed whole, once its last byte has come.
              var n = c < 128 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
              if (n === 1) VeskConsole.echo(String.fromCharCode(c));
              else VeskConsole.partial = n - 1;
            } else if (VeskConsole.partial > 0 && --VeskConsole.partial === 0) {
              var line = VeskConsole.line, start = line.length - 1;
              while (start > 0 && (line[start] & 0xc0) === 0x80) start--;
              VeskConsole.echo(UTF8ArrayToString(line.slice(start), 0));
            }
          }
        }
      }
    },

    available: function() {
      var b = VeskConsole.base();
      return Atomics.load(HEAP32, b + VeskConsole.WRITE) - Atomics.load(HEAP32, b + VeskConsole.READ);
    },
    // Any thread but the main one: waits until input or an end-of-input mark is there, or
    // `ms` (negative: no limit) has passed. True when there is something to read.
    waitReadable: function(ms) {
      var b = VeskConsole.base(), end = ms < 0 ? Infinity : performance.now() + ms;
      for (;;) {
        var seq = Atomics.load(HEAP32, b + VeskConsole.SEQ);
        if (VeskConsole.available() > 0 || Atomics.load(HEAP32, b + VeskConsole.EOF) > 0) return true;
        var left = end - performance.now();
        if (left <= 0) return false;
        Atomics.wait(HEAP32, b + VeskConsole.SEQ, seq, left === Infinity ? undefined : left);
      }
    },
    // Reads into the iovecs as read() on a terminal: waits for a byte; a line at most.
    read: function(iov, iovcnt, pnum) {
      var b = VeskConsole.base();
      if (!ENVIRONMENT_IS_PTHREAD) {
        // The main thread must not wait: only what is there already.
        if (VeskConsole.available() === 0 && Atomics.load(HEAP32, b + VeskConsole.EOF) === 0) return {{{ cDefine('EAGAIN') }}};
      }
      while (Atomics.compareExchange(HEAP32, b + VeskConsole.LOCK, 0, 1) !== 0) Atomics.wait(HEAP32, b + VeskConsole.LOCK, 1, 50);
      try {
        VeskConsole.waitReadable(-1);
        var canonical = (VeskConsole.settings().lflag & VeskConsole.ICANON) !== 0;
        var read = Atomics.load(HEAP32, b + VeskConsole.READ), have = VeskConsole.available();
        var ring = (b + VeskConsole.RING) * 4, done = 0, ended = false;
        if (have === 0) Atomics.sub(HEAP32, b + VeskConsole.EOF, 1);
        for (var i = 0; i < iovcnt && done < have && !ended; i++) {
          var ptr = HEAP32[(iov + i * 8) >> 2], len = HEAP32[(iov + i * 8 + 4) >> 2];
          for (var j = 0; j < len && done < have; j++) {
            var c = HEAPU8[ring + ((read + done) & (VeskConsole.SIZE - 1))];
            HEAPU8[ptr + j] = c;
            done++;
            if (canonical && c === 10) { ended = true; break; }
          }
        }
        Atomics.store(HEAP32, b + VeskConsole.READ, read + done);
        HEAP32[pnum >> 2] = done;
        return 0;
      } finally {
        Atomics.store(HEAP32, b + VeskConsole.LOCK, 0);
        Atomics.notify(HEAP32, b + VeskConsole.LOCK, 1);
      }
    }
  },

  // Descriptor 0 in a page is the console; any other read goes to the file system.
  vesk_fs_fd_read: LibraryManager.library.fd_read,
  vesk_fs_fd_read__deps: LibraryManager.library.fd_read__deps,
  vesk_fs_fd_read__proxy: 'sync',
  vesk_fs_fd_read__sig: 'iiiii',
  fd_read__deps: ['$VeskConsole', 'vesk_fs_fd_read'],
  fd_read__proxy: false,
  fd_read__sig: 'iiiii',
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (fd === 0 && VeskConsole.active()) return VeskConsole.read(iov, iovcnt, pnum);
    return _vesk_fs_fd_read(fd, iov, iovcnt, pnum);
  },

  // Its settings (tcgetattr, tcsetattr) and size are the console's.
  vesk_fs_ioctl: LibraryManager.library.__syscall_ioctl,
  vesk_fs_ioctl__deps: LibraryManager.library.__syscall_ioctl__deps,
  vesk_fs_ioctl__proxy: 'sync',
  vesk_fs_ioctl__sig: 'iiii',
  __syscall_ioctl__deps: ['$VeskConsole', 'vesk_fs_ioctl'],
  __syscall_ioctl__proxy: false,
  __syscall_ioctl__sig: 'iiii',
  __syscall_ioctl: function(fd, op, varargs) {
    if (fd !== 0 || !VeskConsole.active()) return _vesk_fs_ioctl(fd, op, varargs);
    var argp = HEAP32[varargs >> 2], b = VeskConsole.base();
    switch (op) {
      case {{{ cDefine('TCGETS') }}}:
        HEAPU8.set(HEAPU8.subarray((b + VeskConsole.TERMIOS) * 4, (b + VeskConsole.TERMIOS) * 4 + 60), argp);
        return 0;
      case {{{ cDefine('TCSETS') }}}:
      case {{{ cDefine('TCSETSW') }}}:
      case {{{ cDefine('TCSETSF') }}}:
        for (var i = 0; i < 15; i++) Atomics.store(HEAP32, b + VeskConsole.TERMIOS + i, HEAP32[(argp >> 2) + i]);
        return 0;
      case {{{ cDefine('TIOCGWINSZ') }}}:
        HEAP16[argp >> 1] = Atomics.load(HEAP32, b + VeskConsole.ROWS);
        HEAP16[(argp >> 1) + 1] = Atomics.load(HEAP32, b + VeskConsole.COLS);
        HEAP16[(argp >> 1) + 2] = 0;
        HEAP16[(argp >> 1) + 3] = 0;
        return 0;
      case {{{ cDefine('FIONREAD') }}}:
        HEAP32[argp >> 2] = VeskConsole.available();
        return 0;
    }
    return _vesk_fs_ioctl(fd, op, varargs);
  },

  // poll() waits on this thread for the console; other descriptors are asked as before.
  vesk_fs_poll: LibraryManager.library.__syscall_poll,
  vesk_fs_poll__deps: LibraryManager.library.__syscall_poll__deps,
  vesk_fs_poll__proxy: 'sync',
  vesk_fs_poll__sig: 'iiii',
  __syscall_poll__deps: ['$VeskConsole', 'vesk_fs_poll'],
  __syscall_poll__proxy: false,
  __syscall_poll__sig: 'iiii',
  __syscall_poll: function(fds, nfds, timeout) {
    var console = [], others = 0;
    if (VeskConsole.active()) {
      for (var i = 0; i < nfds; i++) {
        if (HEAP32[(fds + i * 8) >> 2] === 0) console.push(i);
        else others++;
      }
    }
    if (console.length === 0) return _vesk_fs_poll(fds, nfds, timeout);
    // With other descriptors too, nothing waits: their state and the console's as they are.
    var ready = others === 0 && ENVIRONMENT_IS_PTHREAD ? VeskConsole.waitReadable(timeout)
                                                       : (others === 0 || _vesk_fs_poll(fds, nfds, 0) >= 0) && VeskConsole.waitReadable(0);
    for (var k = 0; k < console.length; k++) {
      var at = fds + console[k] * 8, events = HEAP16[(at + 4) >> 1];
      HEAP16[(at + 6) >> 1] = ((ready ? {{{ cDefine('POLLIN') }}} : 0) | {{{ cDefine('POLLOUT') }}}) & events;
    }
    var count = 0;
    for (var i = 0; i < nfds; i++) if (HEAP16[(fds + i * 8 + 6) >> 1]) count++;
    return count;
  }
};

mergeInto(LibraryManager.library, VeskConsoleLibrary);

// Every program that writes to its standard streams (the library does) has the console pane,
// whether or not it reads.
LibraryManager.library.fd_write__deps = (LibraryManager.library.fd_write__deps || []).concat(['$VeskConsole']);
