// The page remembers the child and plays without a mouse, as the desktop:
//   - a corner setting and the chore reached survive a reload, and "go on
//     where we stopped" starts that chore; damaged storage gives the defaults;
//   - in ?one-button, Space alone plays the vegetable washing to the cow;
//   - the arrow keys move the glove and Space held is its finger (a bag
//     carried to its place);
//   - a touch that begins outside the picture is neither the back key nor a
//     press, and a storm of touches draws no "cancelable=false" complaint.
// run.mjs calls accessChecks with its helpers.

const kSettingsKey = "brindlewick.settings";

export async function accessChecks(browser, base, h) {
  // Whatever the checks before left in the page's storage.
  const blank = await h.open(browser, base, "?mute");
  await blank.evaluate((key) => localStorage.removeItem(key), kSettingsKey);
  await blank.close();
  await remembers(browser, base, h);
  await damagedStorage(browser, base, h);
  await oneButton(browser, base, h);
  await cornerOneButton(browser, base, h);
  await keyboardGlove(browser, base, h);
  await gamepad(browser, base, h);
  await largerPointerAndReducedMotion(browser, base, h);
  await touchesOutside(browser, base, h);
  await touchStorm(browser, base, h);
}

async function startPage(browser, base, h, query, size) {
  const page = await h.open(browser, base, query, size);
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  return page;
}

// The child's first tap lets the sound start: on the title, beside its buttons.
async function tapTitle(page, h) {
  const tap = await h.toucher(page);
  await tap((await h.query(page, "title")).node.centre);
}

async function openCorner(page, h) {
  const tap = await h.toucher(page);
  await tap((await h.query(page, "grownUpsButton")).node.centre);
  const gate = (await h.query(page, "")).host;
  for (const digit of String(gate.sum[0] + gate.sum[1])) await tap((await h.query(page, `key${digit}`)).button);
  return tap;
}

const musicPlaying = (page) => page.evaluate(() => ({ on: Module.bwAudio.musicOn, playing: Module.bwAudio.music !== null }));

async function remembers(browser, base, h) {
  const page = await startPage(browser, base, h, "?scene=CowScene2");
  await h.sleep(500);
  await page.goto(`${base}/`);
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  await tapTitle(page, h);
  await page.waitForFunction(() => Module.bwAudio.music !== null, { timeout: 5000 }).catch(() => {});
  let tap = await openCorner(page, h);
  await tap((await h.query(page, "music")).button);
  const off = await musicPlaying(page);
  await page.reload();
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  await tapTitle(page, h);
  await h.sleep(1500);
  const reloaded = await musicPlaying(page);
  h.check(!off.on && !reloaded.on && !reloaded.playing,
    `the corner's music switch, off, stays off after a reload (${JSON.stringify(reloaded)})`);
  tap = await openCorner(page, h);
  const goOn = await h.query(page, "goOn");
  h.check(goOn.button !== undefined, "after the reload the corner offers the chore the child reached");
  if (goOn.button) await tap(goOn.button);
  await h.sleep(500);
  const after = await h.query(page, "");
  h.check(after.scene === "CowScene2" && after.host.modal === "",
    `"go on where we stopped" starts the chore reached before the reload (${after.scene})`);
  // Back to the defaults for the checks that follow.
  await page.evaluate((key) => localStorage.removeItem(key), kSettingsKey);
  await page.close();
}

async function damagedStorage(browser, base, h) {
  const cases = [
    { what: "garbage", text: "\u0001\u0002 not a settings text [[[" },
    { what: "a section without its end", text: "[sound\nmusic = off\n" },
    { what: "a huge text", text: "#".repeat(200 * 1024) },
  ];
  for (const c of cases) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1200, height: 800 });
    await page.evaluateOnNewDocument((key, text) => {
      if (!sessionStorage.getItem("bw-damaged")) {
        sessionStorage.setItem("bw-damaged", "1");
        localStorage.setItem(key, text);
      }
    }, kSettingsKey, c.text);
    const logged = [];
    page.on("console", (m) => logged.push(m.text()));
    await page.goto(`${base}/`);
    await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
    await tapTitle(page, h);
    await page.waitForFunction(() => Module.bwAudio.music !== null, { timeout: 5000 }).catch(() => {});
    const music = await musicPlaying(page);
    const state = await h.query(page, "");
    const named = logged.find((l) => l.includes(kSettingsKey) && l.includes("using the defaults"));
    h.check(state.scene === "MainScene" && music.on && music.playing && named !== undefined,
      `${c.what} in the page's storage gives the defaults and one line naming it (${named || "no line"})`);
    await page.evaluate((key) => localStorage.removeItem(key), kSettingsKey);
    await page.close();
  }
}

async function oneButton(browser, base, h) {
  const page = await h.open(browser, base, "?mute&one-button");
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  const seen = [];
  let presses = 0;
  const deadline = Date.now() + 120000;
  while (Date.now() < deadline) {
    const state = await h.query(page, "");
    if (seen[seen.length - 1] !== state.scene) seen.push(state.scene);
    if (state.scene === "CowScence1") break;
    await page.keyboard.press("Space");
    ++presses;
    await h.sleep(700);
  }
  h.check(seen.join(" ") === "MainScene LoadingScene VegWash CowScence1",
    `?one-button: Space alone plays the vegetable washing to the cow (${seen.join(" → ")}, ${presses} presses)`);
  await page.close();
}

// The corner's switch turns one-button mode on at once, and it is kept.
async function cornerOneButton(browser, base, h) {
  const page = await startPage(browser, base, h, "?mute");
  await h.sleep(300);
  await page.keyboard.press("Space");
  await h.sleep(500);
  const before = (await h.query(page, "")).scene;
  const tap = await openCorner(page, h);
  await tap((await h.query(page, "oneButton")).button);
  await tap((await h.query(page, "cornerClose")).button);
  await page.keyboard.press("Space");
  await h.sleep(500);
  const switched = (await h.query(page, "")).scene;
  await page.reload();
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  await h.sleep(300);
  await page.keyboard.press("Space");
  await h.sleep(500);
  const reloaded = (await h.query(page, "")).scene;
  h.check(before === "MainScene" && switched === "LoadingScene" && reloaded === "LoadingScene",
    `the corner's one-button switch makes Space play the title's step at once and after a reload (${before}, ${switched}, ${reloaded})`);
  await page.evaluate((key) => localStorage.removeItem(key), kSettingsKey);
  await page.close();
}

// Holds the arrow keys until the glove is within a few units of `to`.
async function steer(page, h, to) {
  for (let i = 0; i < 200; ++i) {
    const { glove } = await h.query(page, "");
    const dx = to[0] - glove.at[0];
    const dy = to[1] - glove.at[1];
    if (Math.abs(dx) < 6 && Math.abs(dy) < 6) return glove;
    const keys = [];
    if (Math.abs(dx) >= 6) keys.push(dx > 0 ? "ArrowRight" : "ArrowLeft");
    if (Math.abs(dy) >= 6) keys.push(dy > 0 ? "ArrowUp" : "ArrowDown");
    for (const k of keys) await page.keyboard.down(k);
    // Short holds near the target, so it does not overshoot.
    await h.sleep(Math.min(Math.max(Math.abs(dx), Math.abs(dy)) * 2, 150));
    for (const k of keys) await page.keyboard.up(k);
  }
  return (await h.query(page, "")).glove;
}

async function keyboardGlove(browser, base, h) {
  const page = await startPage(browser, base, h, "?mute&scene=VegWash");
  await h.sleep(3500);  // the bags come in on the belt
  const start = await h.query(page, "bag1");
  h.check(!start.glove.shown, "the glove hides until a key moves it");
  await page.keyboard.down("ArrowRight");
  await h.sleep(400);
  await page.keyboard.up("ArrowRight");
  const moved = await h.query(page, "");
  h.check(moved.glove.shown && moved.glove.at[0] > start.glove.at[0] + 40 && moved.glove.at[1] === start.glove.at[1],
    `a held arrow moves the glove (${start.glove.at[0]} → ${moved.glove.at[0]})`);
  // A finger's width off the bag, as a child would stop.
  await steer(page, h, [start.node.x + 20, start.node.y - 10]);
  await page.keyboard.down("Space");
  await h.sleep(100);
  const held = await h.query(page, "");
  await steer(page, h, [788, 260]);
  await page.keyboard.up("Space");
  await h.sleep(300);
  const after = await h.query(page, "bag1");
  h.check(held.glove.pressed && after.presses - start.presses === 1 && !after.glove.pressed,
    `Space held is one press of the glove's finger (${after.presses - start.presses})`);
  h.check(Math.abs(after.node.x - 882) < 0.01 && Math.abs(after.node.y - 273) < 0.01,
    `the glove carries the first bag to its place (${after.node.x}, ${after.node.y})`);
  await page.close();
}

// A pad of the standard layout, as navigator.getGamepads() shows it; the test
// sets window.testPad's stick and buttons, or null to pull it out.
function fakePad() {
  const buttons = () => Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
  window.testPad = { axes: [0, 0, 0, 0], buttons: buttons() };
  navigator.getGamepads = () => [window.testPad && {
    id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
    axes: window.testPad.axes, buttons: window.testPad.buttons,
  }];
}

async function gamepad(browser, base, h) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 800 });
  await page.evaluateOnNewDocument(fakePad);
  await page.goto(`${base}/?mute&scene=VegWash`);
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  await h.sleep(3500);
  const press = (i, down) => page.evaluate((i, down) => {
    window.testPad.buttons[i] = { pressed: down, value: down ? 1 : 0 };
  }, i, down);
  const start = await h.query(page, "bag1");
  await page.evaluate(() => { window.testPad.axes[0] = 1; });
  await h.sleep(300);
  await page.evaluate(() => { window.testPad.axes[0] = 0; });
  await h.sleep(100);
  const moved = await h.query(page, "");
  h.check(moved.glove.shown && moved.glove.at[0] > start.glove.at[0] + 40,
    `a pad's stick moves the glove (${start.glove.at[0]} → ${moved.glove.at[0]})`);
  await press(0, true);
  await h.sleep(150);
  const held = await h.query(page, "");
  await page.evaluate(() => { window.testPad = null; });  // pulled out while A is held
  await h.sleep(150);
  const gone = await h.query(page, "");
  h.check(held.glove.pressed && held.presses - start.presses === 1 && !gone.glove.pressed,
    `a pad's A held is the glove's finger, and pulling the pad out lets go (${held.presses - start.presses} press)`);
  await page.evaluate(fakePad);  // plugged in again
  await h.sleep(150);
  await press(1, true);
  await h.sleep(100);
  await press(1, false);
  await h.sleep(300);
  const backed = await h.query(page, "");
  h.check(backed.host.modal === "exitDialog", `a pad's B is the back key (${backed.host.modal || "no dialog"})`);
  await page.close();
}

// The play button's pulse, sampled for two seconds: how far it swings.
async function pulseSwing(page, h) {
  let low = Infinity;
  let high = -Infinity;
  for (let i = 0; i < 40; ++i) {
    const { node } = await h.query(page, "playButton");
    low = Math.min(low, node.scaleX);
    high = Math.max(high, node.scaleX);
    await h.sleep(50);
  }
  return high - low;
}

async function largerPointerAndReducedMotion(browser, base, h) {
  const page = await startPage(browser, base, h, "?mute&larger-pointer&reduced-motion");
  await h.sleep(300);
  const first = await h.query(page, "");
  h.check(first.glove.shown, "?larger-pointer: the glove shows from the start");
  const to = h.toPage(first, 300, 200);
  await page.mouse.move(to.x, to.y);
  await h.sleep(100);
  const followed = await h.query(page, "");
  h.check(Math.abs(followed.glove.at[0] - 300) < 2 && Math.abs(followed.glove.at[1] - 200) < 2,
    `?larger-pointer: the glove follows the mouse (${followed.glove.at})`);
  const reduced = await pulseSwing(page, h);
  await page.close();
  const plain = await startPage(browser, base, h, "?mute");
  await h.sleep(300);
  const full = await pulseSwing(plain, h);
  const unshown = (await h.query(plain, "")).glove.shown;
  await plain.close();
  h.check(reduced > 0 && reduced < full * 0.6 && !unshown,
    `?reduced-motion: the play button swings less (${reduced.toFixed(3)} against ${full.toFixed(3)}); without the options no glove shows`);
}

async function touchesOutside(browser, base, h) {
  // Wider than the picture: bars at the left and right.
  const page = await startPage(browser, base, h, "?mute&scene=VegWash", { width: 1400, height: 800 });
  await h.sleep(3500);
  const cdp = await page.target().createCDPSession();
  const url = page.url();
  const before = await h.query(page, "bag1");
  const [left, top, , hgt] = before.picture;
  const bag = h.toPage(before, before.node.x, before.node.y);
  const starts = [
    { what: "in the bar beside the picture", x: left / 2, y: top + hgt / 2 },
    { what: "above the window", x: bag.x, y: -30 },
    { what: "left of the window", x: -30, y: bag.y },
    { what: "below the window", x: bag.x, y: 830 },
    { what: "right of the window", x: 1430, y: bag.y },
  ];
  for (const s of starts) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: s.x, y: s.y, id: 3 }] });
    for (let i = 1; i <= 8; ++i) {
      const p = { x: s.x + ((bag.x - s.x) * i) / 8, y: s.y + ((bag.y - s.y) * i) / 8, id: 3 };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [p] });
      await h.sleep(20);
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await h.sleep(300);
    const now = await h.query(page, "bag1");
    h.check(now.scene === "VegWash" && now.host.modal === "" && now.presses === before.presses &&
      now.node.x === before.node.x && page.url() === url,
      `a touch that begins ${s.what} is neither the back key nor a press (${now.scene}, ${now.host.modal || "no dialog"}, ${now.presses - before.presses} presses)`);
    // Each case on its own: a dialog one brought up is answered "stay".
    if (now.host.modal === "exitDialog") {
      await page.keyboard.press("Escape");
      await h.sleep(200);
    }
  }
  await page.close();
}

async function touchStorm(browser, base, h) {
  const page = await h.open(browser, base, "?mute&scene=HenEggs");
  const complaints = [];
  const cdp = await page.target().createCDPSession();
  await cdp.send("Log.enable");
  cdp.on("Log.entryAdded", ({ entry }) => { if (/cancelable=false/.test(entry.text)) complaints.push(entry.text); });
  page.on("console", (m) => { if (/cancelable=false/.test(m.text())) complaints.push(m.text()); });
  await page.waitForFunction(() => window.brindlewick.firstFrameMs !== null, { timeout: 30000 });
  await h.sleep(500);
  // A small seeded generator: the same storm every run.
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  let events = 0;
  for (let t = 0; t < 150; ++t) {
    let p = { x: random() * 1200, y: random() * 800, id: 1 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [p] });
    const moves = Math.floor(random() * 6);
    for (let i = 0; i < moves; ++i) {
      p = { x: p.x + (random() - 0.5) * 200, y: p.y + (random() - 0.5) * 200, id: 1 };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [p] });
    }
    await cdp.send("Input.dispatchTouchEvent", { type: random() < 0.1 ? "touchCancel" : "touchEnd", touchPoints: [] });
    events += moves + 2;
  }
  await h.sleep(500);
  const state = await h.query(page, "");
  h.check(complaints.length === 0 && state.animating,
    `a storm of ${events} touch events draws no "cancelable=false" complaint (${complaints.length}: ${complaints[0] || ""})`);
  await page.close();
}
