// The game in a real browser, as a player meets it: the page loads, the splash passes, the
// consent is given with a drag and a tap, the main menu shows and a second visit remembers the
// consent; level 0 is started through the menus and driven for 10 s. Screenshots go to
// $NR_WEB_ARTEFACTS; no WebGL error may reach the console.
const {describe, it, before, after} = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const {serve, launch, game} = require("./page.cjs");

const site = process.env.NR_WEB_SITE || path.join(__dirname, "../../build/web/site");
const artefacts = process.env.NR_WEB_ARTEFACTS || path.join(__dirname, "../../build/web/artefacts");
// The browser's WebGL complaints and the renderer's own GL and shader errors.
const kGlTrouble = /WebGL: |\.WebGL-|GL_INVALID|GL error|context lost|shader.*(error|fail)|(error|fail).*shader/i;

describe("the game in the browser", () => {
  let server, browser, context, page, g;
  const troubles = [];
  const shot = (name) => page.screenshot({path: path.join(artefacts, name + ".png")});

  before(async () => {
    fs.mkdirSync(artefacts, {recursive: true});
    server = await serve(site);
    browser = await launch();
    context = await browser.newContext({viewport: {width: 1280, height: 720}, hasTouch: true});
    page = await context.newPage();
    page.on("console", (m) => {
      if ((m.type() === "error" || m.type() === "warning") && kGlTrouble.test(m.text())) troubles.push(m.text());
    });
    page.on("pageerror", (e) => troubles.push("page error: " + e.message));
    g = game(page);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  it("loads, passes the splash and asks for consent on the main menu", async () => {
    await page.goto(server.url);
    await g.until("the splash", async () => (await g.scene()) === "Splash", 60);
    await shot("1-splash");
    await g.scene_is("MainMenu", 30);
    await g.shown("Menu/Consent/Window/Agree");
    await shot("2-consent");
  });

  it("takes the consent from a drag of the slider and a tap on Ok", async () => {
    await g.give_consent();
    await g.until("the consent window to close", async () => !(await g.widget("Menu/Consent")).active, 10);
    await g.shown("Menu/Panels/Main/Play");
    await shot("3-main-menu");
  });

  it("remembers the consent on a second visit", async () => {
    await page.reload();
    await g.scene_is("MainMenu", 60);
    await g.shown("Menu/Panels/Main/Play");
    await page.waitForTimeout(500);
    assert.strictEqual((await g.widget("Menu/Consent")).active, false, "the consent is asked again");
  });

  it("starts level 0 through the menus and drives it with the controls for 10 s", async () => {
    await g.start_level(() => shot("4-garage"));
    await shot("5-level-0");
    // The on-screen camera button, then throttle and steering on the keys.
    await g.tap("Hub/Canvas/Panels/Controls/DrivingControls/CameraButton");
    await page.keyboard.down("ArrowUp");
    for (const key of ["ArrowLeft", "ArrowRight", "ArrowLeft"]) {
      await page.keyboard.down(key);
      await page.waitForTimeout(2500);
      await page.keyboard.up(key);
    }
    await page.waitForTimeout(2500);
    await page.keyboard.up("ArrowUp");
    await shot("6-driven");
    assert.strictEqual(await g.scene(), "GamePlay");
  });

  it("shows no WebGL error in the console", () => {
    assert.deepStrictEqual(troubles, []);
  });
});
