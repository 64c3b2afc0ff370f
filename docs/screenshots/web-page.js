// The README's pictures of the web page: loads the served page in headless
// Chromium, at a window of 960x780 CSS pixels, or with `phone` on a phone's
// screen (390x844 CSS pixels at two device pixels each, touch), and writes
// what it shows.
// Usage: node web-page.js URL OUT.png [phone]   (docs/screenshots/make-web.sh)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { launch } = require("../../tests/support/cdp.js");

const [url, out, kind] = process.argv.slice(2);
const phone = kind === "phone";
(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ninegrid-shot-"));
  const browser = launch(profile);
  try {
    const page = phone ? await browser.newPage(390, 844, { mobile: true, deviceScaleFactor: 2 })
      : await browser.newPage(960, 780);
    await page.navigate(url);
    await page.until("window.ninegrid && window.ninegrid.stats.frames > 0", 20000);
    const at = (x, y) => page.screenPoint(x, y);
    // Digit 5, then the pointer over the grid (on the phone: a tap there).
    if (phone) {
      await page.tap(...await at(44, 99));
      await page.tap(...await at(200, 120));
    } else {
      await page.click(...await at(44, 99));
      await page.mouse("mouseMoved", ...await at(200, 120));
    }
    await new Promise((r) => setTimeout(r, 300));
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(out, Buffer.from(shot.data, "base64"));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error("web-page.js: " + e.message);
  process.exit(1);
});
