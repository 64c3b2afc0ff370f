// The web page's figures, measured in headless Chromium (bench/web.sh):
//   node bench/web.js URL
// - navigation to first frame: from the start of navigation (the page's
//   time origin) to the first canvas update, over fresh loads without the
//   browser cache and the offline worker; median, minimum and maximum;
// - idle main-thread busy: the page's task time (DevTools' TaskDuration)
//   over 10 s of the game waiting for input, in percent of the wall time;
// - click-to-frame: from a mouse button's release (the event's time stamp)
//   to the canvas update that shows the click, over clicks on two digit
//   buttons in turn at irregular moments; median, 90th percentile, worst;
// - touch-to-frame: the same on a phone (390x844, touch), from a finger
//   lifted off a cell (the pointerup's time stamp) to the canvas update
//   that shows the tap, over taps on two empty cells in turn, so that every
//   tap puts a digit in; and the browser's share of it, until the page's
//   pointerup handler runs. A finger rests 60 to 100 ms, as in a quick tap:
//   DevTools holds a touchEnd sent on the heels of its touchStart until its
//   next input tick, which no finger does.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { launch } = require("../tests/support/cdp.js");

const url = process.argv[2];
const LOADS = 9;
const CLICKS = 40;
const IDLE_SECONDS = 10;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const percentile = (values, p) => {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
};
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function firstFrames(browser) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const page = await browser.newPage(1000, 800);
    await page.send("Network.enable");
    await page.send("Network.setCacheDisabled", { cacheDisabled: true });
    await page.send("Network.setBypassServiceWorker", { bypass: true }); // a first visit
    await page.navigate(url);
    times.push(await page.until("window.ninegrid && window.ninegrid.stats.firstFrame", 20000));
    await page.send("Page.close");
  }
  return times;
}

async function taskSeconds(page) {
  const { metrics } = await page.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
}

async function idleBusy(page) {
  await page.send("Performance.enable", { timeDomain: "timeTicks" });
  await sleep(2000); // let start-up settle
  const before = await taskSeconds(page);
  const start = process.hrtime.bigint();
  await sleep(IDLE_SECONDS * 1000);
  const after = await taskSeconds(page);
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  return (100 * (after - before)) / wall;
}

async function clicks(page) {
  await page.evaluate("window.ninegrid.stats.latencies = []");
  for (let i = 0; i < CLICKS; i++) {
    const [x, y] = await page.screenPoint(44, i % 2 ? 59 : 139); // the buttons of digits 3 and 7
    await page.mouse("mouseMoved", x, y);
    await sleep(30);
    await page.evaluate("window.ninegrid.stats.inputAt = null");
    await page.mouse("mousePressed", x, y, "left", 1);
    await page.mouse("mouseReleased", x, y, "left", 1);
    await sleep(60 + Math.random() * 90);
  }
  return page.evaluate("window.ninegrid.stats.latencies");
}

async function taps(browser) {
  const page = await browser.newPage(390, 844, { mobile: true });
  await page.navigate(url + "index.html?lev=one");
  await page.until("window.ninegrid && window.ninegrid.stats.firstFrame", 20000);
  await sleep(500);
  // The browser's share: from the event's time stamp to the page's handler.
  await page.evaluate(`window.ninegrid.stats.latencies = []; window.dispatchLags = [];
    document.addEventListener("pointerup",
      (e) => window.dispatchLags.push(performance.now() - e.timeStamp), true)`);
  for (let i = 0; i < CLICKS; i++) {
    // The middle row's first and last cells, empty in either orientation
    // of tests/web/one.txt.
    const [x, y] = await page.screenPoint(i % 2 ? 101 : 271, 100);
    await page.evaluate("window.ninegrid.stats.inputAt = null");
    await page.tap(x, y, 60 + Math.random() * 40);
    await sleep(60 + Math.random() * 90);
  }
  const latencies = await page.evaluate("window.ninegrid.stats.latencies");
  const lags = await page.evaluate("window.dispatchLags");
  await page.send("Page.close");
  return { latencies, lags };
}

const report = (what, plural, latencies) => {
  if (latencies.length < CLICKS * 0.9) throw new Error(`only ${latencies.length} ${plural} showed`);
  console.log(`${what} to frame: median ${median(latencies).toFixed(1)} ms, 90th percentile ` +
    `${percentile(latencies, 90).toFixed(1)} ms, worst ${Math.max(...latencies).toFixed(1)} ms ` +
    `(${latencies.length} ${plural}; goal <= 16 ms median)`);
};

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ninegrid-bench-"));
  const browser = launch(profile);
  try {
    const frames = await firstFrames(browser);
    console.log(`navigation to first frame: median ${median(frames).toFixed(0)} ms ` +
      `(${LOADS} loads, ${Math.min(...frames).toFixed(0)}..${Math.max(...frames).toFixed(0)} ms; goal <= 300 ms)`);

    const page = await browser.newPage(1000, 800);
    await page.navigate(url);
    await page.until("window.ninegrid && window.ninegrid.stats.firstFrame", 20000);
    const busy = await idleBusy(page);
    console.log(`idle main thread busy: ${busy.toFixed(2)} % over ${IDLE_SECONDS} s (goal <= 0.5 %)`);

    report("click", "clicks", await clicks(page));
    await page.send("Page.close");
    const { latencies, lags } = await taps(browser);
    report("touch", "taps", latencies);
    const shares = latencies.map((l, i) => l - lags[i]);
    console.log(`  of which the browser's dispatch (time stamp to the page's handler): median ` +
      `${median(lags).toFixed(1)} ms, worst ${Math.max(...lags).toFixed(1)} ms; the page's ` +
      `(handler to frame): median ${median(shares).toFixed(1)} ms`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error("bench/web.js: " + e.message);
  process.exit(1);
});
