// The page as a phone app, around the game: the build's version, one tab playing at a time, the format
// of the saved progress, the worker that keeps the game for starts without a network and brings new
// builds, and the phone's screen (fullscreen and portrait from the first touch, kept awake while a level
// runs). index.html loads this before the game and calls RoomRunnerApp.start(loadGame, showNotice).
(function () {
  'use strict';

  var versionMeta = document.querySelector('meta[name="room-runner-version"]');
  var runner = window.roomRunner = window.roomRunner || {};
  // The hash of the build's files, the same as the name of the worker's cache.
  runner.version = versionMeta ? versionMeta.content : '';

  // The saved progress is the JSON object under room-runner:prefs; this key says in which format it was
  // written. Absent means 1, the format of the builds before the key existed. A later build that changes
  // the object raises the number and reads every older format; a build finding a newer number than its
  // own leaves the progress alone.
  var formatKey = 'room-runner:prefs-format';
  var format = 1;

  // Held by the tab that plays, for as long as it is open.
  var lockName = 'room-runner:play';
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('room-runner') : null;
  // A tab asked to hand over waits this long before taking the game anyway (the other may be frozen).
  var handOverWaitMs = 3000;

  var serviceWorker = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  var loadGame = null;
  var showNotice = null;
  var gameLoaded = false;
  var firstFrame = false;
  var stopped = false;
  // A page whose worker changes before the game has loaded all its files would get the rest from
  // another build: it starts again instead, on the new one.
  var workerChanged = false;
  if (serviceWorker) {
    serviceWorker.addEventListener('controllerchange', function () {
      workerChanged = true;
      if (gameLoaded && !firstFrame && !stopped) {
        restart();
      }
    });
  }

  // A build that was let in but did not take over is left for a later start (a flag for this tab).
  var stuckKey = 'room-runner:update-stuck';
  function updateStuck(set) {
    try {
      if (set) {
        window.sessionStorage.setItem(stuckKey, '1');
      }
      return window.sessionStorage.getItem(stuckKey) !== null;
    } catch (e) {
      return false;  // no session storage: nothing is remembered
    }
  }

  function warn(text) {
    console.warn('Room Runner: ' + text);
  }

  // The address again, without `fresh=1`: a start the page makes by itself must not clear the progress.
  function restart() {
    var url = new URL(window.location.href);
    url.searchParams.delete('fresh');
    window.location.replace(url.href);
  }

  // --- one tab plays ---------------------------------------------------------------------------------

  var elsewhere = document.getElementById('elsewhere');
  var playHere = document.getElementById('play-here');

  function showElsewhere(text) {
    document.getElementById('loading').hidden = true;
    document.getElementById('canvas').style.visibility = 'hidden';
    document.getElementById('elsewhere-detail').textContent = text;
    playHere.disabled = false;
    elsewhere.hidden = false;
  }

  function hideElsewhere() {
    elsewhere.hidden = true;
    document.getElementById('canvas').style.visibility = '';
    document.getElementById('loading').hidden = false;
  }

  // Never settles: the lock is held until the tab is closed or reloaded, or another tab takes it.
  var holdForever = new Promise(function () {});

  // Asks for the lock; `granted` runs once it is held. Rejections other than an abort mean another
  // tab took the lock from this one.
  function requestLock(options, granted) {
    return navigator.locks.request(lockName, options, function (lock) {
      if (!lock) {
        granted(false);
        return null;
      }
      granted(true);
      return holdForever;
    }).catch(function (error) {
      if (!(options.signal && options.signal.aborted)) {
        lostLock(error);
      }
    });
  }

  function claimPlay(done) {
    if (!navigator.locks) {
      done(true);  // no way to tell other tabs: each plays, as pages did before
      return;
    }
    requestLock({ ifAvailable: true }, done);
  }

  // This tab plays: another one asking to play makes it save and step back.
  function listenForHandOver() {
    if (channel) {
      channel.onmessage = function (event) {
        if (!event.data || event.data.type !== 'take-over' || stopped) {
          return;
        }
        if (Date.now() - event.data.at >= handOverWaitMs) {
          // Heard too late (this tab was frozen): the other has taken the game already.
          lostLock({ name: 'late' });
        } else {
          stopped = true;
          // Leaving the page saves the preferences (the store saves when the page is left), ends the game
          // and gives up the lock; the tab that asked is queued for it and gets it next.
          restart();
        }
      };
    }
  }

  function lostLock(error) {
    if (stopped) {
      return;
    }
    stopped = true;
    warn('another tab took over the game (' + (error && error.name) + ')');
    // Nothing more is saved from here: the other tab's progress is newer.
    if (gameLoaded && window.Module && window.Module.pauseMainLoop) {
      window.Module.pauseMainLoop();
    }
    keepAwake();
    showElsewhere('Room Runner is now playing in another tab.');
  }

  function takeOver() {
    playHere.disabled = true;
    var abort = typeof AbortController === 'function' ? new AbortController() : null;
    var held = false;
    var granted = function (ok) {
      if (ok && !held) {
        held = true;
        hideElsewhere();
        if (workerChanged) {
          restart();
        } else {
          begin();
        }
      }
    };
    requestLock(abort ? { signal: abort.signal } : {}, granted);
    if (channel) {
      channel.postMessage({ type: 'take-over', at: Date.now() });
    }
    setTimeout(function () {
      if (!held && abort) {
        abort.abort();
        requestLock({ steal: true }, granted);
      }
    }, handOverWaitMs);
  }

  // --- saved progress ------------------------------------------------------------------------------

  // False when the progress was saved by a newer build: this one neither reads nor writes it.
  function progressReadable() {
    var text;
    try {
      text = window.localStorage.getItem(formatKey);
    } catch (e) {
      return true;  // no storage at all: the store says so and keeps to memory
    }
    if (text === null) {
      return true;
    }
    var stored = /^[0-9]{1,9}$/.test(text) ? Number(text) : NaN;
    if (stored > format) {
      showNotice('Your progress was saved by a newer version of Room Runner. Reload the page to get it; ' +
                 'nothing was changed.');
      return false;
    }
    if (!(stored >= 1)) {
      warn('the saved progress format "' + text.slice(0, 40) + '" is unreadable; reading it as format ' + format);
    }
    return true;
  }

  function markFormat() {
    try {
      if (window.localStorage.getItem(formatKey) !== String(format)) {
        window.localStorage.setItem(formatKey, String(format));
      }
    } catch (e) {
      // The store reports storage it cannot write.
    }
  }

  // --- the worker and new builds ---------------------------------------------------------------------

  // Lets a build that is installed and waiting take over, then starts again on it. Only while this page
  // has nothing of its own build left to load: at its start or between two levels.
  function takeWaitingBuild(done) {
    if (!serviceWorker || !serviceWorker.controller || updateStuck(false)) {
      done(false);
      return;
    }
    serviceWorker.getRegistration().then(function (registration) {
      if (workerChanged || (registration && registration.active !== serviceWorker.controller)) {
        // A newer build became active after this page was served: its files, not this page's, would come.
        restart();
        done(true);
        return;
      }
      var waiting = registration && registration.waiting;
      if (!waiting) {
        done(false);
        return;
      }
      serviceWorker.addEventListener('controllerchange', restart);
      waiting.postMessage({ type: 'take-over' });
      setTimeout(function () {
        updateStuck(true);
        restart();
      }, 5000);
      done(true);
    }, function () { done(false); });
  }

  // The worker, and a build it finds later taking over as soon as no level runs.
  function registerWorker() {
    if (!serviceWorker) {
      return;
    }
    serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(function (registration) {
      if (registration.waiting && levelUntouched) {
        takeWaitingBuild(function () {});  // found while this page started
      }
      registration.addEventListener('updatefound', function () {
        var installing = registration.installing;
        installing.addEventListener('statechange', function () {
          if (installing.state === 'installed' && levelUntouched) {
            takeWaitingBuild(function () {});
          }
        });
      });
    }, function (error) {
      warn('no offline copy of the game: ' + error.message);
    });
  }

  // A level shown and not started yet: asks the server for a newer build (it installs in the background
  // and takes over at the next such moment or the next start), and lets one that is ready take over now.
  function betweenLevels() {
    if (!serviceWorker || !serviceWorker.controller) {
      return;
    }
    serviceWorker.getRegistration().then(function (registration) {
      if (!registration) {
        return;
      }
      if (registration.waiting) {
        takeWaitingBuild(function () {});
      } else {
        registration.update().catch(function () {});  // offline: the next level tries again
      }
    }, function () {});
  }

  // --- the phone's screen ----------------------------------------------------------------------------

  var wakeLock = null;
  var askingWake = false;
  var levelRuns = false;

  // The screen stays on while a level runs in a visible page; a panel, the page hidden or a stop lets
  // it go. The browser lets go by itself when the page is hidden.
  function keepAwake() {
    var want = levelRuns && !stopped && document.visibilityState === 'visible';
    if (want && !wakeLock && !askingWake && navigator.wakeLock) {
      askingWake = true;
      navigator.wakeLock.request('screen').then(function (sentinel) {
        askingWake = false;
        wakeLock = sentinel;
        sentinel.addEventListener('release', function () {
          if (wakeLock === sentinel) {
            wakeLock = null;
          }
        });
        keepAwake();  // the level may have ended meanwhile
      }, function () {
        askingWake = false;  // refused (battery saver, no permission): the screen may dim
      });
    } else if (!want && wakeLock) {
      var sentinel = wakeLock;
      wakeLock = null;
      sentinel.release().catch(function () {});
    }
  }
  document.addEventListener('visibilitychange', keepAwake);

  // Installed as a fullscreen app the screen is the game's already; in a browser tab the first touch
  // asks for fullscreen and then a portrait lock, which browsers grant only in fullscreen.
  function onFirstTouch(event) {
    if (event.pointerType !== 'touch') {
      return;
    }
    window.removeEventListener('pointerdown', onFirstTouch, true);
    if (window.matchMedia('(display-mode: fullscreen)').matches || navigator.standalone === true) {
      return;
    }
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
      return;
    }
    var lockPortrait = function () {
      if (window.screen.orientation && typeof window.screen.orientation.lock === 'function') {
        window.screen.orientation.lock('portrait').catch(function () {});
      }
    };
    try {
      Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(lockPortrait, function () {});
    } catch (e) {
      // Refused outright: the page stays as it is.
    }
  }

  // --- start ---------------------------------------------------------------------------------------

  var lastLevel = null;
  // True from the moment a level is shown until its first touch: nothing of a level is lost by starting
  // again then, so a new build may take over.
  var levelUntouched = false;
  var registered = false;

  function onPhase(event) {
    var phase = event.detail;
    firstFrame = true;
    if (phase.level !== lastLevel) {
      levelUntouched = !phase.playing;
    } else if (phase.playing) {
      levelUntouched = false;
    }
    if (!registered) {
      // After the first frame, so that the worker's downloads do not slow the first start.
      registered = true;
      registerWorker();
    } else if (levelUntouched && phase.level !== lastLevel) {
      betweenLevels();
    }
    lastLevel = phase.level;
    levelRuns = phase.playing;
    keepAwake();
  }

  // This tab holds the lock: a waiting build first, then the game if the progress is one it can read.
  function begin() {
    stopped = false;
    listenForHandOver();
    takeWaitingBuild(function (restarting) {
      if (restarting || !progressReadable()) {
        return;
      }
      markFormat();
      window.addEventListener('roomrunner:phase', onPhase);
      window.addEventListener('pointerdown', onFirstTouch, true);
      gameLoaded = true;
      loadGame();
    });
  }

  window.RoomRunnerApp = {
    start: function (load, notice) {
      loadGame = load;
      showNotice = notice;
      playHere.addEventListener('click', takeOver);
      claimPlay(function (granted) {
        if (granted) {
          begin();
        } else {
          showElsewhere('Room Runner is open in another tab or window.');
        }
      });
    }
  };
})();
