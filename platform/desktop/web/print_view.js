// The print view: a part of the page that only printing shows (and that hides the rest of the
// page when printed), holding the last picture printed at its physical size in CSS inches, its
// title line above it in 12-point sans-serif, on a page with margins of its own. The browser's
// print dialog opens on it; it stays the page's print media until the next print.

var VeskPrintLibrary = {
  vesk_print_view__deps: ['free'],
  vesk_print_view__proxy: 'async',
  vesk_print_view__sig: 'viiiiiiiiiiiid',
  vesk_print_view: function(titlePtr, titleX, titleY, rgba, width, height, x, y, w, h, dpi, margin) {
    var title = UTF8ToString(titlePtr);
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    if (width > 0 && height > 0) {
      var image = new ImageData(width, height);
      image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
      canvas.getContext('2d').putImageData(image, 0, 0);
    }
    _free(rgba);
    _free(titlePtr);

    var style = document.getElementById('vesk-print-style');
    if (!style) {
      style = document.createElement('style');
      style.id = 'vesk-print-style';
      document.head.appendChild(style);
    }
    style.textContent =
        '@page { margin: ' + margin + 'in; }\n' +
        '@media screen { #vesk-print { display: none; } }\n' +
        '@media print {\n' +
        '  body > *:not(#vesk-print) { display: none !important; }\n' +
        '  html, body { margin: 0; padding: 0; background: #fff; }\n' +
        '  #vesk-print { position: relative; display: block; }\n' +
        '  #vesk-print canvas { position: absolute; image-rendering: pixelated; }\n' +
        '  #vesk-print div { position: absolute; white-space: pre; font: 12pt sans-serif;' +
        ' color: #000; line-height: normal; }\n' +
        '}\n';
    var view = document.getElementById('vesk-print');
    if (!view) {
      view = document.createElement('div');
      view.id = 'vesk-print';
      document.body.appendChild(view);
    }
    view.replaceChildren();
    var inches = function(pixels) { return (pixels / dpi) + 'in'; };
    if (title) {
      var line = document.createElement('div');
      line.textContent = title;
      line.style.left = inches(titleX);
      line.style.top = inches(titleY);
      view.appendChild(line);
    }
    canvas.style.left = inches(x);
    canvas.style.top = inches(y);
    canvas.style.width = inches(w);
    canvas.style.height = inches(h);
    view.appendChild(canvas);
    // For the page's tests: what the view holds.
    view.dataset.title = title;
    view.dataset.printed = String((+view.dataset.printed || 0) + 1);
    // After this task, so that the view is laid out when the dialog opens.
    setTimeout(function() { window.print(); }, 0);
  }
};

mergeInto(LibraryManager.library, VeskPrintLibrary);
