// ?watch=1 on a page served by `make serve-web`: the files of the project's assets folder that change are
// copied over the packed assets (/assets), where the game's --watch finds them and reloads them. The
// server lists the files with their stamps at live-assets/stamps and gives each at live-assets/<file>.
(function () {
  if (!/[?&]watch(=(1|true))?(&|$)/.test(location.search)) {
    return;
  }
  var kLookEvery = 500;  // milliseconds
  var known = null;

  function fetchOk(url) {
    return fetch(url, { cache: 'no-store' }).then(function (response) {
      if (!response.ok) {
        throw new Error(url + ': ' + response.status);
      }
      return response;
    });
  }

  function copy(file) {
    var url = 'live-assets/' + file.split('/').map(encodeURIComponent).join('/');
    return fetchOk(url).then(function (response) { return response.arrayBuffer(); }).then(function (bytes) {
      var path = '/assets/' + file;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
    });
  }

  function look() {
    fetchOk('live-assets/stamps').then(function (response) { return response.json(); }).then(function (stamps) {
      var before = known;
      known = stamps;
      if (!before) {
        return;
      }
      var changed = Object.keys(stamps).filter(function (file) { return before[file] !== stamps[file]; });
      Object.keys(before).forEach(function (file) {
        if (!(file in stamps)) {
          try {
            FS.unlink('/assets/' + file);
          } catch (gone) {
          }
        }
      });
      return Promise.all(changed.map(copy));
    }).then(function () {
      setTimeout(look, kLookEvery);
    }, function (error) {
      console.warn('--watch: the assets folder cannot be followed (' + error.message +
                   '); the page must come from make serve-web');
    });
  }
  // From when the game has started, so that its own look at the folder comes first.
  addOnPostRun(look);
})();
