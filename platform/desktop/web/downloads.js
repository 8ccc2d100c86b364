// Downloads of files the program writes: a path offered (the save dialog's answer) becomes a
// download when a stream that wrote it is closed. The file system lives on the main thread, so
// the close is seen there.

var VeskDownloadsLibrary = {
  $VeskDownloads__deps: ['$FS', '$PATH', '$PATH_FS'],
  $VeskDownloads__postset: 'VeskDownloads.install();',
  $VeskDownloads: {
    offered: {},  // absolute path -> true
    install: function() {
      if (typeof document === 'undefined' || ENVIRONMENT_IS_PTHREAD) return;
      // The library writes a file beside its target and renames it into place: a rename onto
      // an offered path is a write of it too.
      var rename = FS.rename;
      FS.rename = function(from, to) {
        rename(from, to);
        var path = PATH_FS.resolve(to);
        if (VeskDownloads.offered[path]) {
          delete VeskDownloads.offered[path];
          VeskDownloads.download(path);
        }
      };
      var close = FS.close;
      FS.close = function(stream) {
        var path = stream.path, wrote = (stream.flags & {{{ cDefine('O_ACCMODE') }}}) !== {{{ cDefine('O_RDONLY') }}};
        close(stream);
        if (wrote && path && VeskDownloads.offered[path]) {
          delete VeskDownloads.offered[path];
          VeskDownloads.download(path);
        }
      };
    },
    download: function(path) {
      var bytes = FS.readFile(path), name = PATH.basename(path);
      var link = document.createElement('a');
      var url = URL.createObjectURL(new Blob([bytes], { type: /\.bmp$/i.test(name) ? 'image/bmp' : 'application/octet-stream' }));
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
      // For the page's tests: what was offered, in order.
      (window.veskDownloads = window.veskDownloads || []).push({ name: name, size: bytes.length });
    }
  },

  vesk_offer_download__deps: ['$VeskDownloads'],
  vesk_offer_download__proxy: 'sync',
  vesk_offer_download__sig: 'vi',
  vesk_offer_download: function(pathPtr) {
    VeskDownloads.offered[PATH_FS.resolve(UTF8ToString(pathPtr))] = true;
  }
};

mergeInto(LibraryManager.library, VeskDownloadsLibrary);
