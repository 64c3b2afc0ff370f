// The web page's end-to-end test, driven through headless Chromium:
//   node play.js URL WORK
// URL is the served page's directory (one.lev, a one-record library, lies
// beside it); WORK holds the headless runner's shots for the same script,
// one folder per orientation of the puzzle (WORK/a, WORK/b), its saved
// games and its output. The puzzle is laid in as stored or turned at
// random, so the page's first screen picks the folder it must match from
// then on; WORK/win holds the runner's screens of a win (near.lev) in
// either orientation. Failures leave the page's capture in WORK.
"use strict";
const fs = require("fs");
const path = require("path");
const { launch } = require("../support/cdp.js");
const { decodePng } = require("./png.js");

const [url, work] = process.argv.slice(2);
const ORIENTATIONS = ["a", "b"];

function fail(message) {
  throw new Error(message);
}

function expected(folder, name) {
  return decodePng(fs.readFileSync(path.join(work, folder, name + ".png"))).rgb;
}

// The runner's distinct screens of one name in WORK/FOLDER (name-*.png),
// as [folder, name] pairs for expectAny.
function distinctShots(folder, name) {
  return fs.readdirSync(path.join(work, folder))
    .filter((f) => f.startsWith(name + "-") && f.endsWith(".png"))
    .map((f) => [folder, f.slice(0, -4)]);
}

// The game's screen size, which the page gives the canvas from the game's
// own header.
async function screenSize(page) {
  return JSON.parse(await page.evaluate(
    "(() => { const c = document.getElementById('screen'); return JSON.stringify([c.width, c.height]); })()"));
}

// The canvas's pixels as RGB, one per screen pixel.
async function canvasRgb(page) {
  const base64 = await page.evaluate(`(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 4) {
      text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    }
    return btoa(text);
  })()`);
  return Buffer.from(base64, "base64");
}

function differences(a, b) {
  let count = 0, first = -1;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (first < 0) first = i / 3;
      count++;
    }
  }
  return { count, first };
}

function writePpm(file, [width, height], rgb) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), rgb]));
}

// Waits until the canvas shows one of the candidate shots, each a folder
// and a name; answers the one it shows.
async function expectAny(page, candidates) {
  const deadline = Date.now() + 10000;
  const wanted = candidates.map(([folder, name]) => expected(folder, name));
  let capture = null;
  for (;;) {
    capture = await canvasRgb(page);
    const i = wanted.findIndex((rgb) => differences(capture, rgb).count === 0);
    if (i >= 0) return candidates[i];
    if (Date.now() > deadline) break;
    await new Promise((r) => setTimeout(r, 20));
  }
  const [folder, name] = candidates[0];
  const size = await screenSize(page);
  writePpm(path.join(work, `page_${name}.ppm`), size, capture);
  const d = differences(capture, wanted[0]);
  fail(`the canvas never showed ${candidates.map((c) => c.join("/")).join(" or ")}: ` +
    `${d.count} pixels differ from ${folder}/${name}, the first at (${d.first % size[0]}, ` +
    `${Math.floor(d.first / size[0])})`);
}

// The same for one name in any of the folders; answers the folder.
async function expectShot(page, name, folders) {
  return (await expectAny(page, folders.map((folder) => [folder, name])))[0];
}

async function click(page, x, y, button = "left") {
  const [px, py] = await page.screenPoint(x, y);
  await page.click(px, py, button);
}

async function move(page, x, y) {
  const [px, py] = await page.screenPoint(x, y);
  await page.mouse("mouseMoved", px, py);
}

async function started(page) {
  await page.until("window.ninegrid && window.ninegrid.stats.frames > 0", 20000);
  const focused = await page.evaluate("document.activeElement.id");
  if (focused !== "screen") fail(`the canvas has not the focus (${focused})`);
}

const savedHex = (folder) => fs.readFileSync(path.join(work, folder, "ninegrid.sav")).toString("hex");

// Waits until localStorage keeps the runner's saved game of the folder.
async function expectSaved(page, folder) {
  await page.until(`localStorage.getItem('ninegrid.sav') === '${savedHex(folder)}'`, 5000)
    .catch(async () => fail("localStorage does not keep the runner's saved game: " +
      await page.evaluate("localStorage.getItem('ninegrid.sav')")));
}

// What the page's screenshot shows where the canvas is: every screen pixel,
// sampled at its centre on the 4:3 box, must have exactly the runner's colour.
async function checkScreenshot(page, folder, name) {
  const rect = JSON.parse(await page.evaluate(
    "JSON.stringify(document.getElementById('screen').getBoundingClientRect())"));
  if (Math.abs(rect.width * 3 - rect.height * 4) > 2) {
    fail(`the canvas is ${rect.width}x${rect.height} CSS pixels, not 4:3`);
  }
  const shot = await page.send("Page.captureScreenshot", { format: "png" });
  const file = path.join(work, `screenshot_${name}.png`);
  fs.writeFileSync(file, Buffer.from(shot.data, "base64"));
  const image = decodePng(fs.readFileSync(file));
  const want = expected(folder, name);
  const [width, height] = await screenSize(page);
  let wrong = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const sx = Math.floor(rect.left + (x + 0.5) * rect.width / width);
      const sy = Math.floor(rect.top + (y + 0.5) * rect.height / height);
      const i = 3 * (sy * image.width + sx), j = 3 * (y * width + x);
      for (let k = 0; k < 3; k++) {
        if (image.rgb[i + k] !== want[j + k]) {
          wrong++;
          break;
        }
      }
    }
  }
  if (wrong > 0) fail(`the page's screenshot differs from '${name}' in ${wrong} pixels (${file})`);
}

// Whether the page takes each key from the browser, seen after the page's
// own handlers have run.
function watchKeys(page) {
  return page.evaluate(`window.prevented = {};
    window.addEventListener("keydown", (e) => { window.prevented[e.key] = e.defaultPrevented; })`);
}

async function checkKeys(page, expectations) {
  const prevented = JSON.parse(await page.evaluate("JSON.stringify(window.prevented)"));
  for (const [key, taken] of expectations) {
    if (prevented[key] !== taken) {
      fail(`the page ${taken ? "left" : "took"} ${key} ${taken ? "to" : "from"} the browser`);
    }
  }
}

async function play(browser) {
  const page = await browser.newPage(1000, 800);
  await page.navigate(url + "index.html?lev=one");
  await started(page);
  if (await page.evaluate("localStorage.getItem('ninegrid.sav')") !== null) {
    fail("a fresh profile already keeps a saved game");
  }
  await watchKeys(page);
  await move(page, 160, 100);
  const o = await expectShot(page, "start", ORIENTATIONS);
  console.log(`the page laid the puzzle in as orientation ${o}`);
  await checkScreenshot(page, o, "start");

  await click(page, 44, 79);
  await expectShot(page, "digit", [o]);
  await click(page, 101, 27);
  await expectShot(page, "entry", [o]);
  await click(page, 122, 27, "right");
  await expectShot(page, "note", [o]);
  for (let digit = 1; digit <= 9; digit++) {
    await page.key(String(digit));
    await expectShot(page, `key${digit}`, [o]);
  }
  await page.key("SPACE");
  await expectShot(page, "space", [o]);
  await page.key("F1");
  await expectShot(page, "help", [o]);
  await checkScreenshot(page, o, "help");
  await page.key("SPACE");
  await expectShot(page, "closed", [o]);
  await page.key("c");
  await expectShot(page, "cleared", [o]);
  await click(page, 144, 27);
  await expectShot(page, "entry2", [o]);
  await page.key("F5");
  await expectShot(page, "saved", [o]);
  await expectSaved(page, o);
  if (savedHex(o).length !== 2 * 163) fail("the runner's saved game is not 163 bytes");
  // A key the game does not take stays the browser's, and changes nothing.
  await page.key("F3");
  await expectShot(page, "saved", [o]);
  await checkKeys(page, [["F1", true], ["F5", true], ["F3", false], ["c", true]]);

  // A reload starts a new game; the save is still there and F7 loads it.
  await page.reload();
  await started(page);
  await watchKeys(page);
  const kept = await page.evaluate("localStorage.getItem('ninegrid.sav')");
  if (kept !== savedHex(o)) fail(`after the reload localStorage keeps ${kept}`);
  await move(page, 160, 100);
  await expectShot(page, "start", ORIENTATIONS);
  // The game's command keys reach it wherever the focus is, here on one
  // of the page's buttons.
  await page.evaluate("document.querySelector('#commands button').focus()");
  await page.key("F7");
  await expectShot(page, "loaded", [o]);

  await page.key("ESC");
  await page.until("window.ninegrid.stats.ended", 10000);
  await checkKeys(page, [["F7", true], ["Escape", true]]);
  const banner = await page.evaluate("document.getElementById('output').textContent");
  const want = fs.readFileSync(path.join(work, o, "after.out"), "latin1");
  if (banner !== want) fail(`the page shows ${JSON.stringify(banner)}, the runner printed ${JSON.stringify(want)}`);
  const again = await page.evaluate(
    "(() => { const b = document.getElementById('again'); return b.offsetParent !== null && b.textContent; })()");
  if (again !== "Play again") fail(`no "Play again" button is shown (${again})`);
  return o;
}

// Storage that cannot keep a save: F5 shows SAVE FAILED, as the runner does
// when its save fails, and storage keeps what it kept before. First storage
// that throws, as a private mode does, over the save of orientation o; then
// full storage (filled to the last character) without an earlier save: a
// save of the same size would fit in place of the earlier one.
async function refusedSave(browser, o) {
  const refusing = await browser.newPage(1000, 800);
  await refusing.send("Page.addScriptToEvaluateOnNewDocument", {
    source: "Storage.prototype.setItem = function () {" +
      " throw new DOMException('The operation is insecure.', 'SecurityError'); };",
  });
  await refusing.navigate(url + "index.html?lev=one");
  await started(refusing);
  await move(refusing, 160, 100);
  await expectShot(refusing, "start", ORIENTATIONS);
  await refusing.key("F5");
  await expectShot(refusing, "failed", ORIENTATIONS);
  await refusing.send("Page.close");

  const page = await browser.newPage(1000, 800);
  await page.navigate(url + "index.html?lev=one");
  await started(page);
  const kept = await page.evaluate("localStorage.getItem('ninegrid.sav')");
  if (kept !== savedHex(o)) fail(`after a refused save localStorage keeps ${kept}`);
  await move(page, 160, 100);
  await expectShot(page, "start", ORIENTATIONS);
  await page.key("F7");
  await expectShot(page, "loaded", [o]);

  const filled = await page.evaluate(`(() => {
    localStorage.removeItem("ninegrid.sav");
    let size = 1 << 20, n = 0, total = 0;
    while (size > 0) {
      try {
        localStorage.setItem("fill" + n++, "x".repeat(size));
        total += size;
      } catch (e) {
        size = Math.floor(size / 2);
      }
    }
    return total;
  })()`);
  if (!(filled > 0)) fail("localStorage could not be filled");
  await page.reload();
  await started(page);
  await move(page, 160, 100);
  await expectShot(page, "start", ORIENTATIONS);
  await page.key("F5");
  await expectShot(page, "failed", ORIENTATIONS);
  await page.reload();
  await started(page);
  const left = await page.evaluate("localStorage.getItem('ninegrid.sav')");
  if (left !== null) fail(`full storage keeps a saved game: ${left}`);
  await page.evaluate("localStorage.clear()");
  await page.send("Page.close");
}

// A win: the congratulation until a key, then a new puzzle.
async function win(browser) {
  const page = await browser.newPage(1000, 800);
  await page.navigate(url + "index.html?lev=near");
  await started(page);
  await move(page, 160, 100);
  await click(page, 44, 179);
  await click(page, 186, 100);
  await expectAny(page, distinctShots("win", "win"));
  await page.key("SPACE");
  await expectAny(page, distinctShots("win", "next"));
  await page.send("Page.close");
}

// The options from the query string reach the game's command line.
async function options(browser) {
  const cases = [["cga&lev=one", "cga", ["/cga", "one.lev"]],
    ["nodbuf&lev=one", "nodbuf", ["/nodbuf", "one.lev"]]];
  for (const [query, name, args] of cases) {
    const page = await browser.newPage(1000, 800);
    await page.navigate(url + "index.html?" + query);
    await started(page);
    const given = await page.evaluate("JSON.stringify(Module.arguments)");
    if (given !== JSON.stringify(args)) fail(`?${query} gives the command line ${given}`);
    await move(page, 160, 100);
    await expectShot(page, name, ORIENTATIONS);
    await page.send("Page.close");
  }
  // A library the page cannot fetch: the game's own error line.
  const page = await browser.newPage(1000, 800);
  await page.navigate(url + "index.html?lev=nosuch");
  await page.until("window.ninegrid && window.ninegrid.stats.ended", 20000);
  const text = await page.evaluate("document.getElementById('output').textContent");
  if (text !== "Error: failed to load level data 'nosuch.lev'\n") {
    fail(`?lev=nosuch shows ${JSON.stringify(text)}`);
  }
  // Without its program the page says why it cannot start.
  const broken = await browser.newPage(1000, 800);
  await broken.navigate(url + "broken/index.html");
  await broken.until("window.ninegrid && window.ninegrid.stats.ended", 20000);
  const reason = await broken.evaluate("document.getElementById('output').textContent");
  if (!reason.startsWith("The game could not start")) {
    fail(`the page without its program shows ${JSON.stringify(reason)}`);
  }
}

// The page on a phone (390x844, touch), played only by touch on the
// screen and taps on the page's buttons found by their accessible names;
// the runner played the same as clicks and keys (WORK/a/phone,
// WORK/b/phone; WORK/phone/new-*.png the new puzzles in either way).
const PHONE = { width: 390, height: 844 };
const COMMANDS = ["Help", "Save", "Load", "Clear", "New", "Quit", "Note", "Menu"];

// A touch on screen pixel (x, y), held for holdMs.
async function tapAt(page, x, y, holdMs = 0) {
  const [px, py] = await page.screenPoint(x, y);
  await page.tap(px, py, holdMs);
}

async function phoneLayout(page) {
  const rect = JSON.parse(await page.evaluate(
    "JSON.stringify(document.getElementById('screen').getBoundingClientRect())"));
  if (rect.width < 0.95 * PHONE.width || rect.bottom > PHONE.height) {
    fail(`the screen is ${rect.width} of ${PHONE.width} CSS pixels wide, its bottom at ${rect.bottom}`);
  }
  for (const name of COMMANDS) {
    const b = await page.control(name);
    if (b.height < 44 || b.width < 44 || b.left < 0 || b.top < 0 ||
        b.left + b.width > PHONE.width || b.top + b.height > PHONE.height) {
      fail(`the button ${name} is ${b.width}x${b.height} at (${b.left}, ${b.top})`);
    }
  }
}

async function noteMode(page, on) {
  await page.press("Note");
  const pressed = await page.evaluate("document.getElementById('note').getAttribute('aria-pressed')");
  if (pressed !== String(on)) fail(`after a tap the Note button is aria-pressed=${pressed}`);
}

// The manifest as the browser reads it, and its icons at their sizes.
async function manifest(page) {
  const { errors, data } = await page.send("Page.getAppManifest");
  if (errors.length > 0 || !data) fail(`the manifest does not parse: ${JSON.stringify(errors)}`);
  const m = JSON.parse(data);
  if (!m.name || !m.short_name || !["standalone", "fullscreen"].includes(m.display) ||
      !m.theme_color || !m.background_color) {
    fail(`the manifest lacks what an install needs: ${data}`);
  }
  for (const size of [192, 512]) {
    const icon = m.icons.find((i) => i.sizes === `${size}x${size}`);
    if (!icon) fail(`the manifest has no ${size} pixel icon`);
    const loaded = await page.evaluate(`new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(image.naturalWidth + "x" + image.naturalHeight);
      image.onerror = () => resolve("not loaded");
      image.src = ${JSON.stringify(icon.src)};
    })`);
    if (loaded !== `${size}x${size}`) fail(`the icon ${icon.src} is ${loaded}`);
  }
}

async function phone(browser) {
  const page = await browser.newPage(PHONE.width, PHONE.height, { mobile: true });
  await page.send("DOM.enable");
  await page.send("Accessibility.enable");
  await page.navigate(url + "phone/");
  await page.until("window.ninegrid && window.ninegrid.stats.frames > 0", 20000);
  const folders = ORIENTATIONS.map((o) => `${o}/phone`);
  const f = await expectShot(page, "start", folders);
  await phoneLayout(page);
  await manifest(page);

  await tapAt(page, 44, 79);
  await expectShot(page, "digit", [f]);
  await tapAt(page, 101, 27);
  await expectShot(page, "entry", [f]);
  await tapAt(page, 122, 27, 800); // a long press
  await expectShot(page, "note", [f]);
  await noteMode(page, true);
  await tapAt(page, 144, 27);
  await expectShot(page, "note2", [f]);
  await tapAt(page, 44, 99); // a digit is still a digit
  await expectShot(page, "digit5", [f]);
  await noteMode(page, false);
  await page.press("Help");
  await expectShot(page, "help", [f]);
  await tapAt(page, 300, 190);
  await expectShot(page, "closed", [f]);
  await page.press("Save");
  await expectShot(page, "saved", [f]);
  await expectSaved(page, f);
  await page.press("Clear");
  await expectShot(page, "cleared", [f]);
  await page.press("Load");
  await expectShot(page, "loaded", [f]);
  await page.press("New");
  await expectAny(page, distinctShots("phone", "new"));
  await page.press("Quit");
  await page.until("window.ninegrid.stats.ended", 10000);
  const shown = JSON.parse(await page.evaluate(`JSON.stringify({
    screen: getComputedStyle(document.getElementById("screen")).display,
    text: document.getElementById("output").textContent,
    ended: document.getElementById("ended").getBoundingClientRect() })`));
  if (shown.screen !== "none") fail(`after Quit the screen is still shown (display ${shown.screen})`);
  const want = fs.readFileSync(path.join(work, f, "phone.out"), "latin1");
  if (shown.text !== want) fail(`after Quit the page shows ${JSON.stringify(shown.text)}, the runner printed ${JSON.stringify(want)}`);
  if (shown.ended.height === 0 || shown.ended.right > PHONE.width) {
    fail(`the exit text is not in view: ${JSON.stringify(shown.ended)}`);
  }

  // Offline after this one visit: the worker has kept every file, and
  // Play again starts the game with no network.
  await page.until(`Promise.race([new Promise((r) => setTimeout(r, 500, false)),
    navigator.serviceWorker.ready.then((r) => r.active !== null)])`, 10000)
    .catch(() => fail("the offline worker did not take over (its install failed?)"));
  // The worker fetches for the page on its own connection: both go offline.
  const { targetInfos } = await browser.send("Target.getTargets");
  const worker = targetInfos.find((t) => t.type === "service_worker" && t.url.startsWith(url));
  if (!worker) fail("no offline worker runs for the page");
  const { sessionId } = await browser.send("Target.attachToTarget",
    { targetId: worker.targetId, flatten: true });
  for (const session of [page.sessionId, sessionId]) {
    await browser.send("Network.enable", {}, session);
    await browser.send("Network.emulateNetworkConditions",
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }, session);
  }
  const probe = await page.evaluate(
    "fetch('not-kept.txt').then((r) => 'answered ' + r.status, () => 'failed')");
  if (probe !== "failed") fail(`the network is still there while offline: not-kept.txt ${probe}`);
  const loaded = page.waitFor("Page.loadEventFired", 20000);
  await page.press("Play again");
  await loaded;
  await page.until("window.ninegrid && window.ninegrid.stats.frames > 0", 20000);
  await expectShot(page, "start", folders);
  await page.send("Page.close");
}

(async () => {
  const profile = fs.mkdtempSync(path.join(work, "profile-"));
  const browser = launch(profile);
  let status = 0;
  try {
    const o = await play(browser);
    await refusedSave(browser, o);
    await win(browser);
    await options(browser);
    console.log("PASS: the page matched the runner's screens (a win too), kept the save, " +
      "failed a save storage refused and showed the banner");
    // A fresh profile: the phone's offline worker and saved game are its own.
    const phoneBrowser = launch(fs.mkdtempSync(path.join(work, "profile-")));
    try {
      await phone(phoneBrowser);
    } finally {
      await phoneBrowser.close();
    }
    console.log("PASS: on a phone, touch and the buttons matched the runner's clicks and keys, " +
      "and the page started offline");
  } catch (e) {
    console.error("FAIL: " + e.message);
    console.error("The end of Chromium's output:\n" + browser.stderrTail());
    status = 1;
  }
  await browser.close();
  process.exit(status);
})();
