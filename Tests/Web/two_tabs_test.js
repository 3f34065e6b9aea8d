// Two tabs of the browser build on one emulated touch phone, which share its stored profile, served by the real
// backend. The first plays as a guest; the second, opened beside it, says that the game is open elsewhere and saves
// nothing. Three matches are lost in turn, in the first tab, the second and the first again, each tab playing here
// first by touch when it is asked to, and the tab that lets go says so: every match is in the stored profile. Last, the
// holder crashes without a word, and the other tab still plays here after a short wait. Any error in a page's
// console fails it.
//
// Usage: node two_tabs_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, a picture of each step is saved there.

"use strict";

const path = require("node:path");
const { Failure, GamePage, withSite, report, until, colourAt, showsSettings } = require("./site.js");

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Places the test touches, in reference pixels from the centre, y upwards.
const SPOTS = {
    guest: { x: 0, y: -490 },
    practice: { x: 0, y: -183 },
    resign: { x: 0, y: 0 },
    home: { x: 178, y: -224 },
    playHere: { x: 0, y: -120 },
};

const SHOWS_NOTICE = "Another copy of the game holds the profile, or may: this one saves nothing";
const PLAYS_HERE = "Playing here: the profile is read again";

const shots = process.env.TAVRIN_SCREENSHOTS;

class Tab extends GamePage {
    constructor(page, name) {
        super(page, name, `the ${name} tab`, PHONE.viewport, SPOTS);
    }

    async showsHome() {
        const [r, g] = await colourAt(this.page, this.point("practice"));
        return g > 130 && g > r + 50;
    }

    async picture(name) {
        if (shots)
            await this.page.screenshot({ path: path.join(shots, `two-tabs-${name}.png`) });
    }

    async stored() {
        const text = await this.page.evaluate(() => localStorage.getItem("tavrin-arena/profile.json"));
        if (!text)
            throw new Failure("no profile is stored");
        return JSON.parse(text);
    }

    async loseAMatch() {
        const before = await this.stored();
        const from = this.lines.length;
        await this.tap("practice");
        await this.logged("Game started!", from, 120);
        await this.page.touchscreen.tap(PHONE.viewport.width - 24, 22);
        await until(`the settings in the ${this.name} tab`, () => showsSettings(this.page, (point) => this.toPage(point)));
        await this.tap("resign");
        const after = await until(`the lost match's save in the ${this.name} tab`, async () => {
            const stored = await this.stored();
            return stored.losses !== before.losses && stored;
        }, 20);
        if (after.losses !== before.losses + 1 || !(after.coins > before.coins))
            throw new Failure(`a match lost in the ${this.name} tab left ${after.losses} losses and ${after.coins} coins `
                              + `stored, after ${before.losses} and ${before.coins}`);
        await this.tap("home");
        await until(`the home screen in the ${this.name} tab`, () => this.showsHome());
        return after;
    }

    times(text) {
        return this.lines.filter((line) => line.includes(text)).length;
    }

    // Whether another tab has taken the profile from this one since it last played here.
    isCovered() {
        return this.times(SHOWS_NOTICE) > this.times(PLAYS_HERE);
    }

    // Plays here, and sees the other tab let go.
    async playHere(other) {
        const [mine, theirs] = [this.lines.length, other.lines.length];
        await this.tap("playHere");
        await this.logged(PLAYS_HERE, mine);
        await other.logged(SHOWS_NOTICE, theirs);
        await this.wait(1);
    }
}

async function twoTabs(browser, address) {
    const context = await browser.newContext(PHONE);
    const first = new Tab(await context.newPage(), "first");
    await first.open(address);
    await first.tap("guest");
    await first.wait(1);
    const atStart = await first.stored();

    const second = new Tab(await context.newPage(), "second");
    await second.open(address);
    await second.wait(1);
    await second.picture("second-opened");
    const saidElsewhere = second.isCovered();
    const secondWrote = JSON.stringify(await second.stored()) !== JSON.stringify(atStart);

    // A match in each tab in turn, each playing here first where it is asked to.
    let last;
    for (const [tab, other] of [[first, second], [second, first], [first, second]]) {
        if (tab.isCovered()) {
            await tab.playHere(other);
            await other.picture(`${other.name}-let-go`);
        }
        last = await tab.loseAMatch();
    }
    await first.picture("first-after-three-matches");
    if (last.losses !== 3 || last.gamesPlayed !== 3)
        throw new Failure(`three matches lost in turn left ${last.losses} losses and ${last.gamesPlayed} games stored`);
    if (!saidElsewhere || secondWrote)
        throw new Failure("the second tab did not say that the game is open elsewhere, or wrote the profile");

    // A holder that crashed said nothing; the other tab takes over once it has waited for an answer in vain.
    const cdp = await context.newCDPSession(first.page);
    cdp.send("Page.crash").catch(() => {});
    await second.wait(0.5);
    const tookOver = second.lines.length;
    await second.tap("playHere");
    await second.logged(PLAYS_HERE, tookOver);
    await second.wait(1);
    await second.picture("second-after-crash");
    const afterCrash = await second.loseAMatch();
    if (afterCrash.losses !== 4)
        throw new Failure(`after the crash the stored profile holds ${afterCrash.losses} losses, not 4`);

    const problems = [...first.problems.filter((line) => !/crash/i.test(line)), ...second.problems];
    if (problems.length)
        throw new Failure(`the pages logged errors:\n${problems.join("\n")}`);
    await context.close();
}

report(withSite(async () => [], async (browser, address) => {
    await twoTabs(browser, address);
    process.stdout.write("two tabs took turns with one profile and kept every match\n");
}));
