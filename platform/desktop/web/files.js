// Files beside the page: a program opens them by name, as on the disk. The first time a path
// that is not in the file system is opened (or asked about with stat), the thread that asks
// fetches it from the page's folder on the server with a synchronous request (allowed on a
// worker, never on the main thread), and the file system, which lives on the main thread, is
// given its bytes there. A file the server does not have stays missing, so the open fails with
// "No such file or directory" as on the disk. What a program writes lives in memory.

var VeskFilesLibrary = {
  $VeskFiles: {
    tried: {},  // main thread: absolute paths fetched already (or found missing)
    // Folders of the file system's own, never fetched.
    own: function(path) { return /^\/(dev|proc|tmp|home)(\/|$)/.test(path); },

    // Any thread but the main one: fetches `path` (relative to `dirfd`) when it is wanted.
    fetchIfNew: function(dirfd, pathPtr, flags) {
      if (!ENVIRONMENT_IS_PTHREAD || typeof XMLHttpRequest === 'undefined') return;
      if (flags & {{{ cDefine('O_TRUNC') }}}) return;
      var wanted = _vesk_files_wanted(dirfd, pathPtr);
      if (!wanted) return;
      var parts = UTF8ToString(wanted).split('\n');
      _free(wanted);
      var url = parts[0], path = parts[1], status = 0, body = null, folder = false;
      try {
        var request = new XMLHttpRequest();
        request.open('GET', url, false);
        request.responseType = 'arraybuffer';
        request.send(null);
        status = request.status;
        body = request.response;
        // The server sends a folder's address on to its slash: a folder, not a file.
        folder = status === 200 && request.responseURL !== url && /\/$/.test(request.responseURL);
      } catch (e) {
        status = 0;
      }
      var bytes = status === 200 && !folder && body ? new Uint8Array(body) : new Uint8Array(0);
      var ptr = bytes.length ? _malloc(bytes.length) : 0;
      if (bytes.length && !ptr) return;
      if (ptr) HEAPU8.set(bytes, ptr);
      var kind = status === 200 ? (folder ? 1 : 0) : status === 403 ? 2 : -1;
      _vesk_files_put(wanted = allocateUTF8(path), ptr, bytes.length, kind);
      _free(wanted);
      if (ptr) _free(ptr);
    }
  },

  // Main thread: the address to fetch and the absolute path, as "url\npath" in memory the
  // caller frees, or 0 when the path is there already, was tried, or is not beside the page.
  vesk_files_wanted__deps: ['$VeskFiles', '$FS', '$PATH', '$SYSCALLS'],
  vesk_files_wanted__proxy: 'sync',
  vesk_files_wanted__sig: 'iii',
  vesk_files_wanted: function(dirfd, pathPtr) {
    if (typeof document === 'undefined') return 0;
    var path;
    try {
      path = PATH.normalize(SYSCALLS.calculateAt(dirfd, UTF8ToString(pathPtr)));
    } catch (e) {
      return 0;
    }
    if (path === '/' || /\/$/.test(path) || VeskFiles.own(path) || VeskFiles.tried[path]) return 0;
    VeskFiles.tried[path] = true;
    if (FS.analyzePath(path).exists) return 0;
    var url = new URL(path.slice(1).split('/').map(encodeURIComponent).join('/'), document.baseURI).href;
    return allocateUTF8(url + '\n' + path);
  },

  // Main thread: what the server gave for `path`: kind 0 a file of these bytes, 1 a folder,
  // 2 a file that may not be read, -1 nothing.
  vesk_files_put__deps: ['$VeskFiles', '$FS', '$PATH'],
  vesk_files_put__proxy: 'sync',
  vesk_files_put__sig: 'viiii',
  vesk_files_put: function(pathPtr, ptr, len, kind) {
    var path = UTF8ToString(pathPtr);
    if (kind < 0 || FS.analyzePath(path).exists) return;
    try {
      FS.mkdirTree(PATH.dirname(path));
      if (kind === 1) {
        FS.mkdir(path);
      } else {
        FS.writeFile(path, HEAPU8.slice(ptr, ptr + len));
        if (kind === 2) FS.chmod(path, 0);
      }
    } catch (e) {
      err('could not keep ' + path + ': ' + e);
    }
  },
};

// Each call that opens or asks about a path by name fetches it first when it is new; the call
// itself then goes to the file system as before.
[['__syscall_open', 'iiii', -1, 0, 1], ['__syscall_openat', 'iiiii', 0, 1, 2],
 ['__syscall_stat64', 'iii', -1, 0, -1], ['__syscall_lstat64', 'iii', -1, 0, -1],
 ['__syscall_fstatat64', 'iiiii', 0, 1, -1]].forEach(function(call) {
  var name = call[0], sig = call[1], dirArg = call[2], pathArg = call[3], flagsArg = call[4];
  var args = [];
  for (var i = 1; i < sig.length; i++) args.push('a' + i);
  var original = 'vesk_fs' + name.replace('__syscall', '');
  VeskFilesLibrary[original] = LibraryManager.library[name];
  VeskFilesLibrary[original + '__deps'] = LibraryManager.library[name + '__deps'];
  VeskFilesLibrary[original + '__proxy'] = 'sync';
  VeskFilesLibrary[original + '__sig'] = sig;
  VeskFilesLibrary[name + '__deps'] = ['$VeskFiles', original, 'vesk_files_wanted', 'vesk_files_put', 'malloc', 'free'];
  VeskFilesLibrary[name + '__proxy'] = false;
  VeskFilesLibrary[name + '__sig'] = sig;
  VeskFilesLibrary[name] = eval('(function(' + args.join(', ') + ') {\n' +
      '  VeskFiles.fetchIfNew(' + (dirArg < 0 ? '-100' : args[dirArg]) + ', ' + args[pathArg] + ', ' +
      (flagsArg < 0 ? '0' : args[flagsArg]) + ');\n' +
      '  return _' + original + '(' + args.join(', ') + ');\n})');
});

mergeInto(LibraryManager.library, VeskFilesLibrary);
