// The page around the game, in Chromium: what a child (or the grown-up
// beside them) sees while it loads, when it cannot run, on a phone held
// upright, and the one tap that starts the title with its music.
// run.mjs calls each check with the browser, the served address and its
// check(ok, what) reporter.
import { join } from "node:path";

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const phoneSideways = { ...phone, width: 844, height: 390 };

// Each page a first visit: a browser context of its own, nothing kept from
// the checks before (no service worker, no storage, no cached files).
async function newPage(browser, viewport = { width: 1200, height: 800 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once("close", () => context.close().catch(() => {}));
  await page.setViewport(viewport);
  const said = { errors: [], pageErrors: [], logs: [] };
  page.on("console", (m) => {
    if (m.type() === "error") said.errors.push(m.text());
    else said.logs.push(m.text());
  });
  page.on("pageerror", (e) => said.pageErrors.push(e.message));
  return { page, said };
}

async function query(page, node) {
  return JSON.parse(
    await page.evaluate((n) => UTF8ToString(Module.ccall("bw_web_query", "number", ["string"], [n])), node));
}

// A real finger (Input.dispatchTouchEvent) on a named node's centre, or a
// finger's width off it.
async function touchNode(page, name, off = [0, 0]) {
  const state = await query(page, name);
  const [left, top, w, h] = state.picture;
  const [x, y] = [state.node.centre[0] + off[0], state.node.centre[1] + off[1]];
  const at = { x: left + (x * w) / 960, y: top + h - (y * h) / 640 };
  const cdp = await page.target().createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
  await sleep(60);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(200);
  return at;
}

const firstFrame = (page) =>
  page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });

// What the page shows of an element: displayed, not faded out, and its box.
function seen(page, selector) {
  return page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e) return { shown: false };
    const r = e.getBoundingClientRect();
    let shown = r.width > 0 && r.height > 0;
    for (let n = e; n && n.nodeType === 1; n = n.parentElement) {
      const style = getComputedStyle(n);
      if (style.display === "none" || style.visibility === "hidden" || Number(style.opacity) === 0) shown = false;
    }
    return { shown, box: [r.left, r.top, r.width, r.height], text: e.textContent.trim() };
  }, selector);
}

async function shot(page, name) {
  if (process.env.BW_WEB_SHOTS) await page.screenshot({ path: join(process.env.BW_WEB_SHOTS, name) });
}

// --- the loading card: up from the first paint, its bar moving with the bytes
export async function loadingCard(browser, base, check) {
  const { page } = await newPage(browser);
  const cdp = await page.target().createCDPSession();
  await cdp.send("Network.enable");
  // About two seconds for the whole download.
  await cdp.send("Network.emulateNetworkConditions",
    { offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: 1e6 });
  await page.goto(`${base}/?mute`, { waitUntil: "domcontentloaded" });
  const early = await seen(page, "#loading svg.farm");
  const bar = [];
  for (let i = 0; i < 8 && (await page.evaluate(() => window.brindlewick.firstFrameMs)) === null; ++i) {
    bar.push(Number(await page.evaluate(() => document.getElementById("loading").getAttribute("aria-valuenow"))));
    if (i === 2) await shot(page, "loading.png");
    await sleep(250);
  }
  check(early.shown, "the loading card's barn shows before the game's files are in");
  check(bar.length >= 2 && bar[bar.length - 1] > bar[0],
    `the loading bar moves as the files arrive (${bar.join(" ")} %)`);
  await firstFrame(page);
  // The program is made ready while the bytes still come, but it runs only
  // once the last of them is in.
  const order = await page.evaluate(() => ({ program: window.brindlewick.programMs,
    bytes: Math.max(...performance.getEntriesByType("resource")
      .filter((e) => /brindlewick\.([0-9a-f]{16}\.)?data$/.test(e.name)).map((e) => e.responseEnd)) }));
  check(order.program >= order.bytes,
    `the program starts once the pictures' last byte is in (${order.bytes.toFixed(0)} ms, started ${order.program.toFixed(0)} ms)`);
  await sleep(400);
  const after = await seen(page, "#loading");
  const state = await query(page, "playButton");
  check(!after.shown && state.scene === "MainScene" && state.node.visible,
    "once the game draws, the card is gone and the title shows");
  await page.close();
}

// --- a browser that cannot play: a picture card and one line that says why
export async function problemCards(browser, base, check) {
  const cases = [
    { reason: "webgl", says: /WebGL/, before: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/.test(type) ? null : real.call(this, type, ...rest);
      };
    } },
    { reason: "wasm", says: /WebAssembly/, before: () => { delete window.WebAssembly; } },
    { reason: "offline", says: /offline/, retry: true,
      answer: (r) => (r.url().endsWith(".data") ? r.abort("internetdisconnected") : r.continue()) },
    { reason: "failed", says: /brindlewick\.wasm: 404/, retry: true,
      answer: (r) => (r.url().endsWith(".wasm")
        ? r.respond({ status: 404, contentType: "text/plain", body: "not found" }) : r.continue()) },
  ];
  for (const c of cases) {
    const { page, said } = await newPage(browser);
    const downloaded = [];
    if (c.before) await page.evaluateOnNewDocument(c.before);
    await page.setRequestInterception(true);
    page.on("request", (r) => (c.answer ? c.answer(r) : r.continue()));
    // By their plain names ("brindlewick.0123456789abcdef.wasm" is "brindlewick.wasm").
    page.on("requestfinished", (r) =>
      downloaded.push(r.url().split("/").pop().replace(/\.[0-9a-f]{16}(\.[a-z0-9]+)$/, "$1")));
    await page.goto(`${base}/?mute`);
    await page.waitForFunction(() => window.brindlewick.problem !== null, { timeout: 15000 }).catch(() => {});
    const reason = await page.evaluate(() => window.brindlewick.problem);
    const card = await seen(page, "#problem");
    const text = await seen(page, "#problemText");
    const picture = await seen(page, "#problem svg.farm");
    const loading = await seen(page, "#loading");
    check(reason === c.reason && card.shown && picture.shown && !loading.shown && c.says.test(text.text),
      `${c.reason}: the card with its picture and "${text.text}"`);
    if (!c.retry) {
      await sleep(500);
      check(!downloaded.includes("brindlewick.data") && !downloaded.includes("brindlewick.wasm"),
        `${c.reason}: the game is not downloaded for nothing (${downloaded.join(" ")})`);
    } else {
      const retry = await seen(page, "#retry");
      check(retry.shown && retry.box[2] >= 48 && retry.box[3] >= 48,
        `${c.reason}: a try-again button a finger finds (${retry.box && retry.box.slice(2).join(" x ")} px)`);
    }
    check(said.pageErrors.length === 0, `${c.reason}: no script error (${said.pageErrors.join("; ")})`);
    await shot(page, `problem-${c.reason}.png`);
    await page.close();
  }

  const { page } = await newPage(browser);
  await page.setJavaScriptEnabled(false);
  await page.goto(`${base}/`);
  const noscript = await page.evaluate(() => {
    const card = document.querySelector("noscript");
    return card ? card.textContent : "";
  });
  const shownText = await page.evaluate(() => document.body.innerText);
  check(/needs JavaScript/.test(noscript) && /needs JavaScript/.test(shownText),
    "without scripts the page says that the game needs JavaScript");
  await page.close();
}

// --- a phone held upright: the strip plays, a picture above asks to turn it
export async function portrait(browser, base, check) {
  const { page } = await newPage(browser, phone);
  await page.goto(`${base}/?mute`);
  await firstFrame(page);
  await sleep(400);
  const turn = await seen(page, "#turn svg");
  const state = await query(page, "");
  const pictureTop = state.picture[1];
  check(turn.shown && turn.box[1] + turn.box[3] <= pictureTop + 0.5 && turn.box[3] >= 40,
    `upright, a turn-the-phone picture shows above the game (${turn.box && turn.box.map(Math.round).join(" ")}, game from y ${Math.round(pictureTop)})`);
  await shot(page, "portrait.png");
  // A finger's width off the play button still plays.
  await touchNode(page, "playButton", [20, -12]);
  check((await query(page, "")).scene === "LoadingScene", "the game in the strip plays: its play button starts the circuit");
  await page.setViewport(phoneSideways);
  await sleep(300);
  check(!(await seen(page, "#turn svg")).shown, "turned sideways, the picture goes");
  await page.close();
}

// --- the first tap on a phone: full screen, turned sideways; quiet if refused
export async function phoneFirstTap(browser, base, check) {
  const asked = async (viewport, tap) => {
    const { page, said } = await newPage(browser, viewport);
    await page.evaluateOnNewDocument(() => {
      window.askedScreen = [];
      Element.prototype.requestFullscreen = function (options) {
        window.askedScreen.push(["fullscreen", this.tagName]);
        return Promise.resolve();
      };
      if (screen.orientation) {
        screen.orientation.lock = function (how) {
          window.askedScreen.push(["lock", how]);
          return Promise.reject(new DOMException("not allowed here", "NotSupportedError"));
        };
      }
    });
    await page.goto(`${base}/?mute`);
    await firstFrame(page);
    await tap(page);
    await tap(page);
    await sleep(200);
    const result = { asked: await page.evaluate(() => window.askedScreen), said };
    await page.close();
    return result;
  };
  const byFinger = (page) => touchNode(page, "title");
  const phoneTaps = await asked(phoneSideways, byFinger);
  check(JSON.stringify(phoneTaps.asked) === JSON.stringify([["fullscreen", "HTML"], ["lock", "landscape"]]),
    `a phone's first tap asks once for the whole screen, then for landscape (${JSON.stringify(phoneTaps.asked)})`);
  // (Whatever else a load says is the clean-visit check's affair.)
  const aboutIt = phoneTaps.said.errors.filter((e) => /lock|orientation|fullscreen|NotSupported/i.test(e));
  check(aboutIt.length === 0 && phoneTaps.said.pageErrors.length === 0,
    `a refused landscape lock says nothing (${aboutIt.concat(phoneTaps.said.pageErrors).join("; ")})`);
  const desk = await asked({ width: 1200, height: 800 }, (page) => page.mouse.click(600, 100));
  check(desk.asked.length === 0, `a click on a computer asks for neither (${JSON.stringify(desk.asked)})`);
}

// --- the page's own buttons are big enough for a small finger (the cards'
// try-again button is measured with its card)
export async function bigButtons(browser, base, check) {
  const { page } = await newPage(browser);
  await page.goto(`${base}/?mute`);
  await firstFrame(page);
  const sizes = await page.evaluate(() => ["fullscreen", "play"].map((id) => {
    const e = document.getElementById(id);
    const hidden = e.classList.contains("hidden");
    e.classList.remove("hidden");
    const r = e.getBoundingClientRect();
    if (hidden) e.classList.add("hidden");
    return [id, Math.round(r.width), Math.round(r.height)];
  }));
  check(sizes.every(([, w, h]) => w >= 48 && h >= 48),
    `the page's buttons are at least 48 px (${sizes.map((s) => `${s[0]} ${s[1]} x ${s[2]}`).join(", ")})`);
  const fullscreen = await seen(page, "#fullscreen");
  check(fullscreen.shown, "the full-screen button shows");
  await page.close();
}

// --- one play button: the child's one tap on the title's starts the circuit and the sound
export async function oneTap(browser, base, check) {
  const { page, said } = await newPage(browser);
  // What is heard: every sound the page starts, by its buffer.
  await page.evaluateOnNewDocument(() => {
    window.started = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.started.push({ buffer: this.buffer, loop: this.loop });
      return start.apply(this, args);
    };
  });
  await page.goto(`${base}/`);
  await firstFrame(page);
  await sleep(300);
  const before = await page.evaluate(() => ({
    play: !document.getElementById("play").classList.contains("hidden"), ctx: Module.bwAudio.ctx.state }));
  check(!before.play && before.ctx === "suspended",
    `the title comes with no button of the page's own, and silent until a tap (${JSON.stringify(before)})`);
  await touchNode(page, "playButton", [-18, 16]);
  await page.waitForFunction(() => Module.bwAudio.ctx.state === "running" && Module.bwAudio.music !== null,
    { timeout: 10000 }).catch(() => {});
  await sleep(300);
  const heard = await page.evaluate(async () => {
    const audio = Module.bwAudio;
    const click = await audio.sounds["/assets/sound/btnclick.wav"];
    const tune = await audio.sounds["/assets/sound/mainmenu.mp3"];
    return { ctx: audio.ctx.state,
      clicks: window.started.filter((s) => click && s.buffer === click && !s.loop).length,
      tunes: window.started.filter((s) => tune && s.buffer === tune && s.loop).length };
  });
  const scene = (await query(page, "")).scene;
  check(scene === "LoadingScene" && heard.ctx === "running" && heard.clicks === 1 && heard.tunes === 1,
    `one tap on the title's play: the circuit starts with its click, and the title tune loops (${scene}, ${JSON.stringify(heard)})`);
  check(said.errors.length === 0 && said.pageErrors.length === 0,
    `a clean visit writes no error to the console (${said.errors.concat(said.pageErrors).join("; ")})`);
  await page.close();

  const verbose = await newPage(browser);
  await verbose.page.goto(`${base}/?mute&verbose`);
  await firstFrame(verbose.page);
  const all = verbose.said.errors.concat(verbose.said.logs);
  check(all.some((line) => /brindlewick_start_hook/.test(line)),
    "with ?verbose the console has the start-up's debug lines");
  await verbose.page.close();
}
