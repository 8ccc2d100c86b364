// The page's side of the web backend: windows as canvases in frames, their input, the system
// menu and the dialogs. Everything here runs on the browser's main thread, which never waits:
// calls from the program's threads are queued for it (__proxy), and it hands input back through
// the exported vesk_web_* functions, which only queue messages.

var VeskPageLibrary = {
  // The library's objects are written out as literals: maps and sets are made here.
  $Vesk__postset: 'Vesk.hosts = new Map(); Vesk.due = new Map(); Vesk.dialogs = new Map();',
  $Vesk: {
    hosts: null,  // host address -> its frame's parts
    due: null,    // hosts with a present for their canvas at the next frame -> since when
    frameRequested: false,
    ended: false,
    // Counted for the page's tests and measurements: animation frames that put pixels on a
    // canvas, the presents put there, and the most frames and the time a present waited between
    // coming to this thread and reaching its canvas.
    stats: {frames: 0, flushes: 0, mostFramesWaited: 0, waitedMs: 0},
    menu: null,
    dialogs: null,  // dialog number -> its element
    move: null,

    WM_KILLFOCUS: 0x0008, WM_CLOSE: 0x0010, WM_SYSCOMMAND: 0x0112, WM_MOUSEMOVE: 0x0200,
    WM_MOUSEWHEEL: 0x020A, WM_FRAMEPRESS: 0x8000, MK_SHIFT: 0x04, MK_CONTROL: 0x08,
    WHEEL_DELTA: 120,

    desktop: function() {
      var d = document.getElementById('vesk-desktop');
      if (!d) {
        d = document.createElement('div');
        d.id = 'vesk-desktop';
        document.body.insertBefore(d, document.body.firstChild);
      }
      return d;
    },

    // The desktop reaches down to the lowest window, so that what follows it on the page (the
    // console) never hides one.
    fitDesktop: function() {
      var bottom = 0;
      Vesk.hosts.forEach(function(h) {
        if (!h.frame.hidden) bottom = Math.max(bottom, h.frame.offsetTop + h.frame.offsetHeight);
      });
      Vesk.desktop().style.height = bottom + 'px';
    },

    create: function(host, titled, left, top, width, height, border, caption, title) {
      var frame = document.createElement('div');
      frame.className = titled ? 'vesk-window' : 'vesk-window vesk-untitled';
      frame.hidden = true;
      frame.style.left = left + 'px';
      frame.style.top = top + 'px';
      frame.style.borderWidth = border + 'px';
      var h = {host: host, frame: frame, titled: titled, width: width, height: height,
               pointer: null, menuButton: null};
      if (titled) {
        var bar = document.createElement('div');
        bar.className = 'vesk-caption';
        bar.style.height = caption + 'px';
        var menu = document.createElement('button');
        menu.className = 'vesk-menu';
        menu.title = 'System menu';
        menu.textContent = '\u2630';
        var name = document.createElement('span');
        name.className = 'vesk-title';
        name.textContent = title;
        var minimize = document.createElement('button');
        minimize.className = 'vesk-minimize';
        minimize.title = 'Minimize';
        minimize.textContent = '\u2013';
        var close = document.createElement('button');
        close.className = 'vesk-close';
        close.title = 'Close';
        close.textContent = '\u00d7';
        bar.append(menu, name, minimize, close);
        frame.appendChild(bar);
        h.menuButton = menu;
        menu.addEventListener('mousedown', function(e) {
          if (e.button != 0) return;
          e.preventDefault();
          Vesk.openMenu(host, true);
        });
        minimize.addEventListener('click', function() { Vesk.minimize(host); });
        close.addEventListener('click', function() { Vesk.post(host, Vesk.WM_CLOSE, 0, 0); });
        bar.addEventListener('contextmenu', function(e) {
          e.preventDefault();
          Vesk.openMenu(host, true);
        });
        // A minimized window comes back when its caption is clicked.
        bar.addEventListener('click', function(e) {
          if (e.target == bar || e.target == name) frame.classList.remove('vesk-minimized');
        });
      } else {
        frame.addEventListener('mousedown', function(e) {
          if (e.target != frame || e.button != 0) return;
          e.preventDefault();
          var d = Vesk.desktop().getBoundingClientRect();
          Vesk.post(host, Vesk.WM_FRAMEPRESS, 0,
                    Vesk.pointParam(Math.floor(e.clientX - d.left), Math.floor(e.clientY - d.top)));
        });
      }
      var canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      frame.appendChild(canvas);
      h.canvas = canvas;
      // The keyboard goes to an invisible text field over the canvas, so that the browser
      // composes characters (dead keys, input methods) as it does for any text field.
      var input = document.createElement('textarea');
      input.className = 'vesk-input';
      input.style.top = (titled ? caption : 0) + 'px';
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('aria-label', title);
      input.spellcheck = false;
      frame.appendChild(input);
      h.input = input;
      h.context = canvas.getContext('2d', {alpha: false});
      Vesk.listen(h);
      Vesk.hosts.set(host, h);
      Vesk.desktop().appendChild(frame);
    },

    // Calls f with the strings as C strings on the stack, which is as it was afterwards.
    withStrings: function(strings, f) {
      var top = stackSave();
      try {
        return f.apply(null, strings.map(function(s) { return allocateUTF8OnStack(s); }));
      } finally {
        stackRestore(top);
      }
    },

    pointParam: function(x, y) { return ((y & 0xFFFF) << 16) | (x & 0xFFFF); },

    post: function(host, message, wparam, lparam) {
      if (Vesk.ended || !Vesk.hosts.has(host)) return;
      _vesk_web_post(host, message, wparam, lparam);
    },

    // The MK_ flags of a mouse event: the buttons held after it, Shift and Ctrl.
    mouseFlags: function(e) {
      var flags = 0;
      if (e.buttons & 1) flags |= 0x01;
      if (e.buttons & 2) flags |= 0x02;
      if (e.buttons & 4) flags |= 0x10;
      if (e.shiftKey) flags |= Vesk.MK_SHIFT;
      if (e.ctrlKey) flags |= Vesk.MK_CONTROL;
      return flags;
    },

    // WM_LBUTTONDOWN, UP, DBLCLK and the same for the right and middle buttons, by DOM button.
    buttonMessages: [[0x0201, 0x0202, 0x0203], [0x0207, 0x0208, 0x0209], [0x0204, 0x0205, 0x0206]],

    // The MK_ flag of each DOM button.
    buttonFlags: [0x01, 0x10, 0x02],

    // A move to a new client point; a press or release somewhere else than the last move is
    // one too (the browser need not have said that the pointer got there).
    moveTo: function(h, p, flags) {
      if (!p.inside || (h.pointer && h.pointer.x == p.x && h.pointer.y == p.y)) return;
      h.pointer = p;
      Vesk.post(h.host, Vesk.WM_MOUSEMOVE, flags, Vesk.pointParam(p.x, p.y));
    },

    clientPoint: function(h, e) {
      var r = h.canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * h.width / r.width);
      var y = Math.floor((e.clientY - r.top) * h.height / r.height);
      return {x: x, y: y, inside: x >= 0 && y >= 0 && x < h.width && y < h.height};
    },

    listen: function(h) {
      var c = h.canvas, input = h.input, host = h.host;
      c.addEventListener('mousedown', function(e) {
        input.focus({preventScroll: true});
        e.preventDefault();
        var m = Vesk.buttonMessages[e.button];
        if (!m) return;
        var p = Vesk.clientPoint(h, e);
        Vesk.moveTo(h, p, Vesk.mouseFlags(e) & ~Vesk.buttonFlags[e.button]);
        // The browser counts presses: every second one in a row is a double click, and the
        // press after a double click starts afresh.
        var double = e.detail > 0 && e.detail % 2 == 0;
        Vesk.post(host, double ? m[2] : m[0], Vesk.mouseFlags(e), Vesk.pointParam(p.x, p.y));
      });
      c.addEventListener('mouseup', function(e) {
        var m = Vesk.buttonMessages[e.button];
        var p = Vesk.clientPoint(h, e);
        if (!m || !p.inside) return;
        Vesk.moveTo(h, p, Vesk.mouseFlags(e) | Vesk.buttonFlags[e.button]);
        Vesk.post(host, m[1], Vesk.mouseFlags(e), Vesk.pointParam(p.x, p.y));
      });
      c.addEventListener('mousemove', function(e) {
        Vesk.moveTo(h, Vesk.clientPoint(h, e), Vesk.mouseFlags(e));
      });
      c.addEventListener('mouseleave', function() { h.pointer = null; });
      c.addEventListener('wheel', function(e) {
        e.preventDefault();
        if (e.deltaY == 0) return;
        var delta = e.deltaY < 0 ? Vesk.WHEEL_DELTA : -Vesk.WHEEL_DELTA;
        Vesk.post(host, Vesk.WM_MOUSEWHEEL, ((delta & 0xFFFF) * 65536) + Vesk.mouseFlags(e), 0);
      }, {passive: false});
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      var key = function(down) {
        return function(e) {
          if (Vesk.ended || !Vesk.hosts.has(host)) return;
          // A key the browser composes a character from: its character comes with the end of
          // the composition, so the key must reach the text field.
          var composing = e.isComposing || e.key == 'Dead' || e.key == 'Process';
          var taken = Vesk.withStrings([e.code || '', e.key || ''], function(code, name) {
            return _vesk_web_key(host, down, code, name, e.ctrlKey, e.altKey, e.repeat,
                                 composing);
          });
          // The browser keeps its reload and developer keys.
          if (taken && !composing && !/^F(5|11|12)$/.test(e.key)) e.preventDefault();
        };
      };
      input.addEventListener('keydown', key(1));
      input.addEventListener('keyup', key(0));
      input.addEventListener('compositionend', function(e) {
        Vesk.typeText(host, e.data);
        input.value = '';
      });
      // Text put in without a key of its own (an emoji picker, a script).
      input.addEventListener('input', function(e) {
        if (e.isComposing) return;
        if (e.inputType == 'insertText') Vesk.typeText(host, e.data);
        input.value = '';
      });
      input.addEventListener('blur', function() {
        if (!Vesk.ended && Vesk.hosts.has(host)) _vesk_web_focus_lost(host);
      });
    },

    typeText: function(host, text) {
      if (Vesk.ended || !Vesk.hosts.has(host) || !text) return;
      for (var c of text) _vesk_web_text(host, c.codePointAt(0));
    },

    show: function(host) {
      var h = Vesk.hosts.get(host);
      if (!h || !h.frame.hidden) return;
      h.frame.hidden = false;
      Vesk.fitDesktop();
      // A window that comes into view takes the keyboard, as a desktop activates a new window.
      h.input.focus({preventScroll: true});
    },

    minimize: function(host) {
      var h = Vesk.hosts.get(host);
      if (h && h.titled) h.frame.classList.add('vesk-minimized');
    },

    destroy: function(host) {
      var h = Vesk.hosts.get(host);
      if (h) {
        if (Vesk.menu && Vesk.menu.host == host) Vesk.closeMenu();
        h.frame.remove();
        Vesk.hosts.delete(host);
        Vesk.due.delete(host);
        Vesk.fitDesktop();
      }
      _vesk_web_delete_host(host);
    },

    schedule: function(host) {
      if (!Vesk.due.has(host))
        Vesk.due.set(host, {frame: Vesk.stats.frames, time: performance.now()});
      if (Vesk.frameRequested) return;
      Vesk.frameRequested = true;
      requestAnimationFrame(Vesk.animationFrame);
    },

    // One present per window a frame, however many came since the last one.
    animationFrame: function() {
      Vesk.frameRequested = false;
      var due = Vesk.due, stats = Vesk.stats, now = performance.now();
      Vesk.due = new Map();
      stats.frames++;
      due.forEach(function(since, host) {
        if (!Vesk.hosts.has(host) || Vesk.ended) return;
        stats.flushes++;
        stats.mostFramesWaited = Math.max(stats.mostFramesWaited, stats.frames - since.frame);
        stats.waitedMs += now - since.time;
        _vesk_web_flush(host);
      });
    },

    // From the flush: `ptr` holds width x height pixels as R, G, B, A bytes.
    putPixels: function(host, ptr, left, top, width, height) {
      var h = Vesk.hosts.get(host);
      if (!h) return;
      var bytes = new Uint8ClampedArray(HEAPU8.slice(ptr, ptr + width * height * 4).buffer);
      h.context.putImageData(new ImageData(bytes, width, height), left, top);
    },

    openMenu: function(host, fromButton) {
      var h = Vesk.hosts.get(host);
      if (!h || Vesk.ended) return;
      Vesk.closeMenu();
      var menu = document.createElement('div');
      menu.className = 'vesk-system-menu';
      menu.setAttribute('role', 'menu');
      menu.tabIndex = -1;
      var lines = UTF8ToString(_vesk_web_menu_text(host)).split('\n');
      lines.pop();
      var items = [];
      lines.forEach(function(line) {
        if (line == '') {
          var rule = document.createElement('hr');
          rule.className = 'vesk-separator';
          menu.appendChild(rule);
          return;
        }
        var tab = line.indexOf('\t');
        var id = parseInt(line.substring(0, tab), 10);
        var item = document.createElement('div');
        item.className = 'vesk-menu-item';
        item.setAttribute('role', 'menuitem');
        item.dataset.command = id;
        item.textContent = line.substring(tab + 1);
        item.addEventListener('mousedown', function(e) { e.preventDefault(); });
        item.addEventListener('click', function() { Vesk.choose(host, id); });
        item.addEventListener('mouseenter', function() { Vesk.select(items.indexOf(item)); });
        menu.appendChild(item);
        items.push(item);
      });
      var anchor = fromButton && h.menuButton ? h.menuButton : h.canvas;
      var d = Vesk.desktop().getBoundingClientRect(), a = anchor.getBoundingClientRect();
      menu.style.left = (a.left - d.left) + 'px';
      menu.style.top = (fromButton && h.menuButton ? a.bottom - d.top : a.top - d.top) + 'px';
      menu.addEventListener('keydown', function(e) {
        e.preventDefault();
        if (e.key == 'ArrowDown') Vesk.select((Vesk.menu.selected + 1) % items.length);
        if (e.key == 'ArrowUp') Vesk.select((Vesk.menu.selected + items.length - 1) % items.length);
        if (e.key == 'Enter' && Vesk.menu.selected >= 0)
          Vesk.choose(host, parseInt(items[Vesk.menu.selected].dataset.command, 10));
        if (e.key == 'Escape') Vesk.closeMenu();
      });
      Vesk.desktop().appendChild(menu);
      Vesk.menu = {host: host, element: menu, items: items, selected: -1};
      // From the keyboard or the program the first entry is selected, as desktops do.
      if (!fromButton) Vesk.select(0);
      menu.focus();
      setTimeout(function() { document.addEventListener('mousedown', Vesk.outsideMenu); }, 0);
    },

    select: function(index) {
      var m = Vesk.menu;
      if (!m) return;
      m.items.forEach(function(item, i) { item.classList.toggle('vesk-selected', i == index); });
      m.selected = index;
    },

    outsideMenu: function(e) {
      if (Vesk.menu && !Vesk.menu.element.contains(e.target)) Vesk.closeMenu();
    },

    closeMenu: function() {
      document.removeEventListener('mousedown', Vesk.outsideMenu);
      if (!Vesk.menu) return;
      var h = Vesk.hosts.get(Vesk.menu.host);
      Vesk.menu.element.remove();
      Vesk.menu = null;
      if (h) h.input.focus({preventScroll: true});
    },

    choose: function(host, id) {
      Vesk.closeMenu();
      Vesk.post(host, Vesk.WM_SYSCOMMAND, id, 0);
    },

    beginMove: function(host, x, y) {
      var h = Vesk.hosts.get(host);
      if (!h) return;
      var startLeft = h.frame.offsetLeft, startTop = h.frame.offsetTop;
      var d = Vesk.desktop().getBoundingClientRect();
      var moved = function(e) {
        h.frame.style.left = (startLeft + Math.floor(e.clientX - d.left) - x) + 'px';
        h.frame.style.top = (startTop + Math.floor(e.clientY - d.top) - y) + 'px';
      };
      var done = function() {
        document.removeEventListener('mousemove', moved);
        document.removeEventListener('mouseup', done);
        Vesk.fitDesktop();
      };
      document.addEventListener('mousemove', moved);
      document.addEventListener('mouseup', done);
    },

    field: function(id, which) { return UTF8ToString(_vesk_web_dialog_field(id, which)); },

    dialog: function(id, caption) {
      var box = document.createElement('div');
      box.className = 'vesk-dialog';
      box.setAttribute('role', 'dialog');
      var title = document.createElement('div');
      title.className = 'vesk-dialog-title';
      title.textContent = caption;
      box.appendChild(title);
      document.body.appendChild(box);
      Vesk.dialogs.set(id, box);
      return box;
    },

    button: function(box, text, action) {
      var b = document.createElement('button');
      b.textContent = text;
      b.addEventListener('click', action);
      box.appendChild(b);
      return b;
    },

    closeDialog: function(id) {
      var box = Vesk.dialogs.get(id);
      if (box) box.remove();
      Vesk.dialogs.delete(id);
    },

    messageBox: function(id) {
      var caption = Vesk.field(id, 0);
      if (caption == '' && Vesk.field(id, 1) == '') return;  // dismissed before it showed
      var box = Vesk.dialog(id, caption);
      var text = document.createElement('p');
      text.className = 'vesk-dialog-text';
      text.textContent = Vesk.field(id, 1);
      box.appendChild(text);
      Vesk.button(box, 'OK', function() {
        Vesk.closeDialog(id);
        if (!Vesk.ended) _vesk_web_box_closed(id);
      }).focus();
    },

    saveDialog: function(id) {
      var caption = Vesk.field(id, 0);
      if (caption == '') return;  // dismissed before it showed
      var box = Vesk.dialog(id, caption);
      var name = document.createElement('input');
      name.type = 'text';
      name.className = 'vesk-save-name';
      name.placeholder = '*' + Vesk.field(id, 2);
      var notice = document.createElement('p');
      notice.className = 'vesk-dialog-notice';
      box.append(name, notice);
      var save = function() {
        if (Vesk.ended) return;
        var refusal = Vesk.withStrings([name.value], function(text) {
          return _vesk_web_save_try(id, text);
        });
        if (refusal) {
          notice.textContent = UTF8ToString(refusal);
        } else {
          Vesk.closeDialog(id);
        }
      };
      var cancel = function() {
        Vesk.closeDialog(id);
        if (!Vesk.ended) _vesk_web_save_cancel(id);
      };
      name.addEventListener('keydown', function(e) {
        if (e.key == 'Enter') save();
        if (e.key == 'Escape') cancel();
      });
      Vesk.button(box, 'Save', save);
      Vesk.button(box, 'Cancel', cancel);
      name.focus();
    },

    // The program ended (returned from main, called exit, or a close box ended it): the page
    // says so and keeps the windows as they were.
    end: function(status, text) {
      if (Vesk.ended) return;
      Vesk.ended = true;
      Vesk.closeMenu();
      document.body.dataset.exitStatus = status;
      var line = document.getElementById('vesk-status');
      if (line) line.textContent = text || ('The program ended with status ' + status + '.');
    },
  },

  vesk_js_in_page__proxy: 'sync',
  vesk_js_in_page__sig: 'i',
  vesk_js_in_page: function() { return typeof document != 'undefined' ? 1 : 0; },

  vesk_js_create_window__deps: ['$Vesk'],
  vesk_js_create_window__proxy: 'async',
  vesk_js_create_window__sig: 'viiiiiiiii',
  vesk_js_create_window: function(host, titled, left, top, width, height, border, caption, title) {
    Vesk.create(host, titled, left, top, width, height, border, caption, UTF8ToString(title));
  },

  vesk_js_show_window__deps: ['$Vesk'],
  vesk_js_show_window__proxy: 'async',
  vesk_js_show_window__sig: 'vi',
  vesk_js_show_window: function(host) { Vesk.show(host); },

  vesk_js_schedule_flush__deps: ['$Vesk'],
  vesk_js_schedule_flush__proxy: 'async',
  vesk_js_schedule_flush__sig: 'vi',
  vesk_js_schedule_flush: function(host) { Vesk.schedule(host); },

  vesk_js_destroy_window__deps: ['$Vesk'],
  vesk_js_destroy_window__proxy: 'async',
  vesk_js_destroy_window__sig: 'vi',
  vesk_js_destroy_window: function(host) { Vesk.destroy(host); },

  vesk_js_minimize_window__deps: ['$Vesk'],
  vesk_js_minimize_window__proxy: 'async',
  vesk_js_minimize_window__sig: 'vi',
  vesk_js_minimize_window: function(host) { Vesk.minimize(host); },

  vesk_js_open_menu__deps: ['$Vesk'],
  vesk_js_open_menu__proxy: 'async',
  vesk_js_open_menu__sig: 'vi',
  vesk_js_open_menu: function(host) { Vesk.openMenu(host, false); },

  // Called on the main thread only (by the flush), so never queued.
  vesk_js_put_pixels__deps: ['$Vesk'],
  vesk_js_put_pixels__sig: 'viiiiii',
  vesk_js_put_pixels: function(host, pixels, left, top, width, height) {
    Vesk.putPixels(host, pixels, left, top, width, height);
  },

  vesk_js_begin_move__deps: ['$Vesk'],
  vesk_js_begin_move__proxy: 'async',
  vesk_js_begin_move__sig: 'viii',
  vesk_js_begin_move: function(host, x, y) { Vesk.beginMove(host, x, y); },

  vesk_js_message_box__deps: ['$Vesk'],
  vesk_js_message_box__proxy: 'async',
  vesk_js_message_box__sig: 'vi',
  vesk_js_message_box: function(id) { Vesk.messageBox(id); },

  vesk_js_save_dialog__deps: ['$Vesk'],
  vesk_js_save_dialog__proxy: 'async',
  vesk_js_save_dialog__sig: 'vi',
  vesk_js_save_dialog: function(id) { Vesk.saveDialog(id); },

  vesk_js_close_dialog__deps: ['$Vesk'],
  vesk_js_close_dialog__proxy: 'async',
  vesk_js_close_dialog__sig: 'vi',
  vesk_js_close_dialog: function(id) { Vesk.closeDialog(id); },
};

mergeInto(LibraryManager.library, VeskPageLibrary);
