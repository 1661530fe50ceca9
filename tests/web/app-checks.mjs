// The page as an app, each group with a server of its own (a new origin, so
// new storage; and a group can cut the network by stopping it):
//   - the server's headers: Brotli or gzip by Accept-Encoding, a year's
//     caching for hashed names, a check (no-cache, ETag, 304) for the page;
//   - the manifest and its icons, installable, the service worker registered
//     and in control, keeping what a visit needs;
//   - a repeat visit asks the network for nothing but the page's check;
//   - with the network gone, a reload reaches the title and a chore plays;
//   - a new build published over the old one replaces its kept files whole;
//   - at devicePixelRatio 1 the crisp pictures are never fetched; at 3 the
//     title does not wait for them, they are fetched, kept and drawn (the
//     plain ones' picture, sharper) from the next scene, or from the title on
//     the next visit; when they cannot be fetched the game plays with the
//     plain ones;
//   - no package the page fetched is fetched again by the service worker
//     (whether or not the browser's own cache would have answered);
//   - a German page fetches the German words and no other language's; the
//     cards and rest time's files come after the title, and a corner opened
//     before them shows its cards once they do; another language chosen in
//     the corner is fetched then, and one that cannot be is one warning with
//     the words as they were; offline after a first visit the corner's cards
//     and the rest tune are there.
// With bench set it measures instead: the first play's download, as sent, in
// English and in German, what comes after the title, and what a repeat visit
// downloads.
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "./serve.mjs";

const pageSource = resolve(dirname(fileURLToPath(import.meta.url)), "../../platform/web");

// Seen coarsely, the crisp and the plain title are one picture: what stays
// is the sharper edges and the title's own gentle motion between the shots.
const kSamePicture = 3;

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// One server whose every answered request is written down.
async function recordedServer(webDir, replayDir, before = null) {
  const log = [];
  const server = await serve({ webDir, replayDir, onRequest: (r) => log.push(r), before });
  const base = `http://127.0.0.1:${server.address().port}`;
  const stop = () => new Promise((ok) => { server.close(ok); server.closeAllConnections(); });
  return { log, base, stop };
}

function get(base, path, headers = {}) {
  return new Promise((ok, fail) => {
    const req = request(`${base}${path}`, { headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", fail);
    req.end();
  });
}

async function query(page, node) {
  return JSON.parse(
    await page.evaluate((n) => UTF8ToString(Module.ccall("bw_web_query", "number", ["string"], [n])), node));
}

// What the page says is wrong: warnings, failed loads and uncaught errors
// (the program's own log lines are not looked at here).
function watchTrouble(page) {
  const said = [];
  page.on("console", (m) => {
    const text = m.text();
    if (m.type() === "warn" || m.type() === "warning" || /^Failed to load/.test(text)) said.push(text);
  });
  page.on("pageerror", (e) => said.push(`page error: ${e.message}`));
  return said;
}

async function openGame(context, base, address, scale = 1) {
  const page = await context.newPage();
  await page.setViewport({ width: 600, height: 400, deviceScaleFactor: scale });
  page.warnings = watchTrouble(page);
  await page.goto(`${base}/${address}`);
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  return page;
}

// The published names of the page's files, as the page itself knows them.
const published = (page) => page.evaluate(() => {
  const table = document.getElementById("published-files");
  return table ? JSON.parse(table.textContent) : {};
});

async function serviceWorkerInControl(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 })
    .catch(() => {});
  return page.evaluate(() => navigator.serviceWorker.controller !== null);
}

// The packages the page fetches beside or after the program (each kept once
// the page hands it over), by their plain names.
const isPackage = (plain) => /^(crisp|later|(lang|cards|crisp-lang)-[A-Za-z_]+)\.(js|data)$/.test(plain);
// What every visit needs kept from the start: all but the packages and the
// home screen's icons (the browser fetches those when it installs the page).
const keptFiles = (plain) => !isPackage(plain) && !/^icon-(180|192|512|maskable-512)\.png$/.test(plain);
// What an English page at devicePixelRatio 1 fetches after the title.
const laterFiles = (plain) => /^(later|cards-en)\.(js|data)$/.test(plain);

// The context's service workers without the browser's own cache, from the
// moment each starts: a file the worker fetches again, which that cache
// might have answered, reaches the server and is counted there.
function workerWithoutHttpCache(context) {
  context.on("targetcreated", async (target) => {
    if (target.type() !== "service_worker") return;
    const session = await target.createCDPSession().catch(() => null);
    if (!session) return;
    await session.send("Network.enable").catch(() => {});
    await session.send("Network.setCacheDisabled", { cacheDisabled: true }).catch(() => {});
  });
}
// The packages the server sent, by their plain names, as often as it did.
const packagesSent = (log) => log.filter((r) => r.status === 200)
  .map((r) => r.path.slice(1).replace(/\.[0-9a-f]{16}(\.[a-z]+)$/, "$1")).filter(isPackage);

// Waits (up to 20 s) until the service worker's one cache holds each of the
// files (hashed names); then what it holds of them.
async function cacheHolds(page, files) {
  const holds = () => page.evaluate(async (want) => {
    const keys = await caches.keys();
    if (keys.length !== 1) return { caches: keys, held: [] };
    const cache = await caches.open(keys[0]);
    const held = [];
    for (const name of want) if (await cache.match(name)) held.push(name);
    return { caches: keys, held };
  }, files);
  for (let i = 0; i < 100; ++i) {
    const now = await holds();
    if (now.held.length === files.length) return now;
    await sleep(200);
  }
  return holds();
}
const keptOf = (names) => Object.entries(names).filter(([plain]) => keptFiles(plain)).map(([, hashed]) => hashed);
const namesOf = (names, which) => Object.entries(names).filter(([plain]) => which(plain)).map(([, hashed]) => hashed);

// A click at a design point (origin bottom left), where the canvas shows it.
async function clickAt(page, [x, y]) {
  const [left, top, w, h] = (await query(page, "")).picture;
  await page.mouse.click(left + (x * w) / 960, top + h - (y * h) / 640);
  await sleep(100);
}
// The grown-ups' corner opened as a grown-up does: the padlock, then the sum.
async function openCorner(page) {
  await clickAt(page, (await query(page, "grownUpsButton")).node.centre);
  const gate = (await query(page, "")).host;
  for (const digit of String(gate.sum[0] + gate.sum[1])) await clickAt(page, (await query(page, `key${digit}`)).button);
  return (await query(page, "")).host.modal === "corner";
}
// A card of the corner ("about" or "help"): what the host says while it shows.
async function openCard(page, card) {
  await clickAt(page, (await query(page, card)).button);
  await sleep(600);  // past its pop-in
  return (await query(page, "")).host;
}
// Until what the host says passes `ok` (up to 10 s); then what it says.
async function hostUntil(page, ok) {
  for (let i = 0; i < 50; ++i) {
    const host = (await query(page, "")).host;
    if (ok(host)) return host;
    await sleep(200);
  }
  return (await query(page, "")).host;
}
// The sizes of files in the game's own file system (-1: not there).
const sizesInGame = (page, files) => page.evaluate((list) => list.map((f) => {
  try { return FS.stat(f).size; } catch (e) { return -1; }
}), files);

// The first bag of the vegetable washing pulled into place by the mouse, as a
// child's hand does it: taken off its middle, let go beside the place.
async function pullFirstBag(page) {
  await sleep(3500);  // the bags come in on the belt
  const before = await query(page, "bag1");
  const at = (x, y) => {
    const [left, top, w, h] = before.picture;
    return { x: left + (x * w) / 960, y: top + h - (y * h) / 640 };
  };
  const from = at(before.node.x + 14, before.node.y - 10);
  const to = at(788 + 18, 260 + 14);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; ++i) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
    await sleep(20);
  }
  await page.mouse.up();
  await sleep(300);
  const after = await query(page, "bag1");
  return after.scene === "VegWash" && Math.abs(after.node.x - 882) < 0.01 && Math.abs(after.node.y - 273) < 0.01;
}

// How sharp the canvas is: the mean square of the brightness step between
// neighbouring screen pixels (a soft edge spreads one step over more pixels,
// so its squares add up to less). Runs in a page.
async function detail(base64) {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const ctx = canvas.getContext("2d");
  ctx.drawImage(bitmap, 0, 0);
  const { data, width, height } = ctx.getImageData(0, 0, bitmap.width, bitmap.height);
  const lum = (i) => data[i] * 0.299 + data[i + 1] * 0.587 + data[i + 2] * 0.114;
  let sum = 0;
  for (let y = 0; y < height - 1; ++y) {
    for (let x = 0; x < width - 1; ++x) {
      const i = (y * width + x) * 4;
      sum += (lum(i) - lum(i + 4)) ** 2 + (lum(i) - lum(i + width * 4)) ** 2;
    }
  }
  return sum / ((width - 1) * (height - 1));
}

// How far two shots of one screen differ as a child sees them: both brought
// down to blocks of 2 x 2 CSS pixels (6 x 6 screen pixels), the mean difference per
// channel, 0..255. Runs in a page.
async function apart(a, b, scale) {
  async function small(base64) {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const w = Math.round(bitmap.width / scale);
    const h = Math.round(bitmap.height / scale);
    const canvas = new OffscreenCanvas(w, h);
    const ctx = canvas.getContext("2d");
    ctx.imageSmoothingQuality = "high";
    ctx.drawImage(bitmap, 0, 0, w, h);
    return ctx.getImageData(0, 0, w, h).data;
  }
  const [x, y] = [await small(a), await small(b)];
  if (x.length !== y.length) return 255;
  let sum = 0;
  for (let i = 0; i < x.length; i += 4) {
    for (let c = 0; c < 3; ++c) sum += Math.abs(x[i + c] - y[i + c]);
  }
  return sum / ((x.length / 4) * 3);
}

// The title's sky as the screen shows it (its clouds and sun, which stand
// still while the name rocks): the shot and how sharp it is.
async function titleDetail(page) {
  await sleep(1500);
  const state = await query(page, "");
  const [left, top, w, h] = state.picture;
  const shot = await page.screenshot({ encoding: "base64",
    clip: { x: left + w * 0.02, y: top + h * 0.02, width: w * 0.96, height: h * 0.3 } });
  return { shot, detail: await page.evaluate(detail, shot) };
}

// From the title into the loading screen by its play button; then the
// loading screen's sky (its picture stands still above the pulsing name).
async function loadingSky(page) {
  const state = await query(page, "playButton");
  const [left, top, w, h] = state.picture;
  const [x, y] = state.node.centre;
  await page.mouse.click(left + (x * w) / 960, top + h - (y * h) / 640);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(Module.ccall("bw_web_query", "number", ["string"], [""])))
    .scene === "LoadingScene", { timeout: 10000 });
  await sleep(500);
  const shot = await page.screenshot({ encoding: "base64",
    clip: { x: left + w * 0.02, y: top + h * 0.02, width: w * 0.96, height: h * 0.2 } });
  return { shot, detail: await page.evaluate(detail, shot) };
}

// The same loading pictures in every page: the game's seed comes from the
// page's Math.random.
const sameSeed = (page) => page.evaluateOnNewDocument(() => { Math.random = () => 0.25; });

async function headers(base, check) {
  const { body } = await get(base, "/");
  const table = /<script id="published-files" type="application\/json">(.*?)<\/script>/.exec(body.toString());
  const names = table ? JSON.parse(table[1]) : {};
  if (!names["brindlewick.wasm"]) {
    check(false, "the page names its program's published files");
    return;
  }
  const wasm = `/${names["brindlewick.wasm"]}`;
  const cases = [
    { accept: "gzip, deflate, br", encoding: "br" },
    { accept: "gzip", encoding: "gzip" },
    { accept: "br;q=0, gzip", encoding: "gzip" },
    { accept: "", encoding: undefined },
  ];
  for (const c of cases) {
    const r = await get(base, wasm, { "accept-encoding": c.accept });
    check(r.status === 200 && r.headers["content-encoding"] === c.encoding &&
      r.headers["cache-control"] === "public, max-age=31536000, immutable" && r.headers.vary === "Accept-Encoding",
      `a hashed file asked with Accept-Encoding "${c.accept}" comes as ${c.encoding || "itself"}, kept a year ` +
      `(${r.status} ${r.headers["content-encoding"]} ${r.headers["cache-control"]})`);
  }
  const page = await get(base, "/", { "accept-encoding": "br" });
  const again = await get(base, "/", { "accept-encoding": "br", "if-none-match": page.headers.etag });
  check(page.headers["cache-control"] === "no-cache" && page.headers.etag && again.status === 304 &&
    again.body.length === 0, `the page is checked each visit: no-cache, its ETag answered 304 (${again.status})`);
  const worker = await get(base, "/service-worker.js");
  check(worker.headers["cache-control"] === "no-cache", "the service worker is checked each visit too");
  const missing = await get(base, `${wasm}.br`);
  check(missing.status === 404, `a compressed copy is not served by its own name (${missing.status})`);
}

async function manifest(page, check) {
  const cdp = await page.target().createCDPSession();
  const { url, errors, data } = await cdp.send("Page.getAppManifest");
  const m = JSON.parse(data || "{}");
  check(errors.length === 0 && m.name === "Brindlewick Farm" && ["fullscreen", "standalone"].includes(m.display) &&
    m.orientation === "landscape" && /^#[0-9a-f]{6}$/.test(m.theme_color) && /^#[0-9a-f]{6}$/.test(m.background_color),
    `the page names its manifest (${url.split("/").pop()}: ${m.name}, ${m.display}, ${m.orientation}` +
    `${errors.length ? `; ${JSON.stringify(errors)}` : ""})`);
  const icons = await page.evaluate(async (list, from) => {
    const out = [];
    for (const icon of list) {
      const r = await fetch(new URL(icon.src, from));
      const bitmap = await createImageBitmap(await r.blob());
      out.push({ sizes: icon.sizes, purpose: icon.purpose || "any", drawn: `${bitmap.width}x${bitmap.height}` });
    }
    const link = document.querySelector("link[rel=icon]");
    const favicon = await createImageBitmap(await (await fetch(link.href)).blob());
    return { icons: out, favicon: `${favicon.width}x${favicon.height}` };
  }, m.icons || [], url);
  const has = (sizes, purpose) => icons.icons.some((i) => i.sizes === sizes && i.drawn === sizes && i.purpose === purpose);
  check(has("192x192", "any") && has("512x512", "any") && has("512x512", "maskable") &&
    icons.icons.every((i) => i.sizes === i.drawn),
    `its icons are pictures of the sizes they claim (${icons.icons.map((i) => `${i.sizes} ${i.purpose} ${i.drawn}`).join(", ")})`);
  check(icons.favicon === "32x32", `the tab shows the barn icon (${icons.favicon})`);
  const install = await cdp.send("Page.getInstallabilityErrors").catch((e) => ({ error: e.message }));
  const errorIds = (install.installabilityErrors || []).map((e) => e.errorId);
  check(!install.error && errorIds.length === 0,
    `the browser finds it installable${errorIds.length || install.error ? ` (${install.error || errorIds.join(", ")})` : ""}`);
}

// A first visit at devicePixelRatio 1, the repeat visit, then one offline.
async function installAndOffline(browser, webDir, replayDir, check) {
  // Not a private context: the browser offers no install there. The port is
  // new, so the origin and its storage are too.
  const context = browser.defaultBrowserContext();
  const server = await recordedServer(webDir, replayDir);
  try {
    await headers(server.base, check);
    server.log.length = 0;
    const page = await openGame(context, server.base, "?mute");
    await manifest(page, check);
    await cacheHolds(page, keptOf(await published(page)));
    await cacheHolds(page, namesOf(await published(page), laterFiles));
    const first = server.log.map((r) => r.path);
    check(!first.some((p) => /\/crisp\./.test(p)),
      `at devicePixelRatio 1 the crisp pictures are not fetched (${first.filter((p) => /crisp/.test(p)).join(", ") || "none"})`);
    await page.reload();
    await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    check(await serviceWorkerInControl(page), "the service worker registers and keeps the page");
    const names = await published(page);
    const cached = await page.evaluate(async (list) => {
      const cache = await caches.open((await caches.keys())[0]);
      const out = {};
      for (const [plain, hashed] of Object.entries(list)) out[plain] = !!(await cache.match(hashed));
      return out;
    }, names);
    check(Object.entries(cached).every(([plain, kept]) => kept === (keptFiles(plain) || laterFiles(plain))),
      `it keeps what a visit needs and the packages it fetched after the title, not the crisp pictures nor ` +
      `other languages' words (${Object.entries(cached).filter(([, k]) => k).map(([p]) => p).join(", ")})`);

    server.log.length = 0;
    const again = await openGame(context, server.base, "?mute");
    await sleep(500);
    const asked = server.log.map((r) => `${r.path} ${r.status}`);
    check(server.log.every((r) => (r.path === "/" && r.status === 304) || r.path === "/service-worker.js") &&
      server.log.some((r) => r.path === "/"),
      `a repeat visit asks the network only whether the page changed (${asked.join(", ")})`);
    await again.close();

    await server.stop();
    await page.reload();
    await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    check((await query(page, "")).scene === "MainScene", "with the network gone a reload reaches the title");
    const later = ["/assets/sound/lullaby.mp3", "/assets/rest/evening.png", "/assets/host/corner/about_card.png",
      "/assets/host/corner/help_card.png"];
    const sizes = await sizesInGame(page, later);
    check(sizes.every((n) => n > 0), `offline, rest time's tune and picture and the corner's cards are in the game's files (${sizes.join(", ")} bytes)`);
    const cornerOpened = await openCorner(page);
    const about = await openCard(page, "about");
    await clickAt(page, (await query(page, "aboutClose")).button);
    const help = await openCard(page, "help");
    check(cornerOpened && about.modal === "about" && help.modal === "help" && about.missingWordPictures === 0 &&
      help.missingWordPictures === 0,
      `and the corner shows its about and help cards (${JSON.stringify(about)}, ${JSON.stringify(help)})`);
    await page.close();
    const chore = await openGame(context, server.base, "?mute&scene=VegWash");
    check(await pullFirstBag(chore), "and a chore plays: the first bag pulled into its place");
    check(chore.warnings.length === 0, `offline the page says nothing is wrong (${chore.warnings.join(" | ")})`);
    await chore.close();
  } finally {
    await server.stop();
  }
}

// The folder published again with a changed program, as a new build would be.
async function newBuild(browser, webDir, replayDir, check) {
  const made = resolve(webDir, "../web-made");
  if (!existsSync(join(made, "brindlewick.js"))) {
    check(false, `a new build replaces the old: no build's files in ${made}`);
    return;
  }
  const scratch = mkdtempSync(join(tmpdir(), "bw-web-build-"));
  const context = await browser.createBrowserContext();
  const server = await recordedServer(join(scratch, "web"), replayDir);
  try {
    cpSync(made, join(scratch, "made"), { recursive: true });
    cpSync(webDir, join(scratch, "web"), { recursive: true });
    const page = await openGame(context, server.base, "?mute");
    const oldNames = await published(page);
    const before = await cacheHolds(page, keptOf(oldNames));

    appendFileSync(join(scratch, "made", "brindlewick.js"), "\n// the next build\n");
    execFileSync(process.execPath, [join(pageSource, "publish.mjs"), join(scratch, "made"), pageSource,
      join(scratch, "web")], { stdio: "ignore" });
    await page.reload();
    await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    const newNames = await published(page);
    let after = await cacheHolds(page, keptOf(newNames));
    for (let i = 0; i < 50 && after.caches.length !== 1; ++i) {
      await sleep(200);
      after = await cacheHolds(page, keptOf(newNames));
    }
    const oldJs = oldNames["brindlewick.js"];
    const stale = await page.evaluate(async (name) => {
      for (const key of await caches.keys()) if (await (await caches.open(key)).match(name)) return true;
      return false;
    }, oldJs);
    check(newNames["brindlewick.js"] !== oldJs && after.caches.length === 1 &&
      after.caches[0] !== before.caches[0] && after.held.length === keptOf(newNames).length && !stale,
      `a new build replaces the old one's kept files whole (caches ${before.caches} then ${after.caches}; ` +
      `${after.held.length} of ${keptOf(newNames).length} new files kept; the old program ${stale ? "still" : "not"} kept)`);
    check(!existsSync(join(scratch, "web", oldJs)), "and the old build's files are gone from the folder");

    await server.stop();
    await page.reload();
    await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    check((await published(page))["brindlewick.js"] === newNames["brindlewick.js"] &&
      (await query(page, "")).scene === "MainScene", "offline, the new build is the one that plays");
    await page.close();
  } finally {
    await server.stop();
    await context.close();
    rmSync(scratch, { recursive: true, force: true });
  }
}

async function crispPictures(browser, webDir, replayDir, check) {
  const context = await browser.createBrowserContext();
  workerWithoutHttpCache(context);
  const server = await recordedServer(webDir, replayDir);
  try {
    // A first visit: the crisp data held back until the title is drawn.
    const dense = await context.newPage();
    await dense.setViewport({ width: 600, height: 400, deviceScaleFactor: 3 });
    dense.warnings = watchTrouble(dense);
    await sameSeed(dense);
    await dense.setRequestInterception(true);
    let release;
    const released = new Promise((ok) => { release = ok; });
    const holdBack = (r) => {
      if (/\/crisp\.[0-9a-f]+\.data$/.test(r.url())) released.then(() => r.continue());
      else r.continue();
    };
    dense.on("request", holdBack);
    await dense.goto(`${server.base}/?mute`);
    const drawn = await dense.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 })
      .then(() => true, () => false);
    check(drawn, "on a dense screen the title does not wait for the crisp pictures");
    release();
    const crispNames = Object.entries(await published(dense)).filter(([p]) => p.startsWith("crisp.")).map(([, h]) => h);
    const kept = await cacheHolds(dense, crispNames);
    const fetched = server.log.filter((r) => /\/crisp\./.test(r.path) && r.status === 200).map((r) => r.path);
    check(fetched.length === 2 && kept.held.length === 2,
      `at devicePixelRatio 3 the crisp pictures are fetched once (${fetched.join(", ")}) and kept (${kept.held.length} files)`);
    await cacheHolds(dense, namesOf(await published(dense), laterFiles));
    await sleep(500);
    const sent = packagesSent(server.log);
    check(sent.length === new Set(sent).size && sent.length === 6,
      `the service worker keeps the packages the page fetched without fetching them again, its own ` +
      `cache of the network off (the server sent ${sent.join(", ")})`);
    check(dense.warnings.length === 0, `and nothing is wrong (${dense.warnings.join(" | ")})`);
    // In after the title, they are drawn from the next scene on.
    await titleDetail(dense);
    const lateSharp = await loadingSky(dense);
    dense.off("request", holdBack);
    await dense.setRequestInterception(false);
    // The next visit has them before the title.
    await dense.reload();
    await dense.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    const sharp = await titleDetail(dense);
    await dense.close();

    // The same screen without them: the crisp data cannot be fetched.
    const plainContext = await browser.createBrowserContext();
    const plain = await plainContext.newPage();
    await plain.setViewport({ width: 600, height: 400, deviceScaleFactor: 3 });
    await sameSeed(plain);
    await plain.setRequestInterception(true);
    plain.on("request", (r) => (/\/crisp\.[0-9a-f]+\.data$/.test(r.url()) ? r.abort() : r.continue()));
    const warnings = watchTrouble(plain);
    await plain.goto(`${server.base}/?mute`);
    await plain.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    const soft = await titleDetail(plain);
    check((await query(plain, "")).scene === "MainScene" && warnings.some((w) => /sharper pictures could not be loaded/.test(w)) &&
      !warnings.some((w) => /^page error/.test(w)),
      `when they cannot be fetched the title still comes, with a warning (${warnings.join(" | ")})`);
    const difference = await plain.evaluate(apart, sharp.shot, soft.shot, 6);
    if (process.env.BW_WEB_SHOTS) {
      for (const [name, shot] of [["title-crisp", sharp.shot], ["title-plain", soft.shot]]) {
        writeFileSync(join(process.env.BW_WEB_SHOTS, `${name}.png`), Buffer.from(shot, "base64"));
      }
    }
    check(difference <= kSamePicture && sharp.detail > soft.detail * 1.1,
      `drawn, they show the plain pictures' title (mean difference ${difference.toFixed(2)} in 2 x 2 CSS pixels) ` +
      `with finer detail (${sharp.detail.toFixed(2)} against ${soft.detail.toFixed(2)})`);
    const lateSoft = await loadingSky(plain);
    const lateDifference = await plain.evaluate(apart, lateSharp.shot, lateSoft.shot, 6);
    check(lateDifference <= kSamePicture && lateSharp.detail > lateSoft.detail * 1.1,
      `arriving after the title, they are drawn in the next scene (mean difference ${lateDifference.toFixed(2)} ` +
      `from the plain loading screen, sharpness ${lateSharp.detail.toFixed(2)} against ${lateSoft.detail.toFixed(2)})`);
    if (process.env.BW_WEB_SHOTS) {
      for (const [name, shot] of [["loading-crisp", lateSharp.shot], ["loading-plain", lateSoft.shot]]) {
        writeFileSync(join(process.env.BW_WEB_SHOTS, `${name}.png`), Buffer.from(shot, "base64"));
      }
    }
    await plain.close();
    await plainContext.close();
  } finally {
    await server.stop();
    await context.close();
  }
}

// A German page: its words and no other language's; the cards and rest
// time's files after the title (held back here until the corner is open);
// the corner's language badge fetching another language's words, and one
// that cannot be fetched.
async function languagePackages(browser, webDir, replayDir, check) {
  const context = await browser.createBrowserContext();
  workerWithoutHttpCache(context);
  // The server holds the cards and rest time's files back until released,
  // and refuses what `refuse` names: the page's own requests and the
  // worker's alike.
  let release;
  const released = new Promise((ok) => { release = ok; });
  let refuse = null;
  const server = await recordedServer(webDir, replayDir, async (path) => {
    if (refuse && refuse.test(path)) return 503;
    if (/^\/(later|cards-[A-Za-z_]+)\./.test(path)) await released;
    return undefined;
  });
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 600, height: 400, deviceScaleFactor: 1 });
    page.warnings = watchTrouble(page);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, "languages", { get: () => ["de-DE", "de"] });
    });
    await page.goto(`${server.base}/?mute`);
    const drawn = await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 })
      .then(() => true, () => false);
    const packages = () => packagesSent(server.log);
    const atTitle = packages();
    const spoken = (await query(page, "")).host.language;
    check(drawn && atTitle.includes("lang-de.data") && atTitle.includes("lang-de.js") &&
      atTitle.every((p) => /^lang-de\./.test(p)) && spoken === "de",
      `a German page plays its title with the German words only, the cards and rest time's files not yet in ` +
      `(${atTitle.join(", ") || "no package"}; the corner speaks ${spoken})`);

    const opened = await openCorner(page);
    const early = await openCard(page, "about");
    check(opened && early.modal === "about" && early.missingWordPictures === 1,
      `the corner opened before its cards came shows the about card's place (${JSON.stringify(early)})`);
    release();
    const arrived = await hostUntil(page, (h) => h.missingWordPictures === 0);
    check(arrived.modal === "about" && arrived.missingWordPictures === 0,
      `and the card once it comes, while the corner shows (${JSON.stringify(arrived)})`);
    await cacheHolds(page, namesOf(await published(page), (p) => /^(lang|cards)-de\.|^later\./.test(p)));
    await sleep(500);
    const fetched = packages();
    check(["lang-de", "cards-de", "later"].every((n) => fetched.filter((p) => p.startsWith(`${n}.`)).length === 2) &&
      fetched.length === 6,
      `it fetches the German words, the German cards and rest time's files, each once (kept without a second ` +
      `fetch), and nothing of another language (${fetched.join(", ")})`);

    // The badge speaks the next language: the Spanish words come then.
    await clickAt(page, (await query(page, "aboutClose")).button);
    await clickAt(page, (await query(page, "language")).button);
    const spanish = await hostUntil(page, (h) => h.language === "es");
    const about = await openCard(page, "about");
    const es = packages().filter((p) => /-es\./.test(p));
    check(spanish.language === "es" && about.missingWordPictures === 0 && es.length === 4,
      `the corner's badge fetches the Spanish words and cards when chosen (${JSON.stringify(about)}; ${es.join(", ")})`);
    await clickAt(page, (await query(page, "aboutClose")).button);
    // One that cannot be fetched: a warning, and the words stay Spanish.
    refuse = /^\/(lang|cards)-fr\./;
    const warned = page.warnings.length;
    await clickAt(page, (await query(page, "language")).button);
    await sleep(1500);
    const said = page.warnings.slice(warned).filter((w) => !/^Failed to load/.test(w));
    const still = (await query(page, "")).host;
    check(still.language === "es" && said.length === 1 && /words for fr could not be loaded/.test(said[0]),
      `a language whose words cannot be fetched is one warning, the words stay as they were (${still.language}; ` +
      `${said.join(" | ")})`);
    await page.close();
  } finally {
    release();
    await server.stop();
    await context.close();
  }
}

// The bytes the network sends: a first play (to the title, taking touches,
// with the service worker's own fetches) and a repeat visit.
async function downloads(browser, webDir, replayDir, scale, languages = ["en-US", "en"]) {
  const context = await browser.createBrowserContext();
  const server = await recordedServer(webDir, replayDir);
  try {
    const open = async () => {
      const p = await context.newPage();
      await p.setViewport({ width: 600, height: 400, deviceScaleFactor: scale });
      await p.evaluateOnNewDocument((l) => {
        Object.defineProperty(navigator, "languages", { get: () => l });
      }, languages);
      await p.goto(`${server.base}/?mute`);
      await p.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
      return p;
    };
    const page = await open();
    const names = await published(page);
    await cacheHolds(page, keptOf(names));
    // What comes once the title plays: rest time's files, the cards, a
    // language's crisp set; kept as the rest is.
    const afterTitle = (path) => /^\/(later|cards-[A-Za-z_]+|crisp-lang-[A-Za-z_]+)\./.test(path);
    await cacheHolds(page, namesOf(names, (p) => /^later\./.test(p)));
    await sleep(1000);
    const sum = (log) => log.reduce((n, r) => n + r.bytes, 0);
    const first = server.log.filter((r) => !afterTitle(r.path));
    const later = server.log.filter((r) => afterTitle(r.path));
    const encodings = [...new Set(server.log.map((r) => r.encoding || "none"))].join(", ");
    const said = `devicePixelRatio ${scale}, languages ${languages.join(", ")}`;
    console.log(`first play download at ${said}: ${(sum(first) / 1e6).toFixed(2)} MB ` +
      `in ${first.length} requests (encodings ${encodings})`);
    for (const r of first) console.log(`  ${r.status} ${r.path} ${r.encoding || "none"} ${r.bytes} B`);
    console.log(`after the title at ${said}: ${(sum(later) / 1e6).toFixed(2)} MB in ${later.length} requests`);
    for (const r of later) console.log(`  ${r.status} ${r.path} ${r.encoding || "none"} ${r.bytes} B`);
    server.log.length = 0;
    const again = await open();
    await sleep(1000);
    console.log(`repeat visit: ${sum(server.log)} B in ${server.log.length} requests ` +
      `(${server.log.map((r) => `${r.path} ${r.status} ${r.bytes} B`).join(", ")})`);
    await again.close();
    await page.close();
  } finally {
    await server.stop();
    await context.close();
  }
}

// `only`: the names of the groups to run, comma-separated (all by default).
export async function appChecks({ browser, check, webDir, replayDir, bench = false, only = "" }) {
  if (bench) {
    await downloads(browser, webDir, replayDir, 1);
    await downloads(browser, webDir, replayDir, 1, ["de-DE", "de"]);
    await downloads(browser, webDir, replayDir, 3);
    await downloads(browser, webDir, replayDir, 3, ["de-DE", "de"]);
    return;
  }
  // A group that cannot go on is one failure; the next group still runs.
  const groups = [installAndOffline, newBuild, crispPictures, languagePackages];
  for (const group of groups.filter((g) => !only || only.split(",").includes(g.name))) {
    await group(browser, webDir, replayDir, check)
      .catch((e) => check(false, `${group.name}: ${e && e.stack || e}`));
  }
}
