// Pictures decoded by the browser on the page's main thread, for a thread that waits meanwhile
// (a promise never settles on a worker blocked in a wait). The pixels are read back through
// WebGL 2 with premultiplication and colour-space conversion off, so that they are the file's
// own, alpha included; a 2D canvas would give them premultiplied.

var VeskDecodeLibrary = {
  $VeskDecode: {
    gl: null,
    // The pixels of a decoded bitmap, rows top to bottom, RGBA, or null.
    readBack: function(bitmap) {
      var w = bitmap.width, h = bitmap.height, gl = VeskDecode.gl;
      if (!gl) {
        gl = VeskDecode.gl = new OffscreenCanvas(1, 1).getContext('webgl2', {
          premultipliedAlpha: false, antialias: false, depth: false, stencil: false
        });
      }
      if (!gl || w > gl.getParameter(gl.MAX_TEXTURE_SIZE) || h > gl.getParameter(gl.MAX_TEXTURE_SIZE)) return null;
      var texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      var framebuffer = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
      var pixels = new Uint8Array(w * h * 4);
      gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      var ok = gl.getError() === gl.NO_ERROR;
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.deleteFramebuffer(framebuffer);
      gl.deleteTexture(texture);
      return ok ? pixels : null;
    },
    finish: function(result, state, width, height, pixels) {
      var r = result >> 2;
      HEAP32[r + 1] = width;
      HEAP32[r + 2] = height;
      HEAP32[r + 3] = pixels;
      Atomics.store(HEAP32, r, state);
      Atomics.notify(HEAP32, r);
    }
  },

  vesk_browser_decode__deps: ['$VeskDecode', 'malloc'],
  vesk_browser_decode__proxy: 'async',
  vesk_browser_decode__sig: 'viii',
  vesk_browser_decode: function(bytes, length, result) {
    if (typeof createImageBitmap === 'undefined' || typeof OffscreenCanvas === 'undefined') {
      return VeskDecode.finish(result, -2, 0, 0, 0);
    }
    // A copy: a Blob takes no view of shared memory.
    var blob = new Blob([HEAPU8.slice(bytes, bytes + length)]);
    createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' }).then(function(bitmap) {
      var pixels = VeskDecode.readBack(bitmap);
      var w = bitmap.width, h = bitmap.height;
      bitmap.close();
      var at = pixels ? _malloc(pixels.length) : 0;
      if (!at) return VeskDecode.finish(result, -1, 0, 0, 0);
      HEAPU8.set(pixels, at);
      VeskDecode.finish(result, 1, w, h, at);
    }, function() {
      VeskDecode.finish(result, -1, 0, 0, 0);
    });
  }
};

mergeInto(LibraryManager.library, VeskDecodeLibrary);
