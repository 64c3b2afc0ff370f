// A small DevTools-protocol client for headless Chromium, over the pipe
// that --remote-debugging-pipe opens (the browser reads commands on its fd
// 3 and answers on fd 4, each message ended by a zero byte). Used by the
// web page's test and benchmark; needs nothing beyond node.
"use strict";
const { spawn } = require("child_process");

class Browser {
  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.closed = false;
    let buffered = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const message = JSON.parse(buffered.subarray(0, end).toString("utf8"));
        buffered = buffered.subarray(end + 1);
        this.dispatch(message);
      }
    });
    child.on("exit", () => {
      this.closed = true;
      for (const { reject, method } of this.pending.values()) {
        reject(new Error(`the browser ended before answering ${method}`));
      }
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const call = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!call) return;
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  // One command; the answer's result, or a rejection with the error.
  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new Error("the browser has ended"));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // Resolves with the params of the next event `method` of the session that
  // `accept` (if given) takes, or rejects after timeoutMs.
  waitFor(method, sessionId, timeoutMs = 10000, accept = () => true) {
    return new Promise((resolve, reject) => {
      const listener = (message) => {
        if (message.method === method && message.sessionId === sessionId &&
            accept(message.params)) {
          done();
          resolve(message.params);
        }
      };
      const timer = setTimeout(() => {
        done();
        reject(new Error(`no ${method} within ${timeoutMs} ms`));
      }, timeoutMs);
      const done = () => {
        clearTimeout(timer);
        this.listeners = this.listeners.filter((l) => l !== listener);
      };
      this.listeners.push(listener);
    });
  }

  // A new tab of the given viewport size, a phone's with touch if mobile;
  // answers a Page to drive it.
  async newPage(width, height, { mobile = false, deviceScaleFactor = 1 } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
      { width, height, deviceScaleFactor, mobile });
    if (mobile) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  async close() {
    if (this.closed) return;
    const ended = new Promise((resolve) => this.child.once("exit", resolve));
    try {
      await this.send("Browser.close");
    } catch (e) {
      // ended already
    }
    const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
    await ended;
    clearTimeout(timer);
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  waitFor(method, timeoutMs, accept) {
    return this.browser.waitFor(method, this.sessionId, timeoutMs, accept);
  }

  // Navigates (or reloads) and waits for the load event.
  async navigate(url) {
    const loaded = this.waitFor("Page.loadEventFired", 20000);
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async reload() {
    const loaded = this.waitFor("Page.loadEventFired", 20000);
    await this.send("Page.reload", { ignoreCache: false });
    await loaded;
  }

  // The value of a JavaScript expression in the page (awaited if a promise).
  async evaluate(expression) {
    const answer = await this.send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true });
    if (answer.exceptionDetails) {
      throw new Error(`${expression}: ${answer.exceptionDetails.exception?.description ||
        answer.exceptionDetails.text}`);
    }
    return answer.result.value;
  }

  // Polls an expression until it is truthy; answers its value.
  async until(expression, timeoutMs = 10000, everyMs = 20) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`still false after ${timeoutMs} ms: ${expression}`);
      await new Promise((r) => setTimeout(r, everyMs));
    }
  }

  mouse(type, x, y, button = "none", clickCount = 0) {
    return this.send("Input.dispatchMouseEvent", { type, x, y, button, clickCount });
  }

  async click(x, y, button = "left") {
    await this.mouse("mouseMoved", x, y);
    await this.mouse("mousePressed", x, y, button, 1);
    await this.mouse("mouseReleased", x, y, button, 1);
  }

  // The point of the viewport on screen pixel (x, y): the canvas is scaled
  // to its CSS box, and input lands on whole CSS pixels, which the page
  // takes at their centres: the CSS pixel whose centre is nearest the
  // screen pixel's.
  async screenPoint(x, y) {
    const box = JSON.parse(await this.evaluate(`(() => {
      const canvas = document.getElementById("screen");
      const rect = canvas.getBoundingClientRect();
      return JSON.stringify({ left: rect.left, top: rect.top, width: rect.width,
        height: rect.height, pixelsX: canvas.width, pixelsY: canvas.height });
    })()`));
    return [Math.round(box.left + (x + 0.5) * box.width / box.pixelsX - 0.5),
      Math.round(box.top + (y + 0.5) * box.height / box.pixelsY - 0.5)];
  }

  touch(type, touchPoints) {
    return this.send("Input.dispatchTouchEvent", { type, touchPoints });
  }

  // A finger put down at (x, y) and lifted after holdMs.
  async tap(x, y, holdMs = 0) {
    await this.touch("touchStart", [{ x, y }]);
    if (holdMs > 0) await new Promise((r) => setTimeout(r, holdMs));
    await this.touch("touchEnd", []);
  }

  // The box, in CSS pixels of the viewport, of the one element whose
  // accessible name is `name` among the controls (buttons, toggle buttons,
  // a menu's summary); fails unless there is exactly one.
  async control(name) {
    const { root } = await this.send("DOM.getDocument", { depth: 0 });
    const { nodes } = await this.send("Accessibility.queryAXTree",
      { nodeId: root.nodeId, accessibleName: name });
    const roles = ["button", "toggleButton", "DisclosureTriangle"];
    const found = nodes.filter((n) => !n.ignored && roles.includes(n.role?.value));
    if (found.length !== 1) {
      throw new Error(`${found.length} controls are named ${JSON.stringify(name)} ` +
        `(${nodes.map((n) => n.role?.value).join(", ")})`);
    }
    const { model } = await this.send("DOM.getBoxModel", { backendNodeId: found[0].backendDOMNodeId });
    const xs = model.border.filter((_, i) => i % 2 === 0);
    const ys = model.border.filter((_, i) => i % 2 === 1);
    const left = Math.min(...xs), top = Math.min(...ys);
    return { left, top, width: Math.max(...xs) - left, height: Math.max(...ys) - top };
  }

  // A tap in the middle of the control named `name`.
  async press(name) {
    const box = await this.control(name);
    await this.tap(Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2));
  }

  // A key press and release. The page drops key events without `code` and
  // a virtual key code, so each key carries both.
  async key(name) {
    const k = keyDescription(name);
    await this.send("Input.dispatchKeyEvent", { type: k.text ? "keyDown" : "rawKeyDown", ...k });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...k, text: undefined });
  }
}

// DevTools' description of a key: a character or a name (SPACE ESC F1 ...).
function keyDescription(name) {
  const named = {
    SPACE: { key: " ", code: "Space", windowsVirtualKeyCode: 32, text: " " },
    ESC: { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 },
    ENTER: { key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: "\r" },
  };
  if (named[name]) return named[name];
  const f = /^F([0-9]+)$/.exec(name);
  if (f) return { key: name, code: name, windowsVirtualKeyCode: 111 + Number(f[1]) };
  if (/^[0-9]$/.test(name)) {
    return { key: name, code: "Digit" + name, windowsVirtualKeyCode: name.charCodeAt(0), text: name };
  }
  if (/^[a-zA-Z]$/.test(name)) {
    const upper = name.toUpperCase();
    return { key: name, code: "Key" + upper, windowsVirtualKeyCode: upper.charCodeAt(0), text: name };
  }
  throw new Error(`no key named ${name}`);
}

// Starts headless Chromium with a fresh profile in userDataDir.
function launch(userDataDir, extraArgs = []) {
  const args = [
    "--headless", "--no-sandbox", "--remote-debugging-pipe", "--no-first-run",
    "--no-default-browser-check", "--disable-gpu", "--disable-extensions",
    "--disable-background-networking", "--disable-sync", "--mute-audio",
    `--user-data-dir=${userDataDir}`, ...extraArgs, "about:blank",
  ];
  const child = spawn(process.env.CHROMIUM || "chromium", args,
    { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let errors = "";
  child.stderr.on("data", (d) => { errors = (errors + d).slice(-4000); });
  const browser = new Browser(child);
  browser.stderrTail = () => errors;
  return browser;
}

module.exports = { launch };
