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
const { launch } = require("./cdp.js");
const { decodePng } = require("./png.js");

const [url, work] = process.argv.slice(2);
const ORIENTATIONS = ["a", "b"];

function fail(message) {
  throw new Error(message);
}

function expected(folder, name) {
  return decodePng(fs.readFileSync(path.join(work, folder, name + ".png"))).rgb;
}

// The runner's distinct screens of one name in WORK/win (name-*.png), as
// [folder, name] pairs for expectShot.
function winShots(name) {
  return fs.readdirSync(path.join(work, "win"))
    .filter((f) => f.startsWith(name + "-") && f.endsWith(".png"))
    .map((f) => ["win", f.slice(0, -4)]);
}

// The canvas's pixels as RGB, 320x200.
async function canvasRgb(page) {
  const base64 = await page.evaluate(`(() => {
    const data = document.getElementById("screen").getContext("2d")
      .getImageData(0, 0, 320, 200).data;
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

function writePpm(file, rgb) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from("P6\n320 200\n255\n"), rgb]));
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
  writePpm(path.join(work, `page_${name}.ppm`), capture);
  const d = differences(capture, wanted[0]);
  fail(`the canvas never showed ${candidates.map((c) => c.join("/")).join(" or ")}: ` +
    `${d.count} pixels differ from ${folder}/${name}, the first at (${d.first % 320}, ` +
    `${Math.floor(d.first / 320)})`);
}

// The same for one name in any of the folders; answers the folder.
async function expectShot(page, name, folders) {
  return (await expectAny(page, folders.map((folder) => [folder, name])))[0];
}

// A point of the page on screen pixel (x, y): the canvas is scaled to its
// CSS box, and the event lands on whole CSS pixels.
async function at(page, x, y) {
  const r = await page.evaluate(
    "JSON.stringify(document.getElementById('screen').getBoundingClientRect())");
  const rect = JSON.parse(r);
  return [Math.round(rect.left + (x + 0.5) * rect.width / 320),
    Math.round(rect.top + (y + 0.5) * rect.height / 200)];
}

async function click(page, x, y, button = "left") {
  const [px, py] = await at(page, x, y);
  await page.click(px, py, button);
}

async function move(page, x, y) {
  const [px, py] = await at(page, x, y);
  await page.mouse("mouseMoved", px, py);
}

async function started(page) {
  await page.until("window.ninegrid && window.ninegrid.stats.frames > 0", 20000);
  const focused = await page.evaluate("document.activeElement.id");
  if (focused !== "screen") fail(`the canvas has not the focus (${focused})`);
}

const savedHex = (folder) => fs.readFileSync(path.join(work, folder, "ninegrid.sav")).toString("hex");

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
  let wrong = 0;
  for (let y = 0; y < 200; y++) {
    for (let x = 0; x < 320; x++) {
      const sx = Math.floor(rect.left + (x + 0.5) * rect.width / 320);
      const sy = Math.floor(rect.top + (y + 0.5) * rect.height / 200);
      const i = 3 * (sy * image.width + sx), j = 3 * (y * 320 + x);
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
  await page.until(`localStorage.getItem('ninegrid.sav') === '${savedHex(o)}'`, 5000)
    .catch(async () => fail("localStorage does not keep the runner's saved game: " +
      await page.evaluate("localStorage.getItem('ninegrid.sav')")));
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
}

// A win: the congratulation until a key, then a new puzzle.
async function win(browser) {
  const page = await browser.newPage(1000, 800);
  await page.navigate(url + "index.html?lev=near");
  await started(page);
  await move(page, 160, 100);
  await click(page, 44, 179);
  await click(page, 186, 100);
  await expectAny(page, winShots("win"));
  await page.key("SPACE");
  await expectAny(page, winShots("next"));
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

(async () => {
  const profile = fs.mkdtempSync(path.join(work, "profile-"));
  const browser = launch(profile);
  let status = 0;
  try {
    await play(browser);
    await win(browser);
    await options(browser);
    console.log("PASS: the page matched the runner's screens (a win too), kept the save and " +
      "showed the banner");
  } catch (e) {
    console.error("FAIL: " + e.message);
    console.error("The end of Chromium's output:\n" + browser.stderrTail());
    status = 1;
  }
  await browser.close();
  process.exit(status);
})();
