// The game in headless Chromium (Debian's, driven by puppeteer-core):
//   - the circuit replay plays in the page from title to title with the same
//     scene events as the desktop headless run, and each of its screenshots
//     matches the desktop's within a small per-pixel tolerance;
//   - a real touch (Input.dispatchTouchEvent) and a mouse drag each pull the
//     vegetable washing's first bag to its place as one press, never two;
//   - a hidden page is the game's background: the loading bar stands still;
//   - the page around the game (page-checks.mjs): its loading card, the cards
//     of a browser that cannot play, a phone upright and its first tap, and
//     the one tap that starts the title's circuit and its music.
// With --bench it measures instead: download size, page load to first frame
// beside a plain WebGL page that draws the title's pictures (plain-webgl.html),
// the same with the CPU four times slower, over a Fast 3G network, and the
// frame time of each scene.
//
//   node tests/web/run.mjs --web build/web/web --desktop build/dev/app/brindlewick [--bench]
//   (--assets DIR: the pictures the plain page draws, by default the desktop tree's)
//   (--port N or BW_WEB_TEST_PORT=N for a fixed port; SKIP_CIRCUIT=1 leaves out the circuit)
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";
import { accessChecks } from "./access-checks.mjs";
import * as pageChecks from "./page-checks.mjs";
import { serve } from "./serve.mjs";
import { appChecks } from "./app-checks.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const webDir = resolve(option("--web", join(root, "build/web/web")));
const desktop = resolve(option("--desktop", join(root, "build/dev/app/brindlewick")));
const chromium = option("--chromium", process.env.CHROMIUM || "/usr/bin/chromium");
// The desktop tree's pictures, for the benchmark's plain WebGL page.
const assetsDir = resolve(option("--assets", join(dirname(desktop), "../assets")));
const port = Number(option("--port", process.env.BW_WEB_TEST_PORT || "0"));
const bench = process.argv.includes("--bench");

// How far a browser shot may stray from the desktop's. WebGL (SwiftShader)
// and SDL's software renderer round edges and filter a little differently, so
// an outline may land a pixel apart; a missing or misplaced picture, a wrong
// colour or a missing particle burst does not pass.
const kPixelTolerance = 64;          // per channel, 0..255, against the nearest of 3 x 3 pixels
const kStrayPixelsAllowed = 0.003;   // of all pixels
const kMeanDifferenceAllowed = 4;    // per channel, over the whole picture

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function launch() {
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--no-first-run", "--disable-extensions",
    "--metrics-recording-only", "--disable-domain-reliability",
  ];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  newPageTriesTwice(browser);
  const createContext = browser.createBrowserContext.bind(browser);
  browser.createBrowserContext = async (...options) => newPageTriesTwice(await createContext(...options));
  return browser;
}

// Chromium has once answered a new tab with "Session with given id not found"
// while other builds loaded the machine, failing a run whose every check had
// passed so far. So a refused tab is tried once more, said in the log; a
// browser that is gone (disconnected) fails at once, as does a second refusal.
function newPageTriesTwice(owner) {
  const newPage = owner.newPage.bind(owner);
  owner.newPage = async () => {
    try {
      return await newPage();
    } catch (e) {
      const browser = typeof owner.browser === "function" ? owner.browser() : owner;
      if (!/Session with given id not found/.test(String(e)) || !browser.connected) throw e;
      console.log(`note: a new tab was refused (${e.message}); trying once more`);
      await sleep(500);
      return newPage();
    }
  };
  return owner;
}

async function open(browser, base, query, { width = 1200, height = 800 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.on("pageerror", (e) => console.log(`  page error: ${e.message}`));
  page.on("console", (m) => {
    const text = m.text();
    if (m.type() === "error" && !text.startsWith("trace ")) console.log(`  console: ${text}`);
  });
  await page.goto(`${base}/${query}`);
  return page;
}

async function query(page, node) {
  return JSON.parse(
    await page.evaluate((n) => UTF8ToString(Module.ccall("bw_web_query", "number", ["string"], [n])), node));
}

// A design point (origin bottom left) to page pixels.
function toPage(state, x, y) {
  const [left, top, w, h] = state.picture;
  return { x: left + (x * w) / 960, y: top + h - (y * h) / 640 };
}

// A real finger's tap (Input.dispatchTouchEvent) at a design point.
async function toucher(page) {
  const cdp = await page.target().createCDPSession();
  return async (design) => {
    const p = toPage(await query(page, ""), design[0], design[1]);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: p.x, y: p.y }] });
    await sleep(50);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await sleep(150);
  };
}

async function startGame(browser, base, scene) {
  const page = await open(browser, base, `?mute&scene=${scene}`);
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  return page;
}

// --- the circuit replay, in the page and on the desktop
async function circuit(browser, base) {
  const script = join(root, "tests/replays/circuit.replay");
  const seed = (/^# args: .*--seed (\d+)/m.exec(readFileSync(script, "utf8")) || [0, "1"])[1];
  const out = mkdtempSync(join(tmpdir(), "bw-web-"));
  try {
    execFileSync(desktop, ["--headless", "--replay", script, "--seed", seed, "--trace",
      join(out, "trace.jsonl"), "--shots", out], { stdio: "inherit" });
    const page = await open(browser, base, `?replay=/replays/circuit.replay&seed=${seed}`,
      { width: 960, height: 640 });
    await page.waitForFunction(() => window.brindlewick.replay !== null, { timeout: 600000 });
    const result = await page.evaluate(() => window.brindlewick.replay);
    check(result.status === 0, `circuit replay plays to its end in the browser (status ${result.status})`);
    const scenes = (text) => text.split("\n").filter(Boolean).map((l) => JSON.parse(l))
      .filter((e) => e.ev === "scene").map((e) => `${e.frame}:${e.name}`);
    const web = scenes(result.trace);
    const desk = scenes(readFileSync(join(out, "trace.jsonl"), "utf8"));
    const names = web.map((e) => e.split(":")[1]);
    const back = names.indexOf("MainScene", names.indexOf("WheatFlour"));
    check(names[0] === "MainScene" && names.indexOf("WheatFlour") > 0 && back > 0,
      `the browser's circuit goes from the title through every chore back to the title (${names.slice(0, back + 1).join(" ")})`);
    check(JSON.stringify(web) === JSON.stringify(desk),
      "the browser's scene events are the desktop's, frame for frame");
    const shots = readdirSync(out).filter((n) => n.endsWith(".png")).sort();
    check(JSON.stringify([...result.shots].sort()) === JSON.stringify(shots),
      `the browser takes the desktop's ${shots.length} shots`);
    for (const name of shots) {
      if (!result.shots.includes(name)) continue;
      const webPng = await page.evaluate((n) => Module.bwShot(n), name);
      const deskPng = readFileSync(join(out, name)).toString("base64");
      const d = await page.evaluate(comparePngs, webPng, deskPng, kPixelTolerance);
      check(d.width === 960 && d.height === 640 && d.stray <= kStrayPixelsAllowed &&
        d.mean <= kMeanDifferenceAllowed,
        `${name}: ${(d.stray * 100).toFixed(3)} % of pixels stray more than ${kPixelTolerance}` +
        ` (mean difference ${d.mean.toFixed(2)})`);
    }
    await page.close();
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

// --- every other replay passes its expectations in the page too
async function everyReplay(browser, base) {
  const names = readdirSync(join(root, "tests/replays")).filter((n) => n.endsWith(".replay") && n !== "circuit.replay");
  const failed = [];
  for (const name of names.sort()) {
    const page = await open(browser, base, `?replay=/replays/${name}`, { width: 960, height: 640 });
    await page.waitForFunction(() => window.brindlewick.replay !== null, { timeout: 120000 });
    if ((await page.evaluate(() => window.brindlewick.replay.status)) !== 0) failed.push(name);
    await page.close();
  }
  check(failed.length === 0, `the other ${names.length} replays pass in the browser too${failed.length ? ` (not ${failed.join(", ")})` : ""}`);
}

// Runs in the page: two PNGs (base64) compared pixel by pixel.
async function comparePngs(a, b, tolerance) {
  async function pixels(base64) {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
      { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext("2d");
    ctx.drawImage(bitmap, 0, 0);
    return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
  }
  const [x, y] = [await pixels(a), await pixels(b)];
  if (x.width !== y.width || x.height !== y.height) return { width: x.width, height: x.height, stray: 1, mean: 255 };
  // An edge may fall half a pixel apart (the two rasterisers sample pixel
  // centres differently): a pixel is stray only when no desktop pixel next to
  // it is within the tolerance.
  const w = x.width;
  const h = x.height;
  const near = (i, j) => {
    let worst = 0;
    for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(x.data[i + c] - y.data[j + c]));
    return worst;
  };
  let stray = 0;
  let sum = 0;
  for (let py = 0; py < h; ++py) {
    for (let px = 0; px < w; ++px) {
      const i = (py * w + px) * 4;
      for (let c = 0; c < 3; ++c) sum += Math.abs(x.data[i + c] - y.data[i + c]);
      let best = near(i, i);
      for (let dy = -1; dy <= 1 && best > tolerance; ++dy) {
        for (let dx = -1; dx <= 1 && best > tolerance; ++dx) {
          const qx = px + dx;
          const qy = py + dy;
          if (qx >= 0 && qy >= 0 && qx < w && qy < h) best = Math.min(best, near(i, (qy * w + qx) * 4));
        }
      }
      if (best > tolerance) ++stray;
    }
  }
  const n = x.data.length / 4;
  return { width: x.width, height: x.height, stray: stray / n, mean: sum / (n * 3) };
}

// --- the first bag of the vegetable washing, by touch and by mouse
async function dragFirstBag(browser, base, how) {
  const page = await startGame(browser, base, "VegWash");
  await sleep(3500);  // the bags come in on the belt
  const before = await query(page, "bag1");
  const from = toPage(before, before.node.x, before.node.y);
  const to = toPage(before, 788, 260);
  const steps = 12;
  const cdp = await page.target().createCDPSession();
  const at = (k) => ({ x: from.x + ((to.x - from.x) * k) / steps, y: from.y + ((to.y - from.y) * k) / steps });
  if (how === "touch") {
    const touch = (type, p) => cdp.send("Input.dispatchTouchEvent",
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await touch("touchStart", at(0));
    for (let i = 1; i <= steps; ++i) { await touch("touchMove", at(i)); await sleep(20); }
    await touch("touchEnd", null);
  } else {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i) { await page.mouse.move(at(i).x, at(i).y); await sleep(20); }
    await page.mouse.up();
  }
  await sleep(300);
  const after = await query(page, "bag1");
  check(after.scene === "VegWash" && Math.abs(after.node.x - 882) < 0.01 && Math.abs(after.node.y - 273) < 0.01,
    `${how}: the first bag is in its place (${after.node.x}, ${after.node.y})`);
  check(after.presses - before.presses === 1,
    `${how}: the drag is one press for the game (${after.presses - before.presses})`);
  await page.close();
}

// --- a hidden page is the background
async function hiddenPage(browser, base) {
  const page = await startGame(browser, base, "LoadingScene");
  await sleep(1000);
  const visible = await query(page, "barFill");
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 5000 });
  await sleep(100);
  const hidden = await query(page, "barFill");
  await sleep(1500);
  const later = await query(page, "barFill");
  check(visible.animating && !hidden.animating, "hiding the page sends the game to the background");
  check(later.node.scaleX === hidden.node.scaleX,
    `the loading bar stands still while hidden (${hidden.node.scaleX} then ${later.node.scaleX})`);
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => document.visibilityState === "visible", { timeout: 5000 });
  await sleep(800);
  const shown = await query(page, "barFill");
  check(shown.animating && shown.node.scaleX > later.node.scaleX,
    `shown again, the bar goes on (${later.node.scaleX} to ${shown.node.scaleX})`);
  await page.close();
}

// --- the sound waits for the child's first tap, then the title music plays
async function sound(browser, base) {
  const page = await open(browser, base, "");
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  const before = await page.evaluate(() => Module.bwAudio.ctx.state);
  const tap = await toucher(page);
  // A tap on the title that misses its buttons: the title stays.
  await tap((await query(page, "title")).node.centre);
  // Resuming the sound and decoding the tune take their moment.
  await page.waitForFunction(() => Module.bwAudio.music !== null && Module.bwAudio.ctx.state === "running",
    { timeout: 10000 }).catch(() => {});
  const after = await page.evaluate(() => ({ state: Module.bwAudio.ctx.state, music: Module.bwAudio.musicPath,
    page: document.visibilityState,
    playing: Module.bwAudio.music !== null, loop: Module.bwAudio.music && Module.bwAudio.music.loop }));
  check(before === "suspended", `before the first tap the sound waits (${before})`);
  check(after.state === "running" && after.playing && after.loop && after.music === "/assets/sound/mainmenu.mp3",
    `after it the title music plays, looping (${JSON.stringify(after)})`);
  check((await query(page, "")).scene === "MainScene", "a tap beside the buttons leaves the title as it is");

  // Nothing sounds from a hidden page; shown again, the tune goes on.
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => Module.bwAudio.ctx.state === "suspended", { timeout: 5000 }).catch(() => {});
  const hidden = await page.evaluate(() => Module.bwAudio.ctx.state);
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => Module.bwAudio.ctx.state === "running", { timeout: 5000 }).catch(() => {});
  const shown = await page.evaluate(() => Module.bwAudio.ctx.state);
  check(hidden === "suspended" && shown === "running", `hidden the page is silent, shown it sounds (${hidden}, ${shown})`);

  // The grown-ups' corner, behind its gate: the music switch.
  await tap((await query(page, "grownUpsButton")).node.centre);
  const gate = (await query(page, "")).host;
  for (const digit of String(gate.sum[0] + gate.sum[1])) await tap((await query(page, `key${digit}`)).button);
  check((await query(page, "")).host.modal === "corner", "the padlock opens the grown-ups' corner behind its gate");
  if (process.env.BW_WEB_SHOTS) await page.screenshot({ path: join(process.env.BW_WEB_SHOTS, "corner.png") });
  await tap((await query(page, "music")).button);
  const off = await page.evaluate(() => ({ on: Module.bwAudio.musicOn, playing: Module.bwAudio.music !== null }));
  await tap((await query(page, "music")).button);
  await page.waitForFunction(() => Module.bwAudio.music !== null, { timeout: 5000 }).catch(() => {});
  const on = await page.evaluate(() => ({ on: Module.bwAudio.musicOn, playing: Module.bwAudio.music !== null }));
  check(!off.on && !off.playing && on.on && on.playing,
    `the corner's music switch stops the tune and starts it again (${JSON.stringify(off)}, ${JSON.stringify(on)})`);
  await page.close();
}

// --- the host's windows: the exit dialog and the grown-ups' gate
async function hostWindows(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700 });
  // What the page asks the browser to open, instead of opening it.
  await page.evaluateOnNewDocument(() => {
    window.opened = [];
    window.open = (...args) => { window.opened.push(args); return null; };
  });
  await page.goto(`${base}/?mute`);
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  const tap = await toucher(page);
  const tapButton = async (name) => tap((await query(page, name)).button);

  await page.keyboard.press("Escape");
  await sleep(100);
  check((await query(page, "")).host.modal === "exitDialog", "the back key shows the exit dialog");
  const presses = (await query(page, "")).presses;
  await tapButton("stay");
  const stayed = await query(page, "");
  check(stayed.host.modal === "" && stayed.scene === "MainScene" && stayed.presses === presses,
    "the stay button closes it, the game goes on and never saw the press");

  await page.evaluate(() => history.back());
  await sleep(200);
  check((await query(page, "")).host.modal === "exitDialog", "the browser's Back button is the back key too");
  await page.keyboard.press("Escape");
  await sleep(100);
  check((await query(page, "")).host.modal === "", "Escape on the exit dialog stays in the game");

  const storeButton = (await query(page, "moreGamesButton")).node.centre;
  await tap(storeButton);
  const gate = await query(page, "");
  check(gate.host.modal === "gate" && (await page.evaluate(() => window.opened.length)) === 0,
    "a store button shows the grown-ups' gate and opens nothing yet");
  // A wrong answer (always two digits) opens nothing; the gate asks a new sum.
  const answer = gate.host.sum[0] + gate.host.sum[1];
  const wrong = String(answer === 99 ? 98 : answer + 1).padStart(2, "0").slice(-2);
  for (const digit of wrong) await tapButton(`key${digit}`);
  const after = await query(page, "");
  check(after.host.modal === "gate" && (await page.evaluate(() => window.opened.length)) === 0,
    "a wrong answer opens nothing and the gate asks again");
  const again = after;
  for (const digit of String(again.host.sum[0] + again.host.sum[1])) await tapButton(`key${digit}`);
  const opened = await page.evaluate(() => window.opened);
  check(opened.length === 1 && /^https:\/\//.test(opened[0][0]) && opened[0][1] === "_blank",
    `the right answer opens the store page in a new tab (${opened.length ? opened[0][0] : "nothing"})`);
  check((await query(page, "")).presses === again.presses,
    "the game saw none of the presses on the gate's keys");

  // Leaving hands the tab back to the page the child came from.
  await page.keyboard.press("Escape");
  await sleep(100);
  await tapButton("leave");
  await page.waitForFunction(() => location.href === "about:blank", { timeout: 5000 }).catch(() => {});
  check(page.url() === "about:blank", `the leave button goes back to the page before (${page.url()})`);
  await page.close();
}

// --- the figures for the README
// --- the page's words in the browser's language (words.js, made from po/)
async function pageLanguage(browser, base) {
  const seen = {};
  for (const [languages, title, play] of [
    [["de-DE", "de"], "Bauernhof Brindlewick", "Spielen"],
    [["pt-BR"], "Fazenda Brindlewick", "Jogar"],
    [["ja-JP", "fr-CA"], "La ferme de Brindlewick", "Jouer"],
    [["en-US", "de"], "Brindlewick Farm", "Play"],
  ]) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, "languages", { get: () => l });
    }, languages);
    await page.goto(`${base}/?mute`);
    await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    seen[languages.join(",")] = await page.evaluate(() => ({
      title: document.title,
      play: document.getElementById("play").getAttribute("aria-label"),
      lang: document.documentElement.lang,
    }));
    const got = seen[languages.join(",")];
    check(got.title === title && got.play === play,
          `a browser asking for ${languages.join(", ")} gets the page in its words ("${got.title}", "${got.play}")`);
    await page.close();
  }
}

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}
function percentile(v, p) {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * p))] : NaN;
}

// One load of a page, timed from the navigation: its first contentful paint
// (the game's loading card) and the end of its first frame (the title, taking
// touches from then on). `cpu` slows the CPU that many times, `network` is a
// Network.emulateNetworkConditions profile. Each load is a first visit: a
// browser context of its own, with nothing kept and no service worker.
async function timedLoad(browser, url, flag, { cpu = 1, network = null } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1200, height: 800 });
  const cdp = await page.target().createCDPSession();
  if (cpu > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  if (network) {
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Network.emulateNetworkConditions", network);
  }
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 180000 });
  await page.waitForFunction(`${flag} && ${flag}.firstFrameMs !== null`, { timeout: 180000, polling: 20 });
  const times = await page.evaluate(`({ frame: ${flag}.firstFrameMs, program: ${flag}.programMs,
    paint: (performance.getEntriesByName("first-contentful-paint")[0] || { startTime: NaN }).startTime,
    bytes: Math.max(...performance.getEntriesByType("resource")
      .filter((e) => /brindlewick\\.([0-9a-f]{16}\\.)?(js|wasm|data)$/.test(e.name)).map((e) => e.responseEnd)) })`);
  await context.close();
  return times;
}

// The yardstick beside the desktop tree's pictures, on a server of its own.
async function plainPage() {
  const dir = mkdtempSync(join(tmpdir(), "bw-plain-"));
  copyFileSync(join(here, "plain-webgl.html"), join(dir, "index.html"));
  symlinkSync(assetsDir, join(dir, "assets"));
  const server = await serve({ webDir: dir, replayDir: join(root, "tests/replays"), port: 0 });
  return { base: `http://127.0.0.1:${server.address().port}`,
    close: () => { server.close(); rmSync(dir, { recursive: true, force: true }); } };
}

async function pageLoad(browser, base) {
  const plain = await plainPage();
  try {
    const game = (options) => timedLoad(browser, `${base}/?mute`, "window.brindlewick", options);
    const yardstick = (options) => timedLoad(browser, `${plain.base}/`, "window.plain", options);
    // The first WebGL page of a browser starts its GPU side: said apart.
    const cold = await game();
    await yardstick();
    const ms = (v) => v.map((t) => Number(t).toFixed(0)).join(", ");
    const loads = [];
    const plains = [];
    const bytesIn = [];
    const started = [];
    for (let i = 0; i < 7; ++i) {
      const t = await game();
      loads.push(t.frame);
      bytesIn.push(t.bytes);
      started.push(t.program);
      plains.push((await yardstick()).frame);
    }
    console.log(`page load to first frame, the browser's first WebGL page: ${cold.frame.toFixed(0)} ms`);
    console.log(`page load to first frame: median ${median(loads).toFixed(0)} ms of ${ms(loads)}`);
    console.log(`plain WebGL page, the title's pictures: median ${median(plains).toFixed(0)} ms of ${ms(plains)}`);
    console.log(`page load to first frame / plain WebGL page: ${(median(loads) / median(plains)).toFixed(2)}`);
    console.log(`  of which: the program's and the pictures' bytes in at median ${median(bytesIn).toFixed(0)} ms of ${ms(bytesIn)}, ` +
      `the program started at ${Number(median(started)).toFixed(0)} ms of ${ms(started)}`);
    const slow = [];
    const slowPlain = [];
    for (let i = 0; i < 3; ++i) {
      slow.push((await game({ cpu: 4 })).frame);
      slowPlain.push((await yardstick({ cpu: 4 })).frame);
    }
    console.log(`4x CPU throttling, title playable: median ${median(slow).toFixed(0)} ms of ${ms(slow)}` +
      ` (plain WebGL page ${median(slowPlain).toFixed(0)} ms of ${ms(slowPlain)})`);
    const fast3g = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
    const g = await game({ network: fast3g });
    const p = await yardstick({ network: fast3g });
    console.log(`Fast 3G (1.6 Mbps, 150 ms): loading card painted at ${g.paint.toFixed(0)} ms, ` +
      `title playable at ${g.frame.toFixed(0)} ms (plain WebGL page: first frame at ${p.frame.toFixed(0)} ms)`);
  } finally {
    plain.close();
  }
}

async function benchmark(browser, base) {
  let total = 0;
  for (const name of readdirSync(webDir).filter((n) => !/\.(br|gz)$/.test(n)).sort()) {
    const bytes = readFileSync(join(webDir, name));
    const gz = gzipSync(bytes, { level: 9 }).length;
    total += gz;
    console.log(`size ${name}: ${(bytes.length / 1024).toFixed(0)} KiB, gzip ${(gz / 1024).toFixed(0)} KiB`);
  }
  console.log(`size total (every file, the crisp pictures too), gzip: ${(total / 1024).toFixed(0)} KiB`);
  await pageLoad(browser, base);
  const scenes = ["MainScene", "LoadingScene", "VegWash", "CowScence1", "CowScene2", "HorseScene",
    "HenEggs", "HenEggs2", "HenEggsIncubation", "BirdHouse", "WheatFlour"];
  console.log("scene | rAF interval median / p95 (ms) | game frame work median / p95 (ms)");
  for (const scene of scenes) {
    const page = await startGame(browser, base, scene);
    await sleep(4000);
    const f = await page.evaluate((s) => window.brindlewick.frames[s], scene);
    const interval = f.interval.slice(30);
    const work = f.work.slice(30);
    console.log(`${scene} | ${median(interval).toFixed(1)} / ${percentile(interval, 0.95).toFixed(1)} | ` +
      `${median(work).toFixed(2)} / ${percentile(work, 0.95).toFixed(2)}`);
    await page.close();
  }
}

const server = await serve({ webDir, replayDir: join(root, "tests/replays"), port });
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();
try {
  if (bench) {
    await benchmark(browser, base);
  } else {
    if (!process.env.SKIP_CIRCUIT) await circuit(browser, base);
    await everyReplay(browser, base);
    await dragFirstBag(browser, base, "touch");
    await dragFirstBag(browser, base, "mouse");
    await hiddenPage(browser, base);
    await hostWindows(browser, base);
    await sound(browser, base);
    await pageChecks.loadingCard(browser, base, check);
    await pageChecks.problemCards(browser, base, check);
    await pageChecks.portrait(browser, base, check);
    await pageChecks.phoneFirstTap(browser, base, check);
    await pageChecks.bigButtons(browser, base, check);
    await pageChecks.oneTap(browser, base, check);
    await accessChecks(browser, base, { check, open, query, toPage, toucher, sleep });
    await pageLanguage(browser, base);
  }
  await appChecks({ browser, check, webDir, replayDir: join(root, "tests/replays"), bench });
} catch (e) {
  failures.push(String(e && e.stack || e));
  console.log(`FAIL ${e && e.stack || e}`);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`${failures.length} browser check(s) failed`);
  process.exit(1);
}
console.log(bench ? "benchmark done" : "every browser check passed");
