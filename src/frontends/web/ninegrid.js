// The page's side of the game, put in front of the compiled program's own
// loader (--pre-js): the command line from the query string, the data files,
// the canvas, the one asynchronous sleep and the end of the game. Figures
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
  const image = context.createImageData(320, 200);
  // Right clicks belong to the game (notes); the game draws its own pointer.
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.focus();

  const stats = { frames: 0, firstFrame: null, inputAt: null, latencies: [], ended: false };
  // A click acts when the button comes up, a key when it goes down.
  const noteInput = (e) => { if (stats.inputAt === null) stats.inputAt = e.timeStamp; };
  document.addEventListener("mouseup", noteInput, true);
  document.addEventListener("keydown", noteInput, true);

  const SAVE_KEY = "ninegrid.sav";
  let waking = null;
  let output = "";
  const page = {
    canvas: canvas,
    stats: stats,
    installFiles(directory) {
      names.forEach((name, i) => {
        if (files[i]) FS.writeFile(directory + "/" + name, new Uint8Array(files[i]));
      });
    },
    putFrame(rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      const now = performance.now();
      stats.frames++;
      if (stats.firstFrame === null) stats.firstFrame = now;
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
    // be refused (private modes): the game then plays without keeping it.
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
      } catch (e) {
        console.warn("ninegrid: the saved game cannot be kept: " + e);
      }
    },
    // The one sleep of the game: a timer, or also the next input event.
    sleep(milliseconds, wakeOnInput) {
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
