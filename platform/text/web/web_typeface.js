// Text in the browser's fonts, measured and drawn on an offscreen canvas of the calling thread
// (a worker draws text itself, without the main thread). Coverage is the alpha of black text
// on a transparent canvas: antialiased in grey, never in colour fringes.

var VeskTypefaceLibrary = {
  $VeskTypeface: {
    context: null,  // this thread's
    get: function(width, height) {
      if (typeof OffscreenCanvas === 'undefined') return null;
      var g = VeskTypeface.context;
      if (!g) {
        g = VeskTypeface.context = new OffscreenCanvas(16, 16).getContext('2d', { willReadFrequently: true });
      }
      if (width && (g.canvas.width < width || g.canvas.height < height)) {
        g.canvas.width = Math.max(g.canvas.width, width);
        g.canvas.height = Math.max(g.canvas.height, height);
      }
      return g;
    },
    // The line's direction is that of its first letter, left to right without one.
    direction: function(text) {
      var m = /\p{L}/u.exec(text);
      return m && /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]|\ud802[\udc00-\udfff]|\ud83a/.test(m[0]) ? 'rtl' : 'ltr';
    },
    prepare: function(g, font, text) {
      g.font = font;
      g.direction = VeskTypeface.direction(text);
      g.textAlign = 'left';
      g.textBaseline = 'alphabetic';
      g.fontKerning = 'normal';
    }
  },

  vesk_font_exists__deps: ['$VeskTypeface'],
  vesk_font_exists: function(fontPtr) {
    var g = VeskTypeface.get();
    if (!g) return -1;
    // A family the browser lacks falls back to the generic one after it: the same widths
    // with every fallback means it is not there.
    var font = UTF8ToString(fontPtr), sample = 'mmmmmmmmmmlli WQ@#0123456789 Hamburgefonstiv';
    var fallbacks = ['monospace', 'serif', 'sans-serif'];
    for (var i = 0; i < fallbacks.length; i++) {
      g.font = font + ', ' + fallbacks[i];
      var withFamily = g.measureText(sample).width;
      g.font = font.replace(/"(?:[^"\\]|\\.)*"$/, '') + fallbacks[i];
      if (withFamily !== g.measureText(sample).width) return 1;
    }
    return 0;
  },

  vesk_font_extent__deps: ['$VeskTypeface'],
  vesk_font_extent: function(fontPtr, out) {
    var g = VeskTypeface.get();
    g.font = UTF8ToString(fontPtr);
    var m = g.measureText('Hg');
    HEAPF64[out >> 3] = m.fontBoundingBoxAscent;
    HEAPF64[(out >> 3) + 1] = m.fontBoundingBoxDescent;
  },

  vesk_font_width__deps: ['$VeskTypeface'],
  vesk_font_width: function(fontPtr, textPtr, length) {
    var g = VeskTypeface.get(), text = UTF8ToString(textPtr, length);
    VeskTypeface.prepare(g, UTF8ToString(fontPtr), text);
    return g.measureText(text).width;
  },

  vesk_font_mask__deps: ['$VeskTypeface'],
  vesk_font_mask: function(fontPtr, textPtr, length, from, width, height, ascent, out) {
    var text = UTF8ToString(textPtr, length), font = UTF8ToString(fontPtr);
    // In pieces, each within the largest canvas a browser gives.
    var piece = Math.min(width, 4096), g = VeskTypeface.get(piece, height);
    VeskTypeface.prepare(g, font, text);
    g.fillStyle = '#000';
    for (var x = 0; x < width; x += piece) {
      var w = Math.min(piece, width - x);
      g.clearRect(0, 0, g.canvas.width, g.canvas.height);
      g.fillText(text, -(from + x), ascent);
      var data = g.getImageData(0, 0, w, height).data;
      for (var row = 0; row < height; row++) {
        var at = out + row * width + x, src = row * w * 4 + 3;
        for (var col = 0; col < w; col++) HEAPU8[at + col] = data[src + col * 4];
      }
    }
  }
};

mergeInto(LibraryManager.library, VeskTypefaceLibrary);
