// The page's side of the game, put in front of the compiled program's own
// loader (--pre-js): the command line from the query string, the data files,
// the canvas, the pointer, touch and the command buttons, the one
// asynchronous sleep, the end of the game and the offline worker. Figures
// for tests and benchmarks are kept in window.ninegrid.stats.
Module.ninegridPage = (function () {
  "use strict";
  const query = new URLSearchParams(window.location.search);
  const level = query.get("lev");
  const levelName = level !== null && /^[A-Za-z0-9_-]+$/.test(level) ? level + ".lev" : null;

  // The game's command line: its options, then the library (a name in the
  // program directory). A library name the page cannot fetch still goes to
  // the game, which says it cannot load it.
  const args = [];
  if (query.has("nodbuf")) args.push("/nodbuf");
  if (query.has("cga")) args.push("/cga");
  if (level !== null) args.push(levelName || level);
  Module.arguments = args;

  // The data files are fetched at once, beside the program's own download.
  const names = ["ninegrid.dat"];
  if (level === null) names.push("ninegrid.lev");
  else if (levelName) names.push(levelName);
  const fetched = Promise.all(names.map((name) =>
    fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)));
  let files = [];
  Module.preRun = [function () {
    addRunDependency("ninegrid-files");
    fetched.then((buffers) => {
      files = buffers;
      removeRunDependency("ninegrid-files");
    });
  }];

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  let image = null;
  // Right clicks belong to the game (notes); the game draws its own pointer.
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.focus({ preventScroll: true });

  const stats = { frames: 0, firstFrame: null, inputAt: null, latencies: [], ended: false };
  // From the input that reaches the game to the frame that shows it: a
  // click acts when the button comes up, a key when it goes down.
  let lastInputAt = -Infinity;
  const noteInput = (time) => {
    lastInputAt = performance.now();
    if (stats.inputAt === null) stats.inputAt = time;
  };
  document.addEventListener("keydown", (e) => noteInput(e.timeStamp), true);

  // Keys go to the game wherever the focus is; a focused button, link or
  // the menu keeps the keys that work it, all but the game's commands.
  const COMMAND_KEYS = ["F1", "F5", "F7", "Escape"];
  window.addEventListener("keydown", (e) => {
    const control = e.target instanceof Element && e.target.closest("button, a, summary");
    if (control && !COMMAND_KEYS.includes(e.key)) e.stopPropagation();
  }, true);

  // The mouse: presses on the canvas, moves and releases anywhere; the
  // game's own code decides what a press means.
  const mouseButton = (e) => {
    if (stats.ended) return;
    const down = (e.buttons & ([1, 4, 2][e.button] || 0)) !== 0; // buttons: left, right, middle
    if (down && e.target !== canvas) return;
    if (down) canvas.focus({ preventScroll: true });
    else noteInput(e.timeStamp);
    Module._web_pointer_button(e.button, down ? 1 : 0, e.clientX, e.clientY);
  };
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "mouse") mouseButton(e);
    else touchStart(e);
  });
  document.addEventListener("pointerup", (e) => {
    if (e.pointerType === "mouse") mouseButton(e);
    else touchEnd(e);
  });
  document.addEventListener("pointermove", (e) => {
    if (e.pointerType !== "mouse") return touchMove(e);
    if (stats.ended) return;
    if (e.button >= 0) return mouseButton(e); // a second button of a chord
    Module._web_pointer_move(e.clientX, e.clientY);
  });
  document.addEventListener("pointercancel", () => touchCancel());

  // A finger or a pen: a tap is a left click where it touched, a long press
  // without moving a right click, signalled when it takes. With the Note
  // button down, taps on the grid are right clicks too (the game's layout
  // decides what the grid is). A second finger cancels the touch.
  const LONG_PRESS_MS = 500;
  const SLOP_PX = 10;
  const noteButton = document.getElementById("note");
  const sign = document.getElementById("sign");
  let touch = null;
  const touchCancel = () => {
    if (touch) clearTimeout(touch.timer);
    touch = null;
  };
  const touchSend = (longPress, time) => {
    noteInput(time);
    const note = noteButton.getAttribute("aria-pressed") === "true";
    Module._web_touch(touch.x, touch.y, longPress ? 1 : 0, note ? 1 : 0);
  };
  function touchStart(e) {
    e.preventDefault(); // no emulated mouse, no focus change, no selection
    if (stats.ended || !e.isPrimary) return touchCancel();
    touchCancel();
    touch = { id: e.pointerId, x: e.clientX, y: e.clientY, timer: 0 };
    touch.timer = setTimeout(() => {
      touchSend(true, performance.now());
      touch = null;
      if (navigator.vibrate) navigator.vibrate(30);
      sign.style.left = e.clientX + "px";
      sign.style.top = e.clientY + "px";
      sign.hidden = false;
      setTimeout(() => { sign.hidden = true; }, 250);
    }, LONG_PRESS_MS);
  }
  function touchMove(e) {
    if (touch && e.pointerId === touch.id &&
        Math.hypot(e.clientX - touch.x, e.clientY - touch.y) > SLOP_PX) {
      touchCancel();
    }
  }
  function touchEnd(e) {
    if (!touch || e.pointerId !== touch.id || stats.ended) return;
    touchSend(false, e.timeStamp);
    touchCancel();
  }

  // The command buttons: each press is its key, through the game's own key
  // handler; the focus goes back to the screen so keys keep working.
  const keyCode = (key) => (key.length === 1 ? "Key" + key.toUpperCase() : key);
  document.querySelectorAll("#commands button[data-key]").forEach((button) => {
    button.addEventListener("click", () => {
      const key = button.dataset.key;
      document.dispatchEvent(new KeyboardEvent("keydown",
        { key, code: keyCode(key), bubbles: true, cancelable: true }));
      canvas.focus({ preventScroll: true });
    });
  });
  // The menu closes at a touch or click anywhere else.
  const menu = document.getElementById("menu");
  document.addEventListener("pointerdown", (e) => {
    if (menu.open && !menu.contains(e.target)) menu.open = false;
  }, true);
  noteButton.addEventListener("click", () => {
    const on = noteButton.getAttribute("aria-pressed") !== "true";
    noteButton.setAttribute("aria-pressed", String(on));
    canvas.focus({ preventScroll: true });
  });

  // After one visit the page plays offline, from the worker's cache. The
  // worker fetches every file, so it starts once the game shows, not
  // beside the game's own downloads.
  const keepOffline = () => {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js").catch((e) =>
      console.warn("ninegrid: no offline play: " + e));
  };

  const SAVE_KEY = "ninegrid.sav";
  let waking = null;
  // Chromium holds a page's tasks, timers too, from a tap or a key until it
  // has drawn its next frame, so a short wait the game begins as it takes
  // the input (the screen's retrace after it drew) would end a frame late
  // and its picture show a frame late. A wait that ends within a frame of
  // the input watches the clock instead.
  const HELD_AFTER_INPUT_MS = 17;
  let output = "";
  const page = {
    canvas: canvas,
    stats: stats,
    installFiles(directory) {
      names.forEach((name, i) => {
        if (files[i]) FS.writeFile(directory + "/" + name, new Uint8Array(files[i]));
      });
    },
    setScreen(width, height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    },
    putFrame(rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      const now = performance.now();
      stats.frames++;
      if (stats.firstFrame === null) {
        stats.firstFrame = now;
        keepOffline();
      }
      if (stats.inputAt !== null) {
        if (stats.latencies.length === 1000) stats.latencies.shift(); // the latest only
        stats.latencies.push(now - stats.inputAt);
        stats.inputAt = null;
      }
    },
    canvasRect(out) {
      const r = canvas.getBoundingClientRect();
      out.set([r.left, r.top, r.width, r.height]);
    },
    // The saved game, kept in localStorage as hexadecimal text. Storage may
    // be full or refused (private modes): storing then answers false, and the
    // game's save fails as on a full disk.
    loadSave(into) {
      let text = null;
      try {
        text = window.localStorage.getItem(SAVE_KEY);
      } catch (e) {
        return -1;
      }
      if (text === null || !/^([0-9a-f]{2})*$/.test(text) || text.length / 2 > into.length) {
        return -1;
      }
      for (let i = 0; i < text.length / 2; i++) into[i] = parseInt(text.substr(2 * i, 2), 16);
      return text.length / 2;
    },
    storeSave(bytes) {
      const text = Array.from(bytes, (b) => (b + 0x100).toString(16).slice(1)).join("");
      try {
        window.localStorage.setItem(SAVE_KEY, text);
        return true;
      } catch (e) {
        console.warn("ninegrid: the saved game cannot be kept: " + e);
        return false;
      }
    },
    // The one sleep of the game: a timer, or also the next input event.
    sleep(milliseconds, wakeOnInput) {
      const end = performance.now() + milliseconds;
      if (!wakeOnInput && end - lastInputAt <= HELD_AFTER_INPUT_MS) {
        while (performance.now() < end) {
          // a timer would not run before the browser's next frame
        }
        return Promise.resolve();
      }
      return new Promise((resolve) => {
        const done = () => {
          clearTimeout(timer);
          if (waking === done) waking = null;
          resolve();
        };
        const timer = setTimeout(done, milliseconds);
        if (wakeOnInput) waking = done;
      });
    },
    wake() {
      if (waking) waking();
    },
    // DOS standard output in a text mode: one byte per character.
    write(bytes) {
      output += String.fromCharCode.apply(null, bytes);
    },
    ended(status) {
      stats.ended = true;
      touchCancel();
      document.body.classList.add("over");
      canvas.hidden = true;
      document.getElementById("output").textContent = output;
      document.getElementById("ended").hidden = false;
      document.getElementById("again").focus();
      console.log("ninegrid: the game ended with status " + status);
    },
  };
  // A page opened from a file, or a download that failed, cannot start the
  // program: say so where the game's output would be.
  Module.onAbort = (what) => {
    if (stats.ended) return; // the first reason is the one to tell
    output += "The game could not start (" + what + ").\n" +
      "Serve this directory over HTTP, for example: python3 -m http.server\n";
    page.ended(-1);
  };
  document.getElementById("again").addEventListener("click", () => window.location.reload());
  window.ninegrid = page;
  return page;
})();
